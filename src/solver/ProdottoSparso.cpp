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
    if (MK.OrdineProgramma()) {
        // Band rows are program rows, and the kept freedoms ascend: the rows
        // come in order, each with its columns ascending, straight into place.
        // The same terms in the same order as the general way below.
        inizio_.assign(static_cast<std::size_t>(n) + 1, 0);
        colonna_.clear();
        valore_.clear();
        int rigaCorrente = -1;
        MK.PerOgniTermineRighe([&](int i, int j, double v) {
            if (v == 0.0) return;
            const int a = ridotto[static_cast<std::size_t>(i)], b = ridotto[static_cast<std::size_t>(j)];
            if (a < 0 || b < 0) return;
            if (a == b) {
                diagonale_[static_cast<std::size_t>(a)] += v;
                return;
            }
            for (; rigaCorrente < a; ++rigaCorrente)
                inizio_[static_cast<std::size_t>(rigaCorrente) + 1] = static_cast<int>(colonna_.size());
            colonna_.push_back(b);
            valore_.push_back(v);
        });
        for (; rigaCorrente < n; ++rigaCorrente)
            inizio_[static_cast<std::size_t>(rigaCorrente) + 1] = static_cast<int>(colonna_.size());
        colonna_.shrink_to_fit();
        valore_.shrink_to_fit();
        return;
    }
    std::vector<std::pair<int, int>> posizioni;
    std::vector<double> valori;
    MK.PerOgniTermine([&](int i, int j, double v) {
        const int a = ridotto[static_cast<std::size_t>(i - 1)], b = ridotto[static_cast<std::size_t>(j - 1)];
        if (a < 0 || b < 0) return;
        if (a == b) {
            diagonale_[static_cast<std::size_t>(a)] += v;
            return;
        }
        posizioni.emplace_back(std::min(a, b), std::max(a, b));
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
