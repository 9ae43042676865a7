// What the driver takes as a pair within its rounding, on a few hundred
// random pencils (positive definite K, lumped masses or an indefinite
// geometric-like B), some with one spring made rigid by up to x1e9. The
// exact eigenpairs come from a long-double route independent of the
// driver: a Cholesky factor of K and Jacobi rotations on L^-1 B L^-T
// (B x = mu K x, lambda = 1 / mu). A mode is spoiled by small amounts of the
// others, and the error of the spoiled vector's Rayleigh quotient, exact in
// long double, is set against what the convergence unit says of it.
#include "solver/Convergenza.h"
#include "solver/ProblemaDenso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace brumak;

namespace {

using LD = long double;

struct Pencil {
    int n = 0;
    Matrice<double> K, B;
    std::vector<LD> lambda;             // ascending in mu's order, by mode
    std::vector<std::vector<LD>> modi;  // K-orthonormal
};

// Eigenpairs of B x = mu K x in long double.
void Risolvi(Pencil& p) {
    const int n = p.n;
    std::vector<LD> L(static_cast<std::size_t>(n * n), 0);
    auto l = [&](int i, int j) -> LD& { return L[static_cast<std::size_t>(i * n + j)]; };
    for (int j = 0; j < n; ++j) {
        LD s = p.K(j + 1, j + 1);
        for (int k = 0; k < j; ++k) s -= l(j, k) * l(j, k);
        ASSERT_GT(s, 0);
        l(j, j) = std::sqrt(s);
        for (int i = j + 1; i < n; ++i) {
            LD t = p.K(i + 1, j + 1);
            for (int k = 0; k < j; ++k) t -= l(i, k) * l(j, k);
            l(i, j) = t / l(j, j);
        }
    }
    // C = L^-1 B L^-T: columns of B through L^-1, then rows.
    std::vector<LD> C(static_cast<std::size_t>(n * n));
    auto c = [&](int i, int j) -> LD& { return C[static_cast<std::size_t>(i * n + j)]; };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) c(i, j) = p.B(i + 1, j + 1);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            for (int k = 0; k < i; ++k) c(i, j) -= l(i, k) * c(k, j);
            c(i, j) /= l(i, i);
        }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            for (int k = 0; k < j; ++k) c(i, j) -= l(j, k) * c(i, k);
            c(i, j) /= l(j, j);
        }
    std::vector<LD> V(static_cast<std::size_t>(n * n), 0);
    auto v = [&](int i, int j) -> LD& { return V[static_cast<std::size_t>(i * n + j)]; };
    for (int i = 0; i < n; ++i) v(i, i) = 1;
    for (int giro = 0; giro < 60; ++giro) {
        LD fuori = 0;
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j) fuori += c(i, j) * c(i, j);
        if (fuori == 0) break;
        for (int a = 0; a < n; ++a)
            for (int b = a + 1; b < n; ++b) {
                if (c(a, b) == 0) continue;
                const LD theta = (c(b, b) - c(a, a)) / (2 * c(a, b));
                const LD t = (theta >= 0 ? 1 : -1) / (std::abs(theta) + std::sqrt(theta * theta + 1));
                const LD cs = 1 / std::sqrt(t * t + 1), sn = t * cs;
                for (int k = 0; k < n; ++k) {
                    const LD x = c(k, a), y = c(k, b);
                    c(k, a) = cs * x - sn * y;
                    c(k, b) = sn * x + cs * y;
                }
                for (int k = 0; k < n; ++k) {
                    const LD x = c(a, k), y = c(b, k);
                    c(a, k) = cs * x - sn * y;
                    c(b, k) = sn * x + cs * y;
                }
                for (int k = 0; k < n; ++k) {
                    const LD x = v(k, a), y = v(k, b);
                    v(k, a) = cs * x - sn * y;
                    v(k, b) = sn * x + cs * y;
                }
            }
    }
    p.lambda.clear();
    p.modi.clear();
    for (int j = 0; j < n; ++j) {
        // x = L^-T y.
        std::vector<LD> x(static_cast<std::size_t>(n));
        for (int i = n - 1; i >= 0; --i) {
            LD s = v(i, j);
            for (int k = i + 1; k < n; ++k) s -= l(k, i) * x[static_cast<std::size_t>(k)];
            x[static_cast<std::size_t>(i)] = s / l(i, i);
        }
        p.lambda.push_back(c(j, j) != 0 ? 1 / c(j, j) : std::numeric_limits<LD>::infinity());
        p.modi.push_back(std::move(x));
    }
}

