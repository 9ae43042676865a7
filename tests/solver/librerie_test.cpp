// The numerical libraries are present and callable.
#include "solver/Lapack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

TEST(Librerie, DgesvSolvesTwoByTwo) {
    // [2 1; 1 3] x = [3; 5]  ->  x = (4/5, 7/5)
    double a[4] = {2, 1, 1, 3}; // column-major
    double b[2] = {3, 5};
    // info starts at -1 so that the check for 0 passes only if the routine wrote it.
    int n = 2, nrhs = 1, ipiv[2], info = -1;
    // The solution replaces b and the LU factors replace a: with pivot 2 the second row becomes
    // 2.5 y = 3.5, so y = 1.4 and x = (3 - 1.4) / 2 = 0.8.
    dgesv_(&n, &nrhs, a, &n, ipiv, b, &n, &info);
    ASSERT_EQ(info, 0);
    EXPECT_NEAR(b[0], 0.8, 1e-14);
    EXPECT_NEAR(b[1], 1.4, 1e-14);
}

TEST(Librerie, ArpackFindsLowestEigenvaluesOfSpringChain) {
    // Tridiagonal 2,-1 matrix of order n: eigenvalues 2 - 2 cos(k pi/(n+1)).
    const int n = 20, nev = 3, ncv = 10;
    // ido must be 0 on the first call; info = 0 lets the library choose the starting vector.
    int ido = 0, info = 0, ldv = n, lworkl = ncv * (ncv + 8);
    double tol = 0;
    std::vector<double> resid(n), v(n * ncv), workd(3 * n), workl(lworkl);
    int iparam[11] = {}, ipntr[11] = {};
    iparam[0] = 1;   // exact shifts
    iparam[2] = 300; // max iterations
    iparam[6] = 1;   // regular mode
    auto op = [&](const double* x, double* y) {
        for (int i = 0; i < n; ++i)
            y[i] = 2 * x[i] - (i > 0 ? x[i - 1] : 0) - (i < n - 1 ? x[i + 1] : 0);
    };
    // Reverse communication: the library returns whenever it needs a product, and ido must go back
    // to it untouched.
    for (;;) {
        dsaupd_(&ido, "I", &n, "SA", &nev, &tol, resid.data(), &ncv, v.data(), &ldv, iparam, ipntr, workd.data(),
                workl.data(), &lworkl, &info, 1, 2);
        if (ido != 1 && ido != -1) break;
        // ipntr holds one-based Fortran positions in workd, hence the - 1.
        op(&workd[ipntr[0] - 1], &workd[ipntr[1] - 1]);
    }
    ASSERT_EQ(info, 0);
    int rvec = 0;
    std::vector<int> select(ncv);
    std::vector<double> d(nev), z(n * nev);
    double sigma = 0;
    // The arrays must arrive as dsaupd left them; with rvec 0 only eigenvalues are computed.
    dseupd_(&rvec, "A", select.data(), d.data(), z.data(), &n, &sigma, "I", &n, "SA", &nev, &tol, resid.data(),
            &ncv, v.data(), &ldv, iparam, ipntr, workd.data(), workl.data(), &lworkl, &info, 1, 1, 2);
    ASSERT_EQ(info, 0);
    std::sort(d.begin(), d.end()); // the order of dseupd's output is not promised
    const double pi = std::acos(-1.0);
    for (int k = 1; k <= nev; ++k)
        EXPECT_NEAR(d[k - 1], 2 - 2 * std::cos(k * pi / (n + 1)), 1e-10);
}
