#pragma once
// How far a solver's own rounding may move an eigenvalue of a symmetric
// pencil A x = mu B x (B positive definite), to first order in the unit
// roundoff u of the precision it works in.
//
// A dense or banded solver factorises B (Cholesky or LDL^T): what it
// returns is exact for B + dB with |dB| <= gamma |L| |L^T| (Higham, Accuracy
// and Stability, Thm 10.3, gamma = (n + 1) u at worst); it forms products
// with A (or reduces A by L): exact for A + dA, |dA| <= gamma |A|; and it
// solves the reduced standard problem, whose eigenvalues it gets to about
// u times the largest, mu_max. With d mu = (x^T dA x - mu x^T dB x) / x^T B x,
// the relative change of mu is at most
//   u mu_max / mu + gamma (|x|^T |A| |x| / |x^T A x| + |x|^T |L| |L^T| |x| / x^T B x).
// The last term is the one a stiff member makes large: a mode that carries
// a member 1e9 times stiffer than the rest as a rigid body leaves its large
// terms on the diagonal, where their rounding is of the size of the soft
// stiffness the mode actually bends. Those bounds add every entry's worst
// case; the entries' roundings are independent, so a solver's error is
// their root sum of squares (Termini::devA, devFattore), as the rounding of
// a model's terms is taken in TelaioEsteso.h.
#include "TelaioEsteso.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace brumak::test::condizionamento {

// |x|^T |A| |x| / |x^T A x|, A by an accessor a(i, j).
template <class T, class Accesso>
T Forma(int n, Accesso a, const std::vector<T>& x) {
    T assoluta = 0, forma = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const T v = x[static_cast<std::size_t>(i)] * a(i, j) * x[static_cast<std::size_t>(j)];
            assoluta += std::abs(v);
            forma += v;
        }
    return assoluta / std::abs(forma);
}

// |x|^T |L| |L^T| |x| / x^T L L^T x = sum_k (sum_i |L_ik x_i|)^2 / sum_k (sum_i L_ik x_i)^2,
// L lower triangular by an accessor l(i, k).
template <class T, class Accesso>
T FormaFattore(int n, Accesso l, const std::vector<T>& x) {
    T assoluta = 0, forma = 0;
    for (int k = 0; k < n; ++k) {
        T a = 0, f = 0;
        for (int i = k; i < n; ++i) {
            a += std::abs(l(i, k) * x[static_cast<std::size_t>(i)]);
            f += l(i, k) * x[static_cast<std::size_t>(i)];
        }
        assoluta += a * a;
        forma += f * f;
    }
    return assoluta / forma;
}

// The terms of the bound above, each a ratio to multiply by u or gamma.
struct Termini {
    long double riduzione = 0; // mu_max / mu
    long double A = 0;         // |x|^T |A| |x| / |x^T A x|
    long double fattore = 0;   // |x|^T |L| |L^T| |x| / x^T B x
    long double Somma() const { return riduzione + A + fattore; }
    // The same as a deviation, as for the rounding of the model's own terms
    // (TelaioEsteso.h): each entry of dA and dB independent and uniform
    // within its bound, over u, the standard deviation of d mu / mu.
    long double devA = 0, devFattore = 0;
};

// sqrt(sum_ij (x_i a_ij x_j)^2) / |x^T A x| / sqrt(3), a_ij >= 0 the bound of
// entry ij by an accessor p(i, j), A's quadratic form given.
template <class T, class Accesso>
T Deviazione(int n, Accesso p, const std::vector<T>& x, T forma) {
    T s = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const T v = x[static_cast<std::size_t>(i)] * p(i, j) * x[static_cast<std::size_t>(j)];
            s += v * v;
        }
    return std::sqrt(s) / std::abs(forma) / std::sqrt(T(3));
}

// Per eigenvalue mu (B positive definite, by an accessor b(i, j) as A by
// a(i, j)): the eigenpairs worked out in long double, the first nModi from
// the largest mu down.
template <class AccessoA, class AccessoB>
std::vector<Termini> FattoriArrotondamento(int n, AccessoA a, AccessoB b, int nModi) {
    using T = long double;
    using esteso::Quadrata;
    Quadrata<T> L(n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) L(i, j) = b(i, j);
    std::vector<Termini> fattori;
    if (!esteso::Cholesky(L)) return fattori;
    // C = L^-1 A L^-T, by columns twice over.
    Quadrata<T> W(n), C(n);
    std::vector<T> x(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = a(i, j);
        esteso::Avanti(L, x.data());
        for (int i = 0; i < n; ++i) W(j, i) = x[static_cast<std::size_t>(i)];
    }
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = W(i, j);
        esteso::Avanti(L, x.data());
        for (int i = 0; i < n; ++i) C(i, j) = x[static_cast<std::size_t>(i)];
    }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < i; ++j) C(i, j) = C(j, i) = (C(i, j) + C(j, i)) / 2;
    const esteso::Tridiagonale<T> tr(C);
    // |L| |L^T|, the bound of the factorisation's entries.
    Quadrata<T> P(n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) {
            T v = 0;
            for (int k = 0; k <= j; ++k) v += std::abs(L(i, k) * L(j, k));
            P(i, j) = P(j, i) = v;
        }
    const T muMax = std::max(std::abs(tr.Autovalore(0)), std::abs(tr.Autovalore(n - 1)));
    for (int k = n - 1; k >= std::max(0, n - nModi); --k) {
        const T mu = tr.Autovalore(k);
        x = tr.Vettore(mu);
        esteso::Indietro(L, x.data()); // x = L^-T w
        T xAx = 0, xBx = 0;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                xAx += x[static_cast<std::size_t>(i)] * a(i, j) * x[static_cast<std::size_t>(j)];
                xBx += x[static_cast<std::size_t>(i)] * b(i, j) * x[static_cast<std::size_t>(j)];
            }
        Termini t{muMax / std::abs(mu), Forma<T>(n, a, x), FormaFattore<T>(n, [&](int i, int j) { return L(i, j); }, x)};
        t.devA = Deviazione<T>(n, [&](int i, int j) { return std::abs(T(a(i, j))); }, x, xAx);
        t.devFattore = Deviazione<T>(n, [&](int i, int j) { return P(i, j); }, x, xBx);
        fattori.push_back(t);
    }
    return fattori;
}

// Of a frame: for its first nModi frequencies (M x = mu K x, mu = 1 / omega^2)
// or buckling factors (-G x = mu K x, mu = 1 / lambda), the factor of u
// that bounds the relative error of omega^2 or lambda a solver in
// precision u makes of its own.
inline std::vector<Termini> FattoriArrotondamento(const esteso::Telaio& t, bool frequenze, int nModi) {
    const esteso::Matrici<long double> m = esteso::Assembla<long double>(t);
    if (!m.definita) return {};
    auto k = [&](int i, int j) { return m.K(i, j); };
    if (frequenze)
        return FattoriArrotondamento(
            m.n, [&](int i, int j) { return i == j ? m.M[static_cast<std::size_t>(i)] : 0.0L; }, k, nModi);
    return FattoriArrotondamento(m.n, [&](int i, int j) { return -m.G(i, j); }, k, nModi);
}

} // namespace brumak::test::condizionamento
