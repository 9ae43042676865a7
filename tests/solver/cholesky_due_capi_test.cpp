// Cholesky from both ends of the band: it must solve what the plain banded
// Cholesky solves, whichever thread runs which half (to the last bit), and
// must refuse what the plain one refuses: a matrix that is not positive
// definite, or singular up to rounding.
#include "solver/CholeskyDueCapi.h"

#include "solver/Lapack.h"
#include "solver/SecondoFilo.h"
#include "solver/SistemaGlobale.h"
#include "solver/SostituzioneBanda.h"
#include "solver/ThreadBlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

using namespace brumak;

namespace {

// A symmetric band matrix in the upper band layout, (kd + 1) x n.
struct Banda {
    int n, kd;
    std::vector<double> v;
    Banda(int n_, int kd_) : n(n_), kd(kd_), v(static_cast<std::size_t>(kd_ + 1) * n_, 0.0) {}
    double& operator()(int i, int j) { // i <= j <= i + kd
        return v[static_cast<std::size_t>(j) * (kd + 1) + kd + i - j];
    }
    double a(int i, int j) const {
        if (i > j) std::swap(i, j);
        if (j - i > kd) return 0.0;
        return v[static_cast<std::size_t>(j) * (kd + 1) + kd + i - j];
    }
    std::vector<double> MassimoColonna() const {
        std::vector<double> m(static_cast<std::size_t>(n), 0.0);
        for (int j = 0; j < n; ++j)
            for (int i = std::max(0, j - kd); i <= std::min(n - 1, j + kd); ++i) m[j] = std::max(m[j], std::abs(a(i, j)));
        return m;
    }
    std::vector<double> Per(const std::vector<double>& x) const {
        std::vector<double> y(static_cast<std::size_t>(n), 0.0);
        for (int i = 0; i < n; ++i)
            for (int j = std::max(0, i - kd); j <= std::min(n - 1, i + kd); ++j) y[i] += a(i, j) * x[j];
        return y;
    }
};

// A = W^T W with W upper banded and a strong diagonal: positive definite,
// half band kd, of moderate condition.
Banda Definita(int n, int kd, std::mt19937& gen) {
    std::uniform_real_distribution<double> d(-1.0, 1.0);
    Banda W(n, kd), A(n, kd);
    for (int j = 0; j < n; ++j)
        for (int i = std::max(0, j - kd); i <= j; ++i) W(i, j) = i == j ? 1.5 + 0.5 * d(gen) : 2.0 * d(gen) / (kd + 1);
    for (int j = 0; j < n; ++j)
        for (int i = std::max(0, j - kd); i <= j; ++i) {
            double s = 0;
            for (int k = std::max(0, j - kd); k <= i; ++k) s += W.a(k, i) * W.a(k, j);
            A(i, j) = s;
        }
    return A;
}

// The chain matrix T (2 on the diagonal, -1 beside it; with libero, 1 at both
// ends: a free chain, singular) times a, squared when quadrato (half band 2).
Banda Catena(int n, double a, bool libero, bool quadrato, double spostamento) {
    auto t = [&](int i, int j) {
        if (i == j) return (libero && (i == 0 || i == n - 1)) ? a : 2 * a;
        return std::abs(i - j) == 1 ? -a : 0.0;
    };
    Banda A(n, quadrato ? 2 : 1);
    for (int j = 0; j < n; ++j)
        for (int i = std::max(0, j - A.kd); i <= j; ++i) {
            double s = 0;
            if (quadrato)
                for (int k = std::max(0, j - 1); k <= std::min(n - 1, i + 1); ++k) s += t(i, k) * t(k, j);
            else
                s = t(i, j);
            A(i, j) = s - (i == j ? spostamento : 0.0);
        }
    return A;
}

double NormaMax(const std::vector<double>& x) {
    double m = 0;
    for (double v : x) m = std::max(m, std::abs(v));
    return m;
}

} // namespace

