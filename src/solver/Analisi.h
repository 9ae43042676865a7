#pragma once
// The internal solver's dispatcher and the linear static analysis.
//
// EseguiAnalisi runs the analysis of Stato().TipoAnalisi on the model of
// ListaNodi(), ListaElementi() and ListaProperties(): restraint check,
// element set-up, assembly of the global stiffness and loads (nodal loads,
// span loads, imposed displacements, restraints), the solve of every load
// case with one factorisation, end-force recovery and the displacement-size
// check. Every failure shows its message and sets AnalisiFallita; the caller
// writes results only when the flag is clear.
//
// The global stiffness MK (or its factor) and load matrix MN of the last run
// live in SistemaCorrente() (banded, program freedom numbers outside); the
// linear static and second-order runs move the loads to Stato().MN once
// solved (the system's MN is then empty), and Stato().Spost receives the
// displacements (1..nGdl, 1..nSoluzioni). Freedom numbers and counts are 32-bit.

#include "common/Vettore.h"
#include "solver/SistemaGlobale.h"

#include <QList>
#include <QString>

namespace brumak {

inline const char* MsgErroreDatiModello = "Error! Check model data";
inline const char* MsgNessunVincoloX = "No restraint in X direction!";
inline const char* MsgNessunVincoloY = "No restraint in Y direction!";
inline const char* MsgControllaDatiModello = "Check model data.";
inline const char* MsgPivotNegativo = " Pivot negativo o nullo";
// "Only k restraints!"
QString TestoPochiVincoli(int k);
// Second order refused: K - G of load case `caso` (its axial forces, times
// the amplification when that option is on) is not positive definite.
QString TestoOltreCaricoCritico(int caso);

// MK and MN of the last run.
SistemaGlobale& SistemaCorrente();

// Runs the analysis of TipoAnalisi: linear static (0), linear buckling (1,
// solver/Buckling.h; the linear static end forces must have been read) and
// second order (2, K - G of the axial forces of iLoadCaseSecondoOrdine,
// refused with TestoOltreCaricoCritico when K - G is not positive definite),
// natural frequencies (3, solver/Frequenze.h) and the spectral response
// (4, on the modes read from the frequency results); other codes do nothing
// beyond the set-up.
void EseguiAnalisi();

// True (after its message, error icon) when the restraints cannot hold the
// model: fewer than 3 restraint codes, none in X or none in Y.
bool ControllaVincoli();

// Sizes MK (numbered so that its band is narrow) and MN (nCasi columns) for
// the nodes and elements of the model; both zero.
void DimensionaSistema(SistemaGlobale& MK, int nCasi);

// Adds to a sized system, in this order: the element matrices of TipoAnal,
// the nodal loads (assigned), the span loads, the imposed displacements;
// with InserisciVincoli also the restraints, then ControllaSingolarita.
void AssemblaSistema(SistemaGlobale& MK, int TipoAnal, bool InserisciVincoli);

// At the first zero diagonal term: "Global stiffness matrix is singular.
// Check data." (error icon), AnalisiFallita, true.
bool ControllaSingolarita(const SistemaGlobale& MK);

// Solves MK Spost = MN for every load case with one factorisation; Spost
// becomes (1..nGdl, 1..load cases). A matrix with no usable factor is
// reported by RiferisciSenzaFattore (an exactly zero LU pivot by
// "Sistema non risolvibile"), sets AnalisiFallita and returns false (Spost
// then zero).
// The factorisation is made here (of kind tipo) unless MK holds a current one.
bool RisolviSistemaLineare(SistemaGlobale& MK, Matrice<double>& Spost,
                           TipoFattorizzazione tipo = TipoFattorizzazione::Cholesky);

// After a Cholesky factorisation of an assembled K - G found it not positive
// definite: assembles K alone (restraints in) and factorises it by Cholesky,
// with no message. False: K has no positive definite factor either, so the
// frame is a mechanism, whatever its axial forces (compressed, K - G of a
// mechanism is indefinite yet has an inverse). True: the axial forces took
// the definiteness away, so their load is at or past its first buckling
// load. MK's loads are left unusable and its factors are freed. A model the
// run judged a mechanism is not factorised: false.
bool RigidezzaElasticaDefinita(SistemaGlobale& MK);

// Whether the model has a mechanism (Cinematica, solver/SistemaGlobale.h),
// told by its kinematics rather than by the size of a pivot: its stiffness
// with every element's matrix parted into its axial and its bending part,
// each divided by its own scale (its largest diagonal term), the
// restraints unit rows. A sum of positive semidefinite matrices is singular
// along a motion only when every one of them is, whatever their weights,
// so this matrix has K's null space without its contrast: a member 1e9
// times stiffer than the rest, or members axially 1e10 times stiffer than
// in bending, leave K genuine pivots as small as a mechanism's rounding
// noise (and can hide that noise), not this one. The judgement belongs to
// the run's system (SistemaGlobale::CinematicaGiudicata).

// Part scales further apart than this (largest over smallest, over every
// part of every element) make the run judge the kinematics before it
// solves: the mechanism of such a model can leave a pivot far above the
// tolerance, the stiff part's rounding.
inline constexpr double LimiteContrasto = 1e3;

// Of a model so judged (sound), the results of a run are refused with the
// contrast message when rounding each element term of the model to double
// (each an independent error of eps) spreads them by more than this,
// relative. A mode (frequencies, buckling) by its energy: eps
// sqrt(sum (x_p K_e(p, q) x_q)^2) / |x'K x|, what a rigid member's terms,
// cancelling in x'K x, leave of it; squared frequencies and load factors
// move as much. A load case by its displacements: the error K^-1 dK x,
// its spread estimated by solves against forces of that spread and random
// sign, against the case's largest displacement (a rigid motion, which a
// settlement makes, has no energy to measure against). At 1e-2 the
// results keep two digits: a beam 5e9 times stiffer than the columns of a
// portal leaves its first frequency to 5e-3 and its first load factor to
// 1e-2 (solved), a chain of soft members behind a rigid one none (refused).
inline constexpr double LimiteIncertezza = 1e-2;

// "Load case k cannot be solved accurately: ..." for the load cases of a
// run whose other cases keep their digits (a warning: their results stand).
QString TestoCasiIncerti(const QList<int>& casi);

// Judges the kinematics in MK's store (sized for the model, its content
// lost; zero afterwards).
Cinematica GiudicaCinematica(SistemaGlobale& MK);

// The largest element part scale over the smallest (1 with fewer than two
// parts of non-zero stiffness).
double ContrastoRigidezze();

// K (or what an analysis factorised in its place) has no factor a run can
// use: a pivot not positive, or below the system's tolerance. Tells why,
// with the run's judgement of the kinematics, made here (in MK's store, its
// content lost) when the run has none yet: a mechanism gets "Global
// stiffness matrix is singular. Check data.", a sound model whose contrast
// the solve cannot resolve MsgContrastoRigidezze. Sets AnalisiFallita.
void RiferisciSenzaFattore(SistemaGlobale& MK);

// Warns (warning icon, results kept) when a translation exceeds the model's
// size or a rotation exceeds 1 rad; never sets AnalisiFallita.
void ControllaSpostamenti();

// Non-zero diagonal terms among 1..n; TuttiNegativi false when one is positive.
int ContaDiagonaliKg(int n, const Matrice<double>& Kg, bool& TuttiNegativi);
int ContaDiagonaliKg(int n, const SistemaGlobale& Kg, bool& TuttiNegativi);
// Positive diagonal terms among 1..n; iUltimo, when given, the last of them.
int ContaMasse(int n, const Matrice<double>& M, int* iUltimo = nullptr);
int ContaMasse(int n, const SistemaGlobale& M, int* iUltimo = nullptr);

// x = A^-1 b (1..n) by Cholesky factorisation of the symmetric A, in place.
// A pivot that is not positive shows "j Pivot negativo o nullo" and is left
// as it is; a zero one then ends with ErroreNumerato(11) (division by zero).
void RisolviCholesky(Matrice<double>& A, const Vettore<double>& b, int n, Vettore<double>& x);

} // namespace brumak
