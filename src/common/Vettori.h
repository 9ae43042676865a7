#pragma once
// Small routines over one-dimensional arrays and collections shared by the
// whole program: searching, locating a value in an ascending table, sorted
// insertion, deletion, copying, sorting with a permutation, cyclic polygon
// neighbours, swapping, polar angles and a few numeric tests.
// Counts and indices are plain ints; most arrays are 1-based.

#include "common/Vettore.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace brumak {

// The program's own values of pi and pi/2 (not the nearest doubles).
inline constexpr double PiGreco = 3.14159265358979;
inline constexpr double MezzoPiGreco = 1.570796326794895;

// First index i in 1..n with a(i) == valore; -1 when there is none.
template <class T, class U>
int CercaValore(const Vettore<T>& a, const U& valore, int n) {
    for (int i = 1; i <= n; ++i)
        if (a(i) == valore) return i;
    return -1;
}

namespace dettaglio {
// Nearest integer, halves to the even one, kept inside [lo, hi] (NaN gives lo).
inline int ArrotondaPari(double g, int lo, int hi) {
    if (std::isnan(g) || g <= lo) return lo;
    if (g >= hi) return hi;
    double f = std::floor(g);
    double d = g - f;
    if (d > 0.5 || (d == 0.5 && std::fmod(f, 2.0) != 0.0)) f += 1.0;
    return static_cast<int>(f);
}
} // namespace dettaglio

// Index i with X(i) <= x < X(i+1) in the ascending table X(1..n), never below 1.
// A value equal to an entry gives that entry's index. Without the flag a value
// beyond the table gives the array's upper bound. Only the presence of the
// flag counts (its value is ignored): with it no upper limit is applied to the
// first guess, so the search stays inside the table's entries.
// Values below X(1), NaN and a table with X(1) == X(n) give a defined index
// inside the array (or 1); the search never leaves the array.
template <class T>
int CercaIntervallo(const Vettore<T>& X, double x, int n, std::optional<bool> flag = std::nullopt) {
    const int lb = X.LBound();
    const int ub = X.UBound();
    const double x1 = static_cast<double>(X(1));
    const double xn = static_cast<double>(X(n));
    if (std::isnan(x)) return 1;

    const double g = (x - x1) * n / (xn - x1);
    int a;
    if (!flag.has_value()) {
        a = dettaglio::ArrotondaPari(g, lb - 1, ub);
        if (a < lb) a = lb;
        if (a >= ub) {
            // The guess lands on the last entry: beyond the table that is the
            // answer, but a value inside the table must still find its interval,
            // whatever the spacing of the entries.
            if (ub == 0) return 1;
            if (!(static_cast<double>(X(ub)) > x)) return ub;
            a = ub;
        }
    } else {
        a = dettaglio::ArrotondaPari(g, 0, ub);
        if (a <= 0) a = 1;
        a = std::clamp(a, lb, ub);
    }

    int r;
    const double xa = static_cast<double>(X(a));
    if (xa == x) {
        r = a;
    } else if (xa < x) {
        while (a < ub && static_cast<double>(X(a)) < x) ++a;
        const double xs = static_cast<double>(X(a));
        if (xs < x) r = a;              // past the last entry of the array
        else r = xs > x ? a - 1 : a;
    } else {
        while (a > lb && static_cast<double>(X(a)) > x) --a;
        r = a;                          // below the first entry it stays there
    }
    return r < 1 ? 1 : r;
}

// Removes element indice of a(lb..n): later elements move down, n decreases and
// the array becomes lb..n. With n < 2 (or an index outside lb..n) nothing happens.
template <class T>
void EliminaElemento(Vettore<T>& a, int& n, int indice, int lb) {
    if (n < 2 || indice < lb || indice > n) return;
    for (int i = indice; i < n; ++i) a(i) = std::move(a(i + 1));
    --n;
    a.ReDimPreserve(lb, n);
}

