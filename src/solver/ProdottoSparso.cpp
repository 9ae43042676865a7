#include "solver/ProdottoSparso.h"

#include "solver/SistemaGlobale.h"

#include <algorithm>
#include <utility>

namespace brumak {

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
}

void ProdottoSparso::Moltiplica(const double* x, double* y) const {
    const int n = static_cast<int>(diagonale_.size());
    for (int r = 0; r < n; ++r) y[r] = diagonale_[static_cast<std::size_t>(r)] * x[r];
    for (int r = 0; r < n; ++r) {
        const double xr = x[r];
        double yr = 0;
        for (int q = inizio_[static_cast<std::size_t>(r)]; q < inizio_[static_cast<std::size_t>(r) + 1]; ++q) {
            const int c = colonna_[static_cast<std::size_t>(q)];
            const double a = valore_[static_cast<std::size_t>(q)];
            yr += a * x[c];
            y[c] += a * xr;
        }
        y[r] += yr;
    }
}

} // namespace brumak
