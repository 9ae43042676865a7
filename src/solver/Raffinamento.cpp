#include "solver/AutovaloriInterni.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brumak {
namespace autovalori {

void ContaRaffinata(StatoAutovalori& S) { ++S.Raffinate; }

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
        if (!(std::abs(lv - l) <= Convergenza::FinestraRaffinamento * std::abs(l))) continue;
        std::copy(v, v + n, vicini.data() + static_cast<std::ptrdiff_t>(nVicini++) * n);
    }
    // Each round shifts to the last quotient: a start far from the mode it
    // is drawn to (a library pair that came back as noise) settles in a few.
    for (int giro = 0; giro < 5; ++giro) {
        double sigma = l;
        bool fattorizzata = false;
        for (int prova = 0; prova < Convergenza::TentativiSpostamento && !fattorizzata; ++prova) {
            fattorizzata = Fattorizza(P, S, sigma);
            // Exactly on the eigenvalue: a little below it serves as well.
            if (!fattorizzata) sigma = Convergenza::SpostamentoSotto(l, prova);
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
        const bool fermo = std::abs(nuovo - l) <= Convergenza::AssestamentoRaffinamento * std::abs(nuovo);
        l = nuovo;
        if (fermo) break;
    }
    // Drawn to a mode kept already (nothing of its own was left in x): no mode.
    return !Convergenza::CopiaDiUnModo(P, x.data(), l, altri, m);
}

// A weak pair of a run beside the modes kept (columns 1..m of altri):
// refined as RaffinaSeMeglio does, (l, x, r) the refined pair's when taken.
// False when it is no mode: refinement failed, and the pair as it was is
// not as good as rounding allows.
bool RaffinaDebole(ProblemaAutovalori& P, StatoAutovalori& S, int mode, double sigma, double& l, double* x, double& r,
                   const Matrice<double>& altri, int m) {
    double l2 = l, r2 = Convergenza::Passa(r) ? r : std::numeric_limits<double>::infinity();
    switch (RaffinaSeMeglio(P, S, mode, sigma, l2, x, r2, altri, m)) {
    case Raffinamento::Preso:
        l = l2;
        r = r2;
        return true;
    case Raffinamento::GiaMigliore: return true;
    case Raffinamento::Fallito: break;
    }
    return Convergenza::EntroArrotondamento(P, x, l, r, Convergenza::IntornoDellaRun(AutovaloriColonne(P, altri, m), sigma));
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
// A weak pair whose refinement fails is kept only when it is as good as
// rounding allows (Convergenza::EntroArrotondamento): else its eigenvalue
// may be off by far more than rounding allows although its residual passes
// the test.
Raffinamento RaffinaSeMeglio(ProblemaAutovalori& P, StatoAutovalori& S, int mode, double sigma, double& l, double* x, double& r,
                             const Matrice<double>& altri, int m) {
    const int n = P.n();
    ContaRaffinata(S);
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
        const double rw = Convergenza::Residuo(P, w.data(), lw);
        if (passata > 0 && !(rw < r2)) break;
        z.swap(w);
        l2 = lw;
        r2 = rw;
        if (Convergenza::RaffinataAbbastanza(r2, Convergenza::Incertezza(P, z.data(), l2))) break;
    }
    if (!(r2 <= Convergenza::LimiteResiduo)) return Raffinamento::Fallito;
    // Rounding leaves the refined pair no better: the pair was as good.
    if (r2 > r) return Raffinamento::GiaMigliore;
    l = l2;
    r = r2;
    std::copy(z.begin(), z.end(), x);
    return Raffinamento::Preso;
}

