#include "solver/Arpack.h"

#include "common/Messaggi.h"
#include "common/MessaggiLingua.h"
#include "solver/InerziaSparsa.h"
#include "solver/Lapack.h"
#include "solver/SistemaGlobale.h"
#include "solver/SommaCompensata.h"
#include "solver/ThreadBlas.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <stdexcept>


namespace brumak {

// ---------------------------------------------------------------- banded problem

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

ProblemaAutovalori::ProblemaAutovalori() = default;
ProblemaAutovalori::~ProblemaAutovalori() = default;

LavoroArpack& LavoroArpackCondiviso() {
    static LavoroArpack lavoro;
    return lavoro;
}

ProblemaBanda::ProblemaBanda(const SistemaGlobale& K, SistemaGlobale& B, std::vector<int> gdl)
    : K_(&K), Bbanda_(true), gdl_(std::move(gdl)), Ks_(K, gdl_), Bs_(B, gdl_), A_(&B), Anumerato_(true) {
    if (&B == &K) throw std::invalid_argument("B is K itself");
    if (B.nGdl() != K.nGdl() || B.Banda() != K.Banda()) throw std::invalid_argument("B numbered unlike K");
    pieno_.assign(static_cast<std::size_t>(K.nGdl()), 0.0);
}

ProblemaBanda::ProblemaBanda(ProdottoSparso Ks, SistemaGlobale& B, std::vector<int> gdl)
    : Bbanda_(true), gdl_(std::move(gdl)), Ks_(std::move(Ks)), Bs_(B, gdl_), A_(&B), Anumerato_(true) {
    if (Ks_.Ordine() != static_cast<int>(gdl_.size())) throw std::invalid_argument("K of another order");
    pieno_.assign(static_cast<std::size_t>(B.nGdl()), 0.0);
}

ProblemaBanda::ProblemaBanda(const SistemaGlobale& K, std::vector<double> Bdiag, std::vector<int> gdl,
                             SistemaGlobale* spostata)
    : K_(&K), Bdiag_(std::move(Bdiag)), gdl_(std::move(gdl)), Ks_(K, gdl_), A_(spostata), Anumerato_(spostata == &K),
      comeK_(spostata == &K && !K.MKSovrascritta()) {
    if (static_cast<int>(Bdiag_.size()) != K.nGdl()) throw std::invalid_argument("mass vector of the wrong size");
    if (!A_) {
        proprio_ = std::make_unique<SistemaGlobale>();
        A_ = proprio_.get();
    }
    pieno_.assign(static_cast<std::size_t>(K.nGdl()), 0.0);
}

// The store outlives the problem: the factors of K - sigma B go (a pivoted
// LU holds three times the band), the band itself stays for the next use.
ProblemaBanda::~ProblemaBanda() {
    if (A_) A_->LiberaFattorizzazione();
}

double ProblemaBanda::DiagonaleB(int i) const {
    const int g = gdl_.at(static_cast<std::size_t>(i - 1));
    return Bbanda_ ? Bs_.Diagonale(i - 1) : Bdiag_[static_cast<std::size_t>(g - 1)];
}

std::vector<int> ProblemaBanda::RigheB() const {
    std::vector<char> termini(gdl_.size(), 0);
    if (Bbanda_) {
        Bs_.PerOgniTermine([&](int r, int c, double b) {
            if (b != 0) termini[static_cast<std::size_t>(r)] = termini[static_cast<std::size_t>(c)] = 1;
        });
    } else {
        for (std::size_t r = 0; r < gdl_.size(); ++r)
            termini[r] = Bdiag_[static_cast<std::size_t>(gdl_[r] - 1)] != 0;
    }
    std::vector<int> righe;
    for (std::size_t r = 0; r < termini.size(); ++r)
        if (termini[r]) righe.push_back(static_cast<int>(r) + 1);
    return righe;
}

// The reduced vector into the full one; restrained freedoms stay zero.
void ProblemaBanda::Espandi(const double* x) const {
    std::fill(pieno_.begin(), pieno_.end(), 0.0);
    for (std::size_t r = 0; r < gdl_.size(); ++r) pieno_[static_cast<std::size_t>(gdl_[r] - 1)] = x[r];
}

void ProblemaBanda::MoltiplicaK(const double* x, double* y) const { Ks_.Moltiplica(x, y); }

void ProblemaBanda::FormaMasse(const double* x, double* bx, double& xBx, double& aBa) const {
    double semplice = 0, assoluta = 0;
    for (std::size_t r = 0; r < gdl_.size(); ++r) {
        const double m = Bdiag_[static_cast<std::size_t>(gdl_[r] - 1)];
        bx[r] = m * x[r];
        semplice += m * x[r] * x[r];
        assoluta += std::abs(m) * x[r] * x[r];
    }
    xBx = semplice;
    aBa = assoluta;
    // Masses of both signs that cancel far: summed again, compensated.
    if (!(assoluta > 1e6 * std::abs(semplice))) return;
    SommaCompensata somma;
    for (std::size_t r = 0; r < gdl_.size(); ++r)
        somma.AggiungiProdotto(Bdiag_[static_cast<std::size_t>(gdl_[r] - 1)], x[r], x[r]);
    xBx = somma.Valore();
}

FormeQuadratiche ProblemaBanda::Prodotti(const double* x, double* kx, double* bx) const {
    FormeQuadratiche f;
    Ks_.MoltiplicaForma(x, kx, f.xKx, f.aKa);
    if (Bbanda_) Bs_.MoltiplicaForma(x, bx, f.xBx, f.aBa);
    else FormaMasse(x, bx, f.xBx, f.aBa);
    return f;
}

void ProblemaBanda::MoltiplicaB(const double* x, double* y) const {
    if (!Bbanda_) {
        for (std::size_t r = 0; r < gdl_.size(); ++r) y[r] = Bdiag_[static_cast<std::size_t>(gdl_[r] - 1)] * x[r];
        return;
    }
    Bs_.Moltiplica(x, y);
}

// The store index of A(r, c), r and c reduced freedoms (upper band layout).
std::size_t ProblemaBanda::posizione(int r, int c) const {
    int i = bandaRidotta_[static_cast<std::size_t>(r)], j = bandaRidotta_[static_cast<std::size_t>(c)];
    if (i > j) std::swap(i, j);
    const std::size_t kd = static_cast<std::size_t>(A_->Banda());
    return static_cast<std::size_t>(j) * (kd + 1) + kd - static_cast<std::size_t>(j - i);
}

void ProblemaBanda::Componi(double sigma, double* ridotti, const std::vector<char>* tenuti) {
    // K's own store, not yet written: it holds K - 0 B as composed below
    // (the kept freedoms are those whose row is not a unit row).
    const bool giaK = comeK_ && sigma == 0 && !ridotti && !tenuti;
    comeK_ = false;
    if (giaK) {
        if (bandaRidotta_.size() != gdl_.size()) MappaBanda();
        A_->Store(); // written as if composed: what the system knows of MK's state
        return;
    }
    if (Anumerato_) A_->AzzeraMK();
    else A_->DimensionaCome(*K_, 1);
    if (bandaRidotta_.size() != gdl_.size()) MappaBanda();
    double* const a = A_->Store();
    const std::size_t kd = static_cast<std::size_t>(A_->Banda());
    // K from its kept terms; a freedom left out keeps its unit row and column.
    for (int i : bandaVincolata_) a[static_cast<std::size_t>(i) * (kd + 1) + kd] = 1.0;
    // Each row's largest entry is taken from the value written, while the
    // entry is at hand: every other entry of the band is zero.
    auto massimo = [ridotti](int r, int c, double v) {
        if (!ridotti) return;
        v = std::abs(v);
        ridotti[r] = std::max(ridotti[r], v);
        ridotti[c] = std::max(ridotti[c], v);
    };
    if (tenuti) {
        for (std::size_t r = 0; r < gdl_.size(); ++r)
            if ((*tenuti)[r]) a[posizione(static_cast<int>(r), static_cast<int>(r))] = 1.0;
        Ks_.PerOgniTermine([&](int r, int c, double k) {
            if (!(*tenuti)[static_cast<std::size_t>(r)] && !(*tenuti)[static_cast<std::size_t>(c)]) a[posizione(r, c)] = k;
        });
        return;
    }
    if (sigma == 0 || !Bbanda_) {
        Ks_.PerOgniTermine([&](int r, int c, double k) {
            double v = k;
            if (r == c && sigma != 0)
                if (const double m = Bdiag_[static_cast<std::size_t>(gdl_[static_cast<std::size_t>(r)] - 1)]; m != 0)
                    v -= sigma * m;
            a[posizione(r, c)] = v;
            massimo(r, c, v);
        });
        return;
    }
    // B's own store holds K - sigma B by now: B comes from its kept terms,
    // merged row by row with K's on their place in the band. Added to the
    // cleared store, so that a place visited once for each is right too.
    const bool ordinati = Ks_.PerOgniTermineCon(
        Bs_, [&](int r, int c) { return posizione(r, c); },
        [&](int r, int c, double k, double b) {
            double& v = a[posizione(r, c)];
            v += k;
            v -= sigma * b;
            massimo(r, c, v);
        });
    if (ordinati || !ridotti) return;
    // A place visited twice may have given its first value as a maximum.
    const std::size_t nR = gdl_.size();
    std::fill(ridotti, ridotti + nR, 0.0);
    auto rilevato = [&](int r, int c, double) { massimo(r, c, a[posizione(r, c)]); };
    Ks_.PerOgniTermine(rilevato);
    Bs_.PerOgniTermine(rilevato);
}

void ProblemaBanda::MappaBanda() {
    bandaRidotta_.clear();
    bandaVincolata_.clear();
    std::size_t r = 0;
    for (int g = 1; g <= A_->nGdl(); ++g) {
        if (r < gdl_.size() && gdl_[r] == g) {
            bandaRidotta_.push_back(A_->GdlInterno(g) - 1);
            ++r;
        } else {
            bandaVincolata_.push_back(A_->GdlInterno(g) - 1);
        }
    }
}

bool ProblemaBanda::FattorizzaSpostato(double sigma) {
    // Restrained freedoms keep K's unit row: the solve gives zero there.
    // Unshifted it is the stiffness itself, positive definite unless a
    // mechanism. Shifted it need not be definite, but usually is (a shift
    // below the first eigenvalue): Cholesky is tried first, with a third of
    // the memory and of the traffic of every solve, and pivoted LU of the
    // same matrix takes over when it finds a pivot that is not positive.
    Componi(sigma);
    if (A_->Fattorizza(TipoFattorizzazione::CholeskyDueCapi).Riuscita) {
        if (sigma == 0) kDefinita_ = true;
        // Positive definite: no eigenvalue below sigma, a count for free.
        if (std::none_of(Conteggi.begin(), Conteggi.end(), [&](const auto& c) { return c.first == sigma; }))
            Conteggi.emplace_back(sigma, Inerzia{});
        return true;
    }
    if (sigma == 0) return false;
    Componi(sigma);
    return A_->Fattorizza(TipoFattorizzazione::LU).Riuscita;
}

bool ProblemaBanda::FattorizzaTenuti(const std::vector<int>& tenuti) {
    std::vector<char> tenuto(gdl_.size(), 0);
    for (int r : tenuti) tenuto.at(static_cast<std::size_t>(r - 1)) = 1;
    Componi(0, nullptr, &tenuto);
    return A_->Fattorizza(TipoFattorizzazione::CholeskyDueCapi).Riuscita;
}

Inerzia ProblemaBanda::ContaNegativi(double sigma) {
    // The rows' largest entries, program order: kept rows from the
    // composition, by their reduced number first; a restrained one has its
    // unit diagonal.
    const std::size_t nR = gdl_.size(), nGdl = static_cast<std::size_t>(K_ ? K_->nGdl() : A_->nGdl());
    massimi_.assign(nGdl + nR, 1.0);
    double* const ridotti = massimi_.data() + nGdl;
    std::fill(ridotti, ridotti + nR, 0.0);
    Componi(sigma, ridotti);
    for (std::size_t q = 0; q < nR; ++q) massimi_[static_cast<std::size_t>(gdl_[q] - 1)] = ridotti[q];
    return A_->ContaAutovaloriNegativi(massimi_.data());
}

void ProblemaBanda::RisolviSpostato(double* x) const {
    Espandi(x);
    A_->RisolviFattorizzato(pieno_.data());
    for (std::size_t r = 0; r < gdl_.size(); ++r) x[r] = pieno_[static_cast<std::size_t>(gdl_[r] - 1)];
}

// ---------------------------------------------------------------- small full problem

ProblemaDenso::ProblemaDenso(const Matrice<double>& K, const Matrice<double>& M, int n)
    : n_(n), K_(n, n), M_(n, n) {
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) {
            K_(i, j) = K(i, j);
            M_(i, j) = M(i, j);
        }
}

