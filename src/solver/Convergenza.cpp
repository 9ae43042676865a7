#include "solver/Convergenza.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brumak {

namespace {

double Norma(const std::vector<double>& v) {
    double s = 0;
    for (double a : v) s += a * a;
    return std::sqrt(s);
}

double Prodotto(const double* a, const double* b, std::size_t n) {
    double s = 0;
    for (std::size_t i = 0; i < n; ++i) s += a[i] * b[i];
    return s;
}

} // namespace

// A converged pair's quotient equals its eigenvalue to about the square of
// its residual, while a false factor with the vector of a nearby mode is off
// by its own error, and the first term alone can pass it: a large K (a
// stiff structure's axial terms) makes a genuine library pair's residual
// 1e-5 and more, so that term cannot be tightened. The gap is measured
// against what rounding in the products can reach: a member made rigid by
// large numbers puts terms in K far larger than x'K x, and x'K x then
// carries their rounding, not the error of the mode. K is positive definite,
// so the quotient is stationary at an eigenvector and carries the square of
// the vector's error, where a Ritz value carries the error of the basis.
double Convergenza::Residuo(ProblemaAutovalori& P, const double* x, double& lambda, double* norme, double* incertezza) {
    const std::size_t n = static_cast<std::size_t>(P.n());
    std::vector<double> kx(n), bx(n);
    const FormeQuadratiche f = P.Prodotti(x, kx.data(), bx.data());
    const double scala = Norma(kx) + std::abs(lambda) * Norma(bx);
    for (std::size_t i = 0; i < n; ++i) bx[i] = kx[i] - lambda * bx[i];
    const double scostamento = Norma(bx);
    double r = scala > 0 ? scostamento / scala : (scostamento == 0 ? 0.0 : std::numeric_limits<double>::infinity());
    if (norme) *norme = r;
    if (!std::isfinite(r)) return r;
    // What the rounding of K x and lambda B x alone leaves in the first
    // term is no fault of the pair: a rigid member's terms, far larger than
    // the forces of a mode that moves it as a body, leave there more than
    // LimiteResiduo on the tallest frames, and no vector does better. A
    // mechanism that rounding alone holds has an eigenvalue that is all
    // rounding, and stays refused.
    if (r > LimiteRaffinamento && Incertezza(f, lambda) <= IncertezzaMassimaResiduo) {
        double kA = 0, bA = 0;
        P.NormeAssolute(x, kA, bA);
        const double arrotondamento =
            FattoreArrotondamentoResiduo * std::numeric_limits<double>::epsilon() * (kA + std::abs(lambda) * bA) / scala;
        r = std::max(r - arrotondamento, 0.0);
    }
    const double quoziente = f.aKa + std::abs(lambda) * f.aBa;
    const double scarto = quoziente > 0 ? std::abs(f.xKx - lambda * f.xBx) / quoziente : 0.0;
    const double residuo = std::max(r, PesoRayleigh * scarto);
    if (Passa(residuo) && f.xBx != 0 && std::isfinite(f.xKx / f.xBx)) lambda = f.xKx / f.xBx;
    if (incertezza) *incertezza = Incertezza(f, lambda);
    return residuo;
}

// A member made rigid by large numbers raises it by its factor in the modes
// that bend or stretch the members around it, not in the others.
double Convergenza::Incertezza(const FormeQuadratiche& f, double l) {
    if (!(f.xKx > 0)) return std::numeric_limits<double>::quiet_NaN();
    return std::numeric_limits<double>::epsilon() * (f.aKa + std::abs(l) * f.aBa) / f.xKx;
}

double Convergenza::Incertezza(ProblemaAutovalori& P, const double* x, double l) {
    const std::size_t n = static_cast<std::size_t>(P.n());
    std::vector<double> kx(n), bx(n);
    return Incertezza(P.Prodotti(x, kx.data(), bx.data()), l);
}

// With A = K - s B positive definite, the pencil's eigenvalues are
// s + 1 / nu for the eigenvalues nu of A^-1 B, which is self-adjoint in the
// inner product of A. For x, nu = x'B x / x'A x is its Rayleigh quotient
// there, t = B x - nu A x its residual, and eps^2 = t'A^-1 t / x'A x the
// residual's square in that norm: Kato and Temple bound the error of nu by
// eps^2 / delta, delta the distance to the nearest other eigenvalue. The
// norm of A^-1 weighs the residual's stiff components (a frame's axial
// forces) by their flexibility, which the plain 2-norm of Residuo does not:
// a library pair whose residual is 1e-6 may be exact to rounding here.
// t is formed before the solve, so the solve's own error scales eps^2
// rather than adding to it; the rounding of t itself adds a few eps of
// |B||x| + |nu| |A||x|, whose square is far below any uncertainty.
Convergenza::Intorno Convergenza::IntornoDellaRun(std::vector<double> valori, double sigma) {
    Intorno i;
    i.basso = sigma;
    // None found besides the pair: nothing known above it.
    i.alto = -std::numeric_limits<double>::infinity();
    for (double v : valori)
        if (std::isfinite(v)) i.alto = std::max(i.alto, v);
    i.valori = std::move(valori);
    return i;
}

