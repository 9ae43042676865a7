#include "solver/FattoreEsteso.h"

#include "solver/AccuratezzaInterna.h"
#include "solver/SistemaGlobale.h"

#include "model/Modello.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <limits>
#include <new>

#include <unistd.h>

namespace brumak {

namespace {

// Whether pivot d keeps its sign against the factor's rounding, c the
// diagonal term of |L| |D| |L^T| in its row (|d| + sum_j l_ij^2 |d_j|,
// what cancelled in d), k the roundings that make a term (kd + 2: at most
// kd + 1 products summed, and the division l = u / d). The computed L D L^T
// is exactly A + E, |E| <= gamma_k |L| |D| |L^T|, gamma_k = k u / (1 - k u)
// and u the unit roundoff (Higham, Accuracy and Stability, 10.1, in the
// band); so d is exactly the pivot of A + E. E_ii, at most gamma_k c,
// enters d one for one (d = a_ii - a' A_(i-1)^-1 a): a pivot above gamma_k c
// keeps its sign whatever E_ii is within its bound. The rest of E, at most
// gamma_k sqrt(c_i c_j) (Cauchy-Schwarz), reaches d through the rows before;
// a refinement by this factor meets it: where that converges (the spectral
// radius of (A + E)^-1 E below 1), no A + t E, 0 <= t <= 1, is singular, and
// A has the factor's inertia. Where c is no more than the sum of a_ii's
// element terms (no growth), gamma_k c is (kd + 2) / 2048 of what rounding
// those terms to double may move a_ii by: a pivot that does not clear it
// is one whose sign the element matrices in double leave open too.
bool SegnoFidato(long double d, long double c, int k) {
    const long double ku = k * (std::numeric_limits<long double>::epsilon() / 2);
    return std::fabs(d) > ku / (1 - ku) * c;
}

// sum of a(q) b(q) over q < n, in four partial sums: each addition in
// extended precision waits on the one before, and one chain of them left
// the unit idle most of the time.
template <class A, class B> inline long double Prodotto(const A& a, const B& b, int n) {
    long double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    int q = 0;
    for (; q + 4 <= n; q += 4) {
        s0 += a(q) * b(q);
        s1 += a(q + 1) * b(q + 1);
        s2 += a(q + 2) * b(q + 2);
        s3 += a(q + 3) * b(q + 3);
    }
    for (; q < n; ++q) s0 += a(q) * b(q);
    return (s0 + s1) + (s2 + s3);
}

// A value in extended precision kept as two doubles, v = alto + basso
// exactly (v less its double has at most 11 bits): two loads of a double
// and an addition cost less than one load of the 80-bit format, which
// bounded the factor and its solves.
inline long double Esteso(const double* alto, const double* basso, std::size_t i) {
    return static_cast<long double>(alto[i]) + basso[i];
}
inline void Dividi(long double v, double* alto, double* basso, std::size_t i) {
    const double a = static_cast<double>(v);
    alto[i] = a;
    basso[i] = static_cast<double>(v - a);
}

// The elements' terms of each row of the band: row i's are voci[inizio[i]]
// to voci[inizio[i + 1]] (each an element's 6 e + p, p its freedom of the
// row), in the order of the elements; a restrained freedom's row has none.
struct VociRighe {
    std::vector<int> inizio, voci;
};
VociRighe VociPerRiga(const accuratezza::ModelloRaffinato& m, const std::vector<int>& interno) {
    const std::size_t nn = interno.size();
    const auto& el = m.Elementi();
    VociRighe r;
    r.inizio.assign(nn + 1, 0);
    for (std::size_t e = 0; e < el.size(); ++e)
        for (int p = 0; p < 6; ++p) {
            const int gp = el[e].Gdl(p) - 1;
            if (!m.Vincolato(gp)) ++r.inizio[static_cast<std::size_t>(interno[static_cast<std::size_t>(gp)]) + 1];
        }
    for (std::size_t i = 0; i < nn; ++i) r.inizio[i + 1] += r.inizio[i];
    r.voci.resize(static_cast<std::size_t>(r.inizio[nn]));
    std::vector<int> posto(r.inizio.begin(), r.inizio.end() - 1);
    for (std::size_t e = 0; e < el.size(); ++e)
        for (int p = 0; p < 6; ++p) {
            const int gp = el[e].Gdl(p) - 1;
            if (!m.Vincolato(gp))
                r.voci[static_cast<std::size_t>(posto[static_cast<std::size_t>(interno[static_cast<std::size_t>(gp)])]++)] =
                    static_cast<int>(6 * e) + p;
        }
    return r;
}

} // namespace

std::size_t& FattoreEsteso::MemoriaMassima() {
    static std::size_t massima = std::numeric_limits<std::size_t>::max();
    return massima;
}

bool& FattoreEsteso::Guasta() {
    static bool guasta = false;
    return guasta;
}

// What the system can give without swapping (MemAvailable); where it does
// not tell, the pages it calls free. A system promises more than it has,
// and ends the process that touches what it lacks.
std::size_t FattoreEsteso::MemoriaLibera() {
    std::size_t libera = std::numeric_limits<std::size_t>::max();
    bool letta = false;
    if (std::FILE* f = std::fopen("/proc/meminfo", "r")) {
        char riga[256];
        unsigned long long kb = 0;
        while (std::fgets(riga, sizeof riga, f))
            if (std::sscanf(riga, "MemAvailable: %llu kB", &kb) == 1) {
                libera = static_cast<std::size_t>(std::min<unsigned long long>(kb, std::numeric_limits<std::size_t>::max() / 1024) * 1024);
                letta = true;
                break;
            }
        std::fclose(f);
    }
    if (!letta) {
        const long pagine = sysconf(_SC_AVPHYS_PAGES), dimensione = sysconf(_SC_PAGESIZE);
        if (pagine > 0 && dimensione > 0 && static_cast<unsigned long>(pagine) < std::numeric_limits<std::size_t>::max() / static_cast<unsigned long>(dimensione))
            libera = static_cast<std::size_t>(pagine) * static_cast<std::size_t>(dimensione);
    }
    return libera / 4 * 3;
}

// A factor of n rows of kd + 1 terms, two doubles each, beyond the memory
// a factor may take with `resa` bytes given back first.
static bool TroppoGrande(int n, int kd, std::size_t resa = 0) {
    const std::size_t libera = FattoreEsteso::MemoriaLibera();
    const std::size_t tetto = std::min(FattoreEsteso::MemoriaMassima(), libera > std::numeric_limits<std::size_t>::max() - resa ? libera : libera + resa);
    return n > 0 && 2 * sizeof(double) * (static_cast<std::size_t>(kd) + 1) > tetto / static_cast<std::size_t>(n);
}

bool FattoreEsteso::Entra(const SistemaGlobale& MK, std::size_t resa) { return !TroppoGrande(MK.nGdl(), MK.Banda(), resa); }

bool FattoreEsteso::Costruisci(int TipoAnal, const SistemaGlobale& MK) {
    if (Guasta() || TroppoGrande(MK.nGdl(), MK.Banda())) return false;
    accuratezza::ModelloRaffinato m(MK.nGdl(), 0, false);
    m.Assembla(TipoAnal);
    ListaNodi().InserisciVincoli(m, false);
    // The elements' nodes and matrices are all the factor reads: Completa's
    // end-force matrices are not made.
    return Costruisci(m, MK);
}

bool FattoreEsteso::Costruisci(const accuratezza::ModelloRaffinato& m, const SistemaGlobale& MK) {
    inerzia_ = Inerzia{};
    n_ = MK.nGdl();
    kd_ = MK.Banda();
    Libera();
    interno_.assign(static_cast<std::size_t>(n_), 0);
    if (m.DaDeformazione() || n_ != m.n() || n_ < 1) return false;
    for (int g = 0; g < n_; ++g) interno_[static_cast<std::size_t>(g)] = MK.GdlInterno(g + 1) - 1;
    const std::size_t ld = static_cast<std::size_t>(kd_) + 1;
    // Twice the double band's room: a model too large for it keeps the
    // verdict it had.
    if (TroppoGrande(n_, kd_)) return false;
    // Each row is summed and factored in a buffer, then written once: the
    // factor's blocks are neither zeroed nor added into term by term (both
    // cost more than the factor's own sums on a large frame).
    const VociRighe voci = VociPerRiga(m, interno_);
    std::vector<char> fissa(static_cast<std::size_t>(n_), 0); // band row -> restrained
    for (int g = 0; g < n_; ++g)
        if (m.Vincolato(g)) fissa[static_cast<std::size_t>(interno_[static_cast<std::size_t>(g)])] = 1;
    try {
        alto_ = BloccoGrande(ld * static_cast<std::size_t>(n_) * sizeof(double));
        basso_ = BloccoGrande(ld * static_cast<std::size_t>(n_) * sizeof(double));
        PrecaricaMemoriaGrande(alto_.data(), alto_.size());
        PrecaricaMemoriaGrande(basso_.data(), basso_.size());
    } catch (const std::bad_alloc&) {
        Libera();
        return false;
    }
    double *const alto = Alto(), *const basso = Basso();
    const auto& el = m.Elementi();
    // L D L^T row by row: each term of row i a sum of products of row i's
    // and row j's terms, side by side in memory and summed in registers (a
    // sum updated in memory term by term cost a store and a load in
    // extended precision each). Row i first holds its terms of A (each
    // element's in the order of the elements), then u_j = l_ij d_j, then
    // l_ij. The pivot's sign is trusted against what its sum holds beside
    // it (|d_i| + sum_j |u_j l_ij|: SegnoFidato).
    std::vector<long double> riga(ld);
    for (int i = 0; i < n_; ++i) {
        const int lo = std::max(0, i - kd_), largo = i - lo;
        const std::size_t t0 = Posto(i, lo);
        std::fill(riga.begin(), riga.begin() + largo + 1, 0.0L);
        for (int v = voci.inizio[static_cast<std::size_t>(i)]; v < voci.inizio[static_cast<std::size_t>(i) + 1]; ++v) {
            const int e = voci.voci[static_cast<std::size_t>(v)];
            const std::size_t ee = static_cast<std::size_t>(e / 6);
            const int p = e % 6;
            const double(&K)[6][6] = m.K(ee);
            for (int q = 0; q < 6; ++q) {
                const int gq = el[ee].Gdl(q) - 1;
                if (m.Vincolato(gq)) continue;
                const int iq = interno_[static_cast<std::size_t>(gq)];
                if (i < iq || i - iq > kd_) continue; // the lower triangle; the band holds every term
                riga[static_cast<std::size_t>(iq - lo)] += K[p][q];
            }
        }
        // A restrained freedom's row and column are the identity's.
        if (fissa[static_cast<std::size_t>(i)]) riga[static_cast<std::size_t>(largo)] = 1;
        const auto ri = [&riga](int q) { return riga[static_cast<std::size_t>(q)]; };
        for (int j = lo; j < i; ++j) {
            const double *a = alto + Posto(j, lo), *b = basso + Posto(j, lo);
            const auto rj = [a, b](int q) { return Esteso(a, b, static_cast<std::size_t>(q)); };
            riga[static_cast<std::size_t>(j - lo)] -= Prodotto(ri, rj, j - lo);
        }
        long double d = riga[static_cast<std::size_t>(largo)], cancellato = 0;
        for (int j = lo; j < i; ++j) {
            const long double u = riga[static_cast<std::size_t>(j - lo)];
            const long double l = u / Esteso(alto, basso, Posto(j, j));
            riga[static_cast<std::size_t>(j - lo)] = l;
            d -= u * l;
            cancellato += std::fabs(u * l);
        }
        riga[static_cast<std::size_t>(largo)] = d;
        if (!(d != 0) || !std::isfinite(static_cast<double>(d))) {
            inerzia_.Affidabile = false;
            Libera();
            return false;
        }
        if (d < 0) ++inerzia_.Negativi;
        if (!SegnoFidato(d, std::fabs(d) + cancellato, kd_ + 2)) inerzia_.Affidabile = false;
        for (int q = 0; q <= largo; ++q) Dividi(riga[static_cast<std::size_t>(q)], alto, basso, t0 + static_cast<std::size_t>(q));
    }
    return true;
}

void FattoreEsteso::Libera() {
    alto_ = BloccoGrande();
    basso_ = BloccoGrande();
}

void FattoreEsteso::Risolvi(double* x, int k, const std::vector<bool>& attive) const {
    const std::size_t nn = static_cast<std::size_t>(n_);
    // The columns together, each row's m values side by side, in two
    // doubles as the factor.
    std::vector<std::size_t> colonne;
    for (int c = 0; c < k; ++c)
        if (attive.empty() || attive[static_cast<std::size_t>(c)]) colonne.push_back(static_cast<std::size_t>(c));
    const std::size_t m = colonne.size();
    if (m == 0) return;
    // Each term of the work columns is written here before it is read.
    if (y1_.size() < nn * m) {
        y1_.resize(nn * m);
        y2_.resize(nn * m);
    }
    std::vector<double>&y1 = y1_, &y2 = y2_;
    for (std::size_t a = 0; a < m; ++a) {
        const double* xc = x + colonne[a] * nn;
        for (std::size_t g = 0; g < nn; ++g) {
            const std::size_t t = static_cast<std::size_t>(interno_[g]) * m + a;
            y1[t] = xc[g];
            y2[t] = 0;
        }
    }
    const double *L1 = Alto(), *L2 = Basso();
    // L z = y, row by row; then D.
    for (int i = 0; i < n_; ++i) {
        const int lo = std::max(0, i - kd_);
        const double *a1 = L1 + Posto(i, lo), *a2 = L2 + Posto(i, lo);
        const auto ri = [a1, a2](int q) { return Esteso(a1, a2, static_cast<std::size_t>(q)); };
        for (std::size_t a = 0; a < m; ++a) {
            const std::size_t o = static_cast<std::size_t>(lo) * m + a, t = static_cast<std::size_t>(i) * m + a;
            const auto ya = [&y1, &y2, o, m](int q) { return Esteso(y1.data(), y2.data(), o + static_cast<std::size_t>(q) * m); };
            Dividi(Esteso(y1.data(), y2.data(), t) - Prodotto(ri, ya, i - lo), y1.data(), y2.data(), t);
        }
    }
    for (int i = 0; i < n_; ++i) {
        const long double d = Esteso(L1, L2, Posto(i, i));
        for (std::size_t a = 0; a < m; ++a) {
            const std::size_t t = static_cast<std::size_t>(i) * m + a;
            Dividi(Esteso(y1.data(), y2.data(), t) / d, y1.data(), y2.data(), t);
        }
    }
    // L^T x = z, each x_j a sum in registers of the terms of column j, kd
    // apart in the rows below (their lines stay cached from one j to the
    // next). Every eighth column the lines of the eighth column on are
    // asked ahead, a line of each row: a walk kd terms apart goes
    // unforeseen, and waiting on each line cost twice the sums.
    const std::size_t passo = static_cast<std::size_t>(kd_); // row i + 1, column j, from row i, column j
    for (int j = n_ - 2; j >= 0; --j) {
        const int hi = std::min(n_ - 1, j + kd_);
        if (hi <= j) continue;
        const double *a1 = L1 + Posto(j + 1, j), *a2 = L2 + Posto(j + 1, j);
#if defined(__GNUC__)
        if (j % 8 == 0 && j >= 8)
            for (int q = 0; q < hi - j; ++q) {
                __builtin_prefetch(a1 + static_cast<std::size_t>(q) * passo - 8);
                __builtin_prefetch(a2 + static_cast<std::size_t>(q) * passo - 8);
            }
#endif
        const auto lj = [a1, a2, passo](int q) { return Esteso(a1, a2, static_cast<std::size_t>(q) * passo); };
        for (std::size_t a = 0; a < m; ++a) {
            const std::size_t o = static_cast<std::size_t>(j + 1) * m + a, t = static_cast<std::size_t>(j) * m + a;
            const auto ya = [&y1, &y2, o, m](int q) { return Esteso(y1.data(), y2.data(), o + static_cast<std::size_t>(q) * m); };
            Dividi(Esteso(y1.data(), y2.data(), t) - Prodotto(lj, ya, hi - j), y1.data(), y2.data(), t);
        }
    }
    for (std::size_t a = 0; a < m; ++a) {
        double* xc = x + colonne[a] * nn;
        for (std::size_t g = 0; g < nn; ++g) {
            const std::size_t t = static_cast<std::size_t>(interno_[g]) * m + a;
            xc[g] = static_cast<double>(Esteso(y1.data(), y2.data(), t));
        }
    }
}

} // namespace brumak
