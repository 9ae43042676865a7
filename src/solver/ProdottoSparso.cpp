#include "solver/ProdottoSparso.h"

#include "solver/SecondoFilo.h"
#include "solver/SistemaGlobale.h"
#include "solver/SommaCompensata.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

namespace brumak {


void ProdottoSparso::Forma(const double* x, double& xAx, double& assoluta) const {
    const int n = Ordine();
    // A plain sum first, with four sums side by side; the compensated one
    // only when its terms cancel to fewer digits than a double keeps beyond
    // a margin (a member made rigid by large numbers).
    double semplice[4] = {0, 0, 0, 0}, assolute[4] = {0, 0, 0, 0};
    for (int r = 0; r < n; ++r) {
        const double xr = x[r], a = diagonale_[static_cast<std::size_t>(r)];
        semplice[0] += a * xr * xr;
        assolute[0] += std::abs(a) * xr * xr;
        const int q0 = inizio_[static_cast<std::size_t>(r)], q1 = inizio_[static_cast<std::size_t>(r) + 1];
        for (int q = q0; q < q1; ++q) {
            const double t = valore_[static_cast<std::size_t>(q)] * (2 * xr) * x[colonna_[static_cast<std::size_t>(q)]];
            semplice[q & 3] += t;
            assolute[q & 3] += std::abs(t);
        }
    }
    assoluta = (assolute[0] + assolute[1]) + (assolute[2] + assolute[3]);
    xAx = (semplice[0] + semplice[1]) + (semplice[2] + semplice[3]);
    if (assoluta <= 1e6 * std::abs(xAx)) return;
    SommaCompensata somma[4];
    for (int r = 0; r < n; ++r) {
        const double xr = x[r];
        somma[0].AggiungiProdotto(diagonale_[static_cast<std::size_t>(r)], xr, xr);
        const int q0 = inizio_[static_cast<std::size_t>(r)], q1 = inizio_[static_cast<std::size_t>(r) + 1];
        const double x2 = 2 * xr; // exact
        for (int q = q0; q < q1; ++q)
            somma[q & 3].AggiungiProdotto(valore_[static_cast<std::size_t>(q)], x2, x[colonna_[static_cast<std::size_t>(q)]]);
    }
    SommaCompensata totale;
    for (const auto& c : somma) {
        totale.Aggiungi(1, c.s, 0);
        totale.e += c.e;
    }
    xAx = totale.Valore();
}

namespace {

// The upper band store read column by column for the kept freedoms.
struct LetturaBanda {
    const double* banda;
    int kd;
    const int* ridotto; // band position -> kept freedom, -1 when removed

