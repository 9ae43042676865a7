#pragma once
// Span loads of the plane beam/truss element, as pure functions for
// CaricoElem and Elemento to call: a load varying linearly along the element
// given in global axes, the temperature change of the two faces of the
// section, the load of the load case's acceleration on the element's mass;
// their local components and the fixed-end reactions of the element.
//
// Local axes: x from the start node to the end node, y turned 90 degrees
// counterclockwise; a global (X, Y) has the local components
// (c X + s Y, -s X + c Y). Reactions R(1..6) = N1, V1, M1, N2, V2, M2 are
// the forces and moments that the held nodes exert on the element ends
// (moments counterclockwise positive), so a heated restrained bar has N1 > 0.
// Units SI. Divisions by zero (a zero L, EA, EJ or section height) throw
// ErroreNumerato(11), as in Svincoli.h.

#include "common/Vettore.h"
#include "common/VettoreFisso.h"
#include "model/RigidezzaElemento.h"

namespace brumak {

// The local load of one element in one load case.
struct CaricoLocale {
    double p1 = 0, p2 = 0; // axial, at the start and at the end (N/m)
    double q1 = 0, q2 = 0; // transverse
    double eps = 0;        // mean thermal strain: the unrestrained bar lengthens by L*eps
    double kappa = 0;      // thermal curvature: the unrestrained element bends with v'' = -kappa
};

// The thermal values, in double (the file keeps the temperatures in single
// precision, not these): eps = alfa (T1 + T2)/2, alfa (T1 - T2), kappa =
// alfa (T1 - T2)/h. Face 1 is on the positive local y side. h = 0 throws
// ErroreNumerato(11).
struct ValoriTermici {
    double DeformazioneTermica = 0;
    double DeltaDeformazioneTermica = 0;
    double CurvaturaTermica = 0;
};
ValoriTermici CalcolaValoriTermici(double T1, double T2, double Alfa, double AltezzaTotale);

// The uniform load (mx, my) in global axes of the acceleration (ax, ay) of a
// load case acting on the element's mass per unit length (Area * Density),
// with the sign of the acceleration; zero unless SolutoreInterno.
void CaricoAccelerazione(double& mx, double& my, bool SolutoreInterno, double Area, double Density, double ax,
                         double ay);

// qEleLocale(1..4) = p1, p2, q1, q2 of the global load qEle(1..4) = X start,
// X end, Y start, Y end, to which the uniform (mx, my) is added.
void CarichiLocali(VettoreFisso<double, 4>& qEleLocale, const VettoreFisso<double, 4>& qEle, double mx, double my,
                   double SinBeam, double CosBeam);

// End rotations (counterclockwise positive) of the simply supported span
// under the transverse load and the thermal curvature.
void RotazioniTraveAppoggiata(double L, double EJ, const CaricoLocale& c, double& fi10, double& fi20);

// Fixed-end reactions R (1..6, sized afresh) of an element without releases
// or springs. A truss carries no end moments, only the simple-beam shears.
void ReazioniIncastroSenzaSvincoli(VettoreFisso<double, 6>& R, const CaricoLocale& c, const DatiRigidezza& d);

// Fixed-end reactions R (1..6, sized afresh) of an element with releases or
// springs (Svincoli.h bounds the springs). A truss carries no end moments and
// takes the simple-beam shears, as one without releases does.
void ReazioniIncastroSvincolato(VettoreFisso<double, 6>& R, const CaricoLocale& c, const DatiRigidezza& d,
                                const Vettore<double>& EndRel);

// The one of the two above that d.SvincoliPresenti selects.
void ReazioniIncastro(VettoreFisso<double, 6>& R, const CaricoLocale& c, const DatiRigidezza& d,
                      const Vettore<double>& EndRel);

// Axial reactions (N1, N2) with the bounded axial end springs in series
// (a rigid end is a spring 1e5 EA/L).
void ReazioniAssialiCarico(double& N1, double& N2, const CaricoLocale& c, const DatiRigidezza& d,
                           const Vettore<double>& EndRel);

// Adds to the fixed-end reactions R of a beam the increments of the axial
// force N (the start end force N1: positive in compression) over the
// deflection of its first-order state, to first order in N: the member's
// end rotations grow by beta [...] with beta = N L^3 / EJ^2, and the member
// answers them with its own end flexibilities (d.SvincoliPresenti: those of
// its releases and springs, Svincoli.h), so a hinge takes no increment. The
// deflection is the one of the whole curvature, M/EJ less the thermal one:
// a fully fixed heated member gets no increment, a hinged one bows. A
// member whose end slides across it (code 2 or 5 exactly 0) keeps its
// shears; its end moments take N times the slide apart. Axial reactions are
// unchanged. R must hold the first-order values (recompute them before every
// call: increments add up).
void ReazioniIncastroPerfettoSub2Ordine(VettoreFisso<double, 6>& R, const CaricoLocale& c, const DatiRigidezza& d,
                                        const Vettore<double>& EndRel, double N);

// Everything the element's set-up derives from the span load of one load
// case (the derived fields of CaricoElem).
struct CarichiCampata {
    VettoreFisso<double, 4> qEleLocale;       // p1, p2, q1, q2
    VettoreFisso<double, 6> ReazioniIncastro; // N1, V1, M1, N2, V2, M2
    ValoriTermici Termici;
};

// What the computation reads of the element, its property and the load case.
struct DatiCampata {
    DatiRigidezza el;        // Luce, EJ, EA, type, SvincoliPresenti
    Vettore<double> EndRel;  // 1..6
    double SinBeam = 0, CosBeam = 1;
    double Alfa = 0, AltezzaTotale = 0;
    bool SolutoreInterno = false;
    double Area = 0, Density = 0;
    double ax = 0, ay = 0;   // acceleration of the load case
};

// Local loads, thermal values and fixed-end reactions of the global load
// qEle(1..4) and the face temperatures T1, T2. Without a temperature
// difference there is no curvature to spread over the section's height: a
// section not drawn yet (height 0) fails only when the faces differ.
CarichiCampata CalcolaCarichiLocali(const VettoreFisso<double, 4>& qEle, double T1, double T2, const DatiCampata& d);

// Adapts a span load to its element after the element's ends were
// exchanged: the global load runs the other way along the element; the
// local loads and the axial and shear reactions change ends and sign, the
// end moments change ends. The local y axis turns over with the element, so
// the face temperatures change places too (the same physical faces stay
// heated) and the thermal difference and curvature change sign. Derived
// arrays not yet computed (unallocated) are left alone.
void ReverseqEle(VettoreFisso<double, 4>& qEle, VettoreFisso<float, 2>& Temperatura,
                 VettoreFisso<double, 4>& qEleLocale, VettoreFisso<double, 6>& ReazioniIncastro,
                 ValoriTermici& Termici);

// The local load that the reactions use, from the derived values.
CaricoLocale CaricoLocaleDa(const VettoreFisso<double, 4>& qEleLocale, const ValoriTermici& t);

} // namespace brumak
