// The inertia of a banded K - sigma M (the count of its negative
// eigenvalues, from an LDL^T without pivoting) against the eigenvalues of
// the same matrix held full, from LAPACK's dsyev: random frames of nodes
// linked in a chain and across, in the program's order and renumbered,
// shifted to between two eigenvalues, a few hundred of them.
#include "solver/SistemaGlobale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

extern "C" void dsyev_(const char* jobz, const char* uplo, const int* n, double* a, const int* lda, double* w,
                       double* work, const int* lwork, int* info, std::size_t, std::size_t);

namespace brumak {
namespace {

std::vector<double> Autovalori(std::vector<double> A, int n) {
    std::vector<double> w(static_cast<std::size_t>(n)), lavoro(static_cast<std::size_t>(64 * n));
    const int lw = 64 * n;
    int info = 0;
    dsyev_("N", "U", &n, A.data(), &n, w.data(), lavoro.data(), &lw, &info, 1, 1);
    EXPECT_EQ(info, 0);
    return w;
}

TEST(Inerzia, NegativePivotsCountTheNegativeEigenvalues) {
    std::mt19937 gen(4321);
    std::uniform_real_distribution<double> u(-1, 1);
    int contati = 0;
    for (int caso = 0; caso < 300; ++caso) {
        SCOPED_TRACE(caso);
        const int nodi = 3 + caso % 17;
        const bool rinumerato = caso % 2 == 1;
        std::vector<Collegamento> link;
        for (int i = 1; i < nodi; ++i) link.push_back(rinumerato ? Collegamento{i, nodi + 1 - i} : Collegamento{i, i + 1});
        if (nodi > 4) link.push_back({1, 3});
        SistemaGlobale S;
        S.Dimensiona(nodi, link, 1);
        const int n = S.nGdl();
        // K: a sum of element blocks of rank three on the six freedoms of
        // each link, of stiffness from 1 to 1000 (as a frame's bending and
        // axial terms), plus a little on the diagonal: positive definite and
        // far from diagonally dominant, so that every pivot's update counts.
        // M: a positive diagonal with some freedoms massless.
        std::vector<double> K(static_cast<std::size_t>(n * n)), M(static_cast<std::size_t>(n), 0.0);
        auto k = [&](int i, int j) -> double& { return K[static_cast<std::size_t>((i - 1) + (j - 1) * n)]; };
        for (const auto& [a, b] : link) {
            const int g[6] = {3 * a - 2, 3 * a - 1, 3 * a, 3 * b - 2, 3 * b - 1, 3 * b};
            for (int r = 0; r < 3; ++r) {
                double v[6];
                for (double& x : v) x = u(gen);
                const double c = std::pow(10.0, 1.5 + 1.5 * u(gen));
                for (int p = 0; p < 6; ++p)
                    for (int q = 0; q < 6; ++q) k(g[p], g[q]) += c * v[p] * v[q];
            }
        }
        for (int i = 1; i <= n; ++i) {
            k(i, i) += 1e-2;
            M[static_cast<std::size_t>(i - 1)] = (i % 4 == 0) ? 0.0 : 1 + std::abs(u(gen));
        }
        // A shift among K's eigenvalues; the count expected from those of
        // K - sigma M itself.
        const std::vector<double> lk = Autovalori(K, n);
        double sigma = lk[static_cast<std::size_t>(n / 2)] * (0.5 + std::abs(u(gen)));
        std::vector<double> A = K;
        for (int i = 1; i <= n; ++i) A[static_cast<std::size_t>((i - 1) * (n + 1))] -= sigma * M[static_cast<std::size_t>(i - 1)];
        const std::vector<double> la = Autovalori(A, n);
        double scala = 0;
        for (double v : la) scala = std::max(scala, std::abs(v));
        // A shift on an eigenvalue leaves the sign to rounding: not a case.
        if (std::any_of(la.begin(), la.end(), [&](double v) { return std::abs(v) < 1e-9 * scala; })) continue;
        const int attesi = static_cast<int>(std::count_if(la.begin(), la.end(), [](double v) { return v < 0; }));
        for (int j = 1; j <= n; ++j)
            for (int i = 1; i <= j; ++i) {
                const double v = A[static_cast<std::size_t>((i - 1) + (j - 1) * n)];
                if (v != 0) S.ImpostaMK(i, j, v);
            }
        const SistemaGlobale::Inerzia in = S.ContaAutovaloriNegativi();
        EXPECT_EQ(in.Negativi, attesi);
        if (in.Affidabile) ++contati;
        // The store holds no matrix afterwards, as after Cholesky.
        EXPECT_THROW(S.MK(1, 1), std::logic_error);
        S.LiberaFattorizzazione();
        EXPECT_EQ(S.MK(1, 1), 0.0);
    }
    EXPECT_GT(contati, 200);
}

TEST(Inerzia, DefiniteSingularAndEmpty) {
    SistemaGlobale S;
    S.Dimensiona(1, {}, 1);
    // diag(2, -3, 0): one negative, and the zero pivot leaves it in doubt.
    S.ImpostaMK(1, 1, 2);
    S.ImpostaMK(2, 2, -3);
    SistemaGlobale::Inerzia in = S.ContaAutovaloriNegativi();
    EXPECT_EQ(in.Negativi, 1);
    EXPECT_FALSE(in.Affidabile);
    // [1 2; 2 1] (eigenvalues 3 and -1) with 1 on the third freedom.
    S.LiberaFattorizzazione();
    S.ImpostaMK(1, 1, 1);
    S.ImpostaMK(1, 2, 2);
    S.ImpostaMK(2, 2, 1);
    S.ImpostaMK(3, 3, 1);
    in = S.ContaAutovaloriNegativi();
    EXPECT_EQ(in.Negativi, 1);
    EXPECT_TRUE(in.Affidabile);
    SistemaGlobale vuoto;
    vuoto.Dimensiona(0, {}, 1);
    EXPECT_EQ(vuoto.ContaAutovaloriNegativi().Negativi, 0);
}

} // namespace
} // namespace brumak
