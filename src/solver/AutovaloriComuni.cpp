#include "solver/AutovaloriInterni.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace brumak {

StatoAutovalori::StatoAutovalori() = default;
StatoAutovalori::~StatoAutovalori() = default;

namespace autovalori {

bool Fattorizza(ProblemaAutovalori& P, StatoAutovalori& S, double sigma) {
    if (!P.FattorizzaSpostato(sigma)) return false;
    if (P.SpostatoDefinito() &&
        std::none_of(S.Conteggi.begin(), S.Conteggi.end(), [&](const auto& c) { return c.first == sigma; }))
        S.Conteggi.emplace_back(sigma, Inerzia{});
    return true;
}

double Norma(const VettoreGrande<double>& v) {
    double s = 0;
    for (double a : v) s += a * a;
    return std::sqrt(s);
}

// The residual of a pair: ||K x - lambda B x|| / (||K x|| + |lambda| ||B x||),
// or, when larger, PesoRayleigh times the gap between lambda and the
// Rayleigh quotient of x, |x'K x - lambda x'B x| / (|x|'|K||x| + |lambda| |x|'|B||x|).
// A converged pair's quotient equals its eigenvalue to about the square of
// its residual, while a false factor with the vector of a nearby mode is off
// by its own error, and the first term alone can pass it: a large K (a
// stiff structure's axial terms) makes a genuine library pair's residual
// 1e-5 and more, so that term cannot be tightened. The gap is measured
// against what rounding in the products can reach: a member made rigid by
// large numbers puts terms in K far larger than x'K x, and x'K x then
// carries their rounding, not the error of the mode.
// The first term counts only what exceeds the rounding of the products.
// A pair that passes takes the Rayleigh quotient as its eigenvalue: K is
// positive definite, so the quotient is stationary at an eigenvector and
// carries the square of the vector's error, where a Ritz value (or the
// reciprocal of a flexibility eigenvalue) carries the error of the whole
// basis. lambda is left as it is when the residual exceeds LimiteResiduo.
// 'norme', when given, takes the first term alone.
double Residuo(ProblemaAutovalori& P, const double* x, double& lambda, double* norme) {
    const std::size_t n = static_cast<std::size_t>(P.n());
    auto& kx = P.Lavoro().kx;
    auto& bx = P.Lavoro().bx;
    kx.resize(n);
    bx.resize(n);
    const FormeQuadratiche f = P.Prodotti(x, kx.data(), bx.data());
    const double scala = Norma(kx) + std::abs(lambda) * Norma(bx);
    for (std::size_t i = 0; i < n; ++i) bx[i] = kx[i] - lambda * bx[i];
    const double scostamento = Norma(bx);
    double r = scala > 0 ? scostamento / scala
                               : (scostamento == 0 ? 0.0 : std::numeric_limits<double>::infinity());
    if (norme) *norme = r;
    if (!std::isfinite(r)) return r;
    // What the rounding of K x and lambda B x alone leaves in the first
    // term is no fault of the pair: a rigid member's terms, far larger than
    // the forces of a mode that moves it as a body, leave there more than
    // LimiteResiduo on the tallest frames, and no vector does better. Only
    // what exceeds it counts, for a pair whose eigenvalue rounding leaves
    // standing (IncertezzaMassimaResiduo): a mechanism that rounding alone
    // holds has an eigenvalue that is all rounding, and stays refused.
    if (r > LimiteRaffinamento && Incertezza(f, lambda) <= IncertezzaMassimaResiduo) {
        double kA = 0, bA = 0;
        P.NormeAssolute(x, kA, bA);
        const double arrotondamento =
            FattoreArrotondamentoResiduo * std::numeric_limits<double>::epsilon() * (kA + std::abs(lambda) * bA) / scala;
        r = std::max(r - arrotondamento, 0.0);
    }
    const double xKx = f.xKx, xBx = f.xBx;
    const double quoziente = f.aKa + std::abs(lambda) * f.aBa;
    const double scarto = quoziente > 0 ? std::abs(xKx - lambda * xBx) / quoziente : 0.0;
    const double residuo = std::max(r, PesoRayleigh * scarto);
    if (residuo <= LimiteResiduo && xBx != 0 && std::isfinite(xKx / xBx)) lambda = xKx / xBx;
    return residuo;
}

// How far the eigenvalue l of the vector x can be trusted, relative: the
// rounding of K and B, u (|x|'|K||x| + |l| |x|'|B||x|), against x'K x. A
// member made rigid by large numbers raises it by its factor in the modes
// that bend or stretch the members around it, not in the others. NaN when
// x'K x is not positive.
double Incertezza(const FormeQuadratiche& f, double l) {
    if (!(f.xKx > 0)) return std::numeric_limits<double>::quiet_NaN();
    return std::numeric_limits<double>::epsilon() * (f.aKa + std::abs(l) * f.aBa) / f.xKx;
}

double Incertezza(ProblemaAutovalori& P, const double* x, double l) {
    const std::size_t n = static_cast<std::size_t>(P.n());
    std::vector<double> kx(n), bx(n);
    return Incertezza(P.Prodotti(x, kx.data(), bx.data()), l);
}

// x / sqrt(sum of B(i, i) x(i)^2).
void NormalizzaVettore(ProblemaAutovalori& P, double* x) {
    double s = 0;
    for (int i = 1; i <= P.n(); ++i) s += P.DiagonaleB(i) * x[i - 1] * x[i - 1];
    if (!(s > 0)) return;
    const double f = 1 / std::sqrt(s);
    for (int i = 0; i < P.n(); ++i) x[i] *= f;
}

double Prodotto(const double* a, const double* b, int n) {
    double s = 0;
    for (int i = 0; i < n; ++i) s += a[i] * b[i];
    return s;
}

// The order in which the library's run takes the eigenvalue l: mode 3 by
// 1/(l - sigma), mode 4 by l/(l - sigma), the largest first.
double ChiaveLibreria(double l, double sigma, int mode) {
    if (l == sigma) return std::numeric_limits<double>::infinity();
    return mode == 3 ? 1 / (l - sigma) : l / (l - sigma);
}

// Of the eigenvalues l(0..), the first nModi in the order the library's run
// takes them, as indices into l in ascending order of eigenvalue.
std::vector<int> SceltiComeLaLibreria(const std::vector<double>& l, int nModi, double sigma, int mode) {
    std::vector<int> scelti(l.size());
    std::iota(scelti.begin(), scelti.end(), 0);
    std::stable_sort(scelti.begin(), scelti.end(), [&](int a, int b) {
        return ChiaveLibreria(l[static_cast<std::size_t>(a)], sigma, mode) >
               ChiaveLibreria(l[static_cast<std::size_t>(b)], sigma, mode);
    });
    if (static_cast<int>(scelti.size()) > nModi) scelti.resize(static_cast<std::size_t>(std::max(nModi, 0)));
    std::stable_sort(scelti.begin(), scelti.end(),
                     [&](int a, int b) { return l[static_cast<std::size_t>(a)] < l[static_cast<std::size_t>(b)]; });
    return scelti;
}

// x K-orthogonal to the columns 1..m of V (twice over, for rounding).
void OrtogonalizzaK(ProblemaAutovalori& P, double* x, const Matrice<double>& V, int m) {
    const int n = P.n();
    std::vector<double> kv(static_cast<std::size_t>(n));
    for (int passata = 0; passata < 2; ++passata)
        for (int j = 1; j <= m; ++j) {
            const double* v = V.data() + static_cast<std::ptrdiff_t>(j - 1) * n;
            P.MoltiplicaK(v, kv.data());
            const double vKv = Prodotto(v, kv.data(), n);
            if (!(std::abs(vKv) > 0)) continue;
            const double c = Prodotto(x, kv.data(), n) / vKv;
            for (int i = 0; i < n; ++i) x[i] -= c * v[i];
        }
}

bool NormalizzaComeLaLibreria(ProblemaAutovalori& P, int mode, double* x) {
    const int n = P.n();
    std::vector<double> y(static_cast<std::size_t>(n));
    if (mode == 3) P.MoltiplicaB(x, y.data());
    else P.MoltiplicaK(x, y.data());
    const double norma = std::sqrt(std::abs(Prodotto(x, y.data(), n)));
    if (!(norma > 0)) return false;
    for (int i = 0; i < n; ++i) x[i] /= norma;
    return true;
}

} // namespace autovalori
} // namespace brumak
