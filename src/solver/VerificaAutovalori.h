#pragma once
// The arithmetic of the eigen-solver check window: products of small full
// matrices and the check K x - lambda M x of each eigenpair.

#include "common/Vettore.h"

namespace brumak {

// C = A B, A square (1..n, 1..n), B (1..n, 1..m).
Matrice<double> MatProdotto(const Matrice<double>& A, const Matrice<double>& B);

// E (1..n, 1..m): E(i, j) = (K X)(i, j) - lambda(j) (M X)(i, j); column j
// holds the errors of eigenvector j.
Matrice<double> Verifica(int n, int m, const Matrice<double>& K, const Matrice<double>& M,
                         const Matrice<double>& X, const Vettore<double>& lambda);

} // namespace brumak
