#include "solver/Accuratezza.h"

#include "common/DoppioDoppio.h"
#include "common/Messaggi.h"
#include "model/Modello.h"
#include "model/RigidezzaElemento.h"
#include "model/StatoModello.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include <QStringList>

namespace brumak {

namespace {

constexpr int Vero = -1; // the flags of the shared state
constexpr double Eps = std::numeric_limits<double>::epsilon();
// The relative rounding below which an element's forces are taken in one double.
constexpr double PrecisioneRapida = 1e-12;

void SegnaFallita() { Stato().AnalisiFallita = Vero; }

std::size_t Indice(int i) { return static_cast<std::size_t>(i); }

// ---- kinematics

// An element's elastic matrix in local axes as its parts: the axial one
// (freedoms 1 and 4) and the bending one (2, 3, 5, 6), each PSD with its own
// scale (its largest diagonal term). An axially rigid member holds both
// parts many orders apart in one matrix; parted, each keeps its null space.
// A released end rotation (code 0) keeps only the spring of 1e-5 / a that
// the solve needs: its row and column go, and the end is noted, as a pin.
// A part far below what its section gives (EA/L, 4EJ/L or 12EJ/L^3, the
// same units as the terms it is measured by) is a release too: no part.
struct PartiElemento {
    double K[2][6][6] = {};
    double scala[2] = {};
    int n = 0;
    bool rotazioneSvincolata[2] = {};
};

PartiElemento PartiDi(const Elemento& el) {
    Matrice<double> St;
    el.MK_ElemLocale(St);
    double K[6][6];
    for (int a = 0; a < 6; ++a)
        for (int b = 0; b < 6; ++b) K[a][b] = St(St.LBound(1) + a, St.LBound(2) + b);
    PartiElemento p;
    if (el.SvincoliPresenti) {
        const Vettore<double> codici = el.EndRel();
        for (int estremo = 0; estremo < 2; ++estremo) {
            if (codici(codici.LBound() + 3 * estremo + 2) != 0.0) continue;
            p.rotazioneSvincolata[estremo] = true;
            const int r = 3 * estremo + 2;
            for (int a = 0; a < 6; ++a) K[a][r] = K[r][a] = 0.0;
        }
    }
    const DatiRigidezza d = el.DatiRigidezzaEl();
    const double L = d.Luce > 0 ? d.Luce : 1.0;
    // Each term against the section's term of its own units.
    const double nominale[6] = {std::abs(d.EA) / L,         12 * std::abs(d.EJ) / (L * L * L),
                                4 * std::abs(d.EJ) / L,     std::abs(d.EA) / L,
                                12 * std::abs(d.EJ) / (L * L * L), 4 * std::abs(d.EJ) / L};
    static constexpr int assiale[] = {0, 3}, flessione[] = {1, 2, 4, 5};
    auto aggiungi = [&](const auto& in) {
        double scala = 0;
        bool parte = false;
        for (int a : in) {
            scala = std::max(scala, std::abs(K[a][a]));
            parte = parte || std::abs(K[a][a]) > SistemaGlobale::TolleranzaPivot * nominale[a];
        }
        if (!parte) return;
        for (int a : in)
            for (int b : in) p.K[p.n][a][b] = K[a][b];
        p.scala[p.n++] = scala;
    };
    aggiungi(assiale);
    aggiungi(flessione);
    return p;
}

// Every element part over its own scale, in global axes, into the system;
// restraints as unit rows, the loads untouched. A rotation that no part
// reaches but a released end does is a pin: a unit row, as the solve's
// spring holds it.
class DestinazioneEquilibrata : public DestinazioneAssemblaggio {
public:
    explicit DestinazioneEquilibrata(SistemaGlobale& s) : s_(s), perno_(Indice(s.nGdl()), false) {}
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
            for (int estremo = 0; estremo < 2; ++estremo)
                if (p.rotazioneSvincolata[estremo]) perno_[Indice(gdl[3 * estremo + 2] - 1)] = true;
        }
    }
    void FissaPerni() {
        for (int k = 1; k <= s_.nGdl(); ++k)
            if (perno_[Indice(k - 1)] && s_.MK(k, k) == 0.0) s_.ImpostaMK(k, k, 1.0);
    }

private:
    SistemaGlobale& s_;
    std::vector<bool> perno_;
};

