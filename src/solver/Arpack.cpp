#include "solver/Arpack.h"

#include "common/Messaggi.h"
#include "common/MessaggiLingua.h"
#include "solver/AutovaloriInterni.h"
#include "solver/Lapack.h"
#include "solver/SistemaGlobale.h"
#include "solver/ThreadBlas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <random>
#include <stdexcept>

namespace brumak {

using namespace autovalori;

int CalcolaNcv(int nMasse, int nev) {
    int s = 2 * nev + 1;
    if (s < 5) s = 5;
    if (s <= nev) s = nev + 1;
    return std::min(s, nMasse);
}

void ControllaNumeroModi(int& nModi, int nMasse, int& nev, int& ncv) {
    if (nModi < nMasse) return;
    const bool troppi = nModi > nMasse;
    nev = nMasse - 1;
    nModi = nMasse;
    ncv = CalcolaNcv(nMasse, nev);
    if (troppi) MsgBox(MsgNumeroModi(nMasse), vbInformation);
}

namespace {

// Values uniform in (-1, 1), as the library draws its own, from a generator
// of this unit (splitmix64): the same seed gives the same values on every
// machine and whatever ran before in the process.
class Casuali {
public:
    explicit Casuali(std::uint64_t seme) : stato_(seme) {}
    void Riempi(double* x, int n) {
        for (int i = 0; i < n; ++i) {
            std::uint64_t z = (stato_ += 0x9E3779B97F4A7C15ull);
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            z ^= z >> 31;
            x[i] = 2 * (static_cast<double>(z >> 11) * 0x1p-53) - 1;
        }
    }

private:
    std::uint64_t stato_;
};

} // namespace

void CalcolaArpackNewSub(int n, const QString& which, int nev, double sigma, ProblemaAutovalori& P,
                         Matrice<double>& D, Matrice<double>& V, int& nconv, int ncv, int mode, int& info,
                         const double* inizio, StatoAutovalori* stato, unsigned seme) {
    nconv = 0;
    D = Matrice<double>(std::max(ncv, 1), 3);
    V = Matrice<double>();
    info = 0;
    if (mode != 3 && mode != 4) throw std::invalid_argument("eigen mode other than 3 and 4");
    if (nev <= 0 || nev >= n || ncv <= nev || ncv > n) {
        info = -3; // NCV must be greater than NEV and less than or equal to N
        return;
    }
    ThreadBlasSingolo unThread;
    if (!(stato ? Fattorizza(P, *stato, sigma) : P.FattorizzaSpostato(sigma))) {
        info = CodiceMatriceSingolare;
        return;
    }

    const std::size_t nn = static_cast<std::size_t>(n);
    const int lworkl = ncv * (ncv + 8);
    LavoroArpack proprio;
    LavoroArpack& L = stato ? stato->Lavoro : proprio;
    auto& resid = L.resid;
    auto& workd = L.workd;
    auto& workl = L.workl;
    auto& v = L.v;
    resid.assign(nn, 0.0);
    workd.assign(3 * nn, 0.0);
    workl.assign(static_cast<std::size_t>(lworkl), 0.0);
    v.assign(nn * static_cast<std::size_t>(ncv), 0.0);
    int iparam[11] = {}, ipntr[11] = {};
    iparam[0] = 1;
    iparam[2] = MaxIterazioniArpack;
    iparam[6] = mode;
    const QByteArray w = which.toUpper().toLatin1().leftJustified(2, ' ', true);
    const double tol = Convergenza::TolleranzaLibreria;
    int ido = 0;
    // The start vector is always given (info 1): the library's own random
    // one comes from a seed the whole process shares, so that the same model
    // would give other digits, and modes of the other sign, after other runs.
    // The random vectors it draws on meeting an invariant subspace come to
    // the operator first (ido -1 after the start): they are replaced by the
    // next of this run's own.
    Casuali casuali(seme);
    if (inizio) std::copy(inizio, inizio + n, resid.data());
    else casuali.Riempi(resid.data(), n);
    info = 1;
    bool avvio = true;
    for (;;) {
        dsaupd_(&ido, "G", &n, w.constData(), &nev, &tol, resid.data(), &ncv, v.data(), &n, iparam, ipntr,
                workd.data(), workl.data(), &lworkl, &info, 1, 2);
        double* x = workd.data() + ipntr[0] - 1;
        double* y = workd.data() + ipntr[1] - 1;
        if (ido == -1) {
            if (!avvio) casuali.Riempi(x, n);
            avvio = false;
            // y = (K - sigma B)^-1 B x (mode 3) or (K - sigma B)^-1 K x (mode 4).
            if (mode == 3) P.MoltiplicaB(x, y);
            else P.MoltiplicaK(x, y);
            P.RisolviSpostato(y);
        } else if (ido == 1) {
            // B x (mode 3) or K x (mode 4) is already in the third slot.
            const double* bx = workd.data() + ipntr[2] - 1;
            std::copy(bx, bx + n, y);
            P.RisolviSpostato(y);
        } else if (ido == 2) {
            if (mode == 3) P.MoltiplicaB(x, y);
            else P.MoltiplicaK(x, y);
        } else {
            break;
        }
        // What the library would read next: a number that is not finite
        // spreads through its basis, and its own scaling rejects it
        // unseen by the run.
        if (!std::all_of(y, y + n, [](double v) { return std::isfinite(v); })) {
            info = CodiceNonFinito;
            return;
        }
    }
    if (info < 0) return;
    if (info == 1 || info == 3) {
        // Maximum iterations or no shift applicable: the converged part is still usable.
        if (iparam[4] <= 0) return;
        info = 0;
    } else if (info != 0) {
        return;
    }
    const int rvec = 1;
    std::vector<int> select(static_cast<std::size_t>(ncv), 0);
    std::vector<double> d(static_cast<std::size_t>(nev), 0.0);
    // The eigenvectors straight into V (n x nev, leading dimension n).
    V = Matrice<double>(n, nev);
    int ieupd = 0;
    double sig = sigma;
    dseupd_(&rvec, "A", select.data(), d.data(), V.data(), &n, &sig, "G", &n, w.constData(), &nev, &tol,
            resid.data(), &ncv, v.data(), &n, iparam, ipntr, workd.data(), workl.data(), &lworkl, &ieupd, 1, 1, 2);
    if (ieupd != 0) {
        info = ieupd;
        return;
    }
    nconv = std::min(iparam[4], nev);
    std::fill(V.data() + nn * static_cast<std::size_t>(nconv), V.data() + nn * static_cast<std::size_t>(nev), 0.0);
    // Ascending, each vector with its value.
    std::vector<int> ordine(static_cast<std::size_t>(nconv));
    std::iota(ordine.begin(), ordine.end(), 0);
    std::stable_sort(ordine.begin(), ordine.end(), [&](int a, int b) { return d[a] < d[b]; });
    if (!std::is_sorted(ordine.begin(), ordine.end())) {
        Matrice<double> Z = V;
        for (int k = 0; k < nconv; ++k) {
            const double* zs = Z.data() + static_cast<std::size_t>(ordine[static_cast<std::size_t>(k)]) * nn;
            std::copy(zs, zs + nn, V.data() + static_cast<std::size_t>(k) * nn);
        }
    }
    // Mode 3 vectors are purified: a B with massless freedoms is singular,
    // its inner product blind to them, and the library's vectors gather
    // there what the basis picked up by rounding, the more the longer the
    // run. One application of the operator removes it (B x has none of it),
    // and leaves an eigenvector as it is: (K - sigma B)^-1 B x = x / (lambda - sigma).
    // A vector whose residual shows nothing to remove is left as it is,
    // saving a solve, and keeps the residual that showed it.
    std::vector<double> y, by;
    for (int r = 1; r <= D.UBound(1); ++r) D(r, 2) = D(r, 3) = std::numeric_limits<double>::quiet_NaN();
    for (int k = 0; k < nconv; ++k) {
        double* x = V.data() + static_cast<std::size_t>(k) * nn;
        const double ritz = d[static_cast<std::size_t>(ordine[static_cast<std::size_t>(k)])];
        double lambda = ritz, norme = 0, incertezza = 0;
        double residuo = Convergenza::Residuo(P, x, lambda, &norme, &incertezza);
        if (mode == 3 && !(norme <= Convergenza::LimitePurezza)) {
            y.resize(nn);
            by.resize(nn);
            P.MoltiplicaB(x, y.data());
            P.RisolviSpostato(y.data());
            P.MoltiplicaB(y.data(), by.data());
            double yBy = 0;
            for (std::size_t i = 0; i < nn; ++i) yBy += y[i] * by[i];
            const double segno = (ritz - sigma) < 0 ? -1.0 : 1.0;
            if (std::abs(yBy) > 0 && std::isfinite(yBy)) {
                const double f = segno / std::sqrt(std::abs(yBy));
                for (std::size_t i = 0; i < nn; ++i) x[i] = y[i] * f;
                lambda = ritz;
                residuo = Convergenza::Residuo(P, x, lambda, nullptr, &incertezza);
            }
        }
        D(k + 1, 3) = incertezza;
        D(k + 1, 2) = residuo;
        D(k + 1, 1) = lambda;
    }
}

void AutovaloreUnaMassa(int n, ProblemaAutovalori& P, Matrice<double>& Risultati, Matrice<double>& Autovettori) {
    int k = 0;
    for (int i = 1; i <= n; ++i)
        if (P.DiagonaleB(i) > 0) k = i;
    Risultati(1, 1) = 0;
    Risultati(1, 2) = 0;
    if (k == 0) return;
    const double m = P.DiagonaleB(k);
    std::vector<double> y(static_cast<std::size_t>(n), 0.0);
    y[static_cast<std::size_t>(k - 1)] = 1;
    if (!P.FattorizzaSpostato(0)) throw std::runtime_error("singular stiffness in the one-mass solution");
    P.RisolviSpostato(y.data());
    Risultati(1, 1) = 1 / (y[static_cast<std::size_t>(k - 1)] * m);
    NormalizzaVettore(P, y.data());
    for (int i = 1; i <= n; ++i) Autovettori(i, 1) = y[static_cast<std::size_t>(i - 1)];
}

void FiltraAutovalori(Vettore<double>& Autovalori, const Vettore<double>& Residui, Matrice<double>& Autovettori,
                      int& nTrovati, int& info) {
    const int n = Autovettori.Allocato() ? Autovettori.UBound(1) : 0;
    for (int m = nTrovati; m >= 1; --m) {
        const double r = Residui(m);
        if (std::isfinite(r) && r <= Convergenza::LimiteResiduo) continue;
        if (m == 1) {
            nTrovati = 0;
            break;
        }
        for (int j = m; j < nTrovati; ++j) {
            Autovalori(j) = Autovalori(j + 1);
            for (int i = 1; i <= n; ++i) Autovettori(i, j) = Autovettori(i, j + 1);
        }
        --nTrovati;
    }
    if (nTrovati == 0) info = CodiceNessunModo;
}

namespace {

// Whether the extra run's mode (eigenvalue l, vector x) is a new one: not
// below 'ultimo', the largest eigenvalue of the first run, and a copy of
// none of the first run's vectors (columns 1..trovati of V). A run with no
// eigenvalue left above its shift may return one of the modes found already.
bool ModoAggiuntivoNuovo(ProblemaAutovalori& P, double l, const double* x, double ultimo, const Matrice<double>& V,
                         int trovati) {
    if (!std::isfinite(l) || Convergenza::SottoUltimoModo(l, ultimo)) return false;
    return !Convergenza::CopiaDiUnModo(P, x, l, V, trovati);
}

// Eigenvalues (rows of R) and their columns into the result, residual-tested.
void Risultato(const Matrice<double>& R, int nModi, Vettore<double>& Autovalori, Matrice<double>& Autovettori,
               int& nTrovati, int& info) {
    Autovalori.ReDim(1, nModi);
    Vettore<double> residui(1, nModi);
    for (int r = 1; r <= nModi; ++r) {
        Autovalori(r) = R(r, 1);
        residui(r) = R(r, 2);
    }
    nTrovati = nModi;
    FiltraAutovalori(Autovalori, residui, Autovettori, nTrovati, info);
    // Refinement may have taken a weak pair to a mode above the next ones,
    // and a B of both signs gives the library's order on 1 / lambda, not on
    // lambda: ascending, each vector with its value.
    if (nTrovati < 2 || std::is_sorted(Autovalori.data(), Autovalori.data() + nTrovati)) return;
    std::vector<int> ordine(static_cast<std::size_t>(nTrovati));
    std::iota(ordine.begin(), ordine.end(), 1);
    std::stable_sort(ordine.begin(), ordine.end(), [&](int a, int b) { return Autovalori(a) < Autovalori(b); });
    const Vettore<double> valori = Autovalori;
    const Matrice<double> vettori = Autovettori;
    const int n = Autovettori.Allocato() ? Autovettori.UBound(1) : 0;
    for (int j = 1; j <= nTrovati; ++j) {
        const int da = ordine[static_cast<std::size_t>(j - 1)];
        Autovalori(j) = valori(da);
        for (int i = 1; i <= n; ++i) Autovettori(i, j) = vettori(i, da);
    }
}

// A library run of nev modes on a basis of ncv, from the start vector
// 'inizio' or else the random one of 'seme'; of the modes it returns, the
// first nModi in the order the library takes them, ascending.
void RunLibreria(ProblemaAutovalori& P, StatoAutovalori& S, int n, int nModi, int nev, int ncv, double sigma, int mode,
                 Vettore<double>& Autovalori, Matrice<double>& Autovettori, int& nTrovati, int& info,
                 const double* inizio, unsigned seme = 1) {
    Matrice<double> D, V;
    int nconv = 0;
    nTrovati = 0;
    CalcolaArpackNewSub(n, QStringLiteral("LA"), nev, sigma, P, D, V, nconv, ncv, mode, info, inizio, &S, seme);
    if (info != 0) return;
    std::vector<double> l(static_cast<std::size_t>(nconv));
    for (int k = 1; k <= nconv; ++k) l[static_cast<std::size_t>(k - 1)] = D(k, 1);
    const std::vector<int> scelti = SceltiComeLaLibreria(l, nModi, sigma, mode);
    const int righe = std::max(nModi, 1);
    Matrice<double> R(righe, 3);
    for (int r = 1; r <= righe; ++r) R(r, 2) = R(r, 3) = std::numeric_limits<double>::quiet_NaN();
    Autovettori = Matrice<double>(n, righe);
    for (std::size_t t = 0; t < scelti.size(); ++t) {
        const int k = scelti[t] + 1, c = static_cast<int>(t) + 1;
        R(c, 1) = D(k, 1);
        R(c, 2) = D(k, 2);
        R(c, 3) = D(k, 3);
        for (int i = 1; i <= n; ++i) Autovettori(i, c) = V(i, k);
    }
    RaffinaCoppieDeboli(P, S, R, Autovettori, static_cast<int>(scelti.size()), mode, sigma);
    Risultato(R, static_cast<int>(scelti.size()), Autovalori, Autovettori, nTrovati, info);
}

// The modes of the part of the problem K-orthogonal to the modes found (the
// columns 1..trovati of Vt): the start vector is made so, and the operator,
// K-self-adjoint at either shift, keeps its basis so. A repeated eigenvalue
// of which a run found one copy (a Krylov basis holds one direction of an
// eigenspace per start vector) gives its other copy here. At most nMasse -
// trovati directions of B are left: with one, the operator's image of the
// start vector (K^-1 B at either shift: it damps the infinite ones) is the
// mode, if any.
void RunDeflazionata(ProblemaAutovalori& P, StatoAutovalori& S, int nMasse, int n, int nModi, double sigma, int mode,
                     const Matrice<double>& Vt, int trovati, unsigned seme, Vettore<double>& l, Matrice<double>& X,
                     int& k, int& info) {
    k = 0;
    info = 0;
    const int spazio = nMasse - trovati;
    if (spazio < 1) return;
    std::mt19937 gen(seme);
    std::uniform_real_distribution<double> u(-1, 1);
    std::vector<double> r(static_cast<std::size_t>(n)), y(r.size());
    for (double& v : y) v = u(gen);
    // Into the range of K^-1 B, free of the infinite eigenvalues' directions
    // (which the buckling mode's operator does not damp).
    if (!Fattorizza(P, S, 0)) {
        info = CodiceMatriceSingolare;
        return;
    }
    P.MoltiplicaB(y.data(), r.data());
    P.RisolviSpostato(r.data());
    OrtogonalizzaK(P, r.data(), Vt, trovati);
    if (spazio >= 2) {
        const int nev = std::min({nModi, spazio - 1, n - 1});
        const int ncv = std::min({n, spazio, std::max(2 * nev + 1, 5)});
        if (nev < 1 || ncv <= nev) return;
        RunLibreria(P, S, n, nModi, nev, ncv, sigma, mode, l, X, k, info, r.data());
        if (info != 0) return;
    } else {
        std::vector<double> ky(y.size()), by(y.size());
        y = r;
        P.MoltiplicaK(y.data(), ky.data());
        P.MoltiplicaB(y.data(), by.data());
        const double yKy = Prodotto(y.data(), ky.data(), n), yBy = Prodotto(y.data(), by.data(), n);
        if (!(yBy != 0) || !(yKy > 0)) return;
        double lambda = yKy / yBy;
        NormalizzaComeLaLibreria(P, mode, y.data());
        Matrice<double> R(1, 2);
        R(1, 2) = Convergenza::Residuo(P, y.data(), lambda);
        R(1, 1) = lambda;
        X = Matrice<double>(n, 1);
        std::copy(y.begin(), y.end(), X.data());
        // One step from a random vector: refined, away from the modes found.
        if (Convergenza::Debole(R(1, 2)) && !RaffinaDebole(P, S, mode, sigma, R(1, 1), X.data(), R(1, 2), Vt, trovati))
            R(1, 2) = std::numeric_limits<double>::quiet_NaN();
        Risultato(R, 1, l, X, k, info);
        if (info != 0) {
            k = 0;
            info = 0;
            return;
        }
    }
    // The basis of a repeated eigenvalue comes back in any rotation, and
    // rounding may bring a mode found back into it: each mode returned is
    // made K-orthogonal to those found and to the new ones kept, and kept
    // when something of it is left and it still passes the residual test.
    Matrice<double> base(n, trovati + std::max(k, 1));
    std::copy(Vt.data(), Vt.data() + static_cast<std::ptrdiff_t>(trovati) * n, base.data());
    std::vector<double> kx(static_cast<std::size_t>(n)), bx(kx.size());
    int tenuti = 0;
    for (int j = 1; j <= k; ++j) {
        double* x = X.data() + static_cast<std::ptrdiff_t>(j - 1) * n;
        P.MoltiplicaK(x, kx.data());
        const double prima = Prodotto(x, kx.data(), n);
        OrtogonalizzaK(P, x, base, trovati + tenuti);
        P.MoltiplicaK(x, kx.data());
        P.MoltiplicaB(x, bx.data());
        const double xKx = Prodotto(x, kx.data(), n), xBx = Prodotto(x, bx.data(), n);
        if (!Convergenza::RestaUnModo(xKx, prima) || !(xBx != 0)) continue;
        double lambda = xKx / xBx;
        NormalizzaComeLaLibreria(P, mode, x);
        double r = Convergenza::Residuo(P, x, lambda);
        // Weak: refined near its eigenvalue, away from the modes kept.
        if (Convergenza::Debole(r) && !RaffinaDebole(P, S, mode, sigma, lambda, x, r, base, trovati + tenuti)) continue;
        if (!Convergenza::Passa(r)) continue;
        ++tenuti;
        l(tenuti) = lambda;
        double* destinazione = X.data() + static_cast<std::ptrdiff_t>(tenuti - 1) * n;
        if (destinazione != x) std::copy(x, x + n, destinazione);
        std::copy(x, x + n, base.data() + static_cast<std::ptrdiff_t>(trovati + tenuti - 1) * n);
    }
    k = tenuti;
}

// The modes found and the new ones, the first nModi in the order the
// library takes them, ascending.
void Unisci(int n, int nModi, double sigma, int mode, const Vettore<double>& l1, const Matrice<double>& X1, int k1,
            const Vettore<double>& l2, const Matrice<double>& X2, int k2, Vettore<double>& l, Matrice<double>& X,
            int& k) {
    std::vector<double> tutti;
    std::vector<const double*> vettori;
    for (int j = 1; j <= k1; ++j) {
        tutti.push_back(l1(j));
        vettori.push_back(X1.data() + static_cast<std::ptrdiff_t>(j - 1) * n);
    }
    for (int j = 1; j <= k2; ++j) {
        tutti.push_back(l2(j));
        vettori.push_back(X2.data() + static_cast<std::ptrdiff_t>(j - 1) * n);
    }
    const std::vector<int> scelti = SceltiComeLaLibreria(tutti, nModi, sigma, mode);
    k = static_cast<int>(scelti.size());
    l.ReDim(1, std::max(k, 1));
    X = Matrice<double>(n, std::max(nModi, 1));
    for (int j = 1; j <= k; ++j) {
        const std::size_t q = static_cast<std::size_t>(scelti[static_cast<std::size_t>(j - 1)]);
        l(j) = tutti[q];
        std::copy(vettori[q], vettori[q] + n, X.data() + static_cast<std::ptrdiff_t>(j - 1) * n);
    }
}

// The start vector of a problem's first library runs: B 1, the load the
// masses' weight puts on the frame (or what the geometric stiffness gives
// of a unit motion), which the operator turns into the deflection under it,
// rich in the lowest modes. Over frames of many shapes it took fewer
// shifted solves on average than random vectors, and it depends on the
// model alone. Empty when B 1 is zero: the run then draws its own.
std::vector<double> VettoreIniziale(ProblemaAutovalori& P) {
    const std::size_t n = static_cast<std::size_t>(P.n());
    const std::vector<double> uno(n, 1.0);
    std::vector<double> v(n);
    P.MoltiplicaB(uno.data(), v.data());
    if (std::none_of(v.begin(), v.end(), [](double x) { return x != 0 && std::isfinite(x); })) return {};
    if (!std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); })) return {};
    return v;
}

