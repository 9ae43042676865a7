#pragma once
// What the units of the eigen driver share (the library driver, the dense
// solve, refinement, the count check); nothing outside them uses it.

#include "solver/Arpack.h"
#include "solver/Convergenza.h"

#include <vector>

namespace brumak {

// The dense solution: S the freedoms with B terms, Bs = B_SS, the columns
// of U the eigenvectors u (x on S) of the finite eigenvalues 1 / mu.
struct SoluzioneDensa {
    std::vector<int> S;
    std::vector<double> Bs, U, mu;
    // By finite eigenvalue: the mode refined by inverse iteration (x empty
    // when it was not), kept for a second run on the same problem.
    struct Modo {
        double lambda = 0;
        std::vector<double> x;
    };
    std::vector<Modo> Raffinati;
    // The stiffness side (CalcolaLatoRigido), by finite eigenvalue: the
    // estimate of the modes it gives more accurately than the flexibility (x
    // empty for the others); tried once.
    std::vector<Modo> Rigidi;
    bool RigidiProvati = false;
};

namespace autovalori {

// ---- vectors and pairs (AutovaloriComuni.cpp)
// P.FattorizzaSpostato(sigma); a factor that proves K - sigma B positive
// definite gives the run its count there (none below sigma).
bool Fattorizza(ProblemaAutovalori& P, StatoAutovalori& S, double sigma);
double Prodotto(const double* a, const double* b, int n);
double Norma(const VettoreGrande<double>& v);
// x / sqrt(sum of B(i, i) x(i)^2): the one-mass solution's.
void NormalizzaVettore(ProblemaAutovalori& P, double* x);
// x normalised as the library's (mode 3: |x'B x| = 1; mode 4: x'K x = 1);
// false, x unchanged, when that form is 0.
bool NormalizzaComeLaLibreria(ProblemaAutovalori& P, int mode, double* x);
// The eigenvalues the library's run takes first, as indices ascending.
std::vector<int> SceltiComeLaLibreria(const std::vector<double>& l, int nModi, double sigma, int mode);
// x K-orthogonal to the columns 1..m of V.
void OrtogonalizzaK(ProblemaAutovalori& P, double* x, const Matrice<double>& V, int m);

// ---- the dense solve (SoluzioneDensa.cpp)
bool AutovaloriDensi(ProblemaAutovalori& P, StatoAutovalori& S, int n, int nModi, double sigma, int mode, Matrice<double>& R,
                     Matrice<double>& Autovettori, int& info, int* nScelti = nullptr);

// ---- refinement (Raffinamento.cpp)
// Counts a pair refined in the run's state.
void ContaRaffinata(StatoAutovalori& S);
// What refining a weak pair gave.
enum class Raffinamento {
    Preso,       // the refined pair replaced it
    GiaMigliore, // the pair was already as good as refinement gets: kept
    Fallito,     // no mode of its own from it: the pair is not kept
};
bool Raffina(ProblemaAutovalori& P, StatoAutovalori& S, double& l, std::vector<double>& x, const Matrice<double>& altri, int m);
std::vector<double> AutovaloriColonne(ProblemaAutovalori& P, const Matrice<double>& V, int m);
bool RaffinaDebole(ProblemaAutovalori& P, StatoAutovalori& S, int mode, double sigma, double& l, double* x, double& r,
                   const Matrice<double>& altri, int m);
Raffinamento RaffinaSeMeglio(ProblemaAutovalori& P, StatoAutovalori& S, int mode, double sigma, double& l, double* x, double& r,
                             const Matrice<double>& altri, int m);
void RaffinaCoppieDeboli(ProblemaAutovalori& P, StatoAutovalori& S, Matrice<double>& R, Matrice<double>& X, int righe, int mode,
                         double sigma);

// ---- the count check (ConteggioModi.cpp)
Vettore<double> Incertezze(ProblemaAutovalori& P, const Vettore<double>& l, const Matrice<double>& X, int k,
                           double sigma);

} // namespace autovalori
} // namespace brumak
