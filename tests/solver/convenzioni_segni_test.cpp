// Sign conventions of the stored results, checked through a solve: end
// forces (what the nodes exert on the element), element end reactions and
// support reactions in global axes, internal forces along the element,
// fibre stresses, the envelope pair and the drift, for both orientations of
// the element. Every expected value comes from statics worked out here.

#include "ModelloAnalisi.h"

#include "common/Gdl.h"

#include <cmath>
#include <numbers>

namespace brumak::test {
namespace {

using ConvenzioniSegni = ModelloAnalisi;

// A single bar from a fixed support to a free tip at angle alfa, pulled (or
// pushed) along its axis at the tip, drawn from the support to the tip and
// from the tip to the support.
TEST_F(ConvenzioniSegni, AxialForceOfABarInTensionAndInCompression) {
    struct Caso {
        double gradi;
        bool dallaPunta; // the element starts at the tip
    };
    const Caso casi[] = {{0, false}, {0, true}, {53.13010235415598, false}, {53.13010235415598, true},
                         {200, false}, {200, true}};
    const double L = 5, P = 1e3;
    for (const auto& caso : casi) {
        SCOPED_TRACE(testing::Message() << caso.gradi << " degrees, from the tip: " << caso.dallaPunta);
        Azzera();
        msg.registro.clear();
        Stato().SolutoreInterno = true;
        LoadCases(2);
        Sezione(1, 210e9, 1e-3, 1e-6);
        const double a = caso.gradi * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
        auto base = Nodo(0, 0, 1, 1, 1);
        auto punta = Nodo(L * c, L * s);
        const auto e = caso.dallaPunta ? Elemento_(2, 1) : Elemento_(1, 2);
        Carico(punta, 1, P * c, P * s, 0);   // pulls the bar
        Carico(punta, 2, -P * c, -P * s, 0); // pushes it
        Risolvi();
        ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();

        for (int k = 1; k <= 2; ++k) {
            SCOPED_TRACE(testing::Message() << "case " << k);
            const double trazione = k == 1 ? P : -P; // tension positive
            // Tension: N1 < 0 and N2 > 0 whichever end the element starts at.
            EXPECT_NEAR(Forza(e, 1, k), -trazione, 1e-9 * P);
            EXPECT_NEAR(Forza(e, 4, k), trazione, 1e-9 * P);
            for (int i : {2, 3, 5, 6}) EXPECT_NEAR(Forza(e, i, k), 0, 1e-9 * P * L) << "component " << i;
            {
                GuardiaCasi g;
                Stato().iResultsCase = Stato().iLoadCase = k;
                double secondo = 0;
                for (double x : {0.0, L / 2, L}) EXPECT_NEAR(e->AzIntX(x, "N", secondo), trazione, 1e-9 * P) << x;
                // The element takes from each node the force that node puts on it.
                const double gx = trazione * c, gy = trazione * s; // from the support towards the tip
                EXPECT_NEAR(e->ReazioneEl(punta->iNodo, 0), gx, 1e-9 * P);
                EXPECT_NEAR(e->ReazioneEl(punta->iNodo, 1), gy, 1e-9 * P);
                EXPECT_NEAR(e->ReazioneEl(base->iNodo, 0), -gx, 1e-9 * P);
                EXPECT_NEAR(e->ReazioneEl(base->iNodo, 1), -gy, 1e-9 * P);
            }
            // The support holds the tip load back; the free tip has nothing left over.
            const double Fx = k == 1 ? P * c : -P * c, Fy = k == 1 ? P * s : -P * s;
            EXPECT_NEAR(Reazione(base, 0, k), -Fx, 1e-9 * P);
            EXPECT_NEAR(Reazione(base, 1, k), -Fy, 1e-9 * P);
            EXPECT_NEAR(Reazione(base, 2, k), 0, 1e-9 * P * L);
            for (int ist = 0; ist <= 2; ++ist) EXPECT_NEAR(Reazione(punta, ist, k), 0, 1e-9 * P * L);
        }
    }
}

// A horizontal cantilever fixed at x = 0 with a downward tip force: the
// support pushes up with P and turns counterclockwise with P L. The element
// runs from the support to the tip, or from the tip to the support, where
// its local y points down.
TEST_F(ConvenzioniSegni, CantileverEndForcesDiagramsAndFibreStresses) {
    const double L = 4, P = 3e3, W = 2e-4, EJ = 210e9 * 1e-5;
    for (const bool dallaPunta : {false, true}) {
        SCOPED_TRACE(testing::Message() << "from the tip: " << dallaPunta);
        Azzera();
        msg.registro.clear();
        Stato().SolutoreInterno = true;
        LoadCases(1);
        auto sezione = Sezione(1, 210e9, 1e-3, 1e-5);
        sezione->WxSup = W;
        sezione->WxInf = W;
        auto base = Nodo(0, 0, 1, 1, 1);
        auto punta = Nodo(L, 0);
        const auto e = dallaPunta ? Elemento_(2, 1) : Elemento_(1, 2);
        Carico(punta, 1, 0, -P, 0);
        Risolvi();
        ASSERT_EQ(Stato().AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();

        // The tip goes down by P L^3 / 3EJ and turns clockwise by P L^2 / 2EJ.
        EXPECT_LT(ErroreRelativo(Spost(GdlY(2), 1), -P * L * L * L / (3 * EJ)), 1e-9);
        EXPECT_LT(ErroreRelativo(Spost(GdlRotazione(2), 1), -P * L * L / (2 * EJ)), 1e-9);

        // Support reactions in global axes.
        EXPECT_NEAR(Reazione(base, 0, 1), 0, 1e-9 * P);
        EXPECT_LT(ErroreRelativo(Reazione(base, 1, 1), P), 1e-9);
        EXPECT_LT(ErroreRelativo(Reazione(base, 2, 1), P * L), 1e-9);

        // End forces in local axes. At the support the node pushes up (+P
        // global Y) and turns counterclockwise (+P L); at the tip the node
        // pushes down. Local y is global Y from the support, -Y from the tip.
        const double vBase = dallaPunta ? -P : P, vPunta = dallaPunta ? P : -P;
        const int b = dallaPunta ? 4 : 1, p = dallaPunta ? 1 : 4;
        EXPECT_LT(ErroreRelativo(Forza(e, b + 1, 1), vBase), 1e-9);
        EXPECT_LT(ErroreRelativo(Forza(e, b + 2, 1), P * L), 1e-9);
        EXPECT_LT(ErroreRelativo(Forza(e, p + 1, 1), vPunta), 1e-9);
        EXPECT_NEAR(Forza(e, p + 2, 1), 0, 1e-9 * P * L);

        // Along the element: M(0) = M1, M(L) = -M2, shear V1 everywhere.
        // From the support M = P (L - x); from the tip M = -P x.
        GuardiaCasi g;
        Stato().iResultsCase = Stato().iLoadCase = 1;
        for (double x : {0.0, 1.0, L}) {
            SCOPED_TRACE(testing::Message() << "x = " << x);
            double secondo = 0;
            const double M = dallaPunta ? -P * x : P * (L - x);
            EXPECT_NEAR(e->AzIntX(x, "M", secondo), M, 1e-9 * P * L);
            // V1 = +P either way: up at the support along +Y, down at the tip along -Y.
            EXPECT_NEAR(e->AzIntX(x, "T", secondo), P, 1e-9 * P);
            // The top fibre is stretched: it is the local +y side from the
            // support and the -y side from the tip.
            const double trazioneSopra = P * (dallaPunta ? x : L - x) / W;
            double sup = 0, inf = 0, sup2 = 0, inf2 = 0;
            e->CalcolaSigma(x, false, true, sup, inf, sup2, inf2);
            EXPECT_NEAR(dallaPunta ? inf : sup, trazioneSopra, 1e-6 * P * L / W);
            EXPECT_NEAR(dallaPunta ? sup : inf, -trazioneSopra, 1e-6 * P * L / W);
        }
    }
}

// Two load cases on a cantilever, an envelope with factors (min, max) per
// case: every envelope read gives (minimum, maximum) in this order.
TEST_F(ConvenzioniSegni, EnvelopePairsOfEndForcesReactionsDisplacementsAndDiagrams) {
    const double L = 2, P = 5e3, EJ = 210e9 * 1e-5;
    LoadCases(2);
    Sezione(1, 210e9, 1e-3, 1e-5);
    auto base = Nodo(0, 0, 1, 1, 1);
    auto punta = Nodo(L, 0);
    const auto e = Elemento_(1, 2);
    Carico(punta, 1, 0, -P, 0);    // M1 = P L, support Y = P, tip down by d
    Carico(punta, 2, 0, 2 * P, 0); // M1 = -2 P L, support Y = -2 P, tip up by 2d
    auto& s = Stato();
    s.nInviluppo = 2;
    s.FattoriInviluppo.ReDim(1, 2, 1, 2);
    s.FattoriInviluppo(1, 1) = 1;
    s.FattoriInviluppo(1, 2) = 1.5;
    s.FattoriInviluppo(2, 1) = 0;
    s.FattoriInviluppo(2, 2) = 1.5;
    Risolvi();
    ASSERT_EQ(s.AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
    s.iResultsCase = s.iLoadCase = 3;

    // A value v >= 0 of case i adds F(i,1) v to the minimum and F(i,2) v to
    // the maximum, a negative one F(i,2) v and F(i,1) v.
    const auto coppia = [](double v1, double v2) {
        const double mn = (v1 >= 0 ? 1.0 : 1.5) * v1 + (v2 >= 0 ? 0.0 : 1.5) * v2;
        const double mx = (v1 >= 0 ? 1.5 : 1.0) * v1 + (v2 >= 0 ? 1.5 : 0.0) * v2;
        return std::pair{mn, mx};
    };
    const double d = P * L * L * L / (3 * EJ);
    const auto attesoM = coppia(P * L, -2 * P * L); // (-2 P L, 1.5 P L)
    const auto attesoR = coppia(P, -2 * P);         // (-2 P, 1.5 P)
    const auto attesoD = coppia(-d, 2 * d);         // (-1.5 d, 2 d)
    ASSERT_LT(attesoM.first, attesoM.second);

    const ValoreRisultato m1 = e->Iperstat(3);
    ASSERT_TRUE(m1.Inviluppo);
    EXPECT_NEAR(m1.Minimo(), attesoM.first, 1e-9 * P * L);
    EXPECT_NEAR(m1.Massimo(), attesoM.second, 1e-9 * P * L);

    const ValoreRisultato ry = base->Reazione(1);
    ASSERT_TRUE(ry.Inviluppo);
    EXPECT_NEAR(ry.Minimo(), attesoR.first, 1e-9 * P);
    EXPECT_NEAR(ry.Massimo(), attesoR.second, 1e-9 * P);

    const ValoreRisultato dy = punta->SnY();
    ASSERT_TRUE(dy.Inviluppo);
    EXPECT_NEAR(dy.Minimo(), attesoD.first, 1e-9 * d);
    EXPECT_NEAR(dy.Massimo(), attesoD.second, 1e-9 * d);

    double massimo = 0;
    EXPECT_NEAR(e->AzIntX(0, "M", massimo), attesoM.first, 1e-9 * P * L);
    EXPECT_NEAR(massimo, attesoM.second, 1e-9 * P * L);
    e->DiagrammaEl(3, "M");
    EXPECT_NEAR(e->Disegno().yDiag(1), attesoM.first, 1e-9 * P * L);
    EXPECT_NEAR(e->Disegno().yDiagInv(1), attesoM.second, 1e-9 * P * L);
    EXPECT_NEAR(e->Disegno().yDiag(2), attesoM.first / 2, 1e-9 * P * L);
    EXPECT_NEAR(e->Disegno().yDiagInv(2), attesoM.second / 2, 1e-9 * P * L);
    // Every read put the shown set back.
    EXPECT_EQ(s.iResultsCase, 3);
    EXPECT_EQ(s.iLoadCase, 3);
}

// A column fixed at its base, pushed sideways at its top: drift is the
// difference of the X displacements of the end and start nodes over the
// length, in percent; for the envelope the minimum of each node is used.
TEST_F(ConvenzioniSegni, DriftOfAColumnForEachOrientationAndTheEnvelope) {
    const double H = 3, F = 1e3, EJ = 210e9 * 1e-5;
    const double u = F * H * H * H / (3 * EJ); // top displacement of case 1
    for (const bool dallaCima : {false, true}) {
        SCOPED_TRACE(testing::Message() << "from the top: " << dallaCima);
        Azzera();
        msg.registro.clear();
        Stato().SolutoreInterno = true;
        LoadCases(2);
        Sezione(1, 210e9, 1e-3, 1e-5);
        Nodo(0, 0, 1, 1, 1);
        auto cima = Nodo(0, H);
        const auto e = dallaCima ? Elemento_(2, 1) : Elemento_(1, 2);
        Carico(cima, 1, F, 0, 0);
        Carico(cima, 2, -3 * F, 0, 0);
        auto& s = Stato();
        s.nInviluppo = 2;
        s.FattoriInviluppo.ReDim(1, 2, 1, 2);
        s.FattoriInviluppo(1, 1) = s.FattoriInviluppo(2, 1) = 0;
        s.FattoriInviluppo(1, 2) = s.FattoriInviluppo(2, 2) = 1;
        Risolvi();
        ASSERT_EQ(s.AnalisiFallita, 0) << msg.Testi().join(" | ").toStdString();
        const double segno = dallaCima ? -1 : 1;
        s.iResultsCase = s.iLoadCase = 1;
        EXPECT_NEAR(e->DriftFunz(false), segno * u / H * 100, 1e-5 * u / H * 100);
        EXPECT_NEAR(e->DriftFunz(true), u / H * 100, 1e-5 * u / H * 100);
        // Envelope: the top's minimum is -3u (case 2 alone), the base's 0.
        s.iResultsCase = s.iLoadCase = 3;
        EXPECT_NEAR(e->DriftFunz(false), segno * -3 * u / H * 100, 1e-5 * u / H * 100);
    }
}

} // namespace
} // namespace brumak::test
