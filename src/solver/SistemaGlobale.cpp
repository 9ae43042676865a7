#include "solver/SistemaGlobale.h"

#include "common/MemoriaGrande.h"
#include "solver/InerziaPiena.h"
#include "solver/Lapack.h"
#include "solver/SecondoFilo.h"
#include "solver/SostituzioneBanda.h"
#include "solver/ThreadBlas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <numeric>
#include <string>
#include <type_traits>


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
    tolleranzaPivot_ = TolleranzaPivot;
    cinematica_ = Cinematica::NonGiudicata;
    raffinamento_ = Raffinamento();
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
    zero_ = true;
    mn_.ReDim(1, n_, 1, nCasi);
}

void SistemaGlobale::DimensionaCome(const SistemaGlobale& altro, int nCasi) {
    if (nCasi < 0) throw std::invalid_argument("negative load case count");
    if (this == &altro) throw std::invalid_argument("a system cannot be sized like itself");
    n_ = altro.n_;
    kd_ = altro.kd_;
    tolleranzaPivot_ = altro.tolleranzaPivot_;
    cinematica_ = altro.cinematica_;
    nCasi_ = nCasi;
    gdlInterno_ = altro.gdlInterno_;
    gdlProgramma_ = altro.gdlProgramma_;
    identita_ = altro.identita_;
    lasciaFattori();
    banda_.Alloca(static_cast<std::size_t>(kd_ + 1) * static_cast<std::size_t>(n_), true);
    stato_ = StatoStore::Matrice;
    zero_ = true;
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
    // A store nothing has written since it was cleared needs no clearing.
    if (fattore || !banda_.size() || zero_) return;
    zero_ = true;
    azzeraBanda();
}

