#pragma once
// The logic of the property dialog's nonlinear data cards: the beam card
// (yield surface kind, yield stress and grade, yield moments and forces,
// interaction points A and B, hardening modulus, rigid end zones) and the
// truss card (buckling code, yield stresses, hardening modulus). The cards
// work on text boxes in display units; only OK writes the property. A box
// the user did not change is stored with the exact value behind its text.
// Also the plain computations: grade values, the simplified EC3 curve, the
// yield-surface polygon and the preview drawing. No widget here.

#include "common/CasellaEsatta.h"
#include "common/Vettore.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace brumak {

class Property;

// ---- plain computations

// The grade entries "S235 (Fe360)", "S275 (Fe430)", "S355 (Fe510)", "Generic".
const QStringList& VociAcciai();
// fy (Pa) of entry i: the three digits after "S" times 1e6; none for "Generic".
std::optional<double> FyAcciaio(int i);
// The truss card's grade from the stored stresses: a grade when |Syc| = |Syt| = its fy, else "Generic" (3).
int AcciaioTrussSeleziona(double Syt, double Syc);

// My+ = Wpl * fy, My- = -My+.
struct MomentiSnervamento {
    double pos = 0, neg = 0;
};
MomentiSnervamento MyCalcola(double Wpl, double fy);

// Sections the EC3 rule knows.
enum class SezioneEC3 { NonAmmessa, Rettangolo, DoppioT, DoppioTRuotato };
SezioneEC3 TipoSezioneEC3(const Property& p);
// The 101 (N, M) points (rows 1..101, columns 1..2) of the EC3 curve of a
// rectangle or a turned double-T for My+ and Nyt; unallocated for the others.
Matrice<double> DominioNMEC3Calcola(SezioneEC3 tipo, double MyPos, double Nyt);
QString MessaggioEC3NonAmmessa();

// The values of the yield surface, in display units.
struct DatiSuperficie {
    int tipo = 1; // 1 no M-N interaction, 2 steel I-T beam, 3 reinforced concrete
    double MyPos = 0, MyNeg = 0, Nyc = 0, Nyt = 0; // Nyc negative as typed
    double MsuMyPosA = 0, PsuPycA = 0, MsuMyNegB = 0, PsuPycB = 0;
};
// PuntiSuperficie: the (N, M) points of the polygon, rows from 1, N in column 1.
Matrice<double> SuperficieSnervamentoCalcola(const DatiSuperficie& d);

// The preview in a box W x H (origin at the centre, y up): the two axes and
// the surface's segments, N and M scaled each to four fifths of the box.
// Every moment 0: the axes only.
struct Segmento {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
struct Anteprima {
    std::vector<Segmento> assi, superficie;
};
Anteprima SuperficieSnervamentoPlotta(const DatiSuperficie& d, double W, double H);

// ---- cards

// A text box with the exact value (SI) behind the text the program wrote.
using Casella = CasellaEsatta;

class CartaTrave {
public:
    // Opens on property p; tipoCorrente is the dialog's type (0 beam, 1 truss).
    void NonLinBeamMostra(const Property& p, int tipoCorrente);
    // The property's stored nonlinear data into the boxes.
    void NonLinDatiScrive(const Property& p);
    // A grade chosen (0..3); "Generic" changes nothing.
    void cmbSteel_Click(int i);
    // A yield surface kind chosen (0..2): the fields it needs.
    void OpTipoPM_Click(int indice);
    // Enter in My+ (Text(5)) and in the fy box.
    void InvioMyPos();
    void InvioFy();
    // EC3 with kind 2: the ratios of A and B and, for a rectangle or a turned
    // double-T, the curve. False (message shown for a section the rule does
    // not know, nothing changed) otherwise.
    bool cmdEC3_Click();
    bool InterazioneEC3Ammessa() const;
    void InterazioneEC3Calcola() const;
    // The working values of the boxes for the drawings (plain numbers).
    DatiSuperficie NonLinTxtLegge() const;
    // "Enlarge": DominioNM for the chart window.
    void cmdEnlarge_Click() const;
    // OK: the card into the property.
    void cmdOKNL_Click(Property& p) const;

    int SuperficieCorrente = 1;
    int acciaio = 3;
    double fyCorrente = 0;
    Casella fy, young;
    std::array<Casella, 13> text{}; // 5..12 used
    std::array<Casella, 4> rigidi{};
    QString wpl;
    bool acciaioVisibile = true, interazioneVisibile = false, ec3Visibile = false, enlargeAbilitato = false;

private:
    void AcciaioApplica();
    void WplScrive();
    double area_ = 0, wpl_ = 0;
    int tipo_ = 0;
    SezioneEC3 sezione_ = SezioneEC3::NonAmmessa;
};

class CartaTruss {
public:
    void NonLinTrussMostra(const Property& p, int tipoCorrente);
    void NonLinDatiScrive(const Property& p);
    void cmbSteel_Click(int i);
    void OpTipoBuck_Click(int indice) { BuckCodeCorrente = indice; }
    // Enter in box i (0 Et, 1 fyt, 2 fyc).
    void Invio(int i);
    void cmdOKNL_Click(Property& p) const;

    int BuckCodeCorrente = 0;
    int acciaio = 3;
    std::array<Casella, 3> txtTruss{};
    QString afyt, afyc;

private:
    double area_ = 0;
    int tipo_ = 1;
};

} // namespace brumak
