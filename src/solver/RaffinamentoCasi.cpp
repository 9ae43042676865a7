#include "solver/AccuratezzaInterna.h"

#include "solver/Accuratezza.h"

#include "common/DoppioDoppio.h"
#include "common/Gdl.h"
#include "common/Messaggi.h"
#include "model/Modello.h"
#include "model/MotoElemento.h"
#include "model/RigidezzaElemento.h"
#include "model/StatoModello.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <vector>

#include <QStringList>

namespace brumak {

using namespace accuratezza;

namespace {

// The rigid motion the supports impose, when their imposed values are one
// to their rounding: ux = a - w (y - yX), uy = b + w (x - xY), the turn w
// (that of a restrained rotation, else the least-squares one of the
// translations), (a, yX) and (b, xY) of the first node restrained in X and
// in Y, so that a translation is held exactly. A rotation held only because
// no beam reaches its node takes no part.
struct MotoRigido {
    double a = 0, b = 0, w = 0, xY = 0, yX = 0;
};
bool MotoRigidoImposto(MotoRigido& m) {
    const NodoPtr *primoX = nullptr, *primoY = nullptr, *ruotato = nullptr;
    for (const NodoPtr& n : ListaNodi()) {
        if (n->Dx == 1 && !primoX) primoX = &n;
        if (n->Dy == 1 && !primoY) primoY = &n;
        if (n->r == 1 && !ruotato) ruotato = &n;
    }
    if (!primoX || !primoY) return false;
    m.a = (*primoX)->DistorsioneX, m.yX = (*primoX)->y;
    m.b = (*primoY)->DistorsioneY, m.xY = (*primoY)->x;
    if (ruotato) {
        m.w = (*ruotato)->DistorsioneR;
    } else {
        double num = 0, den = 0;
        for (const NodoPtr& n : ListaNodi()) {
            if (n->Dx == 1) num -= (n->y - m.yX) * (n->DistorsioneX - m.a), den += (n->y - m.yX) * (n->y - m.yX);
            if (n->Dy == 1) num += (n->x - m.xY) * (n->DistorsioneY - m.b), den += (n->x - m.xY) * (n->x - m.xY);
        }
        m.w = den > 0 ? num / den : 0.0;
    }
    // Each imposed value against the motion, to the rounding of the values
    // and of the turn across the model.
    const double D = DimensioneModello();
    double scala = std::abs(m.w) * D;
    for (const NodoPtr& n : ListaNodi()) {
        if (n->Dx == 1) scala = std::max(scala, std::abs(n->DistorsioneX));
        if (n->Dy == 1) scala = std::max(scala, std::abs(n->DistorsioneY));
        if (n->r == 1) scala = std::max(scala, std::abs(n->DistorsioneR) * D);
    }
    const double tolleranza = 16 * Eps * scala;
    for (const NodoPtr& n : ListaNodi()) {
        if (n->Dx == 1 && !(std::abs(m.a - m.w * (n->y - m.yX) - n->DistorsioneX) <= tolleranza)) return false;
        if (n->Dy == 1 && !(std::abs(m.b + m.w * (n->x - m.xY) - n->DistorsioneY) <= tolleranza)) return false;
        if (n->r == 1 && !(std::abs(m.w - n->DistorsioneR) * D <= tolleranza)) return false;
    }
    return true;
}

// The model as its solve sees it: each element's end-force matrix in local
// axes, its direction and chord, and, where its forces come from it, its
// matrix in global axes as assembled; the restraints with their imposed
// values; the loads. Without a geometric part (linear static) an element's
// forces are taken from its deformation, which no rigid motion makes in any
// precision; with one (second order, whose geometric part a rigid turn does
// load) from its matrix on its motion less its mean translation.
struct DatiElemento {
    int gdl[6];
    // Kf: a beam's (TerminiTrave) by its five terms, any other whole in the
    // model's table at `intera` (-1: none there).
    double termini[5];
    int intera;
    double c, s;
    Corda corda;
};

// A plain beam's matrix in local axes by its terms EA / L, 12 EJ / L^3,
// 6 EJ / L^2, 4 EJ / L and 2 EJ / L, with their signs as MK_ElemLocale6
// places them; zero elsewhere.
void MatriceTrave(const double (&t)[5], double (&K)[6][6]) {
    const double a = t[0], k = t[1], m = t[2], r = t[3], r2 = t[4];
    auto riga = [&K](int i, double v0, double v1, double v2, double v3, double v4, double v5) {
        K[i][0] = v0, K[i][1] = v1, K[i][2] = v2, K[i][3] = v3, K[i][4] = v4, K[i][5] = v5;
    };
    riga(0, a, 0, 0, -a, 0, 0);
    riga(1, 0, k, m, 0, -k, m);
    riga(2, 0, m, r, 0, -m, r2);
    riga(3, -a, 0, 0, a, 0, 0);
    riga(4, 0, -k, -m, 0, k, -m);
    riga(5, 0, m, r2, 0, -m, r);
}

// K's five terms, when MatriceTrave gives K back to the last bit.
bool TerminiTrave(const double (&K)[6][6], double (&t)[5]) {
    t[0] = K[0][0];
    t[1] = K[1][1];
    t[2] = K[1][2];
    t[3] = K[2][2];
    t[4] = K[2][5];
    double R[6][6];
    MatriceTrave(t, R);
    return std::memcmp(R, K, sizeof R) == 0;
}

// The residual's element forces in one double, in a heated frame, to this
// of their largest: a thousandth of the refinement's own step (1e-10 of the
// case's forces). The forces a case is read against are those it carries,
// no temperature's loads among them, and PrecisioneForzeRapide left the
// corrections of a heated frame stalled on it.
constexpr double PrecisioneResiduoTermico = 1e-13;

class ModelloRaffinato : public DestinazioneAssemblaggio {
public:
    ModelloRaffinato(int n, int casi, bool deformazione)
        : n_(n), deformazione_(deformazione), vincolato_(Indice(n), false), imposto_(Indice(n), 0.0) {
        if (casi > 0) mn_.ReDim(1, n, 1, casi);
        // Sized once: grown block by block, the old array and the new would
        // both be held while it moves.
        el_.reserve(Indice(ListaElementi().Count()));
    }
    // The elements: from their deformation only where they go; otherwise
    // their matrices too, as the solve's assembly gives them.
    void Assembla(int TipoAnal) {
        if (!deformazione_) {
            k_.reserve(Indice(ListaElementi().Count()));
            ListaElementi().AssemblaMK(*this, TipoAnal);
            return;
        }
        for (const auto& el : ListaElementi()) {
            DatiElemento e{};
            el->Gdl(e.gdl);
            el_.push_back(e);
        }
    }
    void AggiungiBlocco(const Vettore<int>& NCODE, const Matrice<double>& St) override {
        if (NCODE.UBound() - NCODE.LBound() != 5) throw std::logic_error("an element of two nodes");
        DatiElemento e{};
        Blocco k{};
        for (int p = 0; p < 6; ++p) {
            e.gdl[p] = NCODE(NCODE.LBound() + p);
            for (int q = 0; q < 6; ++q) k.K[p][q] = St(St.LBound(1) + p, St.LBound(2) + q);
        }
        el_.push_back(e);
        k_.push_back(k);
    }
    void AggiungiBlocco6(const int (&gdl)[6], const double (&St)[6][6]) override {
        DatiElemento e{};
        Blocco k{};
        for (int p = 0; p < 6; ++p) {
            e.gdl[p] = gdl[p];
            for (int q = 0; q < 6; ++q) k.K[p][q] = St[p][q];
        }
        el_.push_back(e);
        k_.push_back(k);
    }
    Matrice<double>& MN() override { return mn_; }
    void AggiungiDistorsione(int, double) override {}
    void InserisciVincolo(int k, double delta, bool) override {
        vincolato_[Indice(k - 1)] = true;
        imposto_[Indice(k - 1)] = delta;
    }

