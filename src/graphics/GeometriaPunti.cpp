/*
 * Works on point lists: mirrors them, inserts and removes points, finds the nearest vertex,
 * measures signed distance and area, and builds parallel outlines of a polygon. Distances and
 * parallels are both taken in a frame laid along the side, so the signed distance of a point is
 * directly the offset that carries the side through it. OffsetPoligonoPerPunto relies on this:
 * from the nearest vertex it tries side after side, builds the whole offset outline for each, and
 * accepts one whose sides keep their directions. It needs ZeroMaxDimen set beforehand. The offset
 * functions follow the lower bound of x, while the insertion, removal and mirroring functions
 * count from 1.
 */
#include "graphics/GeometriaPunti.h"

#include "common/Messaggi.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace brumak {

// The mirrored points are stored in reverse order, so the list runs on as one outline from point n
// to its own image. With y = 1, 3 and y0 = 5, entries 3 and 4 become 7 and 9. The caller's arrays
// must already reach 2n.
void SpecchiaPuntiY(Vettore<double>& x, Vettore<double>& y, int n, double y0) {
    for (int k = 1; k <= n; ++k) {
        x(n + k) = x(n + 1 - k);
        y(n + k) = 2 * y0 - y(n + 1 - k);
    }
}

// Same reverse order as SpecchiaPuntiY, about the vertical x = x0; here too both arrays must hold
// 2n entries.
void SpecchiaPuntiX(Vettore<double>& x, Vettore<double>& y, int n, double x0) {
    for (int k = 1; k <= n; ++k) {
        x(n + k) = 2 * x0 - x(n + 1 - k);
        y(n + k) = y(n + 1 - k);
    }
}

// The result is the signed coordinate across the segment's line, so a point beyond an end still
// gets its distance from the line, not from the end. lato, when given, tells whether the foot of
// the perpendicular falls between the ends, ends included.
double DistanzaPuntoSegmento(double x1, double y1, double x2, double y2, double xp, double yp, bool* lato) {
    Vettore<double> M(1, 6), P(1, 6);
    MatriceRotoTraslazione(x1, y1, AngoloPolare(y2 - y1, x2 - x1), M, P);
    double u, v;
    TrasformaPunto(xp, yp, M, u, v);
    if (lato) {
        double u2, v2;
        TrasformaPunto(x2, y2, M, u2, v2);
        *lato = 0 <= u && u <= u2;
    }
    return v;
}

