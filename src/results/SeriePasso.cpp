/*
 * Turns the results of a step-by-step run into the series a chart draws. CostruisciGraficoPassi
 * reads the graph request from Stato(), chooses titles and colour, then has CaricaSerieStep fill
 * one matrix per curve, row by row, through ValoreNodoStep or ValoreElementoStep. Those series
 * hold SI values in column 2 until ScalaUnitaSerie divides them, so it must run once per matrix,
 * after loading. X values are already final when loaded. Element values are read by switching the
 * current result set in the shared state, which a guard puts back.
 */
#include "results/SeriePasso.h"

#include "common/Gdl.h"
#include "common/Unita.h"
#include "model/Elementi.h"
#include "model/Elemento.h"
#include "model/GruppoElementi.h"
#include "model/Modello.h"
#include "model/Property.h"
#include "model/StatoModello.h"

namespace brumak {

// A name other than DX or DY reads the rotation, without any check, and ignores inUnita because
// only lengths convert.
template <class T>
double ValoreDofStep(const QString& grandezza, int nodo, int passo, const Matrice<T>& sorgente, bool inUnita) {
    if (grandezza == QLatin1String("DX") || grandezza == QLatin1String("DY")) {
        const int gdl = grandezza == QLatin1String("DX") ? GdlX(nodo) : GdlY(nodo);
        const double v = static_cast<double>(sorgente(gdl, passo));
        return inUnita ? LunghezzaVisualizzata(v) : v;
    }
    return static_cast<double>(sorgente(GdlRotazione(nodo), passo));
}
// The template body is visible only in this source file, so other files can link just these two
// types; a matrix of another type needs its own line here.
template double ValoreDofStep(const QString&, int, int, const Matrice<double>&, bool);
template double ValoreDofStep(const QString&, int, int, const Matrice<float>&, bool);

double ValoreNodoStep(const QString& grandezza, int nodo, int passo, bool inUnita) {
    const auto& s = Stato();
    // In a dynamic analysis 2 selects velocities, 1 falls through to the displacements below, and
    // any other value selects accelerations. Other analysis types ignore RisultatoDinGrafico.
    // TitoloAsseNodo tests the same cases in the same order, so change both together or the title
    // will not match the curve.
    if (s.TipoAnalisi == AnalisiDinamicaLineare || s.TipoAnalisi == AnalisiDinamicaNonLineare) {
        if (s.RisultatoDinGrafico == 2) return ValoreDofStep(grandezza, nodo, passo, s.VelocitaPassi, inUnita);
        if (s.RisultatoDinGrafico != 1)
            return ValoreDofStep(grandezza, nodo, passo, s.AccelerazioniPassi, inUnita);
    }
    return ValoreDofStep(grandezza, nodo, passo, s.Spost, inUnita);
}

// A null element or one without a property counts as not a truss, so callers then treat it as a
// beam with rotations in radians.
bool ElementoTruss(const Elemento* elemento) {
    if (!elemento) return false;
    const auto p = elemento->PropertyEl();
    return p && p->tipo != 0;
}

double ValoreElementoStep(const QString& grandezza, int passo, int estremo, Elemento& elemento) {
    // The step is read through the current result set; the one the main
    // window shows comes back afterwards.
    GuardiaCasi guardia;
    // Set only after the guard exists, so that the caller's result set is restored on whichever
    // return below is taken.
    Stato().iResultsCase = passo;
    if (grandezza == QLatin1String("Drift")) return elemento.DriftFunz(false);
    // Offset of the end's three values: the start reads 1 to 3, and any estremo other than 1 reads
    // 4 to 6. For the end node N is therefore item 4, V item 5 and M item 6.
    const int b = estremo == 1 ? 0 : 3;
    const bool truss = ElementoTruss(&elemento);
    if (grandezza == QLatin1String("N")) {
        const double v = elemento.Iperstat(b + 1).Valore;
        // The two ends carry opposite signs for the same axial force: -500 at the start and 500 at
        // the end both chart as 500.
        return estremo == 1 ? -v : v;
    }
    if (grandezza == QLatin1String("V")) {
        const double v = elemento.Iperstat(b + 2).Valore;
        // Only the far end of a beam is reversed, so 30 at the start and -30 at the end both give
        // 30; a truss keeps its stored sign at both ends.
        return !truss && estremo != 1 ? -v : v;
    }
    if (grandezza == QLatin1String("M")) {
        const double v = elemento.Iperstat(b + 3).Valore;
        if (truss) return v;
        return estremo == 1 ? v : -v;
    }
    // A truss has one set of plastic deformations for the whole element, so estremo has no effect
    // on it here; a beam has separate hinge rotations at each end.
    if (grandezza == QLatin1String("C")) return truss ? elemento.DefPlTruss(3) : elemento.HingeRot(b + 1);
    if (grandezza == QLatin1String("A+")) return truss ? elemento.DefPlTruss(1) : elemento.HingeRot(b + 2);
    if (grandezza == QLatin1String("A-")) return truss ? elemento.DefPlTruss(2) : elemento.HingeRot(b + 3);
    return 0;
}

// With graficoElemento true, elemento must not be null, since it is dereferenced for each step;
// otherwise it is unused and may be null.
void CaricaSerieStep(Matrice<double>& serie, int n, const QString& estensione, const QString& asseX,
                     bool graficoElemento, const QString& grandezza, Elemento* elemento, int nodo, int estremo) {
    const auto& s = Stato();
    serie.ReDim(1, n, 1, 2);
    const bool passo = asseX == QLatin1String("Step");
    for (int i = 1; i <= n; ++i) {
        double x = 0;
        if (estensione == QLatin1String(".lda") || estensione == QLatin1String(".nda")) {
            x = passo ? i : s.TabellaPassi(i, 1);
        } else if (estensione == QLatin1String(".poa")) {
            // Any caption but "Load Factor" means base shear: the total force in display units
            // times the step's factor, so 200 at factor 0.5 plots at 100.
            x = asseX == QLatin1String("Load Factor") ? s.TabellaPassi(i, 2)
                                                      : ForzaVisualizzata(s.ForzaTotalePushOver) * s.TabellaPassi(i, 2);
        } else {
            // Here the step comes from column 1 of the table, not from the row number as above.
            x = passo ? s.TabellaPassi(i, 1) : s.TabellaPassi(i, 2);
        }
        serie(i, 1) = x;
        serie(i, 2) = graficoElemento ? ValoreElementoStep(grandezza, i, estremo, *elemento)
                                      : ValoreNodoStep(grandezza, nodo, i, false);
    }
}

// f is the SI size of one display unit, hence the division: with f = 1000, a stored 25000 becomes
// 25. Drift and beam rotations keep f = 1. The node branch doesn't look at grandezza, so the
// caller must skip this call for a rotation.
void ScalaUnitaSerie(int n, Matrice<double>& serie, const QString& grandezza, bool graficoElemento,
                     const Elemento* elemento) {
    double f = 1;
    if (graficoElemento) {
        if (grandezza == QLatin1String("N") || grandezza == QLatin1String("V")) f = ForzaSI(1);
        else if (grandezza == QLatin1String("M")) f = MomentoSI(1);
        else if ((grandezza == QLatin1String("C") || grandezza == QLatin1String("A+") ||
                  grandezza == QLatin1String("A-")) &&
                 ElementoTruss(elemento))
            f = LunghezzaSI(1);
    } else {
        f = LunghezzaSI(1);
    }
    for (int i = 1; i <= n; ++i) serie(i, 2) /= f;
}

QString TitoloAsseNodo(const QString& grandezza) {
    const auto& s = Stato();
    const QString L = UnitaLunghezzaLabel(false);
    if (s.TipoAnalisi == AnalisiDinamicaLineare || s.TipoAnalisi == AnalisiDinamicaNonLineare) {
        if (s.RisultatoDinGrafico == 2) return QStringLiteral("Velocity (") + L + QStringLiteral("/s)");
        if (s.RisultatoDinGrafico != 1) return QStringLiteral("Acceleration (") + L + QStringLiteral("/s^2)");
    }
    if (grandezza == QLatin1String("R")) return QStringLiteral("R (rad)");
    return grandezza + QStringLiteral(" (") + L + QLatin1Char(')');
}

QString TitoloAsseElemento(const QString& grandezza, const Elemento* elemento) {
    // This label is appended as it comes, while the force and moment labels below are asked for
    // with false and get their brackets here.
    const QString u = ElementoTruss(elemento) ? UnitaLunghezzaLabel(true) : QStringLiteral("(rad)");
    if (grandezza == QLatin1String("N") || grandezza == QLatin1String("V"))
        return grandezza + QStringLiteral(" (") + UnitaForzaLabel(false) + QLatin1Char(')');
    if (grandezza == QLatin1String("M"))
        return grandezza + QStringLiteral(" (") + UnitaMomentoLabel(false) + QLatin1Char(')');
    if (grandezza == QLatin1String("C")) return QStringLiteral("Curr. pl. def. ") + u;
    if (grandezza == QLatin1String("A+")) return QStringLiteral("Acc. pos. def. ") + u;
    if (grandezza == QLatin1String("A-")) return QStringLiteral("Acc. neg. def. ") + u;
    if (grandezza == QLatin1String("Drift")) return QStringLiteral("Drift (%)");
    return QString();
}

// Works in place, so a second call scales again; fx and fy must not be zero. A matrix not yet
// allocated is left alone.
void ScalaMatrice(Matrice<double>& m, double fx, double fy) {
    if (!m.Allocato()) return;
    for (int i = 1; i <= m.UBound(1); ++i) {
        m(i, 1) /= fx;
        m(i, 2) /= fy;
    }
}

GraficoPassi CostruisciGraficoPassi(const QString& estensione) {
    const auto& s = Stato();
    GraficoPassi g;
    const int n = s.nSoluzioni;
    QString grandezza;
    Elemento* elemento = nullptr;
    if (s.GraficoElemento) {
        grandezza = s.GrandezzaElemGrafico;
        elemento = ListaElementi().Item(s.ElementoGrafico).get();
        g.Titoli(1) = s.AsseXElemGrafico;
        // The unit makes the caption differ from "Load Factor", which is all CaricaSerieStep needs
        // to choose the base shear.
        if (s.AsseXElemGrafico == QLatin1String("Base Shear"))
            g.Titoli(1) += QLatin1Char(' ') + UnitaForzaLabel(true);
        g.Titoli(2) = TitoloAsseElemento(grandezza, elemento);
        g.Inviluppo = s.InviluppoGrafico == 1 || s.InviluppoGrafico == 2;
        const int estremo = g.Inviluppo ? s.EstremoInviluppoGrafico : s.EstremoElemGrafico;
        QString parole;
        // The drift belongs to the whole element, so its title names no end.
        if (grandezza != QLatin1String("Drift"))
            parole = estremo == 2 ? QStringLiteral(" Node End") : QStringLiteral(" Node Start");
        g.Titoli(3) = QStringLiteral("Element ") + QString::number(s.ElementoGrafico) + parole;
        g.Colore[0] = 255;
        if (g.Inviluppo) {
            if (s.InviluppoGrafico == 1) {
                g.Titoli(3) = QStringLiteral("Envelope Propety ") + QString::number(s.PropertyInviluppoGrafico) + parole;
                ListaElementi().ElementiConProperty(s.PropertyInviluppoGrafico, g.Elementi);
            } else {
                QString nome;
                // A missing group list or an index outside 1 to Count leaves the name empty
                // instead of reading out of range.
                if (Gruppi() && s.GruppoInviluppoGrafico >= 1 && s.GruppoInviluppoGrafico <= Gruppi()->Count())
                    nome = Gruppi()->Item(s.GruppoInviluppoGrafico)->Nome;
                g.Titoli(3) = QStringLiteral("Envelope ") + nome + parole;
                ListaElementi().ElementiConProperty(s.GruppoInviluppoGrafico, g.Elementi);
            }
            for (int k = 1; k <= g.Elementi.Count(); ++k) {
                Matrice<double> m;
                Elemento* e = ListaElementi().Item(g.Elementi(k)).get();
                CaricaSerieStep(m, n, estensione, g.Titoli(1), true, grandezza, e, s.NodoGrafico, estremo);
                // Scaled with the element's own type, as a truss deformation is a length and a
                // beam's is a rotation.
                ScalaUnitaSerie(n, m, grandezza, true, e);
                // Copied before the move below empties m; each pass overwrites it, so the last
                // element's matrix remains.
                g.Riferimento = m;
                g.Serie.push_back(std::move(m));
            }
            // Going on would add the single series of ElementoGrafico to the envelope.
            return g;
        }
    } else {
        grandezza = s.GrandezzaNodoGrafico;
        g.Titoli(1) = s.AsseXNodoGrafico;
        g.Titoli(2) = grandezza == QLatin1String("R") ? QStringLiteral("R (rad)") : TitoloAsseNodo(grandezza);
        g.Titoli(3) = QStringLiteral("Node ") + QString::number(s.NodoGrafico);
        g.Colore[2] = 255;
    }
    Matrice<double> m;
    CaricaSerieStep(m, n, estensione, g.Titoli(1), s.GraficoElemento, grandezza, elemento, s.NodoGrafico,
                    s.EstremoElemGrafico);
    // Node rotations stay in radians; dividing them by the length unit would corrupt them.
    if (s.GraficoElemento || grandezza != QLatin1String("R"))
        ScalaUnitaSerie(n, m, grandezza, s.GraficoElemento, elemento);
    g.ScambiaXY = s.TipoAnalisi == AnalisiStaticaNonLineare;
    g.Riferimento = m;
    g.Serie.push_back(std::move(m));
    return g;
}

} // namespace brumak
