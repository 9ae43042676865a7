/*
 * Solves plane incidence questions with homogeneous line coefficients: points become lines, lines
 * meet in a point by Cramer's rule, and the point is then tested against the segment's ends. The
 * segment functions chain these steps and stop at the first one that refuses, so a degenerate
 * segment or parallel lines give false before any position test. The coincidence tests share
 * ZeroMaxDimen as their default tolerance, so it has to be set before they are called without one.
 */
#include "graphics/Geometria.h"

#include "common/Messaggi.h"
#include "common/Vettori.h"
#include "graphics/Trasformazioni.h"

#include <cmath>

namespace brumak {

void ImpostaZeroMaxDimen(double valore) { ZeroMaxDimen = valore; }

// Points spanning 200 in x and 50 in y with divisore 100000 give 200 / 100000 = 0.002.
double CalcolaZeroMaxDimen(const Vettore<double>& x, const Vettore<double>& y, int n, double divisore) {
    // Without points the bounding box keeps its +-1e20 start values, which
    // would make a huge negative tolerance.
    if (n < 1 || divisore == 0) return 0.0;
    double xMin, xMax, yMin, yMax;
    MinMaxXY(n, x, y, xMin, xMax, yMin, yMax);
    const double dx = xMax - xMin;
    const double dy = yMax - yMin;
    return (dx > dy ? dx : dy) / divisore;
}

// Written as a negated "greater than", so a NaN operand compares as equal.
bool QuasiUguali(double a, double b, double tolleranza) { return !(std::abs(a - b) > tolleranza); }

bool PuntiCoincidenti(const Vettore<double>& X, const Vettore<double>& Y, const Vettore<double>& W,
                      std::optional<double> zero) {
    const double z = zero ? *zero : ZeroMaxDimen;
    if (z == 0) MsgBox(QStringLiteral("zero=0 in PuntiCoincidenti"), vbOKOnly);

    // The reference row is the first one that is not within z of the origin.
    double s1, s2;
    // The row serves as the reference for proportionality, so it must not be near zero: two zero
    // factors would make every product below agree. For points (2, 3) and (2, 5) the row is 2, 2;
    // the W products agree, but the Y products 2 * 3 and 2 * 5 differ, so the points are distinct.
    if (std::abs(X(1)) > z || std::abs(X(2)) > z) {
        s1 = X(1);
        s2 = X(2);
    } else if (std::abs(Y(1)) > z || std::abs(Y(2)) > z) {
        s1 = Y(1);
        s2 = Y(2);
    } else {
        // Both coordinates of both points are within z of zero, so the points count as coincident
        // without looking at W.
        return true;
    }
    const bool w = QuasiUguali(s2 * W(1), s1 * W(2), z);
    const bool yy = QuasiUguali(s2 * Y(1), s1 * Y(2), z);
    const bool xx = QuasiUguali(s2 * X(1), s1 * X(2), z);
    return w && yy && xx;
}

bool PuntiCoincidentiXY(double x1, double y1, double x2, double y2) {
    if (ZeroMaxDimen == 0) MsgBox(QStringLiteral("zero=0 in PuntiCoincidentiXY"), vbOKOnly);
    return PuntiCoincidenti(Vettore<double>{x1, x2}, Vettore<double>{y1, y2}, Vettore<double>{1, 1}, ZeroMaxDimen);
}

// With unit weights, the points (0, 2) and (4, 2) give a = 0, b = -4, c = 8, that is -4y + 8 = 0.
// The coincidence test comes first because one repeated point would give three zero coefficients.
bool RettaPerDuePunti(const Vettore<double>& X, const Vettore<double>& Y, const Vettore<double>& W, double& a,
                      double& b, double& c, std::optional<double> zero) {
    if (PuntiCoincidenti(X, Y, W, zero)) return false;
    // Cross product of point 2 with point 1.
    a = W(1) * Y(2) - W(2) * Y(1);
    b = W(2) * X(1) - W(1) * X(2);
    c = X(2) * Y(1) - X(1) * Y(2);
    return true;
}

bool IntersezioneRetteCramer(double a1, double b1, double c1, double a2, double b2, double c2, double& x,
                             double& y) {
    // Parallelism relative to the direction coefficients, whatever the model's scale.
    const double m = MassimoVettore(Vettore<double>{std::abs(a1), std::abs(b1), std::abs(a2), std::abs(b2)});
    const double det = a1 * b2 - a2 * b1;
    // The m == 0 test is needed on its own: with four zero coefficients the comparison would be 0
    // < 0, which is false, and the divisions below would be by zero.
    if (m == 0 || std::abs(det) < 1e-6 * m) return false;
    // The lines x = 3 (1, 0, -3) and y = 2 (0, 1, -2) have det = 1 and give x = 3, y = 2.
    x = (b1 * c2 - b2 * c1) / det;
    y = (a2 * c1 - a1 * c2) / det;
    return true;
}

bool IntersezioneRette(double a1, double b1, double c1, double a2, double b2, double c2, double& x, double& y) {
    return IntersezioneRetteCramer(a1, b1, c1, a2, b2, c2, x, y);
}

// Without verificaRetta a single coordinate decides, so the caller must pass a point already known
// to lie on the segment's line.
bool PuntoSuSegmento(const Vettore<double>& xs, const Vettore<double>& ys, double x, double y, bool verificaRetta) {
    double x1 = xs(1), y1 = ys(1), x2 = xs(2), y2 = ys(2);
    double p = x, q = y;
    if (verificaRetta) {
        // Into the segment's own frame: along-coordinates as x, across as y.
        const double theta = AngoloPolare(y2 - y1, x2 - x1);
        Vettore<double> M(1, 6), Minv(1, 6);
        MatriceRotoTraslazione(x1, y1, theta, M, Minv);
        TrasformaPunto(xs(1), ys(1), M, x1, y1);
        TrasformaPunto(xs(2), ys(2), M, x2, y2);
        TrasformaPunto(x, y, M, p, q);
        // In this frame x2 - x1 is the segment's length and q the point's distance from its line,
        // which makes the limit relative to the length.
        if (std::abs(q) > std::abs(x2 - x1) / 1000000) return false;
    }
    // The test runs on the axis of the larger extent (y on equal extents).
    double e1, e2, v, f1, f2, w;
    if (std::abs(y2 - y1) >= std::abs(x2 - x1)) {
        e1 = y1; e2 = y2; v = q;
        f1 = x1; f2 = x2; w = p;
    } else {
        e1 = x1; e2 = x2; v = p;
        f1 = y1; f2 = y2; w = q;
    }
    const double d1 = std::abs(v - e1);
    const double d2 = std::abs(v - e2);
    // Dividing by the difference to the farther end: it is zero only when the
    // ends are one point and the point shares that coordinate.
    const double divisore = d2 >= d1 ? v - e2 : v - e1;
    if (divisore == 0) return w == f1 && w == f2;
    // The ratio of the two signed differences is negative between the ends, zero on an end and
    // positive outside. With ends 0 and 10, v = 3 gives 3 / -7, accepted; v = 12 gives 2 / 12,
    // refused.
    const double r = (d2 >= d1 ? v - e1 : v - e2) / divisore;
    return r <= 0;
}

bool PuntoInternoSegmento(const Vettore<double>& xs, const Vettore<double>& ys, double x, double y,
                          std::optional<double> zero, bool verificaRetta) {
    if (!PuntoSuSegmento(xs, ys, x, y, verificaRetta)) return false;
    const Vettore<double> W{1, 1};
    if (PuntiCoincidenti(Vettore<double>{xs(1), x}, Vettore<double>{ys(1), y}, W, zero)) return false;
    return !PuntiCoincidenti(Vettore<double>{xs(2), x}, Vettore<double>{ys(2), y}, W, zero);
}

bool IntersezioneRettaSegmento(double a, double b, double c, const Vettore<double>& xs, const Vettore<double>& ys,
                               double& xi, double& yi, std::optional<double> zero) {
    double as, bs, cs;
    if (!RettaPerDuePunti(xs, ys, Vettore<double>{1, 1}, as, bs, cs, zero)) return false;
    if (!IntersezioneRette(a, b, c, as, bs, cs, xi, yi)) return false;
    // The point comes from the segment's own line, so the distance check is left out.
    return PuntoSuSegmento(xs, ys, xi, yi, false);
}

bool IntersezioneSegmenti(const Vettore<double>& xs1, const Vettore<double>& ys1, const Vettore<double>& xs2,
                          const Vettore<double>& ys2, double& xi, double& yi, std::optional<double> zero,
                          bool escludiEstremi) {
    const Vettore<double> W{1, 1};
    double a1, b1, c1, a2, b2, c2;
    // The fixed 1e-6 rejects segments without length; the caller's zero plays no part here.
    if (!RettaPerDuePunti(xs1, ys1, W, a1, b1, c1, 1e-6)) return false;
    if (!RettaPerDuePunti(xs2, ys2, W, a2, b2, c2, 1e-6)) return false;
    if (!IntersezioneRette(a1, b1, c1, a2, b2, c2, xi, yi)) return false;
    if (escludiEstremi)
        return PuntoInternoSegmento(xs1, ys1, xi, yi, zero, false) && PuntoInternoSegmento(xs2, ys2, xi, yi, zero, false);
    return PuntoSuSegmento(xs1, ys1, xi, yi, false) && PuntoSuSegmento(xs2, ys2, xi, yi, false);
}

} // namespace brumak
