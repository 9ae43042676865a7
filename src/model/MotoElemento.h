#pragma once
// The motion of a two-node element held as two parts x1 + x2 (x2 far below
// x1, what rounding x1 left), as the refinement of a frame whose settlement
// carries a stiff member keeps it: its local axes, its deformation and the
// end forces the deformation makes. Freedoms u1, v1, theta1, u2, v2, theta2,
// 0-based.

#include "common/DoppioDoppio.h"

#include <limits>

namespace brumak {

// Relative rounding below which an element's end forces taken in one double
// stand: their rounding bound against the largest of them.
inline constexpr double PrecisioneForzeRapide = 1e-12;

// Whether forces whose terms sum to `limite` in absolute value, the largest
// of them `massimo`, keep `precisione` in one double (16 eps covers the
// rounding of six-term sums, of the turn into local axes and of the
// motion's differences, with room). Inline: every element's forces ask.
inline bool RapidoBasta(double limite, double massimo, double precisione) {
    constexpr double ArrotondamentoRapido = 16;
    return ArrotondamentoRapido * std::numeric_limits<double>::epsilon() * limite <= precisione * massimo;
}

// The one turn between global and local axes, on one node's block:
// (x, y) = (c X + s Y, c Y - s X); (c, -s) turns back. Any number type whose
// products and sums the caller's precision needs (double, two doubles).
template <class N, class C> inline void Ruota(const C& c, const C& s, const N& X, const N& Y, N& x, N& y) {
    x = c * X + s * Y;
    y = c * Y - s * X;
}

// Global to local on each node's block: dl = T' x, T two blocks (c, -s; s, c).
void InLocale(const double (&x)[6], double c, double s, double (&dl)[6]);
// Local to global: F = T f.
void InGlobale(const double (&f)[6], double c, double s, double (&F)[6]);
// What |f| <= w (local) bounds of T f: |T| w.
void LimiteInGlobale(const double (&w)[6], double c, double s, double (&W)[6]);

// An element's chord as its end nodes give it: the differences of their
// coordinates, each exact in two doubles, and its length.
struct Corda {
    DoppioDoppio dx, dy;
    double L = 1;
};
inline Corda CordaDi(double xi, double yi, double xj, double yj, double L) {
    return {SommaEsatta(xj, -xi), SommaEsatta(yj, -yi), L};
}

// An element's own loads in one load case, local axes. The fixed-end
// forces R; the deformation its temperature imposes, (0, 0, L kappa / 2,
// L eps, 0, -L kappa / 2), the free elongation and end turns of the heated
// member. An element's forces come from its motion less that deformation:
// a member that lengthens freely carries nothing, in any precision, however
// stiff, while R + K d (R holding -EA eps) keeps only eps of EA eps. Where
// the imposed deformation is given, R holds the span loads' forces alone.
struct CarichiPropri {
    double R[6] = {};
    double termica[6] = {};
};

// The element's deformation in local axes: (0, 0, theta1 - psi, u2 - u1,
// 0, theta2 - psi), psi the chord's turn (v2 - v1) / L. The end motions'
// differences, along and across the chord, are taken in two doubles from
// the chord's exact coordinates, so that a rigid motion of the element,
// translation or turn, makes none in any precision, and the deformation
// keeps its own digits however far the element moved. Less the imposed
// deformation `termica` (none when null), taken off before the deformation
// is rounded to double.
//
// With `turnoComune` (TurnoComuneLibero of the element's K) the end turns
// are read about their mean instead of the chord's: (0, 0, theta1 - m,
// u2 - u1, 0, theta2 - m), m = (theta1 + theta2) / 2. Such a K makes the
// same forces of both, and the chord's turn of an end that slid far would
// leave, rounded into each end's term, eps of the slide in forces that
// carry none of it.
void Deformazione(const Corda& corda, const double (&x1)[6], const double (&x2)[6], const double* termica,
                  double (&d)[6], bool turnoComune = false);

// Whether equal turns of an element's two ends make no force under its
// local matrix K (its columns of the end turns opposite, not both zero): a
// member whose end slides across it, which carries no shear, so that the
// chord's turn is no part of what strains it.
bool TurnoComuneLibero(const double (&K)[6][6]);

// The deformation (Deformazione) where what it is read for is sum_q
// |K(r, q) d_q| of each row r of K: in one double where the rounding bound
// of that keeps every row's sum within `precisione` (> 0) of itself, else
// in two doubles.
void DeformazionePerLimiti(const double (&K)[6][6], const Corda& corda, double c, double s, const double (&x1)[6],
                           const double (&x2)[6], const double* termica, double precisione, double (&d)[6]);

// An element's local end forces, the one routine every reader of them
// calls (the refinement's residuals and scales, the result columns): R +
// K (its motion less `termica`), the own loads `propri` (none when null).
// K is the element's local matrix, (c, s) its direction. Without a
// geometric part (`daDeformazione`: a K that makes no force of a rigid
// motion, elastic, releases and springs included) from the deformation,
// so that a rigid motion makes none; with one (a rigid turn loads it) from
// K T' on the motion less its mean translation. In one double where the
// rounding bound of that keeps the forces K (...) within `precisione` (> 0)
// of their largest, else in two doubles (an element that moved, or
// lengthened with its temperature, far more than it deformed). x1 + x2 is
// the motion at the six global freedoms, x2 far below x1.
void ForzeElemento(const double (&K)[6][6], const Corda& corda, double c, double s, bool daDeformazione,
                   const double (&x1)[6], const double (&x2)[6], const CarichiPropri* propri, double precisione,
                   double (&f)[6]);

// ForzeElemento of an end-force matrix K - G whose geometric part G loads
// a rigid turn (second order): K's forces from the deformation less the
// temperature's, as without G, so that a heated stiff member's keep eps of
// themselves, not of its temperature's fixed-end forces (EA eps, whose last
// digit outweighed a column's own); G's from the motion less its mean
// translation (ForzeGeometriche); the own loads `propri` beside, their R
// the span loads' and the temperature's second-order increments.
void ForzeElementoGeometrica(const double (&K)[6][6], const double (&G)[6][6], const Corda& corda, double c, double s,
                             const double (&x1)[6], const double (&x2)[6], const CarichiPropri* propri,
                             double precisione, double (&f)[6]);

// G T' (x1 + x2 less its mean translation), the forces of a geometric
// matrix G in local axes, in one double: G's terms are N / L, so their
// rounding is eps of N times the member's turn and strain, far below any
// force a case is read against.
void ForzeGeometriche(const double (&G)[6][6], double c, double s, const double (&x1)[6], const double (&x2)[6],
                      double (&f)[6]);

// ForzeElemento with a geometric part, without own loads, of a buckling
// mode, whose axial end forces its load factor gives: the other four
// alone (f[0] = f[3] = 0), to `precisione` of their largest. The axial
// rows' rounding bound takes in EA / L times what the ends moved across
// the member (a column's sway), which would send the bending rows of most
// members of a swaying mode to two doubles for forces the mode does not keep.
void ForzeModoInstabilita(const double (&K)[6][6], double c, double s, const double (&x1)[6], const double (&x2)[6],
                          double precisione, double (&f)[6]);

// ForzeElemento from the deformation, of a plain beam whose K is given by
// its five terms t: EA / L, 12 EJ / L^3, 6 EJ / L^2, 4 EJ / L and 2 EJ / L,
// with the signs of the beam's local matrix (K[0][0] = t0, K[0][3] = -t0,
// K[1][1] = t1, K[1][2] = t2, K[2][2] = t3, K[2][5] = t4 and their
// symmetric places, zero elsewhere). The same bits as ForzeElemento on that
// K, without building it: the refinement asks for a beam's forces tens of
// times a run.
void ForzeTrave(const double (&t)[5], const Corda& corda, double c, double s, const double (&x1)[6],
                const double (&x2)[6], const CarichiPropri* propri, double precisione, double (&f)[6]);

} // namespace brumak