// What a solution holds besides its modes.
struct StatoSoluzione {
    // Every finite mode the selection asked for passed: a dense solution
    // with nothing dropped. Fewer modes than asked are then all there are.
    bool Completa = false;
    // Solved densely already: a retry goes to the library.
    bool Densa = false;
};

void RisolviFinoAlConteggio(int nMasse, int n, int nModi, ProblemaAutovalori& P, StatoAutovalori& S,
              Vettore<double>& Autovalori, Matrice<double>& Autovettori, double sigma0, int mode, int& info,
              int& nTrovati, bool densoAmmesso, StatoSoluzione stato, int ncv, int* mancanti);

void Driver(int nMasse, int n, int& nModi, ProblemaAutovalori& P, StatoAutovalori& S, Vettore<double>& Autovalori,
            Matrice<double>& Autovettori, double& sigma, int mode, int& info, int& nTrovati, bool densoAmmesso,
            int* mancanti) {
    if (mancanti) *mancanti = 0;
    info = 0;
    nTrovati = 0;
    int nev = nModi;
    int ncv = CalcolaNcv(nMasse, nev);
    ControllaNumeroModi(nModi, nMasse, nev, ncv);
    if (nModi < 1 || n < 1) {
        info = CodiceNessunModo;
        return;
    }
    const double sigma0 = sigma;
    // The count checks against the modes asked, also when a first run that
    // converged too few has lowered nModi.
    const int nChiesti = nModi;
    // Eigenvalue, residual and, from the library's runs, the eigenvalue's uncertainty.
    Matrice<double> R(nModi, 3);
    for (int r = 1; r <= nModi; ++r) R(r, 3) = std::numeric_limits<double>::quiet_NaN();
    StatoSoluzione stato;
    int scelti = 0;
    if (nMasse == 1) {
        Autovettori = Matrice<double>(n, nModi);
        AutovaloreUnaMassa(n, P, R, Autovettori);
        Risultato(R, nModi, Autovalori, Autovettori, nTrovati, info);
        // One mass: its one eigenvalue is exact.
        return;
    }
    if (densoAmmesso && ncv >= nMasse && AutovaloriDensi(P, S, n, nModi, sigma, mode, R, Autovettori, info, &scelti)) {
        if (info != 0) return;
        stato.Densa = true;
        Risultato(R, nModi, Autovalori, Autovettori, nTrovati, info);
        stato.Completa = info == 0 && nTrovati == scelti;
    } else {
        if (nev < nModi) Autovettori = Matrice<double>(n, nModi);
        Matrice<double> D, V;
        int nconv = 0;
        const std::vector<double> inizio = VettoreIniziale(P);
        const double* const v0 = inizio.empty() ? nullptr : inizio.data();
        CalcolaArpackNewSub(n, QStringLiteral("LA"), nev, sigma, P, D, V, nconv, ncv, mode, info, v0, &S);
        if (info != 0) {
            // The library could not build its basis (a B of low rank gives
            // fewer directions than it asks for): the check's dense solve
            // takes over when it can, otherwise the library's code stands.
            Autovettori = Matrice<double>(n, nModi);
            if (info != CodiceMatriceSingolare)
                RisolviFinoAlConteggio(nMasse, n, nChiesti, P, S, Autovalori, Autovettori, sigma0, mode, info, nTrovati,
                                       densoAmmesso, stato, ncv, mancanti);
            return;
        }
        const int righe = std::min(nModi, nev);
        for (int r = 1; r <= righe; ++r) {
            R(r, 1) = D(r, 1);
            R(r, 2) = D(r, 2);
            R(r, 3) = D(r, 3);
        }
        if (nev == nModi) {
            Autovettori = std::move(V);
        } else {
            const std::size_t nn = static_cast<std::size_t>(n);
            std::copy(V.data(), V.data() + nn * static_cast<std::size_t>(righe), Autovettori.data());
        }
        if (nev < nModi) {
            // The last mode the masses allow: a second run just above the largest found.
            const double ultimo = D(nev, 1);
            const double nuovo = ultimo + ultimo / 100;
            if (!std::isfinite(nuovo) || nuovo == ultimo) {
                --nModi;
            } else {
                sigma = nuovo;
                Matrice<double> D2, V2;
                int info2 = 0;
                CalcolaArpackNewSub(n, QStringLiteral("LA"), 1, sigma, P, D2, V2, nconv, ncv, mode, info2, v0, &S);
                if (info2 == 0 && nconv >= 1 && ModoAggiuntivoNuovo(P, D2(1, 1), V2.data(), ultimo, Autovettori, righe)) {
                    R(nModi, 1) = D2(1, 1);
                    R(nModi, 2) = D2(1, 2);
                    R(nModi, 3) = D2(1, 3);
                    for (int i = 1; i <= n; ++i) Autovettori(i, nModi) = V2(i, 1);
                } else {
                    // No mode from it (none converged, or its shift fell on
                    // an eigenvalue): left out by the residual test below,
                    // and sought again by the check when it is missing.
                    R(nModi, 2) = std::numeric_limits<double>::quiet_NaN();
                }
            }
        }
        RaffinaCoppieDeboli(P, S, R, Autovettori, nModi, mode, sigma0);
        Risultato(R, nModi, Autovalori, Autovettori, nTrovati, info);
    }
    RisolviFinoAlConteggio(nMasse, n, nChiesti, P, S, Autovalori, Autovettori, sigma0, mode, info, nTrovati, densoAmmesso,
                           stato, ncv, mancanti);
}

