#include "solver/InerziaPiena.h"

#include "solver/Lapack.h"

#include <algorithm>

namespace brumak {

// The inertia of a full symmetric matrix (order n, column-major, lower
// triangle read; destroyed) by a symmetric-indefinite factorisation
// (Bunch-Kaufman): A = L D L^T with blocks of one or two, D congruent to A,
// and pivoting that keeps the factors' growth small whatever A is.
Inerzia InerziaPiena(std::vector<double>& A, int n) {
    Inerzia c;
    if (n == 0) return c;
    auto a = [&](int i, int j) { return A[static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(n)]; };
    std::vector<int> piv(static_cast<std::size_t>(n));
    int info = 0, lwork = -1;
    double dim = 0;
    dsytrf_("L", &n, A.data(), &n, piv.data(), &dim, &lwork, &info, 1);
    lwork = std::max(1, static_cast<int>(dim));
    std::vector<double> lavoro(static_cast<std::size_t>(lwork));
    dsytrf_("L", &n, A.data(), &n, piv.data(), lavoro.data(), &lwork, &info, 1);
    if (info != 0) c.Affidabile = false;
    for (int k = 1; k <= n; ++k) {
        if (piv[static_cast<std::size_t>(k - 1)] > 0) {
            if (a(k, k) < 0) ++c.Negativi;
        } else {
            // A block of two: one eigenvalue of each sign when its determinant is negative.
            const double p = a(k, k), q = a(k + 1, k), r = a(k + 1, k + 1);
            const double det = p * r - q * q;
            c.Negativi += det < 0 ? 1 : (p < 0 ? 2 : 0);
            ++k;
        }
    }
    return c;
}

} // namespace brumak
