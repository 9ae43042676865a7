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

void CalcolaAutovaloriArpack(int nMasse, int n, int& nModi, ProblemaAutovalori& P, Vettore<double>& Autovalori,
                             Matrice<double>& Autovettori, double& sigma, int mode, int& info, int& nTrovati) {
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
    if (nMasse == 1 || nev < nModi) Autovettori = Matrice<double>(n, nModi);
    if (nMasse == 1) {
        AutovaloreUnaMassa(n, P, R, Autovettori);
    } else {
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
                if (info == 0) {
                    R(nModi, 1) = D2(1, 1);
                    R(nModi, 2) = D2(1, 2);
                    for (int i = 1; i <= n; ++i) Autovettori(i, nModi) = V2(i, 1);
                } else {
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
