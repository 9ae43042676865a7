#pragma once
// Geometric (initial-stress) stiffness of the plane beam/truss element, as
// pure functions of the element's derived values, its axial force and its
// release codes. N is the end force N1 of the chosen result column:
// positive in compression, so a compressed member gets a positive G and
// K - G is softer than K.
//
// Matrices are 6 x 6, indexed 1..6 in the element's local freedoms u1, v1,
// theta1, u2, v2, theta2, sized afresh (zero) by every routine.

#include "common/Vettore.h"
#include "model/RigidezzaElemento.h"

namespace brumak {

// The element's G in local axes for the axial force N. A truss gets N/L on
// its transverse freedoms alone; a beam with releases or springs the
// release formulation (MKGeo_Svincoli); a beam without them the consistent
// matrix of the cubic beam, times FattoreModo (the load factor of a
// buckling mode while its end forces are recovered, otherwise 1).
void MKGeo_ElemLocale(Matrice<double>& G, const DatiRigidezza& d, double N, const Vettore<double>& EndRel,
                      double FattoreModo = 1.0);
// The same for an element without releases or springs (d.SvincoliPresenti
// false, else std::logic_error), on a fixed array G[a][b] (0-based), for the
// assembly and end-force loops: the same values to the last bit.
void MKGeo_ElemLocale6(double (&G)[6][6], const DatiRigidezza& d, double N, double FattoreModo = 1.0);

// G of a beam with releases or springs: the second-order end moments of
// three imposed end states through the flexibilities of the member with its
// springs; a transverse release leaves only the rotational terms.
void MKGeo_Svincoli(Matrice<double>& G, const DatiRigidezza& d, double N, const Vettore<double>& EndRel);

// G of a beam with a transverse release: the member carries a constant
// moment, so its slope runs linearly between its end rotations and G is
// N L / 3 [1, 1/2; 1/2, 1] on them, nothing on freedoms 2 and 5. Its end
// rotations are the nodes' less the turn of their rotational springs: the
// start's (1 - a) theta1 + a theta2, the end's b theta1 + (1 - b) theta2,
// a and b the shares of the springs' flexibilities in the member's (0
// without springs).
void MKGeo_SvincoloTrasversale(Matrice<double>& G, double N, double L, double a = 0, double b = 0);

// The consistent geometric matrix of the cubic beam on v1, theta1, v2,
// theta2: N / (30 L) [36, 3L, -36, 3L; ...].
void GeometricaCubica(double (&B)[4][4], double N, double L);

// The end moments of the second-order correction of the first-order end
// moments m1, m2, with beta = -N L^3 / EJ^2.
void MolleRigidezzeGeo(double Det, double Fi11, double Fi22, double Fi21, double m1, double m2, double beta,
                       double& M1, double& M2);

// Amplification of G by the analysis's q factor: q2 for second order (2),
// qFrequenze for natural frequencies (3), qSpettrale for spectral response
// (4); a q below 1 counts as 1; other types leave G as it is.
void MoltiplicaMKGeo(Matrice<double>& G, int TipoAnal, float q2, float qFrequenze, float qSpettrale);

} // namespace brumak