    // The end-force matrices, directions and chords, element by element as
    // assembled.
    void Completa() {
        const auto& lista = ListaElementi();
        if (static_cast<int>(el_.size()) != lista.Count()) throw std::logic_error("one block per element");
        std::size_t i = 0;
        double minimo = std::numeric_limits<double>::infinity();
        for (const auto& el : lista) {
            DatiElemento& e = el_[i++];
            // A large model holds a beam's five terms, not its 36.
            Blocco kf;
            el->RigidezzaEndForces(kf.K);
            e.intera = -1;
            if (!TerminiTrave(kf.K, e.termini)) {
                e.intera = static_cast<int>(kf_.size());
                kf_.push_back(kf);
            }
            e.c = el->CosBeam;
            e.s = el->SinBeam;
            const auto &a = ListaNodi().Item(el->iStart), &b = ListaNodi().Item(el->iEnd);
            e.corda = CordaDi(a->x, a->y, b->x, b->y, el->Luce);
            const DatiRigidezza d = el->DatiRigidezzaEl();
            const double L = d.Luce > 0 ? d.Luce : 1.0;
            const double k = std::max(std::abs(d.EA) / L, 12 * std::abs(d.EJ) / (L * L * L));
            if (k > 0) minimo = std::min(minimo, k);
        }
        rigidezzaMinima_ = std::isfinite(minimo) ? minimo : 0.0;
        dimensione_ = DimensioneModello();
    }

    // The strain each element's temperature imposes in the load cases casi
    // (1-based), where the forces come from the deformation; the loads then
    // hold the span loads' alone. Nothing is kept when nothing is heated.
    void Termiche(const std::vector<int>& casi) {
        propri_.clear();
        if (!deformazione_ || !TemperatureSeparate()) return;
        propri_.resize(casi.size() * el_.size());
        std::size_t i = 0;
        for (const int c : casi)
            for (const auto& el : ListaElementi()) el->CarichiPropriCaso(c, true, propri_[i++]);
        for (CarichiPropri& p : propri_)
            for (double& v : p.R) v = 0;
    }
    bool ConTermiche() const { return !propri_.empty(); }
    // Element e's imposed strain in refined case `caso` (0-based; none with
    // -1, the motions of the model's rounding, or when nothing is heated).
    const CarichiPropri* Propri(int caso, std::size_t e) const {
        if (caso < 0 || propri_.empty()) return nullptr;
        return &propri_[Indice(caso) * el_.size() + e];
    }

    int n() const { return n_; }
    bool Vincolato(int g0) const { return vincolato_[Indice(g0)]; }
    double Imposto(int g0) const { return imposto_[Indice(g0)]; }
    const std::vector<DatiElemento>& Elementi() const { return el_; }
    bool DaDeformazione() const { return deformazione_; }
    // The global matrix of element i (0-based), held only where the forces
    // do not come from the deformation.
    const double (&K(std::size_t i) const)[6][6] { return k_[i].K; }
    // The end-force matrix of element e in local axes.
    void Kf(const DatiElemento& e, double (&K)[6][6]) const {
        if (e.intera < 0) MatriceTrave(e.termini, K);
        else std::memcpy(K, kf_[Indice(e.intera)].K, sizeof K);
    }
    double Dimensione() const { return dimensione_; }
    double RigidezzaMinima() const { return rigidezzaMinima_; }
    // Rotations read as the translations they make across the model.
    double Peso(int g0) const { return g0 % 3 == 2 ? dimensione_ : 1.0; }

    // r = b - K (x1 + x2) on the free freedoms (zero on the restrained),
    // summed in two doubles element by element; of the refined case `caso`
    // (its elements' imposed strain), -1 for a motion without loads.
    void Residuo(int caso, const double* b, const double* x1, const double* x2, double* r) const {
        std::vector<DoppioDoppio> somma(Indice(n_));
        for (int g = 0; g < n_; ++g)
            if (!vincolato_[Indice(g)]) somma[Indice(g)].Aggiungi(b[g]);
        for (std::size_t i = 0; i < el_.size(); ++i) {
            const DatiElemento& e = el_[i];
            double a1[6], a2[6];
            Raccogli(e, x1, x2, a1, a2);
            if (deformazione_) {
                // The deformation's forces turned into global axes: they
                // keep eps of themselves, however far the element moved.
                double f[6], F[6], Kf[6][6];
                this->Kf(e, Kf);
                ForzeElemento(Kf, e.corda, e.c, e.s, true, a1, a2, Propri(caso, i),
                              propri_.empty() ? PrecisioneForzeRapide : PrecisioneResiduoTermico, f);
                InGlobale(f, e.c, e.s, F);
                Sottrai(e, F, somma);
                continue;
            }
            // The element's motion less its mean translation, which its
            // matrix turns into no force exactly (the translation columns are
            // exact opposites): in one double the forces then err by eps of
            // what the element's own strain and turn make of them.
            const double(&K)[6][6] = k_[i].K;
            double d[6], F[6], limite = 0, massimo = 0;
            MotoRelativo(a1, a2, d);
            for (int p = 0; p < 6; ++p) {
                double v = 0, a = 0;
                for (int q = 0; q < 6; ++q) {
                    v += K[p][q] * d[q];
                    a += std::abs(K[p][q] * d[q]);
                }
                F[p] = v;
                limite = std::max(limite, a);
                massimo = std::max(massimo, std::abs(v));
            }
            if (RapidoBasta(limite, massimo, PrecisioneForzeRapide)) {
                Sottrai(e, F, somma);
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
                    s.AggiungiProdotto(-K[p][q], a1[q]);
                    correzione -= K[p][q] * a2[q];
                }
                s.Aggiungi(correzione);
            }
        }
        for (int g = 0; g < n_; ++g) r[g] = vincolato_[Indice(g)] ? 0.0 : somma[Indice(g)].Valore();
    }

