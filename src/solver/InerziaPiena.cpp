/*
 * Counts a full symmetric matrix's negative eigenvalues by factorising it in place with LAPACK,
 * then reading the signs of D's blocks from the overwritten lower triangle.
 */
#include "solver/InerziaPiena.h"

#include "solver/Lapack.h"

#include <algorithm>

namespace brumak {

int FattorizzaBunchKaufman(std::vector<double>& A, int n, std::vector<int>& piv) {
    piv.assign(static_cast<std::size_t>(n), 0);
    if (n == 0) return 0;
    int info = 0, lwork = -1;
    double dim = 0;
    // With lwork at -1 this call only writes the best workspace size to dim; A is untouched until
    // the second call.
    dsytrf_("L", &n, A.data(), &n, piv.data(), &dim, &lwork, &info, 1);
    lwork = std::max(1, static_cast<int>(dim));
    std::vector<double> lavoro(static_cast<std::size_t>(std::max(lwork, n)));
    dsytrf_("L", &n, A.data(), &n, piv.data(), lavoro.data(), &lwork, &info, 1);
    return info;
}

Inerzia InerziaPiena(std::vector<double>& A, int n) {
    Inerzia c;
    if (n == 0) return c;
    auto a = [&](int i, int j) { return A[static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(n)]; };
    std::vector<int> piv;
    // A zero pivot still leaves complete factors, so the count runs on but is marked unreliable.
    if (FattorizzaBunchKaufman(A, n, piv) != 0) c.Affidabile = false;
    for (int k = 1; k <= n; ++k) {
        if (piv[static_cast<std::size_t>(k - 1)] > 0) {
            if (a(k, k) < 0) ++c.Negativi;
        } else {
            c.Negativi += NegativiBloccoDue(a(k, k), a(k + 1, k), a(k + 1, k + 1));
            // Column k + 1 belongs to the block just counted: [0 1; 1 0] has determinant -1 and
            // adds one, once.
            ++k;
        }
    }
    return c;
}

} // namespace brumak
