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
// Counts are 32-bit. Eigenvalues come back ascending; eigenvector column i is
// the mode of eigenvalue i, also after the residual test has dropped modes.

#include "common/Vettore.h"
#include "solver/Inerzia.h"
#include "solver/ProdottoSparso.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace brumak {

class SistemaGlobale;

// The work arrays of the library runs, kept by the process from one run to
// the next (runs never overlap: the library keeps its own state between
// calls). Fresh memory costs a page fault on every page first written, and
// on this kind of machine a fault costs microseconds: the basis (n x ncv)
// and the vectors of n go on huge pages.
struct LavoroArpack {
    VettoreGrande<double> resid, workd, workl, v, kx, bx;
};
LavoroArpack& LavoroArpackCondiviso();

// x'K x, x'B x, |x|'|K||x| and |x|'|B||x| of a vector x.
struct FormeQuadratiche {
    double xKx = 0, xBx = 0, aKa = 0, aBa = 0;
};

// The dense solve of a pencil (Arpack.cpp), kept with the problem: its K and
// B never change, so a second run on it (buckling's mode 4 after mode 3, a
// repeat after a failed count) selects from the same solution.
struct SoluzioneDensa;

// K x = lambda B x of order n; vectors are arrays of n values.
class ProblemaAutovalori {
public:
    LavoroArpack& Lavoro() { return LavoroArpackCondiviso(); }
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
    // Factorises K - sigma B (pivoted LU: the matrix need not be definite);
    // false when it is singular.
    virtual bool FattorizzaSpostato(double sigma) = 0;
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

    std::unique_ptr<SoluzioneDensa> Densa;
    // The counts taken, by shift: a second run often checks at the same one.
    std::vector<std::pair<double, Inerzia>> Conteggi;
};

// The banded global store. K holds the restraints (unit row and column);
// B has K's numbering (DimensionaCome) or is the diagonal vector Bdiag
// (program freedom i at index i - 1). 'gdl' lists the kept program freedoms,
// ascending: reduced freedom r is program freedom gdl[r - 1]. K's kept terms
// are taken at construction and K - sigma B is composed from them every
// time: K's values are not read again, and its store may be the one that
// K - sigma B is written to. A banded B is used up: its terms between kept
// freedoms are kept apart, and its store becomes the store of K - sigma B
// (no other band of the model's size); B must outlive the problem, and what
// it holds afterwards is no matrix of the model. With diagonal masses
// K - sigma M goes to 'spostata' when given (K's own store, or another; its
// content is lost), otherwise to a store of the problem's own.
class ProblemaBanda : public ProblemaAutovalori {
public:
    ProblemaBanda(const SistemaGlobale& K, SistemaGlobale& B, std::vector<int> gdl);
    // K given by its kept terms, ProdottoSparso(K, gdl), taken before K's
    // store was cleared for B: one band store serves K, B and K - sigma B.
    ProblemaBanda(ProdottoSparso Ks, SistemaGlobale& B, std::vector<int> gdl);
    ProblemaBanda(const SistemaGlobale& K, std::vector<double> Bdiag, std::vector<int> gdl,
                  SistemaGlobale* spostata = nullptr);
    ~ProblemaBanda() override;
    int n() const override { return static_cast<int>(gdl_.size()); }
    double DiagonaleB(int i) const override;
    std::vector<int> RigheB() const override;
    void MoltiplicaK(const double* x, double* y) const override;
    void MoltiplicaB(const double* x, double* y) const override;
    FormeQuadratiche Prodotti(const double* x, double* kx, double* bx) const override;
    bool FattorizzaSpostato(double sigma) override;
    void RisolviSpostato(double* x) const override;
    bool FattorizzaTenuti(const std::vector<int>& tenuti) override;
    bool KDefinita() const override { return kDefinita_; }
    Inerzia ContaNegativi(double sigma) override;
    Inerzia ContaNegativiPivotato(double sigma) override;
    const std::vector<int>& Gdl() const { return gdl_; }

private:
    void Espandi(const double* x) const;
    // B x, x'B x and |x|'|B||x| of the diagonal masses.
    void FormaMasse(const double* x, double* bx, double& xBx, double& aBa) const;
    // K - sigma B into A_, from the kept terms; with 'ridotti' (zeros on
    // entry), the largest |entry| of each kept row by its reduced number.
    // With 'tenuti' (by reduced number, sigma 0): those freedoms held, a
    // unit row and column each.
    void Componi(double sigma, double* ridotti = nullptr, const std::vector<char>* tenuti = nullptr);
    // Where Componi writes in A_'s store (its numbering is K's): the band
    // position of each kept freedom by its reduced number, and of each
    // restrained one. Taken once.
    std::vector<int> bandaRidotta_, bandaVincolata_;
    void MappaBanda();
    std::size_t posizione(int r, int c) const;
    // The largest |entry| of each row of the last K - sigma B counted,
    // program order; then the kept rows' by reduced number.
    std::vector<double> massimi_;
    bool kDefinita_ = false;