// The weak pair (l, x, residual r) of a mode that an earlier run on the same
// problem kept as good (S.Certi, each taken once): that run's pair, when it
// is mostly the same mode (a K-cosine above CosenoCopiaMassimo, its
// eigenvalue within FinestraRaffinamento, on the same side of the shift) and
// passes as good here too, normalised as this run's library would. True
// when taken; (l, x, r) are then the earlier pair's.
bool DaUnModoCerto(ProblemaAutovalori& P, StatoAutovalori& S, std::vector<char>& usato, int mode, double sigma, double& l,
                   double* x, double& r, const Convergenza::Intorno& vicini) {
    const int n = P.n();
    std::vector<double> kx(static_cast<std::size_t>(n)), kv(kx.size());
    P.MoltiplicaK(x, kx.data());
    const double xKx = Prodotto(x, kx.data(), n);
    if (!(xKx > 0) || !std::isfinite(xKx)) return false;
    for (std::size_t c = 0; c < S.Certi.size(); ++c) {
        const ModoCerto& certo = S.Certi[c];
        if (usato[c] || !(std::abs(certo.lambda - l) <= Convergenza::FinestraRaffinamento * std::abs(l))) continue;
        if ((certo.lambda > sigma) != (l > sigma)) continue;
        P.MoltiplicaK(certo.x.data(), kv.data());
        const double vKv = Prodotto(certo.x.data(), kv.data(), n);
        if (!(vKv > 0)) continue;
        const double coseno = std::abs(Prodotto(certo.x.data(), kx.data(), n)) / std::sqrt(vKv * xKx);
        if (!Convergenza::CopiaCerta(coseno)) continue;
        std::vector<double> w = certo.x;
        double lw = certo.lambda;
        if (!NormalizzaComeLaLibreria(P, mode, w.data())) continue;
        const double rw = Convergenza::Residuo(P, w.data(), lw);
        if (!Convergenza::Buona(P, w.data(), lw, rw, vicini)) continue;
        usato[c] = 1;
        l = lw;
        r = rw;
        std::copy(w.begin(), w.end(), x);
        return true;
    }
    return false;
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
    // The eigenvalues of the other pairs that pass the residual test, and
    // what the run knows of those beside them.
    auto vicini = [&](int r) {
        std::vector<double> l;
        for (int q = 1; q <= righe; ++q)
            if (q != r && R(q, 2) <= Convergenza::LimiteResiduo) l.push_back(R(q, 1));
        return Convergenza::IntornoDellaRun(std::move(l), sigma);
    };
    // Good: a small residual, and one whose error in the eigenvalue is
    // within what rounding allows (a residual of 1e-6 beside a mode a
    // hundredth away may leave 1e-10, more than a soft mode's rounding).
    // A pair converged to the library's own tolerance is good: its error,
    // the residual's square, is far below any mode's rounding a hundredth away.
    std::vector<char> buoni(static_cast<std::size_t>(righe) + 1, 0);
    for (int r = 1; r <= righe; ++r)
        buoni[static_cast<std::size_t>(r)] = Convergenza::Buona(P, colonna(r), R(r, 1), R(r, 2), vicini(r),
                                                                R.UBound(2) >= 3 ? R(r, 3) : std::numeric_limits<double>::quiet_NaN());
    auto buono = [&](int r) { return buoni[static_cast<std::size_t>(r)] != 0; };
    std::vector<int> scartati;
    for (int r = 1; r <= righe; ++r) {
        if (buono(r) || !std::isfinite(R(r, 1)) || R(r, 1) == 0) continue;
        const double* x = colonna(r);
        if (std::any_of(x, x + n, [](double v) { return v != 0; })) scartati.push_back(r);
    }
    // The good pairs stay with the run's state for a later run on the same
    // problem (buckling's second): a weak pair of one of those modes takes
    // it instead of a refinement's new factorisation.
    auto conserva = [&](const std::vector<int>& presi) {
        if (!S.Certi.empty()) return;
        for (int r = 1; r <= righe; ++r)
            if (buono(r) || std::find(presi.begin(), presi.end(), r) != presi.end())
                S.Certi.push_back({R(r, 1), std::vector<double>(colonna(r), colonna(r) + n)});
    };
    if (scartati.empty()) {
        conserva({});
        return;
    }
    Matrice<double> altri(n, righe);
    int m = 0;
    for (int r = 1; r <= righe; ++r)
        if (buono(r)) std::copy(colonna(r), colonna(r) + n, altri.data() + static_cast<std::ptrdiff_t>(m++) * n);
    std::vector<int> rimasti, presi;
    std::vector<char> certoUsato(S.Certi.size(), 0);
    for (int r : scartati) {
        double l = R(r, 1), residuo = R(r, 2);
        if (!Convergenza::Passa(residuo)) residuo = std::numeric_limits<double>::infinity();
        if (DaUnModoCerto(P, S, certoUsato, mode, sigma, l, colonna(r), residuo, vicini(r))) {
            R(r, 1) = l;
            R(r, 2) = residuo;
            std::copy(colonna(r), colonna(r) + n, altri.data() + static_cast<std::ptrdiff_t>(m++) * n);
            continue;
        }
        const Raffinamento esito = RaffinaSeMeglio(P, S, mode, sigma, l, colonna(r), residuo, altri, m);
        if (esito == Raffinamento::Fallito) {
            if (Convergenza::EntroArrotondamento(P, colonna(r), R(r, 1), R(r, 2), vicini(r))) rimasti.push_back(r);
            else R(r, 2) = std::numeric_limits<double>::quiet_NaN();
            continue;
        }
        if (esito == Raffinamento::GiaMigliore) {
            rimasti.push_back(r);
            continue;
        }
        R(r, 1) = l;
        R(r, 2) = residuo;
        presi.push_back(r);
        std::copy(colonna(r), colonna(r) + n, altri.data() + static_cast<std::ptrdiff_t>(m++) * n);
    }
    conserva(presi);
    // A weak pair kept as it was (refinement did no better, or it was as
    // good as rounding allows) may be a copy of a mode kept meanwhile (a noisy pair refined onto it): mostly that mode, it is not kept twice,
    // and the count then finds the mode it stood for missing.
    for (int r : rimasti)
        if (R(r, 2) <= Convergenza::LimiteResiduo && Convergenza::CopiaCerta(CosenoKMassimo(P, colonna(r), altri, m)))
            R(r, 2) = std::numeric_limits<double>::quiet_NaN();
}

} // namespace autovalori
} // namespace brumak