// A random frame-like pencil: a chain of springs with cross links, one of
// them 'rigido' times stiffer; masses or a geometric-like B.
Pencil Casuale(std::mt19937& gen, int n, bool masse, double rigido) {
    std::uniform_real_distribution<double> u(0.2, 1);
    std::uniform_int_distribution<int> quale(0, n - 2);
    Pencil p;
    p.n = n;
    p.K = Matrice<double>(n, n);
    p.B = Matrice<double>(n, n);
    auto molla = [&](int i, int j, double k) {
        p.K(i, i) += k;
        p.K(j, j) += k;
        p.K(i, j) -= k;
        p.K(j, i) -= k;
    };
    for (int i = 1; i <= n; ++i) p.K(i, i) += 0.05 * u(gen); // ground springs
    for (int i = 1; i < n; ++i) molla(i, i + 1, u(gen));
    for (int i = 1; i + 2 <= n; i += 2) molla(i, i + 2, 0.3 * u(gen));
    const int r = quale(gen) + 1;
    molla(r, r + 1, rigido);
    std::uniform_real_distribution<double> s(-1, 1);
    for (int i = 1; i <= n; ++i) {
        if (masse) {
            p.B(i, i) = u(gen);
        } else {
            p.B(i, i) = s(gen);
            if (i < n) p.B(i, i + 1) = p.B(i + 1, i) = 0.5 * s(gen);
        }
    }
    Risolvi(p);
    return p;
}

LD Quoziente(const Pencil& p, const std::vector<double>& x) {
    LD xKx = 0, xBx = 0;
    for (int i = 0; i < p.n; ++i)
        for (int j = 0; j < p.n; ++j) {
            xKx += static_cast<LD>(x[static_cast<std::size_t>(i)]) * p.K(i + 1, j + 1) * x[static_cast<std::size_t>(j)];
            xBx += static_cast<LD>(x[static_cast<std::size_t>(i)]) * p.B(i + 1, j + 1) * x[static_cast<std::size_t>(j)];
        }
    return xKx / xBx;
}

} // namespace