    const SistemaGlobale* K_ = nullptr; // for its numbering, when A_ has none yet
    bool Bbanda_ = false;
    std::vector<double> Bdiag_;
    std::vector<int> gdl_;
    ProdottoSparso Ks_, Bs_; // the products, on the non-zero terms of K and of a banded B
    std::unique_ptr<SistemaGlobale> proprio_;
    SistemaGlobale* A_ = nullptr; // K - sigma B: B's store, the one given, or proprio_
    bool Anumerato_ = false;      // A_ has K's numbering already
    bool comeK_ = false;          // A_ is K's store, still as K was given
    mutable std::vector<double> pieno_;
};

// Small full matrices (1..n, 1..n), copied.
class ProblemaDenso : public ProblemaAutovalori {
public:
    ProblemaDenso(const Matrice<double>& K, const Matrice<double>& M, int n);
    int n() const override { return n_; }
    double DiagonaleB(int i) const override { return M_(i, i); }
    std::vector<int> RigheB() const override;
    void MoltiplicaK(const double* x, double* y) const override;
    void MoltiplicaB(const double* x, double* y) const override;
    FormeQuadratiche Prodotti(const double* x, double* kx, double* bx) const override;
    bool FattorizzaSpostato(double sigma) override;
    void RisolviSpostato(double* x) const override;
    bool FattorizzaTenuti(const std::vector<int>& tenuti) override;
    bool KDefinita() const override { return kDefinita_; }
    Inerzia ContaNegativi(double sigma) override;

private:
    // LU_ into its pivoted factors; false when singular.
    bool FattorizzaLU();
    bool kDefinita_ = false, kProvata_ = false;
    int n_;
    Matrice<double> K_, M_, LU_;
    std::vector<int> ipiv_;
};

// Fixed settings of the library runs.
inline constexpr double TolleranzaArpack = 1e-8;
inline constexpr int MaxIterazioniArpack = 1000;
inline constexpr double LimiteResiduo = 0.01;
// The residual counts the gap between an eigenvalue and its vector's
// Rayleigh quotient this many times: against LimiteResiduo the two agree to
// 1e-6 of what rounding of K and B can reach (a converged pair's to 1e-9 and
// better).
inline constexpr double PesoRayleigh = 1e4;
inline constexpr int CodiceNessunModo = -100;
// K - sigma B could not be factorised (with sigma 0: K is singular, a mechanism).
inline constexpr int CodiceMatriceSingolare = -101;
// The count of eigenvalues below the last mode found disagrees with the
// modes found, also after the runs made again.
inline constexpr int CodiceConteggioModi = -102;
// How far above (and below) the last mode found its eigenvalues are counted,
// relative: the modes' own error is far below it.
inline constexpr double MargineConteggio = 1e-6;
// ... or, when larger, this many times the relative uncertainty of the
// modes' eigenvalues that the rounding of K and B leaves.
inline constexpr double FattoreMargine = 10;
// The modes whose uncertainty sets the margin of a count: those within this
// relative distance of it (farther ones are counted right whatever it is).
inline constexpr double FinestraConteggio = 0.1;

// NCV for NEV wanted among nMasse freedoms with mass: 2 NEV + 1, at least 5,
// above NEV, at most nMasse.
int CalcolaNcv(int nMasse, int nev);
// The dense solve takes problems whose B has terms on at most this many freedoms.
inline constexpr int OrdineMassimoDenso = 1000;

// Caps the modes wanted at the mass count (see the driver); an information
// box when more modes than masses were asked for.
void ControllaNumeroModi(int& nModi, int nMasse, int& nev, int& ncv);

// One library run: the D table (ncv x 2: eigenvalues ascending, residuals
// ||K x - lambda B x|| / (||K x|| + |lambda| ||B x||), or PesoRayleigh times
// the gap to the Rayleigh quotient, |x'K x - lambda x'B x| / (|x|'|K||x| +
// |lambda| |x|'|B||x|), when larger; NaN for the rows that did not converge)
// and V (n x nev, the eigenvectors in its first nconv columns). A pair within
// LimiteResiduo takes its vector's Rayleigh quotient as eigenvalue. info: 0,
// or ARPACK's code. nconv: the converged count.
// 'inizio' (n values), when given, is the start vector instead of the
// library's random one.
void CalcolaArpackNewSub(int n, const QString& which, int nev, double sigma, ProblemaAutovalori& P,
                         Matrice<double>& D, Matrice<double>& V, int& nconv, int ncv, int mode, int& info,
                         const double* inizio = nullptr);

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
int ModiMancanti(ProblemaAutovalori& P, const Vettore<double>& Autovalori, int nTrovati, double sigma,
                 int nRichiesti, const Vettore<double>& incertezze = Vettore<double>());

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

} // namespace brumak