// The run refused for a model of contrasting stiffnesses: the singular
// message for one its kinematics call a mechanism, the contrast message
// otherwise.
void RifiutaPerContrasto(const SistemaGlobale& MK) {
    const bool meccanismo = MK.CinematicaGiudicata() == Cinematica::Meccanismo;
    MsgBox(QString::fromLatin1(meccanismo ? MsgMatriceSingolare : MsgContrastoRigidezze), vbCritical);
    SegnaFallita();
}

// ---- modes

// A destination that reads each element's matrix as a two-node block; the
// loads, imposed displacements and restraints are not its business.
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
    Matrice<double>& MN() override { return mn_; }
    void AggiungiDistorsione(int, double) override {}
    void InserisciVincolo(int, double, bool) override {}

private:
    Matrice<double> mn_;
};

// Over the elements, for each column x of a matrix of modes (program
// freedoms): sum over the element terms of (x_p K_e(p, q) x_q)^2 and
// sum_e x_e' K_e x_e (the latter in extended precision: a rigid member's
// terms cancel in it).
class EnergieElementi : public Blocchi6 {
public:
    EnergieElementi(const Matrice<double>& X, int colonne)
        : X_(X), colonne_(colonne), quadrati_(Indice(colonne), 0.0), energia_(Indice(colonne)) {}
    void AggiungiBlocco6(const int (&gdl)[6], const double (&St)[6][6]) override {
        for (int c = 1; c <= colonne_; ++c) {
            double x[6];
            for (int p = 0; p < 6; ++p) x[p] = X_(gdl[p], c);
            double a = 0;
            DoppioDoppio& e = energia_[Indice(c - 1)];
            for (int p = 0; p < 6; ++p)
                for (int q = 0; q < 6; ++q) {
                    const double t = x[p] * St[p][q] * x[q];
                    a += t * t;
                    e.AggiungiProdotto(x[p] * St[p][q], x[q]);
                }
            quadrati_[Indice(c - 1)] += a;
        }
    }
    // eps sqrt(sum (x_p K_e(p, q) x_q)^2) / |x'K x| of column c: the spread
    // by which rounding each element term of the model (an independent
    // error of eps) moves the energy of the mode x, relative; 0 for a zero
    // column.
    double Incertezza(int c) const {
        const double a = quadrati_[Indice(c - 1)];
        const double e = std::abs(energia_[Indice(c - 1)].Valore());
        if (a == 0) return 0;
        return Eps * std::sqrt(a) / e;
    }

private:
    const Matrice<double>& X_;
    int colonne_;
    std::vector<double> quadrati_;
    std::vector<DoppioDoppio> energia_;
};

// ---- load cases

// The model as its solve sees it: each element's matrix in global axes as
// assembled, its end-force matrix in local axes and its direction; the
// restraints with their imposed values; the loads.
struct DatiElemento {
    int gdl[6];
    double K[6][6];
    double Kf[6][6];
    double c, s;
};

class ModelloRaffinato : public DestinazioneAssemblaggio {
public:
    ModelloRaffinato(int n, int casi)
        : n_(n), vincolato_(Indice(n), false), imposto_(Indice(n), 0.0) {
        mn_.ReDim(1, n, 1, casi);
    }
    void AggiungiBlocco(const Vettore<int>& NCODE, const Matrice<double>& St) override {
        if (NCODE.UBound() - NCODE.LBound() != 5) throw std::logic_error("an element of two nodes");
        DatiElemento e{};
        for (int p = 0; p < 6; ++p) {
            e.gdl[p] = NCODE(NCODE.LBound() + p);
            for (int q = 0; q < 6; ++q) e.K[p][q] = St(St.LBound(1) + p, St.LBound(2) + q);
        }
        el_.push_back(e);
    }
    void AggiungiBlocco6(const int (&gdl)[6], const double (&St)[6][6]) override {
        DatiElemento e{};
        for (int p = 0; p < 6; ++p) {
            e.gdl[p] = gdl[p];
            for (int q = 0; q < 6; ++q) e.K[p][q] = St[p][q];
        }
        el_.push_back(e);
    }
    Matrice<double>& MN() override { return mn_; }
    void AggiungiDistorsione(int, double) override {}
    void InserisciVincolo(int k, double delta, bool) override {
        vincolato_[Indice(k - 1)] = true;
        imposto_[Indice(k - 1)] = delta;
    }

