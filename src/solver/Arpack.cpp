#include "solver/Arpack.h"

#include "common/Messaggi.h"
#include "common/MessaggiLingua.h"
#include "solver/Lapack.h"
#include "solver/SistemaGlobale.h"
#include "solver/ThreadBlas.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace brumak {

// ---------------------------------------------------------------- banded problem

LavoroArpack& LavoroArpackCondiviso() {
    static LavoroArpack lavoro;
    return lavoro;
}

ProblemaBanda::ProblemaBanda(const SistemaGlobale& K, SistemaGlobale& B, std::vector<int> gdl)
    : K_(&K), Bbanda_(true), gdl_(std::move(gdl)), Ks_(K, gdl_), Bs_(B, gdl_), A_(&B), Anumerato_(true) {
    if (&B == &K) throw std::invalid_argument("B is K itself");
    if (B.nGdl() != K.nGdl() || B.Banda() != K.Banda()) throw std::invalid_argument("B numbered unlike K");
    pieno_.assign(static_cast<std::size_t>(K.nGdl()), 0.0);
}

ProblemaBanda::ProblemaBanda(ProdottoSparso Ks, SistemaGlobale& B, std::vector<int> gdl)
    : Bbanda_(true), gdl_(std::move(gdl)), Ks_(std::move(Ks)), Bs_(B, gdl_), A_(&B), Anumerato_(true) {
    if (Ks_.Ordine() != static_cast<int>(gdl_.size())) throw std::invalid_argument("K of another order");
    pieno_.assign(static_cast<std::size_t>(B.nGdl()), 0.0);
}

ProblemaBanda::ProblemaBanda(const SistemaGlobale& K, std::vector<double> Bdiag, std::vector<int> gdl,
                             SistemaGlobale* spostata)
    : K_(&K), Bdiag_(std::move(Bdiag)), gdl_(std::move(gdl)), Ks_(K, gdl_), A_(spostata), Anumerato_(spostata == &K) {
    if (static_cast<int>(Bdiag_.size()) != K.nGdl()) throw std::invalid_argument("mass vector of the wrong size");
    if (!A_) {
        proprio_ = std::make_unique<SistemaGlobale>();
        A_ = proprio_.get();
    }
    pieno_.assign(static_cast<std::size_t>(K.nGdl()), 0.0);
}

// The store outlives the problem: the factors of K - sigma B go (a pivoted
// LU holds three times the band), the band itself stays for the next use.
ProblemaBanda::~ProblemaBanda() {
    if (A_) A_->LiberaFattorizzazione();
}

double ProblemaBanda::DiagonaleB(int i) const {
    const int g = gdl_.at(static_cast<std::size_t>(i - 1));
    return Bbanda_ ? Bs_.Diagonale(i - 1) : Bdiag_[static_cast<std::size_t>(g - 1)];
}

std::vector<int> ProblemaBanda::RigheB() const {
    std::vector<char> termini(gdl_.size(), 0);
    if (Bbanda_) {
        Bs_.PerOgniTermine([&](int r, int c, double b) {
            if (b != 0) termini[static_cast<std::size_t>(r)] = termini[static_cast<std::size_t>(c)] = 1;
        });
    } else {
        for (std::size_t r = 0; r < gdl_.size(); ++r)
            termini[r] = Bdiag_[static_cast<std::size_t>(gdl_[r] - 1)] != 0;
    }
    std::vector<int> righe;
    for (std::size_t r = 0; r < termini.size(); ++r)
        if (termini[r]) righe.push_back(static_cast<int>(r) + 1);
    return righe;
}

// The reduced vector into the full one; restrained freedoms stay zero.
void ProblemaBanda::Espandi(const double* x) const {
    std::fill(pieno_.begin(), pieno_.end(), 0.0);
    for (std::size_t r = 0; r < gdl_.size(); ++r) pieno_[static_cast<std::size_t>(gdl_[r] - 1)] = x[r];
}

void ProblemaBanda::MoltiplicaK(const double* x, double* y) const { Ks_.Moltiplica(x, y); }

