// Internal forces along an element and the span-load functions, from given
// end forces and local loads, checked against beam theory worked by hand.

#include "ModelloProva.h"

#include "common/Errori.h"
#include "model/Property.h"

#include <cmath>

using namespace brumak;
using brumak::test::ModelloProva;

namespace {

using Forze = std::array<double, 6>; // N1, V1, M1, N2, V2, M2

class AzioniInterne : public ModelloProva {
protected:
    void SetUp() override {
        ModelloProva::SetUp();
        auto p = Property_(1);
        p->E = 2e11;
        p->Jota = 1e-4;
        p->Area = 1e-2;
        p->WxSup = 2e-3;
        p->WxInf = 4e-3;
        Stato().TipoAnalisi = 0;
    }
    // A beam from (x1, y1) to (x2, y2) with its geometry and stiffness set.
    ElementoPtr Trave(double x1, double y1, double x2, double y2) {
        Nodo_(x1, y1);
        Nodo_(x2, y2);
        auto e = Elemento_(ListaNodi().Count() - 1, ListaNodi().Count());
        e->LuceSub();
        e->EJ = 2e11 * 1e-4;
        e->EA = 2e11 * 1e-2;
        return e;
    }
    // One column per result set; nSoluzioni follows, the first set shown.
    static void ImpostaForze(Elemento& e, const std::vector<Forze>& colonne) {
        ModelloProva::ImpostaForze(e, colonne);
        Stato().nSoluzioni = static_cast<int>(colonne.size());
        Stato().iResultsCase = 1;
        Stato().iLoadCase = 1;
    }
    // Local load p1, p2, q1, q2 of load case k.
    static void CaricoLocale(Elemento& e, int k, double p1, double p2, double q1, double q2, float kappa = 0) {
        auto& c = e.Carico(k);
        c.qEleLocale = Vettore<double>{p1, p2, q1, q2};
        c.CurvaturaTermica = kappa;
    }
};

TEST_F(AzioniInterne, EndForcesAloneGiveLinearMomentAndConstantShear) {
    auto e = Trave(0, 0, 5, 0);
    ImpostaForze(*e, {{0, 4, 10, 0, -4, 10}});
    const struct {
        double x, M;
    } punti[] = {{0, 10}, {1.25, 5}, {2.5, 0}, {5, -10}};
    for (const auto& p : punti) {
        EXPECT_NEAR(e->MomentoX(p.x), p.M, 1e-12) << p.x;
        EXPECT_NEAR(e->TaglioX(p.x), 4, 1e-12) << p.x;
    }
    // A tie: N1 = -50 is 50 of tension along the whole member.
    ImpostaForze(*e, {{-50, 0, 0, 50, 0, 0}});
    EXPECT_DOUBLE_EQ(e->AzIntXCaso(0, "N"), 50);
    EXPECT_DOUBLE_EQ(e->AzIntXCaso(3.7, "N"), 50);
    EXPECT_EQ(e->AzIntXCaso(2, "X"), 0);
    EXPECT_EQ(e->AzIntXCaso(2, "MM"), 0);
}

TEST_F(AzioniInterne, SimplySupportedBeamUnderUniformLoad) {
    // q = 12 kN/m downwards on a 6 m span: reactions qL/2 = 36 kN upwards.
    const double q = 12e3, L = 6;
    auto e = Trave(0, 0, L, 0);
    ImpostaForze(*e, {{0, q * L / 2, 0, 0, q * L / 2, 0}});
    CaricoLocale(*e, 1, 0, 0, -q, -q);
    EXPECT_NEAR(e->AzIntXCaso(0, "M"), 0, 1e-9);
    EXPECT_NEAR(e->AzIntXCaso(L, "M"), 0, 1e-9);
    // Sagging qL²/8 = 54 kN m, negative in the counter-clockwise convention.
    EXPECT_NEAR(e->AzIntXCaso(L / 2, "M"), -q * L * L / 8, 1e-6);
    // At x = 2: R x - q x²/2 = 72 - 24 = 48 kN m.
    EXPECT_NEAR(e->AzIntXCaso(2, "M"), -48e3, 1e-6);
    EXPECT_NEAR(e->AzIntXCaso(0, "T"), q * L / 2, 1e-9);
    EXPECT_NEAR(e->AzIntXCaso(L, "T"), -q * L / 2, 1e-9);
    EXPECT_NEAR(e->AzIntXCaso(L / 2, "T"), 0, 1e-9);

    // The diagram of 5 points and its extremes.
    e->DiagrammaEl(5, "M");
    ASSERT_EQ(e->Disegno().yDiag.Count(), 5);
    double vMin = 0, vMax = 0, xMin = 0, xMax = 0;
    e->AzioneInternaMinMax(5, vMin, vMax, xMin, xMax, false, 1);
    EXPECT_NEAR(vMin, -54e3, 1e-6);
    EXPECT_NEAR(xMin, 3, 1e-12);
    EXPECT_NEAR(e->AzioneInternaMax(5), 54e3, 1e-6);
    // Segno -1 exchanges the roles.
    e->AzioneInternaMinMax(5, vMin, vMax, xMin, xMax, false, -1);
    EXPECT_NEAR(vMax, 54e3, 1e-6);
    EXPECT_NEAR(xMax, 3, 1e-12);
    // The two zero ends tie for the maximum: the first wins.
    e->AzioneInternaMinMax(5, vMin, vMax, xMin, xMax, false, 1);
    EXPECT_NEAR(vMax, 0, 1e-9);
    EXPECT_EQ(xMax, 0);
    e->Nascosto = true;
    EXPECT_EQ(e->AzioneInternaMax(5), 0);
}

TEST_F(AzioniInterne, CantileverMomentDiagram) {
    // Fixed at the start, P = 10 kN downwards at the free end, L = 4.
    const double P = 10e3, L = 4;
    auto e = Trave(0, 0, L, 0);
    ImpostaForze(*e, {{0, P, P * L, 0, -P, 0}});
    e->DiagrammaEl(3, "M");
    const double atteso[] = {P * L, P * L / 2, 0};
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(e->Disegno().yDiag(i), atteso[i - 1], 1e-9) << i;
    // A vertical cantilever gives the same values: they do not depend on the direction.
    auto c = Trave(10, 0, 10, L);
    ImpostaForze(*c, {{0, P, P * L, 0, -P, 0}});
    EXPECT_NEAR(c->AzIntXCaso(L / 4, "M"), 0.75 * P * L, 1e-9);
}

TEST_F(AzioniInterne, AnalysisTypeDecidesColumnAndSpanLoad) {
    const double q = 1000, L = 4;
    auto e = Trave(0, 0, L, 0);
    AggiungiLoadCase();
    ImpostaForze(*e, {{0, 2000, 0, 0, 2000, 0}, {0, 0, 300, 0, 0, -100}});
    CaricoLocale(*e, 1, 0, 0, -q, -q);
    CaricoLocale(*e, 2, 0, 0, -q, -q);
    auto& s = Stato();

    // Spectral: the straight line from M1 to -M2, V1 alone.
    s.TipoAnalisi = 4;
    s.iLoadCase = s.iResultsCase = 2;
    EXPECT_NEAR(e->AzIntXCaso(0, "M"), 300, 1e-12);
    EXPECT_NEAR(e->AzIntXCaso(L / 2, "M"), 200, 1e-12);
    EXPECT_NEAR(e->AzIntXCaso(L, "M"), 100, 1e-12);
    EXPECT_NEAR(e->AzIntXCaso(L, "T"), 0, 1e-12);
    EXPECT_FALSE(e->UsaCarichiCampata());

    // Buckling: the column is iResultsCase, no span load.
    s.TipoAnalisi = 1;
    s.iLoadCase = 1;
    s.iResultsCase = 2;
    EXPECT_EQ(e->IstanteRisultati(), 2);
    EXPECT_NEAR(e->AzIntXCaso(1, "M"), 300, 1e-12);

    // Linear static: the column is iLoadCase, span load added.
    s.TipoAnalisi = 0;
    s.iLoadCase = 1;
    s.iResultsCase = 2;
    EXPECT_EQ(e->IstanteRisultati(), 1);
    EXPECT_NEAR(e->AzIntXCaso(L / 2, "M"), -2000 * 2 + q * 4 / 2, 1e-9);

    // Natural frequencies: no span-load term whatever the loads.
    s.TipoAnalisi = 3;
    EXPECT_NEAR(e->AzIntXCaso(L / 2, "M"), -4000, 1e-9);

    // Combination: a set beyond the load cases has no span load.
    s.TipoAnalisi = 9;
    s.iLoadCase = 3;
    EXPECT_FALSE(e->UsaCarichiCampata());
    s.iLoadCase = 2;
    EXPECT_TRUE(e->UsaCarichiCampata());
}

TEST_F(AzioniInterne, SecondOrderDiagramClosesOnTheEndMoment) {
    const double L = 3;
    auto e = Trave(0, 0, L, 0);
    // End forces that are not in first-order equilibrium with the span load.
    ImpostaForze(*e, {{-1e5, 500, 800, 1e5, 400, -120}});
    CaricoLocale(*e, 1, 0, 0, -300, -300);
    Stato().TipoAnalisi = 2;
    EXPECT_NEAR(e->AzIntXCaso(L, "M"), 120, 1e-9);
    EXPECT_NEAR(e->AzIntXCaso(0, "M"), 800, 1e-9);
}

TEST_F(AzioniInterne, EnvelopeDiagramTakesEveryResultSetWithItsFactors) {
    const double L = 2;
    auto e = Trave(0, 0, L, 0);
    AggiungiLoadCase();
    // Case 1: M = 10 - 10x (10 .. -10); case 2: M = -4 everywhere.
    ImpostaForze(*e, {{0, 10, 10, 0, -10, 10}, {0, 0, -4, 0, 0, 4}});
    auto& s = Stato();
    s.nInviluppo = 2;
    s.FattoriInviluppo.ReDim(1, 2, 1, 2);
    s.FattoriInviluppo(1, 1) = 1;
    s.FattoriInviluppo(1, 2) = 1.5;
    s.FattoriInviluppo(2, 1) = 0;
    s.FattoriInviluppo(2, 2) = 1;
    s.iResultsCase = 3;
    s.iLoadCase = 2;
    e->DiagrammaEl(3, "M");
    // x = 0: values 10, -4 -> min 10*1 + -4*1 = 6, max 10*1.5 + -4*0 = 15.
    // x = 1: values 0, -4 -> min -4, max 0.
    // x = 2: values -10, -4 -> min -10*1.5 - 4 = -19, max -10*1 + 0 = -10.
    const double mini[] = {6, -4, -19}, maxi[] = {15, 0, -10};
    for (int i = 1; i <= 3; ++i) {
        EXPECT_NEAR(e->Disegno().yDiag(i), mini[i - 1], 1e-12) << i;
        EXPECT_NEAR(e->Disegno().yDiagInv(i), maxi[i - 1], 1e-12) << i;
    }
    EXPECT_EQ(s.iResultsCase, 3);
    EXPECT_EQ(s.iLoadCase, 2);
    double m2 = 0;
    EXPECT_NEAR(e->AzIntX(0, "M", m2), 6, 1e-12);
    EXPECT_NEAR(m2, 15, 1e-12);
    EXPECT_NEAR(e->AzioneInternaMax(3), 19, 1e-12);
    double vMin = 0, vMax = 0, xMin = 0, xMax = 0;
    e->AzioneInternaMinMax(3, vMin, vMax, xMin, xMax, false, 1);
    EXPECT_NEAR(vMin, -19, 1e-12);
    EXPECT_NEAR(xMin, 2, 1e-12);
    EXPECT_NEAR(vMax, 15, 1e-12);
    EXPECT_NEAR(xMax, 0, 1e-12);
    // A single set leaves AzInt2 at 0.
    s.iResultsCase = 1;
    s.iLoadCase = 1;
    m2 = 99;
    e->AzIntX(0, "M", m2);
    EXPECT_EQ(m2, 0);
}

TEST_F(AzioniInterne, AbscissaeChordPointsAndTooFewPoints) {
    auto e = Trave(0, 0, 2, 0);
    e->DiagrammaAscisse(5);
    const double x[] = {0, 0.5, 1, 1.5, 2};
    ASSERT_EQ(e->Disegno().xDiag.Count(), 5);
    for (int i = 1; i <= 5; ++i) EXPECT_NEAR(e->Disegno().xDiag(i), x[i - 1], 1e-12);
    auto f = Trave(0, 0, 4, 2);
    f->CoordinateIntermedie(3);
    const double xi[] = {0, 2, 4}, yi[] = {0, 1, 2};
    for (int i = 1; i <= 3; ++i) {
        EXPECT_NEAR(f->Disegno().xInter(i), xi[i - 1], 1e-12);
        EXPECT_NEAR(f->Disegno().yInter(i), yi[i - 1], 1e-12);
    }
    EXPECT_THROW(e->DiagrammaAscisse(1), ErroreNumerato);
    EXPECT_THROW(f->CoordinateIntermedie(1), ErroreNumerato);
}

TEST_F(AzioniInterne, FibreStressesAndTheirExtremes) {
    auto e = Trave(0, 0, 4, 0);
    // N = 20 kN of tension, M from 8 kN m to -8 kN m.
    ImpostaForze(*e, {{-20e3, 4e3, 8e3, 20e3, -4e3, 8e3}});
    double ss = 0, si = 0, ss2 = 0, si2 = 0;
    e->CalcolaSigma(0, true, false, ss, si, ss2, si2);
    EXPECT_NEAR(ss, 2e6, 1e-6); // 20e3 / 1e-2
    EXPECT_NEAR(si, 2e6, 1e-6);
    e->CalcolaSigma(0, false, true, ss, si, ss2, si2);
    EXPECT_NEAR(ss, 8e3 / 2e-3, 1e-6);
    EXPECT_NEAR(si, -8e3 / 4e-3, 1e-6);
    EXPECT_EQ(ss2, 0);
    e->CalcolaSigma(4, true, true, ss, si, ss2, si2);
    EXPECT_NEAR(ss, 2e6 - 4e6, 1e-6);
    EXPECT_NEAR(si, 2e6 + 2e6, 1e-6);

    // Moment only: each point from its own moment; extremes at the ends.
    double vMin = 0, vMax = 0, xMin = 0, xMax = 0;
    e->SigmaMinMax(5, false, true, vMin, vMax, xMin, xMax, false);
    EXPECT_NEAR(vMax, 4e6, 1e-6);
    EXPECT_NEAR(xMax, 0, 1e-12);
    EXPECT_NEAR(vMin, -4e6, 1e-6);
    EXPECT_NEAR(xMin, 4, 1e-12);
    // Absolute values: the mid point has 0 on both fibres.
    e->SigmaMinMax(5, false, true, vMin, vMax, xMin, xMax, true);
    EXPECT_NEAR(vMin, 0, 1e-6);
    EXPECT_NEAR(xMin, 2, 1e-12);
    EXPECT_NEAR(vMax, 4e6, 1e-6);
}

TEST_F(AzioniInterne, DriftOfAPortalColumn) {
    auto e = Trave(0, 0, 0, 3);
    auto& s = Stato();
    s.nSoluzioni = 1;
    s.iResultsCase = 1;
    s.Spost.ReDim(1, 6, 1, 1);
    s.Spost(4, 1) = 0.01; // top node X
    EXPECT_NEAR(e->DriftFunz(false), 0.333333f, 1e-5);
    std::swap(e->iStart, e->iEnd);
    EXPECT_NEAR(e->DriftFunz(false), -0.333333f, 1e-5);
    EXPECT_NEAR(e->DriftFunz(true), 0.333333f, 1e-5);
}

// ---- span-load functions

class FunzioniCampata : public AzioniInterne {};

TEST_F(FunzioniCampata, ResultantsAndDeflectionOfLinearLoads) {
    CaricoElem c;
    Property beam, truss;
    truss.tipo = 1;
    const double L = 4, EJ = 5e6;
    struct Caso {
        double q1, q2, x;
        double defl, mom, taglio;
    };
    const double q = 3;
    const Caso casi[] = {
        {q, q, 0, 0, 0, 0},
        {q, q, 2, q * 16 / (24 * EJ), -q * 4 / 2, q * 2},
        {q, q, L, q * 256 / (24 * EJ), -q * 16 / 2, q * L},
        // Triangle from q at the start to 0: resultant qL/2 at L/3.
        {q, 0, L, (q * 256 / 24 - q * 1024 / (120 * L)) / EJ, -q * L * L / 3, q * L / 2},
    };
    for (const auto& k : casi) {
        c.qEleLocale = Vettore<double>{0, 0, k.q1, k.q2};
        EXPECT_NEAR(c.yDeformLocTrasversaleElemento(k.x, L, EJ, beam), k.defl, 1e-15) << k.x;
        EXPECT_NEAR(c.yMomElemento(k.x, L), k.mom, 1e-12) << k.x;
        EXPECT_NEAR(c.yTaglioElemento(k.x, L), k.taglio, 1e-12) << k.x;
    }
    // Axial: p from 2 to 6 over 4 m, resultant over [0, 2] = 2 * (2 + 4) / 2.
    c.qEleLocale = Vettore<double>{2, 6, 0, 0};
    EXPECT_NEAR(c.yAssialeElemento(2, L), 6, 1e-12);
    // A truss bends only with its thermal curvature.
    c.qEleLocale = Vettore<double>{0, 0, q, q};
    c.CurvaturaTermica = 0.002f;
    EXPECT_NEAR(c.yDeformLocTrasversaleElemento(2, L, EJ, truss), -0.002f * 4 / 2, 1e-9);
    // Buckling, frequencies and spectral results carry no span load.
    for (int tipo : {1, 3, 4}) {
        Stato().TipoAnalisi = tipo;
        EXPECT_EQ(c.yMomElemento(2, L), 0);
        EXPECT_EQ(c.yTaglioElemento(2, L), 0);
        EXPECT_EQ(c.yAssialeElemento(2, L), 0);
    }
}

TEST_F(FunzioniCampata, SlidingEndOffsets) {
    CaricoElem c;
    const double L = 3, EJ = 2e6, q = 5e3;
    c.qEleLocale = Vettore<double>{0, 0, q, q};
    // Guided-fixed beam: the guided end moves qL⁴/24EJ.
    EXPECT_NEAR(c.FrecciaPattino(true, -1, q * L * L / 3, L, EJ, 0), q * std::pow(L, 4) / (24 * EJ), 1e-12);
    // A rotational spring adds the give of the spring under the end moment.
    const double k = 1e6, m = q * L * L / 3;
    EXPECT_NEAR(c.FrecciaPattino(true, k, m, L, EJ, 0),
                q * std::pow(L, 4) / (24 * EJ) + L * (L * L * q / 2 - m) / k, 1e-12);
    // Free to turn: a cantilever from the opposite node, plus L fi.
    EXPECT_NEAR(c.FrecciaPattino(true, 0, 0, L, EJ, 0.001), q * std::pow(L, 4) / (8 * EJ) + L * 0.001, 1e-12);
    // Triangular load largest at the free end: 11 qL⁴/120EJ; at the held end: qL⁴/30EJ.
    c.qEleLocale = Vettore<double>{0, 0, q, 0};
    EXPECT_NEAR(c.FrecciaPattino(true, 0, 0, L, EJ, 0), 11 * q * std::pow(L, 4) / (120 * EJ), 1e-12);
    EXPECT_NEAR(c.FrecciaPattino(false, 0, 0, L, EJ, 0), q * std::pow(L, 4) / (30 * EJ), 1e-12);
}

} // namespace
