#pragma once
// K x = lambda B x as the eigen driver sees it (solver/Arpack.h): a problem
// that applies K, B and (K - sigma B)^-1 to vectors, whatever holds them.

#include "common/Vettore.h"
#include "solver/Inerzia.h"

#include <memory>
#include <utility>
#include <vector>

namespace brumak {

// The work arrays of a library run (the basis, n x ncv, and the vectors of
// n): held by the run's state, so that buckling's two runs on one problem
// write the same pages, and freed with it.
struct LavoroArpack {
    VettoreGrande<double> resid, workd, workl, v;
};

// x'K x, x'B x, |x|'|K||x| and |x|'|B||x| of a vector x.
struct FormeQuadratiche {
    double xKx = 0, xBx = 0, aKa = 0, aBa = 0;
};

struct SoluzioneDensa;

// A mode a run kept as good as rounding allows: its eigenvalue and vector.
struct ModoCerto {
    double lambda = 0;
    std::vector<double> x;
};

// What runs of the driver on one problem keep, held by whoever runs it: the
// dense solve of the pencil (SoluzioneDensa.cpp), whose K and B never
// change, so a second run (buckling's mode 4 after mode 3, a repeat after a
// failed count) selects from the same solution; and the counts taken, by
// shift (a second run often checks at the same one); the modes the first
// library run kept as good, which a later run's weak pair of the same mode
// takes instead of refining it; the library's work arrays; and how many
// pairs the runs refined.
struct StatoAutovalori {
    StatoAutovalori();
    ~StatoAutovalori();
    StatoAutovalori(const StatoAutovalori&) = delete;
    StatoAutovalori& operator=(const StatoAutovalori&) = delete;
    std::unique_ptr<SoluzioneDensa> Densa;
    std::vector<std::pair<double, Inerzia>> Conteggi;
    std::vector<ModoCerto> Certi;
    LavoroArpack Lavoro;
    int Raffinate = 0;
};

// K x = lambda B x of order n; vectors are arrays of n values.
class ProblemaAutovalori {
public:
    ProblemaAutovalori();
    virtual ~ProblemaAutovalori();
    ProblemaAutovalori(const ProblemaAutovalori&) = delete;
    ProblemaAutovalori& operator=(const ProblemaAutovalori&) = delete;
    virtual int n() const = 0;
    // B(i, i), i = 1..n.
    virtual double DiagonaleB(int i) const = 0;
    // The freedoms (1..n, ascending) whose row of B has a term other than 0.
    virtual std::vector<int> RigheB() const = 0;
    virtual void MoltiplicaK(const double* x, double* y) const = 0;
    virtual void MoltiplicaB(const double* x, double* y) const = 0;
    // K x and B x, with x'K x and x'B x (summed as if in twice the precision
    // when their terms cancel far) and |x|'|K||x| and |x|'|B||x|, what
    // rounding in products with K and B is measured against: a member made
    // rigid by large numbers puts terms in K far larger than x'K x, whose
    // rounding a plain sum would carry. What a pair's residual needs.
    virtual FormeQuadratiche Prodotti(const double* x, double* kx, double* bx) const = 0;
    // || |K||x| || and || |B||x| ||: the rounding of K x and B x is at most
    // a few eps of them, term by term. A rigid member's terms make |K||x|
    // far larger than K x in the modes that move it as a body.
    virtual void NormeAssolute(const double* x, double& k, double& b) const = 0;
    // Factorises K - sigma B (pivoted LU: the matrix need not be definite);
    // false when it is singular.
    virtual bool FattorizzaSpostato(double sigma) = 0;
    // True when the last FattorizzaSpostato proved K - sigma B positive
    // definite (a Cholesky factor): no eigenvalue below sigma, a count for free.
    virtual bool SpostatoDefinito() const { return false; }
    // True when the factors held now are a Cholesky factor of K - sigma B
    // (so RisolviSpostato applies its inverse), with sigma their shift:
    // an error bound may use them for a solve, whatever factorised them.
    virtual bool FattoriDefiniti(double& sigma) const {
        (void)sigma;
        return false;
    }
    // x <- (K - sigma B)^-1 x with the last factorisation.
    virtual void RisolviSpostato(double* x) const = 0;
    // Factorises K with the freedoms 'tenuti' (1..n, ascending) held, their
    // rows and columns a unit's: RisolviSpostato then solves with K's part on
    // the other freedoms, what condensing K on the held ones takes. False
    // when that part cannot be factorised, or the problem cannot do it.
    virtual bool FattorizzaTenuti(const std::vector<int>& tenuti) {
        (void)tenuti;
        return false;
    }
    // True when the last FattorizzaSpostato(0) proved K positive definite
    // (a Cholesky factor).
    virtual bool KDefinita() const = 0;
    // The inertia of K - sigma B, from a factorisation of its own: the
    // factors of FattorizzaSpostato are gone afterwards.
    virtual Inerzia ContaNegativi(double sigma) = 0;
    // The same by a factorisation with symmetric pivoting, whose growth stays
    // small whatever the matrix: for a count the band's factorisation leaves
    // in doubt.
    virtual Inerzia ContaNegativiPivotato(double sigma) { return ContaNegativi(sigma); }
};

} // namespace brumak