// Inserts valore into the ascending 1-based array a(1..n) unless it is already
// there; n grows by one when it is inserted.
template <class T, class U>
void InserisceOrdinato(Vettore<T>& a, int& n, const U& valore) {
    if (n < 1 || !a.Allocato()) {
        n = 1;
        a.ReDim(1, 1);
        a(1) = valore;
        return;
    }
    // A value below the first entry goes in front of it.
    int i = a(1) > valore ? 0 : std::min(CercaIntervallo(a, static_cast<double>(valore), n), n);
    if (i >= 1 && a(i) == valore) return;
    ++n;
    a.ReDimPreserve(1, n);
    for (int k = n; k >= i + 2; --k) a(k) = std::move(a(k - 1));
    a(i + 1) = valore;
}

// first = the array's lower bound, last = first + n - 1.
template <class T>
void LimitiVettore(const Vettore<T>& a, int n, int& primo, int& ultimo) {
    primo = a.LBound();
    ultimo = primo + n - 1;
}

// The destination becomes lb..ub of the source (lb..lb+n-1 with n) and receives
// its elements; indices past the source keep the type's default. An unallocated
// source leaves the destination unallocated.
template <class T>
void CopiaVettore(const Vettore<T>& da, Vettore<T>& a, std::optional<int> n = std::nullopt) {
    if (!da.Allocato()) { a.Erase(); return; }
    const int lb = da.LBound();
    const int ub = n ? lb + *n - 1 : da.UBound();
    Vettore<T> r(lb, ub);
    for (int i = lb; i <= std::min(ub, da.UBound()); ++i) r(i) = da(i);
    a = std::move(r);
}

// Next vertex of a closed polygon held in a(first..first+n-1).
template <class T>
int IndiceSuccessivo(const Vettore<T>& a, int n, int i) {
    int primo, ultimo;
    LimitiVettore(a, n, primo, ultimo);
    return i < ultimo ? i + 1 : primo;
}

// Previous vertex of a closed polygon held in a(first..first+n-1).
template <class T>
int IndicePrecedente(const Vettore<T>& a, int n, int i) {
    int primo, ultimo;
    LimitiVettore(a, n, primo, ultimo);
    return i > primo ? i - 1 : ultimo;
}

// Exchanges a and b; with the flag both are then negated (a = -b, b = -a).
template <class T>
void Scambia(T& a, T& b, bool cambiaSegno = false) {
    std::swap(a, b);
    if constexpr (requires(T t) { t = -t; }) {
        if (cambiaSegno) {
            a = -a;
            b = -b;
        }
    }
}

namespace dettaglio {
template <class T>
void BubbleSort(Vettore<T>& a, int primo, int ultimo, Vettore<int>* perm) {
    if (perm) {
        if (!perm->Allocato()) perm->ReDim(primo, ultimo);
        else if (perm->LBound() > primo || perm->UBound() < ultimo)
            perm->ReDimPreserve(std::min(primo, perm->LBound()), std::max(ultimo, perm->UBound()));
        for (int i = primo; i <= ultimo; ++i) (*perm)(i) = i;
    }
    // Passes over the whole range until none exchanges: stable, equal elements stay.
    bool scambiato = true;
    while (scambiato) {
        scambiato = false;
        for (int i = primo; i < ultimo; ++i) {
            if (a(i + 1) < a(i)) {
                Scambia(a(i), a(i + 1), false);
                if (perm) Scambia((*perm)(i), (*perm)(i + 1), false);
                scambiato = true;
            }
        }
    }
}
} // namespace dettaglio

// Sorts a(first..last) ascending in place; perm(i) tells the index the element
// now at i had before the sort.
template <class T>
void OrdinaVettore(Vettore<T>& a, int primo, int ultimo) {
    dettaglio::BubbleSort(a, primo, ultimo, nullptr);
}
template <class T>
void OrdinaVettore(Vettore<T>& a, int primo, int ultimo, Vettore<int>& perm) {
    dettaglio::BubbleSort(a, primo, ultimo, &perm);
}