// The count check of a run's result, and the runs made again while it fails.
// info on entry: 0, CodiceNessunModo (no mode passed the residual test) or a
// code of the library's run (only the dense solve is tried then).
void RisolviFinoAlConteggio(int nMasse, int n, int nModi, ProblemaAutovalori& P, StatoAutovalori& S,
              Vettore<double>& Autovalori, Matrice<double>& Autovettori, double sigma0, int mode, int& info,
              int& nTrovati, bool densoAmmesso, StatoSoluzione stato, int ncv, int* mancanti) {
    const bool libreriaFallita = info != 0 && info != CodiceNessunModo;
    // Nothing found: solved again as for a failed count.
    bool nessuno = info != 0;
    if (nessuno) nTrovati = 0;
    int esito = nessuno ? 1 : ModiMancanti(P, S, Autovalori, nTrovati, sigma0, nModi, Incertezze(P, Autovalori, Autovettori, nTrovati, sigma0));
    const bool densoPossibile = densoAmmesso && static_cast<int>(P.RigheB().size()) <= OrdineMassimoDenso;
    int ncvNuovo = ncv;
    // Also when the count agrees but fewer modes than asked passed the
    // residual test: the rest may lie above the last one found.
    for (int tentativo = 1; tentativo <= 3 && (esito != 0 || (nTrovati < nModi && !stato.Completa)); ++tentativo) {
        Vettore<double> l2;
        Matrice<double> V2;
        int info2 = 0, trovati2 = 0;
        StatoSoluzione stato2;
        if (densoPossibile && !stato.Densa) {
            stato.Densa = stato2.Densa = true;
            Matrice<double> R2(nModi, 2);
            int scelti = 0;
            if (!AutovaloriDensi(P, S, n, nModi, sigma0, mode, R2, V2, info2, &scelti) || info2 != 0) continue;
            Risultato(R2, nModi, l2, V2, trovati2, info2);
            stato2.Completa = info2 == 0 && trovati2 == scelti;
        } else if (libreriaFallita) {
            break;
        } else if (nTrovati > 0 && esito >= 0) {
            // Modes missing: sought where the modes found are not.
            Vettore<double> l3;
            Matrice<double> V3;
            int trovati3 = 0;
            RunDeflazionata(P, S, nMasse, n, nModi, sigma0, mode, Autovettori, nTrovati,
                            static_cast<unsigned>(7919 * tentativo), l3, V3, trovati3, info2);
            if (info2 != 0 || trovati3 == 0) continue;
            Unisci(n, nModi, sigma0, mode, Autovalori, Autovettori, nTrovati, l3, V3, trovati3, l2, V2, trovati2);
        } else {
            // No basis holds more directions than the freedoms with B terms.
            const int nev2 = std::min({std::max(nModi, nTrovati + std::max(esito, 1)), nMasse - 1, n - 1});
            ncvNuovo = std::min({n, nMasse, std::max(2 * ncvNuovo, 2 * nev2 + 1)});
            if (nev2 < 1 || ncvNuovo <= nev2) break;
            // From a start vector of its own, as the run before found too few.
            RunLibreria(P, S, n, nModi, nev2, ncvNuovo, sigma0, mode, l2, V2, trovati2, info2, nullptr,
                        static_cast<unsigned>(1 + tentativo));
        }
        if (info2 != 0 || trovati2 == 0) continue;
        const int esito2 = ModiMancanti(P, S, l2, trovati2, sigma0, nModi, Incertezze(P, l2, V2, trovati2, sigma0));
        if (esito2 == 0 ? esito != 0 || nessuno || trovati2 > nTrovati : esito != 0 && trovati2 >= nTrovati) {
            Autovalori = std::move(l2);
            Autovettori = std::move(V2);
            nTrovati = trovati2;
            esito = esito2;
            info = 0;
            nessuno = false;
            stato.Completa = stato2.Completa && esito2 == 0;
        }
    }
    if (nessuno) {
        // The library's own code, or no mode passed the residual test.
        if (!libreriaFallita) info = CodiceNessunModo;
        nTrovati = 0;
        return;
    }
    if (esito != 0) {
        info = CodiceConteggioModi;
        if (mancanti) *mancanti = esito;
    }
}

} // namespace

