// Editing an element must not change the structure it describes: a
// subdivided member carries the same load to the same supports, a reversed
// member gives the same displacements and end forces seen from its other
// end. Each model is solved before and after the edit; the fixed beam is
// also checked against its closed-form values.

#include "ModelloAnalisi.h"

#include "common/Gdl.h"

#include <cmath>

namespace brumak::test {
namespace {

testing::AssertionResult Circa(double calcolato, double atteso, double scala, double rel = 1e-10) {
    const double tol = rel * std::max(std::abs(atteso), scala);
    if (std::abs(calcolato - atteso) <= tol) return testing::AssertionSuccess();
    return testing::AssertionFailure() << calcolato << " instead of " << atteso << " (tolerance " << tol << ")";
}

class ModificaElemento : public ModelloAnalisi {
protected:
    static constexpr double E = 210e9, A = 1e-2, J = 8e-5;

    static void Carichi(const ElementoPtr& e, int k, double qx1, double qx2, double qy1, double qy2, double T1 = 0,
                        double T2 = 0) {
        GuardiaLoadCase g;
        Stato().iLoadCase = k;
        e->qEle(1, qx1);
        e->qEle(2, qx2);
        e->qEle(3, qy1);
        e->qEle(4, qy2);
        e->Temperatura(1, T1);
        e->Temperatura(2, T2);
    }
    static void RisolviSenzaErrori(MessaggiRegistrati& m) {
        Risolvi();
        ASSERT_EQ(Stato().AnalisiFallita, 0) << m.Testi().join(" | ").toStdString();
    }
    // Vertical deflection at the middle of element e, from its deformed shape.
    static double FrecciaMezzeria(const ElementoPtr& e) {
        GuardiaCasi g;
        Stato().iResultsCase = 1;
        e->DeformElemento(3, 1.0, false);
        const auto& a = ListaNodi().Item(e->iStart);
        const auto& b = ListaNodi().Item(e->iEnd);
        return e->Disegno().yDef(2) - (a->y + b->y) / 2;
    }
    // Every freedom of the first n nodes, load case k.
    static std::vector<double> Spostamenti(int n, int k) {
        std::vector<double> v;
        for (int i = 1; i <= n; ++i)
            for (int g : {GdlX(i), GdlY(i), GdlRotazione(i)}) v.push_back(Spost(g, k));
        return v;
    }
    static std::array<double, 6> Forze(const ElementoPtr& e, int k) {
        std::array<double, 6> f{};
        for (int i = 1; i <= 6; ++i) f[i - 1] = Forza(e, i, k);
        return f;
    }
};

TEST_F(ModificaElemento, AFixedBeamDividedInThreeKeepsEndMomentsReactionsAndMidspanDeflection) {
    // Fixed at both ends, L = 6 m, downward load 10 kN/m at the start rising to 40 kN/m.
    const double L = 6, w1 = 10e3, w2 = 40e3;
    Sezione(1, E, A, J);
    auto a = Nodo(0, 0, 1, 1, 1);
    auto b = Nodo(L, 0, 1, 1, 1);
    auto trave = Elemento_(1, 2);
    Carichi(trave, 1, 0, 0, -w1, -w2);

    // Uniform part plus the triangle rising to (w2 - w1) at the end.
    const double dw = w2 - w1;
    const double MA = w1 * L * L / 12 + dw * L * L / 30, MB = w1 * L * L / 12 + dw * L * L / 20;
    const double RA = w1 * L / 2 + 3 * dw * L / 20, RB = w1 * L / 2 + 7 * dw * L / 20;
    // The two triangles of a uniform load deflect the middle equally.
    const double f = -(w1 * std::pow(L, 4) / (384 * E * J) + dw * std::pow(L, 4) / (768 * E * J));

    RisolviSenzaErrori(msg);
    const double M1 = Forza(trave, 3, 1), M2 = Forza(trave, 6, 1);
    const double Ra = Reazione(a, 1, 1), Rb = Reazione(b, 1, 1), Ma = Reazione(a, 2, 1), Mb = Reazione(b, 2, 1);
    const double freccia = FrecciaMezzeria(trave);
    EXPECT_TRUE(Circa(M1, MA, MA, 1e-9));
    EXPECT_TRUE(Circa(M2, -MB, MB, 1e-9));
    EXPECT_TRUE(Circa(Ra, RA, RA, 1e-9));
    EXPECT_TRUE(Circa(Rb, RB, RB, 1e-9));
    EXPECT_TRUE(Circa(freccia, f, std::abs(f), 1e-9));

    ASSERT_TRUE(trave->Dividi(3));
    ASSERT_EQ(ListaElementi().Count(), 3);
    RisolviSenzaErrori(msg);
    EXPECT_TRUE(Circa(Forza(ListaElementi()(1), 3, 1), M1, MA));
    EXPECT_TRUE(Circa(Forza(ListaElementi()(3), 6, 1), M2, MB));
    EXPECT_TRUE(Circa(Reazione(a, 1, 1), Ra, RA));
    EXPECT_TRUE(Circa(Reazione(b, 1, 1), Rb, RB));
    EXPECT_TRUE(Circa(Reazione(a, 2, 1), Ma, MA));
    EXPECT_TRUE(Circa(Reazione(b, 2, 1), Mb, MB));
    EXPECT_TRUE(Circa(FrecciaMezzeria(ListaElementi()(2)), freccia, std::abs(f)));
    // The joints between the parts are continuous: no jump in the moment.
    EXPECT_TRUE(Circa(Forza(ListaElementi()(1), 6, 1), -Forza(ListaElementi()(2), 3, 1), MA));
}

// A portal with a hinged, spring-ended, loaded and heated beam.
class PortaleModificato : public ModificaElemento {
protected:
    void SetUp() override {
        ModificaElemento::SetUp();
        LoadCases(2);
        auto p = Sezione(1, E, A, J);
        p->Alfa = 1.2e-5;
        Nodo(0, 0, 1, 1, 1);
        auto n2 = Nodo(0, 4);
        Nodo(6, 5);
        Nodo(6, 0, 1, 1, 0);
        Elemento_(1, 2);
        trave = Elemento_(2, 3);
        Elemento_(4, 3);
        Vettore<double> rel({-1, -1, 0, -1, -1, 4e7}, 1);
        trave->EndRel(rel);
        Carichi(trave, 1, 2e3, 5e3, -12e3, -30e3);
        Carichi(trave, 2, 0, 0, 0, 0, -20, 10);
        Carico(n2, 2, 8e3, 0, 3e3);
    }
    ElementoPtr trave;
    // The thermal strain and curvature are held in single precision, so the
    // heated case agrees to single-precision rounding only.
    static double Rel(int k) { return k == 1 ? 1e-10 : 1e-6; }
};

TEST_F(PortaleModificato, AReversedMemberGivesTheSameDisplacementsAndItsEndForcesFromTheOtherEnd) {
    RisolviSenzaErrori(msg);
    std::vector<std::vector<double>> u;
    std::vector<std::array<double, 6>> f;
    for (int k = 1; k <= 2; ++k) {
        u.push_back(Spostamenti(4, k));
        f.push_back(Forze(trave, k));
    }
    const double scalaF = 1e5, scalaU = 1e-2;

    // The stored results follow the reversal at once ...
    trave->ReverseElemento();
    for (int k = 1; k <= 2; ++k) {
        const auto& o = f[k - 1];
        const std::array<double, 6> attese{-o[3], -o[4], o[5], -o[0], -o[1], o[2]};
        for (int i = 1; i <= 6; ++i) EXPECT_TRUE(Circa(Forza(trave, i, k), attese[i - 1], scalaF)) << k << " " << i;
    }
    // ... and agree with a new solve of the reversed model.
    RisolviSenzaErrori(msg);
    for (int k = 1; k <= 2; ++k) {
        const auto v = Spostamenti(4, k);
        for (size_t i = 0; i < v.size(); ++i) EXPECT_TRUE(Circa(v[i], u[k - 1][i], scalaU)) << k << " " << i;
        const auto& o = f[k - 1];
        const std::array<double, 6> attese{-o[3], -o[4], o[5], -o[0], -o[1], o[2]};
        for (int i = 1; i <= 6; ++i) EXPECT_TRUE(Circa(Forza(trave, i, k), attese[i - 1], scalaF)) << k << " " << i;
    }

    trave->ReverseElemento();
    RisolviSenzaErrori(msg);
    for (int k = 1; k <= 2; ++k) {
        const auto v = Spostamenti(4, k);
        for (size_t i = 0; i < v.size(); ++i) EXPECT_TRUE(Circa(v[i], u[k - 1][i], scalaU));
        for (int i = 1; i <= 6; ++i) EXPECT_TRUE(Circa(Forza(trave, i, k), f[k - 1][i - 1], scalaF));
    }
}

TEST_F(PortaleModificato, ADividedMemberKeepsTheFrameResponse) {
    RisolviSenzaErrori(msg);
    std::vector<std::vector<double>> u;
    std::vector<std::array<double, 6>> f;
    for (int k = 1; k <= 2; ++k) {
        u.push_back(Spostamenti(4, k));
        f.push_back(Forze(trave, k));
    }
    ASSERT_TRUE(trave->Dividi(3));
    ASSERT_EQ(ListaNodi().Count(), 6);
    RisolviSenzaErrori(msg);
    const auto& primo = ListaElementi()(2);
    const auto& ultimo = ListaElementi()(5);
    ASSERT_EQ(ultimo->iEnd, 3);
    for (int k = 1; k <= 2; ++k) {
        const auto v = Spostamenti(4, k);
        for (size_t i = 0; i < v.size(); ++i) EXPECT_TRUE(Circa(v[i], u[k - 1][i], 1e-2, Rel(k))) << k << " " << i;
        for (int i = 1; i <= 3; ++i) {
            EXPECT_TRUE(Circa(Forza(primo, i, k), f[k - 1][i - 1], 1e5, Rel(k))) << k << " " << i;
            EXPECT_TRUE(Circa(Forza(ultimo, i + 3, k), f[k - 1][i + 2], 1e5, Rel(k))) << k << " " << i;
        }
    }
}

} // namespace
} // namespace brumak::test
