#include "solver/SostituzioneBanda.h"

#include <algorithm>
#include <cstddef>

namespace brumak {

namespace {

// Four doubles, a vector of the widest kind the processor has for them.
typedef double V4 __attribute__((vector_size(32)));

inline void Carica(V4& v, const double* p) { __builtin_memcpy(&v, p, sizeof v); }

// U^T y = b: y_j = (b_j - sum_i U(i, j) y_i) / U(j, j). Column j is read in
// the order it is stored, so the hardware prefetchers keep ahead. The wider
// vectors of a newer processor take the same operations in the same order
// (no contraction): the same bits on every one.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
__attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#endif
void AvantiCholesky(const double* U, int n, int kd, double* x) {
    const std::size_t ld = static_cast<std::size_t>(kd) + 1;
    for (int j = 0; j < n; ++j) {
        const double* col = U + static_cast<std::size_t>(j) * ld + kd;
        const int i0 = std::max(0, j - kd);
        // Four partial sums: one running sum waits on every addition.
        V4 s = {0, 0, 0, 0};
        int i = i0;
        for (; i + 4 <= j; i += 4) {
            V4 u, y;
            Carica(u, col + (i - j));
            Carica(y, x + i);
            s += u * y;
        }
        for (; i < j; ++i) s[0] += col[i - j] * x[i];
        x[j] = (x[j] - ((s[0] + s[1]) + (s[2] + s[3]))) / col[0];
    }
}

// U x = y by one column from the last: x_j = y_j / U(j, j), then
// y_i -= U(i, j) x_j.
void IndietroColonna(const double* U, int kd, int j, double* x) {
    const double* col = U + static_cast<std::size_t>(j) * (static_cast<std::size_t>(kd) + 1) + kd;
    const double xj = x[j] /= col[0];
    for (int i = std::max(0, j - kd); i < j; ++i) x[i] -= col[i - j] * xj;
}

// U x = y, columns from the last in groups of four. Column by column this
// sweep runs at a quarter of the memory's pace: every column reloads the
// entries the last one has just stored. A group updates each entry once for
// its four columns, in the same order as column by column. Its rows are
// taken from the bottom up, so that the whole sweep reads the factor at
// falling addresses, one stream the hardware prefetchers follow as they
// follow the forward sweep's rising one; prefetches of our own, or groups
// read upwards, left it a fifth slower than the forward sweep.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
__attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#endif
void IndietroCholesky(const double* U, int n, int kd, double* x) {
    int j = n - 1;
    if (kd >= 3) {
        const std::size_t ld = static_cast<std::size_t>(kd) + 1;
        for (; j >= 3; j -= 4) {
            const double* c0 = U + static_cast<std::size_t>(j) * ld + kd;
            const double* c1 = c0 - ld;
            const double* c2 = c1 - ld;
            const double* c3 = c2 - ld;
            // The four-by-four triangle on the diagonal.
            const double x0 = x[j] /= c0[0];
            x[j - 1] -= c0[-1] * x0;
            const double x1 = x[j - 1] /= c1[0];
            x[j - 2] -= c0[-2] * x0;
            x[j - 2] -= c1[-1] * x1;
            const double x2 = x[j - 2] /= c2[0];
            x[j - 3] -= c0[-3] * x0;
            x[j - 3] -= c1[-2] * x1;
            x[j - 3] -= c2[-1] * x2;
            const double x3 = x[j - 3] /= c3[0];
            // Rows above, from the bottom: the highest three reach only some
            // of the four columns.
            const int alto = std::max(0, j - 3 - kd), pieno = std::max(0, j - kd);
            const V4 v0 = {x0, x0, x0, x0}, v1 = {x1, x1, x1, x1}, v2 = {x2, x2, x2, x2}, v3 = {x3, x3, x3, x3};
            const int fineV = pieno + (j - 3 - pieno) / 4 * 4;
            for (int r = j - 4; r >= fineV; --r) {
                double v = x[r];
                v -= c0[r - j] * x0;
                v -= c1[r - j + 1] * x1;
                v -= c2[r - j + 2] * x2;
                v -= c3[r - j + 3] * x3;
                x[r] = v;
            }
            for (int r = fineV - 4; r >= pieno; r -= 4) {
                V4 v, u0, u1, u2, u3;
                Carica(v, x + r);
                Carica(u0, c0 + (r - j));
                Carica(u1, c1 + (r - j + 1));
                Carica(u2, c2 + (r - j + 2));
                Carica(u3, c3 + (r - j + 3));
                v -= u0 * v0;
                v -= u1 * v1;
                v -= u2 * v2;
                v -= u3 * v3;
                __builtin_memcpy(x + r, &v, sizeof v);
            }
            for (int r = pieno - 1; r >= alto; --r) {
                double v = x[r];
                if (r >= j - 1 - kd) v -= c1[r - j + 1] * x1;
                if (r >= j - 2 - kd) v -= c2[r - j + 2] * x2;
                v -= c3[r - j + 3] * x3;
                x[r] = v;
            }
        }
    }
    for (; j >= 0; --j) IndietroColonna(U, kd, j, x);
}

} // namespace

void SostituzioneCholeskyBanda(const double* U, int n, int kd, double* x) {
    AvantiCholesky(U, n, kd, x);
    IndietroCholesky(U, n, kd, x);
}

void SostituzioneAvantiBanda(const double* U, int n, int kd, double* x) { AvantiCholesky(U, n, kd, x); }

void SostituzioneIndietroBanda(const double* U, int n, int kd, double* x) { IndietroCholesky(U, n, kd, x); }

} // namespace brumak