TEST(CholeskyDueCapi, SolvesLikeThePlainFactorWhicheverThreadRunsWhat) {
    struct Caso { int n, kd; };
    // From the smallest split (n = 3 kd + 2) to the frame's band.
    const Caso casi[] = {{5, 1}, {6, 1}, {8, 2}, {11, 3}, {12, 3}, {14, 4}, {50, 4}, {129, 7},
                         {400, 16}, {1001, 62}, {377, 125}, {2000, 125}};
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> d(-1.0, 1.0);
    SecondoFilo solo(false), coppia(true);
    for (const Caso c : casi) {
        SCOPED_TRACE(::testing::Message() << "n " << c.n << ", kd " << c.kd);
        ASSERT_TRUE(CholeskyDueCapi::Possibile(c.n, c.kd));
        const Banda A = Definita(c.n, c.kd, gen);
        const std::vector<double> massimo = A.MassimoColonna();
        std::vector<double> b(static_cast<std::size_t>(c.n));
        for (double& v : b) v = d(gen);

        // The plain factor, on one BLAS thread as the program takes it.
        std::vector<double> U = A.v, atteso = b;
        int n = c.n, kd = c.kd, ld = c.kd + 1, info = 0;
        {
            ThreadBlasSingolo unThread;
            dpbtrf_("U", &n, &kd, U.data(), &ld, &info, 1);
        }
        ASSERT_EQ(info, 0);
        SostituzioneCholeskyBanda(U.data(), c.n, c.kd, atteso.data());

        std::vector<double> F1 = A.v, F2 = A.v;
        CholeskyDueCapi uno, due;
        ASSERT_EQ(uno.Fattorizza(F1.data(), c.n, c.kd, massimo.data(), SistemaGlobale::TolleranzaPivot, solo), -1);
        ASSERT_EQ(due.Fattorizza(F2.data(), c.n, c.kd, massimo.data(), SistemaGlobale::TolleranzaPivot, coppia), -1);
        EXPECT_EQ(F1, F2);
        std::vector<double> x1 = b, x2 = b;
        uno.Risolvi(F1.data(), x1.data(), solo);
        due.Risolvi(F2.data(), x2.data(), coppia);
        EXPECT_EQ(x1, x2);

        const std::vector<double> Ax = A.Per(x1);
        double r = 0;
        for (int i = 0; i < c.n; ++i) r = std::max(r, std::abs(Ax[i] - b[i]));
        EXPECT_LT(r, 1e-12 * NormaMax(b));
        for (int i = 0; i < c.n; ++i) ASSERT_NEAR(x1[i], atteso[i], 1e-10 * NormaMax(atteso)) << "row " << i;
    }
}

// The chain's eigenvalues are 2 a (1 - cos(k pi / (n + 1))), k = 1..n (their
// squares for T^2): shifted just below the first the matrix stays definite,
// just above it has one negative eigenvalue and must be refused.
TEST(CholeskyDueCapi, RefusesAShiftPastTheFirstEigenvalue) {
    const double pi = std::acos(-1.0);
    SecondoFilo filo(true);
    for (bool quadrato : {false, true}) {
        for (int n : {41, 400}) {
            SCOPED_TRACE(::testing::Message() << (quadrato ? "T^2" : "T") << ", n " << n);
            const double a = 1e6;
            double l1 = 2 * a * (1 - std::cos(pi / (n + 1))), l2 = 2 * a * (1 - std::cos(2 * pi / (n + 1)));
            if (quadrato) {
                l1 *= l1;
                l2 *= l2;
            }
            for (auto [spostamento, definita] : {std::pair{0.98 * l1, true}, {1.02 * l1, false}, {0.5 * (l1 + l2), false}}) {
                Banda A = Catena(n, a, false, quadrato, spostamento);
                const std::vector<double> massimo = A.MassimoColonna();
                CholeskyDueCapi f;
                const int colonna = f.Fattorizza(A.v.data(), A.n, A.kd, massimo.data(), SistemaGlobale::TolleranzaPivot, filo);
                if (definita) EXPECT_EQ(colonna, -1) << "shift " << spostamento;
                else EXPECT_GE(colonna, 0) << "shift " << spostamento;
                EXPECT_LT(colonna, n);
            }
        }
    }
}