    // Element i's local end forces of x1 + x2 in refined case `caso` (-1:
    // a motion without loads), without span loads (the system's loads hold
    // them), to `precisione` of their largest (ForzeElemento).
    void Forze(std::size_t i, const double* x1, const double* x2, double (&f)[6], double precisione,
               int caso) const {
        const DatiElemento& e = el_[i];
        double a[6], b[6];
        Raccogli(e, x1, x2, a, b);
        double K[6][6];
        Kf(e, K);
        ForzeElemento(K, e.corda, e.c, e.s, deformazione_, a, b, Propri(caso, i), precisione, f);
    }

    // The element's six freedoms of x1 and x2.
    static void Raccogli(const DatiElemento& e, const double* x1, const double* x2, double (&a)[6], double (&b)[6]) {
        for (int q = 0; q < 6; ++q) {
            a[q] = x1[e.gdl[q] - 1];
            b[q] = x2[e.gdl[q] - 1];
        }
    }


private:
    void Sottrai(const DatiElemento& e, const double (&F)[6], std::vector<DoppioDoppio>& somma) const {
        for (int p = 0; p < 6; ++p) {
            const int gp = e.gdl[p] - 1;
            if (!vincolato_[Indice(gp)]) somma[Indice(gp)].Aggiungi(-F[p]);
        }
    }

    struct Blocco {
        double K[6][6];
    };

    int n_;
    bool deformazione_;
    std::vector<DatiElemento> el_;
    std::vector<Blocco> k_, kf_;
    std::vector<CarichiPropri> propri_; // case by case, element by element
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
// A scale wants a digit or two: forces to this of their largest.
constexpr double PrecisioneScale = 1e-3;

struct Scale {
    double spostamenti = 0, forze = 0;
};

// The loads b hold no temperature's (the forces of refined case `caso`
// come from the strain less the temperature's). Without `pavimento`, the
// forces the case carries alone.
Scale ScaleColonna(const ModelloRaffinato& m, int caso, const double* b, const double* x1, const double* x2,
                   bool pavimento = true) {
    Scale s;
    for (int g = 0; g < m.n(); ++g) {
        s.spostamenti = std::max(s.spostamenti, m.Peso(g) * std::abs(x1[g] + x2[g]));
        if (!m.Vincolato(g)) s.forze = std::max(s.forze, std::abs(b[g]) / m.Peso(g));
    }
    for (std::size_t e = 0; e < m.Elementi().size(); ++e) {
        double f[6];
        m.Forze(e, x1, x2, f, PrecisioneScale, caso);
        for (int r = 0; r < 6; ++r) s.forze = std::max(s.forze, std::abs(f[r]) / m.Peso(r));
    }
    if (pavimento) s.forze = std::max(s.forze, PavimentoForze * m.RigidezzaMinima() * s.spostamenti);
    return s;
}

// The largest quantity of the motion y over its scale: a displacement, or
// an end force of y (ForzeElemento: a correction that moves a stiff member
// rigidly makes none, which Kf T y in one double does not resolve).
double MassimoRelativo(const ModelloRaffinato& m, const double* y, const Scale& s) {
    double v = 0;
    if (s.spostamenti > 0)
        for (int g = 0; g < m.n(); ++g) v = std::max(v, m.Peso(g) * std::abs(y[g]) / s.spostamenti);
    if (s.forze > 0) {
        const std::vector<double> zero(Indice(m.n()), 0.0);
        for (std::size_t e = 0; e < m.Elementi().size(); ++e) {
            double f[6];
            m.Forze(e, y, zero.data(), f, PrecisioneScale, -1);
            for (int r = 0; r < 6; ++r) v = std::max(v, std::abs(f[r]) / m.Peso(r) / s.forze);
        }
    }
    return v;
}

// The factor the system holds, its solves counted.
// The columns not marked in attive (all when it is empty) are of no use:
// they are not solved.
struct Fattore {
    const SistemaGlobale& sistema;
    int soluzioni = 0;
    void Risolvi(double* x, int k, int n, const std::vector<bool>& attive = {}) {
        ++soluzioni;
        sistema.RisolviFattorizzato(x, k, n, attive);
    }
};

// x1 + x2 += r over [da, a), kept as two doubles: a correction far below
// x1 keeps its digits.
void AggiungiCorrezione(std::vector<double>& x1, std::vector<double>& x2, const std::vector<double>& r,
                        std::size_t da, std::size_t a) {
    for (std::size_t i = da; i < a; ++i) {
        DoppioDoppio v{x1[i], x2[i]};
        v.Aggiungi(r[i]);
        x1[i] = v.alto;
        x2[i] = v.basso;
    }
}

// One correction of the columns (n x k) of x1 + x2 against b, by the factor
// MK holds and the residuals in two doubles; the columns attive marks only.
void Correggi(const ModelloRaffinato& m, Fattore& MK, const std::vector<double>& b,
              std::vector<double>& x1, std::vector<double>& x2, int k, const std::vector<bool>& attive) {
    const std::size_t nn = Indice(m.n());
    std::vector<double> r(nn * Indice(k));
    for (std::size_t c = 0; c < Indice(k); ++c)
        if (attive[c]) m.Residuo(-1, b.data() + c * nn, x1.data() + c * nn, x2.data() + c * nn, r.data() + c * nn);
    MK.Risolvi(r.data(), k, m.n(), attive);
    for (std::size_t c = 0; c < Indice(k); ++c)
        if (attive[c]) AggiungiCorrezione(x1, x2, r, c * nn, (c + 1) * nn);
}

// Columns (n x k, column-major, program order) of the right sides b and of
// the solution as x1 + x2: refined by the factor MK holds, the residuals in
// two doubles, until a correction moves no quantity by more than
// `convergenza` of the column's scales (that correction is the error left)
// or the corrections stop shrinking (`prima`: each column's first
// correction, the error of the start). Otherwise the error left in a
// column, relative to its scales: the last correction times rho / (1 - rho),
// rho the rate of the last two; infinite when the corrections do not
// shrink (rho of RapportoDivergente or more: they are not converging to
// anything). A rate is read from the third correction on, both corrections
// measured against the scales the second remade: the forces of a case that
// carries none are the rounding each correction leaves, and two corrections
// measured each against its own would look alike however fast they shrink.
//
// A column whose rate is above RapportoLento is refined no more: its
// corrections no longer halve, and more passes would buy little; its error
// is read from the rate, rho / (1 - rho) at most 9 below RapportoDivergente.
constexpr double RapportoLento = 0.5;
constexpr double RapportoDivergente = 0.9;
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
                m.Residuo(c, b.data() + o, x1.data() + o, x2.data() + o, r.data() + o);
                qualcuna = true;
            }
        }
        if (!qualcuna) break;
        // A column that stopped is not solved again.
        MK.Risolvi(r.data(), k, n, attiva);
        for (int c = 0; c < k; ++c) {
            if (!attiva[Indice(c)]) continue;
            const std::size_t o = Indice(c) * nn;
            // The scales of the first solve, made afresh once it is corrected:
            // a stiff member's forces from the first are rounding.
            if (passo <= 2) scale[Indice(c)] = ScaleColonna(m, c, b.data() + o, x1.data() + o, x2.data() + o);
            const double delta = MassimoRelativo(m, r.data() + o, scale[Indice(c)]);
            AggiungiCorrezione(x1, x2, r, o, o + nn);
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
            if (passo > 2) {
                const double rho = delta / precedente[Indice(c)];
                errore[Indice(c)] =
                    rho < RapportoDivergente ? delta * rho / (1 - rho) : std::numeric_limits<double>::infinity();
                if (rho > RapportoLento) attiva[Indice(c)] = false;
            }
            precedente[Indice(c)] = delta;
        }
    }
    return errore;
}