    // Band column j: MK(i, j) at Colonna(j)[i], j - kd <= i <= j.
    const double* Colonna(int j) const {
        return banda + (static_cast<std::size_t>(j) + 1) * static_cast<std::size_t>(kd);
    }
    // f(a, b, v) for the non-zero terms v = MK(i, j) off the diagonal of
    // column j between kept freedoms, a = ridotto[i] and b = ridotto[j], in
    // ascending i. A frame's band is mostly zero: eight terms are tested at
    // once and skipped together.
    template <class F>
    void SopraDiagonale(int j, F&& f) const {
        const double* c = Colonna(j);
        const int b = ridotto[j];
        auto termine = [&](int i) {
            if (const int a = ridotto[i]; a >= 0 && b >= 0) f(a, b, c[i]);
        };
        int i = std::max(0, j - kd);
        for (; i + 8 <= j; i += 8) {
            std::uint64_t bit = 0;
            // Twice the bits drop the sign: zero exactly for +0 and -0.
            for (int k = 0; k < 8; ++k) bit |= std::bit_cast<std::uint64_t>(c[i + k]) << 1;
            if (bit == 0) continue;
            for (int k = i; k < i + 8; ++k)
                if (c[k] != 0.0) termine(k);
        }
        for (; i < j; ++i)
            if (c[i] != 0.0) termine(i);
    }
};

// Columns j0..j1-1: the diagonal of each kept freedom into diagonale, and
// one count per kept term off it for its row (the lower of its two kept
// freedoms r) in conta[r - base]. A removed freedom's column is read all
// the same (a restrained one is zero): reads that skipped one column in
// three took three times as long as reading them all in a stream.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
__attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#endif
void ContaTermini(const LetturaBanda& l, int j0, int j1, double* diagonale, int* conta, int base) {
    for (int j = j0; j < j1; ++j) {
        if (const int b = l.ridotto[j]; b >= 0) diagonale[b] = 0.0 + l.Colonna(j)[j];
        l.SopraDiagonale(j, [&](int a, int b, double) { ++conta[std::min(a, b) - base]; });
    }
}

// The same terms into place: row r's next one at prossimo[r - base].
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
__attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#endif
void RiempiTermini(const LetturaBanda& l, int j0, int j1, int* prossimo, int base, int* colonna, double* valore) {
    for (int j = j0; j < j1; ++j)
        l.SopraDiagonale(j, [&](int a, int b, double v) {
            const int q = prossimo[std::min(a, b) - base]++;
            colonna[q] = std::max(a, b);
            valore[q] = v;
        });
}

// Room for n values on whole huge pages when they fill half of one or
// more: the first touch is then one fault rather than one per 4 KiB page.
// On a virtual machine small faults cost microseconds each. The room beyond
// n is resident too, so smaller arrays stay in small pages: padding an
// eighth of a page to a whole one made the frame of 37 000 freedoms hold
// four times its terms (9 MB more in buckling, whose two matrices each have
// three such arrays) to save about a millisecond of faults.
template <class T>
void SuPagineGrandi(VettoreGrande<T>& v, std::size_t n) {
    constexpr std::size_t PaginaGrande = std::size_t{2} << 20;
    if (n * sizeof(T) >= PaginaGrande / 2) v.reserve(std::max(n, PaginaGrande / sizeof(T)));
}

} // namespace

ProdottoSparso::ProdottoSparso(const SistemaGlobale& MK, const std::vector<int>& gdl) {
    const int n = static_cast<int>(gdl.size()), nb = MK.nGdl();
    SuPagineGrandi(diagonale_, static_cast<std::size_t>(n));
    SuPagineGrandi(inizio_, static_cast<std::size_t>(n) + 1);
    diagonale_.assign(static_cast<std::size_t>(n), 0.0);
    inizio_.assign(static_cast<std::size_t>(n) + 1, 0);
    VettoreGrande<int> ridotto;
    SuPagineGrandi(ridotto, static_cast<std::size_t>(nb));
    ridotto.assign(static_cast<std::size_t>(nb), -1);
    for (int r = 0; r < n; ++r) {
        const int g = gdl[static_cast<std::size_t>(r)];
        ridotto[static_cast<std::size_t>(MK.OrdineProgramma() ? g - 1 : MK.GdlInterno(g) - 1)] = r;
    }
    const LetturaBanda banda{MK.StoreLettura(), MK.Banda(), ridotto.data()};
    // Two reads of the band in its own order, the first counting each row's
    // terms, the second putting them in place (no array that grows: fresh
    // memory costs a fault per page). Each row's terms come in band order.
    // A large band is read in two halves of its columns on two threads: a
    // row's terms from the first half go before those from the second,
    // which counts its rows apart from 'base' on (none of its terms has a
    // band position below meta - kd).
    constexpr std::size_t MinimoBanda = std::size_t{1} << 17;
    const bool due = nb >= 2 && static_cast<std::size_t>(nb) * static_cast<std::size_t>(banda.kd + 1) >= MinimoBanda;
    const int meta = due ? nb / 2 : nb;
    int base = n;
    if (due)
        for (int i = std::max(0, meta - banda.kd); i < nb; ++i)
            if (const int r = ridotto[static_cast<std::size_t>(i)]; r >= 0) base = std::min(base, r);
    VettoreGrande<int> seconda;
    SuPagineGrandi(seconda, static_cast<std::size_t>(n - base));
    seconda.assign(static_cast<std::size_t>(n - base), 0);
    int* const prima = inizio_.data() + 1;
    double* const diagonale = diagonale_.data();
    if (due)
        SecondoFilo::Condiviso().Insieme(
            [&]() noexcept { ContaTermini(banda, 0, meta, diagonale, prima, 0); },
            [&]() noexcept { ContaTermini(banda, meta, nb, diagonale, seconda.data(), base); });
    else
        ContaTermini(banda, 0, nb, diagonale, prima, 0);
    // Each half's first place in each row: prima[r] for the first half,
    // seconda[r - base] for the second. Once filled, prima[r] = inizio_[r + 1]
    // for the rows the second half has none of; the others take seconda's.
    int totale = 0;
    for (int r = 0; r < n; ++r) {
        const int p = prima[r];
        prima[r] = totale;
        totale += p;
        if (r >= base) {
            const int s = seconda[static_cast<std::size_t>(r - base)];
            seconda[static_cast<std::size_t>(r - base)] = totale;
            totale += s;
        }
    }
    SuPagineGrandi(colonna_, static_cast<std::size_t>(totale));
    SuPagineGrandi(valore_, static_cast<std::size_t>(totale));
    colonna_.resize(static_cast<std::size_t>(totale));
    valore_.resize(static_cast<std::size_t>(totale));
    int* const colonna = colonna_.data();
    double* const valore = valore_.data();
    if (due)
        SecondoFilo::Condiviso().Insieme(
            [&]() noexcept { RiempiTermini(banda, 0, meta, prima, 0, colonna, valore); },
            [&]() noexcept { RiempiTermini(banda, meta, nb, seconda.data(), base, colonna, valore); });
    else
        RiempiTermini(banda, 0, nb, prima, 0, colonna, valore);
    for (int r = base; r < n; ++r) prima[r] = seconda[static_cast<std::size_t>(r - base)];
    dividi();
}

void ProdottoSparso::dividi() {
    meta_ = 0;
    primaOltre_ = 0;
    oltre_.clear();
    // Below this a product takes microseconds: not worth a second thread.
    constexpr std::size_t MinimoTermini = std::size_t{1} << 16;
    const int n = Ordine();
    if (n < 2 || Termini() < MinimoTermini) return;
    // Row r holds its diagonal term and its own: the halves balance the terms read.
    const std::size_t meta = Termini() / 2;
    int p = 1;
    while (p < n - 1 && static_cast<std::size_t>(inizio_[static_cast<std::size_t>(p)]) + static_cast<std::size_t>(p) < meta) ++p;
    meta_ = p;
    int massima = p - 1;
    primaOltre_ = p;
    for (int r = p - 1; r >= 0; --r) {
        const int q0 = inizio_[static_cast<std::size_t>(r)], q1 = inizio_[static_cast<std::size_t>(r) + 1];
        if (q0 == q1) continue;
        const int c = *std::max_element(colonna_.begin() + q0, colonna_.begin() + q1);
        if (c >= p) {
            primaOltre_ = r;
            massima = std::max(massima, c);
        }
    }
    oltre_.assign(static_cast<std::size_t>(massima - p + 1), 0.0);
}

template <bool Assoluta>
double ProdottoSparso::righe(int r0, int r1, const double* x, double* y, double* oltre, int limite) const {
    // |x|'|A||x| of the rows' own terms: the diagonal once, every other term
    // twice (its mirror image is not read again).
    double assoluta = 0;
    for (int r = r0; r < r1; ++r) {
        const double a = diagonale_[static_cast<std::size_t>(r)];
        y[r] = a * x[r];
        if constexpr (Assoluta) assoluta += std::abs(a) * x[r] * x[r];
    }
    const int primaOltre = oltre ? primaOltre_ : r1;
    for (int r = r0; r < r1; ++r) {
        const double xr = x[r];
        double yr = 0, ar = 0;
        const int q0 = inizio_[static_cast<std::size_t>(r)], q1 = inizio_[static_cast<std::size_t>(r) + 1];
        if (r < primaOltre) {
            for (int q = q0; q < q1; ++q) {
                const int c = colonna_[static_cast<std::size_t>(q)];
                const double a = valore_[static_cast<std::size_t>(q)];
                yr += a * x[c];
                if constexpr (Assoluta) ar += std::abs(a * x[c]);
                y[c] += a * xr;
            }
        } else {
            for (int q = q0; q < q1; ++q) {
                const int c = colonna_[static_cast<std::size_t>(q)];
                const double a = valore_[static_cast<std::size_t>(q)];
                yr += a * x[c];
                if constexpr (Assoluta) ar += std::abs(a * x[c]);
                if (c < limite) y[c] += a * xr;
                else oltre[c - limite] += a * xr;
            }
        }
        y[r] += yr;
        if constexpr (Assoluta) assoluta += 2 * std::abs(xr) * ar;
    }
    return assoluta;
}

template <bool Assoluta>
double ProdottoSparso::prodotto(const double* x, double* y) const {
    const int n = Ordine();
    if (meta_ == 0) return righe<Assoluta>(0, n, x, y, nullptr, n);
    std::fill(oltre_.begin(), oltre_.end(), 0.0);
    double prima = 0, seconda = 0;
    SecondoFilo::Condiviso().Insieme(
        [&]() noexcept { prima = righe<Assoluta>(0, meta_, x, y, oltre_.data(), meta_); },
        [&]() noexcept { seconda = righe<Assoluta>(meta_, n, x, y, nullptr, n); });
    for (std::size_t i = 0; i < oltre_.size(); ++i) y[static_cast<std::size_t>(meta_) + i] += oltre_[i];
    return prima + seconda;
}

void ProdottoSparso::Moltiplica(const double* x, double* y) const { prodotto<false>(x, y); }

void ProdottoSparso::MoltiplicaAssoluta(const double* x, double* y) const {
    std::fill(y, y + Ordine(), 0.0);
    PerOgniTermine([&](int r, int c, double a) {
        const double m = std::abs(a);
        y[r] += m * std::abs(x[c]);
        if (c != r) y[c] += m * std::abs(x[r]);
    });
}

void ProdottoSparso::MoltiplicaForma(const double* x, double* y, double& xAx, double& assoluta) const {
    assoluta = prodotto<true>(x, y);
    const int n = Ordine();
    double s[4] = {0, 0, 0, 0};
    int r = 0;
    for (; r + 4 <= n; r += 4)
        for (int k = 0; k < 4; ++k) s[k] += x[r + k] * y[r + k];
    for (; r < n; ++r) s[0] += x[r] * y[r];
    xAx = (s[0] + s[1]) + (s[2] + s[3]);
    // The terms cancel to fewer digits than a double keeps beyond a margin:
    // summed again term by term, compensated.
    if (assoluta > 1e6 * std::abs(xAx)) Forma(x, xAx, assoluta);
}

} // namespace brumak
