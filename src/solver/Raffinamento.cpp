#include "solver/AutovaloriInterni.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brumak::autovalori {

// How much of a mode kept x holds: the largest |v'K x| / sqrt(v'K v x'K x)
// over the columns v (1..m) of V with v'K v > 0; NaN when x'K x is 0.
namespace {

double CosenoKMassimo(ProblemaAutovalori& P, const double* x, const Matrice<double>& V, int m) {
    const int n = P.n();
    std::vector<double> kx(static_cast<std::size_t>(n)), kv(kx.size());
    P.MoltiplicaK(x, kx.data());
    const double xKx = Prodotto(x, kx.data(), n);
    double massimo = 0;
    for (int j = 1; j <= m; ++j) {
        const double* v = V.data() + static_cast<std::ptrdiff_t>(j - 1) * n;
        P.MoltiplicaK(v, kv.data());
        const double vKv = Prodotto(v, kv.data(), n);
        if (!(vKv > 0)) continue;
        const double c = std::abs(Prodotto(v, kx.data(), n)) / std::sqrt(vKv * xKx);
        if (!(c <= massimo)) massimo = c; // NaN stays
    }
    return massimo;
}

} // namespace

// Two modes of distinct eigenvalues are K-orthogonal, but what rounding
// leaves in each vector along the other is not: an error of relative size
// eta (u |x|'|K||x| / x'K x, the uncertainty of its eigenvalue) in the
// operator turns the vector towards a mode at relative distance g by about
// eta / g. A member made rigid by large numbers makes eta 1e-4 and more, and
// two genuine modes a few hundredths apart then show K-cosines above 1e-3.
// A copy is mostly the mode it copies; below this it is never one.
constexpr double CosenoCopiaMinimo = 1e-3;
constexpr double CosenoCopiaMassimo = 0.5;

// Whether x, a mode of eigenvalue l, is one of the modes kept (columns 1..m
// of V): its K-cosine with one of them above what the rounding of both
// leaves at their distance (FattoreMargine times over, between
// CosenoCopiaMinimo and CosenoCopiaMassimo). True when x'K x is not positive.
bool CopiaDiUnModo(ProblemaAutovalori& P, const double* x, double l, const Matrice<double>& V, int m) {
    const int n = P.n();
    std::vector<double> kx(static_cast<std::size_t>(n)), bx(kx.size()), kv(kx.size()), bv(kx.size());
    const FormeQuadratiche fx = P.Prodotti(x, kx.data(), bx.data());
    if (!(fx.xKx > 0) || !std::isfinite(fx.xKx)) return true;
    const double etaX = Incertezza(fx, l);
    for (int j = 1; j <= m; ++j) {
        const double* v = V.data() + static_cast<std::ptrdiff_t>(j - 1) * n;
        const FormeQuadratiche fv = P.Prodotti(v, kv.data(), bv.data());
        if (!(fv.xKx > 0)) continue; // a column no mode filled
        const double lv = fv.xBx != 0 ? fv.xKx / fv.xBx : std::numeric_limits<double>::infinity();
        const double etaV = Incertezza(fv, lv);
        const double distanza = std::abs(l - lv) / std::max(std::abs(l), std::abs(lv));
        double limite = FattoreMargine * std::sqrt(etaX * etaV) / distanza;
        if (!(limite <= CosenoCopiaMassimo)) limite = CosenoCopiaMassimo;
        limite = std::max(limite, CosenoCopiaMinimo);
        const double coseno = std::abs(Prodotto(v, kx.data(), n)) / std::sqrt(fv.xKx * fx.xKx);
        if (!(coseno < limite)) return true;
    }
    return false;
}

