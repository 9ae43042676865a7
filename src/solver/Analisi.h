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
#include "solver/Accuratezza.h"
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
// with InserisciVincoli also the restraints, then, in a static or second
// order run, RifiutaCarichiFuoriScala, then ControllaSingolarita.
// Where some displacement is imposed, `carichi` (when given) gets the loads
// as they stand before it is.
void AssemblaSistema(SistemaGlobale& MK, int TipoAnal, bool InserisciVincoli, Matrice<double>* carichi = nullptr);

// A load case whose assembled loads hold a number that is not finite or
// within 2^10 of the largest double (a load, a span load's end reactions,
// an imposed displacement times the stiffness, or their sum) is refused
// before it is solved: "Loads out of range: " naming the first such
// freedom and its case (error icon), AnalisiFallita, true.
bool RifiutaCarichiFuoriScala(const SistemaGlobale& MK);
QString TestoCarichiFuoriScala(int g, int caso);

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

// Warns (warning icon, results kept) when a translation exceeds the model's
// size or a rotation exceeds 1 rad; never sets AnalisiFallita. Results that
// are not finite are ControllaRisultatiFiniti's, which runs first.
void ControllaSpostamenti();

// A run whose results hold a number that is not finite (an overflow of the
// model's data) is refused: "Results are not finite numbers: " and the first
// such result (node and displacement, element and end force, node and
// support reaction, mode and its load factor or frequency, with its load
// case or mode; of the displacements, a free freedom's before a restrained
// one's), then "No results." and "Check model data." (error icon),
// AnalisiFallita, true. Its results go to no file. soloSpostamenti: the
// eigenvalues and displacements alone, before the end forces are made.
bool ControllaRisultatiFiniti(bool soloSpostamenti = false);
// Its text for the result `dove`, e.g. "Node 2 displacement DY in Loadcase 1".
QString TestoRisultatoNonFinito(const QString& dove);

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
