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
    m.Completa({});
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
    try {
        alto_.assign(ld * static_cast<std::size_t>(n_), 0.0);
        basso_.assign(ld * static_cast<std::size_t>(n_), 0.0);
    } catch (const std::bad_alloc&) {
        Libera();
        return false;
    }
    auto aggiungi = [this](int i, int j, long double v) {
        const std::size_t t = Posto(i, j);
        Dividi(Esteso(alto_.data(), basso_.data(), t) + v, alto_.data(), basso_.data(), t);
    };
    const auto& el = m.Elementi();
    for (std::size_t e = 0; e < el.size(); ++e) {
        const double(&K)[6][6] = m.K(e);
        for (int p = 0; p < 6; ++p) {
            const int gp = el[e].Gdl(p) - 1;
            if (m.Vincolato(gp)) continue;
            const int ip = interno_[static_cast<std::size_t>(gp)];
            for (int q = 0; q < 6; ++q) {
                const int gq = el[e].Gdl(q) - 1;
                if (m.Vincolato(gq)) continue;
                const int iq = interno_[static_cast<std::size_t>(gq)];
                if (ip < iq || ip - iq > kd_) continue; // the lower triangle; the band holds every term
                aggiungi(ip, iq, K[p][q]);
            }
        }
    }
    for (int g = 0; g < n_; ++g)
        if (m.Vincolato(g)) {
            const int i = interno_[static_cast<std::size_t>(g)];
            alto_[Posto(i, i)] = 1, basso_[Posto(i, i)] = 0;
        }
    // L D L^T row by row: each term of row i a sum of products of row i's
    // and row j's terms, side by side in memory and summed in registers (a
    // sum updated in memory term by term cost a store and a load in
    // extended precision each). Row i first holds u_j = l_ij d_j, then
    // l_ij. The pivot's sign is trusted against what its sum holds beside
    // it (|d_i| + sum_j |u_j l_ij|: SegnoFidato).
    std::vector<long double> riga(ld);
    for (int i = 0; i < n_; ++i) {
        const int lo = std::max(0, i - kd_), largo = i - lo;
        const std::size_t t0 = Posto(i, lo);
        for (int q = 0; q <= largo; ++q) riga[static_cast<std::size_t>(q)] = Esteso(alto_.data(), basso_.data(), t0 + static_cast<std::size_t>(q));
        const auto ri = [&riga](int q) { return riga[static_cast<std::size_t>(q)]; };
        for (int j = lo; j < i; ++j) {
            const double *a = alto_.data() + Posto(j, lo), *b = basso_.data() + Posto(j, lo);
            const auto rj = [a, b](int q) { return Esteso(a, b, static_cast<std::size_t>(q)); };
            riga[static_cast<std::size_t>(j - lo)] -= Prodotto(ri, rj, j - lo);
        }
        long double d = riga[static_cast<std::size_t>(largo)], cancellato = 0;
        for (int j = lo; j < i; ++j) {
            const long double u = riga[static_cast<std::size_t>(j - lo)];
            const long double l = u / Esteso(alto_.data(), basso_.data(), Posto(j, j));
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
        for (int q = 0; q <= largo; ++q) Dividi(riga[static_cast<std::size_t>(q)], alto_.data(), basso_.data(), t0 + static_cast<std::size_t>(q));
    }
    return true;
}

void FattoreEsteso::Libera() {
    std::vector<double>().swap(alto_);
    std::vector<double>().swap(basso_);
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
    std::vector<double> y1(nn * m), y2(nn * m, 0.0);
    for (std::size_t a = 0; a < m; ++a) {
        const double* xc = x + colonne[a] * nn;
        for (std::size_t g = 0; g < nn; ++g) y1[static_cast<std::size_t>(interno_[g]) * m + a] = xc[g];
    }
    const double *L1 = alto_.data(), *L2 = basso_.data();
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
    // next).
    const std::size_t passo = static_cast<std::size_t>(kd_); // row i + 1, column j, from row i, column j
    for (int j = n_ - 2; j >= 0; --j) {
        const int hi = std::min(n_ - 1, j + kd_);
        if (hi <= j) continue;
        const double *a1 = L1 + Posto(j + 1, j), *a2 = L2 + Posto(j + 1, j);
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