void ProblemaBanda::MoltiplicaB(const double* x, double* y) const {
    if (!Bbanda_) {
        for (std::size_t r = 0; r < gdl_.size(); ++r) y[r] = Bdiag_[static_cast<std::size_t>(gdl_[r] - 1)] * x[r];
        return;
    }
    Bs_.Moltiplica(x, y);
}

bool ProblemaBanda::FattorizzaSpostato(double sigma) {
    auto componi = [&] {
        if (Anumerato_) A_->AzzeraMK();
        else A_->DimensionaCome(*K_, 1);
        // K from its kept terms; a freedom left out keeps its unit row and column.
        std::size_t r = 0;
        for (int g = 1; g <= A_->nGdl(); ++g) {
            if (r < gdl_.size() && gdl_[r] == g) ++r;
            else A_->ImpostaMK(g, g, 1.0);
        }
        Ks_.PerOgniTermine([&](int a, int b, double k) {
            A_->ImpostaMK(gdl_[static_cast<std::size_t>(a)], gdl_[static_cast<std::size_t>(b)], k);
        });
        if (sigma == 0) return;
        if (Bbanda_) {
            // B's own store holds K - sigma B by now: B comes from its kept terms.
            Bs_.PerOgniTermine([&](int r, int c, double b) {
                A_->AggiungiMK(gdl_[static_cast<std::size_t>(r)], gdl_[static_cast<std::size_t>(c)], -sigma * b);
            });
        } else {
            for (int g : gdl_) {
                const double m = Bdiag_[static_cast<std::size_t>(g - 1)];
                if (m != 0) A_->AggiungiMK(g, g, -sigma * m);
            }
        }
    };
    // Restrained freedoms keep K's unit row: the solve gives zero there.
    // Unshifted it is the stiffness itself, positive definite unless a
    // mechanism. Shifted it need not be definite, but usually is (a shift
    // below the first eigenvalue): Cholesky is tried first, with a third of
    // the memory and of the traffic of every solve, and pivoted LU of the
    // same matrix takes over when it finds a pivot that is not positive.
    componi();
    if (A_->Fattorizza(TipoFattorizzazione::CholeskyDueCapi).Riuscita) return true;
    if (sigma == 0) return false;
    componi();
    return A_->Fattorizza(TipoFattorizzazione::LU).Riuscita;
}

void ProblemaBanda::RisolviSpostato(double* x) const {
    Espandi(x);
    A_->RisolviFattorizzato(pieno_.data());
    for (std::size_t r = 0; r < gdl_.size(); ++r) x[r] = pieno_[static_cast<std::size_t>(gdl_[r] - 1)];
}

// ---------------------------------------------------------------- small full problem

ProblemaDenso::ProblemaDenso(const Matrice<double>& K, const Matrice<double>& M, int n)
    : n_(n), K_(n, n), M_(n, n) {
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) {
            K_(i, j) = K(i, j);
            M_(i, j) = M(i, j);
        }
}

std::vector<int> ProblemaDenso::RigheB() const {
    std::vector<int> righe;
    for (int i = 1; i <= n_; ++i)
        for (int j = 1; j <= n_; ++j)
            if (M_(i, j) != 0) {
                righe.push_back(i);
                break;
            }
    return righe;
}

void ProblemaDenso::MoltiplicaK(const double* x, double* y) const {
    for (int i = 1; i <= n_; ++i) {
        double v = 0;
        for (int j = 1; j <= n_; ++j) v += K_(i, j) * x[j - 1];
        y[i - 1] = v;
    }
}

void ProblemaDenso::MoltiplicaB(const double* x, double* y) const {
    for (int i = 1; i <= n_; ++i) {
        double v = 0;
        for (int j = 1; j <= n_; ++j) v += M_(i, j) * x[j - 1];
        y[i - 1] = v;
    }
}