std::vector<int> ProblemaDenso::RigheB() const {
    std::vector<int> righe;
    for (int i = 1; i <= n_; ++i)
        for (int j = 1; j <= n_; ++j)
            if (M_(i, j) != 0) {
                righe.push_back(i);
                break;
            }
    return righe;
}

void ProblemaDenso::MoltiplicaK(const double* x, double* y) const {
    for (int i = 1; i <= n_; ++i) {
        double v = 0;
        for (int j = 1; j <= n_; ++j) v += K_(i, j) * x[j - 1];
        y[i - 1] = v;
    }
}

void ProblemaDenso::MoltiplicaB(const double* x, double* y) const {
    for (int i = 1; i <= n_; ++i) {
        double v = 0;
        for (int j = 1; j <= n_; ++j) v += M_(i, j) * x[j - 1];
        y[i - 1] = v;
    }
}

FormeQuadratiche ProblemaDenso::Prodotti(const double* x, double* kx, double* bx) const {
    MoltiplicaK(x, kx);
    MoltiplicaB(x, bx);
    FormeQuadratiche f;
    SommaCompensata k, b;
    for (int j = 1; j <= n_; ++j)
        for (int i = 1; i <= n_; ++i) {
            k.AggiungiProdotto(K_(i, j), x[i - 1], x[j - 1]);
            b.AggiungiProdotto(M_(i, j), x[i - 1], x[j - 1]);
            const double xx = std::abs(x[i - 1] * x[j - 1]);
            f.aKa += std::abs(K_(i, j)) * xx;
            f.aBa += std::abs(M_(i, j)) * xx;
        }
    f.xKx = k.Valore();
    f.xBx = b.Valore();
    return f;
}

bool ProblemaDenso::FattorizzaSpostato(double sigma) {
    // K never changes: whether it is positive definite is proved once.
    if (sigma == 0 && n_ > 0 && !kProvata_) {
        kProvata_ = true;
        Matrice<double> C = K_;
        int n = n_, info = 0;
        dpotrf_("L", &n, C.data(), &n, &info, 1);
        kDefinita_ = info == 0;
    }
    LU_ = Matrice<double>(n_, n_);
    for (int j = 1; j <= n_; ++j)
        for (int i = 1; i <= n_; ++i) LU_(i, j) = K_(i, j) - sigma * M_(i, j);
    return FattorizzaLU();
}

bool ProblemaDenso::FattorizzaLU() {
    ipiv_.assign(static_cast<std::size_t>(n_), 0);
    int n = n_, info = 0;
    if (n == 0) return true;
    dgetrf_(&n, &n, LU_.data(), &n, ipiv_.data(), &info);
    return info == 0;
}

bool ProblemaDenso::FattorizzaTenuti(const std::vector<int>& tenuti) {
    std::vector<char> tenuto(static_cast<std::size_t>(n_), 0);
    for (int r : tenuti) tenuto.at(static_cast<std::size_t>(r - 1)) = 1;
    LU_ = Matrice<double>(n_, n_);
    for (int j = 1; j <= n_; ++j)
        for (int i = 1; i <= n_; ++i)
            LU_(i, j) = tenuto[static_cast<std::size_t>(i - 1)] || tenuto[static_cast<std::size_t>(j - 1)]
                            ? (i == j ? 1.0 : 0.0)
                            : K_(i, j);
    return FattorizzaLU();
}

namespace {

// The inertia of a full symmetric matrix (order n, column-major, lower
// triangle read; destroyed) by a symmetric-indefinite factorisation
// (Bunch-Kaufman): A = L D L^T with blocks of one or two, D congruent to A,
// and pivoting that keeps the factors' growth small whatever A is.
Inerzia InerziaPiena(std::vector<double>& A, int n) {
    Inerzia c;
    if (n == 0) return c;
    auto a = [&](int i, int j) { return A[static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(n)]; };
    std::vector<int> piv(static_cast<std::size_t>(n));
    int info = 0, lwork = -1;
    double dim = 0;
    dsytrf_("L", &n, A.data(), &n, piv.data(), &dim, &lwork, &info, 1);
    lwork = std::max(1, static_cast<int>(dim));
    std::vector<double> lavoro(static_cast<std::size_t>(lwork));
    dsytrf_("L", &n, A.data(), &n, piv.data(), lavoro.data(), &lwork, &info, 1);
    if (info != 0) c.Affidabile = false;
    for (int k = 1; k <= n; ++k) {
        if (piv[static_cast<std::size_t>(k - 1)] > 0) {
            if (a(k, k) < 0) ++c.Negativi;
        } else {
            // A block of two: one eigenvalue of each sign when its determinant is negative.
            const double p = a(k, k), q = a(k + 1, k), r = a(k + 1, k + 1);
            const double det = p * r - q * q;
            c.Negativi += det < 0 ? 1 : (p < 0 ? 2 : 0);
            ++k;
        }
    }
    return c;
}

} // namespace

Inerzia ProblemaDenso::ContaNegativi(double sigma) {
    std::vector<double> A(static_cast<std::size_t>(n_) * static_cast<std::size_t>(n_));
    for (int j = 1; j <= n_; ++j)
        for (int i = 1; i <= n_; ++i)
            A[static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(n_)] =
                K_(i, j) - sigma * M_(i, j);
    return InerziaPiena(A, n_);
}

Inerzia ProblemaBanda::ContaNegativiPivotato(double sigma) {
    TerminiSimmetrici A(n());
    Ks_.PerOgniTermine([&](int r, int c, double k) { A.Aggiungi(r, c, k); });
    if (Bbanda_)
        Bs_.PerOgniTermine([&](int r, int c, double b) { A.Aggiungi(r, c, -sigma * b); });
    else
        for (std::size_t r = 0; r < gdl_.size(); ++r) A.Aggiungi(static_cast<int>(r), static_cast<int>(r), -sigma * Bdiag_[static_cast<std::size_t>(gdl_[r] - 1)]);
    return InerziaSparsa(A);
}

void ProblemaDenso::RisolviSpostato(double* x) const {
    int n = n_, uno = 1, info = 0;
    if (n == 0) return;
    dgetrs_("N", &n, &uno, LU_.data(), &n, ipiv_.data(), x, &n, &info, 1);
    if (info != 0) throw std::logic_error("dgetrs: invalid argument");
}

// ---------------------------------------------------------------- driver

int CalcolaNcv(int nMasse, int nev) {
    int s = 2 * nev + 1;
    if (s < 5) s = 5;
    if (s <= nev) s = nev + 1;
    return std::min(s, nMasse);
}

void ControllaNumeroModi(int& nModi, int nMasse, int& nev, int& ncv) {
    if (nModi < nMasse) return;
    const bool troppi = nModi > nMasse;
    nev = nMasse - 1;
    nModi = nMasse;
    ncv = CalcolaNcv(nMasse, nev);
    if (troppi) MsgBox(MsgNumeroModi(nMasse), vbInformation);
}

namespace {

double Norma(const VettoreGrande<double>& v) {
    double s = 0;
    for (double a : v) s += a * a;
    return std::sqrt(s);
}

// The residual of a pair: ||K x - lambda B x|| / (||K x|| + |lambda| ||B x||),
// or, when larger, PesoRayleigh times the gap between lambda and the
// Rayleigh quotient of x, |x'K x - lambda x'B x| / (|x|'|K||x| + |lambda| |x|'|B||x|).
// A converged pair's quotient equals its eigenvalue to about the square of
// its residual, while a false factor with the vector of a nearby mode is off
// by its own error, and the first term alone can pass it: a large K (a
// stiff structure's axial terms) makes a genuine library pair's residual
// 1e-5 and more, so that term cannot be tightened. The gap is measured
// against what rounding in the products can reach: a member made rigid by
// large numbers puts terms in K far larger than x'K x, and x'K x then
// carries their rounding, not the error of the mode.
// A pair that passes takes the Rayleigh quotient as its eigenvalue: K is
// positive definite, so the quotient is stationary at an eigenvector and
// carries the square of the vector's error, where a Ritz value (or the
// reciprocal of a flexibility eigenvalue) carries the error of the whole
// basis. lambda is left as it is when the residual exceeds LimiteResiduo.
// 'norme', when given, takes the first term alone.
double Residuo(ProblemaAutovalori& P, const double* x, double& lambda, double* norme = nullptr) {
    const std::size_t n = static_cast<std::size_t>(P.n());
    auto& kx = P.Lavoro().kx;
    auto& bx = P.Lavoro().bx;
    kx.resize(n);
    bx.resize(n);
    const FormeQuadratiche f = P.Prodotti(x, kx.data(), bx.data());
    const double scala = Norma(kx) + std::abs(lambda) * Norma(bx);
    for (std::size_t i = 0; i < n; ++i) bx[i] = kx[i] - lambda * bx[i];
    const double scostamento = Norma(bx);
    const double r = scala > 0 ? scostamento / scala
                               : (scostamento == 0 ? 0.0 : std::numeric_limits<double>::infinity());
    if (norme) *norme = r;
    if (!std::isfinite(r)) return r;
    const double xKx = f.xKx, xBx = f.xBx;
    const double quoziente = f.aKa + std::abs(lambda) * f.aBa;
    const double scarto = quoziente > 0 ? std::abs(xKx - lambda * xBx) / quoziente : 0.0;
    const double residuo = std::max(r, PesoRayleigh * scarto);
    if (residuo <= LimiteResiduo && xBx != 0 && std::isfinite(xKx / xBx)) lambda = xKx / xBx;
    return residuo;
}

// How far the eigenvalue l of the vector x can be trusted, relative: the
// rounding of K and B, u (|x|'|K||x| + |l| |x|'|B||x|), against x'K x. A
// member made rigid by large numbers raises it by its factor in the modes
// that bend or stretch the members around it, not in the others. NaN when
// x'K x is not positive.
double Incertezza(const FormeQuadratiche& f, double l) {
    if (!(f.xKx > 0)) return std::numeric_limits<double>::quiet_NaN();
    return std::numeric_limits<double>::epsilon() * (f.aKa + std::abs(l) * f.aBa) / f.xKx;
}

double Incertezza(ProblemaAutovalori& P, const double* x, double l) {
    const std::size_t n = static_cast<std::size_t>(P.n());
    std::vector<double> kx(n), bx(n);
    return Incertezza(P.Prodotti(x, kx.data(), bx.data()), l);
}

// A residual below which a library vector has nothing to purify.
constexpr double LimitePurezza = 1e-9;

// x / sqrt(sum of B(i, i) x(i)^2).
void NormalizzaVettore(ProblemaAutovalori& P, double* x) {
    double s = 0;
    for (int i = 1; i <= P.n(); ++i) s += P.DiagonaleB(i) * x[i - 1] * x[i - 1];
    if (!(s > 0)) return;
    const double f = 1 / std::sqrt(s);
    for (int i = 0; i < P.n(); ++i) x[i] *= f;
}

} // namespace

