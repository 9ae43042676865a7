#include "solver/SistemaGlobale.h"

#include "solver/Lapack.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace brumak {

// OpenBLAS's thread control, when OpenBLAS is the BLAS behind LAPACK.
extern "C" {
void openblas_set_num_threads(int) __attribute__((weak));
int openblas_get_num_threads() __attribute__((weak));
}

namespace {

// A narrow band gives the factorisation only small matrix products, where
// BLAS threads cost more than they bring (measured on frames up to 37,000
// freedoms with band 131: one thread is about 40 % faster than two).
class ThreadBlasSingolo {
public:
    explicit ThreadBlasSingolo(int banda) {
        if (banda < 256 && openblas_set_num_threads && openblas_get_num_threads) {
            prima_ = openblas_get_num_threads();
            if (prima_ > 1) openblas_set_num_threads(1);
        }
    }
    ~ThreadBlasSingolo() {
        if (prima_ > 1) openblas_set_num_threads(prima_);
    }
    ThreadBlasSingolo(const ThreadBlasSingolo&) = delete;
    ThreadBlasSingolo& operator=(const ThreadBlasSingolo&) = delete;

private:
    int prima_ = 0;
};

constexpr std::size_t PaginaGrande = std::size_t(2) << 20;
#ifdef __linux__
// Arrays from one huge page up are mapped straight from the system: the
// pages arrive zero-filled, 2 MB at a time.
std::size_t ByteMappati(std::size_t n) {
    std::size_t byte = n * sizeof(double);
    return byte >= PaginaGrande ? (byte + PaginaGrande - 1) / PaginaGrande * PaginaGrande : 0;
}
#endif
} // namespace

