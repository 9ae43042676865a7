#include "solver/AutovaloriInterni.h"

#include "solver/Lapack.h"
#include "solver/ThreadBlas.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace brumak {

ProblemaAutovalori::ProblemaAutovalori() = default;
ProblemaAutovalori::~ProblemaAutovalori() = default;

namespace autovalori {

namespace {

// A dense symmetric matrix of order s, column-major.
using Piena = std::vector<double>;

int Dsyev(const char* jobz, int s, Piena& A, std::vector<double>& w) {
    w.assign(static_cast<std::size_t>(s), 0.0);
    int lwork = -1, esito = 0;
    double dim = 0;
    dsyev_(jobz, "U", &s, A.data(), &s, w.data(), &dim, &lwork, &esito, 1, 1);
    lwork = std::max(1, static_cast<int>(dim));
    std::vector<double> lavoro(static_cast<std::size_t>(lwork));
    dsyev_(jobz, "U", &s, A.data(), &s, w.data(), lavoro.data(), &lwork, &esito, 1, 1);
    return esito;
}

// A into (A + A^T) / 2: what rounding took off the symmetry it should have.
void Simmetrizza(Piena& A, int s) {
    const std::size_t ss = static_cast<std::size_t>(s);
    for (std::size_t j = 0; j < ss; ++j)
        for (std::size_t i = 0; i < j; ++i) A[i + j * ss] = A[j + i * ss] = (A[i + j * ss] + A[j + i * ss]) / 2;
}

// C = op(A) B for s x s matrices.
Piena ProdottoPieno(const Piena& A, const Piena& B, int s, bool trasposta) {
    Piena C(A.size(), 0.0);
    const double uno = 1, zero = 0;
    dgemm_(trasposta ? "T" : "N", "N", &s, &s, &s, &uno, A.data(), &s, B.data(), &s, &zero, C.data(), &s, 1, 1);
    return C;
}

// Whether A (order s) is a positive diagonal, as masses are.
bool DiagonalePositiva(const Piena& A, int s) {
    const std::size_t ss = static_cast<std::size_t>(s);
    for (std::size_t j = 0; j < ss; ++j)
        for (std::size_t i = 0; i < ss; ++i)
            if (i == j ? !(A[i + j * ss] > 0) : A[i + j * ss] != 0) return false;
    return true;
}

// A relative size below which an eigenvalue of B_SS is rounding: B's terms
// are sums of element terms, each exact to a few units of the last place.
constexpr double RangoB = 1e-12;

} // namespace

// The dense solution of K x = lambda B x. S, the freedoms whose row of B has
// terms, holds every term of B, so with F = (K^-1)_SS, the flexibility of K
// on S (the other freedoms condensed), the finite eigenvalues are
// lambda = 1 / mu of F B_SS u = mu u, u = x on S. Two symmetric forms:
// - K positive definite (its Cholesky factor at the shift 0): F = L L^T is
//   too, and L^T B_SS L w = mu w, u = L w, is an ordinary symmetric problem
//   whatever B is (a geometric stiffness is indefinite and often singular).
//   The eigenvalues of B_SS's null space are the infinite ones; B_SS's rank
//   tells how many finite ones there are, the largest |mu|.
// - Otherwise only a positive diagonal B: D^1/2 F D^1/2 w = mu w,
//   u = D^-1/2 w, every eigenvalue finite.
// A Cholesky factor of B_SS itself is not taken: a singular B_SS can give a
// pivot of rounding size and a pencil with eigenvalues that are not K's
// and B's. False when neither form applies.
bool CalcolaSoluzioneDensa(ProblemaAutovalori& P, const std::vector<int>& S, SoluzioneDensa& D) {
    const int n = P.n(), s = static_cast<int>(S.size());
    const std::size_t ss = static_cast<std::size_t>(s), nn = static_cast<std::size_t>(n);
    auto at = [ss](Piena& a, int i, int j) -> double& {
        return a[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * ss];
    };
    Piena F(ss * ss), Bs(ss * ss);
    std::vector<double> x(nn), y(nn);
    for (int j = 0; j < s; ++j) {
        std::fill(x.begin(), x.end(), 0.0);
        x[static_cast<std::size_t>(S[static_cast<std::size_t>(j)] - 1)] = 1;
        P.MoltiplicaB(x.data(), y.data());
        P.RisolviSpostato(x.data());
        for (int i = 0; i < s; ++i) {
            const std::size_t g = static_cast<std::size_t>(S[static_cast<std::size_t>(i)] - 1);
            at(F, i, j) = x[g];
            at(Bs, i, j) = y[g];
        }
    }
    Simmetrizza(F, s);
    Simmetrizza(Bs, s);
    std::vector<double> mu;
    Piena U;
    int finiti = s;
    bool fatto = false;
    if (P.KDefinita()) {
        Piena L = F;
        int esito = 0;
        dpotrf_("L", &s, L.data(), &s, &esito, 1);
        if (esito == 0) {
            for (int j = 0; j < s; ++j)
                for (int i = 0; i < j; ++i) at(L, i, j) = 0;
            Piena C = ProdottoPieno(L, ProdottoPieno(Bs, L, s, false), s, true);
            Simmetrizza(C, s);
            if (Dsyev("V", s, C, mu) != 0) return false;
            U = ProdottoPieno(L, C, s, false);
            Piena B2 = Bs;
            std::vector<double> b;
            if (Dsyev("N", s, B2, b) != 0) return false;
            double bMax = 0;
            for (double v : b) bMax = std::max(bMax, std::abs(v));
            finiti = 0;
            for (double v : b) finiti += std::abs(v) > RangoB * bMax;
            fatto = true;
        }
    }
    if (!fatto) {
        if (!DiagonalePositiva(Bs, s)) return false;
        Piena C(ss * ss);
        for (int j = 0; j < s; ++j)
            for (int i = 0; i < s; ++i) at(C, i, j) = std::sqrt(at(Bs, i, i)) * at(F, i, j) * std::sqrt(at(Bs, j, j));
        if (Dsyev("V", s, C, mu) != 0) return false;
        U = std::move(C);
        for (int j = 0; j < s; ++j)
            for (int i = 0; i < s; ++i) at(U, i, j) /= std::sqrt(at(Bs, i, i));
    }
    // The finite eigenvalues: the 'finiti' largest |mu|.
    std::vector<int> ordine(ss);
    std::iota(ordine.begin(), ordine.end(), 0);
    std::stable_sort(ordine.begin(), ordine.end(), [&](int a, int b) {
        return std::abs(mu[static_cast<std::size_t>(a)]) > std::abs(mu[static_cast<std::size_t>(b)]);
    });
    D.S = S;
    D.Bs = std::move(Bs);
    D.mu.clear();
    D.U.clear();
    for (int t = 0; t < finiti; ++t) {
        const int k = ordine[static_cast<std::size_t>(t)];
        if (!(mu[static_cast<std::size_t>(k)] != 0)) continue;
        D.mu.push_back(mu[static_cast<std::size_t>(k)]);
        D.U.insert(D.U.end(), U.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(k) * ss),
                   U.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(k + 1) * ss));
    }
    return true;
}

