// Deformed shape of an element from given end forces and end displacements,
// against the deflection lines of beam theory.

#include "ModelloProva.h"

#include "model/Property.h"

#include <cmath>

using namespace brumak;
using brumak::test::ModelloProva;

namespace {

using Forze = std::array<double, 6>;

class DeformataElemento : public ModelloProva {
protected:
    static constexpr double E = 2e11, J = 1e-4, A = 1e-2;
    static constexpr double EJ = E * J;

    void SetUp() override {
        ModelloProva::SetUp();
        prop = Property_(1);
        prop->E = E;
        prop->Jota = J;
        prop->Area = A;
    }
    ElementoPtr Trave(double x1, double y1, double x2, double y2, int nSol = 1) {
        Nodo_(x1, y1);
        Nodo_(x2, y2);
        auto e = Elemento_(1, 2);
        e->LuceSub();
        e->EJ = EJ;
        e->EA = E * A;
        auto& s = Stato();
        s.nSoluzioni = nSol;
        s.iResultsCase = s.iLoadCase = 1;
        s.Spost.ReDim(1, 6, 1, nSol);
        return e;
    }
    static void Rilasci(Elemento& e, std::array<double, 6> codici) {
        Vettore<double> r(1, 6);
        for (int i = 1; i <= 6; ++i) r(i) = codici[i - 1];
        e.EndRel(r);
        e.SvincoliPresenti = true;
    }
    static void Uniforme(Elemento& e, double q1, double q2, int caso = 1) {
        e.Carico(caso).qEleLocale = Vettore<double>{0, 0, q1, q2};
    }
    PropertyPtr prop;
};

TEST_F(DeformataElemento, FixedFixedBeamUnderUniformLoadSagsQL4Over384EJ) {
    const double L = 6, q = -10e3; // downwards
    auto e = Trave(0, 0, L, 0);
    ImpostaForze(*e, {{0, -q * L / 2, -q * L * L / 12, 0, -q * L / 2, q * L * L / 12}});
    Uniforme(*e, q, q);
    for (const double M : {1.0, 50.0}) {
        e->DeformElemento(9, M, false);
        ASSERT_EQ(e->Disegno().yDef.Count(), 9);
        EXPECT_NEAR(e->Disegno().yDef(5), M * q * std::pow(L, 4) / (384 * EJ), 1e-12) << M;
        EXPECT_NEAR(e->Disegno().xDef(5), L / 2, 1e-12);
        EXPECT_NEAR(e->Disegno().yDef(1), 0, 1e-12);
        EXPECT_NEAR(e->Disegno().yDef(9), 0, 1e-12);
        EXPECT_NEAR(e->Disegno().xDef(9), L, 1e-12);
    }
    // M = 0 puts every point on the undeformed element.
    e->DeformElemento(5, 0, false);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_NEAR(e->Disegno().xDef(i), (i - 1) * L / 4, 1e-12);
        EXPECT_NEAR(e->Disegno().yDef(i), 0, 1e-15);
    }
}

TEST_F(DeformataElemento, CantileverFollowsTheCubicThroughTheEndDisplacements) {
    // Fixed start, P upwards at the free end: v2 = PL³/3EJ, θ2 = PL²/2EJ.
    const double L = 4, P = 5e3;
    auto e = Trave(0, 0, L, 0);
    ImpostaForze(*e, {{0, -P, -P * L, 0, P, 0}});
    auto& s = Stato();
    const double v2 = P * L * L * L / (3 * EJ);
    s.Spost(5, 1) = v2;
    s.Spost(6, 1) = P * L * L / (2 * EJ);
    e->DeformElemento(3, 1, true);
    EXPECT_NEAR(e->Disegno().yDef(3), v2, 1e-12);
    EXPECT_NEAR(e->Disegno().yDef(2), 5 * P * L * L * L / (48 * EJ), 1e-12);
    EXPECT_NEAR(e->DefMax, v2, 1e-12);
    EXPECT_NEAR(s.DeformazioneMassima, v2, 1e-12);

    // The same cantilever pointing up the y axis bends towards -x.
    AzzeraCollezioniModello();
    auto c = Trave(0, 0, 0, L);
    ImpostaForze(*c, {{0, -P, -P * L, 0, P, 0}});
    s.Spost(4, 1) = -v2;
    s.Spost(6, 1) = P * L * L / (2 * EJ);
    c->DeformElemento(3, 1, false);
    EXPECT_NEAR(c->Disegno().xDef(3), -v2, 1e-12);
    EXPECT_NEAR(c->Disegno().yDef(3), L, 1e-12);
    EXPECT_NEAR(c->Disegno().xDef(2), -5 * P * L * L * L / (48 * EJ), 1e-12);
}

