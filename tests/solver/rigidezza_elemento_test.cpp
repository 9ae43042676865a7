// Element stiffness matrices: known terms, symmetry, rigid-body modes,
// rotation into global axes, the matrix each analysis assembles, nodal loads.
#include "model/RigidezzaElemento.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace brumak;

namespace {

const double pi = std::acos(-1.0);

Matrice<double> Locale(double L, double EA, double EJ, int tipo = TipoBeam) {
    Matrice<double> St;
    MK_ElemLocale(St, DatiRigidezza{L, EJ, EA, tipo, false});
    return St;
}

Matrice<double> Globale(double L, double EA, double EJ, double angolo, int tipo = TipoBeam) {
    Matrice<double> St = Locale(L, EA, EJ, tipo);
    RuotaInGlobale(St, std::cos(angolo), std::sin(angolo));
    return St;
}

std::vector<double> Per(const Matrice<double>& K, const std::vector<double>& d) {
    std::vector<double> f(6, 0.0);
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) f[i - 1] += K(i, j) * d[j - 1];
    return f;
}

double MassimoAssoluto(const Matrice<double>& K) {
    double m = 0;
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) m = std::max(m, std::abs(K(i, j)));
    return m;
}

} // namespace

TEST(RigidezzaElemento, LocalBeamTermsMatchHandValues) {
    // Two sets: L = 2 (where 12EJ/L^3 and 6EJ/L^2 coincide) and L = 5, where
    // every kind of term has its own value, so a swapped power of L shows.
    struct Termine { int i, j; double valore; };
    struct Caso { double L, EA, EJ; std::vector<Termine> termini; };
    const std::vector<Caso> casi = {
        {2, 1000, 100, {{1, 1, 500}, {1, 4, -500}, {4, 4, 500}, {2, 2, 150}, {2, 3, 150}, {3, 3, 200},
                        {3, 6, 100}, {2, 5, -150}, {5, 6, -150}, {2, 6, 150}, {3, 5, -150}, {5, 5, 150},
                        {6, 6, 200}, {1, 2, 0}, {1, 3, 0}, {4, 5, 0}}},
        // EA/L = 500, 12EJ/L^3 = 48, 6EJ/L^2 = 120, 4EJ/L = 400, 2EJ/L = 200
        {5, 2500, 500, {{1, 1, 500}, {1, 4, -500}, {2, 2, 48}, {2, 5, -48}, {5, 5, 48}, {2, 3, 120},
                        {2, 6, 120}, {3, 5, -120}, {5, 6, -120}, {3, 3, 400}, {6, 6, 400}, {3, 6, 200}}},
    };
    for (const auto& c : casi) {
        Matrice<double> K = Locale(c.L, c.EA, c.EJ);
        for (const auto& t : c.termini) {
            EXPECT_NEAR(K(t.i, t.j), t.valore, 1e-12 * 500) << "L=" << c.L << " (" << t.i << "," << t.j << ")";
            EXPECT_EQ(K(t.j, t.i), K(t.i, t.j)) << "symmetry (" << t.i << "," << t.j << ")";
        }
    }
}

TEST(RigidezzaElemento, TrussKeepsOnlyAxialTerms) {
    Matrice<double> K = Locale(2, 1000, 100, TipoTruss);
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) {
            bool assiale = (i == 1 || i == 4) && (j == 1 || j == 4);
            double atteso = assiale ? (i == j ? 500 : -500) : 0;
            EXPECT_EQ(K(i, j), atteso) << i << "," << j;
        }
}

TEST(RigidezzaElemento, OutputIsClearedBeforeItIsWritten) {
    Matrice<double> St(6, 6);
    St.Riempi(7.0);
    MK_ElemLocale(St, DatiRigidezza{2, 100, 1000, TipoTruss, false});
    EXPECT_EQ(St(2, 2), 0.0);
    EXPECT_EQ(St(3, 6), 0.0);
    EXPECT_EQ(St(1, 1), 500.0);
}

TEST(RigidezzaElemento, GlobalMatrixIsSymmetricAndRigidBodyMotionsGiveNoForce) {
    const double L = 3.7, EA = 2.1e9, EJ = 1.7e7;
    for (double gradi : {0.0, 30.0, 90.0, 137.0, 180.0, 251.0, -45.0}) {
        const double a = gradi * pi / 180, c = std::cos(a), s = std::sin(a);
        for (int tipo : {TipoBeam, TipoTruss}) {
            Matrice<double> K = Globale(L, EA, EJ, a, tipo);
            const double scala = MassimoAssoluto(K);
            for (int i = 1; i <= 6; ++i)
                for (int j = 1; j < i; ++j) EXPECT_NEAR(K(i, j), K(j, i), 1e-14 * scala);
            // Translations along X and Y, and a rotation about the start node
            // (the end node moves by theta x (L c, L s)).
            const std::vector<std::vector<double>> moti = {
                {1, 0, 0, 1, 0, 0}, {0, 1, 0, 0, 1, 0}, {0, 0, 1, -L * s, L * c, 1}};
            for (std::size_t m = 0; m < moti.size(); ++m) {
                if (tipo == TipoTruss && m == 2) continue; // no rotational freedom in a truss
                for (double f : Per(K, moti[m]))
                    EXPECT_NEAR(f, 0.0, 1e-12 * scala) << gradi << " deg, type " << tipo << ", motion " << m;
            }
        }
    }
}