// How far the dense solution's eigenvalue 1 / mu can be trusted, relative:
// the symmetric solve gives every mu to a few units of rounding of the
// largest |mu|, so the stiffest modes (the smallest mu) lose as many digits
// as the eigenvalues spread. A member made rigid by large numbers spreads
// them by its factor.
double ErroreDenso(const SoluzioneDensa& D, int k) {
    double muMax = 0;
    for (double m : D.mu) muMax = std::max(muMax, std::abs(m));
    return 100 * std::numeric_limits<double>::epsilon() * muMax / std::abs(D.mu[static_cast<std::size_t>(k)]);
}

// Beyond this the dense eigenvalue and its vector are refined.
constexpr double LimiteErroreDenso = 1e-10;
// Beyond this the estimate is taken from the stiffness side when that one's
// is better: refinement from it could be drawn to another mode.
constexpr double LimiteStimaDensa = 1e-3;

// The stiffness side of a dense solution, for the modes the flexibility
// cannot resolve. Refinement by inverse iteration needs an estimate with
// some digits: shifted far from every mode it amplifies them all alike. K
// condensed on S, Kc = K_SS - K_SO K_OO^-1 K_OS (the other freedoms held by
// K's part on them), gives its largest eigenvalues to the rounding of the
// largest, so the stiffest modes to what the flexibility gives the softest:
// between the two sides every mode has an estimate to at least half the
// digits. Only with B_SS a positive diagonal (masses), where the two sides
// have the same s eigenvalues in the same order: Kc u = lambda B u is then
// the ordinary D^-1/2 Kc D^-1/2 w = lambda w, u = D^-1/2 w. D.Rigidi(k)
// gets the modes whose estimate here is the better one, with the vector on
// every freedom (u on S, the others' condensed response). K's factors are
// gone afterwards.
void CalcolaLatoRigido(ProblemaAutovalori& P, SoluzioneDensa& D) {
    D.RigidiProvati = true;
    const int n = P.n(), s = static_cast<int>(D.S.size());
    const std::size_t ss = static_cast<std::size_t>(s), nn = static_cast<std::size_t>(n);
    if (s < 2 || static_cast<int>(D.mu.size()) != s) return;
    if (!DiagonalePositiva(D.Bs, s)) return;
    if (!P.FattorizzaTenuti(D.S)) return;
    // A vector u on S, its condensed response elsewhere: x = u - K_OO^-1 K_OS u.
    std::vector<double> x(nn), kx(nn);
    auto estendi = [&](const double* u) {
        std::fill(x.begin(), x.end(), 0.0);
        for (std::size_t i = 0; i < ss; ++i) x[static_cast<std::size_t>(D.S[i] - 1)] = u[i];
        P.MoltiplicaK(x.data(), kx.data());
        for (int g : D.S) kx[static_cast<std::size_t>(g - 1)] = 0;
        P.RisolviSpostato(kx.data());
        for (std::size_t i = 0; i < nn; ++i) x[i] -= kx[i];
        for (std::size_t i = 0; i < ss; ++i) x[static_cast<std::size_t>(D.S[i] - 1)] = u[i];
    };
    std::vector<double> radice(ss), C(ss * ss), e(ss, 0.0);
    for (std::size_t i = 0; i < ss; ++i) radice[i] = std::sqrt(D.Bs[i + i * ss]);
    for (std::size_t j = 0; j < ss; ++j) {
        e[j] = 1;
        estendi(e.data());
        e[j] = 0;
        P.MoltiplicaK(x.data(), kx.data());
        for (std::size_t i = 0; i < ss; ++i)
            C[i + j * ss] = kx[static_cast<std::size_t>(D.S[i] - 1)] / (radice[i] * radice[j]);
    }
    Simmetrizza(C, s);
    std::vector<double> lambda;
    if (Dsyev("V", s, C, lambda) != 0) return;
    const double lambdaMax = std::max(std::abs(lambda.front()), std::abs(lambda.back()));
    D.Rigidi.assign(ss, {});
    std::vector<double> u(ss);
    for (int k = 0; k < s; ++k) {
        const double l = lambda[static_cast<std::size_t>(k)];
        if (!(l > 0)) continue;
        const double errore = 100 * std::numeric_limits<double>::epsilon() * lambdaMax / l;
        if (!(errore < ErroreDenso(D, k))) continue;
        for (std::size_t i = 0; i < ss; ++i) u[i] = C[i + static_cast<std::size_t>(k) * ss] / radice[i];
        estendi(u.data());
        D.Rigidi[static_cast<std::size_t>(k)] = {l, x};
    }
}

