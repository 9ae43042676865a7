#pragma once
// Primitives of plane geometry: coincident points within a tolerance, the
// line through two points, line intersections, points on segments, line and
// segment intersections.
//
// Conventions shared by the whole geometry module:
// - a line is (a, b, c) of a*x + b*y + c = 0, never normalised; the line built
//   from point 1 to point 2 has (a, b) pointing to the right of that direction;
// - a pair of points is three arrays X, Y, W (1..2) in homogeneous form;
// - a segment is xs, ys (1..2);
// - tolerances are absolute lengths; an omitted one is ZeroMaxDimen.

#include "common/Vettore.h"

#include <optional>

namespace brumak {

// Coincidence tolerance of the plane geometry, an absolute length: 0 at start,
// then set by every window fit, by the hatching and by the line-polyline
// intersections (it stays in force after them).
inline double ZeroMaxDimen = 0.0;

// ZeroMaxDimen = valore.
void ImpostaZeroMaxDimen(double valore);

// The larger extent of points 1..n (x extent when strictly larger, else y)
// divided by divisore; the callers divide by 100000 or 1000000.
// No points, or divisore 0, give 0.
double CalcolaZeroMaxDimen(const Vettore<double>& x, const Vettore<double>& y, int n, double divisore);

// |a - b| <= tolleranza.
bool QuasiUguali(double a, double b, double tolleranza);

// The two homogeneous points (X(k), Y(k), W(k)), k = 1, 2, coincide within
// zero (omitted: ZeroMaxDimen). A zero tolerance is reported in a message box
// and the test then compares exactly.
bool PuntiCoincidenti(const Vettore<double>& X, const Vettore<double>& Y, const Vettore<double>& W,
                      std::optional<double> zero = std::nullopt);

// (x1, y1) and (x2, y2) coincide within ZeroMaxDimen.
bool PuntiCoincidentiXY(double x1, double y1, double x2, double y2);

// The line through the two homogeneous points; false (a, b, c untouched)
// when they coincide within zero.
bool RettaPerDuePunti(const Vettore<double>& X, const Vettore<double>& Y, const Vettore<double>& W, double& a,
                      double& b, double& c, std::optional<double> zero = std::nullopt);

// Intersection of two lines by Cramer's rule; false (x, y untouched) when the
// determinant is below 1e-6 times the largest direction coefficient, or all
// four direction coefficients are zero.
bool IntersezioneRetteCramer(double a1, double b1, double c1, double a2, double b2, double c2, double& x,
                             double& y);
bool IntersezioneRette(double a1, double b1, double c1, double a2, double b2, double c2, double& x, double& y);

// (x, y) lies between the segment's ends, ends included; with verificaRetta
// also within one millionth of the segment's length from its line. On a
// segment whose ends are the same point, true only for that very point.
bool PuntoSuSegmento(const Vettore<double>& xs, const Vettore<double>& ys, double x, double y, bool verificaRetta);

// PuntoSuSegmento and coinciding with neither end within zero (omitted: ZeroMaxDimen).
bool PuntoInternoSegmento(const Vettore<double>& xs, const Vettore<double>& ys, double x, double y,
                          std::optional<double> zero, bool verificaRetta);

// The line meets the segment, ends included. When the lines meet outside the
// segment the result is false but (xi, yi) already hold the meeting point.
bool IntersezioneRettaSegmento(double a, double b, double c, const Vettore<double>& xs, const Vettore<double>& ys,
                               double& xi, double& yi, std::optional<double> zero = std::nullopt);

// The two segments meet; with escludiEstremi the point must be strictly inside
// both (zero serves only that end test). Collinear segments never meet.
bool IntersezioneSegmenti(const Vettore<double>& xs1, const Vettore<double>& ys1, const Vettore<double>& xs2,
                          const Vettore<double>& ys2, double& xi, double& yi, std::optional<double> zero,
                          bool escludiEstremi);

} // namespace brumak