// The bound from the factors of K is never below the true error of the
// quotient (less what rounding reaches), and a pair it shows within the
// count's margin has an eigenvalue error within that margin, however the
// pair was spoiled: by the soft modes beside it, by the stiff ones, by both.
TEST(ErroreCoppia, KatoTempleBoundHoldsOnRandomPencilsAlsoWithARigidSpring) {
    std::mt19937 gen(20240611);
    std::uniform_real_distribution<double> u(-1, 1);
    const double rigidi[] = {1, 1e4, 1e6, 1e9};
    int accettate = 0, rifiutate = 0;
    for (int caso = 0; caso < 400; ++caso) {
        SCOPED_TRACE(caso);
        const int n = 8 + caso % 17;
        const bool masse = caso % 2 == 0;
        const double rigido = rigidi[(caso / 2) % 4];
        Pencil p = Casuale(gen, n, masse, rigido);
        // The lowest positive eigenvalues, as the driver seeks them.
        std::vector<int> positivi;
        for (int j = 0; j < n; ++j)
            if (p.lambda[static_cast<std::size_t>(j)] > 0 && std::isfinite(static_cast<double>(p.lambda[static_cast<std::size_t>(j)])))
                positivi.push_back(j);
        std::sort(positivi.begin(), positivi.end(),
                  [&](int a, int b) { return p.lambda[static_cast<std::size_t>(a)] < p.lambda[static_cast<std::size_t>(b)]; });
        ASSERT_FALSE(positivi.empty());
        const int i = positivi[static_cast<std::size_t>(caso % std::min<std::size_t>(3, positivi.size()))];
        std::vector<double> vicini;
        for (int j = 0; j < n; ++j)
            if (j != i) vicini.push_back(static_cast<double>(p.lambda[static_cast<std::size_t>(j)]));
        ProblemaDenso P(p.K, p.B, n);
        ASSERT_TRUE(P.FattorizzaSpostato(0));
        // Spoilt by 10^-a of every other mode, a from 3 to 10; by the
        // stiffest half only (what the 2-norm residual overstates), the
        // softest half only, or all.
        const double a = std::pow(10.0, -3 - (caso % 8));
        const int tipo = (caso / 8) % 3;
        std::vector<double> x(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k) x[static_cast<std::size_t>(k)] = static_cast<double>(p.modi[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)]);
        for (int j = 0; j < n; ++j) {
            if (j == i) continue;
            const LD lj = p.lambda[static_cast<std::size_t>(j)];
            const bool rigidoJ = !(std::abs(lj) < 4 * p.lambda[static_cast<std::size_t>(i)]);
            if ((tipo == 1 && !rigidoJ) || (tipo == 2 && rigidoJ)) continue;
            const double c = a * u(gen);
            for (int k = 0; k < n; ++k)
                x[static_cast<std::size_t>(k)] += c * static_cast<double>(p.modi[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)]);
        }
        const LD esatto = p.lambda[static_cast<std::size_t>(i)];
        const LD q = Quoziente(p, x);
        const double errore = static_cast<double>(std::abs(q - esatto) / std::abs(esatto));
        const double bound = Convergenza::ErroreLimitato(P, x.data(), Convergenza::Intorno{vicini});
        const double eta = Convergenza::Incertezza(P, x.data(), static_cast<double>(q));
        // What rounding reaches in forming the bound's residual.
        EXPECT_LE(errore, bound + eta) << "bound " << bound << " eta " << eta;
        if (bound <= Convergenza::FattoreMargine * eta) {
            ++accettate;
            EXPECT_LE(errore, Convergenza::FattoreMargine * eta);
        } else {
            ++rifiutate;
        }
    }
    // Both outcomes occur: a bound that took every pair, or none, shows nothing.
    EXPECT_GT(accettate, 40);
    EXPECT_GT(rifiutate, 40);
}

