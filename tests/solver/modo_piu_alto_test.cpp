// The error of the highest mode a run found, whose next eigenvalue above no
// run has seen: small pencils whose eigenpairs are known in closed form,
// that mode spoilt by the unseen one above it, and what the convergence
// unit says of the spoilt vector set against the true error of its
// quotient. The modes a run finds are the lowest ones above its shift, and
// the count check certifies only those up to the largest found.
#include "solver/Convergenza.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

using namespace brumak;

namespace {

using LD = long double;

// A pencil of small full matrices whose factors of K - s B, when positive
// definite, are a Cholesky factor at that shift (as the band problem's are
// after a run shifted at s).
class ProblemaProva : public ProblemaAutovalori {
public:
    ProblemaProva(std::vector<std::vector<double>> K, std::vector<std::vector<double>> B)
        : K_(std::move(K)), B_(std::move(B)), n_(static_cast<int>(K_.size())) {}
    int n() const override { return n_; }
    double DiagonaleB(int i) const override { return B_[i - 1][i - 1]; }
    std::vector<int> RigheB() const override {
        std::vector<int> r;
        for (int i = 0; i < n_; ++i)
            for (double b : B_[i])
                if (b != 0) {
                    r.push_back(i + 1);
                    break;
                }
        return r;
    }
    void MoltiplicaK(const double* x, double* y) const override { Moltiplica(K_, x, y); }
    void MoltiplicaB(const double* x, double* y) const override { Moltiplica(B_, x, y); }
    FormeQuadratiche Prodotti(const double* x, double* kx, double* bx) const override {
        MoltiplicaK(x, kx);
        MoltiplicaB(x, bx);
        FormeQuadratiche f;
        for (int i = 0; i < n_; ++i) {
            f.xKx += x[i] * kx[i];
            f.xBx += x[i] * bx[i];
            for (int j = 0; j < n_; ++j) {
                f.aKa += std::abs(x[i] * K_[i][j] * x[j]);
                f.aBa += std::abs(x[i] * B_[i][j] * x[j]);
            }
        }
        return f;
    }
    void NormeAssolute(const double* x, double& k, double& b) const override {
        k = b = 0;
        for (int i = 0; i < n_; ++i) {
            double rk = 0, rb = 0;
            for (int j = 0; j < n_; ++j) {
                rk += std::abs(K_[i][j] * x[j]);
                rb += std::abs(B_[i][j] * x[j]);
            }
            k += rk * rk;
            b += rb * rb;
        }
        k = std::sqrt(k);
        b = std::sqrt(b);
    }
    // A Cholesky factor of K - s B, or none (then no bound can use it).
    bool FattorizzaSpostato(double s) override {
        s_ = s;
        L_.assign(static_cast<std::size_t>(n_), std::vector<double>(static_cast<std::size_t>(n_), 0.0));
        definiti_ = false;
        for (int j = 0; j < n_; ++j) {
            double d = K_[j][j] - s * B_[j][j];
            for (int k = 0; k < j; ++k) d -= L_[j][k] * L_[j][k];
            if (!(d > 0)) return false;
            L_[j][j] = std::sqrt(d);
            for (int i = j + 1; i < n_; ++i) {
                double t = K_[i][j] - s * B_[i][j];
                for (int k = 0; k < j; ++k) t -= L_[i][k] * L_[j][k];
                L_[i][j] = t / L_[j][j];
            }
        }
        definiti_ = true;
        return true;
    }
    bool FattoriDefiniti(double& s) const override {
        s = s_;
        return definiti_;
    }
    void RisolviSpostato(double* x) const override {
        for (int i = 0; i < n_; ++i) {
            for (int k = 0; k < i; ++k) x[i] -= L_[i][k] * x[k];
            x[i] /= L_[i][i];
        }
        for (int i = n_ - 1; i >= 0; --i) {
            for (int k = i + 1; k < n_; ++k) x[i] -= L_[k][i] * x[k];
            x[i] /= L_[i][i];
        }
    }
    bool KDefinita() const override { return definiti_ && s_ == 0; }
    Inerzia ContaNegativi(double) override { return {}; }

