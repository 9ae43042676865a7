#pragma once
// Intersections of lines and segments with closed polygons and open
// polylines, tidying of such lists, points against polygons and rectangles,
// and the points of a circular arc.
//
// A polygon is x(1..n), y(1..n), side i from vertex i to vertex i + 1 and side
// n back to vertex 1; a polyline is open, segment i from point i to i + 1.
// An intersection list is xi, yi and the side numbers iLato, 1-based, with a
// count: only the first nInt entries are meaningful.

#include "common/Vettore.h"

namespace brumak {

// Crossings of the line a*x + b*y + c = 0 with the polygon's sides, in side
// order; a line through a vertex gives it once for each of the two sides.
// With nTolti the list is sorted along the line and coincident points are
// removed (a line only touching the polygon keeps nothing); nTolti receives
// how many went, and keeps its value when nothing was found.
// The arrays are re-created with room for at least two entries.
void IntersezioniRettaPoligono(double a, double b, double c, const Vettore<double>& x, const Vettore<double>& y,
                               Vettore<double>& xi, Vettore<double>& yi, int n, Vettore<int>& iLato, int& nInt,
                               int* nTolti = nullptr);

// Sorts the list along its line and removes coincident points (ZeroMaxDimen):
// of a run of coincident points the last remains, and the last point goes
// when it coincides with the first. The survivors are written back from index
// 1; n becomes their count.
void TogliePuntiCoincidenti(Vettore<double>& xi, Vettore<double>& yi, Vettore<int>& iLato, int& n);

// Sorts points 1..n along their line: by x when the x extent is strictly the
// larger, else by y; stable. The arrays reordered with the key come back with
// exactly n entries.
void OrdinaPuntiSuRetta(Vettore<double>& xi, Vettore<double>& yi, int n, Vettore<int>* iLato = nullptr);

// Meeting points of the segment with the open polyline, in segment order;
// with escludiEstremi a point must be strictly inside both segments.
bool IntersezioniSegmentoPoligonale(const Vettore<double>& xs, const Vettore<double>& ys, const Vettore<double>& x,
                                    const Vettore<double>& y, int n, Vettore<double>& xi, Vettore<double>& yi,
                                    int& nInt, Vettore<int>& iLato, bool escludiEstremi);

// Meeting points of the line with the open polyline; ZeroMaxDimen becomes a
// millionth of the polyline's extent and stays so. With no crossing the
// result is false, and the meeting with the last segment's line, when there is
// one, is still given with the segment number n. togliDoppi removes
// consecutive coincident points. The arrays hold exactly nInt entries.
// A polyline of fewer than two points has no segment: false, an empty list,
// ZeroMaxDimen untouched.
bool IntersezioniRettaPoligonale(double a, double b, double c, const Vettore<double>& x, const Vettore<double>& y,
                                 Vettore<double>& xi, Vettore<double>& yi, int n, Vettore<int>& iLato, int& nInt,
                                 bool togliDoppi);

// Removes from the three collections each point that coincides
// (ZeroMaxDimen) with the point before it, walking forward once.
void TogliePuntiDoppiCollezioni(Collezione<double>& xc, Collezione<double>& yc, Collezione<int>& latoc);

// Appends to lista the abscissa of every crossing of y = y0 with the sides: a
// side counts when one end lies strictly below the line and the other on or
// above it (horizontal sides never count).
void IntersezioniOrizzontalePoligono(const Vettore<double>& x, const Vettore<double>& y, int n, double y0,
                                     Collezione<double>& lista);

// 1 when (xp, yp) is inside the polygon, -1 otherwise; points on the left and
// bottom sides count as outside, on the right and top sides as inside.
int PuntoNelPoligono(const Vettore<double>& x, const Vettore<double>& y, double xp, double yp, int n);

// (x, y) strictly inside the rectangle of opposite corners xr, yr (1..2),
// shrunk by tolleranza on every side.
bool PuntoNelRettangolo(const Vettore<double>& xr, const Vettore<double>& yr, double x, double y,
                        double tolleranza);

// (xMin, yMin, xMax, yMax) of points 1..n, indices 1 to 4; +-1e20 (single
// precision) without points.
Vettore<double> EstremiPunti(const Vettore<double>& x, const Vettore<double>& y, int n);

// Corners (x1, y1), (x2, y1), (x2, y2), (x1, y2) into X, Y (1..4); a fifth
// slot repeats the first corner. Arrays with fewer than four slots are sized 1..4.
void VerticiRettangolo(double x1, double y1, double x2, double y2, Vettore<double>& X, Vettore<double>& Y);

// n points of the arc of centre (xc, yc) and radius r, from angolo0 by steps
// of dAngolo (radians), into entries k0..k0+n-1; the caller sizes the arrays.
void PuntiArco(Vettore<double>& X, Vettore<double>& Y, int n, int k0, double xc, double yc, double r,
               double angolo0, double dAngolo);

} // namespace brumak
