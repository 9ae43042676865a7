/*
 * Edits a table of factors, load cases by combinations, held in Stato(). Carica copies the stored
 * count into n_, which then grows on its own until Conferma stores it with a rebuilt table.
 */
#include "results/CombinazioniCarico.h"

#include "common/FormatoNumeri.h"
#include "common/NumeriRegionali.h"
#include "model/StatoModello.h"

namespace brumak {

void LogicaCombinazioni::Carica() { n_ = std::max(0, Stato().nCombinazioni); }

int LogicaCombinazioni::CasiCarico() const { return std::max(0, Stato().nLoadCases); }

QString LogicaCombinazioni::NomeCaso(int r) const {
    const auto& nomi = Stato().NomiLoadCases;
    if (!nomi.Allocato() || r < nomi.LBound() || r > nomi.UBound()) return QString();
    return nomi(r);
}

QString LogicaCombinazioni::TestoFattore(int r, int c) const {
    const auto& s = Stato();
    const auto& t = s.FattoriCombinazioni;
    // The bounds are tested after Allocato, so an unallocated table is never asked for them.
    if (c > s.nCombinazioni || !t.Allocato() || r < t.LBound(1) || r > t.UBound(1) || c < t.LBound(2) ||
        c > t.UBound(2))
        return QString();
    return TestoRegionale(t(r, c));
}

void LogicaCombinazioni::Conferma(const std::function<QString(int, int)>& cella) const {
    auto& s = Stato();
    const int righe = CasiCarico();
    s.nCombinazioni = n_;
    if (n_ == 0 || righe == 0) {
        s.FattoriCombinazioni.Erase();
        return;
    }
    // Filled apart and moved in at the end, so the old factors stay in place while cella runs.
    Matrice<double> t(1, righe, 1, n_);
    for (int r = 1; r <= righe; ++r)
        for (int c = 1; c <= n_; ++c) t(r, c) = NumeroDaTesto(cella(r, c));
    s.FattoriCombinazioni = std::move(t);
}

} // namespace brumak
