/*
 * Works on 1-based matrices: the residual multiplies K and M by all the eigenvectors in one go,
 * then scales column j of M X by lambda(j).
 */
#include "solver/VerificaAutovalori.h"

namespace brumak {

Matrice<double> MatProdotto(const Matrice<double>& A, const Matrice<double>& B) {
    const int n = A.UBound(1), m = B.UBound(2);
    Matrice<double> C(n, m);
    for (int j = 1; j <= m; ++j)
        for (int i = 1; i <= n; ++i) {
            double v = 0;
            // The sum runs over the rows of A, which holds only because A is square.
            for (int k = 1; k <= n; ++k) v += A(i, k) * B(k, j);
            C(i, j) = v;
        }
    return C;
}

Matrice<double> Verifica(int n, int m, const Matrice<double>& K, const Matrice<double>& M,
                         const Matrice<double>& X, const Vettore<double>& lambda) {
    const Matrice<double> KX = MatProdotto(K, X), MX = MatProdotto(M, X);
    Matrice<double> E(n, m);
    for (int j = 1; j <= m; ++j)
        for (int i = 1; i <= n; ++i) E(i, j) = KX(i, j) - lambda(j) * MX(i, j);
    return E;
}

} // namespace brumak
