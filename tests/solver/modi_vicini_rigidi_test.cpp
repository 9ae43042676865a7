// The eigen driver on pencils whose modes lie a few hundredths apart and
// move members made rigid by large numbers: rounding then turns each
// computed vector towards its neighbours by far more than 1e-3, and a fixed
// bound on the K-cosine between two modes takes a genuine refined mode for a
// copy of its neighbour (a wrong factor kept in its place), and a pair
// kept on a small residual can still be off by more than rounding allows.
// Every run must
// give the modes asked, each within what rounding of the model allows of a
// reference worked out here in long double, or say it is short.
#include "MessaggiRegistrati.h"

#include "solver/Arpack.h"
#include "solver/AutovaloriInterni.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <vector>

using namespace brumak;

namespace {

using Lungo = long double;

// Eigenvalues (ascending) and K-normalised vectors of K x = lambda M x, M a
// positive diagonal, by cyclic Jacobi on M^-1/2 K M^-1/2 in long double.
struct Riferimento {
    std::vector<Lungo> lambda;
    std::vector<std::vector<Lungo>> x; // by mode
};

Riferimento Jacobi(const Matrice<double>& K, const std::vector<double>& m) {
    const int n = K.Righe();
    const std::size_t nn = static_cast<std::size_t>(n);
    std::vector<Lungo> A(nn * nn), V(nn * nn, 0);
    auto a = [&](int i, int j) -> Lungo& { return A[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * nn]; };
    auto v = [&](int i, int j) -> Lungo& { return V[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * nn]; };
    for (int j = 0; j < n; ++j) {
        v(j, j) = 1;
        for (int i = 0; i < n; ++i)
            a(i, j) = static_cast<Lungo>(K(i + 1, j + 1)) /
                      std::sqrt(static_cast<Lungo>(m[static_cast<std::size_t>(i)]) * m[static_cast<std::size_t>(j)]);
    }
    for (int giro = 0; giro < 100; ++giro) {
        Lungo fuori = 0, diag = 0;
        for (int j = 0; j < n; ++j) {
            diag += a(j, j) * a(j, j);
            for (int i = 0; i < j; ++i) fuori += a(i, j) * a(i, j);
        }
        if (fuori <= 1e-40L * diag) break;
        for (int p = 0; p < n; ++p)
            for (int q = p + 1; q < n; ++q) {
                if (a(p, q) == 0) continue;
                const Lungo theta = (a(q, q) - a(p, p)) / (2 * a(p, q));
                const Lungo t = (theta >= 0 ? 1 : -1) / (std::abs(theta) + std::sqrt(theta * theta + 1));
                const Lungo c = 1 / std::sqrt(t * t + 1), s = t * c;
                for (int k = 0; k < n; ++k) {
                    const Lungo akp = a(k, p), akq = a(k, q);
                    a(k, p) = c * akp - s * akq;
                    a(k, q) = s * akp + c * akq;
                }
                for (int k = 0; k < n; ++k) {
                    const Lungo apk = a(p, k), aqk = a(q, k);
                    a(p, k) = c * apk - s * aqk;
                    a(q, k) = s * apk + c * aqk;
                }
                for (int k = 0; k < n; ++k) {
                    const Lungo vkp = v(k, p), vkq = v(k, q);
                    v(k, p) = c * vkp - s * vkq;
                    v(k, q) = s * vkp + c * vkq;
                }
            }
    }
    std::vector<int> ordine(nn);
    for (int i = 0; i < n; ++i) ordine[static_cast<std::size_t>(i)] = i;
    std::sort(ordine.begin(), ordine.end(), [&](int p, int q) { return a(p, p) < a(q, q); });
    Riferimento r;
    for (int k : ordine) {
        r.lambda.push_back(a(k, k));
        std::vector<Lungo> x(nn);
        for (int i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = v(i, k) / std::sqrt(static_cast<Lungo>(m[static_cast<std::size_t>(i)]));
        r.x.push_back(std::move(x));
    }
    return r;
}

// The relative uncertainty rounding leaves in the eigenvalue of the mode x:
// u (|x|'|K||x| + lambda |x|'|M||x|) / x'K x.
double Incertezza(const Matrice<double>& K, const std::vector<double>& m, const std::vector<Lungo>& x, Lungo lambda) {
    const int n = K.Righe();
    Lungo xKx = 0, aKa = 0, aMa = 0;
    for (int i = 1; i <= n; ++i) {
        const Lungo xi = x[static_cast<std::size_t>(i - 1)];
        aMa += m[static_cast<std::size_t>(i - 1)] * xi * xi;
        for (int j = 1; j <= n; ++j) {
            const Lungo p = K(i, j) * xi * x[static_cast<std::size_t>(j - 1)];
            xKx += p;
            aKa += std::abs(p);
        }
    }
    return static_cast<double>(std::numeric_limits<double>::epsilon() * (aKa + lambda * aMa) / xKx);
}

// Rigid pairs: masses a and b joined by a link k x 10^e, each held to the
// ground by k, k within a few hundredths of 1 for every pair, so that the
// pairs' modes moving as one lie close together; each pair's b tied softly
// to the next pair's a. The pairs interleaved, as a numbering does.
struct Pencil {
    Matrice<double> K;
    std::vector<double> m;
    std::string descrizione;
};

Pencil Casuale(std::mt19937& gen) {
    std::uniform_real_distribution<double> u(0, 1);
    const int h = std::uniform_int_distribution<int>(2, 6)(gen), n = 2 * h;
    Pencil p{Matrice<double>(n, n), std::vector<double>(static_cast<std::size_t>(n)), {}};
    std::ostringstream d;
    d << h << " pairs, links x";
    auto molla = [&](int i, int j, double k) {
        p.K(i, i) += k;
        p.K(j, j) += k;
        p.K(i, j) -= k;
        p.K(j, i) -= k;
    };
    const double legame = 0.02 + 0.05 * u(gen);
    for (int q = 0; q < h; ++q) {
        const int a = q + 1, b = q + 1 + h;
        const double k = 1 + 0.04 * q + 0.01 * u(gen);
        const int e = std::uniform_int_distribution<int>(2, 12)(gen);
        d << " 1e" << e;
        p.K(a, a) += k;
        p.K(b, b) += k;
        molla(a, b, k * std::pow(10.0, e));
        if (q + 1 < h) molla(b, a + 1, legame * k);
        p.m[static_cast<std::size_t>(a - 1)] = 1 + u(gen);
        p.m[static_cast<std::size_t>(b - 1)] = 1 + u(gen);
    }
    p.descrizione = d.str();
    return p;
}

} // namespace

// A few hundred pencils, every route (the dense solve where it may, the
// library's runs alone; shift-invert at 0, and the buckling mode at a shift
// far below every mode, which bunches them together for the library so that
// its pairs come back half converged). Each run gives the modes asked, each
// eigenvalue within ten times its rounding uncertainty of the reference (at
// least 1e-9), or is short (a code, or fewer modes, which the analyses
// report); short runs stay few. A pair with a residual of 1e-6 beside a mode
// a few hundredths away used to be kept unrefined, off by 2e-9 where
// rounding allows 1e-10.
TEST(ModiViciniRigidi, EveryModeWithinItsRoundingOrTheRunSaysItIsShort) {
    std::mt19937 gen(20261216);
    int corse = 0, corte = 0;
    for (int v = 0; v < 300; ++v) {
        const Pencil p = Casuale(gen);
        const int n = p.K.Righe();
        const Riferimento r = Jacobi(p.K, p.m);
        Matrice<double> M(n, n);
        for (int i = 1; i <= n; ++i) M(i, i) = p.m[static_cast<std::size_t>(i - 1)];
        const int modi = std::uniform_int_distribution<int>(1, std::min(6, n - 1))(gen);
        for (int via = 0; via < 3; ++via) {
            const bool denso = via == 0;
            const int mode = via == 2 ? 4 : 3;
            SCOPED_TRACE(testing::Message() << "pencil " << v << " (" << p.descrizione << "), " << modi << " modes, "
                                            << (denso ? "dense allowed" : "library") << ", mode " << mode);
            test::MessaggiRegistrati msg;
            ProblemaDenso P(p.K, M, n);
            int m = modi, info = 0, trovati = 0, mancanti = 0;
            double sigma = mode == 4 ? 0.01 : 0.0;
            Vettore<double> lambda;
            Matrice<double> X;
            if (denso) CalcolaAutovaloriArpack(n, n, m, P, lambda, X, sigma, mode, info, trovati, &mancanti);
            else CalcolaAutovaloriArpackIterativo(n, n, m, P, lambda, X, sigma, mode, info, trovati, &mancanti);
            ++corse;
            if (info == CodiceConteggioModi) {
                ++corte;
                continue;
            }
            ASSERT_EQ(info, 0) << TestoErroreArpack(info, mancanti).toStdString();
            if (trovati < modi) {
                ++corte;
                continue;
            }
            for (int k = 1; k <= trovati; ++k) {
                const std::size_t q = static_cast<std::size_t>(k - 1);
                const double atteso = static_cast<double>(r.lambda[q]);
                const double limite = std::max(1e-9, 10 * Incertezza(p.K, p.m, r.x[q], r.lambda[q]));
                EXPECT_LE(std::abs(lambda(k) - atteso) / atteso, limite)
                    << "mode " << k << ": " << lambda(k) << " for " << atteso;
            }
        }
    }
    EXPECT_LE(corte, corse / 20) << corte << " of " << corse << " runs said modes were missing";
}

// A weak pair of each pencil's lowest mode (the mode spoilt by a hundredth
// of the next ones, as a run shifted far below them returns it) is refined
// to within its rounding. A link made rigid by 1e10 and more leaves K - sigma
// B a pivot of exactly zero for every shift within 1e-4 of such a mode, and
// a refinement that tried no farther than 1e-7 below it failed, so that the
// run said no mode had converged.
TEST(ModiViciniRigidi, AWeakPairIsRefinedBesideItsRigidLinks) {
    std::mt19937 gen(20261216);
    int deboli = 0, rigidi = 0;
    for (int v = 0; v < 300; ++v) {
        const Pencil p = Casuale(gen);
        const int n = p.K.Righe();
        SCOPED_TRACE(testing::Message() << "pencil " << v << " (" << p.descrizione << ")");
        const Riferimento r = Jacobi(p.K, p.m);
        Matrice<double> M(n, n);
        for (int i = 1; i <= n; ++i) M(i, i) = p.m[static_cast<std::size_t>(i - 1)];
        ProblemaDenso P(p.K, M, n);
        StatoAutovalori S;
        std::vector<double> x(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            Lungo xi = r.x[0][static_cast<std::size_t>(i)];
            for (std::size_t j = 1; j < 3; ++j) xi += 0.01L * r.x[j][static_cast<std::size_t>(i)];
            x[static_cast<std::size_t>(i)] = static_cast<double>(xi);
        }
        const double sigma = 0.01;
        autovalori::NormalizzaComeLaLibreria(P, 4, x.data());
        double l = static_cast<double>(r.lambda[0]) * 1.001;
        double residuo = Convergenza::Residuo(P, x.data(), l);
        if (!Convergenza::Debole(residuo)) continue;
        ++deboli;
        const autovalori::Raffinamento esito =
            autovalori::RaffinaSeMeglio(P, S, 4, sigma, l, x.data(), residuo, Matrice<double>(n, 1), 0);
        ASSERT_EQ(esito, autovalori::Raffinamento::Preso) << "residual " << residuo;
        const double atteso = static_cast<double>(r.lambda[0]);
        const double limite = std::max(1e-9, 10 * Incertezza(p.K, p.m, r.x[0], r.lambda[0]));
        EXPECT_LE(std::abs(l - atteso) / atteso, limite) << l << " for " << atteso;
        if (p.descrizione.find("1e12") != std::string::npos) ++rigidi;
    }
    EXPECT_GT(deboli, 200);
    EXPECT_GT(rigidi, 20);
}