TEST(RigidezzaElemento, GlobalMatrixGivesAxialAndBendingForcesAlongTheMember) {
    // Stretching the member along its own axis asks EA/L along that axis;
    // moving the start node across it asks the clamped-beam shear and moments.
    const double L = 2.5, EA = 8e8, EJ = 3e6;
    for (double gradi : {0.0, 35.0, 90.0, 200.0}) {
        const double a = gradi * pi / 180, c = std::cos(a), s = std::sin(a);
        Matrice<double> K = Globale(L, EA, EJ, a);
        const double ka = EA / L, k12 = 12 * EJ / (L * L * L), k6 = 6 * EJ / (L * L);
        auto f = Per(K, {-c, -s, 0, 0, 0, 0}); // start node pulled back along the axis
        const std::vector<double> attesoA = {-ka * c, -ka * s, 0, ka * c, ka * s, 0};
        auto g = Per(K, {-s, c, 0, 0, 0, 0}); // start node moved along local y
        const std::vector<double> attesoT = {-k12 * s, k12 * c, k6, k12 * s, -k12 * c, k6};
        for (int i = 0; i < 6; ++i) {
            EXPECT_NEAR(f[i], attesoA[i], 1e-12 * ka) << gradi << " deg, axial, row " << i + 1;
            EXPECT_NEAR(g[i], attesoT[i], 1e-12 * ka) << gradi << " deg, transverse, row " << i + 1;
        }
    }
}

TEST(RigidezzaElemento, RotationToGlobalAxesOfVerticalAndReversedElements) {
    const double L = 5, EA = 2500, EJ = 500; // EA/L 500, 12EJ/L^3 48, 6EJ/L^2 120, 4EJ/L 400
    // Pointing up (+90 deg): local x is global Y, local y is global -X.
    Matrice<double> V = Globale(L, EA, EJ, pi / 2);
    struct Termine { int i, j; double valore; };
    for (auto t : std::vector<Termine>{{1, 1, 48}, {2, 2, 500}, {1, 2, 0}, {1, 3, -120}, {2, 3, 0},
                                       {3, 3, 400}, {1, 4, -48}, {2, 5, -500}, {1, 6, -120}, {3, 4, 120},
                                       {3, 6, 200}, {4, 6, 120}})
        EXPECT_NEAR(V(t.i, t.j), t.valore, 1e-12 * 500) << "vertical (" << t.i << "," << t.j << ")";
    // Pointing along -X: axial terms as for +X, transverse-rotation coupling changes sign.
    Matrice<double> R = Globale(L, EA, EJ, pi);
    for (auto t : std::vector<Termine>{{1, 1, 500}, {1, 4, -500}, {2, 2, 48}, {2, 3, -120}, {2, 6, -120},
                                       {3, 5, 120}, {5, 6, 120}, {3, 3, 400}, {3, 6, 200}})
        EXPECT_NEAR(R(t.i, t.j), t.valore, 1e-12 * 500) << "reversed (" << t.i << "," << t.j << ")";
}

TEST(RigidezzaElemento, TransformationMatrixTurnsLocalIntoGlobal) {
    Matrice<double> T(6, 6);
    T.Riempi(9.0);
    MatTrasform(T, -1, 0); // element along -X: local x is global -X
    EXPECT_EQ(T(1, 1), -1.0);
    EXPECT_EQ(T(2, 2), -1.0);
    EXPECT_EQ(T(3, 3), 1.0);
    EXPECT_EQ(T(4, 4), -1.0);
    EXPECT_EQ(T(1, 4), 0.0);
    EXPECT_EQ(T(4, 1), 0.0);
    MatTrasform(T, 0.6, 0.8);
    EXPECT_EQ(T(4, 5), -0.8);
    EXPECT_EQ(T(5, 4), 0.8);
    EXPECT_EQ(T(2, 5), 0.0);
}

TEST(RigidezzaElemento, ReleasedElementTakesItsMatrixFromTheReleaseFormulation) {
    DatiRigidezza d{2, 100, 1000, TipoBeam, true};
    Matrice<double> St;
    bool chiamato = false;
    MK_ElemLocale(St, d, [&](Matrice<double>& M) {
        chiamato = true;
        EXPECT_EQ(M(3, 3), 0.0); // arrives zero-filled
        M(1, 1) = 42;
    });
    EXPECT_TRUE(chiamato);
    EXPECT_EQ(St(1, 1), 42.0);
    EXPECT_EQ(St(2, 2), 0.0); // nothing of the rigid formulas
    EXPECT_THROW(MK_ElemLocale(St, d), std::logic_error);
}

