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
    // h_j / m_j, h_j = (|L| |D| |L^T|)_jj = |d_j| + sum_k l_jk^2 |d_k| and
    // m_j the largest |A(i, j)|. The factors are exact for A + E with
    // |E(i, j)| within a small multiple (growing with the band) of
    // eps (|A(i, j)| + Crescita sqrt(m_i m_j)): the count is A's unless E
    // moves an eigenvalue of A across zero (it moves one by at most ||E||).
    // 1 for a positive definite matrix (h_j = a_jj); about 1 / |d| after a
    // tiny pivot d.
    double Crescita = 1;
};

} // namespace brumak