void CalcolaArpackNewSub(int n, const QString& which, int nev, double sigma, ProblemaAutovalori& P,
                         Matrice<double>& D, Matrice<double>& V, int& nconv, int ncv, int mode, int& info,
                         const double* inizio) {
    nconv = 0;
    D = Matrice<double>(std::max(ncv, 1), 2);
    V = Matrice<double>();
    info = 0;
    if (mode != 3 && mode != 4) throw std::invalid_argument("eigen mode other than 3 and 4");
    if (nev <= 0 || nev >= n || ncv <= nev || ncv > n) {
        info = -3; // NCV must be greater than NEV and less than or equal to N
        return;
    }
    ThreadBlasSingolo unThread;
    if (!P.FattorizzaSpostato(sigma)) {
        info = CodiceMatriceSingolare;
        return;
    }

    const std::size_t nn = static_cast<std::size_t>(n);
    const int lworkl = ncv * (ncv + 8);
    LavoroArpack& L = P.Lavoro();
    auto& resid = L.resid;
    auto& workd = L.workd;
    auto& workl = L.workl;
    auto& v = L.v;
    resid.assign(nn, 0.0);
    workd.assign(3 * nn, 0.0);
    workl.assign(static_cast<std::size_t>(lworkl), 0.0);
    v.assign(nn * static_cast<std::size_t>(ncv), 0.0);
    int iparam[11] = {}, ipntr[11] = {};
    iparam[0] = 1;
    iparam[2] = MaxIterazioniArpack;
    iparam[6] = mode;
    const QByteArray w = which.toUpper().toLatin1().leftJustified(2, ' ', true);
    const double tol = TolleranzaArpack;
    int ido = 0;
    // The starting vector is ARPACK's own random one (info 0 on entry), or the one given (info 1).
    if (inizio) {
        std::copy(inizio, inizio + n, resid.data());
        info = 1;
    }
    for (;;) {
        dsaupd_(&ido, "G", &n, w.constData(), &nev, &tol, resid.data(), &ncv, v.data(), &n, iparam, ipntr,
                workd.data(), workl.data(), &lworkl, &info, 1, 2);
        double* x = workd.data() + ipntr[0] - 1;
        double* y = workd.data() + ipntr[1] - 1;
        if (ido == -1) {
            // y = (K - sigma B)^-1 B x (mode 3) or (K - sigma B)^-1 K x (mode 4).
            if (mode == 3) P.MoltiplicaB(x, y);
            else P.MoltiplicaK(x, y);
            P.RisolviSpostato(y);
        } else if (ido == 1) {
            // B x (mode 3) or K x (mode 4) is already in the third slot.
            const double* bx = workd.data() + ipntr[2] - 1;
            std::copy(bx, bx + n, y);
            P.RisolviSpostato(y);
        } else if (ido == 2) {
            if (mode == 3) P.MoltiplicaB(x, y);
            else P.MoltiplicaK(x, y);
        } else {
            break;
        }
    }
    if (info < 0) return;
    if (info == 1 || info == 3) {
        // Maximum iterations or no shift applicable: the converged part is still usable.
        if (iparam[4] <= 0) return;
        info = 0;
    } else if (info != 0) {
        return;
    }
    const int rvec = 1;
    std::vector<int> select(static_cast<std::size_t>(ncv), 0);
    std::vector<double> d(static_cast<std::size_t>(nev), 0.0);
    // The eigenvectors straight into V (n x nev, leading dimension n).
    V = Matrice<double>(n, nev);
    int ieupd = 0;
    double sig = sigma;
    dseupd_(&rvec, "A", select.data(), d.data(), V.data(), &n, &sig, "G", &n, w.constData(), &nev, &tol,
            resid.data(), &ncv, v.data(), &n, iparam, ipntr, workd.data(), workl.data(), &lworkl, &ieupd, 1, 1, 2);
    if (ieupd != 0) {
        info = ieupd;
        return;
    }
    nconv = std::min(iparam[4], nev);
    std::fill(V.data() + nn * static_cast<std::size_t>(nconv), V.data() + nn * static_cast<std::size_t>(nev), 0.0);
    // Ascending, each vector with its value.
    std::vector<int> ordine(static_cast<std::size_t>(nconv));
    std::iota(ordine.begin(), ordine.end(), 0);
    std::stable_sort(ordine.begin(), ordine.end(), [&](int a, int b) { return d[a] < d[b]; });
    if (!std::is_sorted(ordine.begin(), ordine.end())) {
        Matrice<double> Z = V;
        for (int k = 0; k < nconv; ++k) {
            const double* zs = Z.data() + static_cast<std::size_t>(ordine[static_cast<std::size_t>(k)]) * nn;
            std::copy(zs, zs + nn, V.data() + static_cast<std::size_t>(k) * nn);
        }
    }
    // Mode 3 vectors are purified: a B with massless freedoms is singular,
    // its inner product blind to them, and the library's vectors gather
    // there what the basis picked up by rounding, the more the longer the
    // run. One application of the operator removes it (B x has none of it),
    // and leaves an eigenvector as it is: (K - sigma B)^-1 B x = x / (lambda - sigma).
    // A vector whose residual shows nothing to remove is left as it is,
    // saving a solve, and keeps the residual that showed it.
    std::vector<double> y, by;
    for (int r = 1; r <= D.UBound(1); ++r) D(r, 2) = std::numeric_limits<double>::quiet_NaN();
    for (int k = 0; k < nconv; ++k) {
        double* x = V.data() + static_cast<std::size_t>(k) * nn;
        const double ritz = d[static_cast<std::size_t>(ordine[static_cast<std::size_t>(k)])];
        double lambda = ritz, norme = 0;
        double residuo = Residuo(P, x, lambda, &norme);
        if (mode == 3 && !(norme <= LimitePurezza)) {
            y.resize(nn);
            by.resize(nn);
            P.MoltiplicaB(x, y.data());
            P.RisolviSpostato(y.data());
            P.MoltiplicaB(y.data(), by.data());
            double yBy = 0;
            for (std::size_t i = 0; i < nn; ++i) yBy += y[i] * by[i];
            const double segno = (ritz - sigma) < 0 ? -1.0 : 1.0;
            if (std::abs(yBy) > 0 && std::isfinite(yBy)) {
                const double f = segno / std::sqrt(std::abs(yBy));
                for (std::size_t i = 0; i < nn; ++i) x[i] = y[i] * f;
                lambda = ritz;
                residuo = Residuo(P, x, lambda);
            }
        }
        D(k + 1, 2) = residuo;
        D(k + 1, 1) = lambda;
    }
}

void AutovaloreUnaMassa(int n, ProblemaAutovalori& P, Matrice<double>& Risultati, Matrice<double>& Autovettori) {
    int k = 0;
    for (int i = 1; i <= n; ++i)
        if (P.DiagonaleB(i) > 0) k = i;
    Risultati(1, 1) = 0;
    Risultati(1, 2) = 0;
    if (k == 0) return;
    const double m = P.DiagonaleB(k);
    std::vector<double> y(static_cast<std::size_t>(n), 0.0);
    y[static_cast<std::size_t>(k - 1)] = 1;
    if (!P.FattorizzaSpostato(0)) throw std::runtime_error("singular stiffness in the one-mass solution");
    P.RisolviSpostato(y.data());
    Risultati(1, 1) = 1 / (y[static_cast<std::size_t>(k - 1)] * m);
    NormalizzaVettore(P, y.data());
    for (int i = 1; i <= n; ++i) Autovettori(i, 1) = y[static_cast<std::size_t>(i - 1)];
}

void FiltraAutovalori(Vettore<double>& Autovalori, const Vettore<double>& Residui, Matrice<double>& Autovettori,
                      int& nTrovati, int& info) {
    const int n = Autovettori.Allocato() ? Autovettori.UBound(1) : 0;
    for (int m = nTrovati; m >= 1; --m) {
        const double r = Residui(m);
        if (std::isfinite(r) && r <= LimiteResiduo) continue;
        if (m == 1) {
            nTrovati = 0;
            break;
        }
        for (int j = m; j < nTrovati; ++j) {
            Autovalori(j) = Autovalori(j + 1);
            for (int i = 1; i <= n; ++i) Autovettori(i, j) = Autovettori(i, j + 1);
        }
        --nTrovati;
    }
    if (nTrovati == 0) info = CodiceNessunModo;
}

namespace {

double Prodotto(const double* a, const double* b, int n) {
    double s = 0;
    for (int i = 0; i < n; ++i) s += a[i] * b[i];
    return s;
}

// The order in which the library's run takes the eigenvalue l: mode 3 by
// 1/(l - sigma), mode 4 by l/(l - sigma), the largest first.
double ChiaveLibreria(double l, double sigma, int mode) {
    if (l == sigma) return std::numeric_limits<double>::infinity();
    return mode == 3 ? 1 / (l - sigma) : l / (l - sigma);
}

// Of the eigenvalues l(0..), the first nModi in the order the library's run
// takes them, as indices into l in ascending order of eigenvalue.
std::vector<int> SceltiComeLaLibreria(const std::vector<double>& l, int nModi, double sigma, int mode) {
    std::vector<int> scelti(l.size());
    std::iota(scelti.begin(), scelti.end(), 0);
    std::stable_sort(scelti.begin(), scelti.end(), [&](int a, int b) {
        return ChiaveLibreria(l[static_cast<std::size_t>(a)], sigma, mode) >
               ChiaveLibreria(l[static_cast<std::size_t>(b)], sigma, mode);
    });
    if (static_cast<int>(scelti.size()) > nModi) scelti.resize(static_cast<std::size_t>(std::max(nModi, 0)));
    std::stable_sort(scelti.begin(), scelti.end(),
                     [&](int a, int b) { return l[static_cast<std::size_t>(a)] < l[static_cast<std::size_t>(b)]; });
    return scelti;
}

// A dense symmetric matrix of order s, column-major.
using Piena = std::vector<double>;

int Dsyev(const char* jobz, int s, Piena& A, std::vector<double>& w) {
    w.assign(static_cast<std::size_t>(s), 0.0);
    int lwork = -1, esito = 0;
    double dim = 0;
    dsyev_(jobz, "U", &s, A.data(), &s, w.data(), &dim, &lwork, &esito, 1, 1);
    lwork = std::max(1, static_cast<int>(dim));
    std::vector<double> lavoro(static_cast<std::size_t>(lwork));
    dsyev_(jobz, "U", &s, A.data(), &s, w.data(), lavoro.data(), &lwork, &esito, 1, 1);
    return esito;
}

// C = op(A) B for s x s matrices.
// A into (A + A^T) / 2: what rounding took off the symmetry it should have.
void Simmetrizza(Piena& A, int s) {
    const std::size_t ss = static_cast<std::size_t>(s);
    for (std::size_t j = 0; j < ss; ++j)
        for (std::size_t i = 0; i < j; ++i) A[i + j * ss] = A[j + i * ss] = (A[i + j * ss] + A[j + i * ss]) / 2;
}

Piena ProdottoPieno(const Piena& A, const Piena& B, int s, bool trasposta) {
    Piena C(A.size(), 0.0);
    const double uno = 1, zero = 0;
    dgemm_(trasposta ? "T" : "N", "N", &s, &s, &s, &uno, A.data(), &s, B.data(), &s, &zero, C.data(), &s, 1, 1);
    return C;
}

// A relative size below which an eigenvalue of B_SS is rounding: B's terms
// are sums of element terms, each exact to a few units of the last place.
constexpr double RangoB = 1e-12;

// The dense solution of K x = lambda B x. S, the freedoms whose row of B has
// terms, holds every term of B, so with F = (K^-1)_SS, the flexibility of K
// on S (the other freedoms condensed), the finite eigenvalues are
// lambda = 1 / mu of F B_SS u = mu u, u = x on S. Two symmetric forms:
// - K positive definite (its Cholesky factor at the shift 0): F = L L^T is
//   too, and L^T B_SS L w = mu w, u = L w, is an ordinary symmetric problem
//   whatever B is (a geometric stiffness is indefinite and often singular).
//   The eigenvalues of B_SS's null space are the infinite ones; B_SS's rank
//   tells how many finite ones there are, the largest |mu|.
// - Otherwise only a positive diagonal B: D^1/2 F D^1/2 w = mu w,
//   u = D^-1/2 w, every eigenvalue finite.
// A Cholesky factor of B_SS itself is not taken: a singular B_SS can give a
// pivot of rounding size and a pencil with eigenvalues that are not K's
// and B's. False when neither form applies.
bool CalcolaSoluzioneDensa(ProblemaAutovalori& P, const std::vector<int>& S, SoluzioneDensa& D) {
    const int n = P.n(), s = static_cast<int>(S.size());
    const std::size_t ss = static_cast<std::size_t>(s), nn = static_cast<std::size_t>(n);
    auto at = [ss](Piena& a, int i, int j) -> double& {
        return a[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * ss];
    };
    Piena F(ss * ss), Bs(ss * ss);
    std::vector<double> x(nn), y(nn);
    for (int j = 0; j < s; ++j) {
        std::fill(x.begin(), x.end(), 0.0);
        x[static_cast<std::size_t>(S[static_cast<std::size_t>(j)] - 1)] = 1;
        P.MoltiplicaB(x.data(), y.data());
        P.RisolviSpostato(x.data());
        for (int i = 0; i < s; ++i) {
            const std::size_t g = static_cast<std::size_t>(S[static_cast<std::size_t>(i)] - 1);
            at(F, i, j) = x[g];
            at(Bs, i, j) = y[g];
        }
    }
    Simmetrizza(F, s);
    Simmetrizza(Bs, s);
    std::vector<double> mu;
    Piena U;
    int finiti = s;
    bool fatto = false;
    if (P.KDefinita()) {
        Piena L = F;
        int esito = 0;
        dpotrf_("L", &s, L.data(), &s, &esito, 1);
        if (esito == 0) {
            for (int j = 0; j < s; ++j)
                for (int i = 0; i < j; ++i) at(L, i, j) = 0;
            Piena C = ProdottoPieno(L, ProdottoPieno(Bs, L, s, false), s, true);
            Simmetrizza(C, s);
            if (Dsyev("V", s, C, mu) != 0) return false;
            U = ProdottoPieno(L, C, s, false);
            Piena B2 = Bs;
            std::vector<double> b;
            if (Dsyev("N", s, B2, b) != 0) return false;
            double bMax = 0;
            for (double v : b) bMax = std::max(bMax, std::abs(v));
            finiti = 0;
            for (double v : b) finiti += std::abs(v) > RangoB * bMax;
            fatto = true;
        }
    }
    if (!fatto) {
        for (int j = 0; j < s; ++j)
            for (int i = 0; i < s; ++i)
                if (i == j ? !(at(Bs, i, j) > 0) : at(Bs, i, j) != 0) return false;
        Piena C(ss * ss);
        for (int j = 0; j < s; ++j)
            for (int i = 0; i < s; ++i) at(C, i, j) = std::sqrt(at(Bs, i, i)) * at(F, i, j) * std::sqrt(at(Bs, j, j));
        if (Dsyev("V", s, C, mu) != 0) return false;
        U = std::move(C);
        for (int j = 0; j < s; ++j)
            for (int i = 0; i < s; ++i) at(U, i, j) /= std::sqrt(at(Bs, i, i));
    }
    // The finite eigenvalues: the 'finiti' largest |mu|.
    std::vector<int> ordine(ss);
    std::iota(ordine.begin(), ordine.end(), 0);
    std::stable_sort(ordine.begin(), ordine.end(), [&](int a, int b) {
        return std::abs(mu[static_cast<std::size_t>(a)]) > std::abs(mu[static_cast<std::size_t>(b)]);
    });
    D.S = S;
    D.Bs = std::move(Bs);
    D.mu.clear();
    D.U.clear();
    for (int t = 0; t < finiti; ++t) {
        const int k = ordine[static_cast<std::size_t>(t)];
        if (!(mu[static_cast<std::size_t>(k)] != 0)) continue;
        D.mu.push_back(mu[static_cast<std::size_t>(k)]);
        D.U.insert(D.U.end(), U.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(k) * ss),
                   U.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(k + 1) * ss));
    }
    return true;
}