void SistemaGlobale::azzeraBanda() {
    // Below this a clear takes microseconds: not worth a second thread.
    constexpr std::size_t MinimoValori = std::size_t{1} << 20;
    double* const a = banda_.data();
    const std::size_t meta = banda_.size() / 2, fine = banda_.size();
    if (fine < MinimoValori) {
        std::memset(a, 0, fine * sizeof(double));
        return;
    }
    SecondoFilo::Condiviso().Insieme([&]() noexcept { std::memset(a, 0, meta * sizeof(double)); },
                                     [&]() noexcept { std::memset(a + meta, 0, (fine - meta) * sizeof(double)); });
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

void SistemaGlobale::rilasciaFattori() {
    dueCapi_.Libera();
    fattori_.Libera();
    ipiv_.clear();
    ipiv_.shrink_to_fit();
    fattorizzato_ = false;
    tentato_ = false;
}

void SistemaGlobale::LiberaFattorizzazione() {
    rilasciaFattori();
    if (stato_ != StatoStore::Matrice) {
        // The factor took MK's place: what is left is a zero matrix of the same numbering.
        if (banda_.size()) azzeraBanda();
        stato_ = StatoStore::Matrice;
        zero_ = true;
    }
}

void SistemaGlobale::LiberaFattorizzazioneLasciaStore() {
    if (stato_ == StatoStore::Matrice) {
        LiberaFattorizzazione();
        return;
    }
    rilasciaFattori();
    // No factor to solve with any more: what is left is no matrix.
    stato_ = StatoStore::Perso;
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
    zero_ = false;
    int colonna = -1;
    if (dueCapi && CholeskyDueCapi::Conviene(n_, kd_)) {
        ThreadBlasSingolo unThread;
        tipo_ = TipoFattorizzazione::CholeskyDueCapi;
        colonna = dueCapi_.Fattorizza(banda_.data(), n_, kd_, massimoColonna, tolleranzaPivot_, SecondoFilo::Condiviso());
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
            if (!(u * u > tolleranzaPivot_ * massimoColonna[j])) {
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
            if (!(std::abs(u) > tolleranzaPivot_ * massimoColonna[j])) {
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

// What the pivots of one part of a band L D L^T tell. Each part's on its own
// cache line: the two threads update theirs at every pivot.
struct alignas(64) Pivot {
    int negativi = 0;
    bool affidabile = true;
    double crescita = 0; // max of h_j / m_j over the part's pivots
};

// Pivot d of row j: h = (|L| |D| |L^T|)_jj, m its row's largest |entry|.
inline void Registra(double d, double h, double m, double soglia, Pivot& e) {
    if (!(std::abs(d) > soglia * m)) e.affidabile = false;
    if (d < 0) ++e.negativi;
    if (d == 0 || !std::isfinite(d)) e.affidabile = false;
    // A row with no entry has a zero pivot, flagged above.
    if (!(h <= e.crescita * m)) e.crescita = h / m;
}

inline double Inverso(double d) { return d != 0 && std::isfinite(d) ? 1 / d : 0.0; }

// The columns of an upper band store (kd + 1 rows each, diagonal in row kd),
// those in [da, a) taken from a store of their own (the separator's, where
// the bottom part adds what the top part must not see).
struct Colonne {
    double* banda;
    std::size_t ld;
    int kd;
    double* propria = nullptr;
    int da = 0, a = 0;
    // The diagonal of column j: A(i, j) = Diagonale(j)[i - j], j - kd <= i <= j.
    double* Diagonale(int j) const {
        const bool mia = j >= da && j < a;
        return (mia ? propria + static_cast<std::size_t>(j - da) * ld : banda + static_cast<std::size_t>(j) * ld) +
               kd;
    }
};

constexpr int BloccoPivot = 8;

// col[i] -= sum_p W_p[i] l_p for i < m: the update of a column by a block of
// pivots (rows p of W with stride kz; those beyond the block are zero).
// Products and differences are fused where the processor can: a count is
// judged by its factors' rounding bound, which a fused operation meets
// with room to spare, and it takes half the instructions.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
__attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
__attribute__((optimize("fp-contract=fast")))
#endif
void AggiornaColonna(double* __restrict col, int m, const double* W, std::size_t kz, const double* l) {
    const double *w0 = W, *w1 = w0 + kz, *w2 = w1 + kz, *w3 = w2 + kz, *w4 = w3 + kz, *w5 = w4 + kz, *w6 = w5 + kz,
                 *w7 = w6 + kz;
    const double l0 = l[0], l1 = l[1], l2 = l[2], l3 = l[3], l4 = l[4], l5 = l[5], l6 = l[6], l7 = l[7];
    for (int i = 0; i < m; ++i)
        col[i] = col[i] - w0[i] * l0 - w1[i] * l1 - w2[i] * l2 - w3[i] * l3 - w4[i] * l4 - w5[i] * l5 - w6[i] * l6 -
                 w7[i] * l7;
}

// The same for four columns side by side, column q (0..3) on its rows
// 0..m + q - 1, each entry as above: the block's rows of W are read once
// for the four, and the entries of four columns make four chains of
// operations that do not wait on each other. Column q's multipliers are
// L[p kz + q], p = 0..7.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
__attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
__attribute__((optimize("fp-contract=fast")))
#endif
void AggiornaQuattroColonne(double* const* c, int m, const double* W, std::size_t kz, const double* L) {
    typedef double V4 __attribute__((vector_size(32)));
    constexpr int nb = BloccoPivot;
    double* __restrict c0 = c[0];
    double* __restrict c1 = c[1];
    double* __restrict c2 = c[2];
    double* __restrict c3 = c[3];
    const double *w0 = W, *w1 = w0 + kz, *w2 = w1 + kz, *w3 = w2 + kz, *w4 = w3 + kz, *w5 = w4 + kz, *w6 = w5 + kz,
                 *w7 = w6 + kz;
    V4 f[4][nb];
    for (int q = 0; q < 4; ++q)
        for (int p = 0; p < nb; ++p) f[q][p] = V4{} + L[static_cast<std::size_t>(p) * kz + static_cast<std::size_t>(q)];
    auto aggiorna = [&](double* __restrict cq, const V4* g, int i, const V4& x0, const V4& x1, const V4& x2,
                        const V4& x3, const V4& x4, const V4& x5, const V4& x6, const V4& x7) {
        V4 a;
        __builtin_memcpy(&a, cq + i, sizeof a);
        a = a - x0 * g[0] - x1 * g[1] - x2 * g[2] - x3 * g[3] - x4 * g[4] - x5 * g[5] - x6 * g[6] - x7 * g[7];
        __builtin_memcpy(cq + i, &a, sizeof a);
    };
    int i = 0;
    for (; i + 4 <= m; i += 4) {
        V4 x0, x1, x2, x3, x4, x5, x6, x7;
        __builtin_memcpy(&x0, w0 + i, sizeof x0);
        __builtin_memcpy(&x1, w1 + i, sizeof x1);
        __builtin_memcpy(&x2, w2 + i, sizeof x2);
        __builtin_memcpy(&x3, w3 + i, sizeof x3);
        __builtin_memcpy(&x4, w4 + i, sizeof x4);
        __builtin_memcpy(&x5, w5 + i, sizeof x5);
        __builtin_memcpy(&x6, w6 + i, sizeof x6);
        __builtin_memcpy(&x7, w7 + i, sizeof x7);
        aggiorna(c0, f[0], i, x0, x1, x2, x3, x4, x5, x6, x7);
        aggiorna(c1, f[1], i, x0, x1, x2, x3, x4, x5, x6, x7);
        aggiorna(c2, f[2], i, x0, x1, x2, x3, x4, x5, x6, x7);
        aggiorna(c3, f[3], i, x0, x1, x2, x3, x4, x5, x6, x7);
    }
    // The rows left, and those the later columns have beyond the first's.
    for (int q = 0; q < 4; ++q) {
        double g[nb];
        for (int p = 0; p < nb; ++p) g[p] = L[static_cast<std::size_t>(p) * kz + static_cast<std::size_t>(q)];
        double* __restrict cq = c[q];
        for (int r = i; r < m + q; ++r)
            cq[r] = cq[r] - w0[r] * g[0] - w1[r] * g[1] - w2[r] * g[2] - w3[r] * g[3] - w4[r] * g[4] - w5[r] * g[5] -
                    w6[r] * g[6] - w7[r] * g[7];
    }
}

// Columns [primo, a) updated by a block of pivots on their rows from
// 'primo' (column j on rows primo..j): W's and L's column j - primo hold the
// block's rows there and their multipliers.
void AggiornaColonne(const Colonne& A, int primo, int a, const double* W, const double* L, std::size_t kz) {
    constexpr int nb = BloccoPivot;
    int j = primo;
    for (; j + 4 <= a; j += 4) {
        double* c[4];
        for (int q = 0; q < 4; ++q) c[q] = A.Diagonale(j + q) + (primo - j - q);
        AggiornaQuattroColonne(c, j - primo + 1, W, kz, L + (j - primo));
    }
    double l[nb];
    for (; j < a; ++j) {
        const std::size_t cj = static_cast<std::size_t>(j - primo);
        for (int p = 0; p < nb; ++p) l[p] = L[static_cast<std::size_t>(p) * kz + cj];
        AggiornaColonna(A.Diagonale(j) + (primo - j), j - primo + 1, W, kz, l);
    }
}

// L D L^T downwards: pivots 0..nPiv-1, updating the columns up to nCol - 1.
// acc[j] gathers sum_k l_jk^2 |d_k| = sum_k a_kj^2 / |d_k| for the rows
// j < nCol. By blocks of pivots: for each column the block's rows (a
// stretch of the column) go through the block's own small factor, four
// columns at a time, then the block updates the later columns all at once,
// each column read once. W, L: scratch of BloccoPivot x max(kd, 1).
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
__attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#endif
void DallAlto(const Colonne& A, int nPiv, int nCol, const double* massimo, double soglia, double* acc, Pivot& e,
              double* W, double* L) {
    constexpr int nb = BloccoPivot;
    typedef double V4 __attribute__((vector_size(32)));
    const int kd = A.kd;
    const std::size_t kz = static_cast<std::size_t>(std::max(kd, 1));
    double U[nb][nb] = {};
    double r[nb] = {}, ar[nb] = {};
    for (int k0 = 0; k0 < nPiv; k0 += nb) {
        const int b = std::min(nb, nPiv - k0), base = k0 + b;
        const int jFine = std::min(nCol - 1, base - 1 + kd);
        if (b < nb) {
            std::fill(W + static_cast<std::size_t>(b) * kz, W + nb * kz, 0.0);
            std::fill(L + static_cast<std::size_t>(b) * kz, L + nb * kz, 0.0);
        }
        // The block's own columns: each pivot comes out at the end of its column.
        for (int j = k0; j < std::min(base, jFine + 1); ++j) {
            const double* c = A.Diagonale(j);
            const int q = j - k0, p0 = std::max(0, j - kd - k0);
            double x[nb];
            for (int p = 0; p < p0; ++p) x[p] = 0;
            for (int p = p0; p <= q; ++p) x[p] = c[k0 + p - j];
            double s = 0;
            for (int p = 0; p < q; ++p) {
                const double w = x[p], f = w * r[p];
                U[p][q] = w;
                s += w * w * ar[p];
                for (int t = p + 1; t <= q; ++t) x[t] -= U[p][t] * f;
            }
            acc[j] += s;
            const double d = x[q];
            Registra(d, std::abs(d) + acc[j], massimo[j], soglia, e);
            r[q] = Inverso(d);
            ar[q] = std::abs(r[q]);
        }
        // The later columns: the block's rows of column j are W's column
        // j - base and L's the same over the pivots.
        auto scalare = [&](int j) {
            const double* c = A.Diagonale(j);
            const int p0 = std::max(0, j - kd - k0);
            double x[nb];
            for (int p = 0; p < p0; ++p) x[p] = 0;
            for (int p = p0; p < b; ++p) x[p] = c[k0 + p - j];
            const std::size_t cj = static_cast<std::size_t>(j - base);
            double s = 0;
            for (int p = 0; p < b; ++p) {
                const double w = x[p], f = w * r[p];
                for (int t = p + 1; t < b; ++t) x[t] -= U[p][t] * f;
                W[static_cast<std::size_t>(p) * kz + cj] = w;
                L[static_cast<std::size_t>(p) * kz + cj] = f;
                s += w * w * ar[p];
            }
            acc[j] += s;
        };
        int j = base;
        // Four columns at once while all of the block's rows are in the band.
        for (const int jV = std::min(jFine, k0 + kd); j + 3 <= jV; j += 4) {
            const double* c0 = A.Diagonale(j) + (k0 - j);
            const double* c1 = A.Diagonale(j + 1) + (k0 - j - 1);
            const double* c2 = A.Diagonale(j + 2) + (k0 - j - 2);
            const double* c3 = A.Diagonale(j + 3) + (k0 - j - 3);
            V4 x[nb];
            for (int p = 0; p < b; ++p) x[p] = V4{c0[p], c1[p], c2[p], c3[p]};
            const std::size_t cj = static_cast<std::size_t>(j - base);
            V4 s = {0, 0, 0, 0};
            for (int p = 0; p < b; ++p) {
                const V4 w = x[p], f = w * r[p];
                for (int t = p + 1; t < b; ++t) x[t] -= U[p][t] * f;
                __builtin_memcpy(W + static_cast<std::size_t>(p) * kz + cj, &w, sizeof w);
                __builtin_memcpy(L + static_cast<std::size_t>(p) * kz + cj, &f, sizeof f);
                s += w * w * ar[p];
            }
            V4 a;
            __builtin_memcpy(&a, acc + j, sizeof a);
            a += s;
            __builtin_memcpy(acc + j, &a, sizeof a);
        }
        for (; j <= jFine; ++j) scalare(j);
        AggiornaColonne(A, base, jFine + 1, W, L, kz);
    }
}

// The same upwards: pivots n-1 down to pBasso, updating the columns down to
// pBasso - kd (>= 0). By blocks of pivots: each pivot's column updates the
// block's columns before it, then the block updates the earlier columns.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
__attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#endif
void DalBasso(const Colonne& A, int n, int pBasso, const double* massimo, double soglia, double* acc, Pivot& e,
              double* W, double* L) {
    constexpr int nb = BloccoPivot;
    const int kd = A.kd;
    const std::size_t kz = static_cast<std::size_t>(std::max(kd, 1));
    double r[nb] = {};
    for (int kb = n - 1; kb >= pBasso; kb -= nb) {
        const int b = std::min(nb, kb - pBasso + 1), base = kb - b + 1;
        for (int p = 0; p < b; ++p) {
            const int k = kb - p;
            const double* ck = A.Diagonale(k);
            const double d = ck[0];
            Registra(d, std::abs(d) + acc[k], massimo[k], soglia, e);
            r[p] = Inverso(d);
            const int i0 = k - kd;
            // A band narrower than the block: the block's far columns are not coupled.
            for (int q = p + 1; q < std::min(b, p + kd + 1); ++q) {
                const int k2 = kb - q;
                double* __restrict c2 = A.Diagonale(k2);
                const double a = ck[k2 - k], f = a * r[p];
                acc[k2] += a * a * std::abs(r[p]);
                // A(i, k2) -= A(i, k) f for i in [k - kd, k2].
                const double* src = ck + (i0 - k);
                double* dst = c2 + (i0 - k2);
                for (int i = 0; i <= k2 - i0; ++i) dst[i] -= src[i] * f;
            }
        }
        // The block's columns on the rows [lo, base) it reaches.
        const int lo = base - kd, m = kd;
        for (int p = 0; p < nb; ++p) {
            double* w = W + static_cast<std::size_t>(p) * kz;
            double* lp = L + static_cast<std::size_t>(p) * kz;
            if (p >= b) {
                std::fill(w, w + m, 0.0);
                std::fill(lp, lp + m, 0.0);
                continue;
            }
            const int k = kb - p;
            const double* ck = A.Diagonale(k);
            // Rows above k - kd are outside column k's band.
            const int fuori = std::min(k - kd - lo, m);
            for (int i = 0; i < fuori; ++i) w[i] = lp[i] = 0;
            for (int i = fuori; i < m; ++i) {
                w[i] = ck[lo + i - k];
                lp[i] = w[i] * r[p];
            }
        }
        for (int i = 0; i < m; ++i) {
            double s = 0;
            for (int p = 0; p < b; ++p) {
                const std::size_t q = static_cast<std::size_t>(p) * kz + static_cast<std::size_t>(i);
                s += W[q] * W[q] * std::abs(r[p]);
            }
            acc[lo + i] += s;
        }
        AggiornaColonne(A, lo, base, W, L, kz);
    }
}

// The inertia of the full symmetric s x s matrix S (column major, lower
// triangle read) by Bunch-Kaufman pivoting: A = P L D L^T P^T, D of blocks of
// one and two. Row q of the factors is row perm[q] of S. massimo and h (the
// part of each row's h from what was eliminated before S) are indexed as
// S's rows. S is overwritten.
void InerziaDensa(std::vector<double>& S, int s, const double* massimo, const double* h, double soglia, Pivot& e) {
    if (s == 0) return;
    std::vector<int> piv;
    int n = s;
    int info = FattorizzaBunchKaufman(S, s, piv);
    // info > 0 is a zero block of D: a zero pivot, found below.
    if (info < 0) throw std::logic_error("dsytrf: argument " + std::to_string(-info) + " is invalid");
    // L unit lower in S with the interchanges applied, D's diagonal kept, the
    // off-diagonal terms of its 2 x 2 blocks in fuori.
    std::vector<double> fuori(static_cast<std::size_t>(s));
    dsyconv_("L", "C", &n, S.data(), &n, piv.data(), fuori.data(), &info, 1, 1);
    if (info != 0) throw std::logic_error("dsyconv: argument " + std::to_string(-info) + " is invalid");
    auto F = [&](int i, int j) { return S[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * s]; };
    std::vector<int> perm(static_cast<std::size_t>(s));
    std::iota(perm.begin(), perm.end(), 0);
    for (int k = 0; k < s; ++k) {
        const int p = piv[static_cast<std::size_t>(k)];
        if (p > 0) {
            std::swap(perm[static_cast<std::size_t>(k)], perm[static_cast<std::size_t>(p - 1)]);
        } else {
            std::swap(perm[static_cast<std::size_t>(k) + 1], perm[static_cast<std::size_t>(-p - 1)]);
            ++k;
        }
    }
    // delta: |D| on blocks of one; on a block [a b; b c] diag(|a| + |b|,
    // |c| + |b|), which bounds |D| (the difference is |b| [1 -1; -1 1]).
    std::vector<double> delta(static_cast<std::size_t>(s));
    for (int k = 0; k < s; ++k) {
        const double b = piv[static_cast<std::size_t>(k)] > 0 ? 0.0 : fuori[static_cast<std::size_t>(k)] +
                                                                    (k > 0 ? fuori[static_cast<std::size_t>(k) - 1] : 0.0);
        delta[static_cast<std::size_t>(k)] = std::abs(F(k, k)) + std::abs(b);
    }
    auto crescita = [&](int q) {
        double v = delta[static_cast<std::size_t>(q)] + h[perm[static_cast<std::size_t>(q)]];
        for (int k = 0; k < q; ++k) v += F(q, k) * F(q, k) * delta[static_cast<std::size_t>(k)];
        const double m = massimo[perm[static_cast<std::size_t>(q)]];
        if (!(v <= e.crescita * m)) e.crescita = v / m;
    };
    for (int k = 0; k < s; ++k) {
        const double m = massimo[perm[static_cast<std::size_t>(k)]];
        if (piv[static_cast<std::size_t>(k)] > 0) {
            const double d = F(k, k);
            Registra(d, 0.0, m, soglia, e);
            crescita(k);
            continue;
        }
        // A block of two: one eigenvalue of each sign when its determinant is
        // negative. Its smaller eigenvalue is at least |det| over its larger
        // one, at most the larger row sum.
        const double a = F(k, k), b = fuori[static_cast<std::size_t>(k)], c = F(k + 1, k + 1);
        const double det = a * c - b * b;
        e.negativi += NegativiBloccoDue(a, b, c);
        const double minimo = std::abs(det) / std::max(std::abs(a) + std::abs(b), std::abs(b) + std::abs(c));
        const double m2 = std::max(m, massimo[perm[static_cast<std::size_t>(k) + 1]]);
        if (!(minimo > soglia * m2) || !std::isfinite(det)) e.affidabile = false;
        crescita(k);
        crescita(k + 1);
        ++k;
    }
}

} // namespace

Inerzia SistemaGlobale::ContaAutovaloriNegativi(const double* massimi, PercorsoInerzia percorso) {
    richiediMatrice();
    fattorizzato_ = false;
    tentato_ = false;
    Inerzia esito;
    if (n_ == 0) return esito;
    const std::size_t ld = static_cast<std::size_t>(kd_ + 1);
    const std::size_t nn = static_cast<std::size_t>(n_);
    // The scratch that solves use otherwise (a count leaves no factor):
    // the largest entry of every row in band order, and h's sums of the
    // two parts.
    lavoro_.assign(3 * nn, 0.0);
    double* const massimo = lavoro_.data();
    double* const accT = massimo + nn;
    double* const accB = accT + nn;
    if (massimi) {
        for (int i = 0; i < n_; ++i) massimo[static_cast<std::size_t>(bandaDi(i))] = massimi[i];
    } else {
        for (int j = 0; j < n_; ++j) {
            const double* col = banda_.data() + static_cast<std::size_t>(j) * ld + kd_;
            for (int i = std::max(0, j - kd_); i <= j; ++i) {
                const double v = std::abs(col[i - j]);
                massimo[static_cast<std::size_t>(j)] = std::max(massimo[static_cast<std::size_t>(j)], v);
                massimo[static_cast<std::size_t>(i)] = std::max(massimo[static_cast<std::size_t>(i)], v);
            }
        }
    }
    // Both ends need a part on each side of a separator as wide as the band.
    const bool dueCapi = n_ >= kd_ + 2 && (percorso == PercorsoInerzia::DueCapi ||
                                           (percorso == PercorsoInerzia::Scelto && CholeskyDueCapi::Conviene(n_, kd_)));
    const std::size_t kz = static_cast<std::size_t>(std::max(kd_, 1));
    std::vector<double> W(BloccoPivot * kz), L(W.size());
    stato_ = StatoStore::Perso;
    zero_ = false;
    Pivot p;
    if (!dueCapi) {
        DallAlto(Colonne{banda_.data(), ld, kd_}, n_, n_, massimo, SogliaPivotInerzia, accT, p, W.data(), L.data());
    } else {
        // T = [0, t) downwards, B = [t + s, n) upwards, the separator S = [t, t + s):
        // T owns S's store, B adds its part in a store of its own. Everything
        // either thread needs is allocated here, before.
        const int s = kd_, t = (n_ - s) / 2;
        std::vector<double> propria(static_cast<std::size_t>(s) * ld, 0.0);
        std::vector<double> W2(W.size()), L2(W.size());
        Pivot pB;
        const Colonne alto{banda_.data(), ld, kd_};
        const Colonne basso{banda_.data(), ld, kd_, propria.data(), t, t + s};
        SecondoFilo::Condiviso().Insieme(
            [&]() noexcept {
                DallAlto(alto, t, t + s, massimo, SogliaPivotInerzia, accT, p, W.data(), L.data());
            },
            [&]() noexcept {
                DalBasso(basso, n_, t + s, massimo, SogliaPivotInerzia, accB, pB, W2.data(), L2.data());
            });
        // S's Schur complement, full; h of its rows so far.
        std::vector<double> S(static_cast<std::size_t>(s) * static_cast<std::size_t>(s));
        std::vector<double> h(static_cast<std::size_t>(s));
        for (int j = 0; j < s; ++j) {
            const double* a = alto.Diagonale(t + j);
            const double* b = basso.Diagonale(t + j);
            for (int i = 0; i <= j; ++i)
                S[static_cast<std::size_t>(j) + static_cast<std::size_t>(i) * s] =
                    S[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * s] = a[i - j] + b[i - j];
            h[static_cast<std::size_t>(j)] = accT[static_cast<std::size_t>(t + j)] + accB[static_cast<std::size_t>(t + j)];
        }
        {
            ThreadBlasSingolo unThread;
            InerziaDensa(S, s, massimo + t, h.data(), SogliaPivotInerzia, p);
        }
        p.negativi += pB.negativi;
        p.affidabile = p.affidabile && pB.affidabile;
        if (!(pB.crescita <= p.crescita)) p.crescita = pB.crescita;
    }
    esito.Negativi = p.negativi;
    esito.Crescita = p.crescita;
    esito.Affidabile = p.affidabile && std::isfinite(p.crescita);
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

// Columns asked for ahead of the sweep forward (AvantiRighe), which takes
// four at a time.
constexpr int AnticipoAvanti = 16;

// U^T U x = b for the columns of a group, held side by side row by row
// (V: one lane per column, a lane of zeros padding three to four): each
// column of U is read once per sweep for all of them, where dpbtrs reads U
// once per column, one vector step per band entry does every column's, and
// each column meets the same operations in the same order as alone. U^T y = b: y_j = (b_j -
// sum_i U(i, j) y_i) / U(j, j); then U x = y, by columns from the last:
// x_j = y_j / U(j, j), y_i -= U(i, j) x_j.
using Righe2 = double __attribute__((vector_size(16)));
using Righe4 = double __attribute__((vector_size(32)));

// U^T y = b, y_j = (b_j - sum_i U(i, j) y_i) / U(j, j), each sum taken in
// one running total from its first row down. A total waits on its every
// addition: four columns are summed at once, each in its own order, their
// rows above the first of them together, the rows of the others' results
// after those, in turn.
template <typename V>
inline __attribute__((always_inline)) void AvantiRighe(const double* U, int n, int kd, V* x) {
    const std::size_t ld = static_cast<std::size_t>(kd + 1);
    int j = 0;
    for (; j + 4 <= n; j += 4) {
        // Four streams, one a column, each read at rising addresses: the
        // hardware prefetchers keep too little of them in flight while
        // the group's sums take their time (a fifth of a large frame's
        // solve went waiting). The four columns a few groups on are
        // asked for, a line at a time.
        if (j + AnticipoAvanti + 4 <= n) {
            const char* p = reinterpret_cast<const char*>(U + static_cast<std::size_t>(j + AnticipoAvanti) * ld);
            const char* fine = reinterpret_cast<const char*>(U + static_cast<std::size_t>(j + AnticipoAvanti + 4) * ld);
            for (; p < fine; p += 64) __builtin_prefetch(p);
        }
        const double* c0 = U + static_cast<std::size_t>(j) * ld + kd;
        const double* c1 = c0 + ld - 1; // ck[i - j]: row i of column j + k
        const double* c2 = c1 + ld - 1;
        const double* c3 = c2 + ld - 1;
        V s0 = {}, s1 = {}, s2 = {}, s3 = {};
        // Column j + k starts at row j + k - kd.
        const int r0 = std::max(0, j - kd), r1 = std::max(0, j + 1 - kd), r2 = std::max(0, j + 2 - kd),
                  r3 = std::max(0, j + 3 - kd);
        int i = r0;
        for (; i < std::min(r3, j); ++i) {
            const V xi = x[i];
            s0 += c0[i - j] * xi;
            if (i >= r1) s1 += c1[i - j] * xi;
            if (i >= r2) s2 += c2[i - j] * xi;
        }
#pragma GCC unroll 2
        for (; i < j; ++i) {
            const V xi = x[i];
            s0 += c0[i - j] * xi;
            s1 += c1[i - j] * xi;
            s2 += c2[i - j] * xi;
            s3 += c3[i - j] * xi;
        }
        const V y0 = x[j] = (x[j] - s0) / c0[0];
        if (kd >= 1) s1 += c1[0] * y0;
        const V y1 = x[j + 1] = (x[j + 1] - s1) / c1[1];
        if (kd >= 2) s2 += c2[0] * y0;
        if (kd >= 1) s2 += c2[1] * y1;
        const V y2 = x[j + 2] = (x[j + 2] - s2) / c2[2];
        if (kd >= 3) s3 += c3[0] * y0;
        if (kd >= 2) s3 += c3[1] * y1;
        if (kd >= 1) s3 += c3[2] * y2;
        x[j + 3] = (x[j + 3] - s3) / c3[3];
    }
    for (; j < n; ++j) {
        const double* col = U + static_cast<std::size_t>(j) * ld + kd;
        V somma = {};
        for (int i = std::max(0, j - kd); i < j; ++i) somma += col[i - j] * x[i];
        x[j] = (x[j] - somma) / col[0];
    }
}

// U x = y by columns from the last: x_j = y_j / U(j, j), y_i -= U(i, j) x_j,
// each column's rows from the bottom up, so that the whole sweep reads the
// factor at falling addresses, one stream the hardware prefetchers follow
// (read upwards, with prefetches of its own, a column took half as long
// again). Coppie: two columns' lanes, two rows in one four-lane step (where
// the processor has AVX), each lane's product and difference as a row at a
// time.
template <typename V, bool Coppie = false>
inline __attribute__((always_inline)) void IndietroRighe(const double* U, int n, int kd, V* x) {
    const std::size_t ld = static_cast<std::size_t>(kd + 1);
    for (int j = n - 1; j >= 0; --j) {
        const double* col = U + static_cast<std::size_t>(j) * ld + kd;
        const V xj = x[j] /= col[0];
        const int da = std::max(0, j - kd);
        if constexpr (Coppie) {
            const Righe4 x4 = {xj[0], xj[1], xj[0], xj[1]};
            int i = j;
#pragma GCC unroll 4
            for (; i - 2 >= da; i -= 2) {
                Righe4 v;
                __builtin_memcpy(&v, x + (i - 2), sizeof v);
                Righe2 c;
                __builtin_memcpy(&c, col + (i - 2 - j), sizeof c);
                v -= __builtin_shufflevector(c, c, 0, 0, 1, 1) * x4;
                __builtin_memcpy(x + (i - 2), &v, sizeof v);
            }
            if (i - 1 >= da) x[i - 1] -= col[i - 1 - j] * xj;
            continue;
        }
        int i = j;
        if constexpr (std::is_same_v<V, double>) {
            // Four rows a step, each its own lane, ascending within the
            // step: a loop read downwards row by row is widened with the
            // lanes turned round at every step.
            for (; i - 4 >= da; i -= 4)
                for (int r = i - 4; r < i; ++r) x[r] -= col[r - j] * xj;
        }
#pragma GCC unroll 4
        for (--i; i >= da; --i) x[i] -= col[i - j] * xj;
    }
}

template <typename V, bool Coppie = false>
inline __attribute__((always_inline)) void SostituzioniRighe(const double* U, int n, int kd, V* x) {
    AvantiRighe(U, n, kd, x);
    IndietroRighe<V, Coppie>(U, n, kd, x);
}

void Sostituzioni2(const double* U, int n, int kd, Righe2* x) { SostituzioniRighe(U, n, kd, x); }
void Sostituzioni4(const double* U, int n, int kd, Righe4* x) { SostituzioniRighe(U, n, kd, x); }
// Where the processor has AVX a step takes four lanes at once, and loads an
// entry into every lane in one: the same multiplications and additions (no
// fused ones), the same results.
__attribute__((target("avx"))) void Sostituzioni2Avx(const double* U, int n, int kd, Righe2* x) {
    SostituzioniRighe<Righe2, true>(U, n, kd, x);
}
__attribute__((target("avx"))) void Sostituzioni4Avx(const double* U, int n, int kd, Righe4* x) {
    SostituzioniRighe(U, n, kd, x);
}

// The rows of a group (n vectors of four doubles at most), in the scratch
// the system keeps (RigheGruppo doubles), aligned to a vector's whole width.
constexpr std::size_t RigheGruppo(int n) { return 4 * static_cast<std::size_t>(n) + 4; }

template <typename V, int NC>
void RisolviCholeskyBanda(const double* U, int n, int kd, double* x, std::size_t ldx, double* spazio) {
    constexpr int Corsie = static_cast<int>(sizeof(V) / sizeof(double));
    const std::uintptr_t inizio = reinterpret_cast<std::uintptr_t>(spazio);
    V* const righe = reinterpret_cast<V*>((inizio + sizeof(V) - 1) / sizeof(V) * sizeof(V));
    // Moved as doubles, a column at a time: a lane set in a vector register
    // costs several instructions, and the moves cost as much as a sweep's
    // arithmetic on a narrow band.
    double* const valori = reinterpret_cast<double*>(righe);
    for (int c = 0; c < Corsie; ++c) {
        double* v = valori + c;
        if (c >= NC) {
            for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i) * Corsie] = 0;
            continue;
        }
        const double* xc = x + static_cast<std::size_t>(c) * ldx;
        for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i) * Corsie] = xc[i];
    }
    static const bool avx = __builtin_cpu_supports("avx");
    if constexpr (Corsie == 2) {
        if (avx) Sostituzioni2Avx(U, n, kd, righe);
        else Sostituzioni2(U, n, kd, righe);
    } else {
        if (avx) Sostituzioni4Avx(U, n, kd, righe);
        else Sostituzioni4(U, n, kd, righe);
    }
    for (int c = 0; c < NC; ++c) {
        const double* v = valori + c;
        double* xc = x + static_cast<std::size_t>(c) * ldx;
        for (int i = 0; i < n; ++i) xc[i] = v[static_cast<std::size_t>(i) * Corsie];
    }
}

// U^T U x = b for one column (leading dimension ldx unused), as a lane of
// a group: one running sum. The sweep back updates each entry on its own,
// as wide as the processor goes.
inline __attribute__((always_inline)) void SostituzioniColonna(const double* U, int n, int kd, double* x) {
    AvantiRighe(U, n, kd, x);
    IndietroRighe(U, n, kd, x);
}
void RisolviCholeskyBanda1Sse(const double* U, int n, int kd, double* x) { SostituzioniColonna(U, n, kd, x); }
__attribute__((target("avx"))) void RisolviCholeskyBanda1Avx(const double* U, int n, int kd, double* x) {
    SostituzioniColonna(U, n, kd, x);
}
void RisolviCholeskyBanda1(const double* U, int n, int kd, double* x) {
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx) RisolviCholeskyBanda1Avx(U, n, kd, x);
    else RisolviCholeskyBanda1Sse(U, n, kd, x);
}

