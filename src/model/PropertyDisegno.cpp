// The cross-section of a property drawn on a picture of its own: axes,
// outline, hatch, the twin of coupled profiles and the centroid mark.

#include "model/Property.h"

#include "graphics/Disegno.h"
#include "graphics/GeometriaPoligoni.h"
#include "graphics/Plottaggio.h"
#include "graphics/Simboli.h"
#include "model/VistaSezione.h"

#include <QFont>

#include <algorithm>

namespace brumak {

namespace {
const QString Video = QStringLiteral("VIDEO");

// Colour indices of the section picture.
constexpr int ColoreAssi = 3;      // green
constexpr int ColoreContorno = 7;  // black
constexpr int ColoreTratteggio = 1; // red

// Draws the line a·x + b·y + c = 0 across the window, when it crosses it.
void AsseNellaFinestra(double a, double b, double c, const Vettore<double>& xF, const Vettore<double>& yF) {
    Vettore<double> xi, yi;
    Vettore<int> iLato;
    int nInt = 0;
    IntersezioniRettaPoligono(a, b, c, xF, yF, xi, yi, 4, iLato, nInt);
    if (nInt == 2) PlottaLinea(xi(1), yi(1), xi(2), yi(2), 1);
}
} // namespace

void Property::PlottaSezione(const QString& Uscita_, SuperficieDisegno* MiaForm_) {
    if (!(Contorno.Area > 0)) return;
    // The screen needs its picture.
    if (Uscita_ == Video && !MiaForm_) return;
    // The section editor shows a drawn section as it is typed in: top at
    // y = 0, centred on the y axis, not turned. A circle is the same either way.
    SuperficieDisegno* figura = VistaSezioneCorrente().Figura();
    const bool editor = figura && MiaForm_ == figura && TipoSezione != 4;
    const Poligono& contorno = editor ? SezioneEd.ContornoEd : Contorno;
    if (contorno.nVertici() < 1) return;
    PlottaContornoSezione(Uscita_, MiaForm_, contorno);
}

void Property::PlottaContornoSezione(const QString& Uscita_, SuperficieDisegno* MiaForm_, const Poligono& Contorno_) {
    UscitaSezione = Uscita_;
    OggettoSezione = MiaForm_;

    // Thin lines on a small picture (sizes in twips).
    int w = 2;
    if (MiaForm_) {
        const double altezza = MiaForm_->AltezzaInModo(ScalaTwips);
        const double larghezza = MiaForm_->LarghezzaInModo(ScalaTwips);
        if ((Uscita_ == Video && altezza < 3000) || larghezza < 3000) w = 1;
    }

    float xMin, xMax, yMin, yMax;
    Contorno_.MaxMin(xMin, xMax, yMin, yMax);
    // Room on the left for the twin of a coupled profile.
    if (Doppi) xMin = xMin - (xMax - xMin) - dDoppi;
    PltInizializza(xMin, xMax, yMin, yMax, 0);
    const double h = (static_cast<double>(yMax) - yMin) / 40;

    // Window corners: left-top, left-bottom, right-bottom, right-top.
    const Vettore<double> xF = InDouble(PlottaggioSezione->xFinestraPlt());
    const Vettore<double> yF = InDouble(PlottaggioSezione->yFinestraPlt());

    ImpostaColore(ColoreAssi);
    ImpostaSpessore(w);
    AsseNellaFinestra(0, 1, 0, xF, yF);
    AsseNellaFinestra(1, 0, 0, xF, yF);

    ImpostaColore(ColoreContorno);
    ImpostaSpessore(w);
    const bool cava = (TipoSezione == 4 || TipoSezione == 6) && RaggioInterno > 0;
    Contorno_.Plotta(1, cava);

    ImpostaSpessore(1);
    ImpostaColore(ColoreTratteggio);
    Contorno_.Tratteggia(45, 40);

    if (Doppi) {
        VistaSezioneCorrente().MostraRuota(false);
        PoligonoPtr gemello = Contorno_.Copia();
        gemello->SpecchiaXY(0, false);
        ImpostaColore(ColoreContorno);
        ImpostaSpessore(w);
        gemello->Plotta(1, false);
        ImpostaColore(ColoreTratteggio);
        ImpostaSpessore(1);
        gemello->Tratteggia(-45, 40, 1);
    }

    // Centroid: a cross of 1/50 of the larger window side and the letter C.
    const double d = std::max((xF(4) - xF(1)) / 50, (yF(1) - yF(2)) / 50);
    ImpostaColore(ColoreContorno);
    PlottaCroce(Contorno_.xG, Contorno_.yG, d, 1);
    PlottaTesto(Contorno_.xG + d, Contorno_.yG, h, QStringLiteral("C"), 1);
}

void Property::PltInizializza(float xMin, float xMax, float yMin, float yMax, float yOrigine) {
    if (!PlottaggioSezione) PlottaggioSezione = std::make_unique<Plottaggio>();
    if (UscitaSezione == Video) {
        // The right fifth of the picture stays free.
        PlottaggioSezione->EstremiFinestra(0.1f, 0.1f, 0.8f, 0.9f);
    } else if (UscitaSezione == QLatin1String("STAMPANTE")) {
        if (SuperficieDisegno* stampante = StampanteCorrente()) stampante->Font = QFont(QStringLiteral("Times New Roman"), 8);
        PlottaggioSezione->EstremiFinestra(0.1f, 0.1f, 0.8f, 0.9f);
    } else {
        PlottaggioSezione->EstremiFinestra(0.1f, 0.1f, 0.9f, 0.9f);
    }
    PlottaggioSezione->Inizializza(xMin, xMax, yMin, yMax, UscitaSezione, OggettoSezione, 1, true, yOrigine);
}

} // namespace brumak