bool ProblemaDenso::FattorizzaSpostato(double sigma) {
    LU_ = Matrice<double>(n_, n_);
    for (int j = 1; j <= n_; ++j)
        for (int i = 1; i <= n_; ++i) LU_(i, j) = K_(i, j) - sigma * M_(i, j);
    ipiv_.assign(static_cast<std::size_t>(n_), 0);
    int n = n_, info = 0;
    if (n == 0) return true;
    dgetrf_(&n, &n, LU_.data(), &n, ipiv_.data(), &info);
    return info == 0;
}

void ProblemaDenso::RisolviSpostato(double* x) const {
    int n = n_, uno = 1, info = 0;
    if (n == 0) return;
    dgetrs_("N", &n, &uno, LU_.data(), &n, ipiv_.data(), x, &n, &info, 1);
    if (info != 0) throw std::logic_error("dgetrs: invalid argument");
}

// ---------------------------------------------------------------- driver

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

double Norma(const VettoreGrande<double>& v) {
    double s = 0;
    for (double a : v) s += a * a;
    return std::sqrt(s);
}

// ||K x - lambda B x|| / ||K x||.
double Residuo(ProblemaAutovalori& P, const double* x, double lambda) {
    const std::size_t n = static_cast<std::size_t>(P.n());
    auto& kx = P.Lavoro().kx;
    auto& bx = P.Lavoro().bx;
    kx.resize(n);
    bx.resize(n);
    P.MoltiplicaK(x, kx.data());
    P.MoltiplicaB(x, bx.data());
    const double nk = Norma(kx);
    for (std::size_t i = 0; i < n; ++i) bx[i] = kx[i] - lambda * bx[i];
    const double r = Norma(bx);
    if (nk == 0) return r == 0 ? 0.0 : std::numeric_limits<double>::infinity();
    return r / nk;
}

// x / sqrt(sum of B(i, i) x(i)^2).
void NormalizzaVettore(ProblemaAutovalori& P, double* x) {
    double s = 0;
    for (int i = 1; i <= P.n(); ++i) s += P.DiagonaleB(i) * x[i - 1] * x[i - 1];
    if (!(s > 0)) return;
    const double f = 1 / std::sqrt(s);
    for (int i = 0; i < P.n(); ++i) x[i] *= f;
}

} // namespace