    // The end-force matrices and directions, element by element as assembled.
    void Completa() {
        const auto& lista = ListaElementi();
        if (static_cast<int>(el_.size()) != lista.Count()) throw std::logic_error("one block per element");
        std::size_t i = 0;
        double minimo = std::numeric_limits<double>::infinity();
        for (const auto& el : lista) {
            DatiElemento& e = el_[i++];
            el->RigidezzaEndForces(e.Kf);
            e.c = el->CosBeam;
            e.s = el->SinBeam;
            const DatiRigidezza d = el->DatiRigidezzaEl();
            const double L = d.Luce > 0 ? d.Luce : 1.0;
            const double k = std::max(std::abs(d.EA) / L, 12 * std::abs(d.EJ) / (L * L * L));
            if (k > 0) minimo = std::min(minimo, k);
        }
        rigidezzaMinima_ = std::isfinite(minimo) ? minimo : 0.0;
        double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
        ListaNodi().MaxMin(xMin, xMax, yMin, yMax);
        dimensione_ = std::max(xMax - xMin, yMax - yMin);
        if (!(dimensione_ > 0)) dimensione_ = 1.0;
    }

    int n() const { return n_; }
    bool Vincolato(int g0) const { return vincolato_[Indice(g0)]; }
    double Imposto(int g0) const { return imposto_[Indice(g0)]; }
    const std::vector<DatiElemento>& Elementi() const { return el_; }
    double Dimensione() const { return dimensione_; }
    double RigidezzaMinima() const { return rigidezzaMinima_; }
    // Rotations read as the translations they make across the model.
    double Peso(int g0) const { return g0 % 3 == 2 ? dimensione_ : 1.0; }

    // r = b - K (x1 + x2) on the free freedoms (zero on the restrained),
    // summed in two doubles from the element matrices.
    void Residuo(const double* b, const double* x1, const double* x2, double* r) const {
        std::vector<DoppioDoppio> somma(Indice(n_));
        for (int g = 0; g < n_; ++g)
            if (!vincolato_[Indice(g)]) somma[Indice(g)].Aggiungi(b[g]);
        for (const DatiElemento& e : el_) {
            // The element's motion less its mean translation, which its
            // matrix turns into no force exactly (the translation columns are
            // exact opposites): in one double the forces then err by eps of
            // what the element's own strain and turn make of them.
            double a1[6], a2[6], d[6];
            Raccogli(e, x1, x2, a1, a2);
            MotoRelativo(a1, a2, d);
            double F[6], limite = 0, massimo = 0;
            for (int p = 0; p < 6; ++p) {
                double v = 0, a = 0;
                for (int q = 0; q < 6; ++q) {
                    v += e.K[p][q] * d[q];
                    a += std::abs(e.K[p][q] * d[q]);
                }
                F[p] = v;
                limite = std::max(limite, a);
                massimo = std::max(massimo, std::abs(v));
            }
            if (16 * Eps * limite <= PrecisioneRapida * massimo) {
                for (int p = 0; p < 6; ++p) {
                    const int gp = e.gdl[p] - 1;
                    if (!vincolato_[Indice(gp)]) somma[Indice(gp)].Aggiungi(-F[p]);
                }
                continue;
            }
            for (int p = 0; p < 6; ++p) {
                const int gp = e.gdl[p] - 1;
                if (vincolato_[Indice(gp)]) continue;
                DoppioDoppio& s = somma[Indice(gp)];
                // x2 is a correction far below x1: its products, in one
                // double, err by eps of themselves only.
                double correzione = 0;
                for (int q = 0; q < 6; ++q) {
                    const int gq = e.gdl[q] - 1;
                    s.AggiungiProdotto(-e.K[p][q], x1[gq]);
                    correzione -= e.K[p][q] * x2[gq];
                }
                s.Aggiungi(correzione);
            }
        }
        for (int g = 0; g < n_; ++g) r[g] = vincolato_[Indice(g)] ? 0.0 : somma[Indice(g)].Valore();
    }

    // The element's local end forces Kf T (x1 + x2), without span loads
    // (ForzeEstremitaLocali).
    static void Forze(const DatiElemento& e, const double* x1, const double* x2, double (&f)[6],
                      double precisione = 0.0) {
        double a[6], b[6];
        Raccogli(e, x1, x2, a, b);
        ForzeEstremitaLocali(e.Kf, e.c, e.s, a, b, precisione, f);
    }