// What a number typed in decimals lost when it was read into a double: the
// shortest decimal that reads back as v (as it was typed, and as the model
// file holds it) less v, in two doubles' precision; 0 for a number a double
// holds exactly (an integer, a half). Beyond 22 decimal places either way,
// half an ulp, the most a reading leaves.
double DecimaleMenoDoppio(double v) {
    if (v == 0 || !std::isfinite(v)) return 0;
    char testo[40];
    const auto fine = std::to_chars(testo, testo + sizeof testo, v, std::chars_format::scientific).ptr;
    // d.ddddde[+-]xx: the digits as an integer M, v's decimal M 10^esponente.
    const char* p = testo;
    const bool negativo = *p == '-';
    if (negativo) ++p;
    std::uint64_t M = 0;
    int cifre = 0;
    for (; p < fine && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') M = 10 * M + static_cast<std::uint64_t>(*p - '0'), ++cifre;
    int esponente = 0;
    if (p < fine) std::from_chars(p + (p[1] == '+' ? 2 : 1), fine, esponente);
    esponente -= cifre - 1;
    while (esponente < 0 && M % 10 == 0) M /= 10, ++esponente;
    const double meta = 0.5 * std::abs(v) * Eps;
    if (esponente < -22 || esponente > 22) return meta;
    double potenza = 1;
    for (int k = 0; k < std::abs(esponente); ++k) potenza *= 10;
    // M in two doubles, exactly: below 1e17, two parts of eight and nine digits.
    DoppioDoppio m;
    m.AggiungiProdotto(static_cast<double>(M / 1000000000u), 1e9);
    m.Aggiungi(static_cast<double>(M % 1000000000u));
    DoppioDoppio differenza; // decimal less |v|
    if (esponente >= 0) {
        differenza.AggiungiProdotto(potenza, m);
        differenza.Aggiungi(-std::abs(v));
    } else {
        // M / 10^k: the quotient and its remainder, exact, over 10^k once more.
        const double q = m.alto / potenza;
        DoppioDoppio r = m;
        r.AggiungiProdotto(-q, potenza);
        differenza = SommaEsatta(q, -std::abs(v));
        differenza.Aggiungi(r.Valore() / potenza);
    }
    const double d = differenza.Valore();
    return negativo ? -d : d;
}

// The corrections of the lost digits' motion at most, and the change of
// their effect, over LimiteIncertezza, at which it stands.
constexpr int PassiDecimali = 8;
constexpr double StabilitaDecimali = 0.1;

// What the model's numbers typed in decimals lost to double move in each
// refined case (x1 + x2, columns of k): the imposed displacements and the
// nodes' coordinates. The model as typed is the double one with its
// restrained freedoms moved by their lost digits and its chords by theirs;
// to first order its solution moves by Delta, K Delta = -sum_e T' Kf eta_e,
// Delta the lost digits at the restrained freedoms, eta_e what the chord's
// lost digits make of element e's motion (the deformation of the typed
// chord less the double one's), and its end forces by Kf (T' Delta_e +
// eta_e). A stiff frame that a settlement carries turns digits no double
// holds into forces: a far frame turned rigidly in values typed in decimals
// is no rigid turn in double, of its settlement nor of its coordinates.
// Each case's largest quantity, over its displacement and its forces; none
// where nothing was lost. The forces are read against those the case
// carries or, where it carries less, the model's largest load (`carico`, of
// any case): not against what its motion would make in the softest member,
// which for a frame stiff all over dwarfs every load. A model without loads
// has that measure only.
std::vector<double> EffettoDatiDecimali(const ModelloRaffinato& m, Fattore& MK, const std::vector<double>& b,
                                        const std::vector<double>& x1, const std::vector<double>& x2, int k,
                                        double carico) {
    const std::size_t nn = Indice(m.n()), kk = Indice(k), ne = m.Elementi().size();
    std::vector<double> effetto(kk, 0.0);
    std::vector<double> d1(nn * kk, 0.0), d2(nn * kk, 0.0), carichi(nn * kk, 0.0), eta;
    bool qualcosa = false;
    for (int g = 0; g < m.n(); ++g) {
        const double delta = m.Vincolato(g) ? DecimaleMenoDoppio(m.Imposto(g)) : 0.0;
        if (delta == 0) continue;
        qualcosa = true;
        for (std::size_t c = 0; c < kk; ++c) d1[c * nn + Indice(g)] = delta;
    }
    if (m.DaDeformazione()) {
        // Each chord's lost digits; what they make of each case's motion.
        std::vector<double> corda(2 * ne, 0.0);
        bool corde = false;
        std::size_t e = 0;
        for (const auto& el : ListaElementi()) {
            const auto &a = ListaNodi().Item(el->iStart), &z = ListaNodi().Item(el->iEnd);
            corda[2 * e] = DecimaleMenoDoppio(z->x) - DecimaleMenoDoppio(a->x);
            corda[2 * e + 1] = DecimaleMenoDoppio(z->y) - DecimaleMenoDoppio(a->y);
            corde = corde || corda[2 * e] != 0 || corda[2 * e + 1] != 0;
            ++e;
        }
        if (corde) eta.assign(kk * ne * 6, 0.0);
        for (std::size_t c = 0; c < kk && corde; ++c)
            for (e = 0; e < ne; ++e) {
                const double ex = corda[2 * e], ey = corda[2 * e + 1];
                if (ex == 0 && ey == 0) continue;
                const DatiElemento& de = m.Elementi()[e];
                double a1[6], a2[6];
                ModelloRaffinato::Raccogli(de, x1.data() + c * nn, x2.data() + c * nn, a1, a2);
                const double rx = (a1[3] - a1[0]) + (a2[3] - a2[0]), ry = (a1[4] - a1[1]) + (a2[4] - a2[1]);
                const double cx = de.corda.dx.Valore(), cy = de.corda.dy.Valore(), L = de.corda.L;
                const double proiezione = (cx * ex + cy * ey) / L;
                // The elongation (c . r) / L and the chord's turn (c x r) / L^2, moved.
                double* h = &eta[(c * ne + e) * 6];
                h[3] = (ex * rx + ey * ry) / L - (cx * rx + cy * ry) * proiezione / (L * L);
                h[2] = h[5] = -((ex * ry - ey * rx) / (L * L) - 2 * (cx * ry - cy * rx) * proiezione / (L * L * L));
                double Kf[6][6], f[6] = {}, F[6];
                m.Kf(de, Kf);
                for (int r = 0; r < 6; ++r)
                    for (int q = 0; q < 6; ++q) f[r] += Kf[r][q] * h[q];
                InGlobale(f, de.c, de.s, F);
                for (int p = 0; p < 6; ++p) {
                    const int g = de.gdl[p] - 1;
                    if (!m.Vincolato(g)) carichi[c * nn + Indice(g)] -= F[p];
                }
                qualcosa = true;
            }
    }
    if (!qualcosa) return effetto;
    // The cases' scales: the forces each carries, at least the model's
    // largest load.
    std::vector<Scale> scale(kk);
    for (std::size_t c = 0; c < kk; ++c) {
        const std::size_t o = c * nn;
        Scale& s = scale[c];
        s = ScaleColonna(m, static_cast<int>(c), b.data() + o, x1.data() + o, x2.data() + o, false);
        s.forze = carico > 0 ? std::max(s.forze, carico) : PavimentoForze * m.RigidezzaMinima() * s.spostamenti;
    }
    // Corrected, the residuals in two doubles, until the effect stands: a
    // settlement's digits carried by a stiff frame are what a plain solve
    // rounds away. What the last correction moved is counted with it.
    // Without chords' digits the motion is the same in every case: one
    // column, read against each case's scales.
    const bool una = eta.empty();
    std::vector<bool> attive(kk, !una);
    attive[0] = true;
    std::vector<double> prima(kk, 0.0);
    for (int passo = 1; passo <= PassiDecimali; ++passo) {
        Correggi(m, MK, carichi, d1, d2, k, attive);
        // Column o's largest displacement and force, the chords' digits of
        // case c added.
        auto massimi = [&](std::size_t o, std::size_t c, double& spostamento, double& forza) {
            spostamento = forza = 0;
            for (int g = 0; g < m.n(); ++g)
                spostamento = std::max(spostamento, m.Peso(g) * std::abs(d1[o + Indice(g)] + d2[o + Indice(g)]));
            for (std::size_t e = 0; e < ne; ++e) {
                double f[6];
                m.Forze(e, d1.data() + o, d2.data() + o, f, PrecisioneScale, -1);
                if (!una) {
                    double Kf[6][6];
                    m.Kf(m.Elementi()[e], Kf);
                    const double* h = &eta[(c * ne + e) * 6];
                    for (int r = 0; r < 6; ++r)
                        for (int q = 0; q < 6; ++q) f[r] += Kf[r][q] * h[q];
                }
                for (int r = 0; r < 6; ++r) forza = std::max(forza, std::abs(f[r]) / m.Peso(r));
            }
        };
        double spostamento = 0, forza = 0;
        if (una) massimi(0, 0, spostamento, forza);
        bool ancora = false;
        for (std::size_t c = 0; c < kk; ++c) {
            if (!attive[una ? 0 : c]) continue;
            if (!una) massimi(c * nn, c, spostamento, forza);
            const Scale& s = scale[c];
            const double v = std::max(s.spostamenti > 0 ? spostamento / s.spostamenti : 0.0,
                                      s.forze > 0 ? forza / s.forze : 0.0);
            const double mosso = std::abs(v - prima[c]);
            effetto[c] = std::isfinite(v) ? v + mosso : std::numeric_limits<double>::infinity();
            prima[c] = v;
            ancora = ancora || passo == 1 || mosso > StabilitaDecimali * LimiteIncertezza;
            if (!una) attive[c] = passo == 1 || mosso > StabilitaDecimali * LimiteIncertezza;
        }
        if (una) attive[0] = ancora;
        if (!ancora) break;
    }
    return effetto;
}

// What rounding the model's terms to double leaves of each case, bounded.
// Each element term is off by eps of itself; on what makes the element's
// forces (its deformation; or its motion less its mean translation, which
// the rounded matrix still leaves without force: its translation columns
// are exact opposites) it gives the element forces s_e (global axes) at
// most w_e,p. To first order they move the displacements by
// dx = -K^-1 sum_e s_e and the end forces of element e by T' s_e + Kf T dx_e:
// a determinate frame's forces do not move at all, a stiff member's own
// terms mostly strain it alone. The error of quantity i (displacements and
// end forces over the case's scales) is at most sum_j |A_ij| w_j, A that
// map, and its spread, the terms' errors independent,
// sqrt(sum_j (A_ij w_j)^2). The row that reaches furthest is found by
// Hager's method (as LAPACK's condition estimators: A and A' alternately on
// sign vectors), every solve refined; the estimate is Deviazioni spreads of
// it, at most its bound. The same for every run of the model; no case
// changes another's.

// The refinement of the load cases: at most PassiRaffinamento passes, a
// column done when its correction is below ConvergenzaRaffinamento of its
// scales. A factor that resolves the model shrinks each correction by about
// the model's condition times eps, far faster than halving: twelve passes
// at a rate of 0.15 already reach 1e-10 from 1, and a column that does not
// keeps the error its rate gives. 1e-10 lies far below LimiteIncertezza, so
// that the refinement's own error never decides a verdict, and far above
// what residuals in two doubles resolve.
constexpr int PassiRaffinamento = 12;
constexpr double ConvergenzaRaffinamento = 1e-10;
// Rounds of Hager's method after the first row, each four solves: as
// LAPACK's estimators find, the row it settles on is mostly reached by the
// first or second (they allow five, for a norm's last digit; an estimate
// read against LimiteIncertezza wants its order).
constexpr int GiriHager = 2;
constexpr double SogliaStima = 1e-4;

class StimaModello {
public:
    StimaModello(const ModelloRaffinato& m, Fattore& MK, const std::vector<Scale>& scale, int k)
        : m_(m), MK_(MK), scale_(scale), k_(k), n_(m.n()), nn_(Indice(m.n())), kk_(Indice(k)),
          ne_(m.Elementi().size()) {}

    std::vector<double> Stima(const std::vector<double>& X1, const std::vector<double>& X2,
                              const std::vector<bool>& stimare) {
        std::vector<double> stima(kk_, 0.0);
        if (std::find(stimare.begin(), stimare.end(), true) == stimare.end()) return stima;
        Sorgenti(X1, X2, stimare);
        std::vector<double> valore;
        std::vector<int> riga, dove;
        std::vector<bool> attiva = stimare;
        // A w: every source at its bound, one sign; its furthest quantity
        // is the first row tried.
        Applica(nullptr, attiva, valore, riga);
        for (std::size_t c = 0; c < kk_; ++c)
            if (valore[c] == 0) attiva[c] = false;
        for (int giro = 0; giro < GiriHager; ++giro) {
            std::vector<double> somma;
            std::vector<bool> negativi;
            Riga(riga, attiva, somma, negativi, stima);
            // A sign(row): the quantity it reaches furthest, the next row to try.
            Applica(&negativi, attiva, valore, dove);
            bool ancora = false;
            for (std::size_t c = 0; c < kk_; ++c) {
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

private:
    // Source j: case c, element e, global component p.
    std::size_t Sorgente(std::size_t c, std::size_t e, int p) const { return (c * ne_ + e) * 6 + Indice(p); }

    // The sources' bounds w, per case estimated: eps of each term on what it
    // acts. Held in single precision, as many as the elements' freedoms in
    // each case: a bound wants its order, and single keeps it to 6e-8 in
    // half the memory (an estimate's peak is that of the run).
    void Sorgenti(const std::vector<double>& X1, const std::vector<double>& X2, const std::vector<bool>& stimare) {
        posto_.assign(kk_, 0);
        std::size_t stimati = 0;
        for (std::size_t c = 0; c < kk_; ++c)
            if (stimare[c]) posto_[c] = stimati++;
        w_.assign(stimati * ne_ * 6, 0.0f);
        const auto& el = m_.Elementi();
        for (std::size_t c = 0; c < kk_; ++c) {
            if (!stimare[c]) continue;
            for (std::size_t e = 0; e < ne_; ++e) {
                const DatiElemento& de = el[e];
                double a1[6], a2[6], b[6];
                ModelloRaffinato::Raccogli(de, X1.data() + c * nn_, X2.data() + c * nn_, a1, a2);
                if (m_.DaDeformazione()) {
                    // Kf's terms on the deformation less the temperature's
                    // (what makes forces), and the turn's: twice eps of each
                    // local term, carried to global axes.
                    double d[6], wl[6], Kf[6][6];
                    const CarichiPropri* p = m_.Propri(static_cast<int>(c), e);
                    Deformazione(de.corda, a1, a2, p ? p->termica : nullptr, d);
                    m_.Kf(de, Kf);
                    for (int r = 0; r < 6; ++r) {
                        double v = 0;
                        for (int q = 0; q < 6; ++q) v += std::abs(Kf[r][q]) * std::abs(d[q]);
                        wl[r] = 2 * v;
                    }
                    LimiteInGlobale(wl, de.c, de.s, b);
                } else {
                    double d[6];
                    MotoRelativo(a1, a2, d);
                    for (int p = 0; p < 6; ++p) {
                        double v = 0;
                        for (int q = 0; q < 6; ++q) v += std::abs(m_.K(e)[p][q]) * std::abs(d[q]);
                        b[p] = v;
                    }
                }
                for (int p = 0; p < 6; ++p) w_[Posto(c, e, p)] = static_cast<float>(Eps * b[p]);
            }
        }
    }
    // Those of element e in case c (one estimated).
    void Sorgenti(std::size_t c, std::size_t e, double (&w)[6]) const {
        for (int p = 0; p < 6; ++p) w[p] = w_[Posto(c, e, p)];
    }
    // Where w_ holds source (c, e, p) of a case estimated.
    std::size_t Posto(std::size_t c, std::size_t e, int p) const { return (posto_[c] * ne_ + e) * 6 + Indice(p); }

    // y = K^-1 rhs, with one correction: an estimate wants a digit or two.
    // The columns attive marks; the others, of cases estimated no more, are
    // neither solved nor read.
    void Risolvi(const std::vector<bool>& attive) {
        y1_ = rhs_;
        MK_.Risolvi(y1_.data(), k_, n_, attive);
        y2_.assign(nn_ * kk_, 0.0);
        Correggi(m_, MK_, rhs_, y1_, y2_, k_, attive);
    }

    // The sources of element e in case c at their bounds, with the signs
    // `negativi` gives (every one positive without it).
    void Segnate(const std::vector<bool>* negativi, std::size_t c, std::size_t e, double (&v)[6]) const {
        Sorgenti(c, e, v);
        if (negativi)
            for (int p = 0; p < 6; ++p)
                if ((*negativi)[Sorgente(c, e, p)]) v[p] = -v[p];
    }

    // A v over the case's scales (v the sources at their bounds, signed by
    // `negativi`): its largest quantity and where (0..n-1 a displacement,
    // n + 6e + r an end force).
    void Applica(const std::vector<bool>* negativi, const std::vector<bool>& attiva, std::vector<double>& valore,
                 std::vector<int>& dove) {
        const auto& el = m_.Elementi();
        rhs_.assign(nn_ * kk_, 0.0);
        for (std::size_t c = 0; c < kk_; ++c)
            for (std::size_t e = 0; e < ne_ && attiva[c]; ++e) {
                double v[6];
                Segnate(negativi, c, e, v);
                for (int p = 0; p < 6; ++p) {
                    const int g = el[e].gdl[p] - 1;
                    if (!m_.Vincolato(g)) rhs_[c * nn_ + Indice(g)] -= v[p];
                }
            }
        Risolvi(attiva);
        valore.assign(kk_, 0.0);
        dove.assign(kk_, 0);
        for (std::size_t c = 0; c < kk_; ++c) {
            if (!attiva[c]) continue;
            const Scale& s = scale_[c];
            const std::size_t o = c * nn_;
            auto nota = [&](double q, int i) {
                if (q > valore[c]) valore[c] = q, dove[c] = i;
            };
            if (s.spostamenti > 0)
                for (int g = 0; g < n_; ++g)
                    nota(m_.Peso(g) * std::abs(y1_[o + Indice(g)] + y2_[o + Indice(g)]) / s.spostamenti, g);
            if (!(s.forze > 0)) continue;
            for (std::size_t e = 0; e < ne_; ++e) {
                double f[6], sorgente[6], diretto[6];
                m_.Forze(e, y1_.data() + o, y2_.data() + o, f, PrecisioneScale, -1);
                Segnate(negativi, c, e, sorgente);
                InLocale(sorgente, el[e].c, el[e].s, diretto);
                for (int r = 0; r < 6; ++r)
                    nota(std::abs(f[r] + diretto[r]) / m_.Peso(r) / s.forze, n_ + static_cast<int>(6 * e) + r);
            }
        }
    }

    // Row i of A (riga, per active case), over w: the direct term of an end
    // force, minus K^-1 C' e_i at each source's freedom. Its absolute sum
    // (somma) and the estimate it gives (into stima); negativi, its signs.
    void Riga(const std::vector<int>& riga, const std::vector<bool>& attiva, std::vector<double>& somma,
              std::vector<bool>& negativi, std::vector<double>& stima) {
        const auto& el = m_.Elementi();
        rhs_.assign(nn_ * kk_, 0.0);
        for (std::size_t c = 0; c < kk_; ++c) {
            if (!attiva[c]) continue;
            const std::size_t o = c * nn_;
            const Scale& s = scale_[c];
            const int i = riga[c];
            if (i < n_) {
                rhs_[o + Indice(i)] = m_.Peso(i) / s.spostamenti;
            } else {
                // C' e_i: the end force's row of Kf T, over its scale.
                const DatiElemento& e = el[Indice((i - n_) / 6)];
                const int r = (i - n_) % 6;
                const double a = 1.0 / (m_.Peso(r) * s.forze);
                double fl[6], F[6], Kf[6][6];
                m_.Kf(e, Kf);
                for (int t = 0; t < 6; ++t) fl[t] = Kf[r][t] * a;
                InGlobale(fl, e.c, e.s, F);
                for (int p = 0; p < 6; ++p) rhs_[o + Indice(e.gdl[p] - 1)] += F[p];
            }
            for (std::size_t g = 0; g < nn_; ++g)
                if (m_.Vincolato(static_cast<int>(g))) rhs_[o + g] = 0.0;
        }
        Risolvi(attiva);
        negativi.assign(kk_ * ne_ * 6, false);
        somma.assign(kk_, 0.0);
        for (std::size_t c = 0; c < kk_; ++c) {
            if (!attiva[c]) continue;
            const std::size_t o = c * nn_;
            const int i = riga[c];
            // The direct term: the end force's local component of its own
            // element's source, T' row r.
            const bool forza = i >= n_;
            const std::size_t eRiga = forza ? Indice((i - n_) / 6) : 0;
            const int r = forza ? (i - n_) % 6 : 0;
            double quadrati = 0;
            for (std::size_t e = 0; e < ne_; ++e) {
                double w[6];
                Sorgenti(c, e, w);
                for (int p = 0; p < 6; ++p) {
                    const std::size_t j = Sorgente(c, e, p);
                    const int g = el[e].gdl[p] - 1;
                    double a = -(y1_[o + Indice(g)] + y2_[o + Indice(g)]);
                    if (forza && e == eRiga) {
                        double unita[6] = {}, locale[6];
                        unita[p] = 1;
                        InLocale(unita, el[e].c, el[e].s, locale);
                        a += locale[r] / (m_.Peso(r) * scale_[c].forze);
                    }
                    a *= w[p];
                    somma[c] += std::abs(a);
                    quadrati += a * a;
                    negativi[j] = a < 0;
                }
            }
            stima[c] = std::max(stima[c], std::min(somma[c], Deviazioni * std::sqrt(quadrati)));
        }
    }

    const ModelloRaffinato& m_;
    Fattore& MK_;
    const std::vector<Scale>& scale_;
    const int k_, n_;
    const std::size_t nn_, kk_, ne_;
    std::vector<float> w_;
    std::vector<std::size_t> posto_; // a case's place among those estimated
    std::vector<double> y1_, y2_, rhs_;
};

} // namespace

bool RaffinaGiudicaCasi(SistemaGlobale& MK, Matrice<double>& X, int colonne, int TipoAnal, Matrice<double>& Basso) {
    Basso = Matrice<double>();
    MK.RaffinamentoCasi() = {};
    if (colonne < 1) return false;
    const int n = MK.nGdl();
    // A judged model's factor may hold pivots that only the refinement
    // tells from rounding: all its cases. Otherwise the cases whose forces
    // can lose digits; a model whose factor stood needs nothing more.
    std::vector<int> casi;
    if (MK.CinematicaGiudicata() != Cinematica::NonGiudicata)
        for (int c = 1; c <= colonne; ++c) casi.push_back(c);
    else
        casi = CasiDaRaffinare(X, MK.MN(), n, colonne, TipoAnal);
    if (casi.empty()) return false;
    const std::size_t nn = Indice(n);
    const std::size_t k = casi.size();
    const int kc = static_cast<int>(k);
    // The model afresh, as the solve's assembly gives it. Its loads are the
    // system's own where no displacement is imposed (nothing was moved into
    // them) and nothing heated; otherwise they are made again, without the
    // temperatures' (the elements take their strain off their deformation),
    // and let go once read.
    const bool deformazione = TipoAnal != AnalisiSecondoOrdine;
    const bool termica = deformazione && TemperatureSeparate();
    const bool imposti = SpostamentiImposti() || termica;
    ModelloRaffinato m(n, imposti ? colonne : 0, deformazione);
    m.Assembla(TipoAnal);
    if (imposti) {
        ListaNodi().MatNotiCarichiNodali(m.MN());
        ListaElementi().AggiungiCarichiElem(m.MN(), TipoAnal, termica);
    }
    ListaNodi().InserisciVincoli(m, false);
    m.Completa();
    m.Termiche(casi);
    std::vector<double> b(nn * k), x1(nn * k), x2(nn * k, 0.0);
    double carico = 0; // the model's largest load, of any case
    {
        const Matrice<double>& carichi = imposti ? m.MN() : MK.MN();
        for (int c = 1; c <= colonne; ++c)
            for (int g = 1; g <= n; ++g)
                if (!m.Vincolato(g - 1)) carico = std::max(carico, std::abs(carichi(g, c)) / m.Peso(g - 1));
        for (std::size_t c = 0; c < k; ++c)
            for (int g = 1; g <= n; ++g) {
                const std::size_t i = c * nn + Indice(g - 1);
                b[i] = m.Vincolato(g - 1) ? 0.0 : carichi(g, casi[c]);
                // The restrained freedoms at their imposed values, exactly.
                x1[i] = m.Vincolato(g - 1) ? m.Imposto(g - 1) : X(g, casi[c]);
            }
    }
    m.MN() = Matrice<double>();
    Fattore fattore{MK};
    // Supports that carry the model rigidly: each case starts from that
    // motion and the factor's solve of the forces it leaves, which errs by
    // eps of the case's deformation, not of how far the model moved. A
    // load-free case is then the motion, with no force, at once.
    MotoRigido moto;
    if (imposti && MotoRigidoImposto(moto)) {
        for (const NodoPtr& p : ListaNodi()) {
            const double v[3] = {moto.a - moto.w * (p->y - moto.yX), moto.b + moto.w * (p->x - moto.xY), moto.w};
            for (int t = 0; t < 3; ++t) {
                const int g0 = GdlX(p->iNodo) - 1 + t;
                if (m.Vincolato(g0)) continue;
                for (std::size_t c = 0; c < k; ++c) x1[c * nn + Indice(g0)] = v[t];
            }
        }
        Correggi(m, fattore, b, x1, x2, kc, std::vector<bool>(k, true));
    }
    std::vector<double> prima;
    const std::vector<double> soluzione = Raffina(m, fattore, b, x1, x2, kc, PassiRaffinamento, ConvergenzaRaffinamento, prima);
    // A plain solve within SogliaStima of the refined one: the model's
    // rounding, which moves the solution less than the factor's own (its
    // translations exact, the factor's backward error at least eps |K|),
    // is taken as ten times that, and not estimated apart. Only an
    // estimate reads the refined case's scales.
    std::vector<bool> stimare(k);
    for (std::size_t c = 0; c < k; ++c) stimare[c] = !(prima[c] <= SogliaStima);
    std::vector<Scale> scale(k);
    for (std::size_t c = 0; c < k; ++c)
        if (stimare[c])
            scale[c] = ScaleColonna(m, static_cast<int>(c), b.data() + c * nn, x1.data() + c * nn, x2.data() + c * nn);
    // What the typed values' rounding moves, before the estimate: the loads
    // are read no more after it, and their memory goes to the estimate.
    const std::vector<double> decimali = EffettoDatiDecimali(m, fattore, b, x1, x2, kc, carico);
    std::vector<double>().swap(b);
    std::vector<double> modello = StimaModello(m, fattore, scale, kc).Stima(x1, x2, stimare);
    for (std::size_t c = 0; c < k; ++c) {
        if (!stimare[c]) modello[c] = 10 * prima[c];
        modello[c] += decimali[c];
    }
    MK.RaffinamentoCasi().soluzioni = fattore.soluzioni;
    MK.RaffinamentoCasi().casiStimati = static_cast<int>(std::count(stimare.begin(), stimare.end(), true));

    Basso.ReDim(1, n, 1, colonne);
    QList<int> incerti, cifre;
    for (std::size_t c = 0; c < k; ++c) {
        for (int g = 1; g <= n; ++g) {
            const std::size_t i = c * nn + Indice(g - 1);
            const DoppioDoppio x = SommaEsatta(x1[i], x2[i]);
            X(g, casi[c]) = x.alto;
            Basso(g, casi[c]) = x.basso;
        }
        const double errore = soluzione[c] + modello[c];
        if (!(errore <= LimiteIncertezza)) {
            incerti.append(casi[c]);
            if (errore - decimali[c] <= LimiteIncertezza) cifre.append(casi[c]);
        }
    }
    if (incerti.isEmpty()) return false;
    if (MK.CinematicaGiudicata() == Cinematica::Meccanismo) MsgBox(QString::fromLatin1(MsgMatriceSingolare), vbCritical);
    else MsgBox(TestoCasiIncerti(incerti, cifre), vbCritical);
    SegnaFallita();
    return true;
}

} // namespace brumak