// How far the dense solution's eigenvalue 1 / mu can be trusted, relative:
// the symmetric solve gives every mu to a few units of rounding of the
// largest |mu|, so the stiffest modes (the smallest mu) lose as many digits
// as the eigenvalues spread. A member made rigid by large numbers spreads
// them by its factor.
double ErroreDenso(const SoluzioneDensa& D, int k) {
    double muMax = 0;
    for (double m : D.mu) muMax = std::max(muMax, std::abs(m));
    return 100 * std::numeric_limits<double>::epsilon() * muMax / std::abs(D.mu[static_cast<std::size_t>(k)]);
}

// Beyond this the dense eigenvalue and its vector are refined.
constexpr double LimiteErroreDenso = 1e-10;
// Beyond this the estimate is taken from the stiffness side when that one's
// is better: refinement from it could be drawn to another mode.
constexpr double LimiteStimaDensa = 1e-3;

// The stiffness side of a dense solution, for the modes the flexibility
// cannot resolve. Refinement by inverse iteration needs an estimate with
// some digits: shifted far from every mode it amplifies them all alike. K
// condensed on S, Kc = K_SS - K_SO K_OO^-1 K_OS (the other freedoms held by
// K's part on them), gives its largest eigenvalues to the rounding of the
// largest, so the stiffest modes to what the flexibility gives the softest:
// between the two sides every mode has an estimate to at least half the
// digits. Only with B_SS a positive diagonal (masses), where the two sides
// have the same s eigenvalues in the same order: Kc u = lambda B u is then
// the ordinary D^-1/2 Kc D^-1/2 w = lambda w, u = D^-1/2 w. D.Rigidi(k)
// gets the modes whose estimate here is the better one, with the vector on
// every freedom (u on S, the others' condensed response). K's factors are
// gone afterwards.
void CalcolaLatoRigido(ProblemaAutovalori& P, SoluzioneDensa& D) {
    D.RigidiProvati = true;
    const int n = P.n(), s = static_cast<int>(D.S.size());
    const std::size_t ss = static_cast<std::size_t>(s), nn = static_cast<std::size_t>(n);
    if (s < 2 || static_cast<int>(D.mu.size()) != s) return;
    for (std::size_t j = 0; j < ss; ++j)
        for (std::size_t i = 0; i < ss; ++i)
            if (i == j ? !(D.Bs[i + j * ss] > 0) : D.Bs[i + j * ss] != 0) return;
    if (!P.FattorizzaTenuti(D.S)) return;
    // A vector u on S, its condensed response elsewhere: x = u - K_OO^-1 K_OS u.
    std::vector<double> x(nn), kx(nn);
    auto estendi = [&](const double* u) {
        std::fill(x.begin(), x.end(), 0.0);
        for (std::size_t i = 0; i < ss; ++i) x[static_cast<std::size_t>(D.S[i] - 1)] = u[i];
        P.MoltiplicaK(x.data(), kx.data());
        for (int g : D.S) kx[static_cast<std::size_t>(g - 1)] = 0;
        P.RisolviSpostato(kx.data());
        for (std::size_t i = 0; i < nn; ++i) x[i] -= kx[i];
        for (std::size_t i = 0; i < ss; ++i) x[static_cast<std::size_t>(D.S[i] - 1)] = u[i];
    };
    std::vector<double> radice(ss), C(ss * ss), e(ss, 0.0);
    for (std::size_t i = 0; i < ss; ++i) radice[i] = std::sqrt(D.Bs[i + i * ss]);
    for (std::size_t j = 0; j < ss; ++j) {
        e[j] = 1;
        estendi(e.data());
        e[j] = 0;
        P.MoltiplicaK(x.data(), kx.data());
        for (std::size_t i = 0; i < ss; ++i)
            C[i + j * ss] = kx[static_cast<std::size_t>(D.S[i] - 1)] / (radice[i] * radice[j]);
    }
    Simmetrizza(C, s);
    std::vector<double> lambda;
    if (Dsyev("V", s, C, lambda) != 0) return;
    const double lambdaMax = std::max(std::abs(lambda.front()), std::abs(lambda.back()));
    D.Rigidi.assign(ss, {});
    std::vector<double> u(ss);
    for (int k = 0; k < s; ++k) {
        const double l = lambda[static_cast<std::size_t>(k)];
        if (!(l > 0)) continue;
        const double errore = 100 * std::numeric_limits<double>::epsilon() * lambdaMax / l;
        if (!(errore < ErroreDenso(D, k))) continue;
        for (std::size_t i = 0; i < ss; ++i) u[i] = C[i + static_cast<std::size_t>(k) * ss] / radice[i];
        estendi(u.data());
        D.Rigidi[static_cast<std::size_t>(k)] = {l, x};
    }
}

// A pair whose residual exceeds this is refined: its Rayleigh quotient may
// be off by the residual's square, more than the rounding of K leaves.
constexpr double LimiteRaffinamento = 1e-5;

void OrtogonalizzaK(ProblemaAutovalori& P, double* x, const Matrice<double>& V, int m);

// The modes kept apart from one being refined: those whose eigenvalue lies
// this near it, relative.
constexpr double FinestraRaffinamento = 1e-2;

// Inverse iteration on K x = lambda B x from the estimate (l, x), shifted at
// the estimate and then at the improved eigenvalue: the stiff modes that the
// flexibility loses come back to full accuracy. 'altri' (columns 1..m) are
// modes refined already, which x is kept K-orthogonal to: two stiff modes
// close together each keep their own. False when no shift near l can be
// factorised or the iteration leaves nothing. The factors of K - sigma B are
// those of the last shift afterwards.
// How much of a mode kept x holds: the largest |v'K x| / sqrt(v'K v x'K x)
// over the columns v (1..m) of V with v'K v > 0; NaN when x'K x is 0.
double CosenoKMassimo(ProblemaAutovalori& P, const double* x, const Matrice<double>& V, int m) {
    const int n = P.n();
    std::vector<double> kx(static_cast<std::size_t>(n)), kv(kx.size());
    P.MoltiplicaK(x, kx.data());
    const double xKx = Prodotto(x, kx.data(), n);
    double massimo = 0;
    for (int j = 1; j <= m; ++j) {
        const double* v = V.data() + static_cast<std::ptrdiff_t>(j - 1) * n;
        P.MoltiplicaK(v, kv.data());
        const double vKv = Prodotto(v, kv.data(), n);
        if (!(vKv > 0)) continue;
        const double c = std::abs(Prodotto(v, kx.data(), n)) / std::sqrt(vKv * xKx);
        if (!(c <= massimo)) massimo = c; // NaN stays
    }
    return massimo;
}

// Two modes of distinct eigenvalues are K-orthogonal, but what rounding
// leaves in each vector along the other is not: an error of relative size
// eta (u |x|'|K||x| / x'K x, the uncertainty of its eigenvalue) in the
// operator turns the vector towards a mode at relative distance g by about
// eta / g. A member made rigid by large numbers makes eta 1e-4 and more, and
// two genuine modes a few hundredths apart then show K-cosines above 1e-3.
// A copy is mostly the mode it copies; below this it is never one.
constexpr double CosenoCopiaMinimo = 1e-3;
constexpr double CosenoCopiaMassimo = 0.5;

// Whether x, a mode of eigenvalue l, is one of the modes kept (columns 1..m
// of V): its K-cosine with one of them above what the rounding of both
// leaves at their distance (FattoreMargine times over, between
// CosenoCopiaMinimo and CosenoCopiaMassimo). True when x'K x is not positive.
bool CopiaDiUnModo(ProblemaAutovalori& P, const double* x, double l, const Matrice<double>& V, int m) {
    const int n = P.n();
    std::vector<double> kx(static_cast<std::size_t>(n)), bx(kx.size()), kv(kx.size()), bv(kx.size());
    const FormeQuadratiche fx = P.Prodotti(x, kx.data(), bx.data());
    if (!(fx.xKx > 0) || !std::isfinite(fx.xKx)) return true;
    const double etaX = Incertezza(fx, l);
    for (int j = 1; j <= m; ++j) {
        const double* v = V.data() + static_cast<std::ptrdiff_t>(j - 1) * n;
        const FormeQuadratiche fv = P.Prodotti(v, kv.data(), bv.data());
        if (!(fv.xKx > 0)) continue; // a column no mode filled
        const double lv = fv.xBx != 0 ? fv.xKx / fv.xBx : std::numeric_limits<double>::infinity();
        const double etaV = Incertezza(fv, lv);
        const double distanza = std::abs(l - lv) / std::max(std::abs(l), std::abs(lv));
        double limite = FattoreMargine * std::sqrt(etaX * etaV) / distanza;
        if (!(limite <= CosenoCopiaMassimo)) limite = CosenoCopiaMassimo;
        limite = std::max(limite, CosenoCopiaMinimo);
        const double coseno = std::abs(Prodotto(v, kx.data(), n)) / std::sqrt(fv.xKx * fx.xKx);
        if (!(coseno < limite)) return true;
    }
    return false;
}

