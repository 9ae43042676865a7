// The element's geometric stiffness: the consistent matrix of the cubic beam,
// the truss, the released and sprung beam (which must reduce to the
// consistent matrix with rigid ends), the amplification by q and the column
// choice by analysis type.
#include "MessaggiRegistrati.h"

#include "model/Elemento.h"
#include "model/RigidezzaGeometrica.h"
#include "model/StatoModello.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace brumak;

namespace {

constexpr double Rigido = -1;

DatiRigidezza Dati(double L, double EJ, int tipo, bool svincoli) {
    DatiRigidezza d;
    d.Luce = L;
    d.EA = 1e9;
    d.EJ = EJ;
    d.tipo = tipo;
    d.SvincoliPresenti = svincoli;
    return d;
}

Vettore<double> Codici(double a, double b, double c, double d, double e, double f) {
    return Vettore<double>{a, b, c, d, e, f};
}
Vettore<double> TuttiRigidi() { return Codici(Rigido, Rigido, Rigido, Rigido, Rigido, Rigido); }

// The consistent geometric matrix written out by hand: N/(30L) times the
// classic 4 x 4 block on v1, theta1, v2, theta2.
Matrice<double> Consistente(double N, double L) {
    Matrice<double> G(6, 6);
    const int idx[4] = {2, 3, 5, 6};
    const double B[4][4] = {{36, 3 * L, -36, 3 * L},
                            {3 * L, 4 * L * L, -3 * L, -L * L},
                            {-36, -3 * L, 36, -3 * L},
                            {3 * L, -L * L, -3 * L, 4 * L * L}};
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b) G(idx[a], idx[b]) = N / (30 * L) * B[a][b];
    return G;
}

void AttesaUguale(const Matrice<double>& G, const Matrice<double>& atteso, double tolRel) {
    double scala = 0;
    for (int j = 1; j <= 6; ++j)
        for (int i = 1; i <= 6; ++i) scala = std::max(scala, std::abs(atteso(i, j)));
    for (int j = 1; j <= 6; ++j)
        for (int i = 1; i <= 6; ++i)
            EXPECT_NEAR(G(i, j), atteso(i, j), tolRel * scala) << "entry " << i << "," << j;
}

} // namespace

TEST(RigidezzaGeometrica, BeamL2N30GivesTheConsistentValues) {
    Matrice<double> G;
    MKGeo_ElemLocale(G, Dati(2, 1e4, TipoBeam, false), 30, TuttiRigidi());
    EXPECT_DOUBLE_EQ(G(2, 2), 18);
    EXPECT_DOUBLE_EQ(G(2, 3), 3);
    EXPECT_DOUBLE_EQ(G(3, 3), 8);
    EXPECT_DOUBLE_EQ(G(3, 6), -2);
    EXPECT_DOUBLE_EQ(G(2, 5), -18);
    EXPECT_DOUBLE_EQ(G(5, 6), -3);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(G(1, i), 0);
        EXPECT_EQ(G(4, i), 0);
        for (int j = 1; j <= 6; ++j) EXPECT_EQ(G(i, j), G(j, i));
    }
    AttesaUguale(G, Consistente(30, 2), 1e-15);
}

TEST(RigidezzaGeometrica, RigidBodyRotationStoresNLTheta2) {
    // The second-order work of a rotated chord: d' G d = N L theta^2,
    // independent of EJ; a tension gives the opposite sign.
    for (double N : {250.0, -250.0}) {
        Matrice<double> G;
        const double L = 3, t = 0.01;
        MKGeo_ElemLocale(G, Dati(L, 2e6, TipoBeam, false), N, TuttiRigidi());
        const double d[7] = {0, 0, 0, t, 0, t * L, t};
        double lavoro = 0;
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 6; ++j) lavoro += d[i] * G(i, j) * d[j];
        EXPECT_NEAR(lavoro, N * L * t * t, 1e-12 * std::abs(N));
        EXPECT_EQ(G(2, 2) > 0, N > 0);
    }
}

TEST(RigidezzaGeometrica, TrussOnlyTransverseTermsWithOrWithoutReleases) {
    for (bool svincoli : {false, true}) {
        Matrice<double> G;
        const auto codici = svincoli ? Codici(Rigido, Rigido, 0, Rigido, 1e5, 0) : TuttiRigidi();
        MKGeo_ElemLocale(G, Dati(5, 1e4, TipoTruss, svincoli), 10, codici);
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 6; ++j) {
                const bool trasv = (i == 2 || i == 5) && (j == 2 || j == 5);
                const double atteso = trasv ? (i == j ? 2.0 : -2.0) : 0.0;
                EXPECT_DOUBLE_EQ(G(i, j), atteso) << i << "," << j << " releases " << svincoli;
            }
    }
}

