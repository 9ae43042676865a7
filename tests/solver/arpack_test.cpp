// The eigen driver on small matrices whose eigenpairs are known in closed
// form: the NCV rule, the capping at the mass count with the extra mode from
// a second run, the one-mass solution, the residual test with its eigenvector
// alignment, the error texts, and the banded problem against the same
// problem held full.
#include "MessaggiRegistrati.h"

#include "common/MessaggiLingua.h"
#include "solver/Arpack.h"
#include "solver/Lapack.h"
#include "solver/SistemaGlobale.h"
#include "solver/ThreadBlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace brumak;

namespace {

// The tridiagonal (-1, 4, -1) of order 3: eigenvalues 4 - sqrt2, 4, 4 + sqrt2.
Matrice<double> Tridiagonale() {
    Matrice<double> K(3, 3);
    for (int i = 1; i <= 3; ++i) K(i, i) = 4;
    K(1, 2) = K(2, 1) = K(2, 3) = K(3, 2) = -1;
    return K;
}

Matrice<double> Diagonale(std::initializer_list<double> v) {
    const int n = static_cast<int>(v.size());
    Matrice<double> M(n, n);
    int i = 1;
    for (double a : v) M(i, i) = a, ++i;
    return M;
}

} // namespace

TEST(Arpack, NcvRule) {
    EXPECT_EQ(CalcolaNcv(3, 2), 3);
    EXPECT_EQ(CalcolaNcv(10, 2), 5);
    EXPECT_EQ(CalcolaNcv(4, 1), 4);
    EXPECT_EQ(CalcolaNcv(100, 10), 21);
    EXPECT_EQ(CalcolaNcv(100, 2), 5);
}

TEST(Arpack, CappingAtTheMassCount) {
    test::MessaggiRegistrati msg;
    struct Caso {
        int modi, masse, nevAtteso, ncvAtteso, modiAttesi;
        bool box;
    } casi[] = {{3, 3, 2, 3, 3, false}, {6, 3, 2, 3, 3, true}, {2, 10, 2, 5, 2, false}};
    for (const auto& c : casi) {
        msg.registro.clear();
        int modi = c.modi, nev = c.modi, ncv = CalcolaNcv(c.masse, c.modi);
        ControllaNumeroModi(modi, c.masse, nev, ncv);
        EXPECT_EQ(nev, c.nevAtteso);
        EXPECT_EQ(ncv, c.ncvAtteso);
        EXPECT_EQ(modi, c.modiAttesi);
        EXPECT_EQ(msg.registro.size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(msg.registro[0].testo, MsgNumeroModi(3));
            EXPECT_EQ(msg.registro[0].stile, vbInformation);
        }
    }
}

// As many modes as masses: the basis reaches the mass count, so the driver
// solves densely (the shift stays); the library's route alone gets the last
// mode from a second run shifted to the largest of the first plus its
// hundredth.
TEST(Arpack, AsManyModesAsMassesDenseOrFromASecondRun) {
    for (bool denso : {true, false}) {
        SCOPED_TRACE(denso ? "dense" : "library");
        test::MessaggiRegistrati msg;
        const Matrice<double> K = Tridiagonale(), M = Diagonale({1, 1, 1});
        ProblemaDenso P(K, M, 3);
        int modi = 3, info = 1, trovati = 0;
        double sigma = 0;
        Vettore<double> lambda;
        Matrice<double> X;
        if (denso) CalcolaAutovaloriArpack(3, 3, modi, P, lambda, X, sigma, 3, info, trovati);
        else CalcolaAutovaloriArpackIterativo(3, 3, modi, P, lambda, X, sigma, 3, info, trovati);
        ASSERT_EQ(info, 0) << TestoErroreArpack(info).toStdString();
        ASSERT_EQ(trovati, 3);
        EXPECT_TRUE(msg.registro.empty());
        const double r2 = std::sqrt(2.0);
        const double attesi[] = {4 - r2, 4, 4 + r2};
        for (int i = 1; i <= 3; ++i) EXPECT_NEAR(lambda(i), attesi[i - 1], 1e-9);
        EXPECT_NEAR(sigma, denso ? 0 : 4.04, 1e-9);
        // Column i is the mode of lambda(i), unit in M: K x = lambda x.
        for (int m = 1; m <= 3; ++m) {
            double norma = 0;
            for (int i = 1; i <= 3; ++i) {
                double kx = 0;
                for (int j = 1; j <= 3; ++j) kx += K(i, j) * X(j, m);
                EXPECT_NEAR(kx, lambda(m) * X(i, m), 1e-8);
                norma += X(i, m) * X(i, m);
            }
            EXPECT_NEAR(norma, 1, 1e-8);
        }
        // K and M untouched.
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) {
                EXPECT_EQ(K(i, j), Tridiagonale()(i, j));
                EXPECT_EQ(M(i, j), i == j ? 1.0 : 0.0);
            }
    }
}

TEST(Arpack, MoreModesThanMassesGivesTheBoxAndAsManyAsMasses) {
    test::MessaggiRegistrati msg;
    ProblemaDenso P(Tridiagonale(), Diagonale({2, 2, 2}), 3);
    int modi = 5, info = 0, trovati = 0;
    double sigma = 0;
    Vettore<double> lambda;
    Matrice<double> X;
    CalcolaAutovaloriArpack(3, 3, modi, P, lambda, X, sigma, 3, info, trovati);
    ASSERT_EQ(info, 0);
    EXPECT_EQ(modi, 3);
    EXPECT_EQ(trovati, 3);
    EXPECT_EQ(msg.Testi(), QStringList{MsgNumeroModi(3)});
    EXPECT_NEAR(lambda(1), (4 - std::sqrt(2.0)) / 2, 1e-9);
    EXPECT_NEAR(lambda(3), (4 + std::sqrt(2.0)) / 2, 1e-9);
}

TEST(Arpack, OneMassNeverCallsTheLibrary) {
    // Mass 2 at freedom 3 only: lambda = 1 / (m (K^-1)_33); for the
    // tridiagonal (K^-1)_33 = 15/56.
    test::MessaggiRegistrati msg;
    ProblemaDenso P(Tridiagonale(), Diagonale({0, 0, 2}), 3);
    int modi = 1, info = 7, trovati = 0;
    double sigma = 0;
    Vettore<double> lambda;
    Matrice<double> X;
    CalcolaAutovaloriArpack(1, 3, modi, P, lambda, X, sigma, 3, info, trovati);
    ASSERT_EQ(info, 0);
    ASSERT_EQ(trovati, 1);
    EXPECT_NEAR(lambda(1), 56.0 / 30.0, 1e-12);
    // Normalised on the diagonal of M: 2 x3^2 = 1.
    EXPECT_NEAR(2 * X(3, 1) * X(3, 1), 1, 1e-12);
    EXPECT_EQ(sigma, 0);
}

