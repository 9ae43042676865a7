#pragma once
// The motion of a two-node element held as two parts x1 + x2 (x2 far below
// x1, what rounding x1 left), as the refinement of a frame whose settlement
// carries a stiff member keeps it: its local axes, its deformation and the
// end forces the deformation makes. Freedoms u1, v1, theta1, u2, v2, theta2,
// 0-based.

#include "common/DoppioDoppio.h"

namespace brumak {

// Relative rounding below which an element's end forces taken in one double
// stand: their rounding bound against the largest of them.
inline constexpr double PrecisioneForzeRapide = 1e-12;

// Whether forces whose terms sum to `limite` in absolute value, the largest
// of them `massimo`, keep `precisione` in one double (16 eps covers the
// rounding of six-term sums and of the turn into local axes).
bool RapidoBasta(double limite, double massimo, double precisione);

// Global to local on each node's block: dl = T' x, T two blocks (c, -s; s, c).
void InLocale(const double (&x)[6], double c, double s, double (&dl)[6]);

// An element's chord as its end nodes give it: the differences of their
// coordinates, each exact in two doubles, and its length.
struct Corda {
    DoppioDoppio dx, dy;
    double L = 1;
};
Corda CordaDi(double xi, double yi, double xj, double yj, double L);

// The element's deformation in local axes: (0, 0, theta1 - psi, u2 - u1,
// 0, theta2 - psi), psi the chord's turn (v2 - v1) / L. The end motions'
// differences, along and across the chord, are taken in two doubles from
// the chord's exact coordinates, so that a rigid motion of the element,
// translation or turn, makes none in any precision, and the deformation
// keeps its own digits however far the element moved.
void Deformazione(const Corda& corda, const double (&x1)[6], const double (&x2)[6], double (&d)[6]);

// The local end forces K d of that deformation, K the element's local
// matrix (one that makes no force of a rigid motion: elastic, releases and
// springs included, no geometric part), (c, s) its direction. In one double
// where the rounding bound of that keeps them within `precisione` of their
// largest (never with 0: an element that moved far more than it deformed
// does not), else from the deformation in two doubles.
void ForzeDaDeformazione(const double (&K)[6][6], const Corda& corda, double c, double s, const double (&x1)[6],
                         const double (&x2)[6], double precisione, double (&f)[6]);

} // namespace brumak