bool Raffina(ProblemaAutovalori& P, double& l, std::vector<double>& x, const Matrice<double>& altri, int m) {
    const int n = P.n();
    std::vector<double> bx(x.size()), kx(x.size());
    // Only the modes of eigenvalues near l: the iteration damps the others
    // itself, and a K-projection on a soft mode whose stiff part is rounding
    // would put back into a stiff x what it takes out.
    Matrice<double> vicini(n, std::max(m, 1));
    int nVicini = 0;
    for (int j = 1; j <= m; ++j) {
        const double* v = altri.data() + static_cast<std::ptrdiff_t>(j - 1) * n;
        P.MoltiplicaK(v, kx.data());
        P.MoltiplicaB(v, bx.data());
        const double vBv = Prodotto(v, bx.data(), n);
        if (!(vBv != 0)) continue;
        const double lv = Prodotto(v, kx.data(), n) / vBv;
        if (!(std::abs(lv - l) <= FinestraRaffinamento * std::abs(l))) continue;
        std::copy(v, v + n, vicini.data() + static_cast<std::ptrdiff_t>(nVicini++) * n);
    }
    // Each round shifts to the last quotient: a start far from the mode it
    // is drawn to (a library pair that came back as noise) settles in a few.
    for (int giro = 0; giro < 5; ++giro) {
        double sigma = l;
        bool fattorizzata = false;
        for (int prova = 0; prova < 3 && !fattorizzata; ++prova) {
            fattorizzata = P.FattorizzaSpostato(sigma);
            // Exactly on the eigenvalue: a little below it serves as well.
            if (!fattorizzata) sigma = l * (1 - 1e-9 * std::pow(100.0, prova));
        }
        // Shifts next to an eigenvalue that cannot be factorised: the first
        // round's estimate gives none; a later one stands, still checked below.
        if (!fattorizzata) {
            if (giro == 0) return false;
            break;
        }
        for (int passo = 0; passo < 3; ++passo) {
            P.MoltiplicaB(x.data(), bx.data());
            P.RisolviSpostato(bx.data());
            x.swap(bx);
            OrtogonalizzaK(P, x.data(), vicini, nVicini);
            P.MoltiplicaK(x.data(), kx.data());
            const double xKx = Prodotto(x.data(), kx.data(), n);
            if (!(xKx > 0) || !std::isfinite(xKx)) return false;
            const double f = 1 / std::sqrt(xKx);
            for (double& v : x) v *= f;
        }
        P.MoltiplicaK(x.data(), kx.data());
        P.MoltiplicaB(x.data(), bx.data());
        const double xBx = Prodotto(x.data(), bx.data(), n);
        if (!(xBx != 0) || !std::isfinite(xBx)) return false;
        const double nuovo = Prodotto(x.data(), kx.data(), n) / xBx;
        const bool fermo = std::abs(nuovo - l) <= 1e-6 * std::abs(nuovo);
        l = nuovo;
        if (fermo) break;
    }
    // Drawn to a mode kept already (nothing of its own was left in x): no mode.
    return !CopiaDiUnModo(P, x.data(), l, altri, m);
}

// The dense solve of K x = lambda B x (CalcolaSoluzioneDensa, made once per
// problem): the modes the library's run would select, ascending.
// R: rows 1..nModi (eigenvalue, residual), NaN residuals for the rows no
// mode fills; Autovettori (n x nModi); *scelti the modes selected (every
// finite one when fewer than nModi). False when the problem is too large
// or neither form applies: the library's run takes over.
bool AutovaloriDensi(ProblemaAutovalori& P, int n, int nModi, double sigma, int mode, Matrice<double>& R,
                     Matrice<double>& Autovettori, int& info, int* nScelti = nullptr) {
    const std::vector<int> S = P.RigheB();
    const int s = static_cast<int>(S.size());
    if (s > OrdineMassimoDenso) return false;
    info = 0;
    if (nScelti) *nScelti = 0;
    for (int r = 1; r <= nModi; ++r) {
        R(r, 1) = 0;
        R(r, 2) = std::numeric_limits<double>::quiet_NaN();
    }
    Autovettori = Matrice<double>(n, nModi);
    if (s == 0) return true;
    ThreadBlasSingolo unThread;
    if (!P.FattorizzaSpostato(0)) {
        info = CodiceMatriceSingolare;
        return true;
    }
    if (!P.Densa) {
        auto D = std::make_unique<SoluzioneDensa>();
        if (!CalcolaSoluzioneDensa(P, S, *D)) return false;
        P.Densa = std::move(D);
    }
    SoluzioneDensa& D = *P.Densa;
    const std::size_t ss = static_cast<std::size_t>(s), nn = static_cast<std::size_t>(n);
    const int finiti = static_cast<int>(D.mu.size());
    D.Raffinati.resize(static_cast<std::size_t>(finiti));
    // The finite eigenvalues, in the order the library's run would find them.
    std::vector<double> lambdaDi(static_cast<std::size_t>(finiti));
    for (int k = 0; k < finiti; ++k) {
        const auto& r = D.Raffinati[static_cast<std::size_t>(k)];
        lambdaDi[static_cast<std::size_t>(k)] = r.x.empty() ? 1 / D.mu[static_cast<std::size_t>(k)] : r.lambda;
    }
    const std::vector<int> scelti = SceltiComeLaLibreria(lambdaDi, nModi, sigma, mode);
    if (nScelti) *nScelti = static_cast<int>(scelti.size());

    // x = lambda K^-1 (B x), B x = B_SS u on S and 0 elsewhere, for every
    // mode selected; those the flexibility cannot resolve are refined after,
    // when K's factors are no longer needed.
    std::vector<double> bu(ss), x(nn);
    std::vector<std::size_t> daRaffinare;
    for (std::size_t t = 0; t < scelti.size(); ++t) {
        const int k = scelti[t];
        const auto& r = D.Raffinati[static_cast<std::size_t>(k)];
        double* colonna = Autovettori.data() + static_cast<std::ptrdiff_t>(t) * static_cast<std::ptrdiff_t>(nn);
        if (!r.x.empty()) {
            std::copy(r.x.begin(), r.x.end(), colonna);
            continue;
        }
        const double lambda = lambdaDi[static_cast<std::size_t>(k)];
        const double* u = D.U.data() + static_cast<std::size_t>(k) * ss;
        for (std::size_t i = 0; i < ss; ++i) {
            double v = 0;
            for (std::size_t j = 0; j < ss; ++j) v += D.Bs[i + j * ss] * u[j];
            bu[i] = v;
        }
        std::fill(x.begin(), x.end(), 0.0);
        for (std::size_t i = 0; i < ss; ++i) x[static_cast<std::size_t>(S[i] - 1)] = bu[i];
        P.RisolviSpostato(x.data());
        for (double& v : x) v *= lambda;
        std::copy(x.begin(), x.end(), colonna);
        if (ErroreDenso(D, k) > LimiteErroreDenso) daRaffinare.push_back(t);
    }
    // An estimate with no digit left cannot be refined: the stiffness side's instead.
    if (!D.RigidiProvati && std::any_of(daRaffinare.begin(), daRaffinare.end(), [&](std::size_t t) {
            return ErroreDenso(D, scelti[t]) > LimiteStimaDensa;
        }))
        CalcolaLatoRigido(P, D);
    // Refinement checks its result against the modes refined before it; the
    // others selected are final already and are checked here, those near it.
    std::vector<char> daFare(scelti.size(), 0);
    for (std::size_t t : daRaffinare) daFare[t] = 1;
    auto copiaDiUnFinale = [&](double l, const std::vector<double>& v) {
        std::vector<std::size_t> vicini;
        for (std::size_t t = 0; t < scelti.size(); ++t)
            if (!daFare[t] && std::abs(lambdaDi[static_cast<std::size_t>(scelti[t])] - l) <= FinestraRaffinamento * std::abs(l))
                vicini.push_back(t);
        if (vicini.empty()) return false;
        Matrice<double> V(n, static_cast<int>(vicini.size()));
        for (std::size_t q = 0; q < vicini.size(); ++q) {
            const double* c = Autovettori.data() + static_cast<std::ptrdiff_t>(vicini[q]) * static_cast<std::ptrdiff_t>(nn);
            std::copy(c, c + nn, V.data() + static_cast<std::ptrdiff_t>(q) * static_cast<std::ptrdiff_t>(nn));
        }
        return CopiaDiUnModo(P, v.data(), l, V, static_cast<int>(vicini.size()));
    };
    Matrice<double> fatti(n, std::max<int>(1, static_cast<int>(daRaffinare.size())));
    int nFatti = 0;
    for (std::size_t t : daRaffinare) {
        const int k = scelti[t];
        double* colonna = Autovettori.data() + static_cast<std::ptrdiff_t>(t) * static_cast<std::ptrdiff_t>(nn);
        double l = lambdaDi[static_cast<std::size_t>(k)];
        if (static_cast<std::size_t>(k) < D.Rigidi.size() && !D.Rigidi[static_cast<std::size_t>(k)].x.empty()) {
            l = D.Rigidi[static_cast<std::size_t>(k)].lambda;
            const auto& r = D.Rigidi[static_cast<std::size_t>(k)].x;
            std::copy(r.begin(), r.end(), colonna);
        }
        x.assign(colonna, colonna + nn);
        if (!Raffina(P, l, x, fatti, nFatti) || copiaDiUnFinale(l, x)) continue;
        std::copy(x.begin(), x.end(), colonna);
        std::copy(x.begin(), x.end(), fatti.data() + static_cast<std::ptrdiff_t>(nFatti++) * static_cast<std::ptrdiff_t>(nn));
        lambdaDi[static_cast<std::size_t>(k)] = l;
        D.Raffinati[static_cast<std::size_t>(k)] = {l, x};
    }
    std::vector<double> y(nn);
    for (std::size_t t = 0; t < scelti.size(); ++t) {
        const int k = scelti[t];
        double lambda = lambdaDi[static_cast<std::size_t>(k)];
        double* colonna = Autovettori.data() + static_cast<std::ptrdiff_t>(t) * static_cast<std::ptrdiff_t>(nn);
        if (mode == 3) P.MoltiplicaB(colonna, y.data());
        else P.MoltiplicaK(colonna, y.data());
        const double norma = std::sqrt(std::abs(Prodotto(colonna, y.data(), n)));
        if (norma > 0)
            for (std::size_t i = 0; i < nn; ++i) colonna[i] /= norma;
        R(static_cast<int>(t) + 1, 2) = Residuo(P, colonna, lambda);
        R(static_cast<int>(t) + 1, 1) = lambda;
    }
    return true;
}

// Whether the extra run's mode (eigenvalue l, vector x) is a new one: not
// below 'ultimo', the largest eigenvalue of the first run, and a copy of
// none of the first run's vectors (columns 1..trovati of V). A run with no
// eigenvalue left above its shift may return one of the modes found already.
bool ModoAggiuntivoNuovo(ProblemaAutovalori& P, double l, const double* x, double ultimo, const Matrice<double>& V,
                         int trovati) {
    if (!std::isfinite(l) || l < ultimo - 1e-9 * std::abs(ultimo)) return false;
    return !CopiaDiUnModo(P, x, l, V, trovati);
}

