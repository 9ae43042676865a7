/*
 * Fills the result chart and its three values grids from the shared results in Stato(), using the
 * titles, colours and sizes kept in StatoGraph(). Each drawing routine first writes that style
 * state, then loads its main curve through AggiornaGrafico, which reads it back; envelopes load
 * their series directly. Extra series and marked points are added after the main curve. The
 * capacity curve also leaves its peak, dc,u and first-hinge rows behind, and the equivalent system
 * needs them, so it has to be drawn after that curve.
 */
#include "results/LogicaGrafico.h"

#include "common/Errori.h"
#include "common/FormatoNumeri.h"
#include "common/Matrici.h"
#include "common/Messaggi.h"
#include "common/NumeriRegionali.h"
#include "common/Unita.h"
#include "common/Windows1252.h"
#include "model/Elementi.h"
#include "model/Modello.h"
#include "model/Nodi.h"
#include "model/StatoModello.h"
#include "results/CurvaCapacita.h"
#include "results/SeriePasso.h"
#include "results/StatoGrafico.h"

#include <algorithm>
#include <cmath>

namespace brumak {

namespace {

// Number and description of a fault, as the messages show them.
void DescriviErrore(const std::exception& e, int& numero, QString& descrizione) {
    // The numbered fault keeps its own number and text, an index fault becomes 9, and whatever
    // else derives from std::exception falls to 5 with its what() text.
    if (const auto* n = dynamic_cast<const ErroreNumerato*>(&e)) {
        numero = n->Numero();
        descrizione = n->Testo();
    } else if (dynamic_cast<const IndiceFuoriLimiti*>(&e)) {
        numero = 9;
        descrizione = QStringLiteral("Subscript out of range");
    } else {
        numero = 5;
        descrizione = QString::fromUtf8(e.what());
    }
}

// One item of a print-zone line: after the first, padded to the next zone.
void AggiungiZona(QString& riga, const QString& elemento, bool primo) {
    if (!primo) {
        // Rounds the length up to a multiple of 14: a line of 20 characters is padded to 28, while
        // one of exactly 14 gets no padding and the next item follows directly.
        const int destinazione = static_cast<int>((riga.size() + 13) / 14 * 14);
        riga += QString(destinazione - riga.size(), u' ');
    }
    riga += elemento;
}

// Keeps a column for the sign and closes with a blank, so 2.5 becomes " 2.5 " and -2.5 becomes
// "-2.5 ".
QString NumeroEsportato(double v) {
    QString t = TestoRegionale(v);
    if (v >= 0) t.prepend(u' ');
    return t + u' ';
}

} // namespace

// ---- values grids

void DimensionaGrigliaGr(TabellaValori& t, int colonne, int righe, const Vettore<QString>& titoli) {
    // A negative row count leaves the header row alone. Headings stop at the shorter of the column
    // count and the titles, so a third title, the chart's own, is ignored in a two-column grid.
    righe = std::max(0, righe);
    t.Celle.ReDim(0, righe, 0, colonne);
    t.Celle(0, 0) = QStringLiteral("i");
    for (int j = 1; j <= colonne && j <= titoli.UBound(); ++j) t.Celle(0, j) = titoli(j);
    for (int i = 1; i <= righe; ++i) t.Celle(i, 0) = QString::number(i);
}

void RiempieTabellaFormattata(TabellaValori& t, const Matrice<double>& m) {
    if (!t.Celle.Allocato() || !m.Allocato()) return;
    // Copies only the area common to grid and matrix, from row and column 1, so the captions stay
    // and cells beyond the matrix keep their text. The grid must therefore be sized first.
    for (int i = 1; i <= std::min(t.Celle.UBound(1), m.UBound(1)); ++i)
        for (int j = 1; j <= std::min(t.Celle.UBound(2), m.UBound(2)); ++j)
            t.Celle(i, j) = FormatoNumeroLarghezza(4, 10, m(i, j));
}

void ScambiaColonneTabella(TabellaValori& t, int c1, int c2) {
    if (!t.Celle.Allocato()) return;
    // Starts at row 0 so that the headings move with their data.
    for (int i = 0; i <= t.Celle.UBound(1); ++i) std::swap(t.Celle(i, c1), t.Celle(i, c2));
}

QByteArray TestoEsportazioneGrafico(const QString& titolo, const QString& intestazione1,
                                    const QString& intestazione2, const Matrice<double>& valori) {
    QString testo = (titolo.isEmpty() ? QStringLiteral("Titolo assente") : titolo) + QStringLiteral("\r\n");
    QString riga;
    AggiungiZona(riga, intestazione1, true);
    AggiungiZona(riga, intestazione2, false);
    testo += riga + QStringLiteral("\r\n");
    // An unallocated matrix gives a file with just the title and the two headings.
    const int n = valori.Allocato() ? valori.UBound(1) : 0;
    for (int i = 1; i <= n; ++i) {
        riga.clear();
        AggiungiZona(riga, NumeroEsportato(valori(i, 1)), true);
        AggiungiZona(riga, NumeroEsportato(valori(i, 2)), false);
        testo += riga + QStringLiteral("\r\n");
    }
    return AWindows1252(testo);
}

// ---- chart update and titles

bool LogicaGrafico::AggiornaGrafico(const Matrice<double>& matrice) {
    auto& st = StatoGraph();
    try {
        // Thrown inside the try so that a missing matrix is reported by the same handler as a
        // loading fault, and the caller gets false.
        if (!matrice.Allocato()) throw ErroreNumerato(13, QStringLiteral("Type mismatch"));
        CaricaSerieXY(Grafico, matrice, 1, true, true);
        TitoliGrafico();
        // Width, colours and marker size come from StatoGraph(), so a caller must set them before
        // the update; otherwise the curve takes the style of the previous chart.
        Grafico.Stile(1).SpessoreLinea = st.SpessoreLinea;
        StileSerie(1, Grafico, st.ColoreSerie(1), st.ColoreSerie(2), st.ColoreSerie(3), MarkerCerchioPieno,
                   st.DimensioneMarker);
        return true;
    } catch (const std::exception& e) {
        int numero = 0;
        QString descrizione;
        DescriviErrore(e, numero, descrizione);
        MsgBox(QStringLiteral("Errore n. ") + QString::number(numero) + QStringLiteral(" (") + descrizione +
                   QStringLiteral(" in AggiornaGrafico"),
               vbOKOnly);
        return false;
    }
}

void LogicaGrafico::TitoliGrafico() {
    const auto& st = StatoGraph();
    TitoloGrafico();
    Grafico.Asse(0).Titolo = st.Titoli(1);
    Grafico.Asse(1).Titolo = st.Titoli(2);
}

// The font size depends on the length of the text, so a new title should be set through here and
// not on the chart alone.
void LogicaGrafico::TitoloGrafico() {
    const QString& t = StatoGraph().Titoli(3);
    Grafico.Titolo = t;
    Grafico.DimensioneTitolo = DimensioneTitoloGrafico(static_cast<int>(t.size()));
}

// ---- Graph Options

void LogicaGrafico::OpzioniGrafico(int indice, bool reset) {
    // Slot 1 is the marker flag and slot 2 tells whether the rest is initialised. Slots 3 to 8 are
    // pairs of current and alternate values: curve width, label style and axis width. A reset
    // clears the two flags only; the pairs are refilled at the next call.
    auto& o = StatoGraph().StatoOpzioniGrafico;
    if (reset) {
        o(1) = 0;
        o(2) = 0;
        return;
    }
    if (o(2) == 0) {
        // The curve width starts from the one series 1 has now, or one pixel when none is set, so
        // this must run before an option changes it.
        o(3) = Grafico.StileDi(1).SpessoreLinea.value_or(static_cast<int>(TwipsPerPixel));
        o(4) = 0;
        o(5) = 0;
        o(6) = 1;
        o(7) = static_cast<int>(TwipsPerPixel);
        o(8) = 2 * o(7);
        o(2) = -1;
    }
    switch (indice) {
    case 0:
        for (int k = 1; k <= Grafico.NumeroSerie(); ++k) {
            // Series k keeps its style at index 2k - 1, so series 1, 2 and 3 use styles 1, 3 and
            // 5.
            StileSerieXY& s = Grafico.Stile(2 * k - 1);
            s.MarkerAutomatici = false;
            // The flag is read before it is toggled: the first choice finds 0 and hides the
            // markers, the next finds -1 and shows them.
            s.MarkerMostrati = o(1) != 0;
        }
        o(1) = o(1) ? 0 : -1;
        break;
    case 1:
        // Swapping before applying makes each choice alternate: from a width of 30 the first gives
        // 0 and the second gives 30 again.
        std::swap(o(3), o(4));
        for (int k = 1; k <= Grafico.NumeroSerie(); ++k) Grafico.Stile(2 * k - 1).SpessoreLinea = o(3);
        break;
    case 2:
        // The two pairs swap together, so label style 1 goes with the double axis width and style
        // 0 with the single one.
        std::swap(o(5), o(6));
        std::swap(o(7), o(8));
        for (int a = 0; a <= 1; ++a) {
            Grafico.Asse(a).StileEtichette = o(5);
            Grafico.Asse(a).SpessoreLinea = o(7);
        }
        break;
    case 3:
        ImpostaModoGrafico(Grafico, 1, false);
        Grafico.CursoreMouse = GraficoXY::Puntatore::Croce;
        break;
    case 4:
        ImpostaModoGrafico(Grafico, 3, false);
        Grafico.CursoreMouse = GraficoXY::Puntatore::Frecce;
        break;
    case 5:
        Grafico.Asse(0).Automatico = true;
        Grafico.Asse(1).Automatico = true;
        break;
    case 6: ScambiaAssiXY(Grafico); break;
    case 7: CambiaSegnoAsse(Grafico, 0); break;
    case 8: CambiaSegnoAsse(Grafico, 1); break;
    default: break;
    }
}

// ---- series per step

bool LogicaGrafico::TracciaGrafico(const QString& estensione) {
    const auto& s = Stato();
    auto& st = StatoGraph();
    // The request must name existing objects of a step run.
    if (s.TipoAnalisi < AnalisiDinamicaLineare || s.TipoAnalisi > AnalisiStaticaNonLineare || s.nSoluzioni < 1 ||
        !s.TabellaPassi.Allocato() || s.TabellaPassi.UBound(1) < s.nSoluzioni) {
        MsgBox(QStringLiteral("No step results to chart."), vbExclamation);
        return false;
    }
    // The flag decides which number is checked: the element for an element chart, the node
    // otherwise. Both count from 1.
    if (s.GraficoElemento) {
        if (s.ElementoGrafico < 1 || s.ElementoGrafico > ListaElementi().Count()) {
            MsgBox(QStringLiteral("Invalid element number"), vbCritical);
            return false;
        }
    } else if (s.NodoGrafico < 1 || s.NodoGrafico > ListaNodi().Count()) {
        MsgBox(QStringLiteral("Invalid node number"), vbCritical);
        return false;
    }
    // Built into a local first, so that a fault while reading the results leaves the style state,
    // the grid and the chart as they were.
    GraficoPassi g;
    try {
        g = CostruisciGraficoPassi(estensione);
    } catch (const std::exception& e) {
        int numero = 0;
        QString descrizione;
        DescriviErrore(e, numero, descrizione);
        MsgBox(QStringLiteral("Errore n. ") + QString::number(numero) + QStringLiteral(" (") + descrizione +
                   QStringLiteral(") in TracciaGrafico"),
               vbCritical);
        return false;
    }
    st.Titoli = g.Titoli;
    // The colour parts count from 0 in the built chart and from 1 in the shared state.
    for (int k = 0; k < 3; ++k) st.ColoreSerie(k + 1) = g.Colore[k];
    st.DimensioneMarker = g.DimensioneMarker;
    st.SpessoreLinea = g.SpessoreLinea;
    const int n = s.nSoluzioni;
    if (g.Inviluppo) {
        st.ModoInviluppo = true;
        st.ElementiInviluppo = g.Elementi;
        // An envelope has no values: its grid keeps the headers only.
        DimensionaGrigliaGr(Griglie[0], 2, 0, st.Titoli);
        // Empties the chart before loading, because the new envelope may have fewer curves than
        // the chart shown before.
        Grafico.ImpostaDimensioni(0, 0);
        for (int k = 0; k < static_cast<int>(g.Serie.size()); ++k)
            CaricaSerieXY(Grafico, g.Serie[static_cast<std::size_t>(k)], k + 1, true, true);
        for (int k = 1; k <= Grafico.NumeroSerie(); ++k) {
            StileSerieXY& stile = Grafico.Stile(2 * k - 1);
            // Goes back to the default style first, so that no width or colour of an earlier curve
            // is carried over, then turns the markers on by hand.
            stile = StileSerieXY{};
            stile.MarkerAutomatici = false;
            stile.MarkerMostrati = true;
            stile.DimensioneMarker = st.DimensioneMarker;
        }
        TitoliGrafico();
        // An envelope without elements is not a failure: the titled, empty chart stands and the
        // result is true. The message is given only for the selection by property.
        if (g.Serie.empty()) {
            if (s.InviluppoGrafico == 1)
                MsgBox(QStringLiteral("No elements with property ") + QString::number(s.PropertyInviluppoGrafico),
                       vbInformation);
            return true;
        }
    } else {
        DimensionaGrigliaGr(Griglie[0], 2, n, st.Titoli);
        RiempieTabellaFormattata(Griglie[0], g.Serie.front());
        if (!AggiornaGrafico(g.Serie.front())) return false;
        // Chart and grid are exchanged together; doing one alone would put the values under the
        // wrong heading.
        if (g.ScambiaXY) {
            ScambiaAssiXY(Grafico);
            ScambiaColonneTabella(Griglie[0], 1, 2);
        }
    }
    FormatoAsse(Grafico, 1, 2, ValoreEstremoColonna(g.Riferimento, 1));
    return true;
}

// ---- capacity curve

void LogicaGrafico::TracciaCurvaCapacita(double moltiplicatore) {
    // Needs the step table, with the load factor in column 2, and the node request in the shared
    // state. A multiplier of exactly 1 selects load factors; any other value is taken as the total
    // force, and each factor is multiplied by it to give the base shear.
    auto& s = Stato();
    auto& st = StatoGraph();
    const int n = s.nSoluzioni;
    const QString L = UnitaLunghezzaLabel(false);
    st.Titoli(1) = s.GrandezzaNodoGrafico + QStringLiteral(" [") + L + QLatin1Char(']');
    st.Titoli(3) = QStringLiteral("Node ") + QString::number(s.NodoGrafico);
    st.ColoreSerie(1) = 0;
    st.ColoreSerie(2) = 0;
    st.ColoreSerie(3) = 255;
    st.DimensioneMarker = 70;
    st.SpessoreLinea = 30;

    const double picco = CercaPiccoCurva(s.TabellaPassi, st.PassoPicco);
    // Also sets rigaAlfa1_, the row that SegnaPuntiCurva marks later.
    const double alfa1 = ValoreAlfa1(s.TabellaPassi, s.VersioneFileRisultati, s.PassoPrimaCerniera, rigaAlfa1_);
    st.Fbu = static_cast<float>(picco * moltiplicatore);
    // Still a load factor here; it is brought to the shown scale further down, once the multiplier
    // for display is known.
    st.SogliaDcu = static_cast<float>(CercaDcu(s.TabellaPassi, picco, st.PassoPicco, st.PassoDcu));
    // The rows found must lie in 1..n before they index the curve. With no steps the inner max
    // keeps the range valid and both become 1.
    st.PassoPicco = std::clamp(st.PassoPicco, 1, std::max(1, n));
    st.PassoDcu = std::clamp(st.PassoDcu, 1, std::max(1, n));

    double mostrato = 1;
    if (moltiplicatore == 1) {
        st.Titoli(2) = QStringLiteral("Load Factor");
        TestoCurva = QStringLiteral("alpha,1 = ") + FormatoPattern(alfa1, QStringLiteral("0.00")) +
                     QStringLiteral(";  alpha,u = ") + FormatoPattern(picco, QStringLiteral("0.00")) +
                     QStringLiteral(";  alpha,u / alpha,1 = ") + TestoRapporto(picco, alfa1);
    } else {
        const QString F = UnitaForzaLabel(false);
        st.Titoli(2) = QStringLiteral("Fb [") + F + QLatin1Char(']');
        TestoCurva = QStringLiteral("Fb = ") + FormatoForza(moltiplicatore) + QStringLiteral(";  Fb,1 = ") +
                     FormatoForza(alfa1 * moltiplicatore) + QStringLiteral(";  Fb,u = ") + FormatoForza(st.Fbu) +
                     QLatin1Char(' ') + F;
        // Converts the total force to the display unit once, so each load factor of the curve
        // needs a single product: factor 2.5 with a shown total of 200 plots at 500.
        mostrato = ForzaVisualizzata(moltiplicatore);
    }
    Matrice<double> curva(1, n, 1, 2);
    Vettore<double> passi(1, n);
    for (int i = 1; i <= n; ++i) {
        passi(i) = static_cast<double>(std::lround(s.TabellaPassi(i, 1)));
        curva(i, 2) = mostrato * s.TabellaPassi(i, 2);
        // Column 1 is the horizontal value, the node's displacement, and column 2 the load.
        curva(i, 1) = ValoreNodoStep(s.GrandezzaNodoGrafico, s.NodoGrafico, i, true);
    }
    st.SogliaDcu = static_cast<float>(st.SogliaDcu * mostrato);
    // With no steps there is no row to read, so dc,u is 0.
    st.dcu = n >= 1 ? static_cast<float>(ValoreNodoStep(s.GrandezzaNodoGrafico, s.NodoGrafico, st.PassoDcu, false))
                    : 0.0f;
    TestoCurva += QStringLiteral(";  dc,u = ") + FormatoLunghezza(st.dcu) + QLatin1Char(' ') + L;
    Grafico.NotaPiede = TestoCurva;

    DimensionaGrigliaGr(Griglie[0], 2, n, st.Titoli);
    RiempieTabellaFormattata(Griglie[0], curva);
    // Replaces the plain row count written by the sizing routine with the step numbers of the
    // table, rounded to whole numbers. It must come after the sizing, which writes column 0 anew.
    Griglie[0].Celle(0, 0) = QStringLiteral("Step");
    for (int i = 1; i <= n; ++i) Griglie[0].Celle(i, 0) = QString::number(static_cast<long>(passi(i)));
    SegnaPuntiCurva(curva);
}

// Draws the curve as series 1, then marks first hinge, peak and dc,u as series 2, 3 and 4. The
// rows come from the last capacity curve and are clamped again to the matrix given, which must
// have the same steps. Nothing is marked when the curve failed to load or is empty.
void LogicaGrafico::SegnaPuntiCurva(const Matrice<double>& curva) {
    const auto& st = StatoGraph();
    if (!AggiornaGrafico(curva) || !curva.Allocato() || curva.UBound(1) < 1) return;
    const int n = curva.UBound(1);
    const int r1 = std::clamp(rigaAlfa1_, 1, n);
    const int rp = std::clamp(st.PassoPicco, 1, n);
    const int rd = std::clamp(st.PassoDcu, 1, n);
    SegnaPunto(2, curva(r1, 1), curva(r1, 2), 0, 0, 255);
    SegnaPunto(3, curva(rp, 1), curva(rp, 2), 0, 0, 255);
    // dc,u is marked at 85 % of the peak, not at the curve's value.
    SegnaPunto(4, curva(rd, 1), st.SogliaDcu, 0, 0, 255);
}

void LogicaGrafico::SegnaPunto(int n, double x, double y, int rosso, int verde, int blu) {
    // Three points draw the dashed lines from the axes to the point: for (0.1, 50) they run from
    // (0, 50) to (0.1, 50) and down to (0.1, 0).
    Matrice<double> m{{0, y}, {x, y}, {x, 0}};
    CaricaSerieXY(Grafico, m, n, true, false);
    StileSerie(2 * n - 1, Grafico, rosso, verde, blu, MarkerNessuno, 0, 30, PennaTratteggiata);
}

// Divides forces and displacements alike by GammaPushOver, which must not be zero: with 1.25 a
// point of 0.05 and 100 becomes 0.04 and 80. The initial slope is therefore unchanged.
void LogicaGrafico::SistemaEquivalente(double forzaTotale) {
    const auto& s = Stato();
    auto& st = StatoGraph();
    const int n = s.nSoluzioni;
    const double gamma = s.GammaPushOver;
    Matrice<double> capacita(1, n, 1, 2), equivalente(1, n, 1, 2), bilineare(1, n, 1, 2);
    for (int i = 1; i <= n; ++i) {
        capacita(i, 2) = s.TabellaPassi(i, 2) * forzaTotale;
        equivalente(i, 2) = capacita(i, 2) / gamma;
        capacita(i, 1) = ValoreNodoStep(s.GrandezzaNodoGrafico, s.NodoGrafico, i, false);
        equivalente(i, 1) = capacita(i, 1) / gamma;
    }
    // A returned text means failure, an empty optional success. The call comes before the scaling,
    // so the approximation works on the same unscaled values as the starred results it leaves in
    // the shared state.
    if (const auto errore = CalcolaApprox(equivalente, bilineare, gamma, st))
        MsgBox(QStringLiteral("Errore in CalcolaApprox: ") + *errore, vbCritical);
    const double fx = LunghezzaSI(1), fy = ForzaSI(1);
    ScalaMatrice(capacita, fx, fy);
    ScalaMatrice(equivalente, fx, fy);
    ScalaMatrice(bilineare, fx, fy);
    // Redraws the capacity curve as series 1 to 4; the series added below start at 5 for that
    // reason.
    SegnaPuntiCurva(capacita);
    // The equivalent curve is resized to the dc,u row after the bilinear one has been computed
    // from all its steps.
    const int dcuRiga = std::clamp(st.PassoDcu, 1, std::max(1, n));
    RidimensionaCoppie(equivalente, dcuRiga);
    CaricaSerieXY(Grafico, equivalente, 5, true, true);
    CaricaSerieXY(Grafico, bilineare, 6, true, true);
    Grafico.Stile(1).SpessoreLinea = 30;
    // Styles 9 and 11 belong to series 5 and 6.
    StileSerie(9, Grafico, 0, 255, 0, MarkerNessuno, 70, 40);
    StileSerie(11, Grafico, 255, 0, 0, MarkerNessuno, 70, 40);
    // The starred values are still unscaled, so they are divided by the same factors as the curves
    // to fall on them.
    SegnaPunto(7, st.duStar / fx, st.FyStar / fy, 255, 0, 0);
    SegnaPunto(8, st.dyStar / fx, st.FyStar / fy, 255, 0, 0);
    SegnaPunto(9, st.d06Star / fx, st.F06Star / fy, 255, 0, 0);

    const QString L = UnitaLunghezzaLabel(false), F = UnitaForzaLabel(false);
    Vettore<QString> titoli(1, 3);
    titoli(1) = QStringLiteral("d*") + QStringLiteral(" [") + L + QLatin1Char(']');
    titoli(2) = QStringLiteral("F* [") + F + QLatin1Char(']');
    // Sized for all n steps, although the equivalent matrix was resized above; rows past its end
    // have no values to show.
    DimensionaGrigliaGr(Griglie[1], 2, n, titoli);
    RiempieTabellaFormattata(Griglie[1], equivalente);
    titoli(1) = QStringLiteral("d* eq.") + QStringLiteral(" [") + L + QLatin1Char(']');
    titoli(2) = QStringLiteral("F* eq.[") + F + QLatin1Char(']');
    DimensionaGrigliaGr(Griglie[2], 2, n, titoli);
    RiempieTabellaFormattata(Griglie[2], bilineare);
}

// ---- interaction diagram

void LogicaGrafico::TracciaDominioNM() {
    const auto& s = Stato();
    auto& st = StatoGraph();
    st.Titoli(1) = QStringLiteral("N") + QStringLiteral(" [") + UnitaForzaLabel(false) + QLatin1Char(']');
    st.Titoli(2) = QStringLiteral("M") + QStringLiteral(" [") + UnitaMomentoLabel(false) + QLatin1Char(']');
    st.ColoreSerie(1) = 0;
    st.ColoreSerie(2) = 0;
    st.ColoreSerie(3) = 255;
    st.DimensioneMarker = 80;
    st.SpessoreLinea = 30;
    // Stays unallocated when there is no domain, and AggiornaGrafico then reports the missing
    // matrix.
    Matrice<double> chiuso;
    if (s.DominioNM.Allocato() && s.DominioNM.UBound(1) >= 1) {
        const int n = s.DominioNM.UBound(1);
        // One row more than the vertices: four vertices give five rows, the last equal to the
        // first.
        chiuso.ReDim(1, n + 1, 1, 2);
        for (int i = 1; i <= n; ++i) {
            chiuso(i, 1) = s.DominioNM(i, 1);
            chiuso(i, 2) = s.DominioNM(i, 2);
        }
        // The polygon closes on its first point.
        chiuso(n + 1, 1) = chiuso(1, 1);
        chiuso(n + 1, 2) = chiuso(1, 2);
    }
    AggiornaGrafico(chiuso);
}

void LogicaGrafico::TracciaDominioNMEC3() {
    // Comes first because it loads series 1 and sets the titles; the EC3 curve is then added as
    // series 2, whose style is number 3. Without EC3 data the plain diagram remains.
    TracciaDominioNM();
    const auto& s = Stato();
    if (!s.DominioNMEC3.Allocato()) return;
    CaricaSerieXY(Grafico, s.DominioNMEC3, 2, true, true);
    StileSerie(3, Grafico, 0, 0, 255, MarkerNessuno, 70);
    Grafico.Stile(3).StilePenna = PennaPunteggiata;
    Grafico.Stile(3).SpessoreLinea = 30;
}

} // namespace brumak