TEST_F(DeformataElemento, TrussIsStraightBetweenItsDisplacedNodes) {
    prop->tipo = 1;
    auto e = Trave(0, 0, 4, 0);
    ImpostaForze(*e, {{-1e3, 0, 0, 1e3, 0, 0}});
    Uniforme(*e, 500, 500); // no bending of a truss
    auto& s = Stato();
    s.Spost(2, 1) = 0.01;
    s.Spost(4, 1) = 0.002;
    s.Spost(5, 1) = 0.03;
    e->DeformElemento(5, 10, false);
    for (int i = 1; i <= 5; ++i) {
        const double t = (i - 1) / 4.0;
        EXPECT_NEAR(e->Disegno().xDef(i), 4 * t + 10 * 0.002 * t, 1e-12) << i;
        EXPECT_NEAR(e->Disegno().yDef(i), 10 * (0.01 + 0.02 * t), 1e-12) << i;
    }
}

TEST_F(DeformataElemento, SlidingStartOfAGuidedFixedBeam) {
    // Transverse release at the start, rotation rigid, both nodes held:
    // the guided end moves qL⁴/24EJ, the fixed end stays.
    const double L = 3, q = 8e3;
    auto e = Trave(0, 0, L, 0);
    Rilasci(*e, {-1, 0, -1, -1, -1, -1});
    ImpostaForze(*e, {{0, 0, q * L * L / 6, 0, -q * L, q * L * L / 3}});
    Uniforme(*e, q, q);
    e->DeformElemento(9, 2, false);
    EXPECT_NEAR(e->Disegno().yDef(1), 2 * q * std::pow(L, 4) / (24 * EJ), 1e-12);
    EXPECT_NEAR(e->Disegno().yDef(9), 0, 1e-12);
}

TEST_F(DeformataElemento, StartFreeToSlideAndTurnHangsFromTheEndNode) {
    // Start released in shear and rotation: a cantilever from the end node,
    // whatever the start node's own rotation. The end node turns by θ2.
    const double L = 2, q = 6e3, t1 = 0.003, t2 = -0.001;
    struct Caso {
        double q1, q2, punta; // tip deflection of the cantilever
    };
    const Caso casi[] = {
        {q, q, q * std::pow(L, 4) / (8 * EJ)},
        {q, 0, 11 * q * std::pow(L, 4) / (120 * EJ)}, // largest at the free end
        {0, q, q * std::pow(L, 4) / (30 * EJ)},       // largest at the held end
    };
    auto e = Trave(0, 0, L, 0);
    Rilasci(*e, {-1, 0, 0, -1, -1, -1});
    auto& s = Stato();
    s.Spost(3, 1) = t1;
    s.Spost(6, 1) = t2;
    for (const auto& c : casi) {
        const double R = (c.q1 + c.q2) * L / 2;                          // load resultant
        const double Mb = c.q1 * L * L / 2 + (c.q2 - c.q1) * L * L / 3; // its moment about the start
        ImpostaForze(*e, {{0, 0, 0, 0, -R, R * L - Mb}});
        Uniforme(*e, c.q1, c.q2);
        e->DeformElemento(5, 1, false);
        EXPECT_NEAR(e->Disegno().yDef(1), -L * t2 + c.punta, 1e-12) << c.q1 << " " << c.q2;
        EXPECT_NEAR(e->Disegno().yDef(5), 0, 1e-12);
    }
}

TEST_F(DeformataElemento, EndSpringsOffsetTheMemberEnds) {
    const double L = 4, k1 = 1e6, V1 = 2e3, N2 = 5e3, k4 = 2e7;
    auto e = Trave(0, 0, L, 0);
    Rilasci(*e, {-1, k1, -1, k4, -1, -1});
    ImpostaForze(*e, {{-N2, V1, 0, N2, -V1, V1 * L}});
    auto& s = Stato();
    s.Spost(2, 1) = 0.004;
    s.Spost(4, 1) = 0.001;
    const double M = 3;
    e->DeformElemento(5, M, false);
    EXPECT_NEAR(e->Disegno().yDef(1), M * (0.004 - V1 / k1), 1e-12);
    EXPECT_NEAR(e->Disegno().yDef(5), 0, 1e-12);
    // The end sits at u2 - N2/k: the spring lengthens under tension.
    EXPECT_NEAR(e->Disegno().xDef(5), L + M * (0.001 - N2 / k4), 1e-12);
    EXPECT_NEAR(e->Disegno().xDef(1), 0, 1e-12);
}