TEST(RigidezzaElemento, EachAnalysisAssemblesItsElasticAndGeometricMix) {
    // K: the L = 2 beam. G: a recognisable pattern (the analyses' geometric
    // matrix comes later). Horizontal element, so global = local.
    auto elastica = [](Matrice<double>& M) { MK_ElemLocale(M, DatiRigidezza{2, 100, 1000, TipoBeam, false}); };
    auto geometrica = [](Matrice<double>& M) {
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 6; ++j) M(i, j) = i == j ? 10.0 : 1.0;
    };
    struct Caso {
        const char* nome;
        int tipo;
        ImpostazioniPDelta pd;
        double k, g; // expected St = k*K + g*G
    };
    ImpostazioniPDelta nessuna;
    ImpostazioniPDelta q2Mezzo;
    q2Mezzo.PDeltaQ2Ordine = 1;
    q2Mezzo.FattoreQ2Ordine = 0.5f;
    ImpostazioniPDelta q2Spento;
    q2Spento.FattoreQ2Ordine = 2.5f;
    ImpostazioniPDelta q2 = q2Spento;
    q2.PDeltaQ2Ordine = 1;
    ImpostazioniPDelta freq; // every factor on: frequencies still take G once
    freq.PDeltaFrequenze = 1;
    freq.PDeltaQ2Ordine = freq.PDeltaQSpettrale = 1;
    freq.FattoreQ2Ordine = freq.FattoreQSpettrale = 3;
    ImpostazioniPDelta spettro;
    spettro.PDeltaSpettrale = 1;
    spettro.FattoreQSpettrale = 3;
    ImpostazioniPDelta spettroQ = spettro;
    spettroQ.PDeltaQSpettrale = 1;
    ImpostazioniPDelta soloQ = spettroQ;
    soloQ.PDeltaSpettrale = 0;
    const std::vector<Caso> casi = {
        {"static", 0, q2, 1, 0},
        {"buckling geometric", 1, q2, 0, 1},
        {"second order", 2, nessuna, 1, -1},
        {"second order, factor below 1", 2, q2Mezzo, 1, -1},
        {"second order, factor switched off", 2, q2Spento, 1, -1},
        {"second order, factor 2.5", 2, q2, 1, -2.5},
        {"frequencies without P-delta", 3, q2, 1, 0},
        {"frequencies with P-delta, never amplified", 3, freq, 1, -1},
        {"spectral with P-delta", 4, spettro, 1, -1},
        {"spectral with P-delta, factor 3", 4, spettroQ, 1, -3},
        {"spectral, factor without P-delta", 4, soloQ, 1, 0},
        {"other code", 7, spettroQ, 1, 0},
    };
    Matrice<double> K(6, 6), G(6, 6);
    elastica(K);
    geometrica(G);
    for (const auto& c : casi) {
        Matrice<double> St;
        bool geoChiamata = false;
        MK_ElemGlobale(St, c.tipo, 1, 0, c.pd, elastica, [&](Matrice<double>& M) {
            geoChiamata = true;
            geometrica(M);
        });
        EXPECT_EQ(geoChiamata, c.g != 0) << c.nome;
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 6; ++j)
                EXPECT_NEAR(St(i, j), c.k * K(i, j) + c.g * G(i, j), 1e-12) << c.nome << " (" << i << "," << j << ")";
    }
}

TEST(RigidezzaElemento, EquivalentNodalLoadsAreTheReversedFixedEndReactionsInGlobalAxes) {
    const Vettore<double> R{1, 2, 3, 4, 5, 6};
    struct Caso { double c, s; std::vector<double> atteso; };
    const std::vector<Caso> casi = {
        {1, 0, {-1, -2, -3, -4, -5, -6}},
        {0, 1, {2, -1, -3, 5, -4, -6}},  // local x = global Y: N goes to -Y, V to +X
        {-1, 0, {1, 2, -3, 4, 5, -6}},
    };
    for (const auto& c : casi) {
        Vettore<double> F(1, 6);
        for (double& v : F) v = 99.0;
        VN_ElemGlobale(F, R, c.c, c.s);
        ASSERT_EQ(F.LBound(), 1);
        ASSERT_EQ(F.UBound(), 6);
        for (int i = 1; i <= 6; ++i) EXPECT_NEAR(F(i), c.atteso[i - 1], 1e-15) << c.c << "," << c.s << " " << i;
    }
    Vettore<double> F;
    VN_ElemGlobale(F, Vettore<double>{0, 0, 0, 0, 0, 0}, 0.6, 0.8);
    for (double v : F) EXPECT_EQ(v, 0.0);
}