// Small pencils whose basis reaches the mass count, solved densely against
// their closed forms.
// - The tridiagonal with masses 1, 0, 2: freedom 2 has no mass and is
//   condensed, K* = [15/4 -1/4; -1/4 15/4] on freedoms 1 and 3 with
//   M* = diag(1, 2): 2 l^2 - 45/4 l + 14 = 0, l = (45/4 -+ sqrt(233/16)) / 4;
//   row 2 of K x = l M x gives x2 = (x1 + x3) / 4.
// - K = diag(3, 10, 40) against B = diag(1, -2, 4), indefinite as a
//   geometric stiffness: l = 3, -5, 10. The modes are those the library's
//   run picks: nearest above the shift first by 1/(l - sigma) (mode 3) or
//   l/(l - sigma) (mode 4), so -5 only when all three are asked for.
TEST(Arpack, DenseSolveGivesTheClosedFormsOfSmallPencils) {
    const double r = std::sqrt(233.0 / 16);
    struct Caso {
        const char* nome;
        Matrice<double> K, B;
        int masse, modi, mode;
        double sigma;
        std::vector<double> attesi;
    } casi[] = {
        {"massless freedom", Tridiagonale(), Diagonale({1, 0, 2}), 2, 2, 3, 0, {(11.25 - r) / 4, (11.25 + r) / 4}},
        {"indefinite B, mode 4", Diagonale({3, 10, 40}), Diagonale({1, -2, 4}), 3, 2, 4, 1, {3, 10}},
        {"indefinite B, mode 3", Diagonale({3, 10, 40}), Diagonale({1, -2, 4}), 3, 2, 3, 0, {3, 10}},
        {"indefinite B, all", Diagonale({3, 10, 40}), Diagonale({1, -2, 4}), 3, 3, 4, 1, {-5, 3, 10}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        test::MessaggiRegistrati msg;
        ProblemaDenso P(c.K, c.B, 3);
        int modi = c.modi, info = 0, trovati = 0;
        double sigma = c.sigma;
        Vettore<double> lambda;
        Matrice<double> X;
        CalcolaAutovaloriArpack(c.masse, 3, modi, P, lambda, X, sigma, c.mode, info, trovati);
        ASSERT_EQ(info, 0) << TestoErroreArpack(info).toStdString();
        ASSERT_EQ(trovati, static_cast<int>(c.attesi.size()));
        EXPECT_EQ(sigma, c.sigma);
        for (int m = 1; m <= trovati; ++m) {
            SCOPED_TRACE(m);
            EXPECT_NEAR(lambda(m), c.attesi[static_cast<std::size_t>(m - 1)], 1e-12 * std::abs(lambda(m)));
            // An eigenpair, normalised as the library's: |x' B x| = 1 in mode 3, x' K x = 1 in mode 4.
            double xBx = 0, xKx = 0;
            for (int i = 1; i <= 3; ++i) {
                double kx = 0, bx = 0;
                for (int j = 1; j <= 3; ++j) kx += c.K(i, j) * X(j, m), bx += c.B(i, j) * X(j, m);
                EXPECT_NEAR(kx, lambda(m) * bx, 1e-12 * (std::abs(kx) + 1));
                xBx += X(i, m) * bx;
                xKx += X(i, m) * kx;
            }
            EXPECT_NEAR(c.mode == 3 ? std::abs(xBx) : xKx, 1, 1e-12);
        }
        if (std::string(c.nome) == "massless freedom")
            for (int m = 1; m <= 2; ++m) EXPECT_NEAR(X(2, m), (X(1, m) + X(3, m)) / 4, 1e-12);
    }
}

TEST(Arpack, BucklingModeFindsTheSameFactors) {
    // K x = lambda B x with B = diag(1, 2, 4), in mode 4 (B need not be
    // definite there) against the closed form of the 3 x 3 pencil.
    test::MessaggiRegistrati msg;
    const Matrice<double> K = Diagonale({3, 10, 40}), B = Diagonale({1, 2, 4});
    ProblemaDenso P(K, B, 3);
    int modi = 2, info = 0, trovati = 0;
    double sigma = 1;
    Vettore<double> lambda;
    Matrice<double> X;
    CalcolaAutovaloriArpack(3, 3, modi, P, lambda, X, sigma, 4, info, trovati);
    ASSERT_EQ(info, 0) << TestoErroreArpack(info).toStdString();
    ASSERT_EQ(trovati, 2);
    EXPECT_NEAR(lambda(1), 3, 1e-8);
    EXPECT_NEAR(lambda(2), 5, 1e-8);
    EXPECT_GT(std::abs(X(1, 1)), 0.1);
    EXPECT_NEAR(X(2, 1), 0, 1e-8);
    EXPECT_NEAR(X(3, 1), 0, 1e-8);
}

TEST(Arpack, ResidualTestKeepsVectorsAligned) {
    // Mode 3 of 5 over the limit: 1, 2, 4, 5 stay, each with its own column.
    Vettore<double> lambda{1, 2, 3, 4, 5};
    Vettore<double> residui{0.001, 0.0, 0.5, 0.009, 0.01};
    Matrice<double> X(2, 5);
    for (int m = 1; m <= 5; ++m) X(1, m) = X(2, m) = 10 * m;
    int trovati = 5, info = 0;
    FiltraAutovalori(lambda, residui, X, trovati, info);
    EXPECT_EQ(info, 0);
    ASSERT_EQ(trovati, 4);
    const double attesi[] = {1, 2, 4, 5};
    for (int m = 1; m <= 4; ++m) {
        EXPECT_EQ(lambda(m), attesi[m - 1]);
        EXPECT_EQ(X(1, m), 10 * attesi[m - 1]);
    }
    // A non-finite residual counts as over the limit.
    Vettore<double> l2{1, 2};
    Vettore<double> r2{0.0, std::numeric_limits<double>::quiet_NaN()};
    Matrice<double> X2(1, 2);
    trovati = 2;
    FiltraAutovalori(l2, r2, X2, trovati, info);
    EXPECT_EQ(trovati, 1);
}

TEST(Arpack, FirstModeOverTheLimitFailsAll) {
    Vettore<double> lambda{1, 2, 3};
    Vettore<double> residui{0.02, 0.0, 0.0};
    Matrice<double> X(2, 3);
    int trovati = 3, info = 0;
    FiltraAutovalori(lambda, residui, X, trovati, info);
    EXPECT_EQ(trovati, 0);
    EXPECT_EQ(info, -100);
    EXPECT_EQ(TestoErroreArpack(info), QStringLiteral("errore! info = -100\r\nNo mode has converged."));
}

TEST(Arpack, ErrorTexts) {
    EXPECT_EQ(TestoErroreArpack(-3),
              QStringLiteral("errore! info = -3\r\nNCV must be greater than NEV and less than or equal to N."));
    EXPECT_EQ(TestoErroreArpack(-9), QStringLiteral("errore! info = -9\r\nStarting vector is zero."));
    EXPECT_TRUE(TestoErroreArpack(-9999).startsWith(
        QStringLiteral("errore! info = -9999\r\nCould not build an Arnoldi factorization. IPARAM(5) returns the "
                       "size of the current Arnoldi factorization. The user")));
    EXPECT_EQ(TestoErroreArpack(1), QStringLiteral("errore! info = 1"));
}

TEST(Arpack, BandedProblemMatchesTheFullOneAndLeavesTheStoreUnchanged) {
    // A chain of 5 nodes (15 freedoms): springs between neighbours on every
    // freedom, node 1 restrained, lumped masses 1..; the same pencil full.
    SistemaGlobale K;
    std::vector<Collegamento> c;
    for (int i = 1; i < 5; ++i) c.emplace_back(i, i + 1);
    K.Dimensiona(5, c, 1);
    for (int i = 1; i < 5; ++i)
        for (int d = 0; d < 3; ++d) {
            const int a = 3 * (i - 1) + 1 + d, b = 3 * i + 1 + d;
            const double k = 100.0 * (i + d);
            K.AggiungiMK(a, a, k);
            K.AggiungiMK(b, b, k);
            K.AggiungiMK(a, b, -k);
        }
    for (int d = 1; d <= 3; ++d) K.InserisciVincolo(d, 0.0);
    std::vector<double> massa(15, 0.0);
    std::vector<int> gdl;
    for (int g = 4; g <= 15; ++g) {
        massa[static_cast<std::size_t>(g - 1)] = 1.0 + 0.1 * g;
        gdl.push_back(g);
    }
    Matrice<double> Kd(12, 12), Md(12, 12);
    for (int i = 1; i <= 12; ++i) {
        Md(i, i) = massa[static_cast<std::size_t>(i + 2)];
        for (int j = 1; j <= 12; ++j) Kd(i, j) = K.MK(i + 3, j + 3);
    }
    const double k77 = K.MK(7, 7), k47 = K.MK(4, 7);

    ProblemaBanda Pb(K, massa, gdl);
    ProblemaDenso Pd(Kd, Md, 12);
    int mb = 4, md = 4, ib = 0, id = 0, nb = 0, nd = 0;
    double sb = 0, sd = 0;
    Vettore<double> lb, ld;
    Matrice<double> Xb, Xd;
    CalcolaAutovaloriArpack(12, 12, mb, Pb, lb, Xb, sb, 3, ib, nb);
    CalcolaAutovaloriArpack(12, 12, md, Pd, ld, Xd, sd, 3, id, nd);
    ASSERT_EQ(ib, 0);
    ASSERT_EQ(id, 0);
    ASSERT_EQ(nb, 4);
    ASSERT_EQ(nd, 4);
    for (int m = 1; m <= 4; ++m) {
        EXPECT_NEAR(lb(m), ld(m), 1e-9 * ld(m));
        for (int i = 1; i <= 12; ++i) EXPECT_NEAR(std::abs(Xb(i, m)), std::abs(Xd(i, m)), 1e-7);
    }
    EXPECT_EQ(K.MK(7, 7), k77);
    EXPECT_EQ(K.MK(4, 7), k47);
    EXPECT_TRUE(K.IsGdlVincolato(1));
}

TEST(Arpack, BandedProductsAndShiftedSolvesMatchTheFullMatrices) {
    // Five nodes linked out of order (RCM renumbers them), every freedom
    // coupled to every freedom of a linked node; node 3 restrained. B is an
    // indefinite banded matrix, as a geometric stiffness is; the second shift
    // makes K - sigma B indefinite.
    SistemaGlobale K, B;
    const std::vector<Collegamento> c = {{1, 5}, {5, 2}, {2, 4}, {4, 3}};
    K.Dimensiona(5, c, 1);
    B.DimensionaCome(K, 1);
    auto valore = [](int a, int b, double s) { return s * std::cos(0.7 * a + 1.3 * b); };
    for (int n = 1; n <= 5; ++n)
        for (int d = 0; d < 3; ++d) {
            K.AggiungiMK(3 * n - 2 + d, 3 * n - 2 + d, 1000.0);
            B.AggiungiMK(3 * n - 2 + d, 3 * n - 2 + d, (d == 1 ? -2.0 : 3.0));
        }
    for (const auto& l : c)
        for (int p = 0; p < 3; ++p)
            for (int q = 0; q < 3; ++q) {
                const int a = 3 * l.first - 2 + p, b = 3 * l.second - 2 + q;
                K.AggiungiMK(a, b, valore(a, b, 40.0));
                B.AggiungiMK(a, b, valore(b, a, 1.0));
            }
    for (int g = 7; g <= 9; ++g) {
        K.InserisciVincolo(g, 0.0);
        B.InserisciVincolo(g, 0.0, true);
    }
    std::vector<int> gdl;
    for (int g = 1; g <= 15; ++g)
        if (g < 7 || g > 9) gdl.push_back(g);
    const int n = static_cast<int>(gdl.size());
    Matrice<double> Kd(n, n), Bd(n, n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            Kd(i, j) = K.MK(gdl[i - 1], gdl[j - 1]);
            Bd(i, j) = B.MK(gdl[i - 1], gdl[j - 1]);
        }
    ProblemaBanda Pb(K, B, gdl);
    ProblemaDenso Pd(Kd, Bd, n);
    for (int i = 1; i <= n; ++i) EXPECT_EQ(Pb.DiagonaleB(i), Bd(i, i));
    std::vector<double> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = 1.0 + 0.37 * i - 0.05 * i * i;
    std::vector<double> yb(x.size()), yd(x.size());
    Pb.MoltiplicaK(x.data(), yb.data());
    Pd.MoltiplicaK(x.data(), yd.data());
    for (int i = 0; i < n; ++i) EXPECT_NEAR(yb[i], yd[i], 1e-9 * std::abs(yd[i]) + 1e-9);
    Pb.MoltiplicaB(x.data(), yb.data());
    Pd.MoltiplicaB(x.data(), yd.data());
    for (int i = 0; i < n; ++i) EXPECT_NEAR(yb[i], yd[i], 1e-12 * std::abs(yd[i]) + 1e-12);

    // K is diagonally dominant (1000 against at most 6 x 40 off the diagonal):
    // K - B is positive definite. K - 2000 B has diagonal terms of both signs.
    for (double s : {1.0, 2000.0}) {
        ASSERT_TRUE(Pb.FattorizzaSpostato(s));
        ASSERT_TRUE(Pd.FattorizzaSpostato(s));
        yb = x;
        yd = x;
        Pb.RisolviSpostato(yb.data());
        Pd.RisolviSpostato(yd.data());
        for (int i = 0; i < n; ++i) EXPECT_NEAR(yb[i], yd[i], 1e-9 * std::abs(yd[i]) + 1e-12) << "shift " << s;
    }
}

namespace brumak {
namespace {

// Five nodes linked in the program's order (the band keeps it) or out of it
// (RCM renumbers them); every freedom coupled to every freedom of a linked
// node, a few couplings exactly zero; node 3 restrained. K is diagonally
// dominant, B indefinite as a geometric stiffness is.
struct CoppiaProva {
    std::vector<Collegamento> c;
    void K(SistemaGlobale& K) const {
        K.Dimensiona(5, c, 1);
        Riempi(K, 1000.0, 40.0, false);
        for (int g = 7; g <= 9; ++g) K.InserisciVincolo(g, 0.0);
    }
    void B(SistemaGlobale& B) const {
        Riempi(B, 3.0, 1.0, true);
        for (int g = 7; g <= 9; ++g) B.InserisciVincolo(g, 0.0, true);
    }
    void Riempi(SistemaGlobale& S, double diagonale, double scala, bool geometrica) const {
        for (int g = 1; g <= 15; ++g) S.AggiungiMK(g, g, geometrica && g % 3 == 2 ? -2.0 : diagonale);
        for (const auto& l : c)
            for (int p = 0; p < 3; ++p)
                for (int q = 0; q < 3; ++q) {
                    const int a = 3 * l.first - 2 + p, b = 3 * l.second - 2 + q;
                    if (p == 1 && q == 2) continue; // an exact zero between linked nodes
                    S.AggiungiMK(a, b, scala * std::cos(geometrica ? 0.7 * b + 1.3 * a : 0.7 * a + 1.3 * b));
                }
    }
    static std::vector<int> Liberi() {
        std::vector<int> gdl;
        for (int g = 1; g <= 15; ++g)
            if (g < 7 || g > 9) gdl.push_back(g);
        return gdl;
    }
};

// The products on the kept terms against the full matrix, in both band
// orders; and the buckling's one store (K given by its kept terms, B and
// then K - sigma B in K's own store) against two stores, to the last bit.
TEST(Arpack, KeptTermsAndOneStoreGiveTheOperatorsOfTheFullMatrices) {
    const std::vector<std::pair<const char*, CoppiaProva>> casi = {
        {"program order", {{{1, 2}, {2, 3}, {3, 4}, {4, 5}}}},
        {"renumbered", {{{1, 5}, {5, 2}, {2, 4}, {4, 3}}}},
    };
    for (const auto& [nome, prova] : casi) {
        SCOPED_TRACE(nome);
        const std::vector<int> gdl = CoppiaProva::Liberi();
        const int n = static_cast<int>(gdl.size());
        SistemaGlobale K, B, Kuno;
        prova.K(K);
        EXPECT_EQ(K.OrdineProgramma(), std::string(nome) == "program order");
        B.DimensionaCome(K, 1);
        prova.B(B);
        Matrice<double> Kd(n, n), Bd(n, n);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) {
                Kd(i, j) = K.MK(gdl[i - 1], gdl[j - 1]);
                Bd(i, j) = B.MK(gdl[i - 1], gdl[j - 1]);
            }
        EXPECT_EQ(Kd(2, 6), 0.0); // freedom 2 against 6: a zero coupling
        std::size_t nonNulli = 0;
        for (int i = 1; i <= n; ++i)
            for (int j = i; j <= n; ++j) nonNulli += Kd(i, j) != 0.0 || i == j;
        EXPECT_EQ(ProdottoSparso(K, gdl).Termini(), nonNulli);

        prova.K(Kuno);
        ProdottoSparso Ks(Kuno, gdl);
        Kuno.AzzeraMK();
        EXPECT_EQ(Kuno.MK(4, 4), 0.0);
        prova.B(Kuno);
        ProblemaBanda due(K, B, gdl), uno(std::move(Ks), Kuno, gdl);
        ProblemaDenso denso(Kd, Bd, n);

        std::vector<double> x(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = 1.0 + 0.37 * i - 0.05 * i * i;
        std::vector<double> y1(x.size()), y2(x.size()), yd(x.size());
        for (int i = 1; i <= n; ++i) EXPECT_EQ(uno.DiagonaleB(i), Bd(i, i));
        for (bool conK : {true, false}) {
            SCOPED_TRACE(conK ? "K x" : "B x");
            if (conK) {
                uno.MoltiplicaK(x.data(), y1.data());
                due.MoltiplicaK(x.data(), y2.data());
                denso.MoltiplicaK(x.data(), yd.data());
            } else {
                uno.MoltiplicaB(x.data(), y1.data());
                due.MoltiplicaB(x.data(), y2.data());
                denso.MoltiplicaB(x.data(), yd.data());
            }
            for (int i = 0; i < n; ++i) {
                EXPECT_EQ(y1[i], y2[i]);
                EXPECT_NEAR(y1[i], yd[i], 1e-12 * std::abs(yd[i]) + 1e-12);
            }
        }
        // Unshifted, shifted below the first factor, and indefinite.
        for (double s : {0.0, 1.0, 2000.0}) {
            ASSERT_TRUE(uno.FattorizzaSpostato(s));
            ASSERT_TRUE(due.FattorizzaSpostato(s));
            ASSERT_TRUE(denso.FattorizzaSpostato(s));
            y1 = y2 = yd = x;
            uno.RisolviSpostato(y1.data());
            due.RisolviSpostato(y2.data());
            denso.RisolviSpostato(yd.data());
            for (int i = 0; i < n; ++i) {
                EXPECT_EQ(y1[i], y2[i]) << "shift " << s;
                EXPECT_NEAR(y1[i], yd[i], 1e-9 * std::abs(yd[i]) + 1e-12) << "shift " << s;
            }
        }

        // Diagonal masses with K - sigma M written into K's own store.
        std::vector<double> massa(15, 0.0);
        for (int g : gdl) massa[static_cast<std::size_t>(g - 1)] = 1.0 + 0.1 * g;
        SistemaGlobale Kmasse;
        prova.K(Kmasse);
        ProblemaBanda proprio(K, massa, gdl), inK(Kmasse, massa, gdl, &Kmasse);
        for (double s : {0.0, 50.0}) {
            ASSERT_TRUE(proprio.FattorizzaSpostato(s));
            ASSERT_TRUE(inK.FattorizzaSpostato(s));
            y1 = y2 = x;
            proprio.RisolviSpostato(y1.data());
            inK.RisolviSpostato(y2.data());
            for (int i = 0; i < n; ++i) EXPECT_EQ(y1[i], y2[i]) << "mass shift " << s;
        }
    }
}

} // namespace
} // namespace brumak

namespace {

// Two uncoupled copies of the end rotations of a pinned column (EI/L = 1,
// P L = 1) and an axial freedom each with no geometric term:
// K = [4 2; 2 4], B = [4 -1; -1 4] / 30 per column, so lambda = 12 for the
// shape (1, -1) and 60 for (1, 1), each twice. Four freedoms carry B terms.
std::pair<Matrice<double>, Matrice<double>> ColonneGemelle() {
    Matrice<double> K(6, 6), B(6, 6);
    for (int c = 0; c < 2; ++c) {
        const int a = 3 * c + 1, b = 3 * c + 2, y = 3 * c + 3;
        K(a, a) = K(b, b) = 4;
        K(a, b) = K(b, a) = 2;
        B(a, a) = B(b, b) = 4.0 / 30;
        B(a, b) = B(b, a) = -1.0 / 30;
        K(y, y) = 100;
    }
    return {K, B};
}

} // namespace

// The extra mode of the second run is taken only when it lies above the
// largest of the first run and is not one of its modes; otherwise it is left
// out, and the count check has the problem solved again: densely, or by the
// library on the part K-orthogonal to the modes found, where the other copy
// of a repeated eigenvalue lies. By both routes, for every number of modes
// asked and on every run, the modes are the lowest of 12, 12, 60, 60, in
// order, each its own eigenpair.
TEST(Arpack, ExtraModeIsNeverARepeatOfOneFound) {
    test::MessaggiRegistrati msg;
    const auto [K, B] = ColonneGemelle();
    const double tutti[] = {12, 12, 60, 60};
    for (bool denso : {false, true})
        for (int mode : {3, 4})
            for (int richiesti = 1; richiesti <= 4; ++richiesti)
                for (int run = 1; run <= 3; ++run) {
                    SCOPED_TRACE(testing::Message() << (denso ? "dense" : "library") << " mode " << mode << ", "
                                                    << richiesti << " modes, run " << run);
                    ProblemaDenso P(K, B, 6);
                    int modi = richiesti, info = 0, trovati = 0, mancanti = 0;
                    double sigma = mode == 3 ? 0 : 1;
                    Vettore<double> lambda;
                    Matrice<double> X;
                    if (denso) CalcolaAutovaloriArpack(4, 6, modi, P, lambda, X, sigma, mode, info, trovati, &mancanti);
                    else CalcolaAutovaloriArpackIterativo(4, 6, modi, P, lambda, X, sigma, mode, info, trovati, &mancanti);
                    ASSERT_EQ(info, 0) << TestoErroreArpack(info, mancanti).toStdString();
                    ASSERT_EQ(trovati, richiesti);
                    for (int k = 1; k <= trovati; ++k) {
                        SCOPED_TRACE(k);
                        const double l = lambda(k);
                        EXPECT_NEAR(l, tutti[k - 1], 1e-9 * tutti[k - 1]);
                        // Its own eigenpair (to the library's tolerance), and
                        // K-orthogonal to every other kept.
                        double r2 = 0, kx2 = 0, bx2 = 0;
                        for (int i = 1; i <= 6; ++i) {
                            double kx = 0, bx = 0;
                            for (int j = 1; j <= 6; ++j) kx += K(i, j) * X(j, k), bx += B(i, j) * X(j, k);
                            r2 += (kx - l * bx) * (kx - l * bx);
                            kx2 += kx * kx;
                            bx2 += bx * bx;
                        }
                        EXPECT_LT(std::sqrt(r2), 1e-6 * (std::sqrt(kx2) + l * std::sqrt(bx2)));
                        for (int q = 1; q < k; ++q) {
                            double kqk = 0, kqq = 0, kkk = 0;
                            for (int i = 1; i <= 6; ++i)
                                for (int j = 1; j <= 6; ++j) {
                                    kqk += X(i, q) * K(i, j) * X(j, k);
                                    kqq += X(i, q) * K(i, j) * X(j, q);
                                    kkk += X(i, k) * K(i, j) * X(j, k);
                                }
                            EXPECT_LT(std::abs(kqk), 1e-6 * std::sqrt(kqq * kkk)) << "modes " << q << " and " << k;
                        }
                    }
                }
    EXPECT_TRUE(msg.registro.empty()) << msg.Testi().join(" | ").toStdString();
}

namespace {

// K = tridiag(-1, 2, -1) of order 8 against B = I: lambda_k = 2 - 2 cos(k pi / 9).
double Corda(int k) { return 2 - 2 * std::cos(k * std::numbers::pi / 9); }

Matrice<double> Corda8() {
    Matrice<double> K(8, 8);
    for (int i = 1; i <= 8; ++i) {
        K(i, i) = 2;
        if (i > 1) K(i, i - 1) = K(i - 1, i) = -1;
    }
    return K;
}

} // namespace

// The count check on lists of modes that a run could have returned: the
// eigenvalues below the last one found, counted by the inertia of
// K - lambda B, against the modes found.
TEST(Arpack, CountCheckFindsModesMissingOrFalse) {
    ProblemaDenso P(Corda8(), Diagonale({1, 1, 1, 1, 1, 1, 1, 1}), 8);
    ASSERT_TRUE(P.FattorizzaSpostato(0));
    const double l4 = Corda(4);
    struct Caso {
        const char* nome;
        std::vector<double> trovati;
        int richiesti, atteso;
    } casi[] = {
        {"all five", {Corda(1), Corda(2), Corda(3), Corda(4), Corda(5)}, 5, 0},
        {"third lost, four of five", {Corda(1), Corda(2), Corda(4), Corda(5)}, 5, 1},
        {"third lost, four asked", {Corda(1), Corda(2), Corda(4), Corda(5)}, 4, 1},
        {"second and third lost", {Corda(1), Corda(4), Corda(5)}, 3, 2},
        {"the last one twice", {Corda(1), Corda(2), Corda(3), Corda(4), Corda(4)}, 5, -1},
        {"a false factor just below the last", {Corda(1), Corda(2), Corda(3), l4 * (1 - 1e-3), l4}, 5, -1},
        {"a factor beyond all but the first four", {Corda(1), Corda(2), Corda(3), Corda(4), 10}, 5, 4},
        {"fewer found than asked, none lost", {Corda(1), Corda(2)}, 5, 0},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        Vettore<double> lambda(1, static_cast<int>(c.trovati.size()));
        for (std::size_t k = 0; k < c.trovati.size(); ++k) lambda(static_cast<int>(k) + 1) = c.trovati[k];
        EXPECT_EQ(ModiMancanti(P, lambda, static_cast<int>(c.trovati.size()), 0, c.richiesti), c.atteso);
    }
    // The texts of a failed count.
    EXPECT_EQ(TestoErroreArpack(CodiceConteggioModi, 1),
              QStringLiteral("errore! info = -102\r\n1 mode below the last one found is missing."));
    EXPECT_EQ(TestoErroreArpack(CodiceConteggioModi, 3),
              QStringLiteral("errore! info = -102\r\n3 modes below the last one found are missing."));
    EXPECT_EQ(TestoErroreArpack(CodiceConteggioModi, -2),
              QStringLiteral("errore! info = -102\r\n2 of the modes found are not eigenvalues."));
}

// A run's own result passes the count; with one of its modes taken out it
// does not.
TEST(Arpack, CountCheckCatchesAModeTakenFromARun) {
    test::MessaggiRegistrati msg;
    for (bool denso : {false, true}) {
        SCOPED_TRACE(denso ? "dense" : "library");
        ProblemaDenso P(Corda8(), Diagonale({1, 1, 1, 1, 1, 1, 1, 1}), 8);
        int modi = denso ? 8 : 5, info = 0, trovati = 0;
        double sigma = 0;
        Vettore<double> lambda;
        Matrice<double> X;
        CalcolaAutovaloriArpack(8, 8, modi, P, lambda, X, sigma, 3, info, trovati);
        ASSERT_EQ(info, 0) << TestoErroreArpack(info).toStdString();
        ASSERT_EQ(trovati, modi);
        for (int k = 1; k <= trovati; ++k) EXPECT_NEAR(lambda(k), Corda(k), 1e-10);
        EXPECT_EQ(ModiMancanti(P, lambda, trovati, 0, modi), 0);
        for (int tolto = 1; tolto < trovati; ++tolto) {
            SCOPED_TRACE(tolto);
            Vettore<double> meno(1, trovati - 1);
            for (int k = 1, j = 1; k <= trovati; ++k)
                if (k != tolto) meno(j++) = lambda(k);
            EXPECT_EQ(ModiMancanti(P, meno, trovati - 1, 0, modi), 1);
        }
    }
}

// The full problem's inertia of K - sigma B (blocks of one and of two
// pivots) against the eigenvalues of the same matrix by a symmetric
// eigensolver, on random indefinite pencils; half of them with zero
// diagonals, which only blocks of two can pivot.
TEST(Arpack, FullInertiaCountsTheNegativeEigenvalues) {
    std::mt19937 gen(2718);
    std::uniform_real_distribution<double> u(-1, 1);
    int casi = 0;
    for (int caso = 0; caso < 300; ++caso) {
        SCOPED_TRACE(caso);
        const int n = 2 + caso % 11;
        const bool senzaDiagonale = caso % 2 == 1;
        Matrice<double> K(n, n), B(n, n);
        for (int j = 1; j <= n; ++j)
            for (int i = 1; i <= j; ++i) {
                const bool diagonale = i == j;
                K(i, j) = K(j, i) = diagonale && senzaDiagonale ? 0.0 : u(gen);
                B(i, j) = B(j, i) = diagonale && senzaDiagonale ? 0.0 : u(gen);
            }
        const double sigma = 2 * u(gen);
        std::vector<double> a(static_cast<std::size_t>(n) * static_cast<std::size_t>(n)), w(static_cast<std::size_t>(n));
        for (int j = 1; j <= n; ++j)
            for (int i = 1; i <= n; ++i)
                a[static_cast<std::size_t>(i - 1 + (j - 1) * n)] = K(i, j) - sigma * B(i, j);
        int m = n, lwork = 64 * n, info = 0;
        std::vector<double> lavoro(static_cast<std::size_t>(lwork));
        ThreadBlasSingolo unThread;
        dsyev_("N", "U", &m, a.data(), &m, w.data(), lavoro.data(), &lwork, &info, 1, 1);
        ASSERT_EQ(info, 0);
        // An eigenvalue at rounding distance from 0 has no sign to compare.
        double piccolo = std::numeric_limits<double>::infinity();
        int negativi = 0;
        for (double v : w) {
            piccolo = std::min(piccolo, std::abs(v));
            negativi += v < 0;
        }
        if (piccolo < 1e-8) continue;
        ++casi;
        ProblemaDenso P(K, B, n);
        const Inerzia c = P.ContaNegativi(sigma);
        EXPECT_TRUE(c.Affidabile);
        EXPECT_EQ(c.Negativi, negativi);
    }
    EXPECT_GT(casi, 250);
}

namespace {

// The string's pencil with a count that always finds one eigenvalue more
// than there is between the shift and the last mode: a mode no run can find.
class ProblemaConUnoInPiu : public ProblemaDenso {
public:
    using ProblemaDenso::ProblemaDenso;
    Inerzia ContaNegativi(double sigma) override {
        Inerzia c = ProblemaDenso::ContaNegativi(sigma);
        if (sigma > 0) ++c.Negativi;
        return c;
    }
};

} // namespace

// A count that never agrees: the run is made again by every route there is
// and then fails, naming the one mode missing; it never succeeds without it.
TEST(Arpack, ACountThatNeverAgreesFailsTheRunNamingTheModesMissing) {
    for (bool denso : {true, false}) {
        SCOPED_TRACE(denso ? "dense" : "library");
        test::MessaggiRegistrati msg;
        ProblemaConUnoInPiu P(Corda8(), Diagonale({1, 1, 1, 1, 1, 1, 1, 1}), 8);
        int modi = denso ? 8 : 3, info = 0, trovati = 0, mancanti = 0;
        double sigma = 0;
        Vettore<double> lambda;
        Matrice<double> X;
        CalcolaAutovaloriArpack(8, 8, modi, P, lambda, X, sigma, 3, info, trovati, &mancanti);
        EXPECT_EQ(info, CodiceConteggioModi);
        EXPECT_EQ(mancanti, 1);
        EXPECT_EQ(TestoErroreArpack(info, mancanti),
                  QStringLiteral("errore! info = -102\r\n1 mode below the last one found is missing."));
        EXPECT_TRUE(msg.registro.empty());
    }
}

// The same modes by both routes: an eigenvalue 2e11 times the first is a
// mode like any other.
TEST(Arpack, BothRoutesGiveTheSameModes) {
    for (bool denso : {true, false}) {
        SCOPED_TRACE(denso ? "dense" : "library");
        test::MessaggiRegistrati msg;
        ProblemaDenso P(Diagonale({1, 2e11, 5}), Diagonale({1, 1, 0}), 3);
        int modi = 2, info = 0, trovati = 0;
        double sigma = 0;
        Vettore<double> lambda;
        Matrice<double> X;
        if (denso) CalcolaAutovaloriArpack(2, 3, modi, P, lambda, X, sigma, 3, info, trovati);
        else CalcolaAutovaloriArpackIterativo(2, 3, modi, P, lambda, X, sigma, 3, info, trovati);
        ASSERT_EQ(info, 0) << TestoErroreArpack(info).toStdString();
        ASSERT_EQ(trovati, 2);
        EXPECT_NEAR(lambda(1), 1, 1e-12);
        EXPECT_NEAR(lambda(2), 2e11, 1e-9 * 2e11);
    }
}

// A singular B that is not diagonal, b b' with b = (1, ..., 1) on the first
// m freedoms of K = diag(1, 2, ...): one finite eigenvalue,
// 1 / (b' K^-1 b) = 1 / (1 + 1/2 + ... + 1/m), and m - 1 infinite ones that
// no run reports. On three freedoms the basis reaches the mass count (the
// dense solve); on eight the library's run is tried first and cannot build
// its basis from a B of rank one, and the dense solve takes over.
TEST(Arpack, SingularBOfRankOneGivesItsOneMode) {
    for (int m : {2, 8}) {
        SCOPED_TRACE(m);
        test::MessaggiRegistrati msg;
        const int n = m + 1;
        Matrice<double> K(n, n), B(n, n);
        double armonica = 0;
        for (int i = 1; i <= n; ++i) K(i, i) = i;
        for (int i = 1; i <= m; ++i) {
            armonica += 1.0 / i;
            for (int j = 1; j <= m; ++j) B(i, j) = 1;
        }
        ProblemaDenso P(K, B, n);
        int modi = m == 2 ? 2 : 1, info = 0, trovati = 0;
        double sigma = 0;
        Vettore<double> lambda;
        Matrice<double> X;
        CalcolaAutovaloriArpack(m, n, modi, P, lambda, X, sigma, 3, info, trovati);
        ASSERT_EQ(info, 0) << TestoErroreArpack(info).toStdString();
        ASSERT_EQ(trovati, 1);
        EXPECT_NEAR(lambda(1), 1 / armonica, 1e-12);
        // x = K^-1 b up to its scale.
        for (int i = 2; i <= m; ++i) EXPECT_NEAR(X(i, 1) * i, X(1, 1), 1e-12 * std::abs(X(1, 1)));
        EXPECT_NEAR(X(n, 1), 0, 1e-12 * std::abs(X(1, 1)));
    }
}

namespace {

// Counts the solves with the factors of K - sigma B.
class ProblemaContato : public ProblemaDenso {
public:
    using ProblemaDenso::ProblemaDenso;
    void RisolviSpostato(double* x) const override {
        ++soluzioni;
        ProblemaDenso::RisolviSpostato(x);
    }
    mutable int soluzioni = 0;
};

} // namespace

// Buckling runs the driver twice on one problem (mode 3 at 0, mode 4 at 1)
// with one state: the second takes its modes from the first's dense
// solution, with one solve per mode for its vector and none for the
// flexibility. A run with a state of its own solves again.
TEST(Arpack, SecondRunOnAProblemSolvedDenselySolvesNoMore) {
    test::MessaggiRegistrati msg;
    const auto [K, B] = ColonneGemelle();
    ProblemaContato P(K, B, 6);
    StatoAutovalori stato;
    int modi = 4, info = 0, trovati = 0;
    double sigma = 0;
    Vettore<double> l1, l2, l3;
    Matrice<double> X;
    CalcolaAutovaloriArpack(4, 6, modi, P, stato, l1, X, sigma, 3, info, trovati);
    ASSERT_EQ(info, 0);
    ASSERT_EQ(trovati, 4);
    // Four flexibility columns and four mode vectors.
    EXPECT_EQ(P.soluzioni, 8);
    P.soluzioni = 0;
    sigma = 1;
    CalcolaAutovaloriArpack(4, 6, modi, P, stato, l2, X, sigma, 4, info, trovati);
    ASSERT_EQ(info, 0);
    ASSERT_EQ(trovati, 4);
    EXPECT_EQ(P.soluzioni, 4);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(l1(k), l2(k));
    P.soluzioni = 0;
    sigma = 1;
    CalcolaAutovaloriArpack(4, 6, modi, P, l3, X, sigma, 4, info, trovati);
    ASSERT_EQ(info, 0);
    ASSERT_EQ(trovati, 4);
    EXPECT_EQ(P.soluzioni, 8);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(l1(k), l3(k));
}

namespace {

// Pairs of unit masses joined by a spring K and each held by a spring k:
// per pair the eigenvalues k (the pair moving as one) and k + 2K, exact in
// doubles for whole k and K below 2^53. K up to 1e12 times k: the links of
// a member made rigid by large numbers.
struct CoppieRigide {
    Matrice<double> K, M;
    std::vector<double> autovalori; // ascending
};

// With 'intermedi' each link is two springs of 2K in series through a
// massless freedom of its own: condensed, the same pair.
CoppieRigide Coppie(const std::vector<std::pair<double, double>>& kK, bool intermedi = false) {
    const int h = static_cast<int>(kK.size()), n = (intermedi ? 3 : 2) * h;
    CoppieRigide c{Matrice<double>(n, n), Matrice<double>(n, n), {}};
    // The pairs interleaved, so that no pair's freedoms are neighbours.
    for (int p = 0; p < h; ++p) {
        const auto [k, K] = kK[static_cast<std::size_t>(p)];
        const int a = p + 1, b = p + 1 + h;
        c.M(a, a) = c.M(b, b) = 1;
        if (intermedi) {
            const int m = p + 1 + 2 * h;
            c.K(a, a) = c.K(b, b) = k + 2 * K;
            c.K(m, m) = 4 * K;
            c.K(a, m) = c.K(m, a) = c.K(b, m) = c.K(m, b) = -2 * K;
        } else {
            c.K(a, a) = c.K(b, b) = k + K;
            c.K(a, b) = c.K(b, a) = -K;
        }
        c.autovalori.push_back(k);
        c.autovalori.push_back(k + 2 * K);
    }
    std::sort(c.autovalori.begin(), c.autovalori.end());
    return c;
}

// The driver's modes of a pencil of pairs (dense route allowed or the
// library's alone), each to nine digits of its closed form, with no
// message; or, when 'puoFallire', a run that fails naming modes missing.
void ControllaCoppie(ProblemaDenso& P, const CoppieRigide& p, int masse, int modi, bool denso,
                     bool puoFallire = false) {
    test::MessaggiRegistrati msg;
    const int n = P.n();
    int m = modi, info = 0, trovati = 0, mancanti = 0;
    double sigma = 0;
    Vettore<double> lambda;
    Matrice<double> X;
    if (denso) CalcolaAutovaloriArpack(masse, n, m, P, lambda, X, sigma, 3, info, trovati, &mancanti);
    else CalcolaAutovaloriArpackIterativo(masse, n, m, P, lambda, X, sigma, 3, info, trovati, &mancanti);
    if (puoFallire && info != 0) {
        EXPECT_EQ(info, CodiceConteggioModi);
        return;
    }
    ASSERT_EQ(info, 0) << TestoErroreArpack(info, mancanti).toStdString();
    ASSERT_EQ(trovati, modi);
    for (int k = 1; k <= trovati; ++k) {
        const double atteso = p.autovalori[static_cast<std::size_t>(k - 1)];
        EXPECT_NEAR(lambda(k), atteso, 1e-9 * atteso) << "mode " << k;
    }
    EXPECT_TRUE(msg.registro.empty());
}

// Fails every factorisation at a shift above 'limite': the library's second
// run for the last mode finds nothing.
class ProblemaSenzaSecondoRun : public ProblemaDenso {
public:
    ProblemaSenzaSecondoRun(const Matrice<double>& K, const Matrice<double>& M, int n, double limite)
        : ProblemaDenso(K, M, n), limite_(limite) {}
    bool FattorizzaSpostato(double sigma) override {
        return sigma > limite_ ? false : ProblemaDenso::FattorizzaSpostato(sigma);
    }

private:
    double limite_;
};

} // namespace

// Every mode of pencils whose stiffness spreads over twelve orders, each to
// nine digits: the residual test keeps the soft modes, whose x'K x
// carries the rounding of terms 1e12 times larger, and the dense route
// refines the stiff ones, which the flexibility gives to a few digits only.
TEST(Arpack, RigidLinksGiveEveryModeToNineDigits) {
    const std::vector<std::vector<std::pair<double, double>>> casi = {
        {{1, 1e8}, {2, 1e10}, {3, 1e12}},
        {{1, 1e12}, {1, 1e12}, {5, 1}},
        {{7, 1e6}, {3, 1e11}, {2, 1e9}, {4, 4e12}},
    };
    for (std::size_t c = 0; c < casi.size(); ++c) {
        const CoppieRigide p = Coppie(casi[c]);
        const int n = p.K.Righe();
        for (int modi = 1; modi <= n; ++modi)
            for (bool denso : {true, false}) {
                SCOPED_TRACE(testing::Message() << "case " << c << ", " << modi << " modes, "
                                                << (denso ? "dense" : "library"));
                ProblemaDenso P(p.K, p.M, n);
                ControllaCoppie(P, p, n, modi, denso);
            }
    }
}

// The dense problem with no condensed stiffness, as with a geometric
// stiffness for B: the stiffest modes' estimates keep no digit.
class ProblemaSenzaCondensata : public ProblemaDenso {
public:
    using ProblemaDenso::ProblemaDenso;
    bool FattorizzaTenuti(const std::vector<int>&) override { return false; }
};

// Pencils spread over fourteen to sixteen orders, every mode asked: the
// flexibility gives the stiffest modes no digit at all, and refinement from
// such an estimate is drawn to whichever mode it likes. Each comes to nine
// digits all the same, with the massless freedoms condensed or without any.
// Without K condensed on the masses a run may fail, and says so; it never
// lists a mode twice for one it lost.
TEST(Arpack, ModesBeyondTheFlexibilitysDigitsAreFoundToNineDigits) {
    const std::vector<std::vector<std::pair<double, double>>> casi = {
        {{1, 1e3}, {1e14, 1e14}, {3, 5}},
        {{2, 1e6}, {3e14, 1e15}, {1e13, 4e13}, {7, 1}},
        {{1, 1}, {4e15, 1e14}, {4e15, 1e14}},
    };
    for (std::size_t c = 0; c < casi.size(); ++c)
        for (bool intermedi : {false, true})
            for (bool condensata : {true, false}) {
                const CoppieRigide p = Coppie(casi[c], intermedi);
                const int n = p.K.Righe(), masse = 2 * static_cast<int>(casi[c].size());
                for (int modi : {masse - 1, masse}) {
                    SCOPED_TRACE(testing::Message() << "case " << c << (intermedi ? ", massless links" : "")
                                                    << (condensata ? "" : ", no condensed stiffness") << ", "
                                                    << modi << " modes");
                    std::unique_ptr<ProblemaDenso> P = condensata ? std::make_unique<ProblemaDenso>(p.K, p.M, n)
                                                                  : std::make_unique<ProblemaSenzaCondensata>(p.K, p.M, n);
                    ControllaCoppie(*P, p, masse, modi, true, !condensata);
                }
            }
}

// The library's second run for the last mode the masses allow finds
// nothing (its shifted factorisation fails): the run goes on with the modes
// of the first, and the check finds the last one, instead of the whole run
// failing as if the stiffness were singular.
TEST(Arpack, AFailedSecondRunLeavesTheFirstRunsModesAndTheCheckFindsTheLast) {
    test::MessaggiRegistrati msg;
    const Matrice<double> K = Tridiagonale(), M = Diagonale({1, 1, 1});
    ProblemaSenzaSecondoRun P(K, M, 3, 0.5);
    int modi = 3, info = 0, trovati = 0;
    double sigma = 0;
    Vettore<double> lambda;
    Matrice<double> X;
    CalcolaAutovaloriArpackIterativo(3, 3, modi, P, lambda, X, sigma, 3, info, trovati);
    ASSERT_EQ(info, 0) << TestoErroreArpack(info).toStdString();
    ASSERT_EQ(trovati, 3);
    const double r2 = std::sqrt(2.0);
    const double attesi[] = {4 - r2, 4, 4 + r2};
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(lambda(i), attesi[i - 1], 1e-9);
    EXPECT_TRUE(msg.registro.empty());
}

namespace {

// The negative eigenvalues of K - sigma B (full, order n) counted from
// LAPACK's dsyev eigenvalues, a count independent of the factorisations the
// counts under test use; 'distanza' gets the smallest |eigenvalue| against
// the largest, how near the count is to changing. On one BLAS thread: the
// library's threads wait for each other by yielding, which a busy machine
// turns into seconds for a matrix of order 20.
int NegativiDsyev(const Matrice<double>& K, const Matrice<double>& B, int n, double sigma, double& distanza) {
    ThreadBlasSingolo unThread;
    std::vector<double> a(static_cast<std::size_t>(n) * static_cast<std::size_t>(n)), w(static_cast<std::size_t>(n));
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i)
            a[static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(n)] =
                K(i, j) - sigma * B(i, j);
    int lwork = -1, info = 0;
    double dim = 0;
    dsyev_("N", "U", &n, a.data(), &n, w.data(), &dim, &lwork, &info, 1, 1);
    lwork = std::max(1, static_cast<int>(dim));
    std::vector<double> lavoro(static_cast<std::size_t>(lwork));
    dsyev_("N", "U", &n, a.data(), &n, w.data(), lavoro.data(), &lwork, &info, 1, 1);
    EXPECT_EQ(info, 0);
    double massimo = 0, minimo = std::numeric_limits<double>::infinity();
    int negativi = 0;
    for (double v : w) {
        negativi += v < 0;
        massimo = std::max(massimo, std::abs(v));
        minimo = std::min(minimo, std::abs(v));
    }
    distanza = massimo > 0 ? minimo / massimo : 0;
    return negativi;
}

} // namespace

