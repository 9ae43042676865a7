// The sparse pivoted inertia count against independent counts: LAPACK's
// dsyev on random symmetric indefinite matrices held full (some without a
// diagonal, which only blocks of two pivot; some scaled rows and columns
// apart by up to 1e8, whose inertia is the unscaled one's), and dsygv's
// eigenvalues of frame pencils K - sigma M and K - sigma G with members
// made rigid by large numbers, at shifts just below and just above an
// eigenvalue. Then the eigen runs' count check on frames too large for a
// full matrix, whose band counts are in doubt: it judges, and a mode taken
// out of a run's modes is found missing.
#include "TelaioProva.h"

#include "model/RigidezzaGeometrica.h"
#include "solver/Arpack.h"
#include "solver/InerziaSparsa.h"
#include "solver/SistemaGlobale.h"
#include "solver/ThreadBlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

extern "C" {
void dsyev_(const char* jobz, const char* uplo, const int* n, double* a, const int* lda, double* w, double* work,
            const int* lwork, int* info, std::size_t, std::size_t);
void dsygv_(const int* itype, const char* jobz, const char* uplo, const int* n, double* a, const int* lda, double* b,
            const int* ldb, double* w, double* work, const int* lwork, int* info, std::size_t, std::size_t);
}

namespace brumak {
namespace {

constexpr double Eps = std::numeric_limits<double>::epsilon();

std::vector<double> Autovalori(std::vector<double> A, int n) {
    std::vector<double> w(static_cast<std::size_t>(n));
    int lw = -1, info = 0;
    double dim = 0;
    dsyev_("N", "U", &n, A.data(), &n, w.data(), &dim, &lw, &info, 1, 1);
    lw = static_cast<int>(dim);
    std::vector<double> lavoro(static_cast<std::size_t>(lw));
    dsyev_("N", "U", &n, A.data(), &n, w.data(), lavoro.data(), &lw, &info, 1, 1);
    EXPECT_EQ(info, 0);
    return w;
}

// Random sparse symmetric matrices of many orders: each term given once in
// either triangle, some split in two parts given apart; in a third of them
// rows and columns scaled by D (D A D has A's inertia, Sylvester). The count
// is checked where the smallest |eigenvalue| of A stands clear of what a
// backward error of a few hundred eps |A| can move.
TEST(InerziaSparsa, CountsTheNegativeEigenvaluesOfRandomMatrices) {
    ThreadBlasSingolo unThread;
    std::mt19937 gen(20261216);
    std::uniform_real_distribution<double> u(-1, 1);
    const int ordini[] = {1, 2, 3, 4, 7, 12, 20, 35, 60, 100, 180, 300};
    int casi = 0, contati = 0;
    for (int caso = 0; caso < 360; ++caso, ++casi) {
        const int n = ordini[caso % 12];
        const bool senzaDiagonale = caso % 4 == 1, scalata = caso % 3 == 2;
        const double densita = std::min(1.0, (2.0 + 6.0 * (u(gen) + 1)) / n);
        SCOPED_TRACE(testing::Message() << "case " << caso << ", n " << n << (senzaDiagonale ? ", no diagonal" : "")
                                        << (scalata ? ", scaled" : ""));
        std::vector<double> A(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0.0);
        auto a = [&](int i, int j) -> double& { return A[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * n]; };
        std::vector<double> d(static_cast<std::size_t>(n), 1.0);
        if (scalata)
            for (double& x : d) x = std::pow(10.0, 4 * u(gen));
        TerminiSimmetrici T(n);
        for (int j = 0; j < n; ++j)
            for (int i = 0; i <= j; ++i) {
                const bool c = i == j ? !senzaDiagonale : (u(gen) + 1) / 2 < densita;
                if (!c) continue;
                // Off the diagonal, an odd matrix of zero diagonal pivots in twos.
                const double v = u(gen);
                a(i, j) = a(j, i) = v;
                const double s = d[static_cast<std::size_t>(i)] * d[static_cast<std::size_t>(j)];
                const bool inferiore = u(gen) < 0;
                const int r = inferiore ? j : i, q = inferiore ? i : j;
                if (u(gen) < -0.6) {
                    T.Aggiungi(r, q, 0.25 * v * s);
                    T.Aggiungi(q, r, 0.75 * v * s);
                } else {
                    T.Aggiungi(r, q, v * s);
                }
            }
        const std::vector<double> w = Autovalori(A, n);
        double assoluta = 0, minimo = std::numeric_limits<double>::infinity();
        for (double v : A) assoluta += v * v;
        for (double l : w) minimo = std::min(minimo, std::abs(l));
        if (!(minimo > 300 * n * Eps * std::sqrt(assoluta))) continue;
        ++contati;
        const int attesi = static_cast<int>(std::count_if(w.begin(), w.end(), [](double l) { return l < 0; }));
        const Inerzia c = InerziaSparsa(T);
        EXPECT_TRUE(c.Affidabile);
        EXPECT_EQ(c.Negativi, attesi);
        // Threshold pivoting keeps the factors' backward error near rounding,
        // far below what a count check accepts (u Crescita <= 1e-7). Scaled
        // rows 1e16 apart make the measure itself coarse.
        if (!scalata) EXPECT_LT(c.Crescita, 1e6);
    }
    EXPECT_GT(contati, casi * 9 / 10);
}

// Small cases: none, a zero diagonal that only a block of two pivots, and
// matrices singular to the last bit, whose count no pivot can tell (the
// library finds a zero pivot with nothing to pivot on): not Affidabile.
TEST(InerziaSparsa, SmallAndSingularMatrices) {
    struct Termine {
        int r, c;
        double v;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Caso {
        const char* nome;
        int n;
        std::vector<Termine> termini;
        bool affidabile;
        int negativi;
    } casi[] = {
        {"empty", 0, {}, true, 0},
        {"[-3]", 1, {{0, 0, -3}}, true, 1},
        {"[0 1; 1 0]", 2, {{0, 1, 1}}, true, 1},
        {"[2 3; 3 2], split", 2, {{0, 0, 2}, {1, 1, 2}, {0, 1, 1}, {1, 0, 2}}, true, 1},
        {"a row without terms", 3, {{0, 0, -2}, {2, 2, 5}}, false, 0},
        {"[1 1; 1 1]", 2, {{0, 0, 1}, {1, 1, 1}, {0, 1, 1}}, false, 0},
        {"a NaN", 2, {{0, 0, 1}, {1, 1, nan}}, false, 0},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        TerminiSimmetrici T(c.n);
        for (const auto& t : c.termini) T.Aggiungi(t.r, t.c, t.v);
        const Inerzia i = InerziaSparsa(T);
        EXPECT_EQ(i.Affidabile, c.affidabile);
        if (c.affidabile) EXPECT_EQ(i.Negativi, c.negativi);
    }
}

// ---------------------------------------------------------------- frames

constexpr double Acciaio = 2.1e11, Densita = 7850;

// A frame of 'piani' storeys and 'campate' bays, columns of 'parti'
// elements, beams of one; bases fixed. Steel: columns A 7.81e-3, J 5.696e-5;
// beams A 9.88e-3, J 3.374e-4, times 'rigidezza' for the beams listed in
// 'rigide' (all when empty and rigidezza != 1). Masses lumped from the
// members (A rho L / 2 on X and Y of each end) plus 'massaNodo' at each
// beam-column joint. Column axial forces for G: 'carico' per storey above.
struct Telaio {
    test::TelaioProva t;
    std::vector<double> massa;     // by program freedom
    std::vector<double> N;         // by element, compression positive
    std::vector<int> gdl, vincolati;
};

Telaio Costruisci(int piani, int campate, int parti, double rigidezza, const std::vector<int>& rigide,
                  double massaNodo, double carico, std::mt19937* gen = nullptr) {
    Telaio f;
    const double h = 3.5, b = 5.0;
    const double EAc = Acciaio * 7.81e-3, EJc = Acciaio * 5.696e-5, EAb = Acciaio * 9.88e-3, EJb = Acciaio * 3.374e-4;
    std::vector<std::vector<int>> colonna(static_cast<std::size_t>(campate) + 1);
    std::vector<double> Ac, Ab;
    for (int c = 0; c <= campate; ++c) {
        colonna[static_cast<std::size_t>(c)].push_back(f.t.Nodo(c * b, 0));
        for (int p = 1; p <= piani * parti; ++p) {
            colonna[static_cast<std::size_t>(c)].push_back(f.t.Nodo(c * b, h * p / parti));
            const auto& k = colonna[static_cast<std::size_t>(c)];
            f.t.Asta(k[k.size() - 2], k.back(), EAc, EJc);
            f.N.push_back(carico * (piani - (p - 1) / parti));
        }
    }
    int trave = 0;
    for (int p = 1; p <= piani; ++p)
        for (int c = 0; c < campate; ++c, ++trave) {
            const bool rigida = rigidezza != 1 && (rigide.empty() || std::find(rigide.begin(), rigide.end(), trave) != rigide.end());
            const double fattore = rigida ? rigidezza : 1.0;
            f.t.Asta(colonna[static_cast<std::size_t>(c)][static_cast<std::size_t>(p * parti)],
                     colonna[static_cast<std::size_t>(c) + 1][static_cast<std::size_t>(p * parti)], EAb * fattore,
                     EJb * fattore);
            f.N.push_back(gen ? 0.05 * carico * std::uniform_real_distribution<double>(-1, 1)(*gen) : 0.0);
        }
    const int nG = f.t.nGdl();
    f.massa.assign(static_cast<std::size_t>(nG), 0.0);
    for (const auto& a : f.t.aste) {
        const double A = (a.EJ == EJc ? 7.81e-3 : 9.88e-3);
        const double m = A * Densita * f.t.Lunghezza(a) / 2;
        for (int nodo : {a.i, a.j})
            for (int k : {1, 2}) f.massa[static_cast<std::size_t>(3 * (nodo - 1) + k - 1)] += m;
    }
    for (int c = 0; c <= campate; ++c)
        for (int p = 1; p <= piani; ++p) {
            const int nodo = colonna[static_cast<std::size_t>(c)][static_cast<std::size_t>(p * parti)];
            for (int k : {1, 2}) f.massa[static_cast<std::size_t>(3 * (nodo - 1) + k - 1)] += massaNodo;
        }
    for (int c = 0; c <= campate; ++c) {
        const int base = colonna[static_cast<std::size_t>(c)][0];
        for (int k = 1; k <= 3; ++k) {
            f.vincolati.push_back(3 * (base - 1) + k);
            f.massa[static_cast<std::size_t>(3 * (base - 1) + k - 1)] = 0;
        }
    }
    for (int g = 1; g <= nG; ++g)
        if (std::find(f.vincolati.begin(), f.vincolati.end(), g) == f.vincolati.end()) f.gdl.push_back(g);
    return f;
}

// The element's G in global axes for its axial force.
Matrice<double> GeometricaGlobale(const Telaio& f, std::size_t e) {
    const auto& a = f.t.aste[e];
    const double L = f.t.Lunghezza(a);
    const double c = (f.t.nodi[static_cast<std::size_t>(a.j - 1)][0] - f.t.nodi[static_cast<std::size_t>(a.i - 1)][0]) / L;
    const double s = (f.t.nodi[static_cast<std::size_t>(a.j - 1)][1] - f.t.nodi[static_cast<std::size_t>(a.i - 1)][1]) / L;
    Matrice<double> G;
    Vettore<double> svincoli(1, 6);
    MKGeo_ElemLocale(G, DatiRigidezza{L, a.EJ, a.EA, a.tipo, false}, f.N[e], svincoli);
    RuotaInGlobale(G, c, s);
    return G;
}

// K on the band with the bases restrained (unit rows).
void AssemblaK(const Telaio& f, SistemaGlobale& K) {
    f.t.Assembla(K, 1);
    for (int g : f.vincolati) K.InserisciVincolo(g, 0.0);
}

// K x = lambda B x with B the masses (geometrica false) or G, through
// dsygv of B x = mu K x (K positive definite, mu = 1 / lambda): every
// eigenvalue of the reduced pencil with its vector (K-normalised).
struct Riferimento {
    int n = 0;
    std::vector<double> mu, X, Kd, Bd;
};
Riferimento RiferimentoDenso(const Telaio& f, bool geometrica) {
    Riferimento r;
    const int nG = f.t.nGdl(), n = static_cast<int>(f.gdl.size());
    r.n = n;
    const Matrice<double> Kt = f.t.AssemblaDensa();
    Matrice<double> Bt(nG, nG);
    if (geometrica) {
        for (std::size_t e = 0; e < f.t.aste.size(); ++e) {
            const Vettore<int> g = f.t.NCODE(f.t.aste[e]);
            const Matrice<double> G = GeometricaGlobale(f, e);
            for (int p = 1; p <= 6; ++p)
                for (int q = 1; q <= 6; ++q) Bt(g(p), g(q)) += G(p, q);
        }
    } else {
        for (int i = 1; i <= nG; ++i) Bt(i, i) = f.massa[static_cast<std::size_t>(i - 1)];
    }
    r.Kd.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0.0);
    r.Bd = r.Kd;
    for (int c = 0; c < n; ++c)
        for (int q = 0; q < n; ++q) {
            r.Kd[static_cast<std::size_t>(q + c * n)] = Kt(f.gdl[static_cast<std::size_t>(q)], f.gdl[static_cast<std::size_t>(c)]);
            r.Bd[static_cast<std::size_t>(q + c * n)] = Bt(f.gdl[static_cast<std::size_t>(q)], f.gdl[static_cast<std::size_t>(c)]);
        }
    r.X = r.Bd;
    std::vector<double> k = r.Kd;
    r.mu.assign(static_cast<std::size_t>(n), 0.0);
    const int tipo = 1;
    int lw = -1, info = 0;
    double dim = 0;
    dsygv_(&tipo, "V", "U", &n, r.X.data(), &n, k.data(), &n, r.mu.data(), &dim, &lw, &info, 1, 1);
    lw = static_cast<int>(dim);
    std::vector<double> lavoro(static_cast<std::size_t>(lw));
    dsygv_(&tipo, "V", "U", &n, r.X.data(), &n, k.data(), &n, r.mu.data(), lavoro.data(), &lw, &info, 1, 1);
    EXPECT_EQ(info, 0);
    return r;
}

// The finite eigenvalues of the reduced pencil K x = lambda M x, ascending,
// through dsygv of M x = mu K x (no vectors), on one BLAS thread.
std::vector<double> AutovaloriRiferimento(const Telaio& f) {
    ThreadBlasSingolo unThread;
    const int n = static_cast<int>(f.gdl.size());
    const Matrice<double> Kt = f.t.AssemblaDensa();
    std::vector<double> k(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0.0), m(k.size(), 0.0);
    for (int c = 0; c < n; ++c) {
        for (int q = 0; q < n; ++q)
            k[static_cast<std::size_t>(q) + static_cast<std::size_t>(c) * n] =
                Kt(f.gdl[static_cast<std::size_t>(q)], f.gdl[static_cast<std::size_t>(c)]);
        m[static_cast<std::size_t>(c) * (n + 1)] = f.massa[static_cast<std::size_t>(f.gdl[static_cast<std::size_t>(c)] - 1)];
    }
    std::vector<double> mu(static_cast<std::size_t>(n));
    const int tipo = 1;
    int lw = -1, info = 0;
    double dim = 0;
    dsygv_(&tipo, "N", "U", &n, m.data(), &n, k.data(), &n, mu.data(), &dim, &lw, &info, 1, 1);
    lw = static_cast<int>(dim);
    std::vector<double> lavoro(static_cast<std::size_t>(lw));
    dsygv_(&tipo, "N", "U", &n, m.data(), &n, k.data(), &n, mu.data(), lavoro.data(), &lw, &info, 1, 1);
    EXPECT_EQ(info, 0);
    std::vector<double> lambda;
    for (double v : mu)
        if (v > 0) lambda.push_back(1 / v);
    std::sort(lambda.begin(), lambda.end());
    return lambda;
}

// Random frames, K - sigma M and K - sigma G, a beam or a column or several
// made rigid by 1e4 to 1e9: the count at lambda_k (1 -+ delta_k) against the
// eigenvalues of the reference, for the five lowest positive lambda. delta_k
// bounds the reference's own error on lambda_k (and so the count's against
// it): the rounding of K's and B's terms seen by the mode, |x|'|K||x| /
// x'K x and lambda |x|'|B||x| / x'K x, and of the reduced problem, mu_max /
// mu_k, each times n u (u = Eps / 2, the unit roundoff): the first-order
// error of a backward-stable solve whose rows sum n rounded products. It is
// taken twice (n Eps), once for the reference and once for the count, whose
// error has the same form. The reference's own error (its eigenvalue against
// its vector's long-double Rayleigh quotient) is checked against delta_k
// and its largest share printed. A mode whose neighbours lie within
// 2 delta_k is skipped (counted).
TEST(InerziaSparsa, FramePencilsCountedJustBelowAndAboveTheirEigenvalues) {
    ThreadBlasSingolo unThread;
    std::mt19937 gen(611);
    std::uniform_real_distribution<double> u(0, 1);
    int punti = 0, saltati = 0;
    double quota = 0;
    for (int caso = 0; caso < 200; ++caso) {
        const bool geometrica = caso % 2 == 1;
        const int piani = 1 + caso % 5, campate = 1 + (caso / 5) % 3;
        const double rigidezza = std::pow(10.0, 4 + 5 * u(gen));
        std::vector<int> rigide = {static_cast<int>(u(gen) * piani * campate)};
        if (caso % 3 == 0) rigide.clear(); // every beam
        Telaio f = Costruisci(piani, campate, 2, rigidezza, rigide, 2000 + 8000 * u(gen), 1e5 * (0.5 + u(gen)), &gen);
        SCOPED_TRACE(testing::Message() << "case " << caso << (geometrica ? ", K - sigma G" : ", K - sigma M") << ", "
                                        << piani << " x " << campate << ", beams x" << rigidezza);
        const Riferimento r = RiferimentoDenso(f, geometrica);
        const int n = r.n;
        SistemaGlobale K, B;
        AssemblaK(f, K);
        std::unique_ptr<ProblemaBanda> P;
        if (geometrica) {
            B.DimensionaCome(K, 1);
            for (std::size_t e = 0; e < f.t.aste.size(); ++e) B.AggiungiBlocco(f.t.NCODE(f.t.aste[e]), GeometricaGlobale(f, e));
            for (int g : f.vincolati) B.InserisciVincolo(g, 0.0, true);
            P = std::make_unique<ProblemaBanda>(K, B, f.gdl);
        } else {
            P = std::make_unique<ProblemaBanda>(K, f.massa, f.gdl);
        }
        const double muMax = *std::max_element(r.mu.begin(), r.mu.end());
        ASSERT_GT(muMax, 0);
        auto contati = [&](double sigma) {
            return static_cast<int>(std::count_if(r.mu.begin(), r.mu.end(), [&](double m) { return m * sigma > 1; }));
        };
        for (int k = n - 1; k >= std::max(0, n - 5); --k) {
            const double mu = r.mu[static_cast<std::size_t>(k)];
            if (!(mu > 0)) break;
            const double lambda = 1 / mu;
            // |x|'|K||x| and |x|'|B||x| of the mode (x'K x = 1).
            const double* x = r.X.data() + static_cast<std::ptrdiff_t>(k) * n;
            double aKa = 0, aBa = 0;
            long double xKx = 0, xBx = 0;
            for (int c = 0; c < n; ++c)
                for (int q = 0; q < n; ++q) {
                    const double p = std::abs(x[q] * x[c]);
                    const std::size_t qc = static_cast<std::size_t>(q + c * n);
                    aKa += std::abs(r.Kd[qc]) * p;
                    aBa += std::abs(r.Bd[qc]) * p;
                    xKx += static_cast<long double>(r.Kd[qc]) * x[q] * x[c];
                    xBx += static_cast<long double>(r.Bd[qc]) * x[q] * x[c];
                }
            const double delta = n * Eps * (aKa + lambda * aBa + muMax / mu);
            const double errore = static_cast<double>(std::abs(lambda - xKx / xBx) / lambda);
            quota = std::max(quota, errore / delta);
            EXPECT_LE(errore, delta) << "the reference's mode " << n - k;
            bool vicino = false;
            for (double m : r.mu)
                if (m != mu && m > 0 && std::abs(1 / m - lambda) < 2 * delta * lambda) vicino = true;
            if (vicino || delta > 0.05) {
                ++saltati;
                continue;
            }
            for (double lato : {-1.0, 1.0}) {
                const double sigma = lambda * (1 + lato * delta);
                const Inerzia c = P->ContaNegativiPivotato(sigma);
                ++punti;
                EXPECT_TRUE(c.Affidabile) << "mode " << n - k << (lato < 0 ? " below" : " above");
                EXPECT_EQ(c.Negativi, contati(sigma)) << "mode " << n - k << (lato < 0 ? " below" : " above")
                                                      << ", delta " << delta;
            }
        }
    }
    std::printf("[          ] %d counts, %d modes skipped (neighbours within the bound); the reference's error "
                "at most %.2g of the bound\n",
                punti, saltati, quota);
    EXPECT_GT(punti, 1500);
    EXPECT_LT(saltati, punti / 10);
}

// Each of a run's modes (lambda, X's columns, K-normalised or not) against
// references of its own: its Rayleigh quotient summed element by element in
// long double (x'K x of the members cancels to the rounding of the rigid
// ones' terms, which kappa = sum |x_e|'|k_e||x_e| / x'K x measures), and the
// pivoted count of eigenvalues below it and above it, apart by that bound.
// Where the frame is small enough for a full matrix, 'riferimento' holds
// dsygv's eigenvalues (AutovaloriRiferimento): lambda_j must then be the
// j-th of them, counted below and above it apart by that bound plus the
// reference's own error (as in the pencils' test: n Eps times the mode's
// kappa, its |x|'|M||x| lambda / x'K x = 1, and lambda_j / lambda_1).
// Returns the largest gap between eigenvalue and quotient as a share of
// its tolerance; uKappa takes the largest u kappa.
double ControllaModi(const Telaio& f, ProblemaBanda& P, const Vettore<double>& lambda, const Matrice<double>& X,
                     int trovati, double& uKappa, const std::vector<double>* riferimento = nullptr) {
    const int n = P.n();
    std::vector<int> ridotto(static_cast<std::size_t>(f.t.nGdl()) + 1, -1);
    for (std::size_t r = 0; r < f.gdl.size(); ++r) ridotto[static_cast<std::size_t>(f.gdl[r])] = static_cast<int>(r);
    double peggiore = 0;
    uKappa = 0;
    for (int j = 1; j <= trovati; ++j) {
        SCOPED_TRACE(testing::Message() << "mode " << j);
        const double* x = X.data() + static_cast<std::ptrdiff_t>(j - 1) * n;
        long double xKx = 0, xMx = 0, assoluta = 0;
        for (const auto& a : f.t.aste) {
            const Vettore<int> g = f.t.NCODE(a);
            const Matrice<double> ke = f.t.MatriceGlobale(a);
            for (int p = 1; p <= 6; ++p)
                for (int q = 1; q <= 6; ++q) {
                    const int rp = ridotto[static_cast<std::size_t>(g(p))], rq = ridotto[static_cast<std::size_t>(g(q))];
                    if (rp < 0 || rq < 0) continue;
                    const long double t = static_cast<long double>(ke(p, q)) * x[rp] * x[rq];
                    xKx += t;
                    assoluta += std::abs(t);
                }
        }
        for (std::size_t r = 0; r < f.gdl.size(); ++r)
            xMx += static_cast<long double>(f.massa[static_cast<std::size_t>(f.gdl[r] - 1)]) * x[r] * x[r];
        const double quoziente = static_cast<double>(xKx / xMx);
        const double kappa = static_cast<double>(assoluta / xKx);
        const double errore = std::abs(lambda(j) - quoziente) / quoziente;
        uKappa = std::max(uKappa, Eps * kappa);
        // Rounding x itself (u per term) moves x'K x by up to 2 u
        // sum |x_e|'|k_e||x_e|: that bounds the two quotients' gap, and how
        // far the model's rounding can move the eigenvalue.
        const double tolleranza = 2 * Eps * kappa + 1e-13;
        peggiore = std::max(peggiore, errore / tolleranza);
        EXPECT_LE(errore, tolleranza);
        const double delta = std::max(1e-9, 2 * Eps * kappa);
        EXPECT_GE(P.ContaNegativiPivotato(lambda(j) * (1 + delta)).Negativi, j);
        EXPECT_LE(P.ContaNegativiPivotato(lambda(j) * (1 - delta)).Negativi, j - 1);
        if (riferimento && !riferimento->empty()) {
            const std::vector<double>& r = *riferimento;
            const double dRif = n * Eps * (kappa + 1 + lambda(j) / r.front());
            const double d = delta + dRif;
            auto sotto = [&](double s) { return std::lower_bound(r.begin(), r.end(), s) - r.begin(); };
            EXPECT_GE(sotto(lambda(j) * (1 + d)), j) << lambda(j) << " is above the eigenvalue of mode " << j;
            EXPECT_LE(sotto(lambda(j) * (1 - d)), j - 1) << lambda(j) << " is below the eigenvalue of mode " << j;
        }
    }
    return peggiore;
}

// The count check on the frames the band cannot count (its factors without
// pivoting come back in doubt): 25 storeys x 6 bays (2,100 kept freedoms)
// and 70 x 10 (9,240, too large for a full matrix), beams x1e6, 1e8, 1e9,
// 10 frequencies. The driver's modes are each an eigenvalue (long double
// Rayleigh quotient, pivoted counts around it, and on the smaller frame with
// beams x1e6 dsygv's eigenvalues counted around it) and pass the check; with
// one taken out, the check finds it missing, which it can only by judging.
TEST(InerziaSparsa, CountCheckJudgesLargeFramesWithRigidBeams) {
    struct Caso {
        int piani, campate;
        double rigidezza;
    } casi[] = {{25, 6, 1e6}, {25, 6, 1e8}, {25, 6, 1e9}, {70, 10, 1e6}, {70, 10, 1e8}, {70, 10, 1e9}};
    for (const auto& c : casi) {
        SCOPED_TRACE(testing::Message() << c.piani << " x " << c.campate << ", beams x" << c.rigidezza);
        const Telaio f = Costruisci(c.piani, c.campate, 4, c.rigidezza, {}, 5000, 0);
        SistemaGlobale K;
        AssemblaK(f, K);
        ProblemaBanda P(K, f.massa, f.gdl);
        const int n = P.n();
        int nMasse = 0;
        for (int g : f.gdl) nMasse += f.massa[static_cast<std::size_t>(g - 1)] > 0;
        // The driver's modes: the rounding of K x on the tallest frame is
        // more than a hundredth of lambda M x, which its residual test must
        // take for what it is.
        int modi = 10, info = 0, trovati = 0, mancanti = 0;
        double sigma = 0;
        Vettore<double> lambda;
        Matrice<double> X;
        CalcolaAutovaloriArpack(nMasse, n, modi, P, lambda, X, sigma, 3, info, trovati, &mancanti);
        ASSERT_EQ(info, 0) << TestoErroreArpack(info, mancanti).toStdString();
        ASSERT_EQ(trovati, 10);
        // The modes' own uncertainty, as the driver measures it.
        Vettore<double> incertezze(1, trovati);
        std::vector<double> kx(static_cast<std::size_t>(n)), bx(kx.size());
        for (int j = 1; j <= trovati; ++j) {
            const FormeQuadratiche q = P.Prodotti(X.data() + static_cast<std::ptrdiff_t>(j - 1) * n, kx.data(), bx.data());
            incertezze(j) = Eps * (q.aKa + lambda(j) * q.aBa) / q.xKx;
        }
        double kappaMassimo = 0;
        // The smaller frame is still one a full matrix takes; with beams
        // stiffer than x1e6 the reference's bound (n Eps kappa) passes the
        // gaps between the modes and would judge nothing.
        const bool denso = n <= 2500 && c.rigidezza <= 1e6;
        const std::vector<double> riferimento = denso ? AutovaloriRiferimento(f) : std::vector<double>{};
        const double peggiore = ControllaModi(f, P, lambda, X, trovati, kappaMassimo, &riferimento);
        std::printf("[          ] %d x %d x%g: Rayleigh quotients within %.2g of the tolerance, largest u kappa %.2g\n",
                    c.piani, c.campate, c.rigidezza, peggiore, kappaMassimo);
        // Whether the band's own count near the last mode could serve (shown).
        const Inerzia banda = P.ContaNegativi(lambda(10) * (1 + 1e-3));
        EXPECT_EQ(ModiMancanti(P, lambda, trovati, 0, modi, incertezze), 0);
        const auto inizio = std::chrono::steady_clock::now();
        const Inerzia pivotato = P.ContaNegativiPivotato(lambda(10) * (1 + 1e-3));
        const double secondi = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
        EXPECT_TRUE(pivotato.Affidabile);
        EXPECT_EQ(pivotato.Negativi, 10);
        std::printf("[          ] %d x %d x%g: %d freedoms; band count %s, growth %.3g; pivoted count %.3f s, "
                    "growth %.3g\n",
                    c.piani, c.campate, c.rigidezza, n, banda.Affidabile ? "reliable" : "in doubt", banda.Crescita,
                    secondi, pivotato.Crescita);
        for (int tolto : {1, 5, 9}) {
            SCOPED_TRACE(tolto);
            Vettore<double> meno(1, trovati - 1), eta(1, trovati - 1);
            for (int k = 1, j = 1; k <= trovati; ++k)
                if (k != tolto) {
                    eta(j) = incertezze(k);
                    meno(j++) = lambda(k);
                }
            EXPECT_EQ(ModiMancanti(P, meno, trovati - 1, 0, modi, eta), 1);
        }
    }
}


// The driver on random frames, some beams or all made rigid by x1 to x1e9
// (log-uniform), 6 frequencies: every run gives its modes (the residual
// test takes the rounding of K x on rigid beams for what it is), and each
// mode stands against the long-double quotient, the pivoted counts and
// dsygv's eigenvalues of the frame.
TEST(InerziaSparsa, DriverModesOfRandomFramesWithRigidBeams) {
    std::mt19937 gen(20261217);
    std::uniform_real_distribution<double> u(0, 1);
    double peggiore = 0, uKappa = 0;
    const int telai = 240;
    for (int caso = 0; caso < telai; ++caso) {
        const int piani = 2 + static_cast<int>(u(gen) * 11), campate = 1 + static_cast<int>(u(gen) * 4);
        const int parti = 1 + static_cast<int>(u(gen) * 2);
        const double rigidezza = std::pow(10.0, 9 * u(gen));
        std::vector<int> rigide;
        if (u(gen) < 0.5)
            for (int b = 0; b < piani * campate; ++b)
                if (u(gen) < 0.3) rigide.push_back(b);
        SCOPED_TRACE(testing::Message() << "frame " << caso << ": " << piani << " x " << campate << " x " << parti
                                        << ", beams x" << rigidezza << (rigide.empty() ? " (all)" : " (some)"));
        const Telaio f = Costruisci(piani, campate, parti, rigidezza, rigide, 2000 + 8000 * u(gen), 0);
        SistemaGlobale K;
        AssemblaK(f, K);
        ProblemaBanda P(K, f.massa, f.gdl);
        int nMasse = 0;
        for (int g : f.gdl) nMasse += f.massa[static_cast<std::size_t>(g - 1)] > 0;
        int modi = 6, info = 0, trovati = 0, mancanti = 0;
        double sigma = 0;
        Vettore<double> lambda;
        Matrice<double> X;
        CalcolaAutovaloriArpack(nMasse, P.n(), modi, P, lambda, X, sigma, 3, info, trovati, &mancanti);
        ASSERT_EQ(info, 0) << TestoErroreArpack(info, mancanti).toStdString();
        ASSERT_EQ(trovati, 6);
        double k = 0;
        const std::vector<double> riferimento = AutovaloriRiferimento(f);
        peggiore = std::max(peggiore, ControllaModi(f, P, lambda, X, trovati, k, &riferimento));
        uKappa = std::max(uKappa, k);
        if (HasFailure()) return;
    }
    std::printf("[          ] %d frames: quotients within %.2g of the tolerance, largest u kappa %.2g\n", telai, peggiore, uKappa);
}


// A count repeats: the same pencil counted again in one process gives the
// same count and the same measured growth, bit for bit. Large frames take
// the orderings the library would choose by a random graph partition seeded
// from the clock, which made a rigid-beam buckling run's count at a shift
// within rounding of a mode come out either way, and with it the modes the
// run returned (a 300 x 40 frame, modes 3 and 4).
TEST(InerziaSparsa, RepeatedCountsOfALargeFrameAgreeBitForBit) {
    struct Caso {
        int piani, campate;
        double rigidezza, sigma;
    } casi[] = {{200, 16, 1, 2e3}, {200, 16, 1e9, 2e3}};
    for (const auto& c : casi) {
        SCOPED_TRACE(testing::Message() << c.piani << " x " << c.campate << ", beams x" << c.rigidezza);
        const Telaio f = Costruisci(c.piani, c.campate, 2, c.rigidezza, {}, 5000, 0);
        SistemaGlobale K;
        AssemblaK(f, K);
        ProblemaBanda P(K, f.massa, f.gdl);
        const Inerzia prima = P.ContaNegativiPivotato(c.sigma);
        ASSERT_TRUE(prima.Affidabile);
        std::printf("[          ] %d freedoms, %d below %g, growth %.17g\n", P.n(), prima.Negativi, c.sigma,
                    prima.Crescita);
        for (int volta = 2; volta <= 4; ++volta) {
            SCOPED_TRACE(volta);
            const Inerzia dopo = P.ContaNegativiPivotato(c.sigma);
            EXPECT_EQ(dopo.Negativi, prima.Negativi);
            EXPECT_EQ(dopo.Affidabile, prima.Affidabile);
            // Bit for bit: the same factors, not merely a count that agrees.
            EXPECT_EQ(std::memcmp(&dopo.Crescita, &prima.Crescita, sizeof(double)), 0)
                << dopo.Crescita << " against " << prima.Crescita;
        }
    }
}

} // namespace
} // namespace brumak