// Whether the pair (l, x, residual r) is as good as rounding allows: the
// error its residual leaves in the Rayleigh quotient, at most about r^2 / g
// (g the relative distance to the nearest other eigenvalue, 'vicini'),
// within ten times the uncertainty of its eigenvalue, the count's margin. A
// pair so close to its mode that no shift beside it can be factorised is
// one; a library pair that never converged (a residual of 1e-3 beside a
// mode a hundredth away) is not, whatever the residual test says.
bool CoppiaEntroArrotondamento(ProblemaAutovalori& P, const double* x, double l, double r,
                               const std::vector<double>& vicini) {
    if (!(r <= LimiteResiduo)) return false;
    double g = 1;
    // Eigenvalues within the residual's own reach are the pair's cluster (a
    // repeated eigenvalue): the distance that counts is to the others.
    for (double v : vicini) {
        if (!std::isfinite(v) || v == 0) continue;
        const double d = std::abs(l - v) / std::max(std::abs(l), std::abs(v));
        if (d > r) g = std::min(g, d);
    }
    // Within the band the count stands from a mode (FattoreMargine times its
    // uncertainty), the bound being an upper one. The uncertainty is never
    // below u: a converged pair needs no product.
    if (r * r <= FattoreMargine * g * std::numeric_limits<double>::epsilon()) return true;
    return r * r <= FattoreMargine * g * Incertezza(P, x, l);
}

// The eigenvalues of the columns 1..m of V (their Rayleigh quotients).
std::vector<double> AutovaloriColonne(ProblemaAutovalori& P, const Matrice<double>& V, int m) {
    const int n = P.n();
    std::vector<double> l, kx(static_cast<std::size_t>(n)), bx(kx.size());
    for (int j = 1; j <= m; ++j) {
        const FormeQuadratiche f = P.Prodotti(V.data() + static_cast<std::ptrdiff_t>(j - 1) * n, kx.data(), bx.data());
        if (f.xBx != 0) l.push_back(f.xKx / f.xBx);
    }
    return l;
}

// What refining a weak pair gave.
enum class Raffinamento {
    Preso,        // the refined pair replaced it
    GiaMigliore,  // the pair was already as good as refinement gets: kept
    Fallito,      // no mode of its own from it: the pair is not kept
};

// Refines the pair (l, x, its residual r) as Raffina does and takes the
// result, normalised as the library's (mode 3: |x'B x| = 1; mode 4:
// x'K x = 1), when it passes the residual test and is no worse. A noisy
// estimate can be drawn across the run's shift sigma, to a mode the run did
// not ask for (a negative factor in place of a positive one): not taken.
// A weak pair whose refinement fails is kept only when its residual is
// within the rounding of its own products (CoppiaEntroArrotondamento): else its
// eigenvalue may be off by far more than rounding allows although its
// residual passes the test.
Raffinamento RaffinaSeMeglio(ProblemaAutovalori& P, int mode, double sigma, double& l, double* x, double& r,
                             const Matrice<double>& altri, int m) {
    const int n = P.n();
    double l2 = l, r2 = std::numeric_limits<double>::infinity();
    std::vector<double> z(x, x + n), y(z.size());
    // Refinement stops when the quotient settles to 1e-6: from a pair with
    // no digit that may still leave its eigenvalue off by more than rounding
    // allows, and a second pass from the result takes it the rest.
    for (int passata = 0; passata < 3; ++passata) {
        std::vector<double> w = z;
        double lw = l2;
        if (!Raffina(P, lw, w, altri, m)) {
            if (passata == 0) return Raffinamento::Fallito;
            break;
        }
        if ((lw > sigma) != (l > sigma)) {
            if (passata == 0) return Raffinamento::Fallito;
            break;
        }
        if (mode == 3) P.MoltiplicaB(w.data(), y.data());
        else P.MoltiplicaK(w.data(), y.data());
        const double norma = std::sqrt(std::abs(Prodotto(w.data(), y.data(), n)));
        if (!(norma > 0)) {
            if (passata == 0) return Raffinamento::Fallito;
            break;
        }
        for (double& v : w) v /= norma;
        const double rw = Residuo(P, w.data(), lw);
        if (passata > 0 && !(rw < r2)) break;
        z.swap(w);
        l2 = lw;
        r2 = rw;
        if (r2 * r2 <= Incertezza(P, z.data(), l2)) break;
    }
    if (!(r2 <= LimiteResiduo)) return Raffinamento::Fallito;
    // Rounding leaves the refined pair no better: the pair was as good.
    if (r2 > r) return Raffinamento::GiaMigliore;
    l = l2;
    r = r2;
    std::copy(z.begin(), z.end(), x);
    return Raffinamento::Preso;
}

// The rows of R (1..righe) whose pair is weak (a residual above
// LimiteRaffinamento) or fails the residual test but holds an estimate, a
// finite eigenvalue and a vector: refined by inverse iteration near it,
// K-orthogonal to the pairs that are not weak, and tested again (sigma the
// run's shift, which refinement does not cross). A run shifted far from a
// mode (a stiff one beside the shift at 0, when a member is made rigid by
// large numbers) gives it to a few digits only.
void RaffinaScartati(ProblemaAutovalori& P, Matrice<double>& R, Matrice<double>& X, int righe, int mode,
                     double sigma) {
    const int n = P.n();
    const std::size_t nn = static_cast<std::size_t>(n);
    auto colonna = [&](int r) { return X.data() + static_cast<std::ptrdiff_t>(r - 1) * static_cast<std::ptrdiff_t>(nn); };
    // The eigenvalues of the other pairs that pass the residual test.
    auto vicini = [&](int r) {
        std::vector<double> l;
        for (int q = 1; q <= righe; ++q)
            if (q != r && R(q, 2) <= LimiteResiduo) l.push_back(R(q, 1));
        return l;
    };
    // Good: a small residual, and one whose error in the eigenvalue is
    // within what rounding allows (a residual of 1e-6 beside a mode a
    // hundredth away may leave 1e-10, more than a soft mode's rounding).
    // A pair converged to the library's own tolerance is good: its error,
    // the residual's square, is far below any mode's rounding a hundredth away.
    std::vector<char> buoni(static_cast<std::size_t>(righe) + 1, 0);
    for (int r = 1; r <= righe; ++r)
        buoni[static_cast<std::size_t>(r)] =
            R(r, 2) <= TolleranzaArpack ||
            (R(r, 2) <= LimiteRaffinamento && CoppiaEntroArrotondamento(P, colonna(r), R(r, 1), R(r, 2), vicini(r)));
    auto buono = [&](int r) { return buoni[static_cast<std::size_t>(r)] != 0; };
    std::vector<int> scartati;
    for (int r = 1; r <= righe; ++r) {
        if (buono(r) || !std::isfinite(R(r, 1)) || R(r, 1) == 0) continue;
        const double* x = colonna(r);
        if (std::any_of(x, x + n, [](double v) { return v != 0; })) scartati.push_back(r);
    }
    if (scartati.empty()) return;
    Matrice<double> altri(n, righe);
    int m = 0;
    for (int r = 1; r <= righe; ++r)
        if (buono(r)) std::copy(colonna(r), colonna(r) + n, altri.data() + static_cast<std::ptrdiff_t>(m++) * n);
    std::vector<int> rimasti;
    for (int r : scartati) {
        double l = R(r, 1), residuo = R(r, 2);
        if (!(residuo <= LimiteResiduo)) residuo = std::numeric_limits<double>::infinity();
        const Raffinamento esito = RaffinaSeMeglio(P, mode, sigma, l, colonna(r), residuo, altri, m);
        if (esito == Raffinamento::Fallito) {
            if (CoppiaEntroArrotondamento(P, colonna(r), R(r, 1), R(r, 2), vicini(r))) rimasti.push_back(r);
            else R(r, 2) = std::numeric_limits<double>::quiet_NaN();
            continue;
        }
        if (esito == Raffinamento::GiaMigliore) {
            rimasti.push_back(r);
            continue;
        }
        R(r, 1) = l;
        R(r, 2) = residuo;
        std::copy(colonna(r), colonna(r) + n, altri.data() + static_cast<std::ptrdiff_t>(m++) * n);
    }
    // A weak pair kept as it was (refinement did no better, or it was as
    // good as rounding allows) may be a copy of a mode kept meanwhile (a noisy pair refined onto it): mostly that mode, it is not kept twice,
    // and the count then finds the mode it stood for missing.
    for (int r : rimasti)
        if (R(r, 2) <= LimiteResiduo && CosenoKMassimo(P, colonna(r), altri, m) > 0.5)
            R(r, 2) = std::numeric_limits<double>::quiet_NaN();
}

// Eigenvalues (rows of R) and their columns into the result, residual-tested.
void Risultato(const Matrice<double>& R, int nModi, Vettore<double>& Autovalori, Matrice<double>& Autovettori,
               int& nTrovati, int& info) {
    Autovalori.ReDim(1, nModi);
    Vettore<double> residui(1, nModi);
    for (int r = 1; r <= nModi; ++r) {
        Autovalori(r) = R(r, 1);
        residui(r) = R(r, 2);
    }
    nTrovati = nModi;
    FiltraAutovalori(Autovalori, residui, Autovettori, nTrovati, info);
    // Refinement may have taken a weak pair to a mode above the next ones,
    // and a B of both signs gives the library's order on 1 / lambda, not on
    // lambda: ascending, each vector with its value.
    if (nTrovati < 2 || std::is_sorted(Autovalori.data(), Autovalori.data() + nTrovati)) return;
    std::vector<int> ordine(static_cast<std::size_t>(nTrovati));
    std::iota(ordine.begin(), ordine.end(), 1);
    std::stable_sort(ordine.begin(), ordine.end(), [&](int a, int b) { return Autovalori(a) < Autovalori(b); });
    const Vettore<double> valori = Autovalori;
    const Matrice<double> vettori = Autovettori;
    const int n = Autovettori.Allocato() ? Autovettori.UBound(1) : 0;
    for (int j = 1; j <= nTrovati; ++j) {
        const int da = ordine[static_cast<std::size_t>(j - 1)];
        Autovalori(j) = valori(da);
        for (int i = 1; i <= n; ++i) Autovettori(i, j) = vettori(i, da);
    }
}

// A library run of nev modes on a basis of ncv, from the library's next
// random start vector; of the modes it returns, the first nModi in the order
// the library takes them, ascending.
void RunLibreria(ProblemaAutovalori& P, int n, int nModi, int nev, int ncv, double sigma, int mode,
                 Vettore<double>& Autovalori, Matrice<double>& Autovettori, int& nTrovati, int& info,
                 const double* inizio = nullptr) {
    Matrice<double> D, V;
    int nconv = 0;
    nTrovati = 0;
    CalcolaArpackNewSub(n, QStringLiteral("LA"), nev, sigma, P, D, V, nconv, ncv, mode, info, inizio);
    if (info != 0) return;
    std::vector<double> l(static_cast<std::size_t>(nconv));
    for (int k = 1; k <= nconv; ++k) l[static_cast<std::size_t>(k - 1)] = D(k, 1);
    const std::vector<int> scelti = SceltiComeLaLibreria(l, nModi, sigma, mode);
    const int righe = std::max(nModi, 1);
    Matrice<double> R(righe, 2);
    for (int r = 1; r <= righe; ++r) R(r, 2) = std::numeric_limits<double>::quiet_NaN();
    Autovettori = Matrice<double>(n, righe);
    for (std::size_t t = 0; t < scelti.size(); ++t) {
        const int k = scelti[t] + 1, c = static_cast<int>(t) + 1;
        R(c, 1) = D(k, 1);
        R(c, 2) = D(k, 2);
        for (int i = 1; i <= n; ++i) Autovettori(i, c) = V(i, k);
    }
    RaffinaScartati(P, R, Autovettori, static_cast<int>(scelti.size()), mode, sigma);
    Risultato(R, static_cast<int>(scelti.size()), Autovalori, Autovettori, nTrovati, info);
}

// x K-orthogonal to the columns 1..m of V (twice over, for rounding).
void OrtogonalizzaK(ProblemaAutovalori& P, double* x, const Matrice<double>& V, int m) {
    const int n = P.n();
    std::vector<double> kv(static_cast<std::size_t>(n));
    for (int passata = 0; passata < 2; ++passata)
        for (int j = 1; j <= m; ++j) {
            const double* v = V.data() + static_cast<std::ptrdiff_t>(j - 1) * n;
            P.MoltiplicaK(v, kv.data());
            const double vKv = Prodotto(v, kv.data(), n);
            if (!(std::abs(vKv) > 0)) continue;
            const double c = Prodotto(x, kv.data(), n) / vKv;
            for (int i = 0; i < n; ++i) x[i] -= c * v[i];
        }
}