// nc (1..4) columns at once: each column's operations are the same whatever nc.
void RisolviGruppo(const double* U, int n, int kd, double* b, int nc, std::size_t ldx, double* spazio) {
    switch (nc) {
    case 4: RisolviCholeskyBanda<Righe4, 4>(U, n, kd, b, ldx, spazio); break;
    case 3: RisolviCholeskyBanda<Righe4, 3>(U, n, kd, b, ldx, spazio); break;
    case 2: RisolviCholeskyBanda<Righe2, 2>(U, n, kd, b, ldx, spazio); break;
    case 1: RisolviCholeskyBanda1(U, n, kd, b); break;
    default: break;
    }
}

// Groups of four columns, then the three or two left together; one left
// alone takes the sweeps of one vector. With attive, only the columns so
// marked: those of a group are moved to its first places (the others with
// them, swapped) and solved as many at once, so that each column meets the
// sweeps it meets with the whole group.
void RisolviCholeskyBanda(const double* U, int n, int kd, double* b, int nrhs, std::size_t ldx, double* spazio,
                          const std::vector<bool>* attive = nullptr) {
    auto colonna = [&](int c) { return b + static_cast<std::size_t>(c) * ldx; };
    const int gruppi = nrhs % 4 == 1 ? nrhs - 1 : nrhs;
    for (int c = 0; c < gruppi; c += 4) {
        const int nc = std::min(4, gruppi - c);
        if (!attive) {
            RisolviGruppo(U, n, kd, colonna(c), nc, ldx, spazio);
            continue;
        }
        int posto[4], k = 0;
        for (int j = c; j < c + nc; ++j)
            if ((*attive)[static_cast<std::size_t>(j)]) posto[k++] = j;
        for (int i = 0; i < k; ++i)
            if (posto[i] != c + i) std::swap_ranges(colonna(posto[i]), colonna(posto[i]) + n, colonna(c + i));
        RisolviGruppo(U, n, kd, colonna(c), k, ldx, spazio);
        for (int i = k - 1; i >= 0; --i)
            if (posto[i] != c + i) std::swap_ranges(colonna(posto[i]), colonna(posto[i]) + n, colonna(c + i));
    }
    if (gruppi < nrhs && (!attive || (*attive)[static_cast<std::size_t>(gruppi)]))
        SostituzioneCholeskyBanda(U, n, kd, colonna(gruppi));
}

} // namespace

