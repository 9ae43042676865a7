// The eigen driver on a few hundred random twin structures: two identical
// uncoupled halves, so that every eigenvalue is exactly repeated, the case
// where a Krylov basis finds one copy only. Each half has a positive
// definite K and either lumped masses (some freedoms massless) or a
// geometric-like B, indefinite, singular and full. The modes asked for are
// checked against LAPACK's dsygv on the same matrices (B x = mu K x, lambda
// = 1 / mu): the lowest positive eigenvalues, every copy, none other.
#include "MessaggiRegistrati.h"

#include "solver/Arpack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

extern "C" void dsygv_(const int* itype, const char* jobz, const char* uplo, const int* n, double* a, const int* lda,
                       double* b, const int* ldb, double* w, double* work, const int* lwork, int* info, std::size_t,
                       std::size_t);

using namespace brumak;

namespace {

std::vector<double> Riferimento(const Matrice<double>& K, const Matrice<double>& B, int n) {
    std::vector<double> a(B.data(), B.data() + static_cast<std::size_t>(n) * n),
        b(K.data(), K.data() + static_cast<std::size_t>(n) * n), mu(static_cast<std::size_t>(n)),
        lavoro(static_cast<std::size_t>(64 * n));
    const int itype = 1, lw = 64 * n;
    int info = 0;
    dsygv_(&itype, "N", "U", &n, a.data(), &n, b.data(), &n, mu.data(), lavoro.data(), &lw, &info, 1, 1);
    EXPECT_EQ(info, 0);
    double muMax = 0;
    for (double v : mu) muMax = std::max(muMax, std::abs(v));
    std::vector<double> lambda;
    for (double v : mu)
        if (v > 1e-10 * muMax) lambda.push_back(1 / v);
    std::sort(lambda.begin(), lambda.end());
    return lambda;
}

} // namespace

TEST(AutovaloriCasuali, TwinStructuresGiveEveryCopyOfEveryMode) {
    test::MessaggiRegistrati msg;
    std::mt19937 gen(777);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int caso = 0; caso < 300; ++caso) {
        SCOPED_TRACE(caso);
        const int m = 8 + caso % 13, n = 2 * m;
        const bool masse = caso % 2 == 0;
        Matrice<double> Ka(m, m), Ba(m, m);
        // K: a chain of springs with a few cross links, diagonally dominant.
        for (int i = 1; i <= m; ++i) {
            for (int j = i + 1; j <= std::min(m, i + 3); ++j) Ka(i, j) = Ka(j, i) = u(gen);
        }
        for (int i = 1; i <= m; ++i) {
            double s = 0;
            for (int j = 1; j <= m; ++j) s += j != i ? std::abs(Ka(i, j)) : 0;
            Ka(i, i) = s + 0.1 + std::abs(u(gen));
        }
        if (masse) {
            for (int i = 1; i <= m; ++i) Ba(i, i) = i % 4 == 0 ? 0.0 : 0.5 + std::abs(u(gen));
        } else {
            // A sum of m/2 rank-one terms, one in four negative (tension).
            for (int t = 0; t < m / 2; ++t) {
                std::vector<double> v(static_cast<std::size_t>(m));
                for (double& x : v) x = u(gen);
                const double segno = t % 4 == 3 ? -1 : 1;
                for (int i = 1; i <= m; ++i)
                    for (int j = 1; j <= m; ++j) Ba(i, j) += segno * v[i - 1] * v[j - 1];
            }
        }
        Matrice<double> K(n, n), B(n, n);
        for (int i = 1; i <= m; ++i)
            for (int j = 1; j <= m; ++j) {
                K(i, j) = K(m + i, m + j) = Ka(i, j);
                B(i, j) = B(m + i, m + j) = Ba(i, j);
            }
        int nMasse = 0;
        for (int i = 1; i <= n; ++i) nMasse += masse ? B(i, i) > 0 : B(i, i) != 0;
        const std::vector<double> attesi = Riferimento(K, B, n);
        const int richiesti = 1 + caso % 6;
        ASSERT_GE(static_cast<int>(attesi.size()), richiesti);
        for (bool soloLibreria : {false, true}) {
            SCOPED_TRACE(soloLibreria ? "library" : "driver");
            ProblemaDenso P(K, B, n);
            int modi = richiesti, info = 0, trovati = 0, mancanti = 0;
            // The masses shift-inverted at 0 (as the frequencies); the
            // geometric B in the buckling mode, whose inner product is K's,
            // shifted below the first factor.
            const int mode = masse ? 3 : 4;
            double sigma = masse ? 0 : attesi[0] / 2;
            Vettore<double> lambda;
            Matrice<double> X;
            if (soloLibreria)
                CalcolaAutovaloriArpackIterativo(nMasse, n, modi, P, lambda, X, sigma, mode, info, trovati, &mancanti);
            else CalcolaAutovaloriArpack(nMasse, n, modi, P, lambda, X, sigma, mode, info, trovati, &mancanti);
            ASSERT_EQ(info, 0) << TestoErroreArpack(info, mancanti).toStdString();
            ASSERT_EQ(trovati, richiesti);
            for (int k = 1; k <= trovati; ++k)
                EXPECT_NEAR(lambda(k), attesi[static_cast<std::size_t>(k - 1)],
                            1e-8 * attesi[static_cast<std::size_t>(k - 1)])
                    << "mode " << k;
            if (HasFailure()) return;
        }
    }
    EXPECT_TRUE(msg.registro.empty());
}