TEST(RigidezzaGeometrica, TransverseReleaseKeepsRotationsOnly) {
    Matrice<double> G;
    MKGeo_ElemLocale(G, Dati(2, 1e4, TipoBeam, true), 6, Codici(Rigido, 0, Rigido, Rigido, Rigido, Rigido));
    EXPECT_DOUBLE_EQ(G(3, 3), 4);
    EXPECT_DOUBLE_EQ(G(6, 6), 4);
    EXPECT_DOUBLE_EQ(G(3, 6), 2);
    EXPECT_DOUBLE_EQ(G(6, 3), 2);
    for (int j = 1; j <= 6; ++j) {
        EXPECT_EQ(G(2, j), 0);
        EXPECT_EQ(G(5, j), 0);
        EXPECT_EQ(G(j, 2), 0);
        EXPECT_EQ(G(j, 5), 0);
    }
}

// A sliding end with rotational springs EJ / L at both ends (L = 2, N = 6):
// the member carries a constant moment, its flexibility L / EJ + 2 L / EJ,
// so each spring takes a third of a relative rotation and the member's end
// rotations are (2 t1 + t2) / 3 and (t1 + 2 t2) / 3. Its slope runs
// linearly between them: 1/2 N int v'^2 = N L / 6 (a^2 + a b + b^2) gives
// G(3,3) = G(6,6) = 28/9 and G(3,6) = 26/9. A rigid turn (t1 = t2) bends
// nothing and keeps N L = 12; opposite turns 4/9.
TEST(RigidezzaGeometrica, TransverseReleaseWithSpringsTurnsThroughThem) {
    const double L = 2, EJ = 1e4;
    Matrice<double> G;
    for (const auto& codici : {Codici(Rigido, 0, EJ / L, Rigido, Rigido, EJ / L),
                               Codici(Rigido, Rigido, EJ / L, Rigido, 0, EJ / L)}) {
        MKGeo_ElemLocale(G, Dati(L, EJ, TipoBeam, true), 6, codici);
        EXPECT_NEAR(G(3, 3), 28.0 / 9, 1e-12);
        EXPECT_NEAR(G(6, 6), 28.0 / 9, 1e-12);
        EXPECT_NEAR(G(3, 6), 26.0 / 9, 1e-12);
        EXPECT_NEAR(G(3, 3) + 2 * G(3, 6) + G(6, 6), 6 * L, 1e-12);
        EXPECT_NEAR(G(3, 3) - 2 * G(3, 6) + G(6, 6), 4.0 / 9, 1e-12);
        for (int j = 1; j <= 6; ++j) {
            EXPECT_EQ(G(2, j), 0);
            EXPECT_EQ(G(5, j), 0);
        }
    }
}

// A transverse spring k = 12 EJ / L^3 at the end, rotations held (L = 2,
// N = 10): a unit v2 of the node moves the member's end by the share of the
// spring in the series of spring and member (12 EJ / L^3 against the
// rotations held), 1/2, so the member's consistent G gives
// G(5,5) = 6 N / (5 L) / 4 = 1.5 (the chord of the nodes would give 6). A
// rigid turn of the nodes (0, 1, L, 1) loads no spring: N L = 20.
TEST(RigidezzaGeometrica, TransverseSpringTurnsTheMembersChordApart) {
    const double L = 2, EJ = 1e4, N = 10;
    Matrice<double> G;
    MKGeo_ElemLocale(G, Dati(L, EJ, TipoBeam, true), N, Codici(Rigido, Rigido, Rigido, Rigido, 12 * EJ / (L * L * L), Rigido));
    EXPECT_NEAR(G(5, 5), 1.5, 1e-12);
    EXPECT_NEAR(G(2, 2), 1.5, 1e-12);
    EXPECT_NEAR(G(2, 5), -1.5, 1e-12);
    const double u[7] = {0, 0, 0, 1, 0, L, 1};
    double e = 0;
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) e += u[i] * G(i, j) * u[j];
    EXPECT_NEAR(e, N * L, 1e-12);
}

