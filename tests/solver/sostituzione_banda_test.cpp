// The one-column substitution with a banded Cholesky factor: the grouped back
// sweep must give what the textbook column-by-column sweeps give, bit for bit,
// for every band and size (the edges of the band and of the groups of four
// columns), and must solve U^T U x = b.
#include "solver/SostituzioneBanda.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

using namespace brumak;

namespace {

// The textbook sweeps, one column at a time, on U(i, j) = U[j * (kd + 1) + kd + i - j].
void SostituzioneRiferimento(const std::vector<double>& U, int n, int kd, std::vector<double>& x) {
    const auto u = [&](int i, int j) { return U[static_cast<std::size_t>(j) * (kd + 1) + kd + i - j]; };
    for (int j = 0; j < n; ++j) {
        double s[4] = {};
        int i = std::max(0, j - kd);
        for (; i + 4 <= j; i += 4)
            for (int k = 0; k < 4; ++k) s[k] += u(i + k, j) * x[i + k];
        for (; i < j; ++i) s[0] += u(i, j) * x[i];
        x[j] = (x[j] - ((s[0] + s[1]) + (s[2] + s[3]))) / u(j, j);
    }
    for (int j = n - 1; j >= 0; --j) {
        x[j] /= u(j, j);
        for (int i = std::max(0, j - kd); i < j; ++i) x[i] -= u(i, j) * x[j];
    }
}

} // namespace

TEST(SostituzioneBanda, GroupedSweepMatchesColumnByColumnAndSolves) {
    struct Caso { int n, kd; };
    const Caso casi[] = {{1, 0}, {6, 0}, {5, 1}, {7, 2}, {3, 3}, {4, 3}, {5, 3}, {8, 3}, {11, 3}, {9, 4},
                         {10, 12}, {13, 13}, {37, 5}, {101, 7}, {203, 16}, {64, 125}, {1000, 125}, {998, 62}};
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    for (const Caso c : casi) {
        SCOPED_TRACE(::testing::Message() << "n " << c.n << ", kd " << c.kd);
        const std::size_t ld = static_cast<std::size_t>(c.kd) + 1;
        // A well-conditioned factor: off-diagonal terms small beside the diagonal.
        std::vector<double> U(ld * static_cast<std::size_t>(c.n), 0.0);
        for (int j = 0; j < c.n; ++j)
            for (int i = std::max(0, j - c.kd); i <= j; ++i)
                U[static_cast<std::size_t>(j) * ld + c.kd + i - j] =
                    i == j ? 2.0 + dist(gen) : dist(gen) / (c.kd + 1);
        std::vector<double> b(static_cast<std::size_t>(c.n));
        for (double& v : b) v = dist(gen);

        std::vector<double> atteso = b, x = b;
        SostituzioneRiferimento(U, c.n, c.kd, atteso);
        SostituzioneCholeskyBanda(U.data(), c.n, c.kd, x.data());
        for (int i = 0; i < c.n; ++i) ASSERT_EQ(x[i], atteso[i]) << "row " << i;

        // U^T (U x) gives b back.
        const auto u = [&](int i, int j) { return U[static_cast<std::size_t>(j) * ld + c.kd + i - j]; };
        std::vector<double> y(static_cast<std::size_t>(c.n), 0.0);
        for (int i = 0; i < c.n; ++i)
            for (int j = i; j <= std::min(c.n - 1, i + c.kd); ++j) y[i] += u(i, j) * x[j];
        double scarto = 0, norma = 0;
        for (int j = 0; j < c.n; ++j) {
            double v = 0;
            for (int i = std::max(0, j - c.kd); i <= j; ++i) v += u(i, j) * y[i];
            scarto = std::max(scarto, std::abs(v - b[j]));
            norma = std::max(norma, std::abs(b[j]));
        }
        EXPECT_LE(scarto, 1e-12 * norma);
    }
}
