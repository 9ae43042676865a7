#pragma once
// End releases and end springs of the plane beam/truss element, as pure
// functions of the element's derived values and of its six release codes,
// for Elemento to call.
//
// Release codes EndRel(1..6), one per local freedom u1, v1, theta1, u2, v2,
// theta2: exactly -1 rigid, 0 released, a positive value a spring stiffness
// (N/m for 1, 2, 4, 5; N m/rad for 3 and 6). Any value other than exactly -1
// counts as not rigid.
//
// Every spring, rigid and released ends included, is bounded against the
// reference stiffness a of its kind of freedom ("X" EA/L, "Y" 12EJ/L^3,
// "R" 4EJ/L): a rigid end becomes 1e5*a, anything softer than 1/(1e5*a)
// becomes 1/(1e5*a). The member between the springs is described by its
// end-rotation flexibilities (the Fi coefficients), so springs and releases
// are springs in series with the member.
//
// A zero divisor or a non-finite result throws ErroreNumerato(11) or (6):
// a zero L, EA or EJ fails here, as it fails in the element's set-up.

#include "common/Vettore.h"
#include "model/RigidezzaElemento.h"

namespace brumak {

// The program's checked division: b == 0 throws ErroreNumerato(11,
// "Division by zero"), a result that overflows ErroreNumerato(6, "Overflow").
double DivisioneControllata(double a, double b);

// Messages of the release check (the element number follows each).
inline const char* MsgTroppiSvincoli = "Error. Too many releases in element ";
inline const char* MsgAssialeNulla = "Error! Null axial translational stiffness in element ";
inline const char* MsgTrasversaleNulla = "Error! Null transversal translational stiffness in element ";

// True when some code is not exactly -1 (the element's SvincoliPresenti).
// Warns, without stopping anything, about three or more released freedoms
// (error icon), or exactly two released ones that are both axial or both
// transverse. Other pairs (both rotations, for instance) pass silently.
bool SvincoliControlla(const Vettore<double>& EndRel, int iElemento);

// The two bounded spring stiffnesses (start k1, end k2) of one kind of
// freedom: Ist 'X' codes 1 and 4, 'Y' codes 2 and 5, 'R' codes 3 and 6.
// Another Ist throws std::invalid_argument.
void MolleRigidezzeControllo(double& k1, double& k2, char Ist, const DatiRigidezza& d,
                             const Vettore<double>& EndRel);

// Axial terms St(1,1), St(1,4), St(4,4): EA/L in series with the non-rigid
// axial end springs (a released end leaves practically no stiffness).
void MolleAssiali(Matrice<double>& St, const DatiRigidezza& d, const Vettore<double>& EndRel);

// End-rotation flexibilities of the member with its springs (rad per N m):
// Fi11 at the start for a unit start moment, Fi22 the same at the end, Fi21
// at one end for a unit moment at the other, Det = Fi11*Fi22 - Fi21^2.
// With a transverse release (code 2 or 5 exactly 0) the member carries a
// constant moment and no shear: Fi11 = Fi22 = L/EJ (plus both rotational
// spring flexibilities when a rotation is not rigid); Fi21 and Det are then
// meaningless and come back 0.
void MolleCoefInfluenza(double& Fi11, double& Fi22, double& Fi21, double& Det, const DatiRigidezza& d,
                        const Vettore<double>& EndRel);

// End moments that cancel the imposed end rotations Fi10, Fi20:
// Fi11*M1 + Fi21*M2 + Fi10 = 0 and Fi21*M1 + Fi22*M2 + Fi20 = 0.
void MolleRigidezze(double Det, double Fi11, double Fi22, double Fi21, double Fi10, double Fi20, double& M1,
                    double& M2);

// True when an end has a transverse spring: code 2 or 5 neither rigid (-1)
// nor released (0).
bool MolleTrasversali(const Vettore<double>& EndRel);

// How the member's own end freedoms (v1, theta1, v2, theta2 past its
// springs) follow the nodes' under the element's elastic end forces:
// own(i) = sum over j of T[i][j] node(j), T = I less St(i, j) / k(i) on
// every sprung or released end (k the bounded spring). Not for an element
// with a transverse release.
void MolleSpostamentiPropri(double (&T)[4][4], const DatiRigidezza& d, const Vettore<double>& EndRel);

// Bending terms of an element with a transverse release: only the
// rotations, +-1/Fi22; every term of freedoms 2 and 5 zero.
void MK_SvincoloTrasversale(Matrice<double>& St, double Fi22);

// The local elastic stiffness (1..6, 1..6, sized afresh) of an element with
// releases or springs. A truss keeps only its axial terms.
void MK_Svincoli(Matrice<double>& St, const DatiRigidezza& d, const Vettore<double>& EndRel);

} // namespace brumak