double Convergenza::ErroreLimitato(ProblemaAutovalori& P, const double* x, const Intorno& vicini) {
    constexpr double nessuno = std::numeric_limits<double>::infinity();
    double s = 0;
    if (!P.FattoriDefiniti(s)) return nessuno;
    const std::size_t n = static_cast<std::size_t>(P.n());
    std::vector<double> kx(n), bx(n);
    const FormeQuadratiche f = P.Prodotti(x, kx.data(), bx.data());
    const double xAx = f.xKx - s * f.xBx;
    if (!(xAx > 0) || !(f.xBx != 0) || !std::isfinite(xAx)) return nessuno;
    const double nu = f.xBx / xAx;
    // The factors are positive definite: no eigenvalue lies in (0, s], and
    // those above s are the positive nu. The eigenvalues beyond the ends of
    // the interval vicini knows, at alto and above (infinite ones at nu 0,
    // those below 0 at nu below 0), lie at nu up to 1 / (alto - s); those
    // from s up to basso, when it is above s, at 1 / (basso - s) and more.
    // The gap is no wider than the distance to them (the highest mode a run
    // found has its end at itself).
    if (!(nu > 0)) return nessuno;
    double estremi = vicini.alto > s ? nu - 1 / (vicini.alto - s) : 0.0;
    if (vicini.basso > s) estremi = std::min(estremi, 1 / (vicini.basso - s) - nu);
    // t = B x - nu (K x - s B x), into bx; A^-1 t into kx.
    for (std::size_t i = 0; i < n; ++i) bx[i] = (1 + nu * s) * bx[i] - nu * kx[i];
    kx = bx;
    P.RisolviSpostato(kx.data());
    const double eps2 = std::abs(Prodotto(bx.data(), kx.data(), n)) / xAx;
    if (!std::isfinite(eps2)) return nessuno;
    const double eps = std::sqrt(eps2);
    // Within eps of nu lies an eigenvalue, whatever the others. With an end
    // of what is known within that reach, the eigenvalue there may be one
    // beyond it: eps itself is then the bound (the count check tells a mode
    // found for one it missed). Otherwise the gap is to the nearest other
    // eigenvalue outside the pair's own reach (those within eps of nu are
    // its cluster), and no farther than the ends.
    double erroreNu = eps;
    if (estremi > eps) {
        double delta = estremi;
        for (double v : vicini.valori) {
            if (!std::isfinite(v) || v == s) continue;
            const double d = std::abs(nu - 1 / (v - s));
            if (d > eps) delta = std::min(delta, d);
        }
        erroreNu = eps2 / delta;
    }
    if (!(erroreNu < nu)) return nessuno;
    // lambda - s = 1 / nu: its error over the eigenvalue's own size.
    const double lambda = s + 1 / nu;
    return erroreNu / (nu * (nu - erroreNu)) / std::abs(lambda);
}

// With the factors of K - s B held (positive definite), Kato and Temple's
// bound (ErroreLimitato) decides, at the cost of one solve: it holds
// whatever the residual's scaling, and on random pencils it stands within a
// few parts in a million of the true error. Without them, the error the
// residual leaves in the Rayleigh quotient is estimated as r^2 / g (g the
// relative distance to the nearest other eigenvalue), with no allowance
// over it: measured against |K x| + |lambda| |B x|, the residual fell short
// of the error by a third on a pencil of rigid links, and by five times on
// a random pencil spoilt along the mode beside it. So the estimate is the
// last word only for a pair that refinement could not better; the run
// refines a pair that only the estimate accepts (Buona). A library pair that
// never converged (a residual of 1e-3 beside a mode a hundredth away) is
// not good, whatever the residual test says.
Convergenza::Giudizio Convergenza::GiudicaArrotondamento(ProblemaAutovalori& P, const double* x, double l, double r,
                                                         const Intorno& vicini) {
    if (!Passa(r)) return Giudizio::Fuori;
    const double eta = Incertezza(P, x, l);
    const double limitato = ErroreLimitato(P, x, vicini);
    if (std::isfinite(limitato)) return limitato <= FattoreMargine * eta ? Giudizio::Limitato : Giudizio::Fuori;
    return ErroreStimato(l, r, vicini) <= FattoreMargine * eta ? Giudizio::Stimato : Giudizio::Fuori;
}

