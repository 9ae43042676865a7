#pragma once
// The inertia of a symmetric matrix as a factorisation A = L D L^T counts
// it: by Sylvester's law D has as many negative eigenvalues as A.

namespace brumak {

struct Inerzia {
    // The negative eigenvalues.
    int Negativi = 0;
    // False when a pivot is zero, not finite, or so small against its
    // column that the signs after it are rounding (or Crescita is not finite).
    bool Affidabile = true;
    // The growth of the factorisation: the largest over the rows j of
    // (|L| |D| |L^T|)_jj / m_j, m_j the largest |A(i, j)|. The factors are
    // those of A + E with |E(i, j)| about eps * Crescita * sqrt(m_i m_j),
    // so the count is that of A while no eigenvalue is nearer zero than
    // that. 1 for a positive definite matrix; large after a tiny pivot.
    double Crescita = 1;
};

} // namespace brumak
