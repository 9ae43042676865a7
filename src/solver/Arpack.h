#pragma once
// The eigen solver of the internal analyses: K x = lambda B x, K the
// stiffness with the restrained freedoms removed, B the geometric stiffness
// (buckling) or the lumped masses (natural frequencies), through ARPACK's
// symmetric driver (dsaupd/dseupd, reverse communication) in mode 3
// (shift-invert) or mode 4 (buckling).
//
// The driver never sees a matrix: a ProblemaAutovalori applies K, B and
// (K - sigma B)^-1 to vectors. ProblemaBanda does it on the banded global
// store (B banded or a diagonal mass vector), with one banded factorisation
// of K - sigma B and the restrained freedoms left out through the map of kept
// freedoms; ProblemaDenso on small full matrices (the check window).
//
// One unit a file: the problems (ProblemaAutovalori.h, ProblemaBanda,
// ProblemaDenso), the full problem's inertia count (InerziaPiena), and the
// driver's own units, which share AutovaloriInterni.h: the vectors and pairs
// (AutovaloriComuni.cpp), the dense solve (SoluzioneDensa.cpp), refinement
// (Raffinamento.cpp), the count check (ConteggioModi.cpp) and the library
// driver here (Arpack.cpp).
//
// Counts are 32-bit. Eigenvalues come back ascending; eigenvector column i is
// the mode of eigenvalue i, also after the residual test has dropped modes.

#include "common/Vettore.h"
#include "solver/ProblemaAutovalori.h"
#include "solver/ProblemaBanda.h"
#include "solver/ProblemaDenso.h"

#include <QString>

#include <vector>