double DistanzaDuePunti(double x1, double y1, double x2, double y2) {
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

void RettaParallelaSegmento(double x1, double y1, double x2, double y2, double& a, double& b, double& c, double d) {
    Vettore<double> M(1, 6), P(1, 6);
    MatriceRotoTraslazione(x1, y1, AngoloPolare(y2 - y1, x2 - x1), M, P);
    // In the segment's frame the parallel is the line y = d.
    TrasformaRetta(0, 1, -d, P, M, a, b, c);
}

// Rewrites a line given in the frame of M in the coordinates M starts from. P must be the inverse
// of M: its rotation entries turn a and b, while the shift in M(3) and M(6) goes into c.
void TrasformaRetta(double a, double b, double c, const Vettore<double>& P, const Vettore<double>& M, double& aOut,
                    double& bOut, double& cOut) {
    const double aa = a * P(1) + b * P(2);
    const double bb = a * P(4) + b * P(5);
    const double cc = c + a * M(3) + b * M(6);
    aOut = aa;
    bOut = bb;
    cOut = cc;
}

// Each new vertex is where the parallels of its two adjoining sides meet. A square of side 4 with
// an offset of size 1 becomes one of side 2 or 6, depending on the sign of d.
void VerticiOffset(const Vettore<double>& x, const Vettore<double>& y, Vettore<double>& xo, Vettore<double>& yo,
                   int n, double d) {
    if (n < 1) return;
    const int primo = x.LBound();
    const int ultimo = primo + n - 1;
    // Output arrays that are too small are extended to cover the index range of x; larger ones
    // keep their bounds, and entries outside that range are not written.
    for (Vettore<double>* v : {&xo, &yo})
        if (!v->Allocato()) v->ReDim(primo, ultimo);
        else if (v->LBound() > primo || v->UBound() < ultimo)
            v->ReDimPreserve(std::min(primo, v->LBound()), std::max(ultimo, v->UBound()));

    // Offset line of the side ending at the current vertex (first: the closing side).
    double ap, bp, cp;
    RettaParallelaSegmento(x(ultimo), y(ultimo), x(primo), y(primo), ap, bp, cp, d);
    // The parallel of the closing side is kept because it is needed again for the last vertex,
    // after ap, bp and cp have moved on.
    const double aChiusura = ap, bChiusura = bp, cChiusura = cp;
    for (int i = primo; i < ultimo; ++i) {
        double a, b, c;
        RettaParallelaSegmento(x(i), y(i), x(i + 1), y(i + 1), a, b, c, d);
        IntersezioneRette(ap, bp, cp, a, b, c, xo(i), yo(i));
        ap = a;
        bp = b;
        cp = c;
    }
    IntersezioneRette(ap, bp, cp, aChiusura, bChiusura, cChiusura, xo(ultimo), yo(ultimo));
}

namespace {
// The offset through the point of the side (i, j): true when the offset side
// carries the point; d receives the offset distance. An offset that shrinks
// that side to nothing (the point at the polygon's centre) is no offset: its
// sides are rounding noise, and their directions mean nothing.
bool ProvaLato(const Vettore<double>& x, const Vettore<double>& y, Vettore<double>& xo, Vettore<double>& yo, int n,
               int i, int j, double xp, double yp, double& d) {
    // Using the point's own signed distance puts the offset side on a line through the point; what
    // is left to test is whether the point falls between the new ends. Each trial overwrites xo
    // and yo.
    d = DistanzaPuntoSegmento(x(i), y(i), x(j), y(j), xp, yp);
    VerticiOffset(x, y, xo, yo, n, d);
    return PuntoSuSegmento(Vettore<double>{xo(i), xo(j)}, Vettore<double>{yo(i), yo(j)}, xp, yp, true) &&
           DistanzaDuePunti(xo(i), yo(i), xo(j), yo(j)) > ZeroMaxDimen;
}
} // namespace

// When the result is false for a polygon with points, xo and yo hold the last trial and must not
// be taken as an offset.
bool OffsetPoligonoPerPunto(const Vettore<double>& x, const Vettore<double>& y, Vettore<double>& xo,
                            Vettore<double>& yo, int n, double xp, double yp) {
    if (ZeroMaxDimen == 0) MsgBox(QStringLiteral("Impostare ZeroMaxDimen"), vbOKOnly);
    if (n < 1) return false;

    int iMin = x.LBound();
    VerticePiuVicino(x, y, n, xp, yp, iMin);

    // First the side ending at the nearest vertex: a point on it lies on the
    // polygon itself and has no offset.
    double d;
    const int i0 = IndicePrecedente(x, n, iMin);
    if (ProvaLato(x, y, xo, yo, n, i0, iMin, xp, yp, d)) {
        if (std::abs(d) < ZeroMaxDimen) return false;
        // An outline with a reversed side is not accepted; the search goes on with the remaining
        // sides.
        if (!OffsetConLatiInvertiti(x, y, xo, yo, n)) return true;
    }
    // Then the following sides around the polygon.
    int i = iMin;
    // The side ending at iMin has been tried already, so n - 1 steps starting from iMin cover the
    // others once each.
    for (int k = 1; k <= n - 1; ++k) {
        const int j = IndiceSuccessivo(x, n, i);
        if (ProvaLato(x, y, xo, yo, n, i, j, xp, yp, d) && !OffsetConLatiInvertiti(x, y, xo, yo, n)) return true;
        i = j;
    }
    return false;
}

bool OffsetConLatiInvertiti(const Vettore<double>& x, const Vettore<double>& y, const Vettore<double>& xo,
                            const Vettore<double>& yo, int n) {
    if (n < 1) return false;
    const int primo = x.LBound();
    for (int i = primo; i <= primo + n - 1; ++i) {
        const int j = IndiceSuccessivo(x, n, i);
        // A side shrunk to a point also counts as reversed, because StessoVerso asks for a product
        // strictly above zero.
        if (!StessoVerso(Vettore<double>{x(i), x(j)}, Vettore<double>{y(i), y(j)}, Vettore<double>{xo(i), xo(j)},
                         Vettore<double>{yo(i), yo(j)}))
            return true;
    }
    return false;
}

// Compares the directions along the axis where the first segment is longer, which is enough for
// sides that are parallel. From (0, 0) to (4, 1) against (3, 0) to (1, 0), the product is 4 * -2 =
// -8, so the directions are opposite.
bool StessoVerso(const Vettore<double>& xs1, const Vettore<double>& ys1, const Vettore<double>& xs2,
                 const Vettore<double>& ys2) {
    if (std::abs(xs1(1) - xs1(2)) > std::abs(ys1(1) - ys1(2))) return (xs1(2) - xs1(1)) * (xs2(2) - xs2(1)) > 0;
    return (ys1(2) - ys1(1)) * (ys2(2) - ys2(1)) > 0;
}

void VerticePiuVicino(const Vettore<double>& x, const Vettore<double>& y, int n, double xp, double yp, int& iMin,
                      std::optional<int> iInizio) {
    int primo, ultimo;
    // With iInizio the search covers n points from that index instead of from the array's start.
    if (iInizio) {
        primo = *iInizio;
        ultimo = primo + n - 1;
    } else {
        if (n < 1) return;
        LimitiVettore(x, n, primo, ultimo);
    }
    // iMin is written only for a distance below 1e20, so the caller should give it a usable value
    // first. Of equally near vertices the first one wins.
    double migliore = 1e20;
    for (int i = primo; i <= ultimo; ++i) {
        const double d = DistanzaDuePunti(x(i), y(i), xp, yp);
        if (d < migliore) {
            migliore = d;
            iMin = i;
        }
    }
}

// Position n + 1 appends. A position out of range throws before v or n is changed.
void InserisceInVettore(Vettore<double>& v, int& n, double valore, int posizione) {
    if (posizione < 1 || posizione > n + 1)
        throw IndiceFuoriLimiti("insert position " + std::to_string(posizione) + " outside 1.." +
                                std::to_string(n + 1));
    ++n;
    v.ReDimPreserve(1, n);
    // Moving from the end backwards keeps each value until it has been copied: 5, 7, 9 with 6 at
    // position 2 becomes 5, 6, 7, 9.
    for (int i = n; i > posizione; --i) v(i) = v(i - 1);
    v(posizione) = valore;
}

// posizioni(i) is the original point after which the new one goes, and the positions must not
// decrease. With positions 1 and 3 the insertions fall at 2 and 5, giving original 1, new,
// original 2 and 3, new.
void InseriscePuntiPoligono(Vettore<double>& x, Vettore<double>& y, int& n, const Vettore<double>& xNuovi,
                            const Vettore<double>& yNuovi, int nNuovi, const Vettore<int>& posizioni) {
    // Each earlier insertion shifts the later positions by one.
    for (int i = 1; i <= nNuovi; ++i) {
        // Both insertions start from the same count, so n advances once per point and not once per
        // array.
        int nx = n, ny = n;
        InserisceInVettore(x, nx, xNuovi(i), i + posizioni(i));
        InserisceInVettore(y, ny, yNuovi(i), i + posizioni(i));
        n = nx;
    }
}

// The later points move down one place and both arrays shrink to the new n. An index out of range
// throws before anything is changed.
void TogliePuntoVettori(Vettore<double>& x, Vettore<double>& y, int& n, int k) {
    if (k < 1 || k > n)
        throw IndiceFuoriLimiti("point " + std::to_string(k) + " outside 1.." + std::to_string(n));
    for (int i = k; i < n; ++i) {
        x(i) = x(i + 1);
        y(i) = y(i + 1);
    }
    --n;
    x.ReDimPreserve(1, n);
    y.ReDimPreserve(1, n);
}

void TogliePuntiInizialiDaPoligonale(const Vettore<double>& x, const Vettore<double>& y, int n,
                                     Vettore<double>& xOut, Vettore<double>& yOut, int& nOut, int nPunti) {
    // The outputs and nOut stay as they were in this case.
    if (nPunti < 1) {
        MsgBox(QStringLiteral("Errore in TogliePuntiInizialiDaPoligonale: nPunti=") + QString::number(nPunti) +
                   QStringLiteral(" <1"),
               vbOKOnly);
        return;
    }
    // Removing all the points (or more) leaves an empty polyline.
    nOut = std::max(0, n - nPunti);
    // The outputs are resized before x and y are read, so they must be different arrays from the
    // inputs. With n = 5 and nPunti = 2, points 3 to 5 become 1 to 3.
    xOut.ReDim(1, nOut);
    yOut.ReDim(1, nOut);
    for (int i = 1; i <= nOut; ++i) {
        xOut(i) = x(nPunti + i);
        yOut(i) = y(nPunti + i);
    }
}

void RuotaPuntiFreccia(int n, Vettore<double>& x, Vettore<double>& y, double xc, double yc, double angolo) {
    RuotaPunti(n, x, y, xc, yc, angolo);
}

// Sums, over the vertices, y times the difference between the previous and the next x, then halves
// it; the sign is positive for a counter-clockwise outline. The square (0, 0), (2, 0), (2, 2), (0,
// 2) gives (4 + 4) / 2 = 4. Without points the area is 0 and the result is true.
bool AreaConSegno(int n, const Vettore<double>& x, const Vettore<double>& y, double* area) {
    double a = 0;
    if (n >= 1) {
        const int primo = x.LBound();
        for (int i = primo; i <= primo + n - 1; ++i)
            a += (x(IndicePrecedente(x, n, i)) - x(IndiceSuccessivo(x, n, i))) * y(i);
        a /= 2;
    }
    if (area) *area = a;
    return a >= 0;
}

} // namespace brumak
