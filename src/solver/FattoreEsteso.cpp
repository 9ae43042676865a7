#include "solver/FattoreEsteso.h"

#include "solver/AccuratezzaInterna.h"
#include "solver/SistemaGlobale.h"

#include "model/Modello.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <new>

namespace brumak {

namespace {

// A pivot whose sign is trusted lies above this many roundings of what
// cancelled in it (|a_jj| + sum_k l_jk^2 |d_k|) per term of its band: the
// factors are exact for A + E, |E| within about (band + 1) eps of those sums.
constexpr long double MarginePivot = 64;

} // namespace

bool FattoreEsteso::Costruisci(int TipoAnal, const SistemaGlobale& MK) {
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
    l_.clear();
    interno_.assign(static_cast<std::size_t>(n_), 0);
    if (m.DaDeformazione() || n_ != m.n() || n_ < 1) return false;
    for (int g = 0; g < n_; ++g) interno_[static_cast<std::size_t>(g)] = MK.GdlInterno(g + 1) - 1;
    const std::size_t ld = static_cast<std::size_t>(kd_) + 1;
    // Twice the double band's room: a model too large for it keeps the
    // verdict it had.
    try {
        l_.assign(ld * static_cast<std::size_t>(n_), 0.0L);
    } catch (const std::bad_alloc&) {
        l_.clear();
        return false;
    }
    auto termine = [&](int i, int j) -> long double& {
        return l_[static_cast<std::size_t>(j) * ld + static_cast<std::size_t>(i - j)];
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
                termine(ip, iq) += K[p][q];
            }
        }
    }
    for (int g = 0; g < n_; ++g)
        if (m.Vincolato(g)) termine(interno_[static_cast<std::size_t>(g)], interno_[static_cast<std::size_t>(g)]) = 1;
    // Right-looking L D L^T; cancellato[j] gathers what each pivot's sum
    // took away from it, for the trust of its sign.
    std::vector<long double> cancellato(static_cast<std::size_t>(n_));
    for (int j = 0; j < n_; ++j) cancellato[static_cast<std::size_t>(j)] = std::fabs(termine(j, j));
    const long double eps = std::numeric_limits<long double>::epsilon();
    for (int j = 0; j < n_; ++j) {
        const long double d = termine(j, j);
        if (!(d != 0) || !std::isfinite(static_cast<double>(d))) {
            inerzia_.Affidabile = false;
            l_.clear();
            return false;
        }
        if (d < 0) ++inerzia_.Negativi;
        if (!(std::fabs(d) > MarginePivot * (kd_ + 1) * eps * cancellato[static_cast<std::size_t>(j)])) inerzia_.Affidabile = false;
        const int fine = std::min(n_ - 1, j + kd_);
        for (int i = j + 1; i <= fine; ++i) termine(i, j) /= d;
        for (int c = j + 1; c <= fine; ++c) {
            const long double lc = termine(c, j) * d;
            if (lc == 0) continue;
            for (int i = c; i <= fine; ++i) termine(i, c) -= termine(i, j) * lc;
            cancellato[static_cast<std::size_t>(c)] += std::fabs(termine(c, j) * lc);
        }
    }
    return true;
}

void FattoreEsteso::Risolvi(double* x, int k, const std::vector<bool>& attive) const {
    const std::size_t ld = static_cast<std::size_t>(kd_) + 1, nn = static_cast<std::size_t>(n_);
    auto termine = [&](int i, int j) { return l_[static_cast<std::size_t>(j) * ld + static_cast<std::size_t>(i - j)]; };
    std::vector<long double> y(nn);
    for (int c = 0; c < k; ++c) {
        if (!attive.empty() && !attive[static_cast<std::size_t>(c)]) continue;
        double* xc = x + static_cast<std::size_t>(c) * nn;
        for (std::size_t g = 0; g < nn; ++g) y[static_cast<std::size_t>(interno_[g])] = xc[g];
        for (int j = 0; j < n_; ++j) {
            const long double v = y[static_cast<std::size_t>(j)];
            if (v == 0) continue;
            for (int i = j + 1; i <= std::min(n_ - 1, j + kd_); ++i) y[static_cast<std::size_t>(i)] -= termine(i, j) * v;
        }
        for (int j = 0; j < n_; ++j) y[static_cast<std::size_t>(j)] /= termine(j, j);
        for (int j = n_ - 1; j >= 0; --j) {
            long double v = y[static_cast<std::size_t>(j)];
            for (int i = j + 1; i <= std::min(n_ - 1, j + kd_); ++i) v -= termine(i, j) * y[static_cast<std::size_t>(i)];
            y[static_cast<std::size_t>(j)] = v;
        }
        for (std::size_t g = 0; g < nn; ++g) xc[g] = static_cast<double>(y[static_cast<std::size_t>(interno_[g])]);
    }
}

} // namespace brumak
