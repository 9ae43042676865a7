/*
 * Prepares the texts of the listing viewer: a whole file made ready for display, or a grid of
 * plastic deformations. For the grid, RiempieComboElementi supplies the element numbers, and
 * opzione, in the order of DidascalieOpzioni, chooses the quantity that GrigliaPlastica reads.
 * GrigliaPlastica is const but moves the shared iResultsCase through the steps while it runs.
 */
#include "results/Echo.h"

#include "common/FormatoNumeri.h"
#include "common/Windows1252.h"
#include "model/Modello.h"
#include "model/Property.h"
#include "model/RigidezzaElemento.h"
#include "model/StatoModello.h"

namespace brumak {

QString LogicaEcho::TestoVisualizzato(const QByteArray& dati) {
    QString testo = DaWindows1252(dati);
    testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList righe = testo.split(u'\n');
    // A final line break leaves one empty piece after the split, dropped here so that it does not
    // show as an extra line. An empty file also splits into one empty piece and so gives an empty
    // text.
    if (!righe.isEmpty() && righe.last().isEmpty()) righe.removeLast();
    QString t;
    for (const QString& r : righe) t += QStringLiteral("\r\n") + r;
    return t;
}

QStringList LogicaEcho::RiempieComboElementi(int tipo) {
    QStringList voci;
    for (const auto& el : ListaElementi()) {
        const auto prop = el->PropertyEl();
        if (prop && prop->tipo == tipo) voci << QString::number(el->iElemento);
    }
    // Counted before the "-" is added, so the placeholder leaves nElementi at 0.
    nElementi = static_cast<int>(voci.size());
    if (voci.isEmpty()) voci << QStringLiteral("-");
    return voci;
}

QStringList LogicaEcho::DidascalieOpzioni(bool truss) {
    if (truss)
        return {QStringLiteral("Current plastic deformation"), QStringLiteral("Accumulated positive plastic deformation"),
                QStringLiteral("Accumulated negative plastic deformation")};
    return {QStringLiteral("Current plastic hinges rotation"),
            QStringLiteral("Accumulated positive plastic hinges rotation"),
            QStringLiteral("Accumulated negative plastic hinges rotation")};
}

std::vector<QStringList> LogicaEcho::GrigliaPlastica(int iElemento, bool truss) const {
    auto& s = Stato();
    const auto& el = ListaElementi().Item(iElemento);
    const int n = s.nSoluzioni;
    const int colonne = truss ? 3 : 4;
    // Every cell exists as an empty string from the start, so the code below can assign by index
    // and columns without a value stay blank.
    std::vector<QStringList> g(static_cast<std::size_t>(n + 1), QStringList());
    for (auto& r : g)
        for (int c = 0; c < colonne; ++c) r << QString();
    QStringList& testa = g[0];
    testa[0] = QStringLiteral("  Step");
    if (s.TipoAnalisi == 6) testa[1] = QStringLiteral("Time");
    else if (s.TipoAnalisi == 7 || s.TipoAnalisi == 8) testa[1] = QStringLiteral("Load Factor");
    if (truss) {
        testa[2] = QStringLiteral("Elem. ") + QString::number(el->iElemento);
    } else {
        testa[2] = QStringLiteral("Node ") + QString::number(el->iStart);
        testa[3] = QStringLiteral("Node ") + QString::number(el->iEnd);
    }
    const int salvato = s.iResultsCase;
    const QString cinque = QStringLiteral("0.00000");
    for (int i = 1; i <= n; ++i) {
        // DefPlTruss and HingeRot take no step argument; the step is set here before they are
        // called.
        s.iResultsCase = i;
        QStringList& r = g[static_cast<std::size_t>(i)];
        if (s.TipoAnalisi == 6) {
            r[0] = QString::number(i);
            r[1] = FormatoPattern(s.TabellaPassi(i, 1), QStringLiteral("0.000"));
        } else if (s.TipoAnalisi == 7 || s.TipoAnalisi == 8) {
            // Here the step number comes from the table, not from the row index, so it may differ
            // from i.
            r[0] = TestoRegionale(s.TabellaPassi(i, 1));
            r[1] = FormatoPattern(s.TabellaPassi(i, 2), QStringLiteral("0.000"));
        }
        if (truss) {
            // Options 0, 1, 2 read truss indices 3, 1, 2. For a beam they read 1, 2, 3 under the
            // iStart node and 4, 5, 6 under the iEnd node.
            const int k = opzione == 0 ? 3 : opzione;
            r[2] = FormatoPattern(el->DefPlTruss(k), cinque);
        } else {
            r[2] = FormatoPattern(el->HingeRot(opzione + 1), cinque);
            r[3] = FormatoPattern(el->HingeRot(opzione + 4), cinque);
        }
    }
    s.iResultsCase = salvato;
    return g;
}

} // namespace brumak
