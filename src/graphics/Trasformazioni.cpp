/*
 * Maps points by six-coefficient matrices, builds the forward and inverse matrix of a shifted and
 * turned frame, and rotates points by going through polar coordinates and back. The array mapping
 * runs on the single-point one.
 */
#include "graphics/Trasformazioni.h"

#include <cmath>

namespace brumak {

void TrasformaPunto(double x, double y, const Vettore<double>& M, double& xOut, double& yOut, double w) {
    // Everything is read before writing, so a point may be mapped onto itself.
    const double xi = x, yi = y, wi = w;
    const double xo = M(1) * xi + M(2) * yi + M(3) * wi;
    const double yo = M(4) * xi + M(5) * yi + M(6) * wi;
    xOut = xo;
    yOut = yo;
}

void TrasformaPunto(double x, double y, const Vettore<double>& M, double& xOut, double& yOut) {
    TrasformaPunto(x, y, M, xOut, yOut, 1.0);
}

void TrasformaPunto(double x, double y, const Vettore<double>& M, double& xOut, double& yOut, double w,
                    double& wOut) {
    TrasformaPunto(x, y, M, xOut, yOut, w);
    wOut = w;
}

void TrasformaPunti(const Vettore<double>& x, const Vettore<double>& y, const Vettore<double>& M,
                    Vettore<double>& xOut, Vettore<double>& yOut, int n) {
    // Only an unallocated output is sized; one already allocated must hold 1..n.
    if (!xOut.Allocato()) xOut.ReDim(1, n);
    if (!yOut.Allocato()) yOut.ReDim(1, n);
    for (int i = 1; i <= n; ++i) {
        const double xi = x(i), yi = y(i);
        TrasformaPunto(xi, yi, M, xOut(i), yOut(i));
    }
}

void MatriceRotoTraslazione(double x0, double y0, double angolo, Vettore<double>& M, Vettore<double>& Minv) {
    if (!M.Allocato()) M.ReDim(1, 6);
    if (!Minv.Allocato()) Minv.ReDim(1, 6);
    const double c = std::cos(angolo), s = std::sin(angolo);
    M(1) = c;
    M(2) = s;
    // The shift is minus the rotated origin: for (2, 1) and a quarter turn M(3) = -1 and M(6) = 2,
    // so (2, 1) lands on (0, 0).
    M(3) = -(x0 * c + y0 * s);
    M(4) = -s;
    M(5) = c;
    M(6) = x0 * s - y0 * c;
    Minv(1) = c;
    Minv(2) = -s;
    Minv(3) = x0;
    Minv(4) = s;
    Minv(5) = c;
    Minv(6) = y0;
}

void PolareCartesiane(double r, double angolo, double& dx, double& dy) {
    dx = std::cos(angolo) * r;
    dy = std::sin(angolo) * r;
}

void CartesianePolari(double dx, double dy, double& r, double& angolo) {
    r = std::sqrt(dx * dx + dy * dy);
    double a, segno;
    if (std::abs(dx) > 1e-20) {
        a = std::atan(dy / dx);
        segno = dx;
    } else {
        a = MezzoPiGreco;
        segno = dy;
    }
    // The arctangent covers only the right half plane, so a negative dx adds pi: (-1, 1) gives
    // -pi/4 + pi = 3pi/4. With dx near zero dy decides instead, and (0, -1) gives 3pi/2.
    angolo = segno >= 0 ? a : a + PiGreco;
}

void RuotaPunti(int n, Vettore<double>& x, Vettore<double>& y, double xc, double yc, double angolo) {
    for (int i = 1; i <= n; ++i) {
        double r, a, dx, dy;
        CartesianePolari(x(i) - xc, y(i) - yc, r, a);
        PolareCartesiane(r, a + angolo, dx, dy);
        x(i) = xc + dx;
        y(i) = yc + dy;
    }
}

double Log10(double x) {
    // The floor meets the curve without a jump, as the logarithm of 1e-20 is itself -20.
    if (x < 1e-20) return -20.0;
    return std::log(x) / std::log(10.0);
}

} // namespace brumak