// An axial end softer than the stiffness matrix's bound 1/(1e5 EA/L), or
// released, gives as the bound does.
TEST_F(DeformataElemento, AxialEndSofterThanTheBoundGivesAsTheBound) {
    const double L = 4, N2 = 2e-16, u2 = 0.001, M = 3;
    const double limite = 1 / (1e5 * E * A / L);  // 2e-14 N/m
    for (const double k4 : {1e-20, 0.0}) {
        auto e = Trave(0, 0, L, 0);
        Rilasci(*e, {-1, -1, -1, k4, -1, -1});
        ImpostaForze(*e, {{-N2, 0, 0, N2, 0, 0}});
        Stato().Spost(4, 1) = u2;
        e->DeformElemento(5, M, false);
        EXPECT_NEAR(e->Disegno().xDef(5), L + M * (u2 - N2 / limite), 1e-9) << k4;  // 3.973
        AzzeraCollezioniModello();
    }
}

TEST_F(DeformataElemento, EnvelopeGivesTwoBranchesAndTheMaximumBranchDefMax) {
    const double L = 2;
    auto e = Trave(0, 0, L, 0, 2);
    AggiungiLoadCase();
    ImpostaForze(*e, {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}});
    auto& s = Stato();
    // Rigid translations: case 1 lifts by 0.01, case 2 drops by 0.02.
    s.Spost(2, 1) = s.Spost(5, 1) = 0.01;
    s.Spost(2, 2) = s.Spost(5, 2) = -0.02;
    s.nInviluppo = 2;
    s.FattoriInviluppo.ReDim(1, 2, 1, 2);
    s.FattoriInviluppo(1, 1) = 0;
    s.FattoriInviluppo(1, 2) = 1;
    s.FattoriInviluppo(2, 1) = 0;
    s.FattoriInviluppo(2, 2) = 1.5;
    s.iResultsCase = s.iLoadCase = 3;
    e->DeformElemento(3, 1, true);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_NEAR(e->Disegno().yDef(i), -0.03, 1e-12);
        EXPECT_NEAR(e->Disegno().yDefInv(i), 0.01, 1e-12);
    }
    EXPECT_NEAR(e->DefMax, 0.01, 1e-12);
    EXPECT_EQ(s.iResultsCase, 3);
    EXPECT_EQ(s.iLoadCase, 3);
}

TEST_F(DeformataElemento, NaturalModesIgnoreTheSpanLoad) {
    auto e = Trave(0, 0, 4, 0);
    ImpostaForze(*e, {{0, 0, 0, 0, 0, 0}});
    Uniforme(*e, 1e6, 1e6);
    Stato().TipoAnalisi = 3;
    e->DeformElemento(5, 1, false);
    for (int i = 1; i <= 5; ++i) EXPECT_NEAR(e->Disegno().yDef(i), 0, 1e-15);
    Stato().TipoAnalisi = 0;
    e->DeformElemento(5, 1, false);
    // Without end forces the load term is measured from the chord: q(16 - 128)/24EJ at x = 2.
    EXPECT_NEAR(e->Disegno().yDef(3), 1e6 * (16 - 128) / (24 * EJ), 1e-12);
}

} // namespace

// A 3-4-5 element: the global end displacements turned into its axes,
// u = c X + s Y along it and v = -s X + c Y across it; rotations unchanged.
TEST_F(DeformataElemento, LocalEndDisplacementsOfAnInclinedElement) {
    auto e = Trave(1, 2, 4, 6);
    auto& s = Stato();
    const double g[6] = {0.01, -0.02, 0.003, 0.05, 0.04, -0.007};
    for (int i = 1; i <= 6; ++i) s.Spost(i, 1) = g[i - 1];
    Vettore<double> d;
    e->SpostamentiLocali(d);
    ASSERT_EQ(d.LBound(), 1);
    ASSERT_EQ(d.UBound(), 6);
    const double c = 0.6, sn = 0.8;
    const double attesi[6] = {c * 0.01 + sn * -0.02, -sn * 0.01 + c * -0.02, 0.003,
                              c * 0.05 + sn * 0.04,  -sn * 0.05 + c * 0.04,  -0.007};
    for (int b = 1; b <= 6; ++b) EXPECT_NEAR(d(b), attesi[b - 1], 1e-15) << b;
}

