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
