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
// sweep runs at a quarter of the memory's pace: the columns are visited
// downwards while each is read upwards, which the prefetchers do not follow,
// and every column reloads the entries the last one has just stored. A group
// updates each entry once for its four columns, in the same order as column
// by column, and asks for the groups below ahead of time.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
__attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#endif
void IndietroCholesky(const double* U, int n, int kd, double* x) {
    int j = n - 1;
    if (kd >= 3) {
        const std::size_t ld = static_cast<std::size_t>(kd) + 1;
        constexpr int Anticipo = 8; // columns asked for ahead: two groups
        for (; j >= 3; j -= 4) {
            const double* c0 = U + static_cast<std::size_t>(j) * ld + kd;
            const double* c1 = c0 - ld;
            const double* c2 = c1 - ld;
            const double* c3 = c2 - ld;
            if (j - 3 - Anticipo >= 0) {
                const char* p = reinterpret_cast<const char*>(U + static_cast<std::size_t>(j - 3 - Anticipo) * ld);
                for (std::size_t b = 0; b < 4 * ld * sizeof(double); b += 64) __builtin_prefetch(p + b);
            }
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
            // Rows above: the lowest three reach only some of the four columns.
            const int alto = std::max(0, j - 3 - kd), pieno = std::max(0, j - kd);
            int i = alto;
            for (; i < pieno; ++i) {
                double v = x[i];
                if (i >= j - 1 - kd) v -= c1[i - j + 1] * x1;
                if (i >= j - 2 - kd) v -= c2[i - j + 2] * x2;
                v -= c3[i - j + 3] * x3;
                x[i] = v;
            }
            const V4 v0 = {x0, x0, x0, x0}, v1 = {x1, x1, x1, x1}, v2 = {x2, x2, x2, x2}, v3 = {x3, x3, x3, x3};
            for (; i + 4 <= j - 3; i += 4) {
                V4 v, u0, u1, u2, u3;
                Carica(v, x + i);
                Carica(u0, c0 + (i - j));
                Carica(u1, c1 + (i - j + 1));
                Carica(u2, c2 + (i - j + 2));
                Carica(u3, c3 + (i - j + 3));
                v -= u0 * v0;
                v -= u1 * v1;
                v -= u2 * v2;
                v -= u3 * v3;
                __builtin_memcpy(x + i, &v, sizeof v);
            }
            for (; i < j - 3; ++i) {
                double v = x[i];
                v -= c0[i - j] * x0;
                v -= c1[i - j + 1] * x1;
                v -= c2[i - j + 2] * x2;
                v -= c3[i - j + 3] * x3;
                x[i] = v;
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