void MemoriaBanda::Alloca(std::size_t n, bool azzera) {
    Libera();
    if (n == 0) return;
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(double) - PaginaGrande) throw std::bad_alloc();
#ifdef __linux__
    if (std::size_t byte = ByteMappati(n)) {
        void* p = mmap(nullptr, byte, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        madvise(p, byte, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
        // Fault everything in at once inside the kernel (the array is used
        // whole); a kernel without it leaves the pages to first touch.
        madvise(p, byte, MADV_POPULATE_WRITE);
#endif
        p_ = static_cast<double*>(p);
        n_ = n;
        return;
    }
#endif
    p_ = static_cast<double*>(azzera ? std::calloc(n, sizeof(double)) : std::malloc(n * sizeof(double)));
    if (!p_) throw std::bad_alloc();
    n_ = n;
}

void MemoriaBanda::Libera() {
    if (!p_) return;
#ifdef __linux__
    if (std::size_t byte = ByteMappati(n_)) {
        munmap(p_, byte);
        p_ = nullptr;
        n_ = 0;
        return;
    }
#endif
    std::free(p_);
    p_ = nullptr;
    n_ = 0;
}

void SistemaGlobale::Dimensiona(int nNodi, const std::vector<Collegamento>& collegamenti, int nCasi) {
    if (nNodi < 0 || nCasi < 0) throw std::invalid_argument("negative node or load case count");
    if (nNodi > std::numeric_limits<int>::max() / 3) throw std::overflow_error("too many freedoms");
    std::vector<int> pos = NumerazioneRCM(nNodi, collegamenti);
    int bandaNodi = BandaNodi(pos, collegamenti);

    n_ = 3 * nNodi;
    // The farthest pair of freedoms of two linked nodes: X of one, rotation of the other.
    kd_ = n_ > 0 ? std::min(3 * bandaNodi + 2, n_ - 1) : 0;
    nCasi_ = nCasi;
    gdlInterno_.assign(static_cast<std::size_t>(n_), 0);
    gdlProgramma_.assign(static_cast<std::size_t>(n_), 0);
    for (int i = 0; i < nNodi; ++i)
        for (int k = 0; k < 3; ++k) {
            gdlInterno_[3 * i + k] = 3 * pos[i] + k;
            gdlProgramma_[3 * pos[i] + k] = 3 * i + k;
        }
    banda_.Alloca(static_cast<std::size_t>(kd_ + 1) * static_cast<std::size_t>(n_), true);
    mn_.ReDim(1, n_, 1, nCasi);
    LiberaFattorizzazione();
}

void SistemaGlobale::DimensionaCome(const SistemaGlobale& altro, int nCasi) {
    if (nCasi < 0) throw std::invalid_argument("negative load case count");
    n_ = altro.n_;
    kd_ = altro.kd_;
    nCasi_ = nCasi;
    gdlInterno_ = altro.gdlInterno_;
    gdlProgramma_ = altro.gdlProgramma_;
    const std::size_t dimensione = altro.banda_.size();
    banda_.Alloca(dimensione, true);
    mn_.ReDim(1, n_, 1, nCasi);
    LiberaFattorizzazione();
}

int SistemaGlobale::interno(int gdl) const {
    if (gdl < 1 || gdl > n_)
        throw IndiceFuoriLimiti("freedom " + std::to_string(gdl) + " outside 1.." + std::to_string(n_));
    return gdlInterno_[gdl - 1];
}

double SistemaGlobale::MK(int i, int j) const {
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
    banda_[static_cast<std::size_t>(p)] += v;
    modificato();
}

void SistemaGlobale::ImpostaMK(int i, int j, double v) {
    long long p = posizione(interno(i), interno(j));
    if (p < 0) {
        if (v == 0.0) return;
        throw IndiceFuoriLimiti("MK(" + std::to_string(i) + ", " + std::to_string(j) +
                                ") lies outside the band: no link joins the two nodes");
    }
    banda_[static_cast<std::size_t>(p)] = v;
    modificato();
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

void SistemaGlobale::AggiungiScalato(double alfa, const SistemaGlobale& altro) {
    if (altro.n_ != n_ || altro.kd_ != kd_ || altro.gdlInterno_ != gdlInterno_)
        throw std::invalid_argument("the two systems are numbered differently");
    for (std::size_t k = 0; k < banda_.size(); ++k) banda_[k] += alfa * altro.banda_[k];
    modificato();
}

void SistemaGlobale::Moltiplica(const double* x, double* y) const {
    std::fill(y, y + n_, 0.0);
    const std::size_t ld = static_cast<std::size_t>(kd_ + 1);
    for (int j = 0; j < n_; ++j) {
        const int pj = gdlProgramma_[j];
        const double xj = x[pj];
        const double* col = banda_.data() + static_cast<std::size_t>(j) * ld;
        double yj = col[kd_] * xj;
        for (int i = std::max(0, j - kd_); i < j; ++i) {
            const double a = col[kd_ + i - j];
            const int pi = gdlProgramma_[i];
            y[pi] += a * xj;
            yj += a * x[pi];
        }
        y[pj] += yj;
    }
}

void SistemaGlobale::AggiungiDistorsione(int k, double delta) {
    for (int c = 1; c <= nCasi_; ++c) AggiungiDistorsione(k, delta, c);
}

void SistemaGlobale::AggiungiDistorsione(int k, double delta, int caso) {
    const int j = interno(k);
    if (caso < 1 || caso > nCasi_)
        throw IndiceFuoriLimiti("load case " + std::to_string(caso) + " outside 1.." + std::to_string(nCasi_));
    if (delta == 0.0) return;
    const int i0 = std::max(0, j - kd_), i1 = std::min(n_ - 1, j + kd_);
    for (int i = i0; i <= i1; ++i) {
        double a = banda_[static_cast<std::size_t>(posizione(i, j))];
        if (a != 0.0) mn_(gdlProgramma_[i] + 1, caso) -= a * delta;
    }
}

void SistemaGlobale::AzzeraRigaColonna(int k) {
    const int j = interno(k);
    const int i0 = std::max(0, j - kd_), i1 = std::min(n_ - 1, j + kd_);
    for (int i = i0; i <= i1; ++i) {
        banda_[static_cast<std::size_t>(posizione(i, j))] = 0.0;
        banda_[static_cast<std::size_t>(posizione(j, i))] = 0.0;
    }
    modificato();
}

void SistemaGlobale::InserisciVincolo(int k, double delta, bool Buckling) {
    AzzeraRigaColonna(k);
    if (Buckling) return;
    const int j = interno(k);
    banda_[static_cast<std::size_t>(posizione(j, j))] = 1.0;
    for (int c = 1; c <= nCasi_; ++c) mn_(k, c) = delta;
}

bool SistemaGlobale::IsGdlVincolato(int k) const {
    const int j = interno(k);
    if (banda_[static_cast<std::size_t>(posizione(j, j))] != 1.0) return false;
    const int i0 = std::max(0, j - kd_), i1 = std::min(n_ - 1, j + kd_);
    for (int i = i0; i <= i1; ++i)
        if (i != j && banda_[static_cast<std::size_t>(posizione(j, i))] != 0.0) return false;
    return true;
}

int SistemaGlobale::ControllaSingolarita() const {
    for (int k = 1; k <= n_; ++k)
        if (banda_[static_cast<std::size_t>(posizione(gdlInterno_[k - 1], gdlInterno_[k - 1]))] == 0.0) return k;
    return 0;
}

void SistemaGlobale::LiberaFattorizzazione() {
    fattori_.Libera();
    ipiv_.clear();
    ipiv_.shrink_to_fit();
    fattorizzato_ = false;
}

EsitoSoluzione SistemaGlobale::Fattorizza(TipoFattorizzazione /*tipo*/) {
    fattorizzato_ = false;
    esito_ = EsitoSoluzione{};
    if (n_ == 0) {
        fattorizzato_ = true;
        return esito_;
    }
    const std::size_t ldf = static_cast<std::size_t>(3 * kd_ + 1);
    // LAPACK wants the band in rows kd..3kd of each column; the first kd rows
    // take the fill-in of the row interchanges and need no value on entry.
    // A store of the right size is kept from the last factorisation: touching
    // fresh memory costs as much as the factorisation itself.
    const std::size_t dimensione = ldf * static_cast<std::size_t>(n_);
    if (fattori_.size() != dimensione) fattori_.Alloca(dimensione, false);
    ipiv_.assign(static_cast<std::size_t>(n_), 0);
    std::vector<double> massimoColonna(static_cast<std::size_t>(n_), 0.0);
    for (int j = 0; j < n_; ++j) {
        // Column j of the full band: rows j-kd..j from the stored column, rows
        // below the diagonal from the stored row j (symmetry). Entries beyond
        // the matrix's edges are zero.
        double* a = fattori_.data() + static_cast<std::size_t>(j) * ldf + 2 * kd_;
        double m = 0.0;
        for (int i = j - kd_; i <= j + kd_; ++i) {
            double v = 0.0;
            if (i >= 0 && i < n_) v = banda_[static_cast<std::size_t>(posizione(i, j))];
            a[i - j] = v;
            m = std::max(m, std::abs(v));
        }
        massimoColonna[j] = m;
    }
    int n = n_, kl = kd_, ku = kd_, ld = static_cast<int>(ldf), info = 0;
    {
        ThreadBlasSingolo unThread(kd_);
        dgbtrf_(&n, &n, &kl, &ku, fattori_.data(), &ld, ipiv_.data(), &info);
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
        esito_.GdlSingolare = gdlProgramma_[colonna] + 1;
        return esito_;
    }
    fattorizzato_ = true;
    return esito_;
}

EsitoSoluzione SistemaGlobale::Risolvi(Matrice<double>& Spost) {
    if (!fattorizzato_) Fattorizza();
    Spost.ReDim(1, n_, 1, nCasi_);
    if (!esito_.Riuscita || n_ == 0 || nCasi_ == 0) return esito_;
    std::vector<double> b(static_cast<std::size_t>(n_) * static_cast<std::size_t>(nCasi_));
    for (int c = 0; c < nCasi_; ++c) {
        const double* colonnaMN = mn_.data() + static_cast<std::size_t>(c) * static_cast<std::size_t>(n_);
        std::copy(colonnaMN, colonnaMN + n_, b.data() + static_cast<std::size_t>(c) * static_cast<std::size_t>(n_));
    }
    RisolviFattorizzato(b.data(), nCasi_, n_);
    std::copy(b.begin(), b.end(), Spost.data());
    return esito_;
}

void SistemaGlobale::RisolviFattorizzato(double* x, int nrhs, int ldx) const {
    if (!fattorizzato_) throw std::logic_error("no factorisation of the global stiffness matrix");
    if (ldx == 0) ldx = n_;
    if (ldx < n_ || nrhs < 0) throw std::invalid_argument("bad right-hand side dimensions");
    if (n_ == 0 || nrhs == 0) return;
    const std::size_t nn = static_cast<std::size_t>(n_);
    std::vector<double> b(nn * static_cast<std::size_t>(nrhs));
    for (int c = 0; c < nrhs; ++c) {
        const double* xc = x + static_cast<std::size_t>(c) * static_cast<std::size_t>(ldx);
        double* bc = b.data() + static_cast<std::size_t>(c) * nn;
        for (int i = 0; i < n_; ++i) bc[gdlInterno_[i]] = xc[i];
    }
    int n = n_, kl = kd_, ku = kd_, ld = 3 * kd_ + 1, nr = nrhs, info = 0;
    ThreadBlasSingolo unThread(kd_);
    dgbtrs_("N", &n, &kl, &ku, &nr, fattori_.data(), &ld, ipiv_.data(), b.data(), &n, &info, 1);
    if (info != 0) throw std::logic_error("dgbtrs: argument " + std::to_string(-info) + " is invalid");
    for (int c = 0; c < nrhs; ++c) {
        double* xc = x + static_cast<std::size_t>(c) * static_cast<std::size_t>(ldx);
        const double* bc = b.data() + static_cast<std::size_t>(c) * nn;
        for (int i = 0; i < n_; ++i) xc[i] = bc[gdlInterno_[i]];
    }
}

} // namespace brumak