// The modes of the part of the problem K-orthogonal to the modes found (the
// columns 1..trovati of Vt): the start vector is made so, and the operator,
// K-self-adjoint at either shift, keeps its basis so. A repeated eigenvalue
// of which a run found one copy (a Krylov basis holds one direction of an
// eigenspace per start vector) gives its other copy here. At most nMasse -
// trovati directions of B are left: with one, the operator's image of the
// start vector (K^-1 B at either shift: it damps the infinite ones) is the
// mode, if any.
void RunDeflazionata(ProblemaAutovalori& P, int nMasse, int n, int nModi, double sigma, int mode,
                     const Matrice<double>& Vt, int trovati, unsigned seme, Vettore<double>& l, Matrice<double>& X,
                     int& k, int& info) {
    k = 0;
    info = 0;
    const int spazio = nMasse - trovati;
    if (spazio < 1) return;
    std::mt19937 gen(seme);
    std::uniform_real_distribution<double> u(-1, 1);
    std::vector<double> r(static_cast<std::size_t>(n)), y(r.size());
    for (double& v : y) v = u(gen);
    // Into the range of K^-1 B, free of the infinite eigenvalues' directions
    // (which the buckling mode's operator does not damp).
    if (!P.FattorizzaSpostato(0)) {
        info = CodiceMatriceSingolare;
        return;
    }
    P.MoltiplicaB(y.data(), r.data());
    P.RisolviSpostato(r.data());
    OrtogonalizzaK(P, r.data(), Vt, trovati);
    if (spazio >= 2) {
        const int nev = std::min({nModi, spazio - 1, n - 1});
        const int ncv = std::min({n, spazio, std::max(2 * nev + 1, 5)});
        if (nev < 1 || ncv <= nev) return;
        RunLibreria(P, n, nModi, nev, ncv, sigma, mode, l, X, k, info, r.data());
        if (info != 0) return;
    } else {
        std::vector<double> ky(y.size()), by(y.size());
        y = r;
        P.MoltiplicaK(y.data(), ky.data());
        P.MoltiplicaB(y.data(), by.data());
        const double yKy = Prodotto(y.data(), ky.data(), n), yBy = Prodotto(y.data(), by.data(), n);
        if (!(yBy != 0) || !(yKy > 0)) return;
        double lambda = yKy / yBy;
        const double norma = std::sqrt(mode == 3 ? std::abs(yBy) : yKy);
        for (double& v : y) v /= norma;
        Matrice<double> R(1, 2);
        R(1, 2) = Residuo(P, y.data(), lambda);
        R(1, 1) = lambda;
        X = Matrice<double>(n, 1);
        std::copy(y.begin(), y.end(), X.data());
        // One step from a random vector: refined, away from the modes found.
        if (!(R(1, 2) <= LimiteRaffinamento)) {
            double l2 = R(1, 1), r2 = R(1, 2);
            if (!(r2 <= LimiteResiduo)) r2 = std::numeric_limits<double>::infinity();
            const Raffinamento esito = RaffinaSeMeglio(P, mode, sigma, l2, X.data(), r2, Vt, trovati);
            if (esito == Raffinamento::Preso) {
                R(1, 1) = l2;
                R(1, 2) = r2;
            } else if (esito == Raffinamento::Fallito &&
                       !CoppiaEntroArrotondamento(P, X.data(), R(1, 1), R(1, 2), AutovaloriColonne(P, Vt, trovati))) {
                R(1, 2) = std::numeric_limits<double>::quiet_NaN();
            }
        }
        Risultato(R, 1, l, X, k, info);
        if (info != 0) {
            k = 0;
            info = 0;
            return;
        }
    }
    // The basis of a repeated eigenvalue comes back in any rotation, and
    // rounding may bring a mode found back into it: each mode returned is
    // made K-orthogonal to those found and to the new ones kept, and kept
    // when something of it is left and it still passes the residual test.
    Matrice<double> base(n, trovati + std::max(k, 1));
    std::copy(Vt.data(), Vt.data() + static_cast<std::ptrdiff_t>(trovati) * n, base.data());
    std::vector<double> kx(static_cast<std::size_t>(n)), bx(kx.size());
    int tenuti = 0;
    for (int j = 1; j <= k; ++j) {
        double* x = X.data() + static_cast<std::ptrdiff_t>(j - 1) * n;
        P.MoltiplicaK(x, kx.data());
        const double prima = Prodotto(x, kx.data(), n);
        OrtogonalizzaK(P, x, base, trovati + tenuti);
        P.MoltiplicaK(x, kx.data());
        P.MoltiplicaB(x, bx.data());
        const double xKx = Prodotto(x, kx.data(), n), xBx = Prodotto(x, bx.data(), n);
        if (!(xKx > 1e-6 * prima) || !(xBx != 0)) continue;
        double lambda = xKx / xBx;
        const double norma = std::sqrt(mode == 3 ? std::abs(xBx) : xKx);
        for (int i = 0; i < n; ++i) x[i] /= norma;
        double r = Residuo(P, x, lambda);
        // Weak: refined near its eigenvalue, away from the modes kept.
        if (!(r <= LimiteRaffinamento)) {
            double r2 = r <= LimiteResiduo ? r : std::numeric_limits<double>::infinity();
            const Raffinamento esito = RaffinaSeMeglio(P, mode, sigma, lambda, x, r2, base, trovati + tenuti);
            if (esito == Raffinamento::Preso) r = r2;
            else if (esito == Raffinamento::Fallito &&
                     !CoppiaEntroArrotondamento(P, x, lambda, r, AutovaloriColonne(P, base, trovati + tenuti)))
                continue;
        }
        if (!(r <= LimiteResiduo)) continue;
        ++tenuti;
        l(tenuti) = lambda;
        double* destinazione = X.data() + static_cast<std::ptrdiff_t>(tenuti - 1) * n;
        if (destinazione != x) std::copy(x, x + n, destinazione);
        std::copy(x, x + n, base.data() + static_cast<std::ptrdiff_t>(trovati + tenuti - 1) * n);
    }
    k = tenuti;
}

// The modes found and the new ones, the first nModi in the order the
// library takes them, ascending.
void Unisci(int n, int nModi, double sigma, int mode, const Vettore<double>& l1, const Matrice<double>& X1, int k1,
            const Vettore<double>& l2, const Matrice<double>& X2, int k2, Vettore<double>& l, Matrice<double>& X,
            int& k) {
    std::vector<double> tutti;
    std::vector<const double*> vettori;
    for (int j = 1; j <= k1; ++j) {
        tutti.push_back(l1(j));
        vettori.push_back(X1.data() + static_cast<std::ptrdiff_t>(j - 1) * n);
    }
    for (int j = 1; j <= k2; ++j) {
        tutti.push_back(l2(j));
        vettori.push_back(X2.data() + static_cast<std::ptrdiff_t>(j - 1) * n);
    }
    const std::vector<int> scelti = SceltiComeLaLibreria(tutti, nModi, sigma, mode);
    k = static_cast<int>(scelti.size());
    l.ReDim(1, std::max(k, 1));
    X = Matrice<double>(n, std::max(nModi, 1));
    for (int j = 1; j <= k; ++j) {
        const std::size_t q = static_cast<std::size_t>(scelti[static_cast<std::size_t>(j - 1)]);
        l(j) = tutti[q];
        std::copy(vettori[q], vettori[q] + n, X.data() + static_cast<std::ptrdiff_t>(j - 1) * n);
    }
}

// Incertezza of each mode found (columns 1..k of X). Only the modes that a
// count stands near are measured (within
// FinestraConteggio of the largest eigenvalue or of sigma); the others are 0.
Vettore<double> Incertezze(ProblemaAutovalori& P, const Vettore<double>& l, const Matrice<double>& X, int k,
                           double sigma) {
    const int n = P.n();
    Vettore<double> eta(1, std::max(k, 1));
    double tau = 0;
    for (int j = 1; j <= k; ++j) tau = std::max(tau, l(j));
    auto vicino = [](double a, double b) { return std::abs(a - b) <= FinestraConteggio * std::abs(b); };
    std::vector<double> kx, bx;
    for (int j = 1; j <= k; ++j) {
        if (!vicino(l(j), tau) && !(sigma != 0 && vicino(l(j), sigma))) continue;
        kx.resize(static_cast<std::size_t>(n));
        bx.resize(kx.size());
        const FormeQuadratiche f = P.Prodotti(X.data() + static_cast<std::ptrdiff_t>(j - 1) * n, kx.data(), bx.data());
        const double e = Incertezza(f, l(j));
        if (std::isfinite(e)) eta(j) = e;
    }
    return eta;
}

// What a solution holds besides its modes.
struct StatoSoluzione {
    // Every finite mode the selection asked for passed: a dense solution
    // with nothing dropped. Fewer modes than asked are then all there are.
    bool Completa = false;
    // Solved densely already: a retry goes to the library.
    bool Densa = false;
};

void Verifica(int nMasse, int n, int nModi, ProblemaAutovalori& P, Vettore<double>& Autovalori,
              Matrice<double>& Autovettori, double sigma0, int mode, int& info, int& nTrovati, bool densoAmmesso,
              StatoSoluzione stato, int ncv, int* mancanti);

void Driver(int nMasse, int n, int& nModi, ProblemaAutovalori& P, Vettore<double>& Autovalori,
            Matrice<double>& Autovettori, double& sigma, int mode, int& info, int& nTrovati, bool densoAmmesso,
            int* mancanti) {
    if (mancanti) *mancanti = 0;
    info = 0;
    nTrovati = 0;
    int nev = nModi;
    int ncv = CalcolaNcv(nMasse, nev);
    ControllaNumeroModi(nModi, nMasse, nev, ncv);
    if (nModi < 1 || n < 1) {
        info = CodiceNessunModo;
        return;
    }
    const double sigma0 = sigma;
    // The count checks against the modes asked, also when a first run that
    // converged too few has lowered nModi.
    const int nChiesti = nModi;
    Matrice<double> R(nModi, 2);
    StatoSoluzione stato;
    int scelti = 0;
    if (nMasse == 1) {
        Autovettori = Matrice<double>(n, nModi);
        AutovaloreUnaMassa(n, P, R, Autovettori);
        Risultato(R, nModi, Autovalori, Autovettori, nTrovati, info);
        // One mass: its one eigenvalue is exact.
        return;
    }
    if (densoAmmesso && ncv >= nMasse && AutovaloriDensi(P, n, nModi, sigma, mode, R, Autovettori, info, &scelti)) {
        if (info != 0) return;
        stato.Densa = true;
        Risultato(R, nModi, Autovalori, Autovettori, nTrovati, info);
        stato.Completa = info == 0 && nTrovati == scelti;
    } else {
        if (nev < nModi) Autovettori = Matrice<double>(n, nModi);
        Matrice<double> D, V;
        int nconv = 0;
        CalcolaArpackNewSub(n, QStringLiteral("LA"), nev, sigma, P, D, V, nconv, ncv, mode, info);
        if (info != 0) {
            // The library could not build its basis (a B of low rank gives
            // fewer directions than it asks for): the check's dense solve
            // takes over when it can, otherwise the library's code stands.
            Autovettori = Matrice<double>(n, nModi);
            if (info != CodiceMatriceSingolare)
                Verifica(nMasse, n, nChiesti, P, Autovalori, Autovettori, sigma0, mode, info, nTrovati, densoAmmesso,
                         stato, ncv, mancanti);
            return;
        }
        const int righe = std::min(nModi, nev);
        for (int r = 1; r <= righe; ++r) {
            R(r, 1) = D(r, 1);
            R(r, 2) = D(r, 2);
        }
        if (nev == nModi) {
            Autovettori = std::move(V);
        } else {
            const std::size_t nn = static_cast<std::size_t>(n);
            std::copy(V.data(), V.data() + nn * static_cast<std::size_t>(righe), Autovettori.data());
        }
        if (nev < nModi) {
            // The last mode the masses allow: a second run just above the largest found.
            const double ultimo = D(nev, 1);
            const double nuovo = ultimo + ultimo / 100;
            if (!std::isfinite(nuovo) || nuovo == ultimo) {
                --nModi;
            } else {
                sigma = nuovo;
                Matrice<double> D2, V2;
                int info2 = 0;
                CalcolaArpackNewSub(n, QStringLiteral("LA"), 1, sigma, P, D2, V2, nconv, ncv, mode, info2);
                if (info2 == 0 && nconv >= 1 && ModoAggiuntivoNuovo(P, D2(1, 1), V2.data(), ultimo, Autovettori, righe)) {
                    R(nModi, 1) = D2(1, 1);
                    R(nModi, 2) = D2(1, 2);
                    for (int i = 1; i <= n; ++i) Autovettori(i, nModi) = V2(i, 1);
                } else {
                    // No mode from it (none converged, or its shift fell on
                    // an eigenvalue): left out by the residual test below,
                    // and sought again by the check when it is missing.
                    R(nModi, 2) = std::numeric_limits<double>::quiet_NaN();
                }
            }
        }
        RaffinaScartati(P, R, Autovettori, nModi, mode, sigma0);
        Risultato(R, nModi, Autovalori, Autovettori, nTrovati, info);
    }
    Verifica(nMasse, n, nChiesti, P, Autovalori, Autovettori, sigma0, mode, info, nTrovati, densoAmmesso, stato, ncv,
             mancanti);
}