// The dense solve of K x = lambda B x (CalcolaSoluzioneDensa, made once per
// problem): the modes the library's run would select, ascending.
// R: rows 1..nModi (eigenvalue, residual), NaN residuals for the rows no
// mode fills; Autovettori (n x nModi); *scelti the modes selected (every
// finite one when fewer than nModi). False when the problem is too large
// or neither form applies: the library's run takes over.
bool AutovaloriDensi(ProblemaAutovalori& P, StatoAutovalori& stato, int n, int nModi, double sigma, int mode, Matrice<double>& R,
                     Matrice<double>& Autovettori, int& info, int* nScelti) {
    const std::vector<int> S = P.RigheB();
    const int s = static_cast<int>(S.size());
    if (s > OrdineMassimoDenso) return false;
    info = 0;
    if (nScelti) *nScelti = 0;
    for (int r = 1; r <= nModi; ++r) {
        R(r, 1) = 0;
        R(r, 2) = std::numeric_limits<double>::quiet_NaN();
    }
    Autovettori = Matrice<double>(n, nModi);
    if (s == 0) return true;
    ThreadBlasSingolo unThread;
    if (!Fattorizza(P, stato, 0)) {
        info = CodiceMatriceSingolare;
        return true;
    }
    if (!stato.Densa) {
        auto D = std::make_unique<SoluzioneDensa>();
        if (!CalcolaSoluzioneDensa(P, S, *D)) return false;
        stato.Densa = std::move(D);
    }
    SoluzioneDensa& D = *stato.Densa;
    const std::size_t ss = static_cast<std::size_t>(s), nn = static_cast<std::size_t>(n);
    const int finiti = static_cast<int>(D.mu.size());
    D.Raffinati.resize(static_cast<std::size_t>(finiti));
    // The finite eigenvalues, in the order the library's run would find them.
    std::vector<double> lambdaDi(static_cast<std::size_t>(finiti));
    for (int k = 0; k < finiti; ++k) {
        const auto& r = D.Raffinati[static_cast<std::size_t>(k)];
        lambdaDi[static_cast<std::size_t>(k)] = r.x.empty() ? 1 / D.mu[static_cast<std::size_t>(k)] : r.lambda;
    }
    const std::vector<int> scelti = SceltiComeLaLibreria(lambdaDi, nModi, sigma, mode);
    if (nScelti) *nScelti = static_cast<int>(scelti.size());

    // x = lambda K^-1 (B x), B x = B_SS u on S and 0 elsewhere, for every
    // mode selected; those the flexibility cannot resolve are refined after,
    // when K's factors are no longer needed.
    std::vector<double> bu(ss), x(nn);
    std::vector<std::size_t> daRaffinare;
    for (std::size_t t = 0; t < scelti.size(); ++t) {
        const int k = scelti[t];
        const auto& r = D.Raffinati[static_cast<std::size_t>(k)];
        double* colonna = Autovettori.data() + static_cast<std::ptrdiff_t>(t) * static_cast<std::ptrdiff_t>(nn);
        if (!r.x.empty()) {
            std::copy(r.x.begin(), r.x.end(), colonna);
            continue;
        }
        const double lambda = lambdaDi[static_cast<std::size_t>(k)];
        const double* u = D.U.data() + static_cast<std::size_t>(k) * ss;
        for (std::size_t i = 0; i < ss; ++i) {
            double v = 0;
            for (std::size_t j = 0; j < ss; ++j) v += D.Bs[i + j * ss] * u[j];
            bu[i] = v;
        }
        std::fill(x.begin(), x.end(), 0.0);
        for (std::size_t i = 0; i < ss; ++i) x[static_cast<std::size_t>(S[i] - 1)] = bu[i];
        P.RisolviSpostato(x.data());
        for (double& v : x) v *= lambda;
        std::copy(x.begin(), x.end(), colonna);
        if (ErroreDenso(D, k) > LimiteErroreDenso) daRaffinare.push_back(t);
    }
    // An estimate with no digit left cannot be refined: the stiffness side's instead.
    if (!D.RigidiProvati && std::any_of(daRaffinare.begin(), daRaffinare.end(), [&](std::size_t t) {
            return ErroreDenso(D, scelti[t]) > LimiteStimaDensa;
        }))
        CalcolaLatoRigido(P, D);
    // Refinement checks its result against the modes refined before it; the
    // others selected are final already and are checked here, those near it.
    std::vector<char> daFare(scelti.size(), 0);
    for (std::size_t t : daRaffinare) daFare[t] = 1;
    auto copiaDiUnFinale = [&](double l, const std::vector<double>& v) {
        std::vector<std::size_t> vicini;
        for (std::size_t t = 0; t < scelti.size(); ++t)
            if (!daFare[t] && std::abs(lambdaDi[static_cast<std::size_t>(scelti[t])] - l) <= Convergenza::FinestraRaffinamento * std::abs(l))
                vicini.push_back(t);
        if (vicini.empty()) return false;
        Matrice<double> V(n, static_cast<int>(vicini.size()));
        for (std::size_t q = 0; q < vicini.size(); ++q) {
            const double* c = Autovettori.data() + static_cast<std::ptrdiff_t>(vicini[q]) * static_cast<std::ptrdiff_t>(nn);
            std::copy(c, c + nn, V.data() + static_cast<std::ptrdiff_t>(q) * static_cast<std::ptrdiff_t>(nn));
        }
        return Convergenza::CopiaDiUnModo(P, v.data(), l, V, static_cast<int>(vicini.size()));
    };
    Matrice<double> fatti(n, std::max<int>(1, static_cast<int>(daRaffinare.size())));
    int nFatti = 0;
    for (std::size_t t : daRaffinare) {
        const int k = scelti[t];
        double* colonna = Autovettori.data() + static_cast<std::ptrdiff_t>(t) * static_cast<std::ptrdiff_t>(nn);
        double l = lambdaDi[static_cast<std::size_t>(k)];
        if (static_cast<std::size_t>(k) < D.Rigidi.size() && !D.Rigidi[static_cast<std::size_t>(k)].x.empty()) {
            l = D.Rigidi[static_cast<std::size_t>(k)].lambda;
            const auto& r = D.Rigidi[static_cast<std::size_t>(k)].x;
            std::copy(r.begin(), r.end(), colonna);
        }
        x.assign(colonna, colonna + nn);
        ContaRaffinata(stato);
        if (!Raffina(P, stato, l, x, fatti, nFatti) || copiaDiUnFinale(l, x)) continue;
        std::copy(x.begin(), x.end(), colonna);
        std::copy(x.begin(), x.end(), fatti.data() + static_cast<std::ptrdiff_t>(nFatti++) * static_cast<std::ptrdiff_t>(nn));
        lambdaDi[static_cast<std::size_t>(k)] = l;
        D.Raffinati[static_cast<std::size_t>(k)] = {l, x};
    }
    std::vector<double> y(nn);
    for (std::size_t t = 0; t < scelti.size(); ++t) {
        const int k = scelti[t];
        double lambda = lambdaDi[static_cast<std::size_t>(k)];
        double* colonna = Autovettori.data() + static_cast<std::ptrdiff_t>(t) * static_cast<std::ptrdiff_t>(nn);
        NormalizzaComeLaLibreria(P, mode, colonna);
        R(static_cast<int>(t) + 1, 2) = Convergenza::Residuo(P, colonna, lambda);
        R(static_cast<int>(t) + 1, 1) = lambda;
    }
    return true;
}

} // namespace autovalori
} // namespace brumak