// A pair spoiled only along its stiffest mode, by an amount whose
// eigenvalue error is within rounding, has a 2-norm residual that overstates
// that error by the stiffness ratio, past what r^2 / g admits: it is kept as
// it is, with no refinement. The same pair spoiled along the soft mode
// beside it, by an amount whose error exceeds the rounding, is not.
TEST(ErroreCoppia, APairSpoiledOnlyAlongAStiffModeIsWithinRounding) {
    std::mt19937 gen(4242);
    int provati = 0;
    for (int caso = 0; caso < 200; ++caso) {
        SCOPED_TRACE(caso);
        const int n = 12 + caso % 9;
        Pencil p = Casuale(gen, n, caso % 2 == 0, caso % 3 == 0 ? 1 : (caso % 3 == 1 ? 1e4 : 1e6));
        std::vector<int> ordine;
        for (int j = 0; j < n; ++j)
            if (p.lambda[static_cast<std::size_t>(j)] > 0 && std::isfinite(static_cast<double>(p.lambda[static_cast<std::size_t>(j)])))
                ordine.push_back(j);
        std::sort(ordine.begin(), ordine.end(),
                  [&](int a, int b) { return p.lambda[static_cast<std::size_t>(a)] < p.lambda[static_cast<std::size_t>(b)]; });
        ASSERT_GE(ordine.size(), 3u);
        const int i = ordine[0], vicino = ordine[1], rigido = ordine.back();
        const LD li = p.lambda[static_cast<std::size_t>(i)];
        std::vector<double> vicini;
        for (int j = 0; j < n; ++j)
            if (j != i) vicini.push_back(static_cast<double>(p.lambda[static_cast<std::size_t>(j)]));
        const double g = static_cast<double>((p.lambda[static_cast<std::size_t>(vicino)] - li) / p.lambda[static_cast<std::size_t>(vicino)]);
        ProblemaDenso P(p.K, p.B, n);
        ASSERT_TRUE(P.FattorizzaSpostato(0));
        auto spoilt = [&](int j, double c) {
            std::vector<double> x(static_cast<std::size_t>(n));
            for (int k = 0; k < n; ++k)
                x[static_cast<std::size_t>(k)] = static_cast<double>(p.modi[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)] +
                                                                     c * p.modi[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)]);
            return x;
        };
        auto errore = [&](const std::vector<double>& x) { return static_cast<double>(std::abs(Quoziente(p, x) - li) / li); };
        std::vector<double> esatto = spoilt(i, 0);
        const double eta = Convergenza::Incertezza(P, esatto.data(), static_cast<double>(li));
        // K-normalised modes: a share c of mode j moves the quotient by
        // about c^2, relative; c^2 <= eta g keeps it within rounding.
        // The residual grows with c by the stiffness ratio: c is lowered
        // so that it stays that of a library pair not converged to its own
        // tolerance, the pairs whose refinement this judges (3e-6).
        double c = std::sqrt(eta * g);
        {
            std::vector<double> x1 = spoilt(rigido, c);
            double l1 = static_cast<double>(Quoziente(p, x1));
            const double r1 = Convergenza::Residuo(P, x1.data(), l1);
            if (r1 > 3e-6) c *= 3e-6 / r1;
        }
        std::vector<double> x = spoilt(rigido, c);
        double l = static_cast<double>(Quoziente(p, x));
        const double r = Convergenza::Residuo(P, x.data(), l);
        // Only pairs that r^2 / g sends to refinement show anything.
        if (Convergenza::Debole(r) || !(r * r > Convergenza::FattoreMargine * g * Convergenza::Incertezza(P, x.data(), l)))
            continue;
        ++provati;
        ASSERT_LE(errore(x), Convergenza::FattoreMargine * eta);
        EXPECT_TRUE(Convergenza::EntroArrotondamento(P, x.data(), l, r, Convergenza::Intorno{vicini})) << "residual " << r;
        // Along the soft neighbour, a share 1e-5: an error near 1e-10.
        std::vector<double> y = spoilt(vicino, 1e-5);
        double ly = static_cast<double>(Quoziente(p, y));
        const double ry = Convergenza::Residuo(P, y.data(), ly);
        if (errore(y) > Convergenza::FattoreMargine * Convergenza::Incertezza(P, y.data(), ly))
            EXPECT_FALSE(Convergenza::EntroArrotondamento(P, y.data(), ly, ry, Convergenza::Intorno{vicini})) << "error " << errore(y) << " eta " << Convergenza::Incertezza(P, y.data(), ly) << " r " << ry << " g " << g << " kt " << Convergenza::ErroreLimitato(P, y.data(), Convergenza::Intorno{vicini});
    }
    EXPECT_GT(provati, 20);
}

// Two copies of a random chain of m masses, tied by a spring 'legame': each
// mode of the chain splits into two whose gap grows with the tie.
Pencil Gemelli(std::mt19937& gen, int m, double legame) {
    Pencil uno = Casuale(gen, m, true, 1);
    Pencil p;
    p.n = 2 * m;
    p.K = Matrice<double>(p.n, p.n);
    p.B = Matrice<double>(p.n, p.n);
    for (int c = 0; c < 2; ++c)
        for (int i = 1; i <= m; ++i) {
            p.B(c * m + i, c * m + i) = uno.B(i, i);
            for (int j = 1; j <= m; ++j) p.K(c * m + i, c * m + j) = uno.K(i, j);
        }
    p.K(1, 1) += legame;
    p.K(m + 1, m + 1) += legame;
    p.K(1, m + 1) -= legame;
    p.K(m + 1, 1) -= legame;
    Risolvi(p);
    return p;
}