    // The Rayleigh quotient of x, in long double.
    LD Quoziente(const std::vector<double>& x) const {
        LD xKx = 0, xBx = 0;
        for (int i = 0; i < n_; ++i)
            for (int j = 0; j < n_; ++j) {
                xKx += static_cast<LD>(x[i]) * K_[i][j] * x[j];
                xBx += static_cast<LD>(x[i]) * B_[i][j] * x[j];
            }
        return xKx / xBx;
    }

private:
    void Moltiplica(const std::vector<std::vector<double>>& A, const double* x, double* y) const {
        for (int i = 0; i < n_; ++i) {
            double s = 0;
            for (int j = 0; j < n_; ++j) s += A[i][j] * x[j];
            y[i] = s;
        }
    }
    std::vector<std::vector<double>> K_, B_;
    int n_;
    std::vector<std::vector<double>> L_;
    double s_ = 0;
    bool definiti_ = false;
};

struct Pencil {
    std::string nome;
    std::vector<std::vector<double>> K, B;
    // The eigenvalues sought, ascending, with their vectors: the first
    // 'trovati' are those the run found; the next one is the unseen mode
    // just above the highest found.
    std::vector<LD> lambda;
    std::vector<std::vector<double>> modi;
    int trovati = 0;
    // Eigenvalues no run seeks (infinite, negative, far above): present in
    // the pencil, named here only so the test can tell what it built.
    std::vector<LD> altri;
};

std::vector<std::vector<double>> Diagonale(const std::vector<double>& d) {
    std::vector<std::vector<double>> A(d.size(), std::vector<double>(d.size(), 0.0));
    for (std::size_t i = 0; i < d.size(); ++i) A[i][i] = d[i];
    return A;
}

std::vector<double> Unitario(int n, int i) {
    std::vector<double> e(static_cast<std::size_t>(n), 0.0);
    e[static_cast<std::size_t>(i)] = 1;
    return e;
}

// The pencils, each with its eigenpairs in closed form.
std::vector<Pencil> Pencils() {
    std::vector<Pencil> p;
    {
        // K x = lambda x: the eigenvalues are K's diagonal; 1.001 stands a
        // thousandth above the highest found.
        Pencil c{"diagonal K, B = I", Diagonale({0.5, 1, 1.001, 3, 7}), Diagonale({1, 1, 1, 1, 1}), {}, {}, 2, {3, 7}};
        c.lambda = {0.5, 1, 1.001};
        for (int i = 0; i < 3; ++i) c.modi.push_back(Unitario(5, i));
        p.push_back(c);
    }
    {
        // Lumped masses: lambda_i = k_i / m_i = 0.5, 1, 1.0002, 4, 20.
        Pencil c{"diagonal K, lumped masses", Diagonale({2, 3, 3.0006, 8, 20}), Diagonale({4, 3, 3, 2, 1}), {}, {}, 2, {4, 20}};
        c.lambda = {0.5, 1, 3.0006L / 3};
        for (int i = 0; i < 3; ++i) c.modi.push_back(Unitario(5, i));
        p.push_back(c);
    }
    {
        // A geometric-like B: K = I, B = diag(1 / lambda), a zero term (an
        // infinite eigenvalue) and a negative one; one mode found.
        Pencil c{"K = I, indefinite singular B", Diagonale({1, 1, 1, 1, 1}), Diagonale({1 / 1.25, 0, -0.5, 1 / 1.3, 1 / 9.0}), {}, {}, 1, {}};
        c.lambda = {1.25L, 1.3L};
        c.modi = {Unitario(5, 0), Unitario(5, 3)};
        c.altri = {std::numeric_limits<LD>::infinity(), -2, 9};
        p.push_back(c);
    }
    {
        // A chain of 8 unit springs between fixed ends, unit masses:
        // lambda_j = 4 sin^2(j pi / 18), mode j sin(i j pi / 9). Three found;
        // the fourth, 65% above the third, is unseen.
        const int n = 8;
        std::vector<std::vector<double>> K(n, std::vector<double>(n, 0.0));
        for (int i = 0; i < n; ++i) {
            K[i][i] = 2;
            if (i + 1 < n) K[i][i + 1] = K[i + 1][i] = -1;
        }
        Pencil c{"spring chain, unit masses", K, Diagonale(std::vector<double>(n, 1.0)), {}, {}, 3, {}};
        const LD pi = std::numbers::pi_v<LD>;
        for (int j = 1; j <= 4; ++j) {
            const LD s = std::sin(j * pi / 18);
            c.lambda.push_back(4 * s * s);
            std::vector<double> v(n);
            for (int i = 1; i <= n; ++i) v[i - 1] = static_cast<double>(std::sin(i * j * pi / 9));
            c.modi.push_back(v);
        }
        p.push_back(c);
    }
    return p;
}

// The highest mode found, spoilt by a share c of the unseen one above it.
std::vector<double> Spoilt(const Pencil& p, double c) {
    const std::vector<double>& v = p.modi[static_cast<std::size_t>(p.trovati - 1)];
    const std::vector<double>& w = p.modi[static_cast<std::size_t>(p.trovati)];
    std::vector<double> x(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) x[i] = v[i] + c * w[i];
    return x;
}

std::vector<double> AltriTrovati(const Pencil& p) {
    std::vector<double> v;
    for (int i = 0; i + 1 < p.trovati; ++i) v.push_back(static_cast<double>(p.lambda[static_cast<std::size_t>(i)]));
    return v;
}

} // namespace

