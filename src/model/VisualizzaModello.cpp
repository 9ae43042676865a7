/*
 * Chooses palette indices that stand out from the background of the current output, scales the
 * drawn deformation and flashes a point on the screen. The colour functions read the shared
 * background setting or output name at each call, so their answer can change with either. The
 * scale functions share DeformazioneMassima, which is brought above zero before anything is
 * divided by it.
 */
#include "model/VisualizzaModello.h"

#include "common/Shell.h"
#include "common/Vettori.h"
#include "graphics/Disegno.h"
#include "model/FinestreModello.h"
#include "model/Modello.h"
#include "model/StatoModello.h"

#include <cstdlib>

namespace brumak {

int CodiceSfondo() {
    const int sfondo = Stato().ColoreSfondo;
    return sfondo == -1 ? 0 : sfondo;
}

int ColoreUscita() {
    const QString& uscita = StatoDisegno().UscitaCorrente;
    if (uscita == QLatin1String("VIDEO")) return CodiceSfondo() > 0 ? 2 : 7;
    if (uscita == QLatin1String("DXF") || uscita == QLatin1String("DWG")) return 2;
    return 7;
}

std::int32_t SfondoUscitaRGB() {
    if (StatoDisegno().UscitaCorrente == QLatin1String("VIDEO")) return ColoreRGB(CodiceSfondo());
    return ColoreRGB(0);
}

int ColoreVisibile(int indice) {
    const QString& uscita = StatoDisegno().UscitaCorrente;
    if (uscita == QLatin1String("DXF") || uscita == QLatin1String("DWG")) return indice;
    return IndiceVisibile(indice, SfondoUscitaRGB());
}

int ColoreProprieta(int iProp) { return Stato().ColoreSfondo < 0 ? 7 : ColoreVisibile(iProp); }

// Compares with the screen background whatever the output is: with ColoreSfondo 7 and an output
// other than VIDEO, DXF or DWG, ColoreProprieta tests against ColoreRGB(0), this one against
// ColoreRGB(7).
int ColoreProprietaSchermo(int iProp) {
    return Stato().ColoreSfondo < 0 ? 7 : IndiceVisibile(iProp, ColoreRGB(CodiceSfondo()));
}

namespace {
bool Distinti(std::int32_t a, std::int32_t b) {
    // One channel 64 or more apart is enough: 0x808080 and 0xC0C0C0 are distinct, while 0x808080
    // and 0xA0A0A0, 32 apart, are not.
    for (int s = 0; s < 24; s += 8)
        if (std::abs(((a >> s) & 0xFF) - ((b >> s) & 0xFF)) >= 0x40) return true;
    return false;
}
} // namespace

int ColoreDistinto(std::initializer_list<int> candidati, int evitare) {
    const QString& uscita = StatoDisegno().UscitaCorrente;
    const bool file = uscita == QLatin1String("DXF") || uscita == QLatin1String("DWG");
    const std::int32_t sfondo = SfondoUscitaRGB(), proprio = ColoreRGB(evitare);
    for (const int c : candidati) {
        // For a drawing file just the indices are compared; elsewhere the candidate must differ in
        // RGB from both the colour to avoid and the background.
        if (file ? c != evitare : Distinti(ColoreRGB(c), proprio) && Distinti(ColoreRGB(c), sfondo)) return c;
    }
    // When no candidate passes, the last one is returned even if it collides, so the list must not
    // be empty and its order matters.
    return *(candidati.end() - 1);
}

// Grey first, as the selection always was; yellow where grey is the
// background (as before), then colours no background takes.
int ColoreSelezionato(int proprio) { return ColoreDistinto({8, 2, 6, 4}, proprio); }
// Green first, as the hover always was.
int ColoreEvidenziato(int proprio) { return ColoreDistinto({3, 6, 4}, proprio); }
int ColoreContornoSezione(int riempimento) { return ColoreDistinto({8, 7, 0}, riempimento); }

int ColoreVincoli() { return Stato().ColoreSfondo == -1 ? 7 : 6; }
int ColoreForzeNodali() { return Stato().ColoreSfondo == -1 ? 7 : 3; }
int ColoreCarichiElementi() { return Stato().ColoreSfondo == -1 ? 7 : 13; }

void CalcolaDeformazioneMassima(int nPunti) {
    double massimo = 0;
    for (const auto& el : ListaElementi()) {
        el->DeformElemento(nPunti, 1, true);
        if (el->DefMax > massimo) massimo = el->DefMax;
    }
    // An undeformed or empty model stores 1, so that the scale functions can divide by it.
    Stato().DeformazioneMassima = massimo > 0 ? massimo : 1.0;
}

double ScalaDeformata() {
    auto& s = Stato();
    const double valore = s.ScalaDeformataImp(2).toDouble();
    if (s.ScalaDeformataImp(1).toString() != QLatin1String("Percent")) return valore;
    CalcolaDeformazioneMassima(5);
    // A 20 m model at 10 percent with a largest deformation of 0.004 m gives 20 * 0.1 / 0.004 =
    // 500.
    return s.DimensioneModello * (valore / 100) / s.DeformazioneMassima;
}

namespace {
// The largest deformation of the results shown; without results the last one
// computed (1 when none was).
double DeformazioneMassimaCorrente() {
    auto& s = Stato();
    // The negated comparison also replaces a NaN, which a plain test for <= 0 would let through.
    if (RisultatiAttivi()) CalcolaDeformazioneMassima(5);
    else if (!(s.DeformazioneMassima > 0)) s.DeformazioneMassima = 1.0;
    return s.DeformazioneMassima;
}
} // namespace

double PercentualeInAssoluta(double percento) {
    DeformazioneMassimaCorrente();
    const auto& s = Stato();
    return percento / 100 * s.DimensioneModello / s.DeformazioneMassima;
}

double AssolutaInPercentuale(double assoluta) {
    DeformazioneMassimaCorrente();
    const auto& s = Stato();
    if (s.DimensioneModello == 0) return 0;
    return s.DeformazioneMassima * assoluta / s.DimensioneModello * 100;
}

void LampeggiaPunto(double x, double y) {
    ImpostaSpessore(1);
    int sfondo = CodiceSfondo();
    int evidenza = 3;
    const double d = Stato().DimensioneSimbolo;
    for (int k = 1; k <= 3; ++k) LampeggiaPuntoSub(x, y, k * d, sfondo, evidenza, 100);
    // Erasing the rings also wiped what lay under them, so the drawing is redone.
    Shell().Ridisegna();
}

void LampeggiaPuntoSub(double x, double y, double raggio, int& colore1, int& colore2, int pausa) {
    // The first pass draws the ring in the highlight colour, the second draws it again in the
    // background colour to erase it. Two swaps also put the caller's colours back in place for the
    // next radius, so the number of passes must stay even.
    for (int volta = 1; volta <= 2; ++volta) {
        Scambia(colore1, colore2);
        ImpostaColore(colore1);
        PlottaCerchio(x, y, raggio, 1);
        Shell().Attendi(pausa);
    }
}

} // namespace brumak