// The band's pivoted count, for a count its own factorisation leaves in
// doubt, and the full problem's, against dsyev's eigenvalues on random
// banded pencils of order 6 to 21, and now and then 66 to 81.
TEST(Arpack, PivotedBandCountMatchesTheFullOne) {
    std::mt19937 gen(4242);
    std::uniform_real_distribution<double> u(-1, 1);
    int saltati = 0;
    for (int caso = 0; caso < 100; ++caso) {
        SCOPED_TRACE(caso);
        const int nodi = 2 + caso % 6 + (caso % 10 == 9 ? 20 : 0), n = 3 * nodi;
        std::vector<Collegamento> c;
        for (int i = 1; i < nodi; ++i) c.emplace_back(i, i + 1);
        SistemaGlobale K, B;
        K.Dimensiona(nodi, c, 1);
        B.DimensionaCome(K, 1);
        Matrice<double> Kd(n, n), Bd(n, n);
        for (int j = 1; j <= n; ++j)
            for (int i = j; i <= std::min(n, j + 5); ++i) {
                const double k = i == j ? 8 + u(gen) : u(gen), b = u(gen);
                K.AggiungiMK(i, j, k);
                B.AggiungiMK(i, j, b);
                Kd(i, j) = Kd(j, i) = k;
                Bd(i, j) = Bd(j, i) = b;
            }
        std::vector<int> gdl(static_cast<std::size_t>(n));
        std::iota(gdl.begin(), gdl.end(), 1);
        ProblemaBanda Pb(K, B, gdl);
        ProblemaDenso Pd(Kd, Bd, n);
        for (double sigma : {-3.0, 0.5, 2.0, 7.0}) {
            double distanza = 0;
            const int attesi = NegativiDsyev(Kd, Bd, n, sigma, distanza);
            // An eigenvalue within rounding of zero has no sign to count.
            if (distanza < 1e-10) {
                ++saltati;
                continue;
            }
            const Inerzia cb = Pb.ContaNegativiPivotato(sigma), cd = Pd.ContaNegativi(sigma);
            EXPECT_TRUE(cb.Affidabile);
            EXPECT_EQ(cb.Negativi, attesi) << sigma;
            EXPECT_EQ(cd.Negativi, attesi) << sigma;
        }
    }
    // Eigenvalues spread over an interval of order 10 put one within 1e-10 of
    // a fixed shift about once in 1e8 counts: a skip of the 400 is a
    // reference gone wrong, not chance.
    EXPECT_EQ(saltati, 0);
}