// Inverse iteration on K x = lambda B x from the estimate (l, x), shifted at
// the estimate and then at the improved eigenvalue: the stiff modes that the
// flexibility loses come back to full accuracy. 'altri' (columns 1..m) are
// modes refined already, which x is kept K-orthogonal to: two stiff modes
// close together each keep their own. False when no shift near l can be
// factorised or the iteration leaves nothing. The factors of K - sigma B are
// those of the last shift afterwards.
bool Raffina(ProblemaAutovalori& P, StatoAutovalori& S, double& l, std::vector<double>& x, const Matrice<double>& altri, int m) {
    const int n = P.n();
    std::vector<double> bx(x.size()), kx(x.size());
    // Only the modes of eigenvalues near l: the iteration damps the others
    // itself, and a K-projection on a soft mode whose stiff part is rounding
    // would put back into a stiff x what it takes out.
    Matrice<double> vicini(n, std::max(m, 1));
    int nVicini = 0;
    for (int j = 1; j <= m; ++j) {
        const double* v = altri.data() + static_cast<std::ptrdiff_t>(j - 1) * n;
        P.MoltiplicaK(v, kx.data());
        P.MoltiplicaB(v, bx.data());
        const double vBv = Prodotto(v, bx.data(), n);
        if (!(vBv != 0)) continue;
        const double lv = Prodotto(v, kx.data(), n) / vBv;
        if (!(std::abs(lv - l) <= FinestraRaffinamento * std::abs(l))) continue;
        std::copy(v, v + n, vicini.data() + static_cast<std::ptrdiff_t>(nVicini++) * n);
    }
    // Each round shifts to the last quotient: a start far from the mode it
    // is drawn to (a library pair that came back as noise) settles in a few.
    for (int giro = 0; giro < 5; ++giro) {
        double sigma = l;
        bool fattorizzata = false;
        for (int prova = 0; prova < 3 && !fattorizzata; ++prova) {
            fattorizzata = Fattorizza(P, S, sigma);
            // Exactly on the eigenvalue: a little below it serves as well.
            if (!fattorizzata) sigma = l * (1 - 1e-9 * std::pow(100.0, prova));
        }
        // Shifts next to an eigenvalue that cannot be factorised: the first
        // round's estimate gives none; a later one stands, still checked below.
        if (!fattorizzata) {
            if (giro == 0) return false;
            break;
        }
        for (int passo = 0; passo < 3; ++passo) {
            P.MoltiplicaB(x.data(), bx.data());
            P.RisolviSpostato(bx.data());
            x.swap(bx);
            OrtogonalizzaK(P, x.data(), vicini, nVicini);
            P.MoltiplicaK(x.data(), kx.data());
            const double xKx = Prodotto(x.data(), kx.data(), n);
            if (!(xKx > 0) || !std::isfinite(xKx)) return false;
            const double f = 1 / std::sqrt(xKx);
            for (double& v : x) v *= f;
        }
        P.MoltiplicaK(x.data(), kx.data());
        P.MoltiplicaB(x.data(), bx.data());
        const double xBx = Prodotto(x.data(), bx.data(), n);
        if (!(xBx != 0) || !std::isfinite(xBx)) return false;
        const double nuovo = Prodotto(x.data(), kx.data(), n) / xBx;
        const bool fermo = std::abs(nuovo - l) <= 1e-6 * std::abs(nuovo);
        l = nuovo;
        if (fermo) break;
    }
    // Drawn to a mode kept already (nothing of its own was left in x): no mode.
    return !CopiaDiUnModo(P, x.data(), l, altri, m);
}

