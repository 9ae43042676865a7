/*
 * Dense eigen problem whose products, factorisations and counts all start from private copies of
 * the two matrices, which stay as given. FattorizzaSpostato and FattorizzaTenuti both overwrite
 * the one set of factors, LU_ with ipiv_, and RisolviSpostato solves with whichever was made last,
 * so a successful factorisation must come first.
 */
#include "solver/ProblemaDenso.h"

#include "solver/InerziaPiena.h"
#include "solver/Lapack.h"
#include "solver/SommaCompensata.h"

#include <cmath>
#include <stdexcept>

namespace brumak {


ProblemaDenso::ProblemaDenso(const Matrice<double>& K, const Matrice<double>& M, int n)
    : n_(n), K_(n, n), M_(n, n) {
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) {
            K_(i, j) = K(i, j);
            M_(i, j) = M(i, j);
        }
}

std::vector<int> ProblemaDenso::RigheB() const {
    std::vector<int> righe;
    for (int i = 1; i <= n_; ++i)
        for (int j = 1; j <= n_; ++j)
            if (M_(i, j) != 0) {
                righe.push_back(i);
                // One non-zero is enough: each row is listed once, in ascending order.
                break;
            }
    return righe;
}

// x and y are 0-based and must not overlap: y is written while x is still being read.
void ProblemaDenso::MoltiplicaK(const double* x, double* y) const {
    for (int i = 1; i <= n_; ++i) {
        double v = 0;
        for (int j = 1; j <= n_; ++j) v += K_(i, j) * x[j - 1];
        y[i - 1] = v;
    }
}

void ProblemaDenso::MoltiplicaB(const double* x, double* y) const {
    for (int i = 1; i <= n_; ++i) {
        double v = 0;
        for (int j = 1; j <= n_; ++j) v += M_(i, j) * x[j - 1];
        y[i - 1] = v;
    }
}

FormeQuadratiche ProblemaDenso::Prodotti(const double* x, double* kx, double* bx) const {
    MoltiplicaK(x, kx);
    MoltiplicaB(x, bx);
    FormeQuadratiche f;
    SommaCompensata k, b;
    for (int j = 1; j <= n_; ++j)
        for (int i = 1; i <= n_; ++i) {
            // The signed terms can cancel, so they are summed compensated; the absolute ones
            // cannot, and a plain sum does.
            k.AggiungiProdotto(K_(i, j), x[i - 1], x[j - 1]);
            b.AggiungiProdotto(M_(i, j), x[i - 1], x[j - 1]);
            const double xx = std::abs(x[i - 1] * x[j - 1]);
            f.aKa += std::abs(K_(i, j)) * xx;
            f.aBa += std::abs(M_(i, j)) * xx;
        }
    f.xKx = k.Valore();
    f.xBx = b.Valore();
    return f;
}

void ProblemaDenso::NormeAssolute(const double* x, double& k, double& b) const {
    double sk = 0, sb = 0;
    for (int i = 1; i <= n_; ++i) {
        double yk = 0, yb = 0;
        for (int j = 1; j <= n_; ++j) {
            // Absolute values are taken before summing: a row (2, -2) with x = (1, 1) gives 4, not
            // 0.
            yk += std::abs(K_(i, j) * x[j - 1]);
            yb += std::abs(M_(i, j) * x[j - 1]);
        }
        sk += yk * yk;
        sb += yb * yb;
    }
    k = std::sqrt(sk);
    b = std::sqrt(sb);
}

bool ProblemaDenso::FattorizzaSpostato(double sigma) {
    // K never changes: whether it is positive definite is proved once.
    if (sigma == 0 && n_ > 0 && !kProvata_) {
        kProvata_ = true;
        // dpotrf overwrites its matrix, hence the copy.
        Matrice<double> C = K_;
        int n = n_, info = 0;
        dpotrf_("L", &n, C.data(), &n, &info, 1);
        kDefinita_ = info == 0;
    }
    LU_ = Matrice<double>(n_, n_);
    for (int j = 1; j <= n_; ++j)
        for (int i = 1; i <= n_; ++i) LU_(i, j) = K_(i, j) - sigma * M_(i, j);
    const bool riuscita = FattorizzaLU();
    // A successful LU alone does not prove definiteness: diag(1, -1) factorises, yet Cholesky
    // rejects it.
    fattoriK_ = riuscita && sigma == 0 && kDefinita_;
    return riuscita;
}

bool ProblemaDenso::FattorizzaLU() {
    ipiv_.assign(static_cast<std::size_t>(n_), 0);
    int n = n_, info = 0;
    // LAPACK refuses a leading dimension of 0, so an empty problem counts as factorised here.
    if (n == 0) return true;
    dgetrf_(&n, &n, LU_.data(), &n, ipiv_.data(), &info);
    // A positive info means an exactly zero pivot; a nearly singular matrix still returns true.
    return info == 0;
}

bool ProblemaDenso::FattorizzaTenuti(const std::vector<int>& tenuti) {
    std::vector<char> tenuto(static_cast<std::size_t>(n_), 0);
    // A number outside 1..n_ throws here, before the old factors are touched; duplicates are
    // harmless.
    for (int r : tenuti) tenuto.at(static_cast<std::size_t>(r - 1)) = 1;
    fattoriK_ = false;
    LU_ = Matrice<double>(n_, n_);
    // With freedom 2 of 3 held, row and column 2 become (0, 1, 0): solving leaves x[1] as it was,
    // uncoupled from the others.
    for (int j = 1; j <= n_; ++j)
        for (int i = 1; i <= n_; ++i)
            LU_(i, j) = tenuto[static_cast<std::size_t>(i - 1)] || tenuto[static_cast<std::size_t>(j - 1)]
                            ? (i == j ? 1.0 : 0.0)
                            : K_(i, j);
    return FattorizzaLU();
}

Inerzia ProblemaDenso::ContaNegativi(double sigma) {
    // Column by column in an array of its own, so LU_ stays usable: for n_ = 3, term (2, 3) is at
    // 1 + 2 * 3 = 7.
    std::vector<double> A(static_cast<std::size_t>(n_) * static_cast<std::size_t>(n_));
    for (int j = 1; j <= n_; ++j)
        for (int i = 1; i <= n_; ++i)
            A[static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(n_)] =
                K_(i, j) - sigma * M_(i, j);
    return InerziaPiena(A, n_);
}

void ProblemaDenso::RisolviSpostato(double* x) const {
    int n = n_, uno = 1, info = 0;
    if (n == 0) return;
    // x holds the right-hand side on entry and the solution on return.
    dgetrs_("N", &n, &uno, LU_.data(), &n, ipiv_.data(), x, &n, &info, 1);
    if (info != 0) throw std::logic_error("dgetrs: invalid argument");
}

} // namespace brumak
