#include "solver/AccuratezzaInterna.h"

#include "solver/Accuratezza.h"

#include "common/DoppioDoppio.h"
#include "common/Gdl.h"
#include "common/Messaggi.h"
#include "model/Modello.h"
#include "model/MotoElemento.h"
#include "model/RigidezzaElemento.h"
#include "model/StatoModello.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <vector>

#include <QStringList>

namespace brumak::accuratezza {

// What rounding the model's terms to double leaves of each case, bounded.
// Each element term is off by eps of itself; on what makes the element's
// forces (its deformation; or its motion less its mean translation, which
// the rounded matrix still leaves without force: its translation columns
// are exact opposites) it gives the element forces s_e (global axes) at
// most w_e,p. To first order they move the displacements by
// dx = -K^-1 sum_e s_e and the end forces of element e by T' s_e + Kf T dx_e:
// a determinate frame's forces do not move at all, a stiff member's own
// terms mostly strain it alone. The error of quantity i (displacements and
// end forces over the case's scales) is at most sum_j |A_ij| w_j, A that
// map, and its spread, the terms' errors independent,
// sqrt(sum_j (A_ij w_j)^2). The row that reaches furthest is found by
// Hager's method (as LAPACK's condition estimators: A and A' alternately on
// sign vectors), every solve refined; the estimate is Deviazioni spreads of
// it, at most its bound. The same for every run of the model; no case
// changes another's.

// Rounds of Hager's method after the first row, each four solves: as
// LAPACK's estimators find, the row it settles on is mostly reached by the
// first or second (they allow five, for a norm's last digit; an estimate
// read against LimiteIncertezza wants its order).
constexpr int GiriHager = 2;

std::vector<double> StimaModello::Stima(const std::vector<double>& X1, const std::vector<double>& X2,
                                        const std::vector<bool>& stimare) {
    std::vector<double> stima(kk_, 0.0);
    quotaTermica_.assign(kk_, 0.0);
    if (std::find(stimare.begin(), stimare.end(), true) == stimare.end()) return stima;
    Sorgenti(X1, X2, stimare);
    std::vector<double> valore;
    std::vector<int> riga, dove;
    std::vector<bool> attiva = stimare;
    // A w: every source at its bound, one sign; its furthest quantity
    // is the first row tried.
    Applica(false, attiva, valore, riga);
    for (std::size_t c = 0; c < kk_; ++c)
        if (valore[c] == 0) attiva[c] = false;
    for (int giro = 0; giro < GiriHager; ++giro) {
        std::vector<double> somma;
        Riga(riga, attiva, somma, stima);
        // After the last round no row is tried again: what A sign(row)
        // would choose is of no use.
        if (giro + 1 == GiriHager) break;
        // A sign(row): the quantity it reaches furthest, the next row to try.
        Applica(true, attiva, valore, dove);
        bool ancora = false;
        for (std::size_t c = 0; c < kk_; ++c) {
            if (!attiva[c]) continue;
            if (dove[c] == riga[c] || valore[c] <= somma[c]) {
                attiva[c] = false;
            } else {
                riga[c] = dove[c];
                ancora = true;
            }
        }
        if (!ancora) break;
    }
    return stima;
}

// The deformation a source's bound is made from, to this of that bound: far
// below the single precision that holds it.
constexpr double PrecisioneLimiti = 1e-9;

// The sources' bounds w, per case estimated: eps of each term on what it
// acts. Held in single precision, as many as the elements' freedoms in
// each case: a bound wants its order, and single keeps it to 6e-8 in
// half the memory (an estimate's peak is that of the run).
void StimaModello::Sorgenti(const std::vector<double>& X1, const std::vector<double>& X2,
                            const std::vector<bool>& stimare) {
    posto_.assign(kk_, 0);
    std::size_t stimati = 0;
    for (std::size_t c = 0; c < kk_; ++c)
        if (stimare[c]) posto_[c] = stimati++;
    w_.assign(stimati * ne_ * 6, 0.0f);
    t_.clear();
    for (std::size_t c = 0; c < kk_ && m_.ConTermiche(); ++c)
        if (stimare[c] && m_.CasoRiscaldato(static_cast<int>(c))) t_.assign(stimati * ne_ * 3, 0.0f);
    const auto& el = m_.Elementi();
    for (std::size_t c = 0; c < kk_; ++c) {
        if (!stimare[c]) continue;
        for (std::size_t e = 0; e < ne_; ++e) {
            const DatiElemento& de = el[e];
            double a1[6], a2[6], b[6];
            ModelloRaffinato::Raccogli(de, X1.data() + c * nn_, X2.data() + c * nn_, a1, a2);
            // Kf's terms on the deformation less the temperature's
            // (what makes forces), and the turn's: twice eps of each
            // local term, carried to global axes.
            double d[6], wl[6], Kf[6][6];
            const CarichiPropri* p = m_.Propri(static_cast<int>(c), e);
            m_.Kf(de, Kf);
            DeformazionePerLimiti(Kf, m_.CordaDi(de), de.c, de.s, a1, a2, p ? p->termica : nullptr, PrecisioneLimiti, d);
            for (int r = 0; r < 6; ++r) {
                double v = 0;
                for (int q = 0; q < 6; ++q) v += std::abs(Kf[r][q]) * std::abs(d[q]);
                wl[r] = 2 * v;
            }
            // The geometric part's terms on the motion less its mean
            // translation, as the residual takes them.
            if (m_.Geometrica()) {
                double mr[6], dl[6];
                MotoRelativo(a1, a2, mr);
                InLocale(mr, de.c, de.s, dl);
                const double(&G)[6][6] = m_.G(e);
                for (int r = 0; r < 6; ++r) {
                    double v = 0;
                    for (int q = 0; q < 6; ++q) v += std::abs(G[r][q]) * std::abs(dl[q]);
                    wl[r] += 2 * m_.FattoreG() * v;
                }
            }
            // A heated element's deformation is its motion's less its
            // temperature's, each rounded before they cancel (its
            // direction, length and free elongation each off by eps of
            // themselves): a stiff member that lengthens freely makes
            // forces of that which its net deformation does not show.
            // A deformation it is, which the element's matrix turns into
            // forces in equilibrium: sources of their own (Termiche).
            if (p && !t_.empty())
                for (int k = 0; k < 3; ++k)
                    t_[PostoT(c, e, k)] = static_cast<float>(2 * Eps * std::abs(p->termica[TermineT(k)]));
            LimiteInGlobale(wl, de.c, de.s, b);
            for (int p = 0; p < 6; ++p) w_[Posto(c, e, p)] = static_cast<float>(Eps * b[p]);
        }
    }
}

// Those of element e in case c (one estimated).
void StimaModello::Sorgenti(std::size_t c, std::size_t e, double (&w)[6]) const {
    for (int p = 0; p < 6; ++p) w[p] = std::abs(w_[Posto(c, e, p)]);
}

// y = K^-1 rhs, with one correction unless the refinement showed the
// factor's plain solve close enough (`correggere_`). The columns attive
// marks; the others, of cases estimated no more, are neither solved nor
// read.
void StimaModello::Risolvi(const std::vector<bool>& attive) {
    y1_ = rhs_;
    MK_.Risolvi(y1_.data(), k_, n_, attive);
    y2_.assign(nn_ * kk_, 0.0);
    if (correggere_) Correggi(m_, MK_, rhs_, y1_, y2_, k_, attive);
}

// The sources of element e in case c at their bounds, with the signs the
// last row gave them (`segni`; every one positive without).
void StimaModello::Segnate(bool segni, std::size_t c, std::size_t e, double (&v)[6]) const {
    if (!segni) {
        Sorgenti(c, e, v);
        return;
    }
    for (int p = 0; p < 6; ++p) v[p] = w_[Posto(c, e, p)];
}

// The local end forces of element e's thermal sources in case c, each at
// its bound (signed as the last row left it where `segni`): Kf of the
// deformations they stand for. False where it has none.
bool StimaModello::Termiche(bool segni, std::size_t c, std::size_t e, double (&f)[6]) const {
    if (t_.empty()) return false;
    double t[3];
    bool qualcuna = false;
    for (int k = 0; k < 3; ++k) {
        const float v = t_[PostoT(c, e, k)];
        t[k] = segni ? v : std::abs(v);
        qualcuna = qualcuna || v != 0;
    }
    if (!qualcuna) return false;
    double Kf[6][6];
    m_.Kf(m_.Elementi()[e], Kf);
    for (int r = 0; r < 6; ++r) f[r] = Kf[r][2] * t[0] + Kf[r][3] * t[1] + Kf[r][5] * t[2];
    return true;
}

// A v over the case's scales (v the sources at their bounds, signed as the
// last row left them where `segni`): its largest quantity and where (0..n-1 a displacement,
// n + 6e + r an end force).
void StimaModello::Applica(bool segni, const std::vector<bool>& attiva,
                           std::vector<double>& valore, std::vector<int>& dove) {
    const auto& el = m_.Elementi();
    rhs_.assign(nn_ * kk_, 0.0);
    for (std::size_t c = 0; c < kk_; ++c)
        for (std::size_t e = 0; e < ne_ && attiva[c]; ++e) {
            double v[6], ft[6], Ft[6];
            Segnate(segni, c, e, v);
            if (Termiche(segni, c, e, ft)) {
                InGlobale(ft, el[e].c, el[e].s, Ft);
                for (int p = 0; p < 6; ++p) v[p] += Ft[p];
            }
            for (int p = 0; p < 6; ++p) {
                const int g = el[e].Gdl(p) - 1;
                if (!m_.Vincolato(g)) rhs_[c * nn_ + Indice(g)] -= v[p];
            }
        }
    Risolvi(attiva);
    valore.assign(kk_, 0.0);
    dove.assign(kk_, 0);
    for (std::size_t c = 0; c < kk_; ++c) {
        if (!attiva[c]) continue;
        const Scale& s = scale_[c];
        const std::size_t o = c * nn_;
        auto nota = [&](double q, int i) {
            if (q > valore[c]) valore[c] = q, dove[c] = i;
        };
        if (s.spostamenti > 0 && s.rotazioni > 0)
            for (int g = 0; g < n_; ++g) nota(std::abs(y1_[o + Indice(g)] + y2_[o + Indice(g)]) / s.Spostamento(g), g);
        if (!(s.forze > 0 && s.momenti > 0)) continue;
        for (std::size_t e = 0; e < ne_; ++e) {
            double f[6], sorgente[6], diretto[6], ft[6];
            m_.Forze(e, y1_.data() + o, y2_.data() + o, f, PrecisioneScale, -1);
            Segnate(segni, c, e, sorgente);
            InLocale(sorgente, el[e].c, el[e].s, diretto);
            if (Termiche(segni, c, e, ft))
                for (int r = 0; r < 6; ++r) diretto[r] += ft[r];
            for (int r = 0; r < 6; ++r)
                nota(std::abs(f[r] + diretto[r]) / s.Forza(r), n_ + static_cast<int>(6 * e) + r);
        }
    }
}

// Row i of A (riga, per active case), over w: the direct term of an end
// force, minus K^-1 C' e_i at each source's freedom. Its absolute sum
// (somma) and the estimate it gives (into stima); its signs, on the sources
// (Segnate).
void StimaModello::Riga(const std::vector<int>& riga, const std::vector<bool>& attiva, std::vector<double>& somma,
                        std::vector<double>& stima) {
    const auto& el = m_.Elementi();
    rhs_.assign(nn_ * kk_, 0.0);
    for (std::size_t c = 0; c < kk_; ++c) {
        if (!attiva[c]) continue;
        const std::size_t o = c * nn_;
        const Scale& s = scale_[c];
        const int i = riga[c];
        if (i < n_) {
            rhs_[o + Indice(i)] = 1.0 / s.Spostamento(i);
        } else {
            // C' e_i: the end force's row of Kf T, over its scale.
            const DatiElemento& e = el[Indice((i - n_) / 6)];
            const int r = (i - n_) % 6;
            const double a = 1.0 / s.Forza(r);
            double fl[6], F[6], Kf[6][6];
            m_.Kf(e, Kf);
            for (int t = 0; t < 6; ++t) fl[t] = Kf[r][t] * a;
            InGlobale(fl, e.c, e.s, F);
            for (int p = 0; p < 6; ++p) rhs_[o + Indice(e.Gdl(p) - 1)] += F[p];
        }
        for (std::size_t g = 0; g < nn_; ++g)
            if (m_.Vincolato(static_cast<int>(g))) rhs_[o + g] = 0.0;
    }
    Risolvi(attiva);
    somma.assign(kk_, 0.0);
    for (std::size_t c = 0; c < kk_; ++c) {
        if (!attiva[c]) continue;
        const std::size_t o = c * nn_;
        const int i = riga[c];
        // The direct term: the end force's local component of its own
        // element's source, T' row r.
        const bool forza = i >= n_;
        const std::size_t eRiga = forza ? Indice((i - n_) / 6) : 0;
        const int r = forza ? (i - n_) % 6 : 0;
        double quadrati = 0, sommaT = 0, quadratiT = 0;
        for (std::size_t e = 0; e < ne_; ++e) {
            double w[6];
            Sorgenti(c, e, w);
            for (int p = 0; p < 6; ++p) {
                const int g = el[e].Gdl(p) - 1;
                double a = -(y1_[o + Indice(g)] + y2_[o + Indice(g)]);
                if (forza && e == eRiga) {
                    double unita[6] = {}, locale[6];
                    unita[p] = 1;
                    InLocale(unita, el[e].c, el[e].s, locale);
                    a += locale[r] / scale_[c].Forza(r);
                }
                a *= w[p];
                somma[c] += std::abs(a);
                quadrati += a * a;
                // Its sign kept on the source itself, whose bound is its size.
                float& sorgente = w_[Posto(c, e, p)];
                sorgente = a < 0 ? -std::abs(sorgente) : std::abs(sorgente);
            }
            if (t_.empty()) continue;
            // The thermal sources: a unit deformation k makes the local
            // forces Kf(., k), in global axes at the element's freedoms.
            double Kf[6][6];
            bool letta = false;
            for (int k = 0; k < 3; ++k) {
                float& sorgente = t_[PostoT(c, e, k)];
                if (sorgente == 0) continue;
                if (!letta) m_.Kf(el[e], Kf), letta = true;
                const int q = TermineT(k);
                double fl[6], F[6];
                for (int r2 = 0; r2 < 6; ++r2) fl[r2] = Kf[r2][q];
                InGlobale(fl, el[e].c, el[e].s, F);
                double a = 0;
                for (int p = 0; p < 6; ++p) a -= (y1_[o + Indice(el[e].Gdl(p) - 1)] + y2_[o + Indice(el[e].Gdl(p) - 1)]) * F[p];
                if (forza && e == eRiga) a += Kf[r][q] / scale_[c].Forza(r);
                a *= std::abs(sorgente);
                somma[c] += std::abs(a);
                quadrati += a * a;
                sommaT += std::abs(a);
                quadratiT += a * a;
                sorgente = a < 0 ? -std::abs(sorgente) : std::abs(sorgente);
            }
        }
        // The thermal sources' share of this row's estimate: what it would
        // be without them, taken off.
        const double riga = std::min(somma[c], Deviazioni * std::sqrt(quadrati));
        const double senza = std::min(somma[c] - sommaT, Deviazioni * std::sqrt(std::max(0.0, quadrati - quadratiT)));
        if (riga >= stima[c]) quotaTermica_[c] = std::max(0.0, riga - senza);
        stima[c] = std::max(stima[c], std::min(somma[c], Deviazioni * std::sqrt(quadrati)));
    }
}

} // namespace brumak::accuratezza
