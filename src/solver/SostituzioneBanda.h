#pragma once
// Forward and back substitution with a banded Cholesky factor, one right-hand
// side: the solve an eigen run repeats a few hundred times, so it must stream
// the factor at the memory's pace in both directions.

namespace brumak {

// U^T U x = b in place for one column: U upper banded, column-major, kd + 1
// rows per column with the diagonal in row kd (LAPACK's "U" band layout),
// n >= 0, kd >= 0. Same operations in the same order as the column-by-column
// sweeps, so the result is the same to the last bit.
void SostituzioneCholeskyBanda(const double* U, int n, int kd, double* x);
// Its two halves: U^T y = b from the first column, and U x = y from the last.
void SostituzioneAvantiBanda(const double* U, int n, int kd, double* x);
void SostituzioneIndietroBanda(const double* U, int n, int kd, double* x);

} // namespace brumak
