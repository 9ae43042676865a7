/*
 * Builds the hover texts for a node or an element by appending one labelled line after another,
 * formatted through the unit functions. Optional lines bring their own leading CR LF, so a skipped
 * one leaves no blank line. InfoElemento also plots the element highlighted and gets its release
 * lines from InfoSvincoli, which calls InfoSvincolo for each component. Both main functions catch
 * exceptions but differ in the outcome: a node keeps its partial text, an element gives none.
 */
#include "shell/InfoOggetti.h"

#include "common/Unita.h"
#include "model/Elemento.h"
#include "model/Nodo.h"
#include "model/Properties.h"

#include <exception>

namespace brumak {

namespace {
const QString CrLf = QStringLiteral("\r\n");
}

QString InfoNodo(Nodo& n) {
    QString t;
    try {
        // This is a single expression, so an error inside it leaves `t` empty; later errors keep
        // the lines already appended.
        t = QStringLiteral(" Node:") + QString::number(n.iNodo) + QStringLiteral(" (") +
            FormatoLunghezza(static_cast<float>(n.x)) + QStringLiteral("; ") + FormatoLunghezza(static_cast<float>(n.y)) +
            QStringLiteral(") ") + UnitaLunghezzaLabel() + QStringLiteral(" ");
        // A component counts as fixed only at the value 1. With Dx and r fixed and no imposed
        // displacement the line reads "  Fixed: DX;R"; a displacement that is not zero follows its
        // label after "=".
        if (n.Dx == 1 || n.Dy == 1 || n.r == 1) {
            QStringList voci;
            if (n.Dx == 1)
                voci << QStringLiteral("DX") +
                            (n.DistorsioneX != 0 ? QStringLiteral("=") + FormatoLunghezza(n.DistorsioneX) : QString());
            if (n.Dy == 1)
                voci << QStringLiteral("DY") +
                            (n.DistorsioneY != 0 ? QStringLiteral("=") + FormatoLunghezza(n.DistorsioneY) : QString());
            if (n.r == 1)
                voci << QStringLiteral("R") +
                            (n.DistorsioneR != 0 ? QStringLiteral("=") + FormatoAdimensionale(n.DistorsioneR) : QString());
            t += CrLf + QStringLiteral("  Fixed: ") + voci.join(QLatin1Char(';'));
        }
        // One mass different from zero is enough to show both, so a zero may appear beside it.
        if (n.MassX != 0 || n.MassY != 0)
            t += CrLf + QStringLiteral("  T-Mass: X:") + FormatoMassa(n.MassX) + QStringLiteral("   Y:") +
                 FormatoMassa(n.MassY) + QStringLiteral(" ") + UnitaMassaLabel() + QStringLiteral(" ");
        const double Fx = n.Fx(), Fy = n.Fy();
        if (Fx != 0 || Fy != 0) {
            t += CrLf + QStringLiteral("  Force: ");
            if (Fx != 0) t += QStringLiteral("FX: ") + FormatoForza(Fx);
            // The semicolon depends on FX having been written: with FY alone the line starts
            // directly with "FY: ".
            if (Fy != 0) t += (Fx != 0 ? QStringLiteral(";") : QString()) + QStringLiteral("FY: ") + FormatoForza(Fy);
            t += QStringLiteral(" ") + UnitaForzaLabel();
        }
        const double M = n.M();
        if (M != 0) t += CrLf + QStringLiteral("  Moment: ") + FormatoMomento(M) + QStringLiteral(" ") + UnitaMomentoLabel();
    } catch (const std::exception&) {
        // The label shows what was built.
    }
    return t;
}

void InfoSvincolo(const QString& nome, QString& testo, double valore) {
    // Zero is not rigid: it passes this test and is written as a release of stiffness 0.
    if (valore < 0) return;
    // Rotation is a moment per radian; any other name is treated as a translation, in force per
    // length. The closing space separates the next component appended.
    if (nome == QLatin1String("R"))
        testo += QStringLiteral("R: ") + FormatoMomento(valore) + QStringLiteral(" ") + UnitaMomentoLabel() +
                 QStringLiteral("/rad ");
    else
        testo += nome + QStringLiteral(": ") + FormatoForzaSuLunghezza(valore) + QStringLiteral(" ") +
                 UnitaForzaSuLunghezzaLabel() + QStringLiteral(" ");
}

// Indices 1 to 3 of EndRel are X, Y and R at the start node, 4 to 6 the same at the end node.
// `estremo` receives the first index of its group and adds its heading only if some component
// wrote text.
QString InfoSvincoli(const Elemento& el) {
    const Vettore<double> rel = el.EndRel();
    auto estremo = [&](int primo, int nodo) {
        QString t;
        InfoSvincolo(QStringLiteral("X"), t, rel(primo));
        InfoSvincolo(QStringLiteral("Y"), t, rel(primo + 1));
        InfoSvincolo(QStringLiteral("R"), t, rel(primo + 2));
        return t.isEmpty() ? t : QStringLiteral("  End Release ") + QString::number(nodo) + QStringLiteral(": ") + t;
    };
    const QString inizio = estremo(1, el.iStart), fine = estremo(4, el.iEnd);
    if (fine.isEmpty()) return inizio;
    if (inizio.isEmpty()) return fine;
    // The line break is added only between two texts that both exist, so the result has no stray
    // break at either end.
    return inizio + CrLf + fine;
}

std::optional<QString> InfoElemento(Elemento& el) {
    // The flag must be set before plotting, since the call below is what paints the highlight. It
    // stands outside the try block, so an exception from it reaches the caller.
    el.Evidenziato = true;
    el.PlottaElemento();
    QString t;
    try {
        t = QStringLiteral(" Beam: ") + QString::number(el.iElemento) + QStringLiteral(" Nodes: ") +
            QString::number(el.iStart) + QStringLiteral(",") + QString::number(el.iEnd) + QStringLiteral(" ");
        // Properties are looked up by their number written as text, the same key PropAggiunge uses
        // when it adds one. An empty result is shown as "Not Defined".
        const auto prop = ListaProperties().Item(QString::number(el.iProperty));
        t += CrLf + QStringLiteral("  Property: ") + QString::number(el.iProperty) + QStringLiteral(" (") +
             (prop ? prop->NomeProp : QStringLiteral("Not Defined")) + QStringLiteral(") ");
        t += CrLf + QStringLiteral("  Length: ") + FormatoLunghezza(el.Luce) + QStringLiteral(" ") +
             UnitaLunghezzaLabel() + QStringLiteral(" ");
        const QString svincoli = InfoSvincoli(el);
        if (!svincoli.isEmpty()) t += CrLf + svincoli;
        // `i` is the index of the start value and i + 1 that of the end value: X reads 1 and 2, Y
        // reads 3 and 4. A load from 0 to 5 is still shown with both values; only a pair of zeros
        // is skipped.
        auto carico = [&](const char* direzione, int i) {
            const double q1 = el.qEle(i), q2 = el.qEle(i + 1);
            if (q1 == 0 && q2 == 0) return;
            t += CrLf + QStringLiteral("  DL: Dir") + QLatin1String(direzione) + QStringLiteral(" qStart:") +
                 FormatoForzaSuLunghezza(q1) + QStringLiteral(" qEnd:") + FormatoForzaSuLunghezza(q2) +
                 QStringLiteral(" ") + UnitaForzaSuLunghezzaLabel() + QStringLiteral(" ");
        };
        carico("X", 1);
        carico("Y", 3);
        const double T1 = el.Temperatura(1), T2 = el.Temperatura(2);
        if (T1 != 0 || T2 != 0)
            t += CrLf + QStringLiteral("  T1: ") + FormatoValore(T1, 4) + QStringLiteral("  T2: ") + FormatoValore(T2, 4) +
                 QStringLiteral(" °C");
    } catch (const std::exception&) {
        // The partial text is dropped, and the return skips the line that clears the highlight
        // flag.
        return std::nullopt;
    }
    // Only the flag changes here; the highlight stays on screen until the element is next plotted.
    el.Evidenziato = false;
    return t;
}

} // namespace brumak
