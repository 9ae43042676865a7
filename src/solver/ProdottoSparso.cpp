#include "solver/ProdottoSparso.h"

#include "solver/SecondoFilo.h"
#include "solver/SistemaGlobale.h"
#include "solver/SommaCompensata.h"

#include <algorithm>
#include <cmath>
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

ProdottoSparso::ProdottoSparso(const SistemaGlobale& MK, const std::vector<int>& gdl) {
    const int n = static_cast<int>(gdl.size());
    std::vector<int> ridotto(static_cast<std::size_t>(MK.nGdl()), -1);
    for (int r = 0; r < n; ++r) ridotto[static_cast<std::size_t>(gdl[static_cast<std::size_t>(r)] - 1)] = r;
    diagonale_.assign(static_cast<std::size_t>(n), 0.0);
    // A term of the band on the kept freedoms a < b; a diagonal term is added
    // to diagonale_ here, a removed freedom's term dropped: false for both.
    auto fuoriDiagonale = [&](int i, int j, double v, int& a, int& b) {
        a = ridotto[static_cast<std::size_t>(i - 1)];
        b = ridotto[static_cast<std::size_t>(j - 1)];
        if (a < 0 || b < 0) return false;
        if (a == b) {
            diagonale_[static_cast<std::size_t>(a)] += v;
            return false;
        }
        if (a > b) std::swap(a, b);
        return true;
    };
    if (MK.OrdineProgramma()) {
        // Band order is program order and the kept freedoms ascend: two reads
        // of the band in its own order, the first counting each row's terms,
        // the second putting them in place, with no scratch and no array
        // that grows (fresh memory costs a fault per page). The same terms in
        // the same order as the general way below.
        inizio_.assign(static_cast<std::size_t>(n) + 1, 0);
        MK.PerOgniTermine([&](int i, int j, double) {
            const int a = ridotto[static_cast<std::size_t>(i - 1)], b = ridotto[static_cast<std::size_t>(j - 1)];
            if (a >= 0 && b >= 0 && a != b) ++inizio_[static_cast<std::size_t>(std::min(a, b)) + 1];
        });
        for (int r = 0; r < n; ++r) inizio_[static_cast<std::size_t>(r) + 1] += inizio_[static_cast<std::size_t>(r)];
        colonna_.resize(static_cast<std::size_t>(inizio_[static_cast<std::size_t>(n)]));
        valore_.resize(colonna_.size());
        std::vector<int> prossimo(inizio_.begin(), inizio_.end() - 1);
        MK.PerOgniTermine([&](int i, int j, double v) {
            int a, b;
            if (!fuoriDiagonale(i, j, v, a, b)) return;
            const int q = prossimo[static_cast<std::size_t>(a)]++;
            colonna_[static_cast<std::size_t>(q)] = b;
            valore_[static_cast<std::size_t>(q)] = v;
        });
        dividi();
        return;
    }
    std::vector<std::pair<int, int>> posizioni;
    std::vector<double> valori;
    MK.PerOgniTermine([&](int i, int j, double v) {
        int a, b;
        if (!fuoriDiagonale(i, j, v, a, b)) return;
        posizioni.emplace_back(a, b);
        valori.push_back(v);
    });
    // Counting sort by row keeps the columns of each row in band order.
    inizio_.assign(static_cast<std::size_t>(n) + 1, 0);
    for (const auto& p : posizioni) ++inizio_[static_cast<std::size_t>(p.first) + 1];
    for (int r = 0; r < n; ++r) inizio_[static_cast<std::size_t>(r) + 1] += inizio_[static_cast<std::size_t>(r)];
    colonna_.resize(posizioni.size());
    valore_.resize(posizioni.size());
    std::vector<int> prossimo(inizio_.begin(), inizio_.end() - 1);
    for (std::size_t k = 0; k < posizioni.size(); ++k) {
        const int q = prossimo[static_cast<std::size_t>(posizioni[k].first)]++;
        colonna_[static_cast<std::size_t>(q)] = posizioni[k].second;
        valore_[static_cast<std::size_t>(q)] = valori[k];
    }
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
