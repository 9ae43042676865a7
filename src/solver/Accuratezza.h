#pragma once
// How far a run can trust its results when the model's stiffnesses differ
// by many orders (a member made rigid by large numbers): the kinematics that
// tell a mechanism from a stiff member, the refinement of the load cases in
// two doubles, and the judgement of what rounding the model to double leaves
// of the displacements, the end forces and the modes.

#include "common/Vettore.h"
#include "solver/SistemaGlobale.h"

#include <QList>
#include <QString>

#include <vector>

namespace brumak {

class FattoreEsteso;

// Part scales further apart than this (largest over smallest, over every
// part of every element) make the run judge the kinematics before it
// solves: the mechanism of such a model can leave a pivot far above the
// tolerance, the stiff part's rounding.
inline constexpr double LimiteContrasto = 1e3;

// Of a model so judged (sound), the results of a run are refused when
// rounding the model's terms to double leaves them less sure than this,
// relative. A mode (frequencies, buckling) by its energy: eps
// sqrt(sum (x_p K_e(p, q) x_q)^2) / |x'K x|, what a rigid member's terms,
// cancelling in x'K x, leave of it. A load case by its displacements and
// end forces, each against the case's own largest (RaffinaGiudicaCasi).
inline constexpr double LimiteIncertezza = 1e-2;

// "Load case k cannot be solved accurately: ..." naming the load cases
// that keep fewer digits than LimiteIncertezza allows; the run is refused.
// Those of `cifre` would keep them but for the digits of their typed values
// (imposed displacements, temperatures, coordinates) that the program
// cannot hold: they are
// told so, not that the stiffnesses differ.
QString TestoCasiIncerti(const QList<int>& casi, const QList<int>& cifre = {});

// Whether the model has a mechanism (Cinematica, solver/SistemaGlobale.h),
// told by its kinematics rather than by the size of a pivot: its stiffness
// with every element's matrix parted into its axial and its bending part,
// each divided by its own scale (its largest diagonal term), the restraints
// unit rows. A sum of positive semidefinite matrices is singular along a
// motion only when every one of them is, whatever their weights, so this
// matrix has K's null space without its contrast. A rotation that only
// released ends reach is a pin, as the solve treats it. Judged in MK's store
// (sized for the model, its content lost; zero afterwards).
Cinematica GiudicaCinematica(SistemaGlobale& MK);

// The largest element part scale over the smallest (1 with fewer than two
// parts of non-zero stiffness).
double ContrastoRigidezze();

// Before a model of contrasting stiffnesses is solved: a sound one gets the
// tolerance of the pivots its solve resolves. A mechanism is refused with
// the singular message where the matrix is K alone (soloK). False when the
// run stops.
bool PreparaCinematica(SistemaGlobale& sistema, bool soloK);

// K (or what an analysis factorised in its place) has no factor a run can
// use: a pivot not positive, or below the system's tolerance. Tells why,
// with the run's judgement of the kinematics, made here (in MK's store, its
// content lost) when the run has none yet: a mechanism gets "Global
// stiffness matrix is singular. Check data.", a sound model whose contrast
// the solve cannot resolve MsgContrastoRigidezze. Sets AnalisiFallita.
void RiferisciSenzaFattore(SistemaGlobale& MK);

// A judged model: the modes in columns 1..colonne of X (frequencies or
// buckling) keep fewer digits than they are read with when rounding the
// model's terms moves their energy by more than LimiteIncertezza. Then the
// run is refused (the contrast message, or the singular one for a mechanism
// that K - G let through) and true.
bool RifiutaModiIncerti(const SistemaGlobale& MK, const Matrice<double>& X, int colonne, int TipoAnal);
// Whether column c of X (program freedoms, zero where restrained) shows
// K - F G not positive definite whatever rounding the model to double left
// of it: x'K x below F x'G x, K's energy from each element's deformation
// (no rigid motion of a stiff member in it) and G the buckling analysis's
// (of iLoadCaseBuckling, TipoAnalisi being AnalisiBuckling), each held off
// by its rounding. True shows the load F times that case's is past its
// first buckling load; false tells nothing.
bool OltreCaricoDelModo(const Matrice<double>& X, int c, double F);

// The same shown by inverse iteration on K x = lambda G x, each solve by the
// factor of K that MK holds (any positive pivot) refined in two doubles:
// where a stiff member leaves K's factor far from K, the modes an eigen
// run finds of it may miss the first one. The run's state as for
// OltreCaricoDelModo. False when the iteration's mode does not show it.
bool OltreCaricoPerIterazione(SistemaGlobale& MK, double F);

// The tolerance of the pivots of the static solves (linear and second
// order) of a judged sound model: any positive pivot (a load past its first
// buckling load leaves a negative one in K - G). Their refinement tells
// whether the factor resolves the model: a pivot of rounding makes it fail
// to converge, and the case is named; a model whose factor keeps the
// refinement converging is solved, however small its pivots.
inline constexpr double TolleranzaPivotRaffinata = 0.0;
// Sets it on a system its run judged sound.
void TolleranzaPerRaffinamento(SistemaGlobale& MK);

// The load cases (columns 1..colonne of X) solved by the factor MK holds.
// The cases that can lose digits are refined in two doubles: every case of
// a judged model (its factor may hold pivots only the refinement tells from
// rounding), and of any model the cases whose forces a plain solve rounds
// away (a settlement that carries a stiff frame, every member stiff or
// one). The residuals and end forces come from each element's deformation
// (from its matrix on its motion in second order), so that a rigid motion
// makes no force and the small deformation the forces come from keeps its
// digits. Supports whose imposed displacements are one rigid motion start
// every case from it: a load-free case is that motion, with no force. X gets the displacements rounded to double and Basso (1..nGdl,
// 1..colonne; unallocated when no case was refined) what rounding left,
// for the end forces (Elementi::CalcolaStresses). Every refined case is
// judged for itself, with no random draw; a case that carries nothing but
// the supports' rigid motion keeps that motion where the refinement does
// not resolve it, its energy bounding its forces. When some case keeps fewer
// digits than LimiteIncertezza allows, or the model is a mechanism that
// K - G let through, the run is refused with a message that names the cases
// and true. A case's error is the refinement's own (its last correction and
// rate) plus what rounding the model's terms to double leaves.
// `carichi`, when allocated: the loads as the solve's assembly made them
// before the imposed displacements moved into them (AssemblaSistema), taken
// over where the refinement reads them so. `esteso`, when given, solves in
// place of MK's factor.
bool RaffinaGiudicaCasi(SistemaGlobale& MK, Matrice<double>& X, int colonne, int TipoAnal, Matrice<double>& Basso,
                        Matrice<double>* carichi = nullptr, const FattoreEsteso* esteso = nullptr);

// A linear static whose factor failed (a pivot not positive): a load case
// that carries nothing but its supports' motion, where that motion is one
// rigid motion, needs none. Its answer is that motion, with no force,
// whatever the members' contrast, when the motion's own energy bounds its
// end forces within LimiteIncertezza of those the case is read against (a
// rounding's worth, not the supports' departure from a rigid motion that a
// stiff member turns into forces), of the model as the double holds it and
// as typed (imposed values and coordinates with the digits a double lost).
// When every case is such, X gets the
// motion (columns 1..colonne), Basso what rounding left of it, and true.
// Otherwise the run is refused: a mechanism as singular, and a sound model
// naming the other cases for its contrast, or whole with
// MsgContrastoRigidezze when no case is such; without `rifiuta`, false
// and nothing said, for the caller to try another factor.
bool RisolviSenzaFattore(SistemaGlobale& MK, Matrice<double>& X, int colonne, Matrice<double>& Basso,
                         bool rifiuta = true);

} // namespace brumak