// A free chain has a rigid motion: its exact factor has a zero pivot, which
// rounding leaves as noise, at any scale of stiffness.
TEST(CholeskyDueCapi, AMechanismIsRefused) {
    SecondoFilo filo(true);
    for (bool quadrato : {false, true})
        for (int n : {14, 401})
            for (double a : {1.0, 3e9}) {
                SCOPED_TRACE(::testing::Message() << (quadrato ? "T^2" : "T") << ", n " << n << ", a " << a);
                Banda A = Catena(n, a, true, quadrato, 0.0);
                const std::vector<double> massimo = A.MassimoColonna();
                CholeskyDueCapi f;
                const int colonna = f.Fattorizza(A.v.data(), A.n, A.kd, massimo.data(), SistemaGlobale::TolleranzaPivot, filo);
                EXPECT_GE(colonna, 0);
                EXPECT_LT(colonna, n);
            }
}

// Through the global system: a chain of frame nodes long enough to be split,
// solved one vector at a time and several at once, against the plain
// factorisation; a free chain is a singular matrix with its freedom named.
TEST(CholeskyDueCapi, GlobalSystemSplitsALongBandAndSolvesLikeThePlainOne) {
    const int nNodi = 4000;
    std::vector<Collegamento> c;
    for (int i = 1; i < nNodi; ++i) c.emplace_back(i, i + 1);
    auto riempi = [&](SistemaGlobale& S, bool vincolato) {
        S.Dimensiona(nNodi, c, 2);
        for (int g = 1; g <= 3 * nNodi; ++g) S.AggiungiMK(g, g, 0.0);
        // Each link adds k v v^T for a few relative motions v of its two
        // nodes: a moving-together of the nodes stores no energy.
        for (const auto& l : c) {
            const int a = 3 * l.first - 3, b = 3 * l.second - 3;
            const double k = 1000.0 * (1 + 0.3 * std::sin(0.1 * l.first));
            const double moti[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 2}, {0.5, -0.3, 0.2}};
            for (const auto& m : moti)
                for (int p = 0; p < 3; ++p)
                    for (int q = 0; q < 3; ++q) {
                        const double v = k * m[p] * m[q];
                        if (v == 0) continue;
                        S.AggiungiMK(a + p + 1, a + q + 1, p == q ? v : v / 2);
                        S.AggiungiMK(b + p + 1, b + q + 1, p == q ? v : v / 2);
                        S.AggiungiMK(a + p + 1, b + q + 1, -v);
                    }
        }
        if (vincolato)
            for (int g = 1; g <= 3; ++g) S.InserisciVincolo(g, 0.0);
        for (int i = 1; i <= 3 * nNodi; ++i) {
            S.MN()(i, 1) = std::cos(0.01 * i);
            S.MN()(i, 2) = (i % 7) - 3.0;
        }
    };
    SistemaGlobale piano, doppio;
    riempi(piano, true);
    riempi(doppio, true);
    ASSERT_TRUE(CholeskyDueCapi::Conviene(doppio.nGdl(), doppio.Banda()));
    Matrice<double> atteso, x;
    ASSERT_TRUE(piano.Risolvi(atteso).Riuscita);
    ASSERT_TRUE(doppio.Fattorizza(TipoFattorizzazione::CholeskyDueCapi).Riuscita);
    x = doppio.MN();
    doppio.RisolviFattorizzato(x.data(), 2, doppio.nGdl());
    double scala = 0;
    for (int i = 1; i <= piano.nGdl(); ++i) scala = std::max(scala, std::abs(atteso(i, 1)));
    for (int k = 1; k <= 2; ++k)
        for (int i = 1; i <= piano.nGdl(); ++i) ASSERT_NEAR(x(i, k), atteso(i, k), 1e-10 * scala) << i << ", " << k;

    SistemaGlobale libero;
    riempi(libero, false);
    const EsitoSoluzione e = libero.Fattorizza(TipoFattorizzazione::CholeskyDueCapi);
    EXPECT_FALSE(e.Riuscita);
    EXPECT_GE(e.GdlSingolare, 1);
    EXPECT_LE(e.GdlSingolare, libero.nGdl());
}