// The count check of a run's result, and the runs made again while it fails.
// info on entry: 0, CodiceNessunModo (no mode passed the residual test) or a
// code of the library's run (only the dense solve is tried then).
void Verifica(int nMasse, int n, int nModi, ProblemaAutovalori& P, Vettore<double>& Autovalori,
              Matrice<double>& Autovettori, double sigma0, int mode, int& info, int& nTrovati, bool densoAmmesso,
              StatoSoluzione stato, int ncv, int* mancanti) {
    const bool libreriaFallita = info != 0 && info != CodiceNessunModo;
    // Nothing found: solved again as for a failed count.
    bool nessuno = info != 0;
    if (nessuno) nTrovati = 0;
    int esito = nessuno ? 1 : ModiMancanti(P, Autovalori, nTrovati, sigma0, nModi, Incertezze(P, Autovalori, Autovettori, nTrovati, sigma0));
    const bool densoPossibile = densoAmmesso && static_cast<int>(P.RigheB().size()) <= OrdineMassimoDenso;
    int ncvNuovo = ncv;
    // Also when the count agrees but fewer modes than asked passed the
    // residual test: the rest may lie above the last one found.
    for (int tentativo = 1; tentativo <= 3 && (esito != 0 || (nTrovati < nModi && !stato.Completa)); ++tentativo) {
        Vettore<double> l2;
        Matrice<double> V2;
        int info2 = 0, trovati2 = 0;
        StatoSoluzione stato2;
        if (densoPossibile && !stato.Densa) {
            stato.Densa = stato2.Densa = true;
            Matrice<double> R2(nModi, 2);
            int scelti = 0;
            if (!AutovaloriDensi(P, n, nModi, sigma0, mode, R2, V2, info2, &scelti) || info2 != 0) continue;
            Risultato(R2, nModi, l2, V2, trovati2, info2);
            stato2.Completa = info2 == 0 && trovati2 == scelti;
        } else if (libreriaFallita) {
            break;
        } else if (nTrovati > 0 && esito >= 0) {
            // Modes missing: sought where the modes found are not.
            Vettore<double> l3;
            Matrice<double> V3;
            int trovati3 = 0;
            RunDeflazionata(P, nMasse, n, nModi, sigma0, mode, Autovettori, nTrovati,
                            static_cast<unsigned>(7919 * tentativo), l3, V3, trovati3, info2);
            if (info2 != 0 || trovati3 == 0) continue;
            Unisci(n, nModi, sigma0, mode, Autovalori, Autovettori, nTrovati, l3, V3, trovati3, l2, V2, trovati2);
        } else {
            // No basis holds more directions than the freedoms with B terms.
            const int nev2 = std::min({std::max(nModi, nTrovati + std::max(esito, 1)), nMasse - 1, n - 1});
            ncvNuovo = std::min({n, nMasse, std::max(2 * ncvNuovo, 2 * nev2 + 1)});
            if (nev2 < 1 || ncvNuovo <= nev2) break;
            RunLibreria(P, n, nModi, nev2, ncvNuovo, sigma0, mode, l2, V2, trovati2, info2);
        }
        if (info2 != 0 || trovati2 == 0) continue;
        const int esito2 = ModiMancanti(P, l2, trovati2, sigma0, nModi, Incertezze(P, l2, V2, trovati2, sigma0));
        if (esito2 == 0 ? esito != 0 || nessuno || trovati2 > nTrovati : esito != 0 && trovati2 >= nTrovati) {
            Autovalori = std::move(l2);
            Autovettori = std::move(V2);
            nTrovati = trovati2;
            esito = esito2;
            info = 0;
            nessuno = false;
            stato.Completa = stato2.Completa && esito2 == 0;
        }
    }
    if (nessuno) {
        // The library's own code, or no mode passed the residual test.
        if (!libreriaFallita) info = CodiceNessunModo;
        nTrovati = 0;
        return;
    }
    if (esito != 0) {
        info = CodiceConteggioModi;
        if (mancanti) *mancanti = esito;
    }
}

// A count of the eigenvalues below x (passo -1) or below a point beyond it
// (passo +1), for the check of the modes around x: counted at x, then
// further out by the margin (relative) while the count is in doubt, and by
// a pivoted factorisation when it stays so. A count taken already between
// half a margin inside x and a margin beyond serves as well (buckling's
// second run usually ends on the first one's last mode, to the last bits).
// False when no count can be trusted (the check then cannot judge); 'punto'
// the point counted at, 'negativi' the count.
bool NegativiAffidabili(ProblemaAutovalori& P, double x, int passo, double margine, double& punto, int& negativi) {
    const double passoAssoluto = std::abs(x) * margine;
    const double da = x - passo * passoAssoluto / 2, a = x + passo * passoAssoluto;
    // The factors' growth alone, even for a mode that rounding barely moves,
    // may carry an eigenvalue across the point: the count is in doubt then.
    auto fidata = [&](const Inerzia& c) {
        return c.Affidabile && std::numeric_limits<double>::epsilon() * c.Crescita <= margine / 10;
    };
    for (const auto& [p, c] : P.Conteggi)
        if (fidata(c) && (passo > 0 ? p >= da && p <= a : p <= da && p >= a)) {
            punto = p;
            negativi = c.Negativi;
            return true;
        }
    for (int k = 0; k < 4; ++k) {
        punto = x + passo * k * passoAssoluto;
        auto trovato = std::find_if(P.Conteggi.begin(), P.Conteggi.end(), [&](const auto& e) { return e.first == punto; });
        Inerzia c;
        if (trovato != P.Conteggi.end()) {
            c = trovato->second;
        } else {
            c = P.ContaNegativi(punto);
            P.Conteggi.emplace_back(punto, c);
        }
        if (fidata(c)) {
            negativi = c.Negativi;
            return true;
        }
    }
    punto = x;
    const Inerzia c = P.ContaNegativiPivotato(punto);
    if (!fidata(c)) return false;
    P.Conteggi.emplace_back(punto, c);
    negativi = c.Negativi;
    return true;
}

} // namespace

int ModiMancanti(ProblemaAutovalori& P, const Vettore<double>& Autovalori, int nTrovati, double sigma,
                 int nRichiesti, const Vettore<double>& incertezze) {
    if (!(sigma >= 0) || nTrovati < 1) return 0;
    // A run shifted away from 0 has not factorised K itself yet.
    if (!P.KDefinita()) P.FattorizzaSpostato(0);
    if (!P.KDefinita()) return 0;
    double tau = -std::numeric_limits<double>::infinity();
    for (int i = 1; i <= nTrovati; ++i)
        if (Autovalori(i) > sigma && std::isfinite(Autovalori(i))) tau = std::max(tau, Autovalori(i));
    if (!std::isfinite(tau)) return 0;
    // A count must stand further from the modes near it than their
    // eigenvalues' own uncertainty.
    auto margineA = [&](double x) {
        double m = MargineConteggio;
        if (incertezze.Allocato())
            for (int i = 1; i <= std::min(nTrovati, incertezze.UBound()); ++i)
                if (std::abs(Autovalori(i) - x) <= FinestraConteggio * std::abs(x))
                    m = std::max(m, FattoreMargine * incertezze(i));
        return m;
    };
    const double margine = margineA(tau), margineSigma = margineA(sigma);
    // Modes found in (da, a).
    auto trovati = [&](double da, double a) {
        int c = 0;
        for (int i = 1; i <= nTrovati; ++i) c += Autovalori(i) > da && Autovalori(i) < a;
        return c;
    };
    double giu = sigma, su = 0, meno = 0;
    // K positive definite: none below 0.
    int base = 0, sopra = 0, sotto = 0;
    if (sigma != 0 && !NegativiAffidabili(P, sigma, -1, margineSigma, giu, base)) return 0;
    if (!NegativiAffidabili(P, tau * (1 + margine), 1, margine, su, sopra)) return 0;
    const int contati = sopra - base;
    const int f = trovati(giu, su);
    if (contati == f) return 0;
    if (contati < f) return contati - f;
    if (nTrovati < nRichiesti) return contati - f;
    // As many as asked: those counted beyond may be the rest of a group
    // equal to the last one found; the count just below it decides.
    if (!NegativiAffidabili(P, tau * (1 - margine), -1, margine, meno, sotto)) return 0;
    return sotto - base - trovati(giu, meno);
}

void CalcolaAutovaloriArpack(int nMasse, int n, int& nModi, ProblemaAutovalori& P, Vettore<double>& Autovalori,
                             Matrice<double>& Autovettori, double& sigma, int mode, int& info, int& nTrovati,
                             int* mancanti) {
    Driver(nMasse, n, nModi, P, Autovalori, Autovettori, sigma, mode, info, nTrovati, true, mancanti);
}

void CalcolaAutovaloriArpackIterativo(int nMasse, int n, int& nModi, ProblemaAutovalori& P,
                                      Vettore<double>& Autovalori, Matrice<double>& Autovettori, double& sigma,
                                      int mode, int& info, int& nTrovati, int* mancanti) {
    Driver(nMasse, n, nModi, P, Autovalori, Autovettori, sigma, mode, info, nTrovati, false, mancanti);
}

QString TestoErroreArpack(int info, int mancanti) {
    QString testo = QStringLiteral("errore! info = ") + QString::number(info);
    QString seconda;
    switch (info) {
    case -9999:
        seconda = QStringLiteral("Could not build an Arnoldi factorization. IPARAM(5) returns the size of the "
                                 "current Arnoldi factorization. The user is advised to check that enough "
                                 "workspace and array storage has been allocated.");
        break;
    case -3: seconda = QStringLiteral("NCV must be greater than NEV and less than or equal to N."); break;
    case -9: seconda = QStringLiteral("Starting vector is zero."); break;
    case CodiceNessunModo: seconda = QStringLiteral("No mode has converged."); break;
    case CodiceMatriceSingolare: seconda = QString::fromLatin1(MsgMatriceSingolare); break;
    case CodiceConteggioModi:
        if (mancanti > 0)
            seconda = mancanti == 1 ? QStringLiteral("1 mode below the last one found is missing.")
                                    : QString::number(mancanti) + QStringLiteral(" modes below the last one found are missing.");
        else
            seconda = mancanti == -1 ? QStringLiteral("1 of the modes found is not an eigenvalue.")
                                     : QString::number(-mancanti) + QStringLiteral(" of the modes found are not eigenvalues.");
        break;
    default: break;
    }
    if (!seconda.isEmpty()) testo += QStringLiteral("\r\n") + seconda;
    return testo;
}

void MessaggioErroreArpack(int info, int mancanti) { MsgBox(TestoErroreArpack(info, mancanti)); }

} // namespace brumak
