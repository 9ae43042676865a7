#pragma once
// Plane geometry over whole point arrays: mirrored outlines, distances, the
// nearest point or object, parallel lines and offset polygons, inserting and
// removing points, the signed area. Point arrays are x(), y(); a polygon's
// last point joins its first. Lines are (a, b, c) of a*x + b*y + c = 0.

#include "common/Vettore.h"
#include "common/Vettori.h"
#include "graphics/Geometria.h"
#include "graphics/Trasformazioni.h"

#include <cmath>
#include <optional>

namespace brumak {

// Writes at n+1..2n the mirror images about y = y0 (SpecchiaPuntiY) or x = x0
// (SpecchiaPuntiX) of points n..1, so the outline goes on around. The caller
// sizes the arrays to 2n and updates its count.
void SpecchiaPuntiY(Vettore<double>& x, Vettore<double>& y, int n, double y0);
void SpecchiaPuntiX(Vettore<double>& x, Vettore<double>& y, int n, double x0);

// Signed distance of (xp, yp) from the line of the segment: positive to the
// left of the direction from end 1 to end 2. lato (when given): the foot of the
// perpendicular falls on the segment, ends included.
double DistanzaPuntoSegmento(double x1, double y1, double x2, double y2, double xp, double yp,
                             bool* lato = nullptr);

double DistanzaDuePunti(double x1, double y1, double x2, double y2);

// The line parallel to the segment at signed distance d (positive: to the left
// of the direction from end 1 to end 2).
void RettaParallelaSegmento(double x1, double y1, double x2, double y2, double& a, double& b, double& c, double d);

// A line (a, b, c) of a local frame in world coordinates; P maps the frame to
// the world, M the world to the frame (MatriceRotoTraslazione).
void TrasformaRetta(double a, double b, double c, const Vettore<double>& P, const Vettore<double>& M, double& aOut,
                    double& bOut, double& cOut);

// Offset polygon of the polygon x, y (from the arrays' lower bound, n vertices)
// whose sides move by d to their left: inwards for a counter-clockwise polygon.
// Where two consecutive sides are parallel the offset vertex keeps the value it
// had in xo, yo. xo and yo are sized to the polygon's range when they do not
// cover it.
void VerticiOffset(const Vettore<double>& x, const Vettore<double>& y, Vettore<double>& xo, Vettore<double>& yo,
                   int n, double d);

// The offset polygon that passes through (xp, yp), with its distance taken from
// the side the point lies beside; false when the point lies on the polygon
// itself, or no side gives an offset whose sides are neither reversed nor (the
// one carrying the point) shrunk within ZeroMaxDimen. xo, yo hold the
// offset of the last side tried. Reports a zero ZeroMaxDimen and goes on.
bool OffsetPoligonoPerPunto(const Vettore<double>& x, const Vettore<double>& y, Vettore<double>& xo,
                            Vettore<double>& yo, int n, double xp, double yp);

// Some side of the offset polygon runs opposite to the matching side of the polygon.
bool OffsetConLatiInvertiti(const Vettore<double>& x, const Vettore<double>& y, const Vettore<double>& xo,
                            const Vettore<double>& yo, int n);

// The two segments run the same way along the axis of segment 1's larger extent.
bool StessoVerso(const Vettore<double>& xs1, const Vettore<double>& ys1, const Vettore<double>& xs2,
                 const Vettore<double>& ys2);

// Index of the point nearest to (xp, yp) among iInizio..iInizio+n-1 (omitted:
// from the arrays' lower bound); the first of equally near points wins; iMin is
// untouched when the range is empty.
void VerticePiuVicino(const Vettore<double>& x, const Vettore<double>& y, int n, double xp, double yp, int& iMin,
                      std::optional<int> iInizio = std::nullopt);

// The same over objects iInizio..iInizio+n-1 (anything indexed by (i) whose
// items have x and y, as members, getters or through pointers); dMin receives
// the smallest distance, 1e20 when the range is empty.
template <class C>
void OggettoPiuVicino(const C& oggetti, int n, double xp, double yp, int& iMin, int iInizio, double* dMin = nullptr) {
    double migliore = 1e20;
    for (int i = iInizio; i <= iInizio + n - 1; ++i) {
        const auto& o = oggetti(i);
        const double d = DistanzaDuePunti(dettaglio::CoordinataX(o), dettaglio::CoordinataY(o), xp, yp);
        if (d < migliore) {
            migliore = d;
            iMin = i;
        }
    }
    if (dMin) *dMin = migliore;
}

// Inserts valore at posizione (1..n+1) of v(1..n); n grows by one. A position
// outside 1..n+1 raises IndiceFuoriLimiti and changes nothing.
void InserisceInVettore(Vettore<double>& v, int& n, double valore, int posizione);

// Inserts new point i after vertex posizioni(i) (numbering before any
// insertion, ascending); n grows by nNuovi.
void InseriscePuntiPoligono(Vettore<double>& x, Vettore<double>& y, int& n, const Vettore<double>& xNuovi,
                            const Vettore<double>& yNuovi, int nNuovi, const Vettore<int>& posizioni);

// Removes point k of 1..n; n drops by one. A k outside 1..n raises
// IndiceFuoriLimiti and changes nothing.
void TogliePuntoVettori(Vettore<double>& x, Vettore<double>& y, int& n, int k);

// xOut, yOut = points nPunti+1..n of the polyline (nOut = n - nPunti, at least 0).
// nPunti below 1 is reported and leaves the outputs untouched.
void TogliePuntiInizialiDaPoligonale(const Vettore<double>& x, const Vettore<double>& y, int n,
                                     Vettore<double>& xOut, Vettore<double>& yOut, int& nOut, int nPunti);

// Rotates points 1..n about (xc, yc) by angolo, counter-clockwise, in place.
void RuotaPuntiFreccia(int n, Vettore<double>& x, Vettore<double>& y, double xc, double yc, double angolo);

// Signed area of the polygon (positive counter-clockwise) into area when
// given; true when it is not negative.
bool AreaConSegno(int n, const Vettore<double>& x, const Vettore<double>& y, double* area = nullptr);

} // namespace brumak
