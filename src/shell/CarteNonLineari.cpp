/*
 * Computes the yield data behind the two nonlinear cards and moves it between a property and the
 * text boxes. Opening a card fills its boxes from the property. Grade, kind and Enter handlers
 * then rewrite some boxes from others, and cmdOKNL_Click alone writes the property back. The
 * opening call must come first, since it keeps the area, the plastic modulus and the section kind
 * that later handlers multiply or test. Drawings take another path: the boxes are read as plain
 * display numbers, turned into points and left in Stato() and StatoGraph() for the chart.
 */
#include "shell/CarteNonLineari.h"

#include "common/FormatoNumeri.h"
#include "common/Messaggi.h"
#include "common/NumeriRegionali.h"
#include "common/Unita.h"
#include "model/ModoSelezione.h"
#include "model/Property.h"
#include "model/StatoModello.h"
#include "results/StatoGrafico.h"

#include <algorithm>
#include <cmath>

namespace brumak {

// ---------------------------------------------------------------- plain computations

const QStringList& VociAcciai() {
    static const QStringList l{QStringLiteral("S235 (Fe360)"), QStringLiteral("S275 (Fe430)"),
                               QStringLiteral("S355 (Fe510)"), QStringLiteral("Generic")};
    return l;
}

// Reads the stress out of the label itself, so the wording of the entries is data: "S275 (Fe430)"
// gives "275", then 275e6 Pa. Index 3 and any index outside the list give nothing, which callers
// take as "leave the boxes alone".
std::optional<double> FyAcciaio(int i) {
    if (i < 0 || i > 2) return std::nullopt;
    return VociAcciai().at(i).mid(1, 3).toDouble() * 1e6;
}

// The comparison is exact, so 275e6 finds entry 1 while 275.1e6 falls to 3. Syc may have either
// sign, but a negative Syt matches no grade.
int AcciaioTrussSeleziona(double Syt, double Syc) {
    if (std::abs(Syc) != std::abs(Syt)) return 3;
    for (int i = 0; i < 3; ++i)
        if (Syt == *FyAcciaio(i)) return i;
    return 3;
}

MomentiSnervamento MyCalcola(double Wpl, double fy) {
    const double m = Wpl * fy;
    return {m, -m};
}

// The edited section is tested first and hides the profile one. Rotation counts only for a
// double-T.
SezioneEC3 TipoSezioneEC3(const Property& p) {
    if (p.SezioneConEdit) return p.SezioneEd.TipoSezione == 0 ? SezioneEC3::Rettangolo : SezioneEC3::NonAmmessa;
    if (p.SezionePr.TipoSezione == QLatin1String("SezioneDoppioT"))
        return p.SezioneRuotata ? SezioneEC3::DoppioTRuotato : SezioneEC3::DoppioT;
    return SezioneEC3::NonAmmessa;
}

// Row i stands for the axial ratio n = (i - 1) / 100, so row 51 is n = 0.5: M is 0.75 My+ for a
// rectangle and 1.56 * 0.5 * 1.1 = 0.858 My+ for a turned double-T. These are the ratios
// cmdEC3_Click writes for points A and B. Both curves end at M = 0 for n = 1.
Matrice<double> DominioNMEC3Calcola(SezioneEC3 tipo, double MyPos, double Nyt) {
    Matrice<double> d;
    if (tipo != SezioneEC3::Rettangolo && tipo != SezioneEC3::DoppioTRuotato) return d;
    d.ReDim(1, 101, 1, 2);
    d(1, 1) = 0;
    d(1, 2) = MyPos;
    for (int i = 2; i <= 101; ++i) {
        const double n = (i - 1) / 100.0;
        d(i, 1) = n * Nyt;
        if (tipo == SezioneEC3::Rettangolo) d(i, 2) = MyPos * (1 - n * n);
        else d(i, 2) = n <= 0.2 ? MyPos : 1.56 * MyPos * (1 - n) * (n + 0.6);
    }
    return d;
}

QString MessaggioEC3NonAmmessa() {
    return QStringLiteral("No interaction implemented for this type af section.\r\nInsert data manually.");
}

// The points go round the outline from (0, My+) through tension, My- and compression, and the
// order matters because the preview joins each row to the next. Nyc and MyNeg must arrive negative
// to land on their own side. Kind 3 has A and B on the compression side only, with straight sides
// to Nyt. The default kind gives just the two moment limits.
Matrice<double> SuperficieSnervamentoCalcola(const DatiSuperficie& d) {
    std::vector<std::array<double, 2>> p;
    switch (d.tipo) {
    case 2:
        p = {{0, d.MyPos},
             {d.Nyt * d.PsuPycA, d.MyPos * d.MsuMyPosA},
             {d.Nyt, 0},
             {d.Nyt * d.PsuPycB, d.MyNeg * d.MsuMyNegB},
             {0, d.MyNeg},
             {d.Nyc * d.PsuPycB, d.MyNeg * d.MsuMyNegB},
             {d.Nyc, 0},
             {d.Nyc * d.PsuPycA, d.MyPos * d.MsuMyPosA}};
        break;
    case 3:
        p = {{0, d.MyPos},
             {d.Nyt, 0},
             {0, d.MyNeg},
             {d.Nyc * d.PsuPycB, d.MyNeg * d.MsuMyNegB},
             {d.Nyc, 0},
             {d.Nyc * d.PsuPycA, d.MyPos * d.MsuMyPosA}};
        break;
    default: p = {{0, d.MyPos}, {0, d.MyNeg}}; break;
    }
    Matrice<double> m(1, static_cast<int>(p.size()), 1, 2);
    for (std::size_t i = 0; i < p.size(); ++i) {
        m(static_cast<int>(i) + 1, 1) = p[i][0];
        m(static_cast<int>(i) + 1, 2) = p[i][1];
    }
    return m;
}

// Scales the largest |N| and |M| to 0.4 of the box side, inside axes that reach 0.45. With H = 200
// and a largest moment of 50, sy is 1.6 and the point stands 80 from the centre.
Anteprima SuperficieSnervamentoPlotta(const DatiSuperficie& d, double W, double H) {
    Anteprima a;
    a.assi = {{-0.45 * W, 0, 0.45 * W, 0}, {0, -0.45 * H, 0, 0.45 * H}};
    const Matrice<double> p = SuperficieSnervamentoCalcola(d);
    double xMax = 0, yMax = 0;
    for (int i = 1; i <= p.UBound(1); ++i) {
        xMax = std::max(xMax, std::abs(p(i, 1)));
        yMax = std::max(yMax, std::abs(p(i, 2)));
    }
    // No moment: the vertical scale is undefined, only the axes are drawn.
    if (yMax == 0 || !std::isfinite(yMax) || !std::isfinite(xMax)) return a;
    const double sy = 0.4 * H / yMax;
    // With every N at 0 the division would fail. Any finite scale then gives x = 0, so the
    // vertical one serves.
    const double sx = xMax == 0 ? sy : 0.4 * W / xMax;
    // Without interaction there is no N limit to close a polygon, so each moment limit becomes a
    // horizontal line of fixed width.
    if (d.tipo != 2 && d.tipo != 3) {
        a.superficie = {{-0.35 * W, sy * d.MyPos, 0.35 * W, sy * d.MyPos},
                        {-0.35 * W, sy * d.MyNeg, 0.35 * W, sy * d.MyNeg}};
        return a;
    }
    const int n = p.UBound(1);
    for (int i = 1; i <= n; ++i) {
        // The last point joins the first, which closes the outline.
        const int j = i == n ? 1 : i + 1;
        a.superficie.push_back({sx * p(i, 1), sy * p(i, 2), sx * p(j, 1), sy * p(j, 2)});
    }
    return a;
}

// ---------------------------------------------------------------- beam card

namespace {

// A box read as a plain number (letters give 0).
double Piano(const Casella& c) { return NumeroDaTesto(c.testo); }

// The SI value of a box: the exact one while untouched, else the text in its unit.
double ValoreSI(const Casella& c, double (*leggi)(const QString&)) { return c.Valore(leggi); }
double ValorePiano(const Casella& c) { return c.Valore([](const QString& t) { return NumeroDaTesto(t); }); }

// These three helpers set the display text and its SI value together, so v must be in SI and carry
// the sign the box shows.
void Momento(Casella& c, double v) { c.Imposta(FormatoMomento(v), v); }
void Forza(Casella& c, double v) { c.Imposta(FormatoForza(v), v); }
void Tensione(Casella& c, double v) { c.Imposta(FormatoTensione(v), v); }

} // namespace

// The order of steps counts: area_ and wpl_ are needed by AcciaioApplica, the zeros clear what an
// earlier property left, and stored data comes last to replace the grade's values.
void CartaTrave::NonLinBeamMostra(const Property& p, int tipoCorrente) {
    area_ = p.Area;
    wpl_ = p.Wpl;
    tipo_ = tipoCorrente;
    sezione_ = TipoSezioneEC3(p);
    fy.Imposta(QStringLiteral("-"), 0);
    wpl = QStringLiteral("-");
    for (int i = 5; i <= 12; ++i) text[static_cast<std::size_t>(i)].Imposta(QStringLiteral("0"), 0);
    for (auto& r : rigidi) r.Imposta(QStringLiteral("0"), 0);
    young.Imposta(QStringLiteral("0"), 0);
    fyCorrente = 0;
    acciaio = SelezionaAcciaio(p.fyBeam);
    if (acciaio != 3) AcciaioApplica();
    WplScrive();
    // Data stored under the other type is not loaded. The card then keeps the zeros or the grade's
    // values and opens on the first kind.
    if (p.SezioneNL && p.tipo == tipoCorrente) {
        // YieldSrf counts from 1 and the choice from 0: 3 becomes index 2, and an unset 0 would
        // become -1 without the lower limit.
        OpTipoPM_Click(std::max(p.YieldSrf - 1, 0));
        NonLinDatiScrive(p);
    } else {
        OpTipoPM_Click(0);
    }
}

// For kind 1 the force and ratio boxes are not written and keep what the opening put there.
void CartaTrave::NonLinDatiScrive(const Property& p) {
    SuperficieCorrente = std::clamp(p.YieldSrf, 1, 3);
    Tensione(fy, p.fyBeam);
    Momento(text[5], p.My_pos);
    Momento(text[6], p.My_neg);
    if (SuperficieCorrente == 2 || SuperficieCorrente == 3) {
        // The magnitude as the force box shows it, negated.
        const double mostrata = NumeroDaTesto(FormatoForza(p.Pyc));
        // The property holds Pyc as a magnitude and the box shows it negative. The exact value is
        // negated too, so 250000 is kept as -250000 and OK turns it back.
        text[7].Imposta(TestoRegionale(-mostrata), -p.Pyc);
        Forza(text[8], p.Pyt);
        // This order is that of boxes 9 to 12 and must match the reads in NonLinTxtLegge and
        // cmdOKNL_Click.
        const double rapporti[4] = {p.MsuMy_posA, p.PsuPycA, p.MsuMy_negB, p.PsuPycB};
        for (int i = 0; i < 4; ++i) text[static_cast<std::size_t>(9 + i)].Imposta(TestoRegionale(rapporti[i]), rapporti[i]);
    }
    Tensione(young, p.Et);
    const double zone[4] = {p.Xi, p.xj, p.Yi, p.yj};
    for (int i = 0; i < 4; ++i) rigidi[static_cast<std::size_t>(i)].Imposta(FormatoLunghezza(zone[i]), zone[i]);
}

void CartaTrave::WplScrive() { wpl = FormatoModuloResistenza(wpl_); }

// Fills moments and forces whatever the surface kind, so a later change of kind finds them ready.
// "Generic" returns before touching a box.
void CartaTrave::AcciaioApplica() {
    const auto f = FyAcciaio(acciaio);
    if (!f) return;
    fyCorrente = *f;
    Tensione(fy, fyCorrente);
    const MomentiSnervamento m = MyCalcola(wpl_, fyCorrente);
    Momento(text[5], m.pos);
    Momento(text[6], m.neg);
    Forza(text[7], -fyCorrente * area_);
    Forza(text[8], fyCorrente * area_);
}

void CartaTrave::cmbSteel_Click(int i) {
    acciaio = std::clamp(i, 0, 3);
    AcciaioApplica();
}

// Changes only what is shown or enabled. The boxes keep their contents, so switching kind and back
// loses nothing typed. The EC3 flag is cleared on leaving index 1, the one kind that offers the
// curve.
void CartaTrave::OpTipoPM_Click(int indice) {
    indice = std::clamp(indice, 0, 2);
    SuperficieCorrente = indice + 1;
    acciaioVisibile = indice != 2;
    interazioneVisibile = indice != 0;
    ec3Visibile = indice == 1;
    enlargeAbilitato = indice != 0;
    if (indice != 1) StatoGraph().EC3 = false;
}

// Mirrors My+ into My- only while My- reads 0: 120 gives -120, but a value already there stays.
// Only the text is assigned, without an SI value.
void CartaTrave::InvioMyPos() {
    if (NumeroDaTesto(text[6].testo) == 0)
        text[6].testo = TestoSingolo(static_cast<float>(-NumeroDaTesto(text[5].testo)));
}

// Recomputes what depends on fy, the forces only for the kinds that use them. The grade becomes
// "Generic" even when the typed stress equals that of a grade.
void CartaTrave::InvioFy() {
    fyCorrente = ValoreSI(fy, &LeggeTensione);
    const MomentiSnervamento m = MyCalcola(wpl_, fyCorrente);
    Momento(text[5], m.pos);
    Momento(text[6], m.neg);
    if (SuperficieCorrente == 2 || SuperficieCorrente == 3) {
        Forza(text[7], -fyCorrente * area_);
        Forza(text[8], fyCorrente * area_);
    }
    acciaio = 3;
}

bool CartaTrave::InterazioneEC3Ammessa() const {
    if (sezione_ != SezioneEC3::NonAmmessa) return true;
    MsgBox(MessaggioEC3NonAmmessa(), vbInformation);
    return false;
}

// Takes My+ and Nyt as display numbers, like NonLinTxtLegge, so the curve and the polygon share
// the same units.
void CartaTrave::InterazioneEC3Calcola() const {
    Stato().DominioNMEC3 = DominioNMEC3Calcola(sezione_, Piano(text[5]), Piano(text[8]));
    StatoGraph().EC3 = true;
}

// The section is checked before any box is written, so a refusal leaves the card as it was. The
// starting ratios 1 and 0.099 remain for an unrotated double-T.
bool CartaTrave::cmdEC3_Click() {
    if (SuperficieCorrente != 2) return false;
    if (!InterazioneEC3Ammessa()) return false;
    double m = 1, n = 0.099;
    if (sezione_ == SezioneEC3::Rettangolo) m = 0.75, n = 0.5;
    else if (sezione_ == SezioneEC3::DoppioTRuotato) m = 0.858, n = 0.5;
    for (int i : {9, 11}) text[static_cast<std::size_t>(i)].Imposta(TestoRegionale(m), m);
    for (int i : {10, 12}) text[static_cast<std::size_t>(i)].Imposta(TestoRegionale(n), n);
    // An unrotated double-T has no curve: the last one and the chart's flag stay.
    if (sezione_ != SezioneEC3::DoppioT) InterazioneEC3Calcola();
    return true;
}

// For kind 1 the forces and ratios stay 0, whatever their hidden boxes hold.
DatiSuperficie CartaTrave::NonLinTxtLegge() const {
    DatiSuperficie d;
    d.tipo = SuperficieCorrente;
    d.MyPos = Piano(text[5]);
    d.MyNeg = Piano(text[6]);
    if (SuperficieCorrente == 2 || SuperficieCorrente == 3) {
        d.Nyc = Piano(text[7]);
        d.Nyt = Piano(text[8]);
        d.MsuMyPosA = Piano(text[9]);
        d.PsuPycA = Piano(text[10]);
        d.MsuMyNegB = Piano(text[11]);
        d.PsuPycB = Piano(text[12]);
    }
    return d;
}

void CartaTrave::cmdEnlarge_Click() const {
    Stato().DominioNM = SuperficieSnervamentoCalcola(NonLinTxtLegge());
    StatoGraph().GraphProperty = true;
}

// Undoes the sign of the compression box, so Pyc returns to the property as a magnitude. For kind
// 1 the property's forces and ratios are left as they were.
void CartaTrave::cmdOKNL_Click(Property& p) const {
    p.SezioneNL = true;
    p.tipo = tipo_;
    p.YieldSrf = SuperficieCorrente;
    p.fyBeam = ValoreSI(fy, &LeggeTensione);
    p.My_pos = ValoreSI(text[5], &LeggeMomento);
    p.My_neg = ValoreSI(text[6], &LeggeMomento);
    if (SuperficieCorrente == 2 || SuperficieCorrente == 3) {
        p.Pyc = -ValoreSI(text[7], &LeggeForza);
        p.Pyt = ValoreSI(text[8], &LeggeForza);
        p.MsuMy_posA = ValorePiano(text[9]);
        p.PsuPycA = ValorePiano(text[10]);
        p.MsuMy_negB = ValorePiano(text[11]);
        p.PsuPycB = ValorePiano(text[12]);
    }
    p.Et = ValoreSI(young, &LeggeTensione);
    p.Xi = ValoreSI(rigidi[0], &LeggeLunghezza);
    p.xj = ValoreSI(rigidi[1], &LeggeLunghezza);
    p.Yi = ValoreSI(rigidi[2], &LeggeLunghezza);
    p.yj = ValoreSI(rigidi[3], &LeggeLunghezza);
}

// ---------------------------------------------------------------- truss card

void CartaTruss::NonLinTrussMostra(const Property& p, int tipoCorrente) {
    area_ = p.Area;
    tipo_ = tipoCorrente;
    afyt = afyc = QStringLiteral("-");
    for (auto& c : txtTruss) c.Imposta(QStringLiteral("0"), 0);
    BuckCodeCorrente = 0;
    acciaio = AcciaioTrussSeleziona(p.Syt, p.Syc);
    if (acciaio != 3) cmbSteel_Click(acciaio);
    if (p.SezioneNL && p.tipo == tipoCorrente) {
        OpTipoBuck_Click(std::clamp(p.BuckCode, 0, 1));
        NonLinDatiScrive(p);
    }
}

// Syc is stored positive and shown negative. The yield forces are area times stress: 0.001 m² at
// 275e6 Pa gives 275000 N.
void CartaTruss::NonLinDatiScrive(const Property& p) {
    BuckCodeCorrente = std::clamp(p.BuckCode, 0, 1);
    Tensione(txtTruss[0], p.Et);
    Tensione(txtTruss[1], p.Syt);
    Tensione(txtTruss[2], -p.Syc);
    afyt = FormatoForza(area_ * p.Syt);
    afyc = FormatoForza(-p.Syc * area_);
}

void CartaTruss::cmbSteel_Click(int i) {
    acciaio = std::clamp(i, 0, 3);
    const auto f = FyAcciaio(acciaio);
    if (!f) return;
    Tensione(txtTruss[1], *f);
    Tensione(txtTruss[2], -*f);
    afyt = FormatoForza(area_ * *f);
    afyc = FormatoForza(-*f * area_);
}

// Recomputes only the force that belongs to the edited stress. Enter in the Et box changes no
// force but still sets the grade to "Generic".
void CartaTruss::Invio(int i) {
    if (i == 1) afyt = FormatoForza(area_ * ValoreSI(txtTruss[1], &LeggeTensione));
    else if (i == 2) afyc = FormatoForza(ValoreSI(txtTruss[2], &LeggeTensione) * area_);
    acciaio = 3;
}

// Negates the compression stress back to a magnitude. The two yield forces are display only and
// are not stored.
void CartaTruss::cmdOKNL_Click(Property& p) const {
    p.SezioneNL = true;
    p.tipo = tipo_;
    p.BuckCode = BuckCodeCorrente;
    p.Et = ValoreSI(txtTruss[0], &LeggeTensione);
    p.Syt = ValoreSI(txtTruss[1], &LeggeTensione);
    p.Syc = -ValoreSI(txtTruss[2], &LeggeTensione);
}

} // namespace brumak
