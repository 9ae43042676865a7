/*
 * Turns the texts of the create window into a property number or a new node. Both readers check
 * the form of the text before converting it, so a wrong entry yields nothing instead of a zero.
 */
#include "shell/CreaLogica.h"

#include "common/Messaggi.h"
#include "common/NumeriRegionali.h"
#include "common/Unita.h"
#include "model/Modello.h"

#include <QRegularExpression>

#include <cmath>

namespace brumak {

int ProprietaInRange(int numero, int nVoci) {
    if (numero < 1) numero = 1;
    if (numero > nVoci) numero = nVoci;
    // Needed for an empty list, where the upper limit has just brought the number to 0.
    if (numero < 1) numero = 1;
    return numero;
}

namespace {
// A text that is a number as a user types it in the regional format.
bool ENumero(const QString& testo) {
    QString t = testo.trimmed();
    if (t.isEmpty()) return false;
    // Thousands marks go before the decimal mark is replaced: "1.234,5" becomes "1234,5", then
    // "1234.5". The other order would remove the new decimal point as well.
    t.remove(CarattereMigliaia().isNull() ? QString() : QString(CarattereMigliaia()));
    t.replace(CarattereDecimale(), QLatin1Char('.'));
    static const QRegularExpression numero(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eEdD][+-]?[0-9]+)?$"));
    return numero.match(t).hasMatch();
}
} // namespace

std::optional<int> NumeroProprietaDaTesto(const QString& testo) {
    if (!ENumero(testo)) return std::nullopt;
    const double v = NumeroDaTesto(testo);
    // The upper limit keeps the cast within int. The rounding can still give 0, as for 0.4, and
    // the last test refuses that.
    if (!(v > 0) || v >= 2147483647.0) return std::nullopt;
    const int n = static_cast<int>(std::nearbyint(v));
    return n >= 1 ? std::optional<int>(n) : std::nullopt;
}

std::optional<int> CreaNodo(const QString& testoX, const QString& testoY) {
    for (const auto& [asse, testo] : {std::pair{"X", testoX}, std::pair{"Y", testoY}}) {
        if (!ENumero(testo)) {
            MsgBox(QStringLiteral("The ") + QLatin1String(asse) + QStringLiteral(" coordinate is not a number: ") +
                       testo,
                   vbExclamation);
            return std::nullopt;
        }
    }
    const double x = LeggeLunghezza(testoX), y = LeggeLunghezza(testoY);
    // A node where one stands is made too: Tools > Purge Mesh condenses them.
    auto& nodi = ListaNodi();
    auto nodo = std::make_shared<Nodo>();
    // Counted before Add: with four nodes in the list the new one is number 5.
    nodo->iNodo = nodi.Count() + 1;
    nodo->x = x;
    nodo->y = y;
    nodi.Add(nodo);
    return nodo->iNodo;
}

} // namespace brumak
