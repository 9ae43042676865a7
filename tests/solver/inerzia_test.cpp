// The inertia of a banded symmetric matrix (the count of its negative
// eigenvalues, from an L D L^T without pivoting, from one end of the band or
// from both) against independent counts: LAPACK's dsyev on the same matrix
// held full, and the closed-form eigenvalues of a grid Laplacian. Random
// frames of nodes linked in a chain and across, in the program's order and
// renumbered, some with a member made rigid by large numbers; the growth of
// the factorisation on definite matrices and after a tiny pivot.
#include "solver/Arpack.h"
#include "solver/CholeskyDueCapi.h"
#include "solver/Inerzia.h"
#include "solver/SecondoFilo.h"
#include "solver/SistemaGlobale.h"
#include "solver/ThreadBlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

extern "C" void dsyev_(const char* jobz, const char* uplo, const int* n, double* a, const int* lda, double* w,
                       double* work, const int* lwork, int* info, std::size_t, std::size_t);

namespace brumak {
namespace {

using Percorso = SistemaGlobale::PercorsoInerzia;
constexpr double Eps = std::numeric_limits<double>::epsilon();

// On one BLAS thread, as the program's own factorisations: the library's
// threads wait for each other by yielding, and on a busy machine a small
// dsyev on all of them took a thousand times its time.
std::vector<double> Autovalori(std::vector<double> A, int n) {
    ThreadBlasSingolo unThread;
    std::vector<double> w(static_cast<std::size_t>(n)), lavoro(static_cast<std::size_t>(64 * n));
    const int lw = 64 * n;
    int info = 0;
    dsyev_("N", "U", &n, A.data(), &n, w.data(), lavoro.data(), &lw, &info, 1, 1);
    EXPECT_EQ(info, 0);
    return w;
}

// A symmetric matrix of 'nodi' nodes (three freedoms each), held full and
// counted through a global system whose links join each node to the next
// 'passo' ones (in reverse order when rinumerato).
struct Prova {
    int nodi = 0, n = 0;
    std::vector<Collegamento> link;
    std::vector<double> A;
    Prova(int nodi_, int passo, bool rinumerato) : nodi(nodi_), n(3 * nodi_), A(static_cast<std::size_t>(n * n), 0.0) {
        for (int i = 1; i <= nodi; ++i)
            for (int d = 1; d <= passo && i + d <= nodi; ++d)
                link.push_back(rinumerato ? Collegamento{nodi + 1 - i, nodi + 1 - i - d} : Collegamento{i, i + d});
    }
    double& a(int i, int j) { return A[static_cast<std::size_t>((i - 1) + (j - 1) * n)]; }
    // c v v^T on the six freedoms of a link, v random in [-1, 1].
    void Elemento(const Collegamento& l, double c, std::mt19937& gen) {
        std::uniform_real_distribution<double> u(-1, 1);
        const int g[6] = {3 * l.first - 2, 3 * l.first - 1, 3 * l.first, 3 * l.second - 2, 3 * l.second - 1,
                          3 * l.second};
        double v[6];
        for (double& x : v) x = u(gen);
        for (int p = 0; p < 6; ++p)
            for (int q = 0; q < 6; ++q) a(g[p], g[q]) += c * v[p] * v[q];
    }
    double Massimo() const {
        double m = 0;
        for (double v : A) m = std::max(m, std::abs(v));
        return m;
    }
    struct Conteggio {
        Inerzia in;
        int kd = 0;
    };
    Conteggio Conta(Percorso percorso) const {
        SistemaGlobale S;
        S.Dimensiona(nodi, link, 1);
        for (int j = 1; j <= n; ++j)
            for (int i = 1; i <= j; ++i)
                if (const double v = A[static_cast<std::size_t>((i - 1) + (j - 1) * n)]; v != 0) S.ImpostaMK(i, j, v);
        Conteggio c;
        c.kd = S.Banda();
        c.in = S.ContaAutovaloriNegativi(nullptr, percorso);
        // The store holds no matrix afterwards, as after Cholesky.
        EXPECT_THROW(S.MK(1, 1), std::logic_error);
        return c;
    }
};

// The factors are exact for A + E with |E(i, j)| up to a small multiple of
// kd eps (|A(i, j)| + Crescita sqrt(m_i m_j)): by Weyl the count is A's
// when that cannot move an eigenvalue across zero.
bool Certo(const Inerzia& in, int n, int kd, double massimo, double minimo) {
    return in.Affidabile && 8.0 * n * (kd + 1) * Eps * (1 + in.Crescita) * massimo < minimo;
}

struct Atteso {
    int negativi = 0;
    double minimo = 0; // the smallest |eigenvalue|
};

Atteso Riferimento(const std::vector<double>& A, int n) {
    Atteso r;
    r.minimo = std::numeric_limits<double>::infinity();
    for (double v : Autovalori(A, n)) {
        r.negativi += v < 0;
        r.minimo = std::min(r.minimo, std::abs(v));
    }
    return r;
}

TEST(Inerzia, BothEndsAndOneCountAsASymmetricEigensolverOnRandomIndefiniteBands) {
    std::mt19937 gen(4321);
    std::uniform_real_distribution<double> u(-1, 1);
    int certi = 0, casi = 0;
    for (int caso = 0; caso < 320; ++caso) {
        SCOPED_TRACE(caso);
        const int nodi = 3 + caso % 23, passo = 1 + caso % 3;
        Prova P(nodi, passo, caso % 2 == 1);
        const int n = P.n;
        // K: element blocks of rank three on the six freedoms of each link,
        // of stiffness from 1 to 1000 (a frame's bending and axial terms),
        // plus a little on the diagonal: positive definite and far from
        // diagonally dominant. One in five has a member times 1e8, one in
        // five times 1e10 (a member made rigid by large numbers). M: a
        // positive diagonal with some freedoms massless.
        const double rigido = caso % 5 == 3 ? 1e8 : caso % 5 == 4 ? 1e10 : 1.0;
        for (std::size_t l = 0; l < P.link.size(); ++l)
            for (int r = 0; r < 3; ++r)
                P.Elemento(P.link[l], std::pow(10.0, 1.5 + 1.5 * u(gen)) * (l == P.link.size() / 2 ? rigido : 1.0), gen);
        std::vector<double> M(static_cast<std::size_t>(n), 0.0);
        for (int i = 1; i <= n; ++i) {
            P.a(i, i) += 1e-2;
            M[static_cast<std::size_t>(i - 1)] = (i % 4 == 0) ? 0.0 : 1 + std::abs(u(gen));
        }
        // A shift among K's soft eigenvalues.
        const std::vector<double> lk = Autovalori(P.A, n);
        const double sigma = lk[static_cast<std::size_t>(n / 3)] * (0.5 + std::abs(u(gen)));
        for (int i = 1; i <= n; ++i) P.a(i, i) -= sigma * M[static_cast<std::size_t>(i - 1)];
        const Atteso atteso = Riferimento(P.A, n);
        // dsyev's own error is about eps times the largest eigenvalue: an
        // eigenvalue nearer zero has no sign to compare.
        if (atteso.minimo < 1e-12 * P.Massimo()) continue;
        ++casi;
        const Prova::Conteggio uno = P.Conta(Percorso::UnCapo), due = P.Conta(Percorso::DueCapi);
        for (const auto& c : {uno, due}) {
            if (Certo(c.in, n, c.kd, P.Massimo(), atteso.minimo)) {
                ++certi;
                EXPECT_EQ(c.in.Negativi, atteso.negativi);
            }
            EXPECT_GE(c.in.Crescita, 1 - 1e-12);
        }
        if (rigido == 1.0) {
            // Soft and shifted among its lower eigenvalues, the matrix grows
            // little: both counts are trusted and right.
            EXPECT_EQ(uno.in.Negativi, atteso.negativi);
            EXPECT_EQ(due.in.Negativi, atteso.negativi);
        }
    }
    EXPECT_GT(casi, 280);
    EXPECT_GT(certi, 2 * casi * 3 / 4);
}

// The five-point Laplacian of an mx x my grid, numbered along x first
// (half band mx), shifted: eigenvalues 4 - 2 cos(i pi / (mx + 1)) -
// 2 cos(j pi / (my + 1)) - sigma. Grid points in threes make the nodes.
// Scaled by D on both sides (a block of points times 1e4, another times
// 1e5: terms up to 1e8 and 1e10 times the rest) the inertia stays.
TEST(Inerzia, GridLaplacianCountsItsEigenvaluesBelowTheShiftAtAnySize) {
    const double pi = std::acos(-1.0);
    struct Griglia {
        int mx, my;
    };
    // The last is long enough for the count from both ends by itself.
    for (const Griglia g : {Griglia{6, 5}, Griglia{9, 12}, Griglia{15, 210}}) {
        SCOPED_TRACE(::testing::Message() << g.mx << " x " << g.my);
        const int n = g.mx * g.my, nodi = n / 3;
        ASSERT_EQ(3 * nodi, n);
        std::vector<double> lambda;
        for (int i = 1; i <= g.mx; ++i)
            for (int j = 1; j <= g.my; ++j)
                lambda.push_back(4 - 2 * std::cos(i * pi / (g.mx + 1)) - 2 * std::cos(j * pi / (g.my + 1)));
        std::sort(lambda.begin(), lambda.end());
        std::vector<Collegamento> link;
        const int passo = (g.mx + 2) / 3 + 1;
        for (int a = 1; a <= nodi; ++a)
            for (int d = 1; d <= passo && a + d <= nodi; ++d) link.push_back({a, a + d});
        for (const bool scalato : {false, true}) {
            std::vector<double> D(static_cast<std::size_t>(n), 1.0);
            if (scalato)
                for (int q = 0; q < n; ++q) {
                    const int y = q / g.mx;
                    if (y == g.my / 3) D[static_cast<std::size_t>(q)] = 1e4;
                    if (y == 2 * g.my / 3 || y == 2 * g.my / 3 + 1) D[static_cast<std::size_t>(q)] = 1e5;
                }
            // Below the first eigenvalue (definite), then midway between
            // distinct eigenvalues across the spectrum.
            std::vector<std::pair<double, int>> spostamenti = {{lambda[0] / 2, 0}};
            for (int k : {1, 3, n / 10, n / 3, n / 2, 4 * n / 5}) {
                int sopra = k;
                while (sopra < n && lambda[static_cast<std::size_t>(sopra)] - lambda[static_cast<std::size_t>(k - 1)] < 1e-9) ++sopra;
                if (sopra == n) continue;
                spostamenti.push_back({(lambda[static_cast<std::size_t>(sopra - 1)] + lambda[static_cast<std::size_t>(sopra)]) / 2, sopra});
            }
            for (const auto& [sigma, attesi] : spostamenti) {
                SCOPED_TRACE(::testing::Message() << "sigma " << sigma << (scalato ? ", scaled" : ""));
                // The smallest |lambda - sigma|, scaled as the matrix is at worst.
                double minimo = std::numeric_limits<double>::infinity();
                for (double l : lambda) minimo = std::min(minimo, std::abs(l - sigma));
                for (const Percorso percorso : {Percorso::Scelto, Percorso::UnCapo, Percorso::DueCapi}) {
                    SistemaGlobale S;
                    S.Dimensiona(nodi, link, 1);
                    if (g.my == 210 && percorso == Percorso::Scelto) {
                        ASSERT_TRUE(CholeskyDueCapi::Conviene(S.nGdl(), S.Banda()));
                    }
                    auto imposta = [&](int p, int q, double v) {
                        S.ImpostaMK(p + 1, q + 1, D[static_cast<std::size_t>(p)] * v * D[static_cast<std::size_t>(q)]);
                    };
                    double massimo = 0;
                    for (int q = 0; q < n; ++q) {
                        imposta(q, q, 4 - sigma);
                        if (q % g.mx + 1 < g.mx) imposta(q, q + 1, -1);
                        if (q + g.mx < n) imposta(q, q + g.mx, -1);
                        massimo = std::max(massimo, D[static_cast<std::size_t>(q)] * D[static_cast<std::size_t>(q)] * 4);
                    }
                    const Inerzia in = S.ContaAutovaloriNegativi(nullptr, percorso);
                    // Unscaled the bound is plain; scaled, D A D's eigenvalues
                    // are at least min D^2 times A's in size (Ostrowski).
                    if (Certo(in, n, S.Banda(), massimo, minimo)) EXPECT_EQ(in.Negativi, attesi);
                    if (attesi == 0) {
                        // Definite: no growth, and a count trusted.
                        EXPECT_TRUE(in.Affidabile);
                        EXPECT_NEAR(in.Crescita, 1.0, 1e-12);
                        EXPECT_EQ(in.Negativi, 0);
                    }
                    if (!scalato && attesi <= 3) {
                        EXPECT_TRUE(in.Affidabile);
                        EXPECT_EQ(in.Negativi, attesi);
                    }
                }
            }
        }
    }
}

// K positive definite and shifted below its first eigenvalue: every h_j is
// a_jj, and the row holding the largest term has it on its diagonal.
// Then a leading block [eps 1; 1 0] (its first row coupled to the next
// nodes too): the pivot eps makes the factors grow as 1 / eps, and the
// count is right wherever the growth does not forbid it. At the bottom
// end, reversed, it is the first pivot of the part counted upwards.
TEST(Inerzia, GrowthIsOneWhenDefiniteAndLargeAfterATinyPivot) {
    std::mt19937 gen(99);
    std::uniform_real_distribution<double> u(-1, 1);
    int certi = 0;
    for (int caso = 0; caso < 60; ++caso) {
        SCOPED_TRACE(caso);
        const int nodi = 8 + caso % 13, passo = 1 + caso % 3;
        Prova P(nodi, passo, false);
        const int n = P.n;
        for (const auto& l : P.link)
            for (int r = 0; r < 3; ++r) P.Elemento(l, std::pow(10.0, 1.5 * u(gen)), gen);
        for (int i = 1; i <= n; ++i) P.a(i, i) += 0.5;
        for (const Percorso percorso : {Percorso::UnCapo, Percorso::DueCapi}) {
            const Inerzia in = P.Conta(percorso).in;
            EXPECT_EQ(in.Negativi, 0);
            EXPECT_TRUE(in.Affidabile);
            EXPECT_NEAR(in.Crescita, 1.0, 1e-12);
        }
        const double eps = std::pow(10.0, -3.0 - caso % 10);
        const bool inFondo = caso % 2 == 1;
        const int g1 = inFondo ? n : 1, g2 = inFondo ? n - 1 : 2;
        P.a(g1, g1) = eps;
        P.a(g2, g2) = 0;
        P.a(g1, g2) = P.a(g2, g1) = 1;
        const Atteso atteso = Riferimento(P.A, n);
        for (const Percorso percorso : {Percorso::UnCapo, Percorso::DueCapi}) {
            // The part counted upwards meets the block first only from both ends.
            if (inFondo && percorso == Percorso::UnCapo) continue;
            const Prova::Conteggio c = P.Conta(percorso);
            // h of the second row is at least 1 / eps; its row's terms at most a few thousand.
            EXPECT_GT(c.in.Crescita, 1e-4 / eps);
            if (Certo(c.in, n, c.kd, P.Massimo(), atteso.minimo)) {
                ++certi;
                EXPECT_EQ(c.in.Negativi, atteso.negativi);
            }
        }
    }
    EXPECT_GT(certi, 10);
}

TEST(Inerzia, TheCountFromBothEndsDoesNotDependOnWhichThreadRanWhat) {
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(-1, 1);
    Prova P(400, 3, false);
    for (const auto& l : P.link)
        for (int r = 0; r < 3; ++r) P.Elemento(l, std::pow(10.0, 1.5 + 1.5 * u(gen)), gen);
    for (int i = 1; i <= P.n; ++i) P.a(i, i) += 1e-2 - 30.0 * (i % 3 == 0 ? 1 : 0.2);
    SecondoFilo& filo = SecondoFilo::Condiviso();
    const bool comeProgramma = filo.Attivo();
    filo.ImpostaAttivo(false);
    const Inerzia solo = P.Conta(Percorso::DueCapi).in;
    filo.ImpostaAttivo(true);
    for (int volta = 0; volta < 5; ++volta) {
        const Inerzia coppia = P.Conta(Percorso::DueCapi).in;
        EXPECT_EQ(coppia.Negativi, solo.Negativi);
        EXPECT_EQ(coppia.Affidabile, solo.Affidabile);
        EXPECT_EQ(coppia.Crescita, solo.Crescita);
    }
    filo.ImpostaAttivo(comeProgramma);
    EXPECT_GT(solo.Negativi, 0);
}

// A large store (cleared in two halves, one on each thread) is a zero
// matrix again once the factors of a count are freed: every term of the
// band, the halves' meeting point too, whichever thread cleared it.
TEST(Inerzia, ALargeStoreIsZeroEverywhereAfterACountIsFreed) {
    std::vector<Collegamento> link;
    const int nodi = 20000;
    for (int i = 1; i < nodi; ++i)
        for (int d = 1; d <= 5 && i + d <= nodi; ++d) link.push_back({i, i + d});
    SecondoFilo& filo = SecondoFilo::Condiviso();
    const bool comeProgramma = filo.Attivo();
    for (const bool dueFili : {false, true}) {
        filo.ImpostaAttivo(dueFili);
        SistemaGlobale S;
        S.Dimensiona(nodi, link, 1);
        const int n = S.nGdl(), kd = S.Banda();
        ASSERT_GE(static_cast<long long>(n) * (kd + 1), 1LL << 20);
        // Diagonally dominant with every band term set: the factors fill the band.
        for (int j = 1; j <= n; ++j)
            for (int i = std::max(1, j - kd); i <= j; ++i) S.ImpostaMK(i, j, i == j ? 4.0 * kd : -1.0);
        EXPECT_EQ(S.ContaAutovaloriNegativi().Negativi, 0);
        S.LiberaFattorizzazione();
        int nonZero = 0;
        for (int j = 1; j <= n; ++j)
            for (int i = std::max(1, j - kd); i <= j; ++i) nonZero += S.MK(i, j) != 0;
        EXPECT_EQ(nonZero, 0);
    }
    filo.ImpostaAttivo(comeProgramma);
}

TEST(Inerzia, DefiniteSingularAndEmpty) {
    for (const Percorso percorso : {Percorso::UnCapo, Percorso::DueCapi}) {
        SistemaGlobale S;
        S.Dimensiona(1, {}, 1);
        // diag(2, -3, 0): one negative, and the zero pivot leaves it in doubt.
        S.ImpostaMK(1, 1, 2);
        S.ImpostaMK(2, 2, -3);
        Inerzia in = S.ContaAutovaloriNegativi(nullptr, percorso);
        EXPECT_EQ(in.Negativi, 1);
        EXPECT_FALSE(in.Affidabile);
        // [1 2; 2 1] (eigenvalues 3 and -1) with 1 on the third freedom.
        S.LiberaFattorizzazione();
        EXPECT_EQ(S.MK(1, 1), 0.0);
        S.ImpostaMK(1, 1, 1);
        S.ImpostaMK(1, 2, 2);
        S.ImpostaMK(2, 2, 1);
        S.ImpostaMK(3, 3, 1);
        in = S.ContaAutovaloriNegativi(nullptr, percorso);
        EXPECT_EQ(in.Negativi, 1);
        EXPECT_TRUE(in.Affidabile);
        // Row 2: d = 1 - 4 = -3, h = 3 + 2^2 / 1 = 7, against its largest term 2.
        if (percorso == Percorso::UnCapo) EXPECT_DOUBLE_EQ(in.Crescita, 3.5);
        SistemaGlobale vuoto;
        vuoto.Dimensiona(0, {}, 1);
        EXPECT_EQ(vuoto.ContaAutovaloriNegativi(nullptr, percorso).Negativi, 0);
    }
}

// The banded problem counts K - sigma B from its kept terms (restrained
// freedoms left out, a renumbered band, diagonal masses or a banded B that
// is indefinite as a geometric stiffness is) as dsyev counts the reduced
// pencil held full.
TEST(Inerzia, TheBandedProblemCountsItsPencilFromTheKeptTerms) {
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> u(-1, 1);
    int casi = 0;
    for (int caso = 0; caso < 120; ++caso) {
        SCOPED_TRACE(caso);
        const int nodi = 4 + caso % 9;
        Prova PK(nodi, 1 + caso % 2, caso % 3 == 1), PB(nodi, 1 + caso % 2, caso % 3 == 1);
        for (const auto& l : PK.link)
            for (int r = 0; r < 3; ++r) {
                PK.Elemento(l, std::pow(10.0, 1.5 + 1.5 * u(gen)), gen);
                PB.Elemento(l, u(gen), gen);
            }
        const int n = PK.n;
        for (int i = 1; i <= n; ++i) PK.a(i, i) += 1.0;
        SistemaGlobale K, B;
        K.Dimensiona(nodi, PK.link, 1);
        B.DimensionaCome(K, 1);
        for (int j = 1; j <= n; ++j)
            for (int i = 1; i <= j; ++i) {
                K.ImpostaMK(i, j, PK.a(i, j));
                B.ImpostaMK(i, j, PB.a(i, j));
            }
        // Node 2 restrained.
        std::vector<int> gdl;
        for (int g = 1; g <= n; ++g)
            if (g < 4 || g > 6) gdl.push_back(g);
            else {
                K.InserisciVincolo(g, 0.0);
                B.InserisciVincolo(g, 0.0, true);
            }
        const int nR = static_cast<int>(gdl.size());
        std::vector<double> massa(static_cast<std::size_t>(n));
        for (double& m : massa) m = u(gen) > -0.4 ? 1 + u(gen) : 0.0;
        const bool banda = caso % 2 == 0;
        std::vector<double> kr(static_cast<std::size_t>(nR * nR)), br(kr.size());
        for (int c = 0; c < nR; ++c)
            for (int r = 0; r < nR; ++r) {
                const int gr = gdl[static_cast<std::size_t>(r)], gc = gdl[static_cast<std::size_t>(c)];
                kr[static_cast<std::size_t>(r + c * nR)] = PK.a(gr, gc);
                br[static_cast<std::size_t>(r + c * nR)] =
                    banda ? PB.a(gr, gc) : (gr == gc ? massa[static_cast<std::size_t>(gr - 1)] : 0.0);
            }
        const std::vector<double> lk = Autovalori(kr, nR);
        double sigma = lk[static_cast<std::size_t>(nR / 4)] * (0.5 + std::abs(u(gen)));
        std::vector<double> a(kr.size());
        for (std::size_t q = 0; q < a.size(); ++q) a[q] = kr[q] - sigma * br[q];
        const Atteso atteso = Riferimento(a, nR);
        double massimo = 0;
        for (double v : a) massimo = std::max(massimo, std::abs(v));
        if (atteso.minimo < 1e-9 * massimo) continue;
        ++casi;
        std::unique_ptr<ProblemaBanda> P = banda ? std::make_unique<ProblemaBanda>(K, B, gdl)
                                                 : std::make_unique<ProblemaBanda>(K, massa, gdl);
        // Twice: the second composes over what the first factorisation left.
        for (int volta = 0; volta < 2; ++volta) {
            const auto c = P->ContaNegativi(sigma);
            EXPECT_EQ(c.Negativi, atteso.negativi);
            EXPECT_TRUE(c.Affidabile);
        }
    }
    EXPECT_GT(casi, 100);
}

} // namespace
} // namespace brumak