    // The element's six freedoms of x1 and x2.
    static void Raccogli(const DatiElemento& e, const double* x1, const double* x2, double (&a)[6], double (&b)[6]) {
        for (int q = 0; q < 6; ++q) {
            a[q] = x1[e.gdl[q] - 1];
            b[q] = x2[e.gdl[q] - 1];
        }
    }

private:
    int n_;
    std::vector<DatiElemento> el_;
    std::vector<bool> vincolato_;
    std::vector<double> imposto_;
    Matrice<double> mn_;
    double dimensione_ = 1.0, rigidezzaMinima_ = 0.0;
};

// The scales a column's quantities are read against: its largest
// displacement (rotations across the model) and its largest end force or
// load (moments over the model's size), the latter at least 1e-4 of what
// a motion of that size makes in the softest member: a rigid motion with no
// load (a settlement of a determinate frame) has forces only of the
// rounding of the stiff member's terms, which no double model resolves.
constexpr double PavimentoForze = 1e-4;

struct Scale {
    double spostamenti = 0, forze = 0;
};

Scale ScaleColonna(const ModelloRaffinato& m, const double* b, const double* x1, const double* x2) {
    Scale s;
    for (int g = 0; g < m.n(); ++g) {
        s.spostamenti = std::max(s.spostamenti, m.Peso(g) * std::abs(x1[g] + x2[g]));
        if (!m.Vincolato(g)) s.forze = std::max(s.forze, std::abs(b[g]) / m.Peso(g));
    }
    for (const DatiElemento& e : m.Elementi()) {
        double f[6];
        ModelloRaffinato::Forze(e, x1, x2, f, 1e-3);
        for (int r = 0; r < 6; ++r) s.forze = std::max(s.forze, std::abs(f[r]) / m.Peso(r));
    }
    s.forze = std::max(s.forze, PavimentoForze * m.RigidezzaMinima() * s.spostamenti);
    return s;
}

// The largest quantity of the motion y over its scale: a displacement, or
// an end force Kf T y (y a correction, small: one double will do).
double MassimoRelativo(const ModelloRaffinato& m, const double* y, const Scale& s) {
    double v = 0;
    if (s.spostamenti > 0)
        for (int g = 0; g < m.n(); ++g) v = std::max(v, m.Peso(g) * std::abs(y[g]) / s.spostamenti);
    if (s.forze > 0) {
        for (const DatiElemento& e : m.Elementi()) {
            double dl[6], f;
            for (int k = 0; k < 6; k += 3) {
                const double X = y[e.gdl[k] - 1], Y = y[e.gdl[k + 1] - 1];
                dl[k] = e.c * X + e.s * Y;
                dl[k + 1] = -e.s * X + e.c * Y;
                dl[k + 2] = y[e.gdl[k + 2] - 1];
            }
            for (int r = 0; r < 6; ++r) {
                f = 0;
                for (int k = 0; k < 6; ++k) f += e.Kf[r][k] * dl[k];
                v = std::max(v, std::abs(f) / m.Peso(r) / s.forze);
            }
        }
    }
    return v;
}

// The factor a judged system holds, its solves counted.
struct Fattore {
    const SistemaGlobale& sistema;
    int soluzioni = 0;
    void Risolvi(double* x, int k, int n) {
        ++soluzioni;
        sistema.RisolviFattorizzato(x, k, n);
    }
};

// One correction of the columns (n x k) of x1 + x2 against b, by the factor
// MK holds and the residuals in two doubles.
void Correggi(const ModelloRaffinato& m, Fattore& MK, const std::vector<double>& b,
              std::vector<double>& x1, std::vector<double>& x2, int k) {
    const std::size_t nn = Indice(m.n());
    std::vector<double> r(nn * Indice(k));
    for (std::size_t c = 0; c < Indice(k); ++c)
        m.Residuo(b.data() + c * nn, x1.data() + c * nn, x2.data() + c * nn, r.data() + c * nn);
    MK.Risolvi(r.data(), k, m.n());
    for (std::size_t i = 0; i < r.size(); ++i) {
        DoppioDoppio v{x1[i], x2[i]};
        v.Aggiungi(r[i]);
        x1[i] = v.alto;
        x2[i] = v.basso;
    }
}