// The bound of the highest mode found never falls below the true error of
// its quotient, whichever shift the factors stand at: what lies above it is
// unknown, so the bound is the residual's own, which needs no gap; a pair
// kept as within rounding has its error within the count's margin, and
// both outcomes occur. The case that showed it: K = diag(0.5, 1, 1.001, 3,
// 7), x = e2 + 1e-3 e3, only 0.5 found: a gap taken to the pairs found gave
// 9.99e-13 against a true error of 1.0e-9.
TEST(ModoPiuAlto, ItsBoundNeverFallsBelowTheTrueErrorWhenTheNextEigenvalueIsUnseen) {
    int tenute = 0, rifiutate = 0;
    for (const Pencil& p : Pencils()) {
        const LD esatto = p.lambda[static_cast<std::size_t>(p.trovati - 1)];
        const LD minimo = p.lambda.front();
        for (double frazione : {0.0, 0.5, 0.9}) {
            const double s = frazione * static_cast<double>(minimo);
            ProblemaProva P(p.K, p.B);
            ASSERT_TRUE(P.FattorizzaSpostato(s)) << p.nome;
            for (double c : {1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-10, 1e-14, 0.0}) {
                SCOPED_TRACE(p.nome + " shift " + std::to_string(s) + " c " + std::to_string(c));
                std::vector<double> x = Spoilt(p, c);
                const double errore = static_cast<double>(std::abs(P.Quoziente(x) - esatto) / esatto);
                double l = static_cast<double>(P.Quoziente(x));
                const double r = Convergenza::Residuo(P, x.data(), l);
                const double eta = Convergenza::Incertezza(P, x.data(), l);
                const Convergenza::Intorno intorno = Convergenza::IntornoDellaRun(AltriTrovati(p), 0);
                const double bound = Convergenza::ErroreLimitato(P, x.data(), intorno);
                EXPECT_LE(errore, bound + eta) << "bound " << bound;
                if (Convergenza::EntroArrotondamento(P, x.data(), l, r, intorno)) {
                    ++tenute;
                    EXPECT_LE(errore, Convergenza::FattoreMargine * eta) << "kept as within rounding";
                } else {
                    ++rifiutate;
                }
            }
        }
    }
    EXPECT_GT(tenute, 0);
    EXPECT_GT(rifiutate, 0);
}

