#include "solver/Analisi.h"

#include "common/Errori.h"
#include "common/FormatoNumeri.h"
#include "common/Messaggi.h"
#include "common/Unita.h"
#include "model/Modello.h"
#include "model/RigidezzaElemento.h"
#include "model/StatoModello.h"
#include "solver/Buckling.h"
#include "solver/Frequenze.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include <QStringList>

namespace brumak {

namespace {

constexpr int Vero = -1; // the flags of the shared state
constexpr int ErrDivisioneZero = 11;

void SegnaFallita() { Stato().AnalisiFallita = Vero; }

// The restraint check failed: the dispatcher's error path follows.
struct VincoliInsufficienti {};

// An element's elastic matrix in local axes as its parts: the axial one
// (freedoms 1 and 4) and the bending one (2, 3, 5, 6), each PSD with its own
// scale (its largest diagonal term). An axially rigid member holds both
// parts many orders apart in one matrix; parted, each keeps its null space.
// A matrix whose parts are coupled is one part. A part far below what its
// section gives (EA/L, 4EJ/L or 12EJ/L^3) is a release, whose spring of
// 1e-5 / a the matrix keeps for the solve: no part, as it holds no motion.
struct PartiElemento {
    double K[2][6][6] = {};
    double scala[2] = {};
    int n = 0;
};

// The largest diagonal term of St over the freedoms in (0-based).
template <std::size_t N>
double ScalaElemento(const double (&St)[6][6], const int (&in)[N]) {
    double scala = 0;
    for (int a : in) scala = std::max(scala, std::abs(St[a][a]));
    return scala;
}

PartiElemento PartiDi(const Elemento& el) {
    Matrice<double> St;
    el.MK_ElemLocale(St);
    double K[6][6];
    for (int a = 0; a < 6; ++a)
        for (int b = 0; b < 6; ++b) K[a][b] = St(St.LBound(1) + a, St.LBound(2) + b);
    const DatiRigidezza d = el.DatiRigidezzaEl();
    const double L = d.Luce > 0 ? d.Luce : 1.0;
    const double nominaleAssiale = std::abs(d.EA) / L;
    const double nominaleFlessione = std::max(4 * std::abs(d.EJ) / L, 12 * std::abs(d.EJ) / (L * L * L));
    static constexpr int assiale[] = {0, 3}, flessione[] = {1, 2, 4, 5}, tutti[] = {0, 1, 2, 3, 4, 5};
    bool accoppiate = false;
    for (int a : assiale)
        for (int b : flessione) accoppiate = accoppiate || K[a][b] != 0.0 || K[b][a] != 0.0;
    PartiElemento p;
    auto aggiungi = [&](const auto& in, double nominale) {
        const double scala = ScalaElemento(K, in);
        if (!(scala > SistemaGlobale::TolleranzaPivot * nominale)) return;
        for (int a : in)
            for (int b : in) p.K[p.n][a][b] = K[a][b];
        p.scala[p.n++] = scala;
    };
    if (accoppiate) {
        aggiungi(tutti, std::max(nominaleAssiale, nominaleFlessione));
    } else {
        aggiungi(assiale, nominaleAssiale);
        aggiungi(flessione, nominaleFlessione);
    }
    return p;
}

// Every element part over its own scale, in global axes, into the system
// (AggiungiElementi: the elements' own assembly would give their matrices
// whole); restraints as unit rows, the loads untouched.
class DestinazioneEquilibrata : public DestinazioneAssemblaggio {
public:
    explicit DestinazioneEquilibrata(SistemaGlobale& s) : s_(s) {}
    void AggiungiBlocco(const Vettore<int>&, const Matrice<double>&) override {
        throw std::logic_error("element matrices go in parted, by AggiungiElementi");
    }
    Matrice<double>& MN() override { return s_.MN(); }
    void AggiungiDistorsione(int, double) override {}
    void InserisciVincolo(int k, double, bool) override {
        s_.AzzeraRigaColonna(k);
        s_.ImpostaMK(k, k, 1.0);
    }
    void AggiungiElementi() {
        for (const auto& el : ListaElementi()) {
            const PartiElemento p = PartiDi(*el);
            double M[6][6] = {};
            for (int k = 0; k < p.n; ++k)
                for (int a = 0; a < 6; ++a)
                    for (int b = 0; b < 6; ++b) M[a][b] += p.K[k][a][b] / p.scala[k];
            RuotaInGlobale6(M, el->CosBeam, el->SinBeam);
            Vettore<int> NCODE;
            el->VettorePosizionamento(NCODE);
            int gdl[6];
            for (int a = 0; a < 6; ++a) gdl[a] = NCODE(NCODE.LBound() + a);
            s_.AggiungiBlocco6(gdl, M);
        }
    }

private:
    SistemaGlobale& s_;
};

// A destination that reads each element's matrix as a two-node block.
class Blocchi6 : public DestinazioneAssemblaggio {
public:
    void AggiungiBlocco(const Vettore<int>& NCODE, const Matrice<double>& St) override {
        const int lb = NCODE.LBound();
        int gdl[6];
        double M[6][6];
        for (int p = 0; p < 6; ++p) {
            gdl[p] = NCODE(lb + p);
            for (int q = 0; q < 6; ++q) M[p][q] = St(St.LBound(1) + p, St.LBound(2) + q);
        }
        AggiungiBlocco6(gdl, M);
    }
};

// Over the elements, for each column x of a matrix of modes (program
// freedoms): sum over the element terms of (x_p K_e(p, q) x_q)^2 and
// sum_e x_e' K_e x_e (the latter in extended precision: a rigid member's
// terms cancel in it).
class EnergieElementi : public Blocchi6 {
public:
    EnergieElementi(const Matrice<double>& X, int colonne)
        : X_(X), colonne_(colonne), quadrati_(static_cast<std::size_t>(colonne), 0.0),
          energia_(static_cast<std::size_t>(colonne), 0.0L) {}
    void AggiungiBlocco6(const int (&gdl)[6], const double (&St)[6][6]) override {
        for (int c = 1; c <= colonne_; ++c) {
            double x[6];
            for (int p = 0; p < 6; ++p) x[p] = X_(gdl[p], c);
            double a = 0;
            long double e = 0;
            for (int p = 0; p < 6; ++p)
                for (int q = 0; q < 6; ++q) {
                    const double t = x[p] * St[p][q] * x[q];
                    a += t * t;
                    e += static_cast<long double>(x[p]) * St[p][q] * x[q];
                }
            quadrati_[static_cast<std::size_t>(c - 1)] += a;
            energia_[static_cast<std::size_t>(c - 1)] += e;
        }
    }
    Matrice<double>& MN() override { return mn_; }
    void AggiungiDistorsione(int, double) override {}
    void InserisciVincolo(int, double, bool) override {}
    // eps sqrt(sum (x_p K_e(p, q) x_q)^2) / |x'K x| of column c: the spread
    // by which rounding each element term of the model (an independent
    // error of eps) moves the energy of the mode x, relative; 0 for a zero
    // column.
    double Incertezza(int c) const {
        const double a = quadrati_[static_cast<std::size_t>(c - 1)];
        const double e = static_cast<double>(std::abs(energia_[static_cast<std::size_t>(c - 1)]));
        if (a == 0) return 0;
        return std::numeric_limits<double>::epsilon() * std::sqrt(a) / e;
    }

private:
    const Matrice<double>& X_;
    int colonne_;
    std::vector<double> quadrati_;
    std::vector<long double> energia_;
    Matrice<double> mn_;
};

// For each column x of the displacements of K x = f: w_p = sum over the
// element terms of (K_e(p, q) x_q)^2, the variance over eps^2 of the force
// that rounding every element term of the model leaves at freedom p.
// Restrained freedoms are noted (they take no error).
class ForzeArrotondamento : public Blocchi6 {
public:
    ForzeArrotondamento(const Matrice<double>& X, int n, int colonne)
        : X_(X), n_(n), colonne_(colonne), w_(static_cast<std::size_t>(n) * static_cast<std::size_t>(colonne), 0.0),
          vincolato_(static_cast<std::size_t>(n), false) {}
    void AggiungiBlocco6(const int (&gdl)[6], const double (&St)[6][6]) override {
        for (int c = 1; c <= colonne_; ++c) {
            double* w = w_.data() + static_cast<std::size_t>(c - 1) * static_cast<std::size_t>(n_);
            for (int p = 0; p < 6; ++p) {
                double v = 0;
                for (int q = 0; q < 6; ++q) {
                    const double t = St[p][q] * X_(gdl[q], c);
                    v += t * t;
                }
                w[gdl[p] - 1] += v;
            }
        }
    }
    Matrice<double>& MN() override { return mn_; }
    void AggiungiDistorsione(int, double) override {}
    void InserisciVincolo(int k, double, bool) override { vincolato_[static_cast<std::size_t>(k - 1)] = true; }
    double W(int gdl, int c) const {
        return w_[static_cast<std::size_t>(c - 1) * static_cast<std::size_t>(n_) + static_cast<std::size_t>(gdl - 1)];
    }
    bool Vincolato(int gdl) const { return vincolato_[static_cast<std::size_t>(gdl - 1)]; }

private:
    const Matrice<double>& X_;
    int n_, colonne_;
    std::vector<double> w_;
    std::vector<bool> vincolato_;
    Matrice<double> mn_;
};

// How far rounding each element term of the model to double moves the
// displacements of each load case (columns 1..colonne of X, solved by the
// factor MK holds), relative to the case's own: the error d = K^-1 dK x,
// each term of dK an independent error of eps, its spread estimated from
// solves against forces of random sign with that spread (each sample has
// the error's variance). A rigid motion (a settlement with no load) has no
// energy, so the error is measured against the displacements themselves:
// the largest translation, the largest rotation times the model's size.
std::vector<double> IncertezzaSpostamenti(SistemaGlobale& MK, const Matrice<double>& X, int colonne, int TipoAnal) {
    constexpr int Campioni = 3;
    const int n = MK.nGdl();
    std::vector<double> esito(static_cast<std::size_t>(colonne), 0.0);
    if (n == 0 || colonne < 1) return esito;
    ForzeArrotondamento forze(X, n, colonne);
    ListaElementi().AssemblaMK(forze, TipoAnal);
    ListaNodi().InserisciVincoli(forze, false);
    const double eps = std::numeric_limits<double>::epsilon();
    const std::size_t nn = static_cast<std::size_t>(n);
    std::vector<double> r(nn * static_cast<std::size_t>(colonne) * Campioni, 0.0);
    // A fixed sequence of signs: the judgement of a model is the same every run.
    std::minstd_rand segni(20261216);
    for (int c = 1; c <= colonne; ++c)
        for (int k = 0; k < Campioni; ++k) {
            double* rc = r.data() + (static_cast<std::size_t>(c - 1) * Campioni + static_cast<std::size_t>(k)) * nn;
            for (int g = 1; g <= n; ++g) {
                const double v = forze.Vincolato(g) ? 0.0 : eps * std::sqrt(forze.W(g, c));
                rc[g - 1] = (segni() & 1) ? v : -v;
            }
        }
    MK.RisolviFattorizzato(r.data(), colonne * Campioni, n);
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    ListaNodi().MaxMin(xMin, xMax, yMin, yMax);
    const double dimensione = std::max(xMax - xMin, yMax - yMin);
    for (int c = 1; c <= colonne; ++c) {
        double errore = 0, valore = 0;
        for (int g = 1; g <= n; ++g) {
            double q = 0;
            for (int k = 0; k < Campioni; ++k) {
                const double y = r[(static_cast<std::size_t>(c - 1) * Campioni + static_cast<std::size_t>(k)) * nn +
                                   static_cast<std::size_t>(g - 1)];
                q += y * y;
            }
            // Rotations as the translations they make across the model.
            const double peso = g % 3 == 0 ? dimensione : 1.0;
            errore = std::max(errore, peso * std::sqrt(q / Campioni));
            valore = std::max(valore, peso * std::abs(X(g, c)));
        }
        esito[static_cast<std::size_t>(c - 1)] =
            valore > 0 ? errore / valore : (errore > 0 ? std::numeric_limits<double>::infinity() : 0.0);
    }
    return esito;
}

// The run refused for a model of contrasting stiffnesses: the singular
// message for one its kinematics call a mechanism, the contrast message
// otherwise.
void RifiutaPerContrasto(const SistemaGlobale& MK) {
    const bool meccanismo = MK.CinematicaGiudicata() == Cinematica::Meccanismo;
    MsgBox(QString::fromLatin1(meccanismo ? MsgMatriceSingolare : MsgContrastoRigidezze), vbCritical);
    SegnaFallita();
}

// A model judged for its contrast: the modes in columns 1..colonne of X
// (frequencies or buckling) keep fewer digits than they are read with when
// rounding the model's terms moves their energy by more than
// LimiteIncertezza, relative. Then the run is refused (the contrast
// message, or the singular one for a mechanism that K - G let through:
// held only by a stiff member's rounding, its energy is rounding too), and
// true.
bool RifiutaModiIncerti(const SistemaGlobale& MK, const Matrice<double>& X, int colonne, int TipoAnal) {
    if (MK.CinematicaGiudicata() == Cinematica::NonGiudicata || colonne < 1) return false;
    EnergieElementi energie(X, colonne);
    ListaElementi().AssemblaMK(energie, TipoAnal);
    double peggiore = 0;
    for (int c = 1; c <= colonne; ++c) peggiore = std::max(peggiore, energie.Incertezza(c));
    if (!(peggiore > LimiteIncertezza) && std::isfinite(peggiore)) return false;
    RifiutaPerContrasto(MK);
    return true;
}

// A model judged for its contrast, its load cases solved by the factor MK
// holds: each case is judged for itself (IncertezzaSpostamenti). When every
// case with displacements keeps fewer digits than LimiteIncertezza allows,
// or the model is a mechanism that K - G let through, the run is refused
// (RifiutaPerContrasto) and true; when only some do, the results stand and
// a warning names those cases.
bool RifiutaCasiIncerti(SistemaGlobale& MK, const Matrice<double>& X, int colonne, int TipoAnal) {
    if (MK.CinematicaGiudicata() == Cinematica::NonGiudicata || colonne < 1) return false;
    const std::vector<double> incertezza = IncertezzaSpostamenti(MK, X, colonne, TipoAnal);
    QList<int> incerti;
    int conDati = 0;
    for (int c = 1; c <= colonne; ++c) {
        const double u = incertezza[static_cast<std::size_t>(c - 1)];
        bool vuoto = true;
        for (int g = 1; g <= MK.nGdl() && vuoto; ++g) vuoto = X(g, c) == 0.0;
        if (!vuoto) ++conDati;
        if (!(u <= LimiteIncertezza)) incerti.append(c);
    }
    if (incerti.isEmpty()) return false;
    if (MK.CinematicaGiudicata() == Cinematica::Meccanismo || incerti.size() >= conDati) {
        RifiutaPerContrasto(MK);
        return true;
    }
    MsgBox(TestoCasiIncerti(incerti), vbExclamation);
    return false;
}

// Before a model of contrasting stiffnesses is solved: a sound one gets the
// tolerance of the pivots its solve resolves. A mechanism is refused with
// the singular message where the matrix is K alone (soloK); K - G can hold a
// mechanism by tension, and its own factorisation decides, at the tolerance
// of old. False when the run stops.
bool PreparaCinematica(SistemaGlobale& sistema, bool soloK) {
    if (!(ContrastoRigidezze() > LimiteContrasto)) return true;
    sistema.ImpostaCinematica(GiudicaCinematica(sistema));
    if (sistema.CinematicaGiudicata() == Cinematica::Sana) {
        sistema.ImpostaTolleranzaPivot(SistemaGlobale::TolleranzaPivotRisolta);
        return true;
    }
    if (!soloK) return true;
    MsgBox(QString::fromLatin1(MsgMatriceSingolare), vbCritical);
    SegnaFallita();
    return false;
}

// Spost (1..nGdl, 1..nCasi) zero; the last run's matrix is cleared when it
// has that shape, not held beside a new one.
void AzzeraSpostamenti(int nGdl, int nCasi) {
    auto& Spost = Stato().Spost;
    if (Spost.Allocato() && Spost.LBound(1) == 1 && Spost.LBound(2) == 1 && Spost.Righe() == nGdl &&
        Spost.Colonne() == nCasi)
        Spost.Riempi(0.0);
    else
        Spost.ReDim(1, nGdl, 1, nCasi);
}

void AnalisiStaticaLineare(SistemaGlobale& sistema) {
    auto& s = Stato();
    AssemblaSistema(sistema, AnalisiLineareStatica, true);
    if (!s.AnalisiFallita) {
        s.nSoluzioni = s.nLoadCases;
        if (RisolviSistemaLineare(sistema, s.Spost))
            RifiutaCasiIncerti(sistema, s.Spost, s.nSoluzioni, AnalisiLineareStatica);
    }
    // The system needs its loads no more: they move, not copied, before the
    // end forces take their memory.
    s.MN = std::exchange(sistema.MN(), Matrice<double>());
    if (s.AnalisiFallita) return;
    ListaElementi().CalcolaStresses();
}

void AnalisiBucklingLineare(SistemaGlobale& sistema) {
    auto& s = Stato();
    AssemblaSistema(sistema, AnalisiLineareStatica, true);
    if (s.AnalisiFallita) return;
    SubBrumak::AnalisiBuckling(sistema);
    if (s.AnalisiFallita) return;
    // The factors are quotients of the modes' elastic energy.
    if (RifiutaModiIncerti(sistema, s.Spost, s.nSoluzioni, AnalisiLineareStatica)) return;
    // The modes' end forces: the buckling case's axial forces times each factor.
    s.TipoAnalisi = -1;
    s.iLoadCase = s.iLoadCaseBuckling;
    try {
        ListaElementi().CalcolaStresses();
    } catch (...) {
        s.TipoAnalisi = AnalisiBuckling;
        throw;
    }
    s.TipoAnalisi = AnalisiBuckling;
}

// K - G of the axial forces of iLoadCaseSecondoOrdine, every load case with
// one factorisation; no iteration. Below the case's first buckling load
// K - G is positive definite: its Cholesky factorisation both proves that
// and solves. When it fails the case is past that load, unless K alone is
// not positive definite either (a mechanism): either way no results.
void AnalisiSecondoOrdineLineare(SistemaGlobale& sistema) {
    auto& s = Stato();
    ListaElementi().ReazioniIncastroPerfetto2Ordine();
    AssemblaSistema(sistema, AnalisiSecondoOrdine, true);
    s.nSoluzioni = s.nLoadCases;
    bool risolto = false;
    if (!s.AnalisiFallita) {
        if (sistema.Fattorizza(TipoFattorizzazione::Cholesky).Riuscita) {
            risolto = RisolviSistemaLineare(sistema, s.Spost) &&
                      !RifiutaCasiIncerti(sistema, s.Spost, s.nSoluzioni, AnalisiSecondoOrdine);
        } else {
            if (RigidezzaElasticaDefinita(sistema)) {
                MsgBox(TestoOltreCaricoCritico(s.iLoadCaseSecondoOrdine), vbCritical);
                SegnaFallita();
            } else {
                RiferisciSenzaFattore(sistema);
            }
        }
    }
    s.MN = std::exchange(sistema.MN(), Matrice<double>());
    if (!risolto || s.AnalisiFallita) return;
    ListaElementi().CalcolaStresses();
}

// K (or K - G with the frequency P-delta option) and the lumped masses.
void AnalisiFrequenzeNaturali(SistemaGlobale& sistema) {
    AssemblaSistema(sistema, AnalisiFrequenze, true);
    SubBrumak::AnalisiFrequenze(sistema);
    if (Stato().AnalisiFallita) return;
    // The squared frequencies are quotients of the modes' strain energy.
    if (RifiutaModiIncerti(sistema, Stato().Spost, Stato().nSoluzioni, AnalisiFrequenze)) return;
    ListaElementi().CalcolaStresses();
    if (MostraListaAnalisi()) MostraListaAnalisi()(AnalisiFrequenze, Vettore<double>(), Vettore<double>());
}

} // namespace

QString TestoCasiIncerti(const QList<int>& casi) {
    QStringList numeri;
    for (int c : casi) numeri.append(QString::number(c));
    return (casi.size() == 1 ? QStringLiteral("Load case ") : QStringLiteral("Load cases ")) +
           numeri.join(QStringLiteral(", ")) +
           QStringLiteral(" cannot be solved accurately: the members' stiffnesses differ by more than the solver "
                          "resolves, and the results shown for ") +
           (casi.size() == 1 ? QStringLiteral("it are not reliable.") : QStringLiteral("them are not reliable.")) +
           QStringLiteral("\r\nThe other load cases are solved. Check data.");
}

QString TestoPochiVincoli(int k) {
    return QStringLiteral("Only ") + QString::number(k) + QStringLiteral(" restraints!");
}

QString TestoOltreCaricoCritico(int caso) {
    const auto& s = Stato();
    QString t = QStringLiteral("Load case ") + QString::number(caso);
    // A case still under its default name needs no name beside its number.
    const auto& nomi = s.NomiLoadCases;
    if (nomi.Allocato() && caso >= nomi.LBound() && caso <= nomi.UBound() && !nomi(caso).isEmpty() &&
        nomi(caso) != t)
        t += QStringLiteral(" (") + nomi(caso) + QLatin1Char(')');
    if (s.PDeltaQ2Ordine == 1 && s.FattoreQ2Ordine > 1)
        t += QStringLiteral(" with its axial forces times ") + QString::number(s.FattoreQ2Ordine);
    return t + QStringLiteral(" is past its first buckling load: the stiffness reduced by its axial forces "
                              "(K - G) is not positive definite.\r\nNo second order results. Linear Buckling "
                              "gives its load factor.");
}

SistemaGlobale& SistemaCorrente() {
    static SistemaGlobale sistema;
    return sistema;
}

bool ControllaVincoli() {
    int nx = 0, ny = 0, nr = 0;
    for (const auto& n : ListaNodi()) {
        if (n->Dx == 1) ++nx;
        if (n->Dy == 1) ++ny;
        if (n->r == 1) ++nr;
    }
    const int totale = nx + ny + nr;
    QString testo;
    if (totale < 3) testo = TestoPochiVincoli(totale);
    else if (nx == 0) testo = QString::fromLatin1(MsgNessunVincoloX);
    else if (ny == 0) testo = QString::fromLatin1(MsgNessunVincoloY);
    if (testo.isEmpty()) return false;
    MsgBox(testo, vbCritical);
    return true;
}

void DimensionaSistema(SistemaGlobale& MK, int nCasi) {
    const auto& elementi = ListaElementi();
    std::vector<Collegamento> collegamenti;
    collegamenti.reserve(static_cast<std::size_t>(elementi.Count()));
    for (const auto& el : elementi) collegamenti.emplace_back(el->iStart, el->iEnd);
    MK.Dimensiona(ListaNodi().Count(), collegamenti, nCasi);
}

void AssemblaSistema(SistemaGlobale& MK, int TipoAnal, bool InserisciVincoli) {
    ListaElementi().AssemblaMK(MK, TipoAnal);
    // Nodal loads are assigned, so they go in before the span loads are added.
    ListaNodi().MatNotiCarichiNodali(MK.MN());
    ListaElementi().AggiungiCarichiElem(MK.MN(), TipoAnal);
    // Imposed displacements read the stiffness columns that the restraints clear.
    ListaNodi().AggiungiDistorsioni(MK);
    if (!InserisciVincoli) return;
    ListaNodi().InserisciVincoli(MK, false);
    ControllaSingolarita(MK);
}

bool ControllaSingolarita(const SistemaGlobale& MK) {
    if (MK.ControllaSingolarita() == 0) return false;
    MsgBox(QString::fromLatin1(MsgMatriceSingolare), vbCritical);
    SegnaFallita();
    return true;
}

bool RisolviSistemaLineare(SistemaGlobale& MK, Matrice<double>& Spost, TipoFattorizzazione tipo) {
    if (!MK.Fattorizzato()) MK.Fattorizza(tipo);
    const EsitoSoluzione esito = MK.Risolvi(Spost);
    if (esito.Riuscita) return true;
    // An exactly zero pivot is what the dense library reported.
    if (esito.Info > 0) {
        MsgBox(QString::fromLatin1(MsgSistemaNonRisolvibile));
        SegnaFallita();
    } else {
        RiferisciSenzaFattore(MK);
    }
    return false;
}

Cinematica GiudicaCinematica(SistemaGlobale& MK) {
    MK.AzzeraMK();
    DestinazioneEquilibrata equilibrata(MK);
    equilibrata.AggiungiElementi();
    ListaNodi().InserisciVincoli(equilibrata, false);
    // At one scale a sound model's pivots stand far above a mechanism's noise.
    const double tolleranza = MK.TolleranzaPivotCorrente();
    MK.ImpostaTolleranzaPivot(SistemaGlobale::TolleranzaPivot);
    const bool sana = MK.Fattorizza(TipoFattorizzazione::Cholesky).Riuscita;
    MK.ImpostaTolleranzaPivot(tolleranza);
    MK.LiberaFattorizzazione();
    return sana ? Cinematica::Sana : Cinematica::Meccanismo;
}

double ContrastoRigidezze() {
    double minimo = std::numeric_limits<double>::infinity(), massimo = 0;
    for (const auto& el : ListaElementi()) {
        const PartiElemento p = PartiDi(*el);
        for (int k = 0; k < p.n; ++k) {
            minimo = std::min(minimo, p.scala[k]);
            massimo = std::max(massimo, p.scala[k]);
        }
    }
    return massimo > 0 && minimo > 0 ? massimo / minimo : 1.0;
}

void RiferisciSenzaFattore(SistemaGlobale& MK) {
    if (MK.CinematicaGiudicata() == Cinematica::NonGiudicata) MK.ImpostaCinematica(GiudicaCinematica(MK));
    RifiutaPerContrasto(MK);
}

bool RigidezzaElasticaDefinita(SistemaGlobale& MK) {
    // A mechanism's K has no positive definite factor, whatever the
    // rounding of a stiff member's terms lets through.
    if (MK.CinematicaGiudicata() == Cinematica::Meccanismo) return false;
    // The failed factor took MK's place: K is assembled afresh (the loads
    // are of no more use).
    MK.AzzeraMK();
    ListaElementi().AssemblaMK(MK, AnalisiLineareStatica);
    ListaNodi().InserisciVincoli(MK, false);
    const bool definita = MK.Fattorizza(TipoFattorizzazione::Cholesky).Riuscita;
    MK.LiberaFattorizzazione();
    return definita;
}

void ControllaSpostamenti() {
    auto& s = Stato();
    // The model's size as the drawing window keeps it, refreshed here so
    // that the check does not depend on a drawing having been made.
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    ListaNodi().MaxMin(xMin, xMax, yMin, yMax);
    double dMax = 0, rMax = 0;
    int iNodD = 0, iD = 0, iNodR = 0, iSolD = 0, iSolR = 0;
    ListaNodi().SpostamentoMassimo(dMax, iNodD, iD, rMax, iNodR, iSolD, iSolR);
    const QString aCapo = QStringLiteral("\r\n");
    QString testo;
    if (dMax > s.DimensioneModello)
        testo = QStringLiteral("Node ") + QString::number(iNodD) + QStringLiteral(" displacement ") +
                (iD == 1 ? QStringLiteral("DX") : QStringLiteral("DY")) + QStringLiteral("= ") +
                FormatoNumeroColonna(4, 10, LunghezzaVisualizzata(dMax)) + UnitaLunghezzaLabel(true) +
                QStringLiteral(" in Loadcase ") + QString::number(iSolD) + QStringLiteral(" !!");
    if (rMax > 1.0)
        testo += aCapo + QStringLiteral("Node ") + QString::number(iNodR) + QStringLiteral(" rotation = ") +
                 FormatoNumeroColonna(4, 10, rMax) + QStringLiteral("(rad)") + QStringLiteral(" in Loadcase ") +
                 QString::number(iSolR) + QStringLiteral(" !!");
    if (!testo.isEmpty()) MsgBox(testo + aCapo + QString::fromLatin1(MsgControllaDatiModello), vbExclamation);
}

void EseguiAnalisi() {
    auto& s = Stato();
    s.AnalisiFallita = 0;
    try {
        if (ControllaVincoli()) throw VincoliInsufficienti{};
        ListaNodi().InizializzaNodi();
        ListaElementi().InizializzaElementi();
        const int nNodi = ListaNodi().Count();
        if (nNodi > std::numeric_limits<int>::max() / 3) throw std::overflow_error("too many freedoms");
        s.nGdl = 3 * nNodi;
        // The full matrix is never built: MK lives banded in SistemaCorrente().
        s.MK.Erase();
        SistemaGlobale& sistema = SistemaCorrente();
        // The static solves move the system's loads here when they are done;
        // the last run's go before the new ones are sized.
        const bool caricoSpostato = s.TipoAnalisi == AnalisiLineareStatica || s.TipoAnalisi == AnalisiSecondoOrdine;
        if (caricoSpostato) s.MN = Matrice<double>();
        DimensionaSistema(sistema, s.nLoadCases);
        if (!caricoSpostato) s.MN.ReDim(1, s.nGdl, 1, s.nLoadCases);
        const bool assemblata = s.TipoAnalisi >= AnalisiLineareStatica && s.TipoAnalisi <= AnalisiFrequenze;
        const bool soloK = s.TipoAnalisi != AnalisiSecondoOrdine &&
                           !(s.TipoAnalisi == AnalisiFrequenze && s.PDeltaFrequenze == 1);
        if (assemblata && !PreparaCinematica(sistema, soloK)) {
            AzzeraSpostamenti(s.nGdl, s.nLoadCases);
            if (caricoSpostato) s.MN = std::exchange(sistema.MN(), Matrice<double>());
            return;
        }
        switch (s.TipoAnalisi) {
        case AnalisiLineareStatica:
            AzzeraSpostamenti(s.nGdl, s.nLoadCases);
            AnalisiStaticaLineare(sistema);
            break;
        case AnalisiBuckling:
            AzzeraSpostamenti(s.nGdl, s.nLoadCases);
            AnalisiBucklingLineare(sistema);
            break;
        case AnalisiSecondoOrdine:
            AzzeraSpostamenti(s.nGdl, s.nLoadCases);
            AnalisiSecondoOrdineLineare(sistema);
            break;
        case AnalisiFrequenze:
            AzzeraSpostamenti(s.nGdl, s.nLoadCases);
            AnalisiFrequenzeNaturali(sistema);
            break;
        case AnalisiSpettrale:
            // On the modes read from the frequency results: nothing is assembled.
            SubBrumak::AnalisiSpettrale(s.nGdl);
            ListaElementi().CalcolaStresses();
            break;
        default:
            break;
        }
        if (!s.AnalisiFallita) ControllaSpostamenti();
    } catch (...) {
        // Any failure inside a run, element data errors included, ends it here.
        if (s.TipoAnalisi == -1) s.TipoAnalisi = AnalisiBuckling;
        SegnaFallita();
        MsgBox(QString::fromLatin1(MsgErroreDatiModello), vbCritical);
    }
}

int ContaDiagonaliKg(int n, const Matrice<double>& Kg, bool& TuttiNegativi) {
    TuttiNegativi = true;
    int conta = 0;
    for (int i = 1; i <= n; ++i) {
        const double v = Kg(i, i);
        if (v != 0) ++conta;
        if (v > 0) TuttiNegativi = false;
    }
    return conta;
}

int ContaDiagonaliKg(int n, const SistemaGlobale& Kg, bool& TuttiNegativi) {
    TuttiNegativi = true;
    int conta = 0;
    for (int i = 1; i <= n; ++i) {
        const double v = Kg.MK(i, i);
        if (v != 0) ++conta;
        if (v > 0) TuttiNegativi = false;
    }
    return conta;
}

int ContaMasse(int n, const Matrice<double>& M, int* iUltimo) {
    int conta = 0;
    for (int i = 1; i <= n; ++i)
        if (M(i, i) > 0) {
            ++conta;
            if (iUltimo) *iUltimo = i;
        }
    return conta;
}

int ContaMasse(int n, const SistemaGlobale& M, int* iUltimo) {
    int conta = 0;
    for (int i = 1; i <= n; ++i)
        if (M.MK(i, i) > 0) {
            ++conta;
            if (iUltimo) *iUltimo = i;
        }
    return conta;
}

void RisolviCholesky(Matrice<double>& A, const Vettore<double>& b, int n, Vettore<double>& x) {
    auto dividi = [](double a, double d) {
        if (d == 0) throw ErroreNumerato(ErrDivisioneZero, QStringLiteral("Division by zero"));
        return a / d;
    };
    x.ReDim(1, n);
    for (int i = 1; i <= n; ++i) x(i) = b(i);
    for (int j = 1; j <= n; ++j) {
        for (int i = 1; i < j; ++i) {
            double v = A(j, i);
            for (int k = 1; k < i; ++k) v -= A(i, k) * A(j, k);
            A(j, i) = dividi(v, A(i, i));
        }
        double d = A(j, j);
        for (int k = 1; k < j; ++k) d -= A(j, k) * A(j, k);
        A(j, j) = d;
        if (d > 0) A(j, j) = std::sqrt(d);
        else MsgBox(QString::number(j) + QString::fromLatin1(MsgPivotNegativo));
    }
    for (int j = 1; j <= n; ++j) {
        double v = x(j);
        for (int i = 1; i < j; ++i) v -= A(j, i) * x(i);
        x(j) = dividi(v, A(j, j));
    }
    for (int j = n; j >= 1; --j) {
        double v = x(j);
        for (int i = j + 1; i <= n; ++i) v -= A(i, j) * x(i);
        x(j) = dividi(v, A(j, j));
    }
}

} // namespace brumak
