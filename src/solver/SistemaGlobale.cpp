#include "solver/SistemaGlobale.h"

#include "common/MemoriaGrande.h"
#include "solver/Lapack.h"
#include "solver/SecondoFilo.h"
#include "solver/SostituzioneBanda.h"
#include "solver/ThreadBlas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <numeric>
#include <string>


namespace brumak {

extern "C" {
void dsbmv_(const char* uplo, const int* n, const int* k, const double* alpha, const double* a, const int* lda,
            const double* x, const int* incx, const double* beta, double* y, const int* incy, std::size_t uplo_len);
}

void MemoriaBanda::Alloca(std::size_t n, bool azzera) {
    if (n == n_ && p_) {
        if (azzera) std::memset(p_, 0, n * sizeof(double));
        return;
    }
    Libera();
    if (n == 0) return;
    if (n > std::numeric_limits<std::size_t>::max() / 2 / sizeof(double)) throw std::bad_alloc();
    // A 742 MB store first touched in 4 kB pages took 6.0 s of processor
    // time against 3.5 s in huge pages.
    p_ = static_cast<double*>(AllocaMemoriaGrande(n * sizeof(double), azzera));
    n_ = n;
    PrecaricaMemoriaGrande(p_, n * sizeof(double));
}

void MemoriaBanda::Libera() {
    LiberaMemoriaGrande(p_, n_ * sizeof(double));
    p_ = nullptr;
    n_ = 0;
}

void SistemaGlobale::Dimensiona(int nNodi, const std::vector<Collegamento>& collegamenti, int nCasi) {
    if (nNodi < 0 || nCasi < 0) throw std::invalid_argument("negative node or load case count");
    if (nNodi > std::numeric_limits<int>::max() / 3) throw std::overflow_error("too many freedoms");
    std::vector<int> pos = NumerazioneRCM(nNodi, collegamenti);
    int bandaNodi = BandaNodi(pos, collegamenti);
    // The program's own order when it is narrower (RCM from a corner of a
    // regular frame gives a storey and two nodes, storey order one storey).
    std::vector<int> propria(static_cast<std::size_t>(nNodi));
    std::iota(propria.begin(), propria.end(), 0);
    const int bandaPropria = BandaNodi(propria, collegamenti);
    identita_ = bandaPropria <= bandaNodi;
    if (identita_) {
        pos = std::move(propria);
        bandaNodi = bandaPropria;
    }

    n_ = 3 * nNodi;
    // The farthest pair of freedoms of two linked nodes: X of one, rotation of the other.
    kd_ = n_ > 0 ? std::min(3 * bandaNodi + 2, n_ - 1) : 0;
    nCasi_ = nCasi;
    // In the program's own order the two maps are the identity and are not held.
    gdlInterno_.assign(identita_ ? 0 : static_cast<std::size_t>(n_), 0);
    gdlProgramma_.assign(identita_ ? 0 : static_cast<std::size_t>(n_), 0);
    gdlInterno_.shrink_to_fit();
    gdlProgramma_.shrink_to_fit();
    if (!identita_)
        for (int i = 0; i < nNodi; ++i)
            for (int k = 0; k < 3; ++k) {
                gdlInterno_[3 * i + k] = 3 * pos[i] + k;
                gdlProgramma_[3 * pos[i] + k] = 3 * i + k;
            }
    // The LU store goes first, so that the two are never held together by a resize.
    lasciaFattori();
    banda_.Alloca(static_cast<std::size_t>(kd_ + 1) * static_cast<std::size_t>(n_), true);
    stato_ = StatoStore::Matrice;
    mn_.ReDim(1, n_, 1, nCasi);
}

void SistemaGlobale::DimensionaCome(const SistemaGlobale& altro, int nCasi) {
    if (nCasi < 0) throw std::invalid_argument("negative load case count");
    if (this == &altro) throw std::invalid_argument("a system cannot be sized like itself");
    n_ = altro.n_;
    kd_ = altro.kd_;
    nCasi_ = nCasi;
    gdlInterno_ = altro.gdlInterno_;
    gdlProgramma_ = altro.gdlProgramma_;
    identita_ = altro.identita_;
    lasciaFattori();
    banda_.Alloca(static_cast<std::size_t>(kd_ + 1) * static_cast<std::size_t>(n_), true);
    stato_ = StatoStore::Matrice;
    mn_.ReDim(1, n_, 1, nCasi);
}

void SistemaGlobale::richiediMatrice() const {
    if (stato_ != StatoStore::Matrice)
        throw std::logic_error("the global stiffness matrix was overwritten by its Cholesky factorisation");
}

int SistemaGlobale::interno(int gdl) const {
    if (gdl < 1 || gdl > n_)
        throw IndiceFuoriLimiti("freedom " + std::to_string(gdl) + " outside 1.." + std::to_string(n_));
    return bandaDi(gdl - 1);
}

double SistemaGlobale::MK(int i, int j) const {
    richiediMatrice();
    long long p = posizione(interno(i), interno(j));
    return p < 0 ? 0.0 : banda_[static_cast<std::size_t>(p)];
}

void SistemaGlobale::AggiungiMK(int i, int j, double v) {
    long long p = posizione(interno(i), interno(j));
    if (p < 0) {
        if (v == 0.0) return;
        throw IndiceFuoriLimiti("MK(" + std::to_string(i) + ", " + std::to_string(j) +
                                ") lies outside the band: no link joins the two nodes");
    }
    modificato();
    banda_[static_cast<std::size_t>(p)] += v;
}

void SistemaGlobale::ImpostaMK(int i, int j, double v) {
    long long p = posizione(interno(i), interno(j));
    if (p < 0) {
        if (v == 0.0) return;
        throw IndiceFuoriLimiti("MK(" + std::to_string(i) + ", " + std::to_string(j) +
                                ") lies outside the band: no link joins the two nodes");
    }
    modificato();
    banda_[static_cast<std::size_t>(p)] = v;
}

void SistemaGlobale::AggiungiBlocco(const Vettore<int>& NCODE, const Matrice<double>& St) {
    const int lb = NCODE.LBound(), ub = NCODE.UBound();
    double scala = 0;
    for (int b = lb; b <= ub; ++b)
        for (int a = lb; a <= ub; ++a) scala = std::max(scala, std::abs(St(a, b)));
    for (int b = lb; b <= ub; ++b)
        for (int a = lb; a < b; ++a)
            if (std::abs(St(a, b) - St(b, a)) > 1e-10 * scala)
                throw std::invalid_argument("element matrix is not symmetric");
    // One triangle: each pair of freedoms once (the stored entry serves both).
    for (int b = lb; b <= ub; ++b)
        for (int a = lb; a <= ub; ++a)
            if (interno(NCODE(a)) <= interno(NCODE(b))) AggiungiMK(NCODE(a), NCODE(b), St(a, b));
}

void SistemaGlobale::AggiungiBlocco6(const int (&gdl)[6], const double (&St)[6][6]) {
    modificato();
    int g[6];
    for (int a = 0; a < 6; ++a) g[a] = interno(gdl[a]);
    for (int b = 0; b < 6; ++b)
        for (int a = 0; a < 6; ++a) {
            if (g[a] > g[b] || (g[a] == g[b] && a > b)) continue;
            // The one stored entry of the pair; a repeated freedom takes both terms.
            const double v = g[a] == g[b] && a != b ? St[a][b] + St[b][a] : St[a][b];
            const long long p = posizione(g[a], g[b]);
            if (p < 0) {
                if (v == 0.0) continue;
                throw IndiceFuoriLimiti("MK(" + std::to_string(gdl[a]) + ", " + std::to_string(gdl[b]) +
                                        ") lies outside the band: no link joins the two nodes");
            }
            banda_[static_cast<std::size_t>(p)] += v;
        }
}

void SistemaGlobale::AggiungiScalato(double alfa, const SistemaGlobale& altro) {
    if (altro.n_ != n_ || altro.kd_ != kd_ || altro.identita_ != identita_ || altro.gdlInterno_ != gdlInterno_)
        throw std::invalid_argument("the two systems are numbered differently");
    altro.richiediMatrice();
    modificato();
    for (std::size_t k = 0; k < banda_.size(); ++k) banda_[k] += alfa * altro.banda_[k];
}

void SistemaGlobale::Moltiplica(const double* x, double* y) const {
    richiediMatrice();
    if (n_ == 0) return;
    // In band order the product reads the store once, column by column.
    const std::size_t nn = static_cast<std::size_t>(n_);
    lavoro_.resize(2 * nn);
    double* xb = lavoro_.data();
    double* yb = xb + nn;
    for (int i = 0; i < n_; ++i) xb[bandaDi(i)] = x[i];
    const int n = n_, kd = kd_, ld = kd_ + 1, uno = 1;
    const double alfa = 1.0, beta = 0.0;
    {
        ThreadBlasSingolo unThread;
        dsbmv_("U", &n, &kd, &alfa, banda_.data(), &ld, xb, &uno, &beta, yb, &uno, 1);
    }
    for (int i = 0; i < n_; ++i) y[i] = yb[bandaDi(i)];
}

void SistemaGlobale::AzzeraMK() {
    // A Cholesky factor leaves a zero matrix when it is freed.
    const bool fattore = stato_ != StatoStore::Matrice;
    LiberaFattorizzazione();
    if (!fattore && banda_.size()) std::memset(banda_.data(), 0, banda_.size() * sizeof(double));
}

void SistemaGlobale::Scala(double alfa) {
    modificato();
    for (std::size_t k = 0; k < banda_.size(); ++k) banda_[k] *= alfa;
}

void SistemaGlobale::AggiungiDistorsione(int k, double delta) {
    for (int c = 1; c <= nCasi_; ++c) AggiungiDistorsione(k, delta, c);
}

void SistemaGlobale::AggiungiDistorsione(int k, double delta, int caso) {
    richiediMatrice();
    const int j = interno(k);
    if (caso < 1 || caso > nCasi_)
        throw IndiceFuoriLimiti("load case " + std::to_string(caso) + " outside 1.." + std::to_string(nCasi_));
    if (delta == 0.0) return;
    const int i0 = std::max(0, j - kd_), i1 = std::min(n_ - 1, j + kd_);
    for (int i = i0; i <= i1; ++i) {
        double a = banda_[static_cast<std::size_t>(posizione(i, j))];
        if (a != 0.0) mn_(programmaDi(i) + 1, caso) -= a * delta;
    }
}

void SistemaGlobale::AzzeraRigaColonna(int k) {
    const int j = interno(k);
    modificato();
    const int i0 = std::max(0, j - kd_), i1 = std::min(n_ - 1, j + kd_);
    for (int i = i0; i <= i1; ++i) banda_[static_cast<std::size_t>(posizione(i, j))] = 0.0;
}

void SistemaGlobale::InserisciVincolo(int k, double delta, bool Buckling) {
    AzzeraRigaColonna(k);
    if (Buckling) return;
    const int j = interno(k);
    banda_[static_cast<std::size_t>(posizione(j, j))] = 1.0;
    for (int c = 1; c <= nCasi_; ++c) mn_(k, c) = delta;
}

bool SistemaGlobale::IsGdlVincolato(int k) const {
    richiediMatrice();
    const int j = interno(k);
    if (banda_[static_cast<std::size_t>(posizione(j, j))] != 1.0) return false;
    const int i0 = std::max(0, j - kd_), i1 = std::min(n_ - 1, j + kd_);
    for (int i = i0; i <= i1; ++i)
        if (i != j && banda_[static_cast<std::size_t>(posizione(j, i))] != 0.0) return false;
    return true;
}

int SistemaGlobale::ControllaSingolarita() const {
    richiediMatrice();
    for (int k = 1; k <= n_; ++k)
        if (banda_[static_cast<std::size_t>(posizione(bandaDi(k - 1), bandaDi(k - 1)))] == 0.0) return k;
    return 0;
}

void SistemaGlobale::LiberaFattorizzazione() {
    dueCapi_.Libera();
    fattori_.Libera();
    ipiv_.clear();
    ipiv_.shrink_to_fit();
    fattorizzato_ = false;
    tentato_ = false;
    if (stato_ != StatoStore::Matrice) {
        // The factor took MK's place: what is left is a zero matrix of the same numbering.
        if (banda_.size()) std::memset(banda_.data(), 0, banda_.size() * sizeof(double));
        stato_ = StatoStore::Matrice;
    }
}

void SistemaGlobale::lasciaFattori() {
    // The store is resized next: what a Cholesky factor left needs no clearing.
    stato_ = StatoStore::Matrice;
    LiberaFattorizzazione();
}

EsitoSoluzione SistemaGlobale::Fattorizza(TipoFattorizzazione tipo) {
    // A factor already there serves either kind of Cholesky.
    if (stato_ == StatoStore::FattoreCholesky && tipo != TipoFattorizzazione::LU) return esito_;
    richiediMatrice();
    fattorizzato_ = false;
    tentato_ = true;
    esito_ = EsitoSoluzione{};
    tipo_ = tipo;
    if (n_ == 0) {
        fattorizzato_ = true;
        return esito_;
    }
    return tipo == TipoFattorizzazione::LU ? fattorizzaLU() : fattorizzaCholesky(tipo == TipoFattorizzazione::CholeskyDueCapi);
}

EsitoSoluzione SistemaGlobale::fattorizzaCholesky(bool dueCapi) {
    // The largest entry of every full column (stored column and row), for the
    // pivot tolerance.
    const std::size_t ld = static_cast<std::size_t>(kd_ + 1);
    // In the scratch that the solves use after it.
    lavoro_.assign(static_cast<std::size_t>(n_), 0.0);
    double* massimoColonna = lavoro_.data();
    for (int j = 0; j < n_; ++j) {
        const double* col = banda_.data() + static_cast<std::size_t>(j) * ld + kd_;
        double m = std::abs(col[0]);
        for (int i = std::max(0, j - kd_); i < j; ++i) {
            const double v = std::abs(col[i - j]);
            m = std::max(m, v);
            massimoColonna[i] = std::max(massimoColonna[i], v);
        }
        massimoColonna[j] = std::max(massimoColonna[j], m);
    }
    // From here on the store holds the factor, or what a failed one left.
    stato_ = StatoStore::Perso;
    int colonna = -1;
    if (dueCapi && CholeskyDueCapi::Conviene(n_, kd_)) {
        ThreadBlasSingolo unThread;
        tipo_ = TipoFattorizzazione::CholeskyDueCapi;
        colonna = dueCapi_.Fattorizza(banda_.data(), n_, kd_, massimoColonna, TolleranzaPivot, SecondoFilo::Condiviso());
    } else {
        tipo_ = TipoFattorizzazione::Cholesky;
        int n = n_, kd = kd_, ldab = kd_ + 1, info = 0;
        {
            ThreadBlasSingolo unThread;
            dpbtrf_("U", &n, &kd, banda_.data(), &ldab, &info, 1);
        }
        if (info < 0) throw std::logic_error("dpbtrf: argument " + std::to_string(-info) + " is invalid");
        colonna = info > 0 ? info - 1 : -1;
    }
    if (colonna < 0 && tipo_ == TipoFattorizzazione::Cholesky) {
        for (int j = 0; j < n_; ++j) {
            const double u = banda_[static_cast<std::size_t>(j) * ld + kd_];
            if (!(u * u > TolleranzaPivot * massimoColonna[j])) {
                colonna = j;
                break;
            }
        }
    }
    if (colonna >= 0) {
        esito_.Riuscita = false;
        esito_.GdlSingolare = programmaDi(colonna) + 1;
        return esito_;
    }
    stato_ = StatoStore::FattoreCholesky;
    fattorizzato_ = true;
    return esito_;
}

EsitoSoluzione SistemaGlobale::fattorizzaLU() {
    const std::size_t ldf = static_cast<std::size_t>(3 * kd_ + 1);
    const std::size_t ld = static_cast<std::size_t>(kd_ + 1);
    // LAPACK wants the band in rows kd..3kd of each column; the first kd rows
    // take the fill-in of the row interchanges and need no value on entry.
    // A store of the right size is kept from the last factorisation.
    fattori_.Alloca(ldf * static_cast<std::size_t>(n_), false);
    ipiv_.assign(static_cast<std::size_t>(n_), 0);
    std::vector<double> massimoColonna(static_cast<std::size_t>(n_), 0.0);
    for (int j = 0; j < n_; ++j) {
        // Column j of the full band: rows j-kd..j from the stored column j,
        // rows below the diagonal from the stored row j (symmetry); zero
        // beyond the matrix's edges.
        double* a = fattori_.data() + static_cast<std::size_t>(j) * ldf + 2 * kd_;
        const double* col = banda_.data() + static_cast<std::size_t>(j) * ld + kd_;
        double m = 0.0;
        for (int d = -kd_; d <= 0; ++d) {
            const double v = j + d >= 0 ? col[d] : 0.0;
            a[d] = v;
            m = std::max(m, std::abs(v));
        }
        for (int d = 1; d <= kd_; ++d) {
            const double v = j + d < n_ ? banda_[static_cast<std::size_t>(j + d) * ld + kd_ - d] : 0.0;
            a[d] = v;
            m = std::max(m, std::abs(v));
        }
        massimoColonna[j] = m;
    }
    int n = n_, kl = kd_, ku = kd_, ldi = static_cast<int>(ldf), info = 0;
    {
        ThreadBlasSingolo unThread;
        dgbtrf_(&n, &n, &kl, &ku, fattori_.data(), &ldi, ipiv_.data(), &info);
    }
    esito_.Info = info;
    if (info < 0) throw std::logic_error("dgbtrf: argument " + std::to_string(-info) + " is invalid");
    int colonna = info > 0 ? info - 1 : -1;
    if (colonna < 0) {
        // U's diagonal sits in row 2kd of the factor store.
        for (int j = 0; j < n_; ++j) {
            double u = fattori_[static_cast<std::size_t>(j) * ldf + 2 * kd_];
            if (!(std::abs(u) > TolleranzaPivot * massimoColonna[j])) {
                colonna = j;
                break;
            }
        }
    }
    if (colonna >= 0) {
        esito_.Riuscita = false;
        esito_.GdlSingolare = programmaDi(colonna) + 1;
        return esito_;
    }
    fattorizzato_ = true;
    return esito_;
}

namespace {

// U^T D U of the upper band store a ((kd + 1) x n, diagonal in row kd), in
// place, without pivoting; returns the negative pivots. By blocks of pivots:
// each block's pivots update their own rows first, then all at once the
// later columns their rows reach (each later column read once per block,
// not once per pivot). Where the processor has them, with 4-wide vectors.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
__attribute__((target_clones("arch=x86-64-v3", "default")))
#endif
int PivotNegativiBanda(double* a, int n, int kd, const double* massimo, double soglia, bool& affidabile) {
    constexpr int nb = 8;
    const std::size_t ld = static_cast<std::size_t>(kd) + 1;
    // a(i, j), i <= j <= i + kd.
    auto A = [&](int i, int j) -> double& { return a[static_cast<std::size_t>(j) * ld + static_cast<std::size_t>(kd + i - j)]; };
    std::vector<double> W(static_cast<std::size_t>(nb) * static_cast<std::size_t>(std::max(kd, 1)));
    std::vector<double> L(W.size());
    int negativi = 0;
    for (int k0 = 0; k0 < n; k0 += nb) {
        const int b = std::min(nb, n - k0);
        const int base = k0 + b;
        std::fill(W.begin(), W.end(), 0.0);
        std::fill(L.begin(), L.end(), 0.0);
        for (int p = 0; p < b; ++p) {
            const int k = k0 + p;
            const double d = A(k, k);
            if (!(std::abs(d) > soglia * massimo[k])) affidabile = false;
            if (d < 0) ++negativi;
            if (d == 0 || !std::isfinite(d)) {
                affidabile = false;
                continue;
            }
            const int fine = std::min(n - 1, k + kd);
            for (int j = k + 1; j <= fine; ++j) {
                const double akj = A(k, j);
                if (akj == 0) continue;
                const double f = akj / d;
                // The block's later rows; the rest waits for the block's update.
                const int iFine = std::min(j, base - 1);
                for (int i = k + 1; i <= iFine; ++i) A(i, j) -= A(k, i) * f;
                if (j >= base) {
                    const std::size_t q = static_cast<std::size_t>(p) * static_cast<std::size_t>(kd) + static_cast<std::size_t>(j - base);
                    L[q] = f;
                    W[q] = akj;
                }
            }
        }
        const int jFine = std::min(n - 1, base - 1 + kd);
        const std::size_t kz = static_cast<std::size_t>(kd);
        const double *w0 = W.data(), *w1 = w0 + kz, *w2 = w1 + kz, *w3 = w2 + kz, *w4 = w3 + kz, *w5 = w4 + kz,
                     *w6 = w5 + kz, *w7 = w6 + kz;
        for (int j = base; j <= jFine; ++j) {
            // Column j, rows base..j: a stretch of the store; the pivots
            // missing from a short last block have zero rows.
            double* __restrict col = &A(base, j);
            const int m = j - base + 1;
            const std::size_t c = static_cast<std::size_t>(j - base);
            const double l0 = L[c], l1 = L[kz + c], l2 = L[2 * kz + c], l3 = L[3 * kz + c], l4 = L[4 * kz + c],
                         l5 = L[5 * kz + c], l6 = L[6 * kz + c], l7 = L[7 * kz + c];
            for (int i = 0; i < m; ++i)
                col[i] -= ((w0[i] * l0 + w1[i] * l1) + (w2[i] * l2 + w3[i] * l3)) +
                          ((w4[i] * l4 + w5[i] * l5) + (w6[i] * l6 + w7[i] * l7));
        }
    }
    return negativi;
}

} // namespace

SistemaGlobale::Inerzia SistemaGlobale::ContaAutovaloriNegativi() {
    richiediMatrice();
    fattorizzato_ = false;
    tentato_ = false;
    Inerzia esito;
    if (n_ == 0) return esito;
    const std::size_t ld = static_cast<std::size_t>(kd_ + 1);
    // The largest entry of every full column, for the size of its pivot.
    std::vector<double> massimo(static_cast<std::size_t>(n_), 0.0);
    for (int j = 0; j < n_; ++j) {
        const double* col = banda_.data() + static_cast<std::size_t>(j) * ld + kd_;
        for (int i = std::max(0, j - kd_); i <= j; ++i) {
            const double v = std::abs(col[i - j]);
            massimo[static_cast<std::size_t>(j)] = std::max(massimo[static_cast<std::size_t>(j)], v);
            massimo[static_cast<std::size_t>(i)] = std::max(massimo[static_cast<std::size_t>(i)], v);
        }
    }
    stato_ = StatoStore::Perso;
    esito.Negativi = PivotNegativiBanda(banda_.data(), n_, kd_, massimo.data(), SogliaPivotInerzia, esito.Affidabile);
    return esito;
}

EsitoSoluzione SistemaGlobale::Risolvi(Matrice<double>& Spost) {
    // A failed factorisation of this MK stands: it is not tried again another way.
    if (!fattorizzato_ && !tentato_) Fattorizza();
    // A result matrix of the right shape is written over rather than allocated again.
    if (Spost.Allocato() && Spost.LBound(1) == 1 && Spost.LBound(2) == 1 && Spost.Righe() == n_ &&
        Spost.Colonne() == nCasi_) {
        if (!fattorizzato_ || !esito_.Riuscita) Spost.Riempi(0.0);
    } else {
        Spost.ReDim(1, n_, 1, nCasi_);
    }
    if (!fattorizzato_ || !esito_.Riuscita || n_ == 0 || nCasi_ == 0) return esito_;
    std::copy(mn_.data(), mn_.data() + static_cast<std::size_t>(n_) * static_cast<std::size_t>(nCasi_),
              Spost.data());
    RisolviFattorizzato(Spost.data(), nCasi_, n_);
    // All the cases are solved at once: the scratch is not kept for more.
    std::vector<double>().swap(lavoro_);
    return esito_;
}

namespace {

// U^T U x = b for NC columns (leading dimension ldx) with U upper banded
// (kd + 1 rows per column, diagonal in row kd): each column of U is read once
// per sweep for all the columns of b, where dpbtrs reads U once per column.
template <int NC>
void RisolviCholeskyBanda(const double* U, int n, int kd, double* x, std::size_t ldx) {
    const std::size_t ld = static_cast<std::size_t>(kd + 1);
    // U^T y = b: y_j = (b_j - sum_i U(i, j) y_i) / U(j, j).
    for (int j = 0; j < n; ++j) {
        const double* col = U + static_cast<std::size_t>(j) * ld + kd;
        const int i0 = std::max(0, j - kd);
        double somma[NC] = {};
        for (int i = i0; i < j; ++i) {
            const double u = col[i - j];
            for (int c = 0; c < NC; ++c) somma[c] += u * x[c * ldx + i];
        }
        for (int c = 0; c < NC; ++c) x[c * ldx + j] = (x[c * ldx + j] - somma[c]) / col[0];
    }
    // U x = y, by columns from the last: x_j = y_j / U(j, j), then y_i -= U(i, j) x_j.
    for (int j = n - 1; j >= 0; --j) {
        const double* col = U + static_cast<std::size_t>(j) * ld + kd;
        const int i0 = std::max(0, j - kd);
        double xj[NC];
        for (int c = 0; c < NC; ++c) xj[c] = x[c * ldx + j] /= col[0];
        for (int i = i0; i < j; ++i) {
            const double u = col[i - j];
            for (int c = 0; c < NC; ++c) x[c * ldx + i] -= u * xj[c];
        }
    }
}

void RisolviCholeskyBanda(const double* U, int n, int kd, double* b, int nrhs, std::size_t ldx) {
    int c = 0;
    for (; c + 4 <= nrhs; c += 4) RisolviCholeskyBanda<4>(U, n, kd, b + static_cast<std::size_t>(c) * ldx, ldx);
    switch (nrhs - c) {
    case 3: RisolviCholeskyBanda<3>(U, n, kd, b + static_cast<std::size_t>(c) * ldx, ldx); break;
    case 2: RisolviCholeskyBanda<2>(U, n, kd, b + static_cast<std::size_t>(c) * ldx, ldx); break;
    case 1: SostituzioneCholeskyBanda(U, n, kd, b + static_cast<std::size_t>(c) * ldx); break;
    default: break;
    }
}

} // namespace

void SistemaGlobale::RisolviFattorizzato(double* x, int nrhs, int ldx) const {
    if (!fattorizzato_) throw std::logic_error("no factorisation of the global stiffness matrix");
    if (ldx == 0) ldx = n_;
    if (ldx < n_ || nrhs < 0) throw std::invalid_argument("bad right-hand side dimensions");
    if (n_ == 0 || nrhs == 0) return;
    const std::size_t ld = static_cast<std::size_t>(ldx);
    // The columns are put in band order in place, one at a time through a
    // scratch column that stays with the system (an eigen run solves hundreds
    // of times); in the program's own order there is nothing to move.
    if (!identita_) {
        lavoro_.resize(static_cast<std::size_t>(n_));
        for (int c = 0; c < nrhs; ++c) {
            double* xc = x + static_cast<std::size_t>(c) * ld;
            std::copy(xc, xc + n_, lavoro_.data());
            for (int k = 0; k < n_; ++k) xc[k] = lavoro_[gdlProgramma_[k]];
        }
    }
    if (tipo_ == TipoFattorizzazione::Cholesky) {
        RisolviCholeskyBanda(banda_.data(), n_, kd_, x, nrhs, ld);
    } else if (tipo_ == TipoFattorizzazione::CholeskyDueCapi) {
        ThreadBlasSingolo unThread;
        for (int c = 0; c < nrhs; ++c) dueCapi_.Risolvi(banda_.data(), x + static_cast<std::size_t>(c) * ld, SecondoFilo::Condiviso());
    } else {
        int n = n_, kl = kd_, ku = kd_, ldf = 3 * kd_ + 1, nr = nrhs, ldb = ldx, info = 0;
        ThreadBlasSingolo unThread;
        dgbtrs_("N", &n, &kl, &ku, &nr, fattori_.data(), &ldf, ipiv_.data(), x, &ldb, &info, 1);
        if (info != 0) throw std::logic_error("dgbtrs: argument " + std::to_string(-info) + " is invalid");
    }
    if (!identita_) {
        for (int c = 0; c < nrhs; ++c) {
            double* xc = x + static_cast<std::size_t>(c) * ld;
            std::copy(xc, xc + n_, lavoro_.data());
            for (int i = 0; i < n_; ++i) xc[i] = lavoro_[gdlInterno_[i]];
        }
    }
}

} // namespace brumak