void SistemaGlobale::LiberaLavoro() const { std::vector<double>().swap(lavoro_); }

void SistemaGlobale::RisolviFattorizzato(double* x, int nrhs, int ldx) const {
    RisolviFattorizzato(x, nrhs, ldx, {});
}

void SistemaGlobale::RisolviFattorizzato(double* x, int nrhs, int ldx, const std::vector<bool>& attive) const {
    if (!fattorizzato_) throw std::logic_error("no factorisation of the global stiffness matrix");
    if (!attive.empty() && attive.size() != static_cast<std::size_t>(std::max(nrhs, 0)))
        throw std::invalid_argument("one flag per right-hand side");
    const bool tutte = attive.empty() || std::find(attive.begin(), attive.end(), false) == attive.end();
    const std::vector<bool>* scelte = tutte ? nullptr : &attive;
    auto attiva = [&](int c) { return !scelte || attive[static_cast<std::size_t>(c)]; };
    if (ldx == 0) ldx = n_;
    if (ldx < n_ || nrhs < 0) throw std::invalid_argument("bad right-hand side dimensions");
    if (n_ == 0 || nrhs == 0) return;
    const std::size_t ld = static_cast<std::size_t>(ldx);
    // The columns are put in band order in place, one at a time through a
    // scratch column that stays with the system (an eigen run solves hundreds
    // of times); in the program's own order there is nothing to move. A
    // group's rows follow it in the same scratch: a judged model's solves
    // come one after another, and a block of their own each time came from
    // fresh pages (its memory not handed back, nor taken again).
    const bool gruppi = tipo_ == TipoFattorizzazione::Cholesky && nrhs >= 2;
    const std::size_t spazio = static_cast<std::size_t>(n_) + (gruppi ? RigheGruppo(n_) : 0);
    if (lavoro_.size() < spazio) lavoro_.resize(spazio);
    if (!identita_) {
        for (int c = 0; c < nrhs; ++c) {
            if (!attiva(c) && tipo_ != TipoFattorizzazione::LU) continue;
            double* xc = x + static_cast<std::size_t>(c) * ld;
            std::copy(xc, xc + n_, lavoro_.data());
            for (int k = 0; k < n_; ++k) xc[k] = lavoro_[gdlProgramma_[k]];
        }
    }
    if (tipo_ == TipoFattorizzazione::Cholesky) {
        RisolviCholeskyBanda(banda_.data(), n_, kd_, x, nrhs, ld, lavoro_.data() + n_, scelte);
    } else if (tipo_ == TipoFattorizzazione::CholeskyDueCapi) {
        ThreadBlasSingolo unThread;
        for (int c = 0; c < nrhs; ++c)
            if (attiva(c)) dueCapi_.Risolvi(banda_.data(), x + static_cast<std::size_t>(c) * ld, SecondoFilo::Condiviso());
    } else {
        int n = n_, kl = kd_, ku = kd_, ldf = 3 * kd_ + 1, nr = nrhs, ldb = ldx, info = 0;
        ThreadBlasSingolo unThread;
        dgbtrs_("N", &n, &kl, &ku, &nr, fattori_.data(), &ldf, ipiv_.data(), x, &ldb, &info, 1);
        if (info != 0) throw std::logic_error("dgbtrs: argument " + std::to_string(-info) + " is invalid");
    }
    if (!identita_) {
        for (int c = 0; c < nrhs; ++c) {
            if (!attiva(c) && tipo_ != TipoFattorizzazione::LU) continue;
            double* xc = x + static_cast<std::size_t>(c) * ld;
            std::copy(xc, xc + n_, lavoro_.data());
            for (int i = 0; i < n_; ++i) xc[i] = lavoro_[gdlInterno_[i]];
        }
    }
}

} // namespace brumak