// Whether the pair (l, x, residual r) is as good as rounding allows: the
// error its residual leaves in the Rayleigh quotient, at most about r^2 / g
// (g the relative distance to the nearest other eigenvalue, 'vicini'),
// within ten times the uncertainty of its eigenvalue, the count's margin.
// The bound is no looser than the error: with the residual measured
// against |K x| + |lambda| |B x| it fell short of it by a third on a pencil
// of rigid links, so any allowance over it keeps eigenvalues off by more
// than rounding allows. A pair so close to its mode that no shift
// beside it can be factorised is one; a library pair that never converged
// (a residual of 1e-3 beside a mode a hundredth away) is not, whatever the
// residual test says.
bool CoppiaEntroArrotondamento(ProblemaAutovalori& P, const double* x, double l, double r,
                               const std::vector<double>& vicini) {
    if (!(r <= LimiteResiduo)) return false;
    double g = 1;
    // Eigenvalues within the residual's own reach are the pair's cluster (a
    // repeated eigenvalue): the distance that counts is to the others.
    for (double v : vicini) {
        if (!std::isfinite(v) || v == 0) continue;
        const double d = std::abs(l - v) / std::max(std::abs(l), std::abs(v));
        if (d > r) g = std::min(g, d);
    }
    // The uncertainty is never below u: a converged pair needs no product.
    const double limite = FattoreMargine * g;
    if (r * r <= limite * std::numeric_limits<double>::epsilon()) return true;
    return r * r <= limite * Incertezza(P, x, l);
}

// The eigenvalues of the columns 1..m of V (their Rayleigh quotients).
std::vector<double> AutovaloriColonne(ProblemaAutovalori& P, const Matrice<double>& V, int m) {
    const int n = P.n();
    std::vector<double> l, kx(static_cast<std::size_t>(n)), bx(kx.size());
    for (int j = 1; j <= m; ++j) {
        const FormeQuadratiche f = P.Prodotti(V.data() + static_cast<std::ptrdiff_t>(j - 1) * n, kx.data(), bx.data());
        if (f.xBx != 0) l.push_back(f.xKx / f.xBx);
    }
    return l;
}

// Refines the pair (l, x, its residual r) as Raffina does and takes the
// result, normalised as the library's (mode 3: |x'B x| = 1; mode 4:
// x'K x = 1), when it passes the residual test and is no worse. A noisy
// estimate can be drawn across the run's shift sigma, to a mode the run did
// not ask for (a negative factor in place of a positive one): not taken.
// A weak pair whose refinement fails is kept only when its residual is
// within the rounding of its own products (CoppiaEntroArrotondamento): else its
// eigenvalue may be off by far more than rounding allows although its
// residual passes the test.
Raffinamento RaffinaSeMeglio(ProblemaAutovalori& P, StatoAutovalori& S, int mode, double sigma, double& l, double* x, double& r,
                             const Matrice<double>& altri, int m) {
    const int n = P.n();
    double l2 = l, r2 = std::numeric_limits<double>::infinity();
    std::vector<double> z(x, x + n);
    // Refinement stops when the quotient settles to 1e-6: from a pair with
    // no digit that may still leave its eigenvalue off by more than rounding
    // allows, and a second pass from the result takes it the rest.
    for (int passata = 0; passata < 3; ++passata) {
        std::vector<double> w = z;
        double lw = l2;
        if (!Raffina(P, S, lw, w, altri, m)) {
            if (passata == 0) return Raffinamento::Fallito;
            break;
        }
        if ((lw > sigma) != (l > sigma)) {
            if (passata == 0) return Raffinamento::Fallito;
            break;
        }
        if (!NormalizzaComeLaLibreria(P, mode, w.data())) {
            if (passata == 0) return Raffinamento::Fallito;
            break;
        }
        const double rw = Residuo(P, w.data(), lw);
        if (passata > 0 && !(rw < r2)) break;
        z.swap(w);
        l2 = lw;
        r2 = rw;
        if (r2 * r2 <= Incertezza(P, z.data(), l2)) break;
    }
    if (!(r2 <= LimiteResiduo)) return Raffinamento::Fallito;
    // Rounding leaves the refined pair no better: the pair was as good.
    if (r2 > r) return Raffinamento::GiaMigliore;
    l = l2;
    r = r2;
    std::copy(z.begin(), z.end(), x);
    return Raffinamento::Preso;
}