TEST(RigidezzaGeometrica, ReleaseFormulationReducesToTheConsistentMatrix) {
    const double L = 4, EJ = 3e6, N = 5e4;
    // Rigid codes through the release formulation: exactly the beam's terms.
    Matrice<double> G;
    MKGeo_ElemLocale(G, Dati(L, EJ, TipoBeam, true), N, TuttiRigidi());
    AttesaUguale(G, Consistente(N, L), 1e-12);
    // Very stiff springs at every freedom: nearly the same.
    const double k = 1e12;
    MKGeo_ElemLocale(G, Dati(L, EJ, TipoBeam, true), N, Codici(k, k, k, k, k, k));
    AttesaUguale(G, Consistente(N, L), 1e-4);
}

TEST(RigidezzaGeometrica, PinnedEndRelease) {
    // A hinge at the start: a propped cantilever's chord rotation term
    // d' G d = N L theta^2 still holds for the rigid rotation about the hinge.
    const double L = 2.5, EJ = 1e6, N = 1e3, t = 1e-3;
    Matrice<double> G;
    MKGeo_ElemLocale(G, Dati(L, EJ, TipoBeam, true), N, Codici(Rigido, Rigido, 0, Rigido, Rigido, Rigido));
    const double d[7] = {0, 0, 0, 0, 0, t * L, t};
    double lavoro = 0;
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) lavoro += d[i] * G(i, j) * d[j];
    EXPECT_NEAR(lavoro, N * L * t * t, 1e-9 * N * L * t * t);
    for (int j = 1; j <= 6; ++j) EXPECT_NEAR(G(3, j), 0, 1e-9 * N);
}

TEST(RigidezzaGeometrica, ModeFactorOnlyForTheBeamWithoutReleases) {
    Matrice<double> G1, G25, T1, T25;
    MKGeo_ElemLocale(G1, Dati(3, 1e5, TipoBeam, false), 100, TuttiRigidi(), 1.0);
    MKGeo_ElemLocale(G25, Dati(3, 1e5, TipoBeam, false), 100, TuttiRigidi(), 2.5);
    MKGeo_ElemLocale(T1, Dati(3, 1e5, TipoTruss, false), 100, TuttiRigidi(), 1.0);
    MKGeo_ElemLocale(T25, Dati(3, 1e5, TipoTruss, false), 100, TuttiRigidi(), 2.5);
    for (int j = 1; j <= 6; ++j)
        for (int i = 1; i <= 6; ++i) {
            EXPECT_DOUBLE_EQ(G25(i, j), 2.5 * G1(i, j));
            EXPECT_DOUBLE_EQ(T25(i, j), T1(i, j));
        }
}

TEST(RigidezzaGeometrica, MoltiplicaByAnalysisType) {
    struct Caso {
        int tipo;
        float q2, qf, qs;
        double atteso;
    } casi[] = {
        {AnalisiSecondoOrdine, 3, 7, 7, 3},  {AnalisiSecondoOrdine, 0.5f, 7, 7, 1},
        {AnalisiSecondoOrdine, 0, 7, 7, 1},  {AnalisiFrequenze, 7, 2, 7, 2},
        {AnalisiSpettrale, 7, 7, 4, 4},      {AnalisiBuckling, 3, 3, 3, 1},
    };
    for (const auto& c : casi) {
        Matrice<double> G;
        MKGeo_ElemLocale(G, Dati(2, 1e4, TipoBeam, false), 30, TuttiRigidi());
        MoltiplicaMKGeo(G, c.tipo, c.q2, c.qf, c.qs);
        EXPECT_DOUBLE_EQ(G(2, 2), 18 * c.atteso) << "type " << c.tipo;
        EXPECT_DOUBLE_EQ(G(3, 6), -2 * c.atteso) << "type " << c.tipo;
    }
}

TEST(RigidezzaGeometrica, ColumnByAnalysisType) {
    test::MessaggiRegistrati msg;
    auto& s = Stato();
    s.Azzera();
    s.iLoadCaseBuckling = 2;
    s.iLoadCaseSecondoOrdine = 3;
    s.iLoadCasePDeltaFrequenze = 4;
    s.iLoadCasePDeltaSpettrale = 5;
    s.iResultsCase = 6;
    Elemento e;
    const int attese[][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {-1, 6}};
    for (const auto& a : attese) {
        s.TipoAnalisi = a[0];
        EXPECT_EQ(e.MKGeo(), a[1]);
    }
    EXPECT_TRUE(msg.registro.empty());
    s.TipoAnalisi = 0;
    EXPECT_EQ(e.MKGeo(), 0);
    EXPECT_EQ(msg.Testi(), QStringList{QStringLiteral("TipoAnalisi = 0 non previsto in MKGeo")});
    s.Azzera();
}