namespace {

// Refuses every shifted factorisation within 2e-7 (relative) of one of the
// eigenvalues given, as LU may on a shift that lands on one to the last bits.
class ProblemaCiecoVicino : public ProblemaDenso {
public:
    ProblemaCiecoVicino(const Matrice<double>& K, const Matrice<double>& M, int n, std::vector<double> autovalori)
        : ProblemaDenso(K, M, n), autovalori_(std::move(autovalori)) {}
    bool FattorizzaSpostato(double sigma) override {
        for (double l : autovalori_)
            if (sigma != 0 && std::abs(sigma - l) <= 2e-7 * std::abs(l)) return false;
        return ProblemaDenso::FattorizzaSpostato(sigma);
    }

private:
    std::vector<double> autovalori_;
};

} // namespace

// A B of both signs, as a geometric stiffness is, in mode 3 on the library
// route: the library's inner product is then no norm and some of its pairs
// come back as noise, which refinement takes to whatever mode lies near.
// The modes still come back ascending, each with its own vector, each a
// different eigenvalue of the pencil to 1e-6 (reference: LAPACK's dsygv of
// B x = mu K x, lambda = 1 / mu): a weak pair is refined until it settles,
// and one that is a copy of a mode kept is not kept twice, also when no
// shift next to the mode it settles on can be factorised. The number of
// modes is checked against dsygv's: the dense route gives every one asked;
// the library's may fail (with its code) or come back short, which the
// analyses report with the number found, never more than there are.
TEST(Arpack, AnIndefiniteBGivesEigenvaluesAscending) {
    std::mt19937 gen(48050);
    std::uniform_real_distribution<double> u(-1, 1);
    int casi = 0, riuscite = 0, corte = 0, fallite = 0;
    for (int v = 0; v < 200; ++v) {
        const int n = std::uniform_int_distribution<int>(10, 36)(gen);
        Matrice<double> K(n, n), B(n, n);
        // K: a chain of springs of random stiffness; B banded, of both signs.
        for (int i = 1; i <= n; ++i) {
            const double k = std::pow(10.0, 2 * u(gen));
            K(i, i) += k;
            if (i < n) {
                K(i + 1, i + 1) += k;
                K(i, i + 1) -= k;
                K(i + 1, i) -= k;
            }
        }
        for (int i = 1; i <= n; ++i)
            for (int j = i; j <= std::min(n, i + 2); ++j) {
                const double b = u(gen) + (i == j ? 0.3 : 0.0);
                B(i, j) += b;
                if (i != j) B(j, i) += b;
            }
        std::vector<double> a(static_cast<std::size_t>(n) * n), k(a.size()), w(static_cast<std::size_t>(n));
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) {
                a[static_cast<std::size_t>((j - 1) * n + i - 1)] = B(i, j);
                k[static_cast<std::size_t>((j - 1) * n + i - 1)] = K(i, j);
            }
        const int itipo = 1;
        ThreadBlasSingolo unThread;
        int lwork = 8 * n, esito = 0;
        std::vector<double> lavoro(static_cast<std::size_t>(lwork));
        dsygv_(&itipo, "N", "U", &n, a.data(), &n, k.data(), &n, w.data(), lavoro.data(), &lwork, &esito, 1, 1);
        ASSERT_EQ(esito, 0);
        std::vector<double> autovalori;
        std::vector<bool> preso;
        for (double mu : w)
            if (mu != 0) autovalori.push_back(1 / mu);
        int nB = 0;
        for (int i = 1; i <= n; ++i) nB += B(i, i) != 0;
        const int modi = std::uniform_int_distribution<int>(2, 6)(gen);
        ++casi;
        SCOPED_TRACE(testing::Message() << "variant " << v << ", order " << n << ", " << modi << " modes");
        // What the run asks for, shift-invert at 0: the smallest positive
        // eigenvalues first, never a negative one in their place.
        std::vector<double> positivi;
        for (double l : autovalori)
            if (l > 0) positivi.push_back(l);
        std::sort(positivi.begin(), positivi.end());
        for (int via = 0; via < 3; ++via) {
            const bool cieco = via == 1, denso = via == 2;
            SCOPED_TRACE(denso ? "dense allowed" : cieco ? "no factorisation next to an eigenvalue" : "library");
            test::MessaggiRegistrati msg;
            ProblemaCiecoVicino P(K, B, n, cieco ? autovalori : std::vector<double>{});
            int m = modi, info = 0, trovati = 0, mancanti = 0;
            double sigma = 0;
            Vettore<double> lambda;
            Matrice<double> X;
            if (denso) CalcolaAutovaloriArpack(nB, n, m, P, lambda, X, sigma, 3, info, trovati, &mancanti);
            else CalcolaAutovaloriArpackIterativo(nB, n, m, P, lambda, X, sigma, 3, info, trovati, &mancanti);
            // The modes there are to give, by dsygv's count: as many as asked
            // (capped at the freedoms with B terms), or every finite one.
            const int dovuti = std::min(m, static_cast<int>(autovalori.size()));
            const int positiviDovuti = std::min(m, static_cast<int>(positivi.size()));
            if (denso) {
                // The dense solve holds every finite mode: nothing short, no failure.
                ASSERT_EQ(info, 0) << TestoErroreArpack(info, mancanti).toStdString();
                EXPECT_EQ(trovati, dovuti);
            } else if (info != 0) {
                // A failed run says why: no pair passed, the library ran out
                // of iterations (1) or of shifts (3) or could not build its
                // basis, or the count found modes missing or not
                // eigenvalues. K is definite, so the shift factorises, and
                // any other code is an argument the driver got wrong.
                const bool conosciuto = info == CodiceNessunModo || info == 1 || info == 3 || info == -9999 ||
                                        (info == CodiceConteggioModi && mancanti != 0);
                EXPECT_TRUE(conosciuto) << TestoErroreArpack(info, mancanti).toStdString();
                ++fallite;
                continue;
            } else {
                // Fewer modes than there are: the analyses report the number found.
                EXPECT_LE(trovati, dovuti);
                if (trovati < positiviDovuti) ++corte;
                ++riuscite;
            }
            preso.assign(autovalori.size(), false);
            for (int j = 1; j <= trovati; ++j) {
                if (j > 1) EXPECT_LE(lambda(j - 1), lambda(j)) << "modes " << j - 1 << " and " << j;
                // The nearest eigenvalue not taken by a mode before.
                double scarto = std::numeric_limits<double>::infinity();
                std::size_t vicino = 0;
                for (std::size_t q = 0; q < autovalori.size(); ++q) {
                    const double d = std::abs(lambda(j) - autovalori[q]) / std::abs(autovalori[q]);
                    if (!preso[q] && d < scarto) scarto = d, vicino = q;
                }
                EXPECT_LE(scarto, 1e-6) << "mode " << j << ": " << lambda(j) << " is no eigenvalue, or one found twice";
                if (scarto <= 1e-6) preso[vicino] = true;
                std::vector<double> kx(static_cast<std::size_t>(n)), bx(kx.size());
                const double* x = X.data() + static_cast<std::ptrdiff_t>(j - 1) * n;
                P.MoltiplicaK(x, kx.data());
                P.MoltiplicaB(x, bx.data());
                double xKx = 0, xBx = 0;
                for (int i = 0; i < n; ++i) {
                    xKx += x[i] * kx[static_cast<std::size_t>(i)];
                    xBx += x[i] * bx[static_cast<std::size_t>(i)];
                }
                EXPECT_NEAR(xKx / xBx, lambda(j), 1e-6 * std::abs(lambda(j))) << "the vector of mode " << j;
            }
            // The positive ones returned are the smallest positive ones (a
            // negative one comes only when fewer positive ones are there than asked).
            int p = 0;
            for (int j = 1; j <= trovati; ++j) {
                if (lambda(j) <= 0) {
                    EXPECT_LT(static_cast<int>(positivi.size()), m) << "mode " << j << " is negative";
                    continue;
                }
                if (p >= static_cast<int>(positivi.size())) {
                    ADD_FAILURE() << "mode " << j << ": more positive modes than dsygv finds";
                    break;
                }
                const double atteso = positivi[static_cast<std::size_t>(p++)];
                EXPECT_NEAR(lambda(j), atteso, 1e-6 * atteso) << "mode " << j << " is not the " << p << "th positive one";
            }
        }
    }
    EXPECT_GT(casi, 150);
    // The library's runs in mode 3 with a B of both signs, whose inner
    // product is no norm: how many came back whole, short or failed. Over
    // ten seeds of these 400 runs, 74 to 131 failed and 19 to 45 came back
    // whole: a driver that loses more has lost something.
    EXPECT_LE(fallite, 180);
    EXPECT_GE(riuscite - corte, 10);
    RecordProperty("library_runs_whole", riuscite - corte);
    RecordProperty("library_runs_short", corte);
    RecordProperty("library_runs_failed", fallite);
    std::printf("library runs: %d whole, %d short, %d failed\n", riuscite - corte, corte, fallite);
}

