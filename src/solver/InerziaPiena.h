#pragma once
// The inertia of a full symmetric matrix, for the eigen problems' counts,
// and the pivot rule every count by symmetric-indefinite pivoting shares
// (the full problem's here, the band's pivoted count's blocks in
// SistemaGlobale).

#include "solver/Inerzia.h"

#include <vector>

namespace brumak {

// A = P L D L^T P^T by LAPACK's dsytrf (Bunch-Kaufman: blocks of one and two
// in D, pivoting that keeps the factors' growth small whatever A is; order
// n, column-major, lower triangle read and overwritten by the factors).
// piv takes the interchanges (dsytrf's: a block of two has both entries
// negative). Returns dsytrf's info: > 0 for a zero block of D.
int FattorizzaBunchKaufman(std::vector<double>& A, int n, std::vector<int>& piv);

// The negative eigenvalues of a block [a b; b c] of D: one of each sign
// when its determinant is negative, otherwise both of a's sign.
inline int NegativiBloccoDue(double a, double b, double c) {
    const double det = a * c - b * b;
    return det < 0 ? 1 : (a < 0 ? 2 : 0);
}

// A's negative eigenvalues, from the signs of D (A destroyed).
Inerzia InerziaPiena(std::vector<double>& A, int n);

} // namespace brumak