// Columns (n x k, column-major, program order) of the right sides b and of
// the solution as x1 + x2: refined by the factor MK holds, the residuals in
// two doubles, until a correction moves no quantity by more than
// `convergenza` of the column's scales (that correction is the error left)
// or the corrections stop shrinking (`prima`: each column's first
// correction, the error of the plain solve). Otherwise the error left in a column,
// relative to its scales: the last correction times rho / (1 - rho), rho
// the rate of the last two; infinite when the corrections do not shrink and
// are not at rounding.
std::vector<double> Raffina(const ModelloRaffinato& m, Fattore& MK, const std::vector<double>& b,
                            std::vector<double>& x1, std::vector<double>& x2, int k, int passiMassimi,
                            double convergenza, std::vector<double>& prima) {
    prima.assign(Indice(k), std::numeric_limits<double>::infinity());
    const int n = m.n();
    const std::size_t nn = Indice(n);
    std::vector<double> errore(Indice(k), std::numeric_limits<double>::infinity());
    std::vector<double> precedente(Indice(k), 0.0);
    std::vector<bool> attiva(Indice(k), true);
    std::vector<double> r(nn * Indice(k), 0.0);
    std::vector<Scale> scale(Indice(k));
    for (int passo = 1; passo <= passiMassimi; ++passo) {
        bool qualcuna = false;
        for (int c = 0; c < k; ++c) {
            const std::size_t o = Indice(c) * nn;
            if (attiva[Indice(c)]) {
                m.Residuo(b.data() + o, x1.data() + o, x2.data() + o, r.data() + o);
                qualcuna = true;
            } else {
                std::fill(r.begin() + static_cast<std::ptrdiff_t>(o), r.begin() + static_cast<std::ptrdiff_t>(o + nn), 0.0);
            }
        }
        if (!qualcuna) break;
        MK.Risolvi(r.data(), k, n);
        for (int c = 0; c < k; ++c) {
            if (!attiva[Indice(c)]) continue;
            const std::size_t o = Indice(c) * nn;
            // The scales of the first solve, made afresh once it is corrected:
            // a stiff member's forces from the first are rounding.
            if (passo <= 2) scale[Indice(c)] = ScaleColonna(m, b.data() + o, x1.data() + o, x2.data() + o);
            const Scale& s = scale[Indice(c)];
            const double delta = MassimoRelativo(m, r.data() + o, s);
            // x1 + x2 kept as two doubles: a correction far below x1 keeps its digits.
            for (std::size_t g = 0; g < nn; ++g) {
                DoppioDoppio v{x1[o + g], x2[o + g]};
                v.Aggiungi(r[o + g]);
                x1[o + g] = v.alto;
                x2[o + g] = v.basso;
            }
            if (passo == 1) prima[Indice(c)] = delta;
            if (!std::isfinite(delta)) {
                attiva[Indice(c)] = false;
                continue;
            }
            if (delta <= convergenza) {
                errore[Indice(c)] = delta;
                attiva[Indice(c)] = false;
                continue;
            }
            if (passo > 1) {
                const double rho = delta / precedente[Indice(c)];
                if (rho < 0.9) errore[Indice(c)] = delta * rho / (1 - rho);
                else errore[Indice(c)] = delta <= 1e-10 ? 10 * delta : std::numeric_limits<double>::infinity();
                if (rho > 0.5) attiva[Indice(c)] = false;
            }
            precedente[Indice(c)] = delta;
        }
    }
    return errore;
}

// What rounding the model's terms to double leaves of each case, bounded.
// Each element term is off by eps of itself; on the element's motion less
// its mean translation (which the rounded matrix still leaves without force:
// its translation columns are exact opposites) it gives the element forces
// s_e (global axes) at most w_e,p = eps sum_q |K_e(p, q)| |x_q - t_q|. To
// first order they move the displacements by dx = -K^-1 sum_e s_e and the end
// forces of element e by T s_e + Kf T dx_e: a determinate frame's forces do
// not move at all, a stiff member's own terms mostly strain it alone. The
// error of quantity i (displacements and end forces over the case's scales)
// is at most sum_j |A_ij| w_j, A that map, and its spread, the terms' errors
// independent, sqrt(sum_j (A_ij w_j)^2). The row that reaches furthest is
// found by Hager's method (as LAPACK's condition estimators: A and A'
// alternately on sign vectors), every solve refined; the estimate is
// Deviazioni spreads of it, at most its bound. The same for every run of the model; no case
// changes another's.
constexpr double Deviazioni = 3;
constexpr double SogliaStima = 1e-4;