void CalcolaArpackNewSub(int n, const QString& which, int nev, double sigma, ProblemaAutovalori& P,
                         Matrice<double>& D, Matrice<double>& V, int& nconv, int ncv, int mode, int& info) {
    nconv = 0;
    D = Matrice<double>(std::max(ncv, 1), 2);
    V = Matrice<double>();
    info = 0;
    if (mode != 3 && mode != 4) throw std::invalid_argument("eigen mode other than 3 and 4");
    if (nev <= 0 || nev >= n || ncv <= nev || ncv > n) {
        info = -3; // NCV must be greater than NEV and less than or equal to N
        return;
    }
    ThreadBlasSingolo unThread;
    if (!P.FattorizzaSpostato(sigma)) {
        info = CodiceMatriceSingolare;
        return;
    }

    const std::size_t nn = static_cast<std::size_t>(n);
    const int lworkl = ncv * (ncv + 8);
    LavoroArpack& L = P.Lavoro();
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
    const double tol = TolleranzaArpack;
    int ido = 0;
    // The starting vector is ARPACK's own random one (info 0 on entry).
    for (;;) {
        dsaupd_(&ido, "G", &n, w.constData(), &nev, &tol, resid.data(), &ncv, v.data(), &n, iparam, ipntr,
                workd.data(), workl.data(), &lworkl, &info, 1, 2);
        double* x = workd.data() + ipntr[0] - 1;
        double* y = workd.data() + ipntr[1] - 1;
        if (ido == -1) {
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
    for (int r = 1; r <= D.UBound(1); ++r) D(r, 2) = std::numeric_limits<double>::quiet_NaN();
    for (int k = 0; k < nconv; ++k) {
        const double lambda = d[static_cast<std::size_t>(ordine[static_cast<std::size_t>(k)])];
        D(k + 1, 1) = lambda;
        D(k + 1, 2) = Residuo(P, V.data() + static_cast<std::size_t>(k) * nn, lambda);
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
        if (std::isfinite(r) && r <= LimiteResiduo) continue;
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

double Prodotto(const double* a, const double* b, int n) {
    double s = 0;
    for (int i = 0; i < n; ++i) s += a[i] * b[i];
    return s;
}

// Eigenvalues of a pencil whose transformed value |mu| = |1 / lambda| is below
// this fraction of the largest are those of freedoms without B: infinite.
constexpr double MuInfinito = 1e-10;

// The dense solve of K x = lambda B x. S, the freedoms whose row of B has
// terms, holds every term of B, so with F = (K^-1)_SS, the flexibility of K
// on S (the other freedoms condensed), the finite eigenvalues are
// lambda = 1 / mu of F B_SS u = mu u, u = x on S, and x = lambda K^-1 B x
// follows from u. The pencil is symmetric-definite one of two ways:
// B_SS F B_SS u = mu B_SS u when B_SS is positive definite (masses; K need
// not be), or F B_SS F v = mu F v, u = F v, when F is (K positive definite;
// a geometric stiffness B). False when it cannot be done this way (too many
// freedoms, neither matrix definite): the library's run takes over.
// R: rows 1..nModi (eigenvalue, residual), NaN residuals for the rows no
// mode fills; Autovettori (n x nModi).
bool AutovaloriDensi(ProblemaAutovalori& P, int n, int nModi, double sigma, int mode, Matrice<double>& R,
                     Matrice<double>& Autovettori, int& info) {
    const std::vector<int> S = P.RigheB();
    const int s = static_cast<int>(S.size());
    if (s > OrdineMassimoDenso) return false;
    info = 0;
    for (int r = 1; r <= nModi; ++r) {
        R(r, 1) = 0;
        R(r, 2) = std::numeric_limits<double>::quiet_NaN();
    }
    Autovettori = Matrice<double>(n, nModi);
    if (s == 0) return true;
    ThreadBlasSingolo unThread;
    if (!P.FattorizzaSpostato(0)) {
        info = CodiceMatriceSingolare;
        return true;
    }
    const std::size_t ss = static_cast<std::size_t>(s), nn = static_cast<std::size_t>(n);
    auto at = [ss](std::vector<double>& a, int i, int j) -> double& {
        return a[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * ss];
    };
    std::vector<double> F(ss * ss), Bs(ss * ss), x(nn), y(nn);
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
    for (int j = 0; j < s; ++j)
        for (int i = 0; i < j; ++i) {
            at(F, i, j) = at(F, j, i) = (at(F, i, j) + at(F, j, i)) / 2;
            at(Bs, i, j) = at(Bs, j, i) = (at(Bs, i, j) + at(Bs, j, i)) / 2;
        }
    // A = X Y X, both symmetric.
    auto triplo = [&](std::vector<double>& X, std::vector<double>& Y) {
        std::vector<double> XY(ss * ss, 0.0), A(ss * ss, 0.0);
        for (int j = 0; j < s; ++j)
            for (int k = 0; k < s; ++k) {
                const double y = at(Y, k, j);
                if (y != 0)
                    for (int i = 0; i < s; ++i) at(XY, i, j) += at(X, i, k) * y;
            }
        for (int j = 0; j < s; ++j)
            for (int k = 0; k < s; ++k) {
                const double xv = at(X, k, j);
                if (xv != 0)
                    for (int i = 0; i < s; ++i) at(A, i, j) += at(XY, i, k) * xv;
            }
        return A;
    };
    std::vector<double> mu(ss), lavoro(1);
    auto sygv = [&](std::vector<double>& A, std::vector<double> B) {
        const int uno = 1;
        int lwork = -1, esito = 0;
        dsygv_(&uno, "V", "U", &s, A.data(), &s, B.data(), &s, mu.data(), lavoro.data(), &lwork, &esito, 1, 1);
        lwork = std::max(1, static_cast<int>(lavoro[0]));
        lavoro.assign(static_cast<std::size_t>(lwork), 0.0);
        dsygv_(&uno, "V", "U", &s, A.data(), &s, B.data(), &s, mu.data(), lavoro.data(), &lwork, &esito, 1, 1);
        return esito;
    };
    // U: the columns u on S.
    std::vector<double> U = triplo(Bs, F);
    if (sygv(U, Bs) != 0) {
        std::vector<double> V = triplo(F, Bs);
        if (sygv(V, F) != 0) return false;
        U.assign(ss * ss, 0.0);
        for (int j = 0; j < s; ++j)
            for (int k = 0; k < s; ++k) {
                const double v = at(V, k, j);
                for (int i = 0; i < s; ++i) at(U, i, j) += at(F, i, k) * v;
            }
    }

    double muMax = 0;
    for (double m : mu) muMax = std::max(muMax, std::abs(m));
    // The finite eigenvalues, in the order the library's run would find them.
    std::vector<int> scelti;
    for (int k = 0; k < s; ++k)
        if (std::abs(mu[static_cast<std::size_t>(k)]) > MuInfinito * muMax) scelti.push_back(k);
    auto chiave = [&](int k) {
        const double l = 1 / mu[static_cast<std::size_t>(k)];
        if (l == sigma) return std::numeric_limits<double>::infinity();
        return mode == 3 ? 1 / (l - sigma) : l / (l - sigma);
    };
    std::stable_sort(scelti.begin(), scelti.end(), [&](int a, int b) { return chiave(a) > chiave(b); });
    if (static_cast<int>(scelti.size()) > nModi) scelti.resize(static_cast<std::size_t>(nModi));
    std::stable_sort(scelti.begin(), scelti.end(),
                     [&](int a, int b) { return 1 / mu[static_cast<std::size_t>(a)] < 1 / mu[static_cast<std::size_t>(b)]; });

    std::vector<double> bu(ss);
    for (std::size_t t = 0; t < scelti.size(); ++t) {
        const int k = scelti[t];
        const double lambda = 1 / mu[static_cast<std::size_t>(k)];
        // x = lambda K^-1 (B x), B x = B_SS u on S and 0 elsewhere.
        for (int i = 0; i < s; ++i) {
            double v = 0;
            for (int j = 0; j < s; ++j) v += at(Bs, i, j) * at(U, j, k);
            bu[static_cast<std::size_t>(i)] = v;
        }
        std::fill(x.begin(), x.end(), 0.0);
        for (int i = 0; i < s; ++i) x[static_cast<std::size_t>(S[static_cast<std::size_t>(i)] - 1)] = bu[static_cast<std::size_t>(i)];
        P.RisolviSpostato(x.data());
        for (double& v : x) v *= lambda;
        if (mode == 3) P.MoltiplicaB(x.data(), y.data());
        else P.MoltiplicaK(x.data(), y.data());
        const double norma = std::sqrt(std::abs(Prodotto(x.data(), y.data(), n)));
        if (norma > 0)
            for (double& v : x) v /= norma;
        const int colonna = static_cast<int>(t) + 1;
        std::copy(x.begin(), x.end(), Autovettori.data() + (colonna - 1) * static_cast<std::ptrdiff_t>(nn));
        R(colonna, 1) = lambda;
        R(colonna, 2) = Residuo(P, x.data(), lambda);
    }
    return true;
}

// Whether the extra run's mode (eigenvalue l, vector x) is a new one: not
// below 'ultimo', the largest eigenvalue of the first run, and K-orthogonal
// to each vector of the first run (columns 1..trovati of V). A run with no
// eigenvalue left above its shift may return one of the modes found already.
bool ModoAggiuntivoNuovo(ProblemaAutovalori& P, double l, const double* x, double ultimo, const Matrice<double>& V,
                         int trovati) {
    if (!std::isfinite(l) || l < ultimo - 1e-9 * std::abs(ultimo)) return false;
    const int n = P.n();
    std::vector<double> kx(static_cast<std::size_t>(n)), kv(static_cast<std::size_t>(n));
    P.MoltiplicaK(x, kx.data());
    const double xKx = std::abs(Prodotto(x, kx.data(), n));
    if (!(xKx > 0) || !std::isfinite(xKx)) return false;
    for (int j = 1; j <= trovati; ++j) {
        const double* v = V.data() + static_cast<std::ptrdiff_t>(j - 1) * n;
        P.MoltiplicaK(v, kv.data());
        const double vKv = std::abs(Prodotto(v, kv.data(), n));
        if (!(vKv > 0)) continue; // a column no mode filled
        const double coseno = std::abs(Prodotto(v, kx.data(), n)) / std::sqrt(vKv * xKx);
        if (!(coseno < 1e-3)) return false;
    }
    return true;
}

void Driver(int nMasse, int n, int& nModi, ProblemaAutovalori& P, Vettore<double>& Autovalori,
            Matrice<double>& Autovettori, double& sigma, int mode, int& info, int& nTrovati, bool densoAmmesso) {
    info = 0;
    nTrovati = 0;
    int nev = nModi;
    int ncv = CalcolaNcv(nMasse, nev);
    ControllaNumeroModi(nModi, nMasse, nev, ncv);
    if (nModi < 1 || n < 1) {
        info = CodiceNessunModo;
        return;
    }
    Matrice<double> R(nModi, 2);
    if (nMasse == 1) {
        Autovettori = Matrice<double>(n, nModi);
        AutovaloreUnaMassa(n, P, R, Autovettori);
    } else if (densoAmmesso && ncv >= nMasse && AutovaloriDensi(P, n, nModi, sigma, mode, R, Autovettori, info)) {
        if (info != 0) return;
    } else {
        if (nev < nModi) Autovettori = Matrice<double>(n, nModi);
        Matrice<double> D, V;
        int nconv = 0;
        CalcolaArpackNewSub(n, QStringLiteral("LA"), nev, sigma, P, D, V, nconv, ncv, mode, info);
        if (info != 0) {
            Autovettori = Matrice<double>(n, nModi);
            return;
        }
        const int righe = std::min(nModi, nev);
        for (int r = 1; r <= righe; ++r) {
            R(r, 1) = D(r, 1);
            R(r, 2) = D(r, 2);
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
                CalcolaArpackNewSub(n, QStringLiteral("LA"), 1, sigma, P, D2, V2, nconv, ncv, mode, info);
                if (info == 0 && nconv >= 1 && ModoAggiuntivoNuovo(P, D2(1, 1), V2.data(), ultimo, Autovettori, righe)) {
                    R(nModi, 1) = D2(1, 1);
                    R(nModi, 2) = D2(1, 2);
                    for (int i = 1; i <= n; ++i) Autovettori(i, nModi) = V2(i, 1);
                } else {
                    // Left out by the residual test below.
                    R(nModi, 2) = std::numeric_limits<double>::quiet_NaN();
                }
            }
        }
    }
    Autovalori.ReDim(1, nModi);
    Vettore<double> residui(1, nModi);
    for (int r = 1; r <= nModi; ++r) {
        Autovalori(r) = R(r, 1);
        residui(r) = R(r, 2);
    }
    nTrovati = nModi;
    FiltraAutovalori(Autovalori, residui, Autovettori, nTrovati, info);
}

} // namespace

void CalcolaAutovaloriArpack(int nMasse, int n, int& nModi, ProblemaAutovalori& P, Vettore<double>& Autovalori,
                             Matrice<double>& Autovettori, double& sigma, int mode, int& info, int& nTrovati) {
    Driver(nMasse, n, nModi, P, Autovalori, Autovettori, sigma, mode, info, nTrovati, true);
}

void CalcolaAutovaloriArpackIterativo(int nMasse, int n, int& nModi, ProblemaAutovalori& P,
                                      Vettore<double>& Autovalori, Matrice<double>& Autovettori, double& sigma,
                                      int mode, int& info, int& nTrovati) {
    Driver(nMasse, n, nModi, P, Autovalori, Autovettori, sigma, mode, info, nTrovati, false);
}

QString TestoErroreArpack(int info) {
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
    default: break;
    }
    if (!seconda.isEmpty()) testo += QStringLiteral("\r\n") + seconda;
    return testo;
}

void MessaggioErroreArpack(int info) { MsgBox(TestoErroreArpack(info)); }

} // namespace brumak