// The rows of R (1..righe) whose pair is weak (a residual above
// LimiteRaffinamento) or fails the residual test but holds an estimate, a
// finite eigenvalue and a vector: refined by inverse iteration near it,
// K-orthogonal to the pairs that are not weak, and tested again (sigma the
// run's shift, which refinement does not cross). A run shifted far from a
// mode (a stiff one beside the shift at 0, when a member is made rigid by
// large numbers) gives it to a few digits only.
void RaffinaCoppieDeboli(ProblemaAutovalori& P, StatoAutovalori& S, Matrice<double>& R, Matrice<double>& X, int righe, int mode,
                     double sigma) {
    const int n = P.n();
    const std::size_t nn = static_cast<std::size_t>(n);
    auto colonna = [&](int r) { return X.data() + static_cast<std::ptrdiff_t>(r - 1) * static_cast<std::ptrdiff_t>(nn); };
    // The eigenvalues of the other pairs that pass the residual test.
    auto vicini = [&](int r) {
        std::vector<double> l;
        for (int q = 1; q <= righe; ++q)
            if (q != r && R(q, 2) <= LimiteResiduo) l.push_back(R(q, 1));
        return l;
    };
    // Good: a small residual, and one whose error in the eigenvalue is
    // within what rounding allows (a residual of 1e-6 beside a mode a
    // hundredth away may leave 1e-10, more than a soft mode's rounding).
    // A pair converged to the library's own tolerance is good: its error,
    // the residual's square, is far below any mode's rounding a hundredth away.
    std::vector<char> buoni(static_cast<std::size_t>(righe) + 1, 0);
    for (int r = 1; r <= righe; ++r)
        buoni[static_cast<std::size_t>(r)] =
            R(r, 2) <= TolleranzaArpack ||
            (R(r, 2) <= LimiteRaffinamento && CoppiaEntroArrotondamento(P, colonna(r), R(r, 1), R(r, 2), vicini(r)));
    auto buono = [&](int r) { return buoni[static_cast<std::size_t>(r)] != 0; };
    std::vector<int> scartati;
    for (int r = 1; r <= righe; ++r) {
        if (buono(r) || !std::isfinite(R(r, 1)) || R(r, 1) == 0) continue;
        const double* x = colonna(r);
        if (std::any_of(x, x + n, [](double v) { return v != 0; })) scartati.push_back(r);
    }
    if (scartati.empty()) return;
    Matrice<double> altri(n, righe);
    int m = 0;
    for (int r = 1; r <= righe; ++r)
        if (buono(r)) std::copy(colonna(r), colonna(r) + n, altri.data() + static_cast<std::ptrdiff_t>(m++) * n);
    std::vector<int> rimasti;
    for (int r : scartati) {
        double l = R(r, 1), residuo = R(r, 2);
        if (!(residuo <= LimiteResiduo)) residuo = std::numeric_limits<double>::infinity();
        const Raffinamento esito = RaffinaSeMeglio(P, S, mode, sigma, l, colonna(r), residuo, altri, m);
        if (esito == Raffinamento::Fallito) {
            if (CoppiaEntroArrotondamento(P, colonna(r), R(r, 1), R(r, 2), vicini(r))) rimasti.push_back(r);
            else R(r, 2) = std::numeric_limits<double>::quiet_NaN();
            continue;
        }
        if (esito == Raffinamento::GiaMigliore) {
            rimasti.push_back(r);
            continue;
        }
        R(r, 1) = l;
        R(r, 2) = residuo;
        std::copy(colonna(r), colonna(r) + n, altri.data() + static_cast<std::ptrdiff_t>(m++) * n);
    }
    // A weak pair kept as it was (refinement did no better, or it was as
    // good as rounding allows) may be a copy of a mode kept meanwhile (a noisy pair refined onto it): mostly that mode, it is not kept twice,
    // and the count then finds the mode it stood for missing.
    for (int r : rimasti)
        if (R(r, 2) <= LimiteResiduo && CosenoKMassimo(P, colonna(r), altri, m) > 0.5)
            R(r, 2) = std::numeric_limits<double>::quiet_NaN();
}

} // namespace brumak::autovalori