// With no factors to bound it (K - s B not positive definite), the
// residual's estimate stands in, r^2 over the gap: the highest mode found
// has no gap known above it, so the estimate is the residual itself, not
// r^2 over a gap taken to the modes below it.
TEST(ModoPiuAlto, TheResidualsEstimateTakesNoGapAboveTheHighestModeFound) {
    for (const Pencil& p : Pencils()) {
        ProblemaProva P(p.K, p.B);
        // Between the highest found and the unseen one: no Cholesky factor.
        const double s = static_cast<double>((p.lambda[static_cast<std::size_t>(p.trovati - 1)] +
                                              p.lambda[static_cast<std::size_t>(p.trovati)]) / 2);
        ASSERT_FALSE(P.FattorizzaSpostato(s)) << p.nome;
        const LD esatto = p.lambda[static_cast<std::size_t>(p.trovati - 1)];
        for (double c : {1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8, 1e-14, 0.0}) {
            SCOPED_TRACE(p.nome + " c " + std::to_string(c));
            std::vector<double> x = Spoilt(p, c);
            const double errore = static_cast<double>(std::abs(P.Quoziente(x) - esatto) / esatto);
            double l = static_cast<double>(P.Quoziente(x));
            const double r = Convergenza::Residuo(P, x.data(), l);
            const double eta = Convergenza::Incertezza(P, x.data(), l);
            if (Convergenza::EntroArrotondamento(P, x.data(), l, r, Convergenza::IntornoDellaRun(AltriTrovati(p), 0)))
                EXPECT_LE(errore, Convergenza::FattoreMargine * eta) << "residual " << r;
        }
    }
}

// Where a count certifies how far above the highest mode found the next
// eigenvalue stands, that gap serves: the bound is back, never below the
// true error and close to it (Kato and Temple's is sharp for a vector
// spoilt along one mode). The modes below the highest, their neighbours
// all found, keep the bound they had with every eigenvalue known.
TEST(ModoPiuAlto, ACertifiedGapAboveGivesTheBoundBackAndTheModesBelowKeepTheirs) {
    for (const Pencil& p : Pencils()) {
        ProblemaProva P(p.K, p.B);
        ASSERT_TRUE(P.FattorizzaSpostato(0));
        const LD esatto = p.lambda[static_cast<std::size_t>(p.trovati - 1)];
        const double prossimo = static_cast<double>(p.lambda[static_cast<std::size_t>(p.trovati)]);
        for (double c : {1e-2, 1e-3, 1e-4, 1e-5}) {
            SCOPED_TRACE(p.nome + " c " + std::to_string(c));
            std::vector<double> x = Spoilt(p, c);
            const double errore = static_cast<double>(std::abs(P.Quoziente(x) - esatto) / esatto);
            const double eta = Convergenza::Incertezza(P, x.data(), static_cast<double>(esatto));
            // The count at the unseen eigenvalue: none below it besides those found.
            Convergenza::Intorno certo = Convergenza::IntornoDellaRun(AltriTrovati(p), 0);
            certo.alto = prossimo;
            const double bound = Convergenza::ErroreLimitato(P, x.data(), certo);
            ASSERT_TRUE(std::isfinite(bound));
            EXPECT_LE(errore, bound + eta);
            EXPECT_LE(bound, 1.01 * errore + Convergenza::FattoreMargine * eta);
        }
        if (p.trovati < 2) continue;
        // The mode below the highest, spoilt by the one above it (found).
        const int i = p.trovati - 2;
        std::vector<double> x = p.modi[static_cast<std::size_t>(i)];
        for (std::size_t k = 0; k < x.size(); ++k) x[k] += 1e-4 * p.modi[static_cast<std::size_t>(i + 1)][k];
        std::vector<double> altri, tutti;
        for (int j = 0; j < p.trovati; ++j)
            if (j != i) altri.push_back(static_cast<double>(p.lambda[static_cast<std::size_t>(j)]));
        tutti = altri;
        for (std::size_t j = static_cast<std::size_t>(p.trovati); j < p.lambda.size(); ++j) tutti.push_back(static_cast<double>(p.lambda[j]));
        for (LD a : p.altri) tutti.push_back(static_cast<double>(a));
        const double trovato = Convergenza::ErroreLimitato(P, x.data(), Convergenza::IntornoDellaRun(altri, 0));
        const double noto = Convergenza::ErroreLimitato(P, x.data(), Convergenza::Intorno{tutti});
        EXPECT_TRUE(std::isfinite(trovato)) << p.nome;
        EXPECT_EQ(trovato, noto) << p.nome;
    }
}