void CalcolaAutovaloriArpack(int nMasse, int n, int& nModi, ProblemaAutovalori& P, StatoAutovalori& stato,
                             Vettore<double>& Autovalori, Matrice<double>& Autovettori, double& sigma, int mode,
                             int& info, int& nTrovati, int* mancanti) {
    Driver(nMasse, n, nModi, P, stato, Autovalori, Autovettori, sigma, mode, info, nTrovati, true, mancanti);
}

void CalcolaAutovaloriArpack(int nMasse, int n, int& nModi, ProblemaAutovalori& P, Vettore<double>& Autovalori,
                             Matrice<double>& Autovettori, double& sigma, int mode, int& info, int& nTrovati,
                             int* mancanti) {
    StatoAutovalori stato;
    Driver(nMasse, n, nModi, P, stato, Autovalori, Autovettori, sigma, mode, info, nTrovati, true, mancanti);
}

void CalcolaAutovaloriArpackIterativo(int nMasse, int n, int& nModi, ProblemaAutovalori& P,
                                      Vettore<double>& Autovalori, Matrice<double>& Autovettori, double& sigma,
                                      int mode, int& info, int& nTrovati, int* mancanti) {
    StatoAutovalori stato;
    Driver(nMasse, n, nModi, P, stato, Autovalori, Autovettori, sigma, mode, info, nTrovati, false, mancanti);
}