namespace brumak {

// Fixed settings of the library runs; what counts as converged is
// solver/Convergenza.h's.
inline constexpr int MaxIterazioniArpack = 1000;
inline constexpr int CodiceNessunModo = -100;
// K - sigma B could not be factorised (with sigma 0: K is singular, a mechanism).
inline constexpr int CodiceMatriceSingolare = -101;
// The count of eigenvalues below the last mode found disagrees with the
// modes found, also after the runs made again.
inline constexpr int CodiceConteggioModi = -102;
// An operator's product held a number that is not finite: the run stops
// before the library reads it.
inline constexpr int CodiceNonFinito = -103;
inline const char* MsgAutovaloriFuoriScala =
    "Masses and stiffnesses out of range: the eigen solve reached numbers that are not finite.\r\nNo results.";
// NCV for NEV wanted among nMasse freedoms with mass: 2 NEV + 1, at least 5,
// above NEV, at most nMasse.
int CalcolaNcv(int nMasse, int nev);
// The dense solve takes problems whose B has terms on at most this many freedoms.
inline constexpr int OrdineMassimoDenso = 1000;

// Caps the modes wanted at the mass count (see the driver); an information
// box when more modes than masses were asked for.
void ControllaNumeroModi(int& nModi, int nMasse, int& nev, int& ncv);

// One library run: the D table (ncv x 3: eigenvalues ascending, residuals
// ||K x - lambda B x|| / (||K x|| + |lambda| ||B x||), less what rounding
// of the products alone reaches (FattoreArrotondamentoResiduo), or PesoRayleigh times
// the gap to the Rayleigh quotient, |x'K x - lambda x'B x| / (|x|'|K||x| +
// |lambda| |x|'|B||x|), when larger; the eigenvalues' uncertainties
// (Convergenza::Incertezza); NaN for the rows that did not converge)
// and V (n x nev, the eigenvectors in its first nconv columns). A pair within
// LimiteResiduo takes its vector's Rayleigh quotient as eigenvalue. info: 0,
// or ARPACK's code. nconv: the converged count.
// 'inizio' (n values), when given, is the start vector; otherwise it is
// drawn uniform in (-1, 1) from 'seme', never from the library's own seed
// (which the process shares): the same problem and seed give the same bits.
// 'stato', when given, takes the count its factorisation gives for free.
void CalcolaArpackNewSub(int n, const QString& which, int nev, double sigma, ProblemaAutovalori& P,
                         Matrice<double>& D, Matrice<double>& V, int& nconv, int ncv, int mode, int& info,
                         const double* inizio = nullptr, StatoAutovalori* stato = nullptr, unsigned seme = 1);

// The count check of a run's modes: K - x B (K positive definite) has as
// many negative eigenvalues as the pencil has eigenvalues in (0, x), so the
// inertia at tau (1 + m), tau the largest mode found above sigma, less that
// at sigma, must equal the modes found above sigma. When it counts more and
// the run gave as many modes as asked (nRichiesti), those beyond may be the
// rest of a group equal to tau: the count just below tau decides. The margin
// m is MargineConteggio, or FattoreMargine times the largest uncertainty
// (incertezze, by mode, relative; none when not given) of the modes within
// FinestraConteggio of the point counted. A count in doubt is moved outwards
// by the margin, up to three times, then taken by a pivoted factorisation.
// Returns 0 when they agree (or the check cannot judge: K not known positive
// definite, sigma < 0, no mode above sigma, no count to trust), the number of
// modes missing below the last one found (> 0), or minus the number of
// modes found that are no eigenvalue (< 0).
// The counts are taken afresh; with a state, those its runs took serve and
// the new ones are kept there.
int ModiMancanti(ProblemaAutovalori& P, const Vettore<double>& Autovalori, int nTrovati, double sigma,
                 int nRichiesti, const Vettore<double>& incertezze = Vettore<double>());
int ModiMancanti(ProblemaAutovalori& P, StatoAutovalori& stato, const Vettore<double>& Autovalori, int nTrovati,
                 double sigma, int nRichiesti, const Vettore<double>& incertezze = Vettore<double>());

// The driver. nModi in/out (capped); Autovalori (1..nTrovati), Autovettori
// (1..n, 1..nTrovati, column i the mode of Autovalori(i)); sigma in/out
// (replaced by the shift of the extra-mode run); mode 3 or 4; info 0, the
// library's code or -100 when no mode passes the residual test. The extra
// mode is kept only when its eigenvalue is not below the largest of the first
// run and its vector is none of the first run's (K-orthogonal to each of
// them); otherwise it is left out.
// A pair whose residual is weak, or fails, but which holds an estimate is
// refined by inverse iteration near its eigenvalue first; so are the modes a
// dense solution gives to fewer digits than rounding allows (the stiffest,
// when a member is made rigid by large numbers).
// Every run with more than one mass ends with the count check (ModiMancanti);
// when it fails, or fewer modes than asked passed and the solution is not a
// dense one with every finite mode, the problem is solved again (densely
// when it can be, else by the library where the modes found are not, or on
// a wider basis from a new start vector), at most three times; if the count
// never agrees, info is CodiceConteggioModi and *mancanti (when given) the
// check's last result. A library run that fails (a code of its own) is
// solved densely when it can be; otherwise its code stands.
// When the basis reaches the mass count (NCV = nMasse) and B has terms on at
// most OrdineMassimoDenso freedoms, the problem is solved densely (sigma
// unchanged): the modes are those the library's run would select (mode 3:
// the eigenvalues nearest above sigma first, as 1/(lambda - sigma) orders
// them; mode 4: as lambda/(lambda - sigma) does), ascending, normalised as
// the library's (mode 3: |x' B x| = 1; mode 4: x' K x = 1).
// 'stato' holds what the run keeps (the dense solution, the counts): a
// caller that runs the driver again on the same problem passes the same
// one; without it the run keeps its own.
void CalcolaAutovaloriArpack(int nMasse, int n, int& nModi, ProblemaAutovalori& P, StatoAutovalori& stato,
                             Vettore<double>& Autovalori, Matrice<double>& Autovettori, double& sigma, int mode,
                             int& info, int& nTrovati, int* mancanti = nullptr);
void CalcolaAutovaloriArpack(int nMasse, int n, int& nModi, ProblemaAutovalori& P, Vettore<double>& Autovalori,
                             Matrice<double>& Autovettori, double& sigma, int mode, int& info, int& nTrovati,
                             int* mancanti = nullptr);
// The same through the library's runs alone, whatever the size.
void CalcolaAutovaloriArpackIterativo(int nMasse, int n, int& nModi, ProblemaAutovalori& P,
                                      Vettore<double>& Autovalori, Matrice<double>& Autovettori, double& sigma,
                                      int mode, int& info, int& nTrovati, int* mancanti = nullptr);

// The one-mass solution: k the last freedom with a positive B(k, k).
void AutovaloreUnaMassa(int n, ProblemaAutovalori& P, Matrice<double>& Risultati, Matrice<double>& Autovettori);

// The residual test, from the last mode down: a mode whose residual is not
// finite or exceeds 0.01 is dropped with its eigenvector column; dropping
// mode 1 drops all. None left: info = -100.
void FiltraAutovalori(Vettore<double>& Autovalori, const Vettore<double>& Residui, Matrice<double>& Autovettori,
                      int& nTrovati, int& info);

// "errore! info = " code, and for a known code a second line; for
// CodiceConteggioModi it tells the check's result (ModiMancanti).
QString TestoErroreArpack(int info, int mancanti = 0);
void MessaggioErroreArpack(int info, int mancanti = 0);

// "Only N modes have converged" when a run gave fewer modes than it could;
// said once its modes are judged, so that a run refused for what its modes
// keep says only why.
void DiciModiConvergenti(int trovati, int possibili);

} // namespace brumak
