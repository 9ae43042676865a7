#pragma once
// Stiffness matrices of the plane beam/truss element, as pure functions of the
// element's derived values, for Elemento to call.
//
// Matrices are 6 x 6, indexed 1..6, first index the row, freedoms in the order
// u1, v1, theta1, u2, v2, theta2. Every routine sizes its output afresh
// (1..6, 1..6, zero) before writing it, so stale contents never leak in.

#include "common/Vettore.h"
#include "common/VettoreFisso.h"
#include "model/StatoModello.h"

#include <functional>

namespace brumak {

// Property types.
enum : int { TipoBeam = 0, TipoTruss = 1 };

// The element's values after its set-up: length (m), E*J (N m^2), E*A (N),
// property type, and whether any end is released or sprung.
struct DatiRigidezza {
    double Luce = 0;
    double EJ = 0;
    double EA = 0;
    int tipo = TipoBeam;
    bool SvincoliPresenti = false;
};

// Fills a zero-filled 6 x 6 matrix (the local matrix of an element with
// releases or springs; the geometric matrix).
using CostruttoreMatrice = std::function<void(Matrice<double>& St)>;

// P-delta settings of the analyses (the model's analysis options).
struct ImpostazioniPDelta {
    int PDeltaFrequenze = 0;
    int PDeltaSpettrale = 0;
    int PDeltaQ2Ordine = 0;
    int PDeltaQSpettrale = 0;
    float FattoreQ2Ordine = 1;
    float FattoreQSpettrale = 1;
};

// The analysis types handed to the element matrices are the TipoAnalisi
// codes of StatoModello.h (1: the buckling analysis's geometric matrix).

// M(i, j) = M(j, i) for i = 1..n, j < i: the upper triangle copied into the lower one.
void SimmetrizzaMatrice(Matrice<double>& M, int n);

// Elastic stiffness in local axes. Without releases: EA/L axial terms and, for
// a beam, the Euler-Bernoulli bending terms (12EJ/L^3, 6EJ/L^2, 4EJ/L, 2EJ/L).
// With SvincoliPresenti the whole matrix comes from MK_Svincoli (the release
// and spring formulation); calling without one throws std::logic_error.
void MK_ElemLocale(Matrice<double>& St, const DatiRigidezza& d, const CostruttoreMatrice& MK_Svincoli = {});

// Fixed-size forms for the assembly and end-force loops (no heap), K[a][b]
// 0-based. The elastic local stiffness of an element without releases
// (d.SvincoliPresenti must be false; it throws std::logic_error otherwise).
void MK_ElemLocale6(double (&K)[6][6], const DatiRigidezza& d);
// K <- T * K * T^T, as RuotaInGlobale.
void RuotaInGlobale6(double (&K)[6][6], double CosBeam, double SinBeam);
// A two-node element's motion given as two parts x1 + x2 at its six global
// freedoms (x2 far below x1, what rounding x1 left): d, the motion less its
// mean translation, each part taken apart so that x2 keeps its digits. An
// element matrix turns that translation into no force exactly (its
// translation columns are exact opposites), so K d is K (x1 + x2) with a
// rounding of eps of what the element's own strain and turn make.
void MotoRelativo(const double (&x1)[6], const double (&x2)[6], double (&d)[6]);
// F = -T * R for fixed-end reactions R(1..6), as VN_ElemGlobale.
void VN_ElemGlobale6(double (&F)[6], const Vettore<double>& R, double CosBeam, double SinBeam);
void VN_ElemGlobale6(double (&F)[6], const VettoreFisso<double, 6>& R, double CosBeam, double SinBeam);

// T: two 3 x 3 blocks (c, -s, 0; s, c, 0; 0, 0, 1) on the diagonal, zero
// elsewhere; global = T * local. Sets every entry.
void MatTrasform(Matrice<double>& T, double CosBeam, double SinBeam);

// St <- T * St * T^T: a local element matrix turned into global axes.
void RuotaInGlobale(Matrice<double>& St, double CosBeam, double SinBeam);

// The assembly's geometric matrix G (local axes) made the end forces':
// its row of V1 the shear across the turned chord, 2 G(2, 3) / L and its
// negative.
inline void GeometricaEndForces(double (&G)[6][6], double L) {
    G[1][1] = 2 * G[1][2] / L;
    G[1][4] = -G[1][1];
}

// Whether analysis type TipoAnal assembles the elastic minus the geometric
// stiffness, and the factor on the geometric part (1, or the analysis's
// factor where its amplification is switched on, never below 1).
bool UsaMKGeo(int TipoAnal, const ImpostazioniPDelta& pd);
double FattoreMKGeo(int TipoAnal, const ImpostazioniPDelta& pd);

// The element matrix of the global assembly for analysis type TipoAnal, in
// global axes: G alone for 1; K - q*G where the analysis takes P-delta; K
// otherwise. 'elastica' fills K in local axes (MK_ElemLocale), 'geometrica'
// fills G in local axes and is called only when needed.
void MK_ElemGlobale(Matrice<double>& St, int TipoAnal, double CosBeam, double SinBeam,
                    const ImpostazioniPDelta& pd, const CostruttoreMatrice& elastica,
                    const CostruttoreMatrice& geometrica);

// Equivalent nodal loads in global axes of fixed-end reactions R(1..6) in
// local axes (N1, V1, M1, N2, V2, M2): FNEG = -T * R. FNEG becomes (1..6).
void VN_ElemGlobale(Vettore<double>& FNEG, const Vettore<double>& R, double CosBeam, double SinBeam);
void VN_ElemGlobale(Vettore<double>& FNEG, const VettoreFisso<double, 6>& R, double CosBeam, double SinBeam);

} // namespace brumak