std::vector<double> ErroreModello(const ModelloRaffinato& m, Fattore& MK, const std::vector<double>& X1,
                                  const std::vector<double>& X2, const std::vector<Scale>& scale, int k,
                                  const std::vector<bool>& stimare) {
    const int n = m.n();
    const std::size_t nn = Indice(n);
    const auto& el = m.Elementi();
    const std::size_t ne = el.size(), ns = 6 * ne;
    const std::size_t kk = Indice(k);
    if (std::find(stimare.begin(), stimare.end(), true) == stimare.end()) return std::vector<double>(kk, 0.0);
    // The sources' bounds, per case: element e, global component p at 6e + p.
    std::vector<double> w(ns * kk, 0.0);
    for (std::size_t c = 0; c < kk; ++c)
        for (std::size_t e = 0; e < ne; ++e) {
            if (!stimare[c]) break;
            const DatiElemento& de = el[e];
            double d[6];
            for (int q = 0; q < 6; ++q) d[q] = X1[c * nn + Indice(de.gdl[q] - 1)] + X2[c * nn + Indice(de.gdl[q] - 1)];
            for (int t = 0; t < 2; ++t) {
                const double media = 0.5 * (d[t] + d[3 + t]);
                d[t] -= media;
                d[3 + t] -= media;
            }
            for (int p = 0; p < 6; ++p) {
                double v = 0;
                for (int q = 0; q < 6; ++q) v += std::abs(de.K[p][q]) * std::abs(d[q]);
                w[c * ns + 6 * e + Indice(p)] = Eps * v;
            }
        }
    // Local component r of global element forces s (6 values).
    auto locale = [](const DatiElemento& e, const double* s, int r) {
        const int b = r < 3 ? 0 : 3, i = r - b;
        if (i == 0) return e.c * s[b] + e.s * s[b + 1];
        if (i == 1) return -e.s * s[b] + e.c * s[b + 1];
        return s[b + 2];
    };
    std::vector<double> y1, y2, rhs;
    // y = K^-1 rhs, refined.
    auto risolvi = [&]() {
        y1 = rhs;
        MK.Risolvi(y1.data(), k, n);
        y2.assign(nn * kk, 0.0);
        // An estimate wants a digit or two: one correction, where the
        // cases' own refinement converged.
        Correggi(m, MK, rhs, y1, y2, k);
    };
    // A v over the case's scales (v the sources, 6e + p): its largest
    // quantity and where (0..n-1 a displacement, n + 6e + r an end force).
    auto applica = [&](const std::vector<double>& v, std::vector<double>& valore, std::vector<int>& dove) {
        rhs.assign(nn * kk, 0.0);
        for (std::size_t c = 0; c < kk; ++c)
            for (std::size_t e = 0; e < ne; ++e)
                for (int p = 0; p < 6; ++p) {
                    const int g = el[e].gdl[p] - 1;
                    if (!m.Vincolato(g)) rhs[c * nn + Indice(g)] -= v[c * ns + 6 * e + Indice(p)];
                }
        risolvi();
        valore.assign(kk, 0.0);
        dove.assign(kk, 0);
        for (std::size_t c = 0; c < kk; ++c) {
            const Scale& s = scale[c];
            const std::size_t o = c * nn;
            if (s.spostamenti > 0)
                for (int g = 0; g < n; ++g) {
                    const double q = m.Peso(g) * std::abs(y1[o + Indice(g)] + y2[o + Indice(g)]) / s.spostamenti;
                    if (q > valore[c]) valore[c] = q, dove[c] = g;
                }
            if (s.forze > 0)
                for (std::size_t e = 0; e < ne; ++e) {
                    double f[6];
                    ModelloRaffinato::Forze(el[e], y1.data() + o, y2.data() + o, f, 1e-3);
                    for (int r = 0; r < 6; ++r) {
                        const double q = std::abs(f[r] + locale(el[e], v.data() + c * ns + 6 * e, r)) / m.Peso(r) / s.forze;
                        if (q > valore[c]) valore[c] = q, dove[c] = n + static_cast<int>(6 * e) + r;
                    }
                }
        }
    };
    std::vector<double> stima(kk, 0.0), valore;
    std::vector<int> riga, dove;
    std::vector<bool> attiva = stimare;
    // A w: every source at its bound, one sign.
    applica(w, valore, riga);
    for (std::size_t c = 0; c < kk; ++c)
        if (valore[c] == 0 || !stimare[c]) attiva[c] = false;
    for (int giro = 0; giro < 2; ++giro) {
        // Row i of A: w times (the direct term, minus K^-1 C' e_i at the
        // source's freedom); its absolute sum, the row's bound.
        rhs.assign(nn * kk, 0.0);
        for (std::size_t c = 0; c < kk; ++c) {
            if (!attiva[c]) continue;
            const std::size_t o = c * nn;
            const Scale& s = scale[c];
            const int i = riga[c];
            if (i < n) {
                rhs[o + Indice(i)] = m.Peso(i) / s.spostamenti;
            } else {
                const DatiElemento& e = el[Indice((i - n) / 6)];
                const int r = (i - n) % 6;
                const double a = 1.0 / (m.Peso(r) * s.forze);
                for (int t = 0; t < 6; t += 3) {
                    const double g0 = e.Kf[r][t] * a, g1 = e.Kf[r][t + 1] * a, g2 = e.Kf[r][t + 2] * a;
                    rhs[o + Indice(e.gdl[t] - 1)] += e.c * g0 - e.s * g1;
                    rhs[o + Indice(e.gdl[t + 1] - 1)] += e.s * g0 + e.c * g1;
                    rhs[o + Indice(e.gdl[t + 2] - 1)] += g2;
                }
            }
            for (std::size_t g = 0; g < nn; ++g)
                if (m.Vincolato(static_cast<int>(g))) rhs[o + g] = 0.0;
        }
        risolvi();
        std::vector<double> segni(ns * kk, 0.0), somma(kk, 0.0), quadrati(kk, 0.0);
        for (std::size_t c = 0; c < kk; ++c) {
            if (!attiva[c]) continue;
            const std::size_t o = c * nn;
            const int i = riga[c];
            for (std::size_t e = 0; e < ne; ++e)
                for (int p = 0; p < 6; ++p) {
                    const std::size_t j = c * ns + 6 * e + Indice(p);
                    const int g = el[e].gdl[p] - 1;
                    double a = -(y1[o + Indice(g)] + y2[o + Indice(g)]);
                    if (i >= n && Indice((i - n) / 6) == e) {
                        // T[r][p]: local r from global p, within one node's block.
                        const int r = (i - n) % 6;
                        if (r / 3 == p / 3) {
                            const int ri = r % 3, pi = p % 3;
                            const double T = ri == 2 || pi == 2 ? (ri == pi ? 1.0 : 0.0)
                                             : ri == 0       ? (pi == 0 ? el[e].c : el[e].s)
                                                             : (pi == 0 ? -el[e].s : el[e].c);
                            a += T / (m.Peso(r) * scale[c].forze);
                        }
                    }
                    a *= w[j];
                    somma[c] += std::abs(a);
                    quadrati[c] += a * a;
                    segni[j] = a < 0 ? -w[j] : w[j];
                }
            stima[c] = std::max(stima[c], std::min(somma[c], Deviazioni * std::sqrt(quadrati[c])));
        }
        // A sign(row): the quantity it reaches furthest, the next row to try.
        applica(segni, valore, dove);
        bool ancora = false;
        for (std::size_t c = 0; c < kk; ++c) {
            if (!attiva[c]) continue;
            if (dove[c] == riga[c] || valore[c] <= somma[c]) {
                attiva[c] = false;
            } else {
                riga[c] = dove[c];
                ancora = true;
            }
        }
        if (!ancora) break;
    }
    return stima;
}

} // namespace

