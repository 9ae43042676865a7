#pragma once
// Natural frequencies and mode participation, and the spectral response on
// those modes.
//
// Masses are lumped: half of each element's mass (Area * Density * Luce) at
// each end node and the node masses MassX, MassY, in X and Y only, never on
// a restrained translation. The mass matrix is diagonal and is only ever held
// as its diagonal M(1..nGdl).
//
// AnalisiFrequenze solves K phi = omega^2 M phi in shift-invert mode at 0
// through the eigen driver (Arpack.h); the modes come back with
// phi^T M phi = 1, so the participation L^2 / Mtot is the share of the
// total mass in the direction that each mode mobilises.
//
// AnalisiSpettrale scales the modes read from the frequency results by
// their amplitude q = Sd * g * A / omega^2. The spectrum table holds Sd in
// units of g (as its window and files show it): the amplitude takes it in
// m/s^2, otherwise every response would be g times too small.

#include "common/Vettore.h"

#include <QString>

#include <functional>

namespace brumak {

class SistemaGlobale;

inline const char* MsgNessunaMassa = "No masses in model!";
inline const char* MsgPremiOK = "Press OK";
// The acceleration of gravity the spectral ordinates are scaled by.
inline constexpr double AccelerazioneGravita = 9.81;

// Shows the listing of a run: tipo 3 (frequencies; A and q empty) or 4
// (spectral response with the excitation factors A and the amplitudes q).
// The shell installs it; without one nothing is shown.
using VisualizzatoreLista = std::function<void(int tipo, const Vettore<double>& A, const Vettore<double>& q)>;
VisualizzatoreLista& MostraListaAnalisi();

namespace SubBrumak {

// M(1..nGdl) the diagonal of the lumped mass matrix of the model divided
// by 2^esponente (the elements must have been set up: Luce). Each node's
// mass and each density is scaled before its products and sums, so that
// masses a double cannot hold as they are keep their digits here.
void AssemblaMasse(Vettore<double>& M, int nGdl, int esponente = 0);

// Masses whose binary exponents lie within this are solved as they are.
// Mass-normalised modes are m^-1/2: their products with the masses and the
// stiffness, squared in every norm, are m and K^2 / m, which a mass of
// 1e307 overflows, and so does a frequency's square beside masses near the
// least double.
inline constexpr int EsponenteMasseDiretto = 128;
// The even power of two the frequency run divides the masses by: 0 where
// every mass lies within 2^+-EsponenteMasseDiretto, otherwise the middle of
// their exponents, which keeps both the masses and the eigenvalues of the
// scaled problem as far inside the range as one scale can. Powers of two
// scale exactly: the frequencies of the scaled masses are the model's times
// 2^(esponente / 2), and the modes normalised to them the same.
int EsponenteMasse();

// Fills Autovalori (Hz), Spost (1..nGdl, 1..modes found), nModi,
// nSoluzioni and PartecipazioneFrequenze (1..modes found: the ratios when
// asked, zeros otherwise). MK: the stiffness
// with restraints; its store then takes K - sigma M (no stiffness is left
// in it afterwards). Failures show their message and set
// AnalisiFallita; a negative eigenvalue shows "Press OK" and throws to the
// dispatcher's error path, and so does a P-delta K - G that is not positive
// definite but has an inverse (its case past the first buckling load).
// Returns the modes the run could give (those asked, at most one per mass):
// the caller says "Only N modes have converged" (DiciModiConvergenti) when
// fewer were found, once it has judged them.
int AnalisiFrequenze(SistemaGlobale& MK);

// r = the unit direction (d(2), d(3)) on every node's translations, Mr =
// M r, L(k) = Mr . Spost(., k) for k = 1..nModi. d must not be null.
void CalcolaFattoriModali(const Vettore<double>& M, const Vettore<double>& d, Vettore<double>& L,
                          Vettore<double>& r, Vettore<double>& Mr, int n);
// P(k) = L(k)^2 / (r^T M r), k = 1..nModi.
void CalcolaPartecipazione(const Vettore<double>& M, int n, const Vettore<double>& d, Vettore<double>& L,
                           Vettore<double>& P);

// SdModi(i): the spectrum (TabellaSpettro rows 1..nSpettro, extended
// beyond its ends along the end segments) at T = 1 / Autovalori(i).
void InterpolaSpettroModi();

// The spectral response on the modes in Spost, Autovalori (read from the
// frequency results): scaled modes, the signed SRSS column when asked, the
// listing, then the spectral load cases.
void AnalisiSpettrale(int nGdl);

// "Spectral loads " & modo with the nodal forces M omega^2 phi of the mode
// (the scaled column modo of Spost); forces below 1e-7 of the larger
// resultant become 0. Returns the load case written, 0 when the user kept
// the existing one.
int CreaCarichiSpettrali(const Vettore<double>& M, const Vettore<double>& omega, int modo);
// True with the case number: the existing case of that name once the user
// agrees to replace it, or a new one appended. False when the user refuses.
bool CreaLoadCase(const QString& nome, int& indice);
// True (after asking) when a load case of that name exists.
bool CercaLoadCase(const QString& nome, int& indice, int& risposta);
// Appends a load case named nome; n grows by 1.
void AggiungiLoadCase(const QString& nome, int& n);
// Adds the nodal Fy of iLoadCasePDeltaSpettrale to every node's Fy in case iLoad.
void AggiungiCaricoVerticale(int iLoad);

} // namespace SubBrumak
} // namespace brumak