// The band count of K - sigma B composed from the kept terms of both, where
// each has terms the other lacks, on a band in the program's order and on a
// renumbered one, with restrained freedoms left out: the count of dsyev's
// eigenvalues of the full matrix.
TEST(Arpack, BandCountMatchesTheFullOneWhateverTheTwoPatterns) {
    std::mt19937 gen(5048);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int caso = 0; caso < 120; ++caso) {
        const bool rinumerato = caso % 2 == 1;
        SCOPED_TRACE(testing::Message() << "case " << caso << (rinumerato ? ", renumbered" : ""));
        const int nodi = 3 + caso % 7, nTutti = 3 * nodi;
        // A chain, through a shuffled order when renumbered.
        std::vector<int> ordine(static_cast<std::size_t>(nodi));
        std::iota(ordine.begin(), ordine.end(), 1);
        if (rinumerato) std::shuffle(ordine.begin(), ordine.end(), gen);
        std::vector<Collegamento> c;
        for (int i = 0; i + 1 < nodi; ++i) c.emplace_back(ordine[static_cast<std::size_t>(i)], ordine[static_cast<std::size_t>(i) + 1]);
        SistemaGlobale K, B;
        K.Dimensiona(nodi, c, 1);
        B.DimensionaCome(K, 1);
        Matrice<double> Kt(nTutti, nTutti), Bt(nTutti, nTutti);
        auto aggiungi = [&](SistemaGlobale& S, Matrice<double>& D, int i, int j, double v) {
            S.AggiungiMK(i, j, v);
            D(i, j) += v;
            if (i != j) D(j, i) += v;
        };
        for (const auto& l : c)
            for (int p = 0; p < 3; ++p)
                for (int q = 0; q < 3; ++q) {
                    const int i = 3 * l.first - 2 + p, j = 3 * l.second - 2 + q;
                    // Either, both or neither keeps the term.
                    const double s = u(gen);
                    if (s > -0.5) aggiungi(K, Kt, i, j, u(gen));
                    if (s < 0.5) aggiungi(B, Bt, i, j, u(gen));
                }
        for (int i = 1; i <= nTutti; ++i) {
            aggiungi(K, Kt, i, i, 12 + u(gen));
            if (u(gen) < 0.6) aggiungi(B, Bt, i, i, 2 * u(gen));
        }
        // Some freedoms restrained.
        std::vector<int> gdl;
        for (int g = 1; g <= nTutti; ++g)
            if (g % 4 != 2) gdl.push_back(g);
        const int n = static_cast<int>(gdl.size());
        Matrice<double> Kd(n, n), Bd(n, n);
        for (int r = 1; r <= n; ++r)
            for (int s = 1; s <= n; ++s) {
                Kd(r, s) = Kt(gdl[static_cast<std::size_t>(r - 1)], gdl[static_cast<std::size_t>(s - 1)]);
                Bd(r, s) = Bt(gdl[static_cast<std::size_t>(r - 1)], gdl[static_cast<std::size_t>(s - 1)]);
            }
        for (int g = 1; g <= nTutti; ++g)
            if (g % 4 == 2) K.InserisciVincolo(g, 0.0);
        ProblemaBanda Pb(K, B, gdl);
        ProblemaDenso Pd(Kd, Bd, n);
        for (double sigma : {-6.0, 1.5, 4.0, 9.0}) {
            double distanza = 0;
            const int attesi = NegativiDsyev(Kd, Bd, n, sigma, distanza);
            if (distanza < 1e-10) continue;
            const Inerzia cb = Pb.ContaNegativi(sigma);
            if (cb.Affidabile) EXPECT_EQ(cb.Negativi, attesi) << sigma;
            EXPECT_EQ(Pb.ContaNegativiPivotato(sigma).Negativi, attesi) << sigma;
            EXPECT_EQ(Pd.ContaNegativi(sigma).Negativi, attesi) << sigma;
        }
    }
}