double Convergenza::ErroreStimato(double l, double r, const Intorno& vicini) {
    if (r == 0) return 0;
    double g = 1;
    // Eigenvalues within the residual's own reach are the pair's cluster (a
    // repeated eigenvalue): the distance that counts is to the others.
    for (double v : vicini.valori) {
        if (!std::isfinite(v) || v == 0) continue;
        const double d = std::abs(l - v) / std::max(std::abs(l), std::abs(v));
        if (d > r) g = std::min(g, d);
    }
    // Beyond the ends of what is known an eigenvalue may stand as near as
    // they are, or within the residual's reach (the highest mode found):
    // the estimate is then the residual itself.
    auto estremo = [&](double distanza, double e) {
        if (distanza == std::numeric_limits<double>::infinity()) return; // nothing beyond that end
        const double d = std::isfinite(e) ? distanza / std::max(std::abs(l), std::abs(e)) : distanza;
        g = std::min(g, std::max(d, r));
    };
    estremo(vicini.alto - l, vicini.alto);
    estremo(l - vicini.basso, vicini.basso);
    return r * r / g;
}

// A converged pair is judged by the gaps the run knows: to the other modes
// found, and down to the shift. Above the highest mode found no count has
// looked, and taking the residual itself as the gap there (as for a weak
// pair) would send every run's last mode to a refinement's factorisation;
// an eigenvalue unseen next to it leaves the quotient within the residual,
// 1e-8, of an eigenvalue, far within the count's margin (1e-6 at least).
bool Convergenza::Buona(ProblemaAutovalori& P, const double* x, double l, double r, const Intorno& vicini,
                        double incertezza) {
    if (r <= TolleranzaLibreria) {
        Intorno noti = vicini;
        noti.alto = std::numeric_limits<double>::infinity();
        // The uncertainty is at least u (|x|'|K||x| >= x'K x): an estimate
        // below that, as a converged pair's mostly is, needs no products.
        const double stima = ErroreStimato(l, r, noti);
        if (stima <= FattoreStimaConvergente * std::numeric_limits<double>::epsilon() ||
            stima <= FattoreStimaConvergente * (std::isfinite(incertezza) ? incertezza : Incertezza(P, x, l)))
            return true;
    }
    return !Debole(r) && GiudicaArrotondamento(P, x, l, r, vicini) == Giudizio::Limitato;
}

double Convergenza::SpostamentoSotto(double l, int prova) {
    return l * (1 - ScostamentoSpostamento * std::pow(CrescitaScostamento, prova));
}

bool Convergenza::CopiaDiUnModo(ProblemaAutovalori& P, const double* x, double l, const Matrice<double>& V, int m) {
    const std::size_t n = static_cast<std::size_t>(P.n());
    std::vector<double> kx(n), bx(n), kv(n), bv(n);
    const FormeQuadratiche fx = P.Prodotti(x, kx.data(), bx.data());
    if (!(fx.xKx > 0) || !std::isfinite(fx.xKx)) return true;
    const double etaX = Incertezza(fx, l);
    for (int j = 1; j <= m; ++j) {
        const double* v = V.data() + static_cast<std::ptrdiff_t>(j - 1) * static_cast<std::ptrdiff_t>(n);
        const FormeQuadratiche fv = P.Prodotti(v, kv.data(), bv.data());
        if (!(fv.xKx > 0)) continue; // a column no mode filled
        const double lv = fv.xBx != 0 ? fv.xKx / fv.xBx : std::numeric_limits<double>::infinity();
        const double etaV = Incertezza(fv, lv);
        const double distanza = std::abs(l - lv) / std::max(std::abs(l), std::abs(lv));
        // What the rounding of both leaves at their distance, with the
        // count's allowance over it.
        double limite = FattoreMargine * std::sqrt(etaX * etaV) / distanza;
        if (!(limite <= CosenoCopiaMassimo)) limite = CosenoCopiaMassimo;
        limite = std::max(limite, CosenoCopiaMinimo);
        const double coseno = std::abs(Prodotto(v, kx.data(), n)) / std::sqrt(fv.xKx * fx.xKx);
        if (!(coseno < limite)) return true;
    }
    return false;
}

// A count must stand further from the modes near it than their
// eigenvalues' own uncertainty.
double Convergenza::Margine(double x, const Vettore<double>& l, int k, const Vettore<double>& incertezze) {
    double m = MargineConteggio;
    if (incertezze.Allocato())
        for (int i = 1; i <= std::min(k, incertezze.UBound()); ++i)
            if (std::abs(l(i) - x) <= FinestraConteggio * std::abs(x)) m = std::max(m, FattoreMargine * incertezze(i));
    return m;
}

bool Convergenza::ConteggioFidato(const Inerzia& c, double margine) {
    return c.Affidabile && std::numeric_limits<double>::epsilon() * c.Crescita <= QuotaCrescitaConteggio * margine;
}

} // namespace brumak
