#include "solver/AutovaloriInterni.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brumak {

namespace autovalori {

// Incertezza of each mode found (columns 1..k of X). Only the modes that a
// count stands near are measured (within FinestraConteggio of the largest
// eigenvalue or of sigma); the others are 0.
Vettore<double> Incertezze(ProblemaAutovalori& P, const Vettore<double>& l, const Matrice<double>& X, int k,
                           double sigma) {
    const int n = P.n();
    Vettore<double> eta(1, std::max(k, 1));
    double tau = 0;
    for (int j = 1; j <= k; ++j) tau = std::max(tau, l(j));
    auto vicino = [](double a, double b) { return std::abs(a - b) <= Convergenza::FinestraConteggio * std::abs(b); };
    std::vector<double> kx, bx;
    for (int j = 1; j <= k; ++j) {
        if (!vicino(l(j), tau) && !(sigma != 0 && vicino(l(j), sigma))) continue;
        kx.resize(static_cast<std::size_t>(n));
        bx.resize(kx.size());
        const FormeQuadratiche f = P.Prodotti(X.data() + static_cast<std::ptrdiff_t>(j - 1) * n, kx.data(), bx.data());
        const double e = Convergenza::Incertezza(f, l(j));
        if (std::isfinite(e)) eta(j) = e;
    }
    return eta;
}

namespace {

// A count of the eigenvalues below x (passo -1) or below a point beyond it
// (passo +1), for the check of the modes around x: counted at x, then
// further out by the margin (relative) while the count is in doubt, and by
// a pivoted factorisation when it stays so. A count taken already between
// half a margin inside x and a margin beyond serves as well (buckling's
// second run usually ends on the first one's last mode, to the last bits).
// False when no count can be trusted (the check then cannot judge); 'punto'
// the point counted at, 'negativi' the count.
bool NegativiAffidabili(ProblemaAutovalori& P, StatoAutovalori& S, double x, int passo, double margine, double& punto, int& negativi) {
    const double passoAssoluto = std::abs(x) * margine;
    const double da = x - passo * passoAssoluto / 2, a = x + passo * passoAssoluto;
    auto fidata = [&](const Inerzia& c) { return Convergenza::ConteggioFidato(c, margine); };
    for (const auto& [p, c] : S.Conteggi)
        if (fidata(c) && (passo > 0 ? p >= da && p <= a : p <= da && p >= a)) {
            punto = p;
            negativi = c.Negativi;
            return true;
        }
    for (int k = 0; k < 4; ++k) {
        punto = x + passo * k * passoAssoluto;
        auto trovato = std::find_if(S.Conteggi.begin(), S.Conteggi.end(), [&](const auto& e) { return e.first == punto; });
        Inerzia c;
        if (trovato != S.Conteggi.end()) {
            c = trovato->second;
        } else {
            c = P.ContaNegativi(punto);
            S.Conteggi.emplace_back(punto, c);
        }
        if (fidata(c)) {
            negativi = c.Negativi;
            return true;
        }
    }
    punto = x;
    const Inerzia c = P.ContaNegativiPivotato(punto);
    if (!fidata(c)) return false;
    S.Conteggi.emplace_back(punto, c);
    negativi = c.Negativi;
    return true;
}

} // namespace

} // namespace autovalori

using namespace autovalori;

int ModiMancanti(ProblemaAutovalori& P, const Vettore<double>& Autovalori, int nTrovati, double sigma,
                 int nRichiesti, const Vettore<double>& incertezze) {
    StatoAutovalori S;
    return ModiMancanti(P, S, Autovalori, nTrovati, sigma, nRichiesti, incertezze);
}

int ModiMancanti(ProblemaAutovalori& P, StatoAutovalori& S, const Vettore<double>& Autovalori, int nTrovati,
                 double sigma, int nRichiesti, const Vettore<double>& incertezze) {
    if (!(sigma >= 0) || nTrovati < 1) return 0;
    // A run shifted away from 0 has not factorised K itself yet.
    if (!P.KDefinita()) Fattorizza(P, S, 0);
    if (!P.KDefinita()) return 0;
    double tau = -std::numeric_limits<double>::infinity();
    for (int i = 1; i <= nTrovati; ++i)
        if (Autovalori(i) > sigma && std::isfinite(Autovalori(i))) tau = std::max(tau, Autovalori(i));
    if (!std::isfinite(tau)) return 0;
    auto margineA = [&](double x) { return Convergenza::Margine(x, Autovalori, nTrovati, incertezze); };
    const double margine = margineA(tau), margineSigma = margineA(sigma);
    // Modes found in (da, a).
    auto trovati = [&](double da, double a) {
        int c = 0;
        for (int i = 1; i <= nTrovati; ++i) c += Autovalori(i) > da && Autovalori(i) < a;
        return c;
    };
    double giu = sigma, su = 0, meno = 0;
    // K positive definite: none below 0.
    int base = 0, sopra = 0, sotto = 0;
    if (sigma != 0 && !NegativiAffidabili(P, S, sigma, -1, margineSigma, giu, base)) return 0;
    if (!NegativiAffidabili(P, S, tau * (1 + margine), 1, margine, su, sopra)) return 0;
    const int contati = sopra - base;
    const int f = trovati(giu, su);
    if (contati == f) return 0;
    if (contati < f) return contati - f;
    if (nTrovati < nRichiesti) return contati - f;
    // As many as asked: those counted beyond may be the rest of a group
    // equal to the last one found; the count just below it decides.
    if (!NegativiAffidabili(P, S, tau * (1 - margine), -1, margine, meno, sotto)) return 0;
    return sotto - base - trovati(giu, meno);
}

} // namespace brumak