// Masses on K's own store: the first factorisation of K takes the store as
// it was assembled (restrained rows are unit rows), a later one composes K
// again after a count has overwritten it. Each solve is K^-1 x of the full
// matrix.
TEST(Arpack, MassesOnKsOwnStoreSolveWithKBeforeAndAfterACount) {
    std::mt19937 gen(4811);
    std::uniform_real_distribution<double> u(-1, 1);
    const int nodi = 6, nTutti = 3 * nodi;
    std::vector<Collegamento> c;
    for (int i = 1; i < nodi; ++i) c.emplace_back(i, i + 1);
    SistemaGlobale K;
    K.Dimensiona(nodi, c, 1);
    Matrice<double> Kt(nTutti, nTutti);
    for (int j = 1; j <= nTutti; ++j)
        for (int i = j; i <= std::min(nTutti, j + 5); ++i) {
            const double k = i == j ? 10 + u(gen) : u(gen);
            K.AggiungiMK(i, j, k);
            Kt(i, j) = Kt(j, i) = k;
        }
    for (int g : {1, 2, 3, 11}) K.InserisciVincolo(g, 0.0);
    std::vector<int> gdl;
    for (int g = 1; g <= nTutti; ++g)
        if (!K.IsGdlVincolato(g)) gdl.push_back(g);
    ASSERT_EQ(gdl.size(), std::size_t{14});
    const int n = static_cast<int>(gdl.size());
    Matrice<double> Kd(n, n), Md(n, n);
    std::vector<double> masse(static_cast<std::size_t>(nTutti), 0.0);
    for (int r = 1; r <= n; ++r) {
        for (int s = 1; s <= n; ++s) Kd(r, s) = Kt(gdl[static_cast<std::size_t>(r - 1)], gdl[static_cast<std::size_t>(s - 1)]);
        Md(r, r) = masse[static_cast<std::size_t>(gdl[static_cast<std::size_t>(r - 1)] - 1)] = 1 + r % 3;
    }
    ProblemaBanda Pb(K, masse, gdl, &K);
    ProblemaDenso Pd(Kd, Md, n);
    ASSERT_TRUE(Pd.FattorizzaSpostato(0));
    std::vector<double> x(static_cast<std::size_t>(n));
    for (auto& v : x) v = u(gen);
    for (int volta = 0; volta < 2; ++volta) {
        SCOPED_TRACE(volta == 0 ? "first factorisation" : "after a count");
        ASSERT_TRUE(Pb.FattorizzaSpostato(0));
        EXPECT_TRUE(Pb.KDefinita());
        std::vector<double> yb = x, yd = x;
        Pb.RisolviSpostato(yb.data());
        Pd.RisolviSpostato(yd.data());
        for (int i = 0; i < n; ++i) EXPECT_NEAR(yb[static_cast<std::size_t>(i)], yd[static_cast<std::size_t>(i)], 1e-12) << i;
        EXPECT_EQ(Pb.ContaNegativi(3.0).Negativi, Pd.ContaNegativi(3.0).Negativi);
    }
}