// Whatever a pair's residual, the driver keeps it as it is (Buona) only
// when its eigenvalue is within the count's allowance, FattoreMargine times
// its uncertainty. Each mode is spoilt along the mode nearest it by a share
// that puts the residual's estimate r^2 / g near that allowance, from
// residuals below the library's tolerance (beside a mode a few thousandths
// away, an error of 1e-13 where rounding allows 1e-15) to 1e-6; with the
// factors of K held (the bound decides) and without them (a run shifted
// away from 0: the estimate alone, which falls short of the error by up to
// five times, decides nothing).
TEST(ErroreCoppia, APairKeptAsItIsIsWithinItsRoundingWhateverItsResidual) {
    std::mt19937 gen(20261216);
    std::uniform_real_distribution<double> u(0.3, 3);
    int tenute[2][2] = {}, rifiutate[2][2] = {};
    for (int caso = 0; caso < 400; ++caso) {
        SCOPED_TRACE(caso);
        // Half the pencils twins a few thousandths apart: residuals below
        // the library's tolerance.
        Pencil p = caso % 4 < 2 ? Gemelli(gen, 4 + caso % 5, std::pow(10.0, -2 - caso % 3))
                                : Casuale(gen, 8 + caso % 9, true, caso % 3 == 0 ? 1 : 1e4);
        const int n = p.n;
        std::vector<int> ordine;
        for (int j = 0; j < n; ++j)
            if (p.lambda[static_cast<std::size_t>(j)] > 0) ordine.push_back(j);
        std::sort(ordine.begin(), ordine.end(),
                  [&](int a, int b) { return p.lambda[static_cast<std::size_t>(a)] < p.lambda[static_cast<std::size_t>(b)]; });
        const std::size_t k = static_cast<std::size_t>(caso) % 3;
        const int i = ordine[k], vicino = ordine[k + 1];
        const LD li = p.lambda[static_cast<std::size_t>(i)];
        std::vector<double> vicini;
        for (int j = 0; j < n; ++j)
            if (j != i) vicini.push_back(static_cast<double>(p.lambda[static_cast<std::size_t>(j)]));
        const bool fattori = caso % 2 == 0;
        ProblemaDenso P(p.K, p.B, n);
        ASSERT_TRUE(P.FattorizzaSpostato(fattori ? 0.0 : static_cast<double>(p.lambda[static_cast<std::size_t>(ordine[0])]) / 2));
        double s = 0;
        ASSERT_EQ(P.FattoriDefiniti(s), fattori);
        std::vector<double> x(static_cast<std::size_t>(n));
        auto spoilt = [&](double c) {
            for (int q = 0; q < n; ++q)
                x[static_cast<std::size_t>(q)] = static_cast<double>(p.modi[static_cast<std::size_t>(i)][static_cast<std::size_t>(q)] +
                                                                     c * p.modi[static_cast<std::size_t>(vicino)][static_cast<std::size_t>(q)]);
            double l = static_cast<double>(Quoziente(p, x));
            const double r = Convergenza::Residuo(P, x.data(), l);
            return std::make_pair(l, r);
        };
        // K-normalised modes: a share c moves the quotient by about c^2 g.
        const double g = static_cast<double>((p.lambda[static_cast<std::size_t>(vicino)] - li) / p.lambda[static_cast<std::size_t>(vicino)]);
        spoilt(0);
        const double eta = Convergenza::Incertezza(P, x.data(), static_cast<double>(li));
        const double c = std::sqrt(Convergenza::FattoreMargine * eta * u(gen) / g);
        const auto [l, r] = spoilt(c);
        if (!Convergenza::Passa(r) || Convergenza::Debole(r)) continue;
        const double errore = static_cast<double>(std::abs(Quoziente(p, x) - li) / li);
        const double limite = Convergenza::FattoreMargine * Convergenza::Incertezza(P, x.data(), l);
        const int basso = r <= Convergenza::TolleranzaLibreria ? 1 : 0;
        if (Convergenza::Buona(P, x.data(), l, r, Convergenza::Intorno{vicini})) {
            ++tenute[fattori][basso];
            EXPECT_LE(errore, limite) << "residual " << r << ", gap " << g << (fattori ? ", factors held" : ", no factors");
        } else {
            ++rifiutate[fattori][basso];
        }
    }
    // Every kind of pair occurs, with and without factors: those the bound
    // keeps, and those below the library's tolerance kept and sent on.
    for (int f = 0; f < 2; ++f) {
        SCOPED_TRACE(f ? "factors held" : "no factors");
        EXPECT_GT(rifiutate[f][0] + rifiutate[f][1], 10);
        EXPECT_GT(tenute[f][1] + rifiutate[f][1], 10);
    }
    EXPECT_GT(tenute[1][0], 10);
}
