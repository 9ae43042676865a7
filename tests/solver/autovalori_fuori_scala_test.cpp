// The eigen driver on a problem whose operator overflows: K x = lambda B x
// with masses of 1e308 on a stiffness of 1e-10, whose (K - 0 B)^-1 B x is
// beyond the largest double. Such numbers once reached LAPACK, which said
// "On entry to DLASCL parameter number 4 had an illegal value" on the
// terminal while the run went on; now the run stops with its own code,
// whose text says what is out of range.
#include "MessaggiRegistrati.h"

#include "solver/Arpack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

using namespace brumak;

namespace {

// The tridiagonal (-1, 4, -1) of order n times k, and b on the diagonal.
std::pair<Matrice<double>, Matrice<double>> Coppia(int n, double k, double b) {
    Matrice<double> K(n, n), B(n, n);
    for (int i = 1; i <= n; ++i) {
        K(i, i) = 4 * k;
        if (i > 1) K(i, i - 1) = K(i - 1, i) = -k;
        B(i, i) = b;
    }
    return {K, B};
}

} // namespace

TEST(AutovaloriFuoriScala, AnOperatorThatOverflowsStopsTheRunWithItsCode) {
    test::MessaggiRegistrati msg;
    // Of order 4 the dense solve is tried first (the library's basis would
    // hold every mass); of order 8 the library alone runs.
    for (const int n : {4, 8}) {
        SCOPED_TRACE(n);
        const auto [K, B] = Coppia(n, 1e-10, 1e308);
        ProblemaDenso P(K, B, n);
        int modi = 2, info = 0, trovati = 0;
        double sigma = 0;
        Vettore<double> lambda;
        Matrice<double> X;
        CalcolaAutovaloriArpack(n, n, modi, P, lambda, X, sigma, 3, info, trovati);
        EXPECT_EQ(info, CodiceNonFinito);
        EXPECT_EQ(trovati, 0);
        EXPECT_EQ(TestoErroreArpack(info, 0).toStdString(),
                  "errore! info = -103\r\nMasses and stiffnesses out of range: the eigen solve reached numbers "
                  "that are not finite.\r\nNo results.");
    }
    // The same problem scaled into range is solved: the eigenvalues of
    // (-1, 4, -1) of order 8 are 4 - 2 cos(j pi / 9).
    const auto [K1, B1] = Coppia(8, 1, 1);
    ProblemaDenso P(K1, B1, 8);
    int modi = 2, info = 0, trovati = 0;
    double sigma = 0;
    Vettore<double> lambda;
    Matrice<double> X;
    CalcolaAutovaloriArpackIterativo(8, 8, modi, P, lambda, X, sigma, 3, info, trovati);
    ASSERT_EQ(info, 0);
    ASSERT_EQ(trovati, 2);
    EXPECT_NEAR(lambda(1), 4 - 2 * std::cos(std::acos(-1.0) / 9), 1e-9);
}

