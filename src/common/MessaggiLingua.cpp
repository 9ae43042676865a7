/*
 * Builds three user messages in Italian or English. Each call reads the shared language text
 * again, so a change of language shows in the next message built, while strings already returned
 * stay as they were.
 */
#include "common/MessaggiLingua.h"

namespace brumak {

// Returns a reference to the one stored text, so callers set the language by assigning to the
// result.
QString& Lingua() {
    static QString lingua;
    return lingua;
}

namespace {
// The comparison is case-sensitive: "ita" gives English.
bool Italiano() { return Lingua() == QLatin1String("ITA"); }
const QString CRLF = QStringLiteral("\r\n");
} // namespace

// The same n is printed as the limit and as the number used; reducing the count is left to the
// caller.
QString MsgNumeroModi(int n) {
    const QString t = QString::number(n);
    if (Italiano())
        return QStringLiteral("Il numero di autovalori da calcolare deve essere <= ") + t + CRLF +
               QStringLiteral("Vengono calcolati ") + t + QStringLiteral(" autovalori.");
    return QStringLiteral("The number of modes must be <= ") + t + CRLF + QStringLiteral("The number of modes is reduced to ") + t;
}

QString MsgDiagonaleGeometricaNulla() {
    if (Italiano())
        return QStringLiteral("Errore: Tutti gli elementi della diagonale della matrice di rigidezza geometrica sono "
                              "nulli.") +
               CRLF + QStringLiteral("Controllare le azioni assiali dell'analisi statica lineare.") + CRLF +
               QStringLiteral("Provare a suddividere gli elementi.");
    return QStringLiteral("Error: All diagonal entries in the geometric stiffness matrix are zero.") + CRLF +
           QStringLiteral("Check element axial loads in Linear Static Analysis.") + CRLF +
           QStringLiteral("Try to subdivide elements.");
}

QString MsgCancellaProprieta() {
    if (Italiano()) return QStringLiteral("Sei sicuro di voler cancellare la proprietà:");
    return QStringLiteral("Delete property:");
}

} // namespace brumak