QString TestoErroreArpack(int info, int mancanti) {
    QString testo = QStringLiteral("errore! info = ") + QString::number(info);
    QString seconda;
    switch (info) {
    case -9999:
        seconda = QStringLiteral("Could not build an Arnoldi factorization. IPARAM(5) returns the size of the "
                                 "current Arnoldi factorization. The user is advised to check that enough "
                                 "workspace and array storage has been allocated.");
        break;
    case -3: seconda = QStringLiteral("NCV must be greater than NEV and less than or equal to N."); break;
    case -9: seconda = QStringLiteral("Starting vector is zero."); break;
    case CodiceNessunModo: seconda = QStringLiteral("No mode has converged."); break;
    case CodiceMatriceSingolare: seconda = QString::fromLatin1(MsgMatriceSingolare); break;
    case CodiceNonFinito: seconda = QString::fromLatin1(MsgAutovaloriFuoriScala); break;
    case CodiceConteggioModi:
        if (mancanti > 0)
            seconda = mancanti == 1 ? QStringLiteral("1 mode below the last one found is missing.")
                                    : QString::number(mancanti) + QStringLiteral(" modes below the last one found are missing.");
        else
            seconda = mancanti == -1 ? QStringLiteral("1 of the modes found is not an eigenvalue.")
                                     : QString::number(-mancanti) + QStringLiteral(" of the modes found are not eigenvalues.");
        break;
    default: break;
    }
    if (!seconda.isEmpty()) testo += QStringLiteral("\r\n") + seconda;
    return testo;
}

void MessaggioErroreArpack(int info, int mancanti) { MsgBox(TestoErroreArpack(info, mancanti)); }

void DiciModiConvergenti(int trovati, int possibili) {
    if (trovati < possibili)
        MsgBox(QStringLiteral("Only ") + QString::number(trovati) + QStringLiteral(" modes have converged"));
}

} // namespace brumak
