#pragma once
// The inertia of a sparse symmetric matrix by a pivoted symmetric-indefinite
// factorisation (the sequential MUMPS: LDL^T with threshold pivoting, blocks
// of one and two), at the cost of a sparse factorisation: what a count takes
// when the band's factorisation without pivoting leaves it in doubt, at any
// order the program solves.
//
// How the count is made trustworthy:
// - the matrix is scaled first (D A D, D diagonal and positive: the same
//   inertia), so that the pivot threshold compares like with like when a
//   member made rigid by large numbers puts terms 1e9 apart in one row;
// - a pivot is taken only when it is at least a tenth of the largest term of
//   its column in the part left (otherwise a block of two, or it waits), so
//   each step multiplies the factors' terms by at most 11 whatever the
//   matrix (without pivoting a tiny pivot multiplies them by 1 / |d|);
// - no pivot is perturbed (no static pivoting) and none is set aside as null
//   by its size: in a frame with rigid members a genuine pivot is as small
//   against its column as a mechanism's rounding, and setting either aside
//   would change the count;
// - the growth is measured, not assumed: A x = b is solved with the factors
//   for an x of every freedom, and the componentwise backward error w of the
//   solution (Oettli-Prager, each row against |A| |x| + |b|, or against
//   ||A_i|| ||x|| where that is near zero) gives Crescita = w / eps: the
//   factors are exact for A + E with |E| about w |A|, the same kind of bound
//   as the band's count gives.
// Affidabile is false when the library fails (too little memory after three
// tries, a matrix it calls singular: a zero pivot with nothing to pivot on),
// when a term or the backward error is not finite, or the count is out of
// range. The caller judges Crescita against the margin of its count, as it
// does the band's.

#include "solver/Inerzia.h"

#include <vector>

namespace brumak {

// A symmetric matrix of order n by its terms A(r, c) = A(c, r), indices from
// 0; each pair once, in either triangle. Terms given twice for one position
// are summed (K's and -sigma B's).
struct TerminiSimmetrici {
    explicit TerminiSimmetrici(int ordine = 0) : n(ordine) {}
    void Aggiungi(int r, int c, double v) {
        Righe.push_back(r);
        Colonne.push_back(c);
        Valori.push_back(v);
    }
    int n = 0;
    std::vector<int> Righe, Colonne;
    std::vector<double> Valori;
};

// The negative eigenvalues of A and how far to trust the count (see above).
Inerzia InerziaSparsa(const TerminiSimmetrici& A);

} // namespace brumak
