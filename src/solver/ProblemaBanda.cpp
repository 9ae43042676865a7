#include "solver/ProblemaBanda.h"

#include "solver/Arpack.h"
#include "solver/InerziaSparsa.h"
#include "solver/SistemaGlobale.h"
#include "solver/SommaCompensata.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace brumak {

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
// LU holds three times the band), the band itself stays for the next use,
// which clears it (a store of the model's size, cleared once rather than
// here and again there).
ProblemaBanda::~ProblemaBanda() {
    if (A_) A_->LiberaFattorizzazioneLasciaStore();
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

void ProblemaBanda::NormeAssolute(const double* x, double& k, double& b) const {
    std::vector<double> y(gdl_.size());
    Ks_.MoltiplicaAssoluta(x, y.data());
    double s = 0;
    for (double v : y) s += v * v;
    k = std::sqrt(s);
    s = 0;
    if (Bbanda_) {
        Bs_.MoltiplicaAssoluta(x, y.data());
        for (double v : y) s += v * v;
    } else {
        for (std::size_t r = 0; r < gdl_.size(); ++r) {
            const double v = Bdiag_[static_cast<std::size_t>(gdl_[r] - 1)] * x[r];
            s += v * v;
        }
    }
    b = std::sqrt(s);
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
    spostatoDefinito_ = fattoriDefiniti_ = false;
    if (A_->Fattorizza(TipoFattorizzazione::CholeskyDueCapi).Riuscita) {
        if (sigma == 0) kDefinita_ = true;
        spostatoDefinito_ = fattoriDefiniti_ = true;
        sigmaFattori_ = sigma;
        return true;
    }
    if (sigma == 0) return false;
    Componi(sigma);
    return A_->Fattorizza(TipoFattorizzazione::LU).Riuscita;
}

bool ProblemaBanda::FattorizzaTenuti(const std::vector<int>& tenuti) {
    std::vector<char> tenuto(gdl_.size(), 0);
    for (int r : tenuti) tenuto.at(static_cast<std::size_t>(r - 1)) = 1;
    fattoriDefiniti_ = false;
    Componi(0, nullptr, &tenuto);
    return A_->Fattorizza(TipoFattorizzazione::CholeskyDueCapi).Riuscita;
}

Inerzia ProblemaBanda::ContaNegativi(double sigma) {
    // The rows' largest entries, program order: kept rows from the
    // composition, by their reduced number first; a restrained one has its
    // unit diagonal.
    const std::size_t nR = gdl_.size(), nGdl = static_cast<std::size_t>(K_ ? K_->nGdl() : A_->nGdl());
    fattoriDefiniti_ = false; // the count's factorisation takes A_'s store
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

Inerzia ProblemaBanda::ContaNegativiPivotato(double sigma) {
    TerminiSimmetrici A(n());
    Ks_.PerOgniTermine([&](int r, int c, double k) { A.Aggiungi(r, c, k); });
    if (Bbanda_)
        Bs_.PerOgniTermine([&](int r, int c, double b) { A.Aggiungi(r, c, -sigma * b); });
    else
        for (std::size_t r = 0; r < gdl_.size(); ++r) A.Aggiungi(static_cast<int>(r), static_cast<int>(r), -sigma * Bdiag_[static_cast<std::size_t>(gdl_[r] - 1)]);
    return InerziaSparsa(A);
}

} // namespace brumak
