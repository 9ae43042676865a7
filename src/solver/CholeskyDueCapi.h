#pragma once
// Cholesky factorisation of a symmetric positive definite band matrix from
// both ends at once, for the single-vector solves an eigen run repeats a few
// hundred times: each solve streams half of the factor on each of two
// threads.
//
// The freedoms are split into a top part T, a separator S of kd freedoms in
// the middle and a bottom part B; with S as wide as the half band, T and B
// do not touch. T is factorised from the first freedom down (A_TT = U^T U),
// B from the last freedom up (A_BB = V V^T, V upper), so each couples to S
// only through its last (for V: first) kd rows; what is left on S is a small
// full matrix. This is the Cholesky factorisation of the same matrix in the
// order T, B from the bottom, S: as stable as the plain one, equal to it up
// to rounding.
//
// The factors stay in the band store, in place: U in T's columns, V in B's
// (both in the upper band layout), S's columns unused.

#include <vector>

namespace brumak {

class SecondoFilo;

class CholeskyDueCapi {
public:
    // Whether a matrix of order n, half band kd is worth splitting: both
    // parts a few half bands long, and the factor large enough to pay for
    // handing half a solve to another thread.
    static bool Conviene(int n, int kd);
    // True for every split this class can do (both parts at least a half band plus one).
    static bool Possibile(int n, int kd);

    // Factorises in place the upper band store U ((kd + 1) x n, column-major,
    // diagonal in row kd), Possibile(n, kd). massimoColonna[j] is the largest
    // |A(i, j)| over the whole column j: a pivot u with u^2 not above
    // tolleranza * massimoColonna[j] counts as zero. Returns -1, or the
    // 0-based column of a pivot that is not positive or counts as zero (the
    // store then holds no usable factor).
    int Fattorizza(double* U, int n, int kd, const double* massimoColonna, double tolleranza, SecondoFilo& filo);
    // A x = b in place with the factors in U (the store Fattorizza worked on).
    void Risolvi(const double* U, double* x, SecondoFilo& filo) const;
    void Libera();

private:
    int n_ = 0, kd_ = 0, t_ = 0, s_ = 0, m_ = 0;
    // S_: s x s, the Cholesky factor of S's Schur complement (upper).
    // Wt_, Wb_: kd x s, U^-T and V^-1 applied to T's and B's couplings to S,
    // on the last kd rows of T and the first kd rows of B.
    std::vector<double> S_, Wt_, Wb_;
};

} // namespace brumak
