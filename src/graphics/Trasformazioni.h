#pragma once
// Small numeric tools of the plane geometry: the affine map of points by a
// six-coefficient matrix M(1..6) (x' = M1 x + M2 y + M3 w, y' = M4 x + M5 y + M6 w),
// the matrix of a translated and rotated frame, cartesian/polar conversions,
// rotation about a centre, a floored base-10 logarithm, and the searches for
// the extremes of arrays and the bounding box of points or objects.
// Angles are radians, counter-clockwise from +x; arrays are 1-based.

#include "common/Vettore.h"
#include "common/Vettori.h"

#include <cmath>

namespace brumak {

// Maps (x, y, w = 1); xOut, yOut may be x, y themselves.
void TrasformaPunto(double x, double y, const Vettore<double>& M, double& xOut, double& yOut);
void TrasformaPunto(double x, double y, const Vettore<double>& M, double& xOut, double& yOut, double w);
void TrasformaPunto(double x, double y, const Vettore<double>& M, double& xOut, double& yOut, double w,
                    double& wOut);

// Maps points 1..n; the output arrays may be the input arrays. An unallocated
// output array is sized 1..n.
void TrasformaPunti(const Vettore<double>& x, const Vettore<double>& y, const Vettore<double>& M,
                    Vettore<double>& xOut, Vettore<double>& yOut, int n);

// Frame with origin (x0, y0) and x axis at angolo: M takes plane coordinates
// into the frame, Minv takes them back. Unallocated arrays are sized 1..6.
void MatriceRotoTraslazione(double x0, double y0, double angolo, Vettore<double>& M, Vettore<double>& Minv);

void PolareCartesiane(double r, double angolo, double& dx, double& dy);
// Length and angle of (dx, dy); the angle lies in (-pi/2, 3pi/2], pi/2 for the zero vector.
void CartesianePolari(double dx, double dy, double& r, double& angolo);

// Rotates points 1..n about (xc, yc) by angolo, in place.
void RuotaPunti(int n, Vettore<double>& x, Vettore<double>& y, double xc, double yc, double angolo);

// Base-10 logarithm; -20 below 1e-20 (zero and negatives included).
double Log10(double x);

// Start value of the bounding-box and min/max searches: 1e20 in single precision.
inline constexpr double InfinitoSingolo = static_cast<double>(1e20f);

// Whole-array searches: every element, in storage order; an empty or
// unallocated array gives the start value (+-1e20).
template <class T>
double MassimoVettore(const Vettore<T>& v) {
    double m = -1e20;
    for (const auto& e : v)
        if (static_cast<double>(e) > m) m = static_cast<double>(e);
    return m;
}
template <class T>
double MassimoAssolutoVettore(const Vettore<T>& v) {
    double m = -1e20;
    for (const auto& e : v)
        if (std::abs(static_cast<double>(e)) > m) m = std::abs(static_cast<double>(e));
    return m;
}
template <class T>
double MinimoVettore(const Vettore<T>& v) {
    double m = 1e20;
    for (const auto& e : v)
        if (static_cast<double>(e) < m) m = static_cast<double>(e);
    return m;
}
template <class T>
double MinimoAssolutoVettore(const Vettore<T>& v) {
    double m = 1e20;
    for (const auto& e : v)
        if (std::abs(static_cast<double>(e)) < m) m = std::abs(static_cast<double>(e));
    return m;
}

// Extremes of v(1..n) with the first index holding them. v(1) is read even
// when n < 1 (it is then the result, with index 1).
template <class T>
double MassimoConIndice(int n, const Vettore<T>& v, int& indice) {
    double m = static_cast<double>(v(1));
    indice = 1;
    for (int i = 1; i <= n; ++i)
        if (static_cast<double>(v(i)) > m) { m = static_cast<double>(v(i)); indice = i; }
    return m;
}
template <class T>
double MassimoConIndice(int n, const Vettore<T>& v) {
    int i;
    return MassimoConIndice(n, v, i);
}
template <class T>
double MassimoAssolutoConIndice(int n, const Vettore<T>& v, int& indice) {
    double m = std::abs(static_cast<double>(v(1)));
    indice = 1;
    for (int i = 2; i <= n; ++i)
        if (std::abs(static_cast<double>(v(i))) > m) { m = std::abs(static_cast<double>(v(i))); indice = i; }
    return m;
}
template <class T>
double MassimoAssolutoConIndice(int n, const Vettore<T>& v) {
    int i;
    return MassimoAssolutoConIndice(n, v, i);
}
template <class T>
double MinimoConIndice(int n, const Vettore<T>& v, int& indice) {
    double m = static_cast<double>(v(1));
    indice = 1;
    for (int i = 2; i <= n; ++i)
        if (static_cast<double>(v(i)) < m) { m = static_cast<double>(v(i)); indice = i; }
    return m;
}
template <class T>
double MinimoConIndice(int n, const Vettore<T>& v) {
    int i;
    return MinimoConIndice(n, v, i);
}

// Smallest and largest absolute values of v(1..n); the indices are left alone
// when nothing beats the start values.
template <class T>
void MinMaxAssolutiVettore(int n, const Vettore<T>& v, double& vMin, double& vMax, int* iMin, int* iMax) {
    vMin = InfinitoSingolo;
    vMax = -InfinitoSingolo;
    for (int i = 1; i <= n; ++i) {
        const double a = std::abs(static_cast<double>(v(i)));
        if (a < vMin) { vMin = a; if (iMin) *iMin = i; }
        if (a > vMax) { vMax = a; if (iMax) *iMax = i; }
    }
}
template <class T>
void MinMaxAssolutiVettore(int n, const Vettore<T>& v, double& vMin, double& vMax, int& iMin, int& iMax) {
    MinMaxAssolutiVettore(n, v, vMin, vMax, &iMin, &iMax);
}

// Both extremes of v(1..n) (of the absolute values with assoluti).
template <class T>
void MinMaxVettore(int n, const Vettore<T>& v, double& vMin, double& vMax, int* iMin = nullptr,
                   int* iMax = nullptr, bool assoluti = false) {
    if (assoluti) {
        MinMaxAssolutiVettore(n, v, vMin, vMax, iMin, iMax);
        return;
    }
    vMin = InfinitoSingolo;
    vMax = -InfinitoSingolo;
    for (int i = 1; i <= n; ++i) {
        const double a = static_cast<double>(v(i));
        if (a < vMin) { vMin = a; if (iMin) *iMin = i; }
        if (a > vMax) { vMax = a; if (iMax) *iMax = i; }
    }
}
template <class T>
void MinMaxVettore(int n, const Vettore<T>& v, double& vMin, double& vMax, int& iMin, int& iMax,
                   bool assoluti = false) {
    MinMaxVettore(n, v, vMin, vMax, &iMin, &iMax, assoluti);
}

// Bounding box of points 1..n.
template <class T>
void MinMaxXY(int n, const Vettore<T>& x, const Vettore<T>& y, double& xMin, double& xMax, double& yMin,
              double& yMax) {
    xMin = yMin = InfinitoSingolo;
    xMax = yMax = -InfinitoSingolo;
    for (int i = 1; i <= n; ++i) {
        const double xi = static_cast<double>(x(i));
        const double yi = static_cast<double>(y(i));
        if (xi < xMin) xMin = xi;
        if (yi < yMin) yMin = yi;
        if (xi > xMax) xMax = xi;
        if (yi > yMax) yMax = yi;
    }
}

namespace dettaglio {
// x and y of an item: a member, a getter, or the same through a pointer.
template <class P>
double CoordinataX(const P& p) {
    if constexpr (requires { static_cast<double>(p.x); }) return static_cast<double>(p.x);
    else if constexpr (requires { static_cast<double>(p.x()); }) return static_cast<double>(p.x());
    else if constexpr (requires { static_cast<double>(p->x); }) return static_cast<double>(p->x);
    else return static_cast<double>(p->x());
}
template <class P>
double CoordinataY(const P& p) {
    if constexpr (requires { static_cast<double>(p.y); }) return static_cast<double>(p.y);
    else if constexpr (requires { static_cast<double>(p.y()); }) return static_cast<double>(p.y());
    else if constexpr (requires { static_cast<double>(p->y); }) return static_cast<double>(p->y);
    else return static_cast<double>(p->y());
}
} // namespace dettaglio

// Bounding box of objects 1..n of a collection (or 1-based array) through
// their x and y.
template <class C>
void MinMaxXYOggetti(int n, const C& oggetti, double& xMin, double& xMax, double& yMin, double& yMax) {
    xMin = yMin = InfinitoSingolo;
    xMax = yMax = -InfinitoSingolo;
    for (int i = 1; i <= n; ++i) {
        const auto& o = oggetti(i);
        const double xi = dettaglio::CoordinataX(o);
        const double yi = dettaglio::CoordinataY(o);
        if (xi < xMin) xMin = xi;
        if (yi < yMin) yMin = yi;
        if (xi > xMax) xMax = xi;
        if (yi > yMax) yMax = yi;
    }
}

// Bounding box of rows 1..n of a table holding x in column 1 and y in column 2.
template <class T>
void MinMaxXYOggetti(int n, const Matrice<T>& oggetti, double& xMin, double& xMax, double& yMin, double& yMax) {
    xMin = yMin = InfinitoSingolo;
    xMax = yMax = -InfinitoSingolo;
    for (int i = 1; i <= n; ++i) {
        const double xi = static_cast<double>(oggetti(i, 1));
        const double yi = static_cast<double>(oggetti(i, 2));
        if (xi < xMin) xMin = xi;
        if (yi < yMin) yMin = yi;
        if (xi > xMax) xMax = xi;
        if (yi > yMax) yMax = yi;
    }
}

} // namespace brumak