// The library's first run starts from B 1, which is zero when B's rows sum
// to zero: B the free-free chain (2 - 1 - 1 ... : 1 - 1 at the ends), whose
// eigenvalues are 2 - 2 cos(j pi / n), j = 0..n-1, K = 2 I. The finite
// eigenvalues of K x = lambda B x are 1 / (1 - cos(j pi / n)), j >= 1, the
// lowest at j = n - 1, n - 2, ...; the run draws its own start vector.
TEST(Arpack, ABWhoseRowsSumToZeroStillGivesTheLowestModes) {
    const int n = 30;
    Matrice<double> K(n, n), B(n, n);
    for (int i = 1; i <= n; ++i) {
        K(i, i) = 2;
        B(i, i) = (i == 1 || i == n) ? 1 : 2;
        if (i < n) B(i, i + 1) = B(i + 1, i) = -1;
    }
    test::MessaggiRegistrati msg;
    ProblemaDenso P(K, B, n);
    int modi = 4, info = 0, trovati = 0;
    double sigma = 0;
    Vettore<double> lambda;
    Matrice<double> X;
    CalcolaAutovaloriArpackIterativo(n, n, modi, P, lambda, X, sigma, 3, info, trovati);
    ASSERT_EQ(info, 0) << TestoErroreArpack(info).toStdString();
    ASSERT_EQ(trovati, 4);
    for (int m = 1; m <= 4; ++m)
        EXPECT_NEAR(lambda(m), 1 / (1 - std::cos((n - m) * std::numbers::pi / n)), 1e-10) << "mode " << m;
}