QString TestoCasiIncerti(const QList<int>& casi) {
    QStringList numeri;
    for (int c : casi) numeri.append(QString::number(c));
    return (casi.size() == 1 ? QStringLiteral("Load case ") : QStringLiteral("Load cases ")) +
           numeri.join(QStringLiteral(", ")) +
           QStringLiteral(" cannot be solved accurately: the members' stiffnesses differ by more than the solver "
                          "resolves.\r\nNo results. A member 1e6 times stiffer than the others is rigid enough. "
                          "Check data.");
}

Cinematica GiudicaCinematica(SistemaGlobale& MK) {
    MK.AzzeraMK();
    DestinazioneEquilibrata equilibrata(MK);
    equilibrata.AggiungiElementi();
    ListaNodi().InserisciVincoli(equilibrata, false);
    equilibrata.FissaPerni();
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

void TolleranzaPerRaffinamento(SistemaGlobale& MK) {
    if (MK.CinematicaGiudicata() == Cinematica::Sana) MK.ImpostaTolleranzaPivot(TolleranzaPivotRaffinata);
}

void RiferisciSenzaFattore(SistemaGlobale& MK) {
    if (MK.CinematicaGiudicata() == Cinematica::NonGiudicata) MK.ImpostaCinematica(GiudicaCinematica(MK));
    RifiutaPerContrasto(MK);
}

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

bool RaffinaGiudicaCasi(SistemaGlobale& MK, Matrice<double>& X, int colonne, int TipoAnal, Matrice<double>& Basso) {
    Basso = Matrice<double>();
    if (MK.CinematicaGiudicata() == Cinematica::NonGiudicata || colonne < 1) return false;
    const int n = MK.nGdl();
    const std::size_t nn = Indice(n);
    const std::size_t k = Indice(colonne);
    // The model afresh, as the solve's assembly gives it.
    ModelloRaffinato m(n, colonne);
    ListaElementi().AssemblaMK(m, TipoAnal);
    ListaNodi().MatNotiCarichiNodali(m.MN());
    ListaElementi().AggiungiCarichiElem(m.MN(), TipoAnal);
    ListaNodi().InserisciVincoli(m, false);
    m.Completa();
    std::vector<double> b(nn * k), x1(nn * k), x2(nn * k, 0.0);
    for (int c = 1; c <= colonne; ++c)
        for (int g = 1; g <= n; ++g) {
            const std::size_t i = Indice(c - 1) * nn + Indice(g - 1);
            b[i] = m.Vincolato(g - 1) ? 0.0 : m.MN()(g, c);
            // The restrained freedoms at their imposed values, exactly.
            x1[i] = m.Vincolato(g - 1) ? m.Imposto(g - 1) : X(g, c);
        }
    std::vector<double> prima;
    Fattore fattore{MK};
    const std::vector<double> soluzione = Raffina(m, fattore, b, x1, x2, colonne, 12, 1e-10, prima);
    std::vector<Scale> scale(k);
    for (std::size_t c = 0; c < k; ++c)
        scale[c] = ScaleColonna(m, b.data() + c * nn, x1.data() + c * nn, x2.data() + c * nn);
    // A plain solve within SogliaStima of the refined one: the model's
    // rounding, which moves the solution less than the factor's own (its
    // translations exact, the factor's backward error at least eps |K|),
    // is taken as ten times that, and not estimated apart.
    std::vector<bool> stimare(k);
    for (std::size_t c = 0; c < k; ++c) stimare[c] = !(prima[c] <= SogliaStima);
    std::vector<double> modello = ErroreModello(m, fattore, x1, x2, scale, colonne, stimare);
    MK.RaffinamentoCasi().soluzioni = fattore.soluzioni;
    MK.RaffinamentoCasi().casiStimati = static_cast<int>(std::count(stimare.begin(), stimare.end(), true));
    for (std::size_t c = 0; c < k; ++c)
        if (!stimare[c]) modello[c] = 10 * prima[c];

    Basso.ReDim(1, n, 1, colonne);
    QList<int> incerti;
    for (int c = 1; c <= colonne; ++c) {
        for (int g = 1; g <= n; ++g) {
            const std::size_t i = Indice(c - 1) * nn + Indice(g - 1);
            const DoppioDoppio x = SommaEsatta(x1[i], x2[i]);
            X(g, c) = x.alto;
            Basso(g, c) = x.basso;
        }
        const double errore = soluzione[Indice(c - 1)] + modello[Indice(c - 1)];
        if (!(errore <= LimiteIncertezza)) incerti.append(c);
    }
    if (incerti.isEmpty()) return false;
    if (MK.CinematicaGiudicata() == Cinematica::Meccanismo) MsgBox(QString::fromLatin1(MsgMatriceSingolare), vbCritical);
    else MsgBox(TestoCasiIncerti(incerti), vbCritical);
    SegnaFallita();
    return true;
}

} // namespace brumak