// Sorts the first n elements (from the lower bound) ascending; nothing when n <= 0.
template <class T>
void Ordina(Vettore<T>& a, int n) {
    if (n <= 0) return;
    OrdinaVettore(a, a.LBound(), a.LBound() + n - 1);
}
template <class T>
void Ordina(Vettore<T>& a, int n, Vettore<int>& perm) {
    if (n <= 0) return;
    OrdinaVettore(a, a.LBound(), a.LBound() + n - 1, perm);
}

namespace dettaglio {
template <class T>
void OrdinaCollezione(Collezione<T>& c, int n, Vettore<int>* perm) {
    if (n <= 0) return;
    Vettore<T> tmp(1, n);
    for (int i = 1; i <= n; ++i) tmp(i) = c.Item(i);
    BubbleSort(tmp, 1, n, perm);
    Collezione<T> nuova;
    for (int i = 1; i <= n; ++i) nuova.Add(tmp(i));
    c = std::move(nuova);
}
} // namespace dettaglio

// On a collection: the caller's collection is replaced by a new one holding
// its first n items sorted; items after the n-th are not carried over.
template <class T>
void Ordina(Collezione<T>& c, int n) {
    dettaglio::OrdinaCollezione(c, n, nullptr);
}
template <class T>
void Ordina(Collezione<T>& c, int n, Vettore<int>& perm) {
    dettaglio::OrdinaCollezione(c, n, &perm);
}

// A new array r(i) = a(perm(i)) for i from the array's lower bound over n
// elements (the whole array without n).
template <class T>
Vettore<T> RiordinaVettore(const Vettore<T>& a, const Vettore<int>& perm, std::optional<int> n = std::nullopt) {
    const int lb = a.LBound();
    const int conta = n ? *n : a.UBound() - lb + 1;
    Vettore<T> r(lb, lb + conta - 1);
    for (int i = lb; i <= lb + conta - 1; ++i) r(i) = a(perm(i));
    return r;
}
// On a collection the new array is 1-based, over n items (all without n).
template <class T>
Vettore<T> RiordinaVettore(const Collezione<T>& c, const Vettore<int>& perm, std::optional<int> n = std::nullopt) {
    const int conta = n ? *n : c.Count();
    Vettore<T> r(1, conta);
    for (int i = 1; i <= conta; ++i) r(i) = c.Item(perm(i));
    return r;
}

// Angle of a vector with dx = 0: 0, pi/2 upwards, 3pi/2 downwards.
inline double AngoloAsse(double dy, double /*dx*/) {
    if (dy == 0) return 0.0;
    return dy > 0 ? 1.570796326794895 : 4.712388980384685;
}

// Polar angle of the vector (dx, dy) in [0, 2pi).
inline double AngoloPolare(double dy, double dx) {
    if (dx == 0) return AngoloAsse(dy, dx);
    double t = std::atan(dy / dx);
    if (dx < 0) t += PiGreco;
    else if (dy < 0) t += 6.28318530717958;
    return t;
}

// Removes every item; the collection itself stays.
template <class T>
void SvuotaCollezione(Collezione<T>& c) {
    for (int k = c.Count(); k > 0; --k) c.Remove(1);
}

// A new collection with the same items (the same references) in the same order.
template <class T>
Collezione<T> CopiaCollezione(const Collezione<T>& c) {
    Collezione<T> r;
    for (int i = 1; i <= c.Count(); ++i) r.Add(c.Item(i));
    return r;
}

// Both positive, both negative or both zero.
inline bool StessoSegno(double a, double b) {
    return (a > 0 && b > 0) || (a < 0 && b < 0) || (a == 0 && b == 0);
}

inline bool Pari(double n) { return n == 2.0 * std::floor(n / 2.0); }
inline bool Dispari(double n) { return !Pari(n); }

} // namespace brumak
