#pragma once
// What the units of the accuracy judgement share (Cinematica.cpp, the
// kinematics; SogliaRaffinamento.cpp, which cases and modes the run must
// refine or refuse; RaffinamentoCasi.cpp, the refinement of the load cases;
// StimaModello.cpp, the estimate of what rounding the model leaves of them,
// which reads the refinement's model of the frame). Not part of
// Accuratezza.h: nothing outside the solver calls these.

#include "common/DoppioDoppio.h"
#include "common/Vettore.h"
#include "model/Modello.h"
#include "model/MotoElemento.h"
#include "model/RigidezzaElemento.h"
#include "model/StatoModello.h"
#include "solver/SistemaGlobale.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace brumak {
class FattoreEsteso;
}

namespace brumak::accuratezza {

inline constexpr int Vero = -1; // the flags of the shared state
inline constexpr double Eps = std::numeric_limits<double>::epsilon();

inline void SegnaFallita() { Stato().AnalisiFallita = Vero; }

inline std::size_t Indice(int i) { return static_cast<std::size_t>(i); }

// How many spreads of the estimate of what rounding leaves bound it
// (the model estimate's, and a mode's past its buckling load).
inline constexpr double Deviazioni = 3;

// Cinematica.cpp: the run refused for a model of contrasting stiffnesses.
void RifiutaPerContrasto(const SistemaGlobale& MK);

// SogliaRaffinamento.cpp: what the model holds, and the load cases a plain
// solve can lose digits of.
double DimensioneModello();
bool SpostamentiImposti();
bool TemperatureSeparate();
std::vector<int> CasiDaRaffinare(const Matrice<double>& X, const Matrice<double>& MN, int n, int colonne, int TipoAnal);

// DatiDecimali.cpp: what the model's numbers typed in decimals lost to the
// program's own. A number read into a double: the shortest decimal that
// reads back as v less v, 0 where a double holds it exactly.
double DecimaleMenoDoppio(double v);
// Whether element el is heated in load case c (1-based).
bool Riscaldato(const Elemento& el, int c);
// The deformation element el's temperature imposes in load case c (1-based,
// local axes, as CarichiPropri::termica) as typed, less what the element
// holds: its face temperatures, expansion coefficient and section height
// read from their decimals, against the strain and curvature it keeps in
// single precision. False where the element is not heated in c.
bool TermicaPersa(const Elemento& el, int c, double (&dt)[6]);

// The model as its solve sees it: each element's end-force matrix in local
// axes, its direction and chord, and, where its forces come from it, its
// matrix in global axes as assembled; the restraints with their imposed
// values; the loads. An element's elastic forces are taken from its
// deformation, which no rigid motion makes in any precision
// (`deformazione`); with a geometric part (second order, `geometrica`),
// which a rigid turn does load, that part's from its motion less its mean
// translation. Without `deformazione` it holds the global matrices as
// assembled, an extended factor's terms, and gives no forces.
struct DatiElemento {
    int nodi[2]; // start, end
    // Kf: a beam's (TerminiTrave) by its five terms, any other whole in the
    // model's table at `intera` (-1: none there).
    double termini[5];
    int intera;
    double c, s, L;
    // Its freedom p (0..5), of the program's numbering (1-based).
    int Gdl(int p) const { return 3 * (nodi[p / 3] - 1) + p % 3 + 1; }
};

// A plain beam's matrix in local axes by its terms EA / L, 12 EJ / L^3,
// 6 EJ / L^2, 4 EJ / L and 2 EJ / L, with their signs as MK_ElemLocale6
// places them; zero elsewhere.
inline void MatriceTrave(const double (&t)[5], double (&K)[6][6]) {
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
inline bool TerminiTrave(const double (&K)[6][6], double (&t)[5]) {
    t[0] = K[0][0];
    t[1] = K[1][1];
    t[2] = K[1][2];
    t[3] = K[2][2];
    t[4] = K[2][5];
    double R[6][6];
    MatriceTrave(t, R);
    return std::memcmp(R, K, sizeof R) == 0;
}

// The scales a column's quantities are read against, each kind against its
// own largest, as an engineer reads them: translations, rotations, axial and
// shear forces, moments. Set beside the forces over the model's size, a
// moment far off passed while small beside an axial force times the frame.
struct Scale {
    double spostamenti = 0, rotazioni = 0, forze = 0, momenti = 0;
    // Of freedom g0 (0-based) and of end force or load component r (r % 3
    // == 2 a moment).
    double Spostamento(int g0) const { return g0 % 3 == 2 ? rotazioni : spostamenti; }
    double Forza(int r) const { return r % 3 == 2 ? momenti : forze; }
    // A value that is no number counts as infinite: std::max would drop
    // it, and a failed solve's correction read as none.
    void NotaSpostamento(int g0, double v) {
        double& s = g0 % 3 == 2 ? rotazioni : spostamenti;
        s = std::max(s, v == v ? v : std::numeric_limits<double>::infinity());
    }
    void NotaForza(int r, double v) {
        double& s = r % 3 == 2 ? momenti : forze;
        s = std::max(s, v == v ? v : std::numeric_limits<double>::infinity());
    }
    // The displacement and force of each kind the larger.
    void Nota(const Scale& o) {
        spostamenti = std::max(spostamenti, o.spostamenti), rotazioni = std::max(rotazioni, o.rotazioni);
        forze = std::max(forze, o.forze), momenti = std::max(momenti, o.momenti);
    }
    // The largest displacement, rotations across the model (size D).
    double Moto(double D) const { return std::max(spostamenti, rotazioni * D); }
};

// Each kind's scale at least this of its sibling's across the model's size
// (a moment's of the largest force times the size, a rotation's of the
// largest translation over it, and back): a frame that carries almost no
// bending is not judged on its moments' noise.
constexpr double PavimentoTipi = 1e-2;
inline Scale Incrociate(Scale s, double D) {
    const Scale r = s;
    s.spostamenti = std::max(r.spostamenti, PavimentoTipi * r.rotazioni * D);
    s.rotazioni = std::max(r.rotazioni, PavimentoTipi * r.spostamenti / D);
    s.forze = std::max(r.forze, PavimentoTipi * r.momenti / D);
    s.momenti = std::max(r.momenti, PavimentoTipi * r.forze * D);
    return s;
}
// The largest of each kind of `massimi` over its scale in s (a kind whose
// scale is zero reads nothing).
inline double Rapporto(const Scale& massimi, const Scale& s) {
    auto su = [](double v, double scala) { return scala > 0 ? v / scala : 0.0; };
    return std::max({su(massimi.spostamenti, s.spostamenti), su(massimi.rotazioni, s.rotazioni),
                     su(massimi.forze, s.forze), su(massimi.momenti, s.momenti)});
}

// The residual's element forces in one double, in a heated frame, to this
// of their largest: a thousandth of the refinement's own step (1e-10 of the
// case's forces). The forces a case is read against are those it carries,
// no temperature's loads among them, and PrecisioneForzeRapide left the
// corrections of a heated frame stalled on it.
constexpr double PrecisioneResiduoTermico = 1e-13;

class ModelloRaffinato : public DestinazioneAssemblaggio {
public:
    ModelloRaffinato(int n, int casi, bool deformazione, bool geometrica = false)
        : n_(n), deformazione_(deformazione), geometrica_(geometrica && deformazione), vincolato_(Indice(n), 0),
          imposto_(Indice(n), 0.0) {
        if (casi > 0) mn_.ReDim(1, n, 1, casi);
        // Sized once: grown block by block, the old array and the new would
        // both be held while it moves.
        el_.reserve(Indice(ListaElementi().Count()));
    }
    // The elements' matrices, as the solve's assembly gives them, where
    // their forces do not come from their deformation; otherwise their
    // nodes are all they need, which Completa reads.
    void Assembla(int TipoAnal) {
        if (deformazione_) return;
        k_.reserve(Indice(ListaElementi().Count()));
        ListaElementi().AssemblaMK(*this, TipoAnal);
    }
    void AggiungiBlocco(const Vettore<int>& NCODE, const Matrice<double>& St) override {
        if (NCODE.UBound() - NCODE.LBound() != 5) throw std::logic_error("an element of two nodes");
        int gdl[6];
        double K[6][6];
        for (int p = 0; p < 6; ++p) {
            gdl[p] = NCODE(NCODE.LBound() + p);
            for (int q = 0; q < 6; ++q) K[p][q] = St(St.LBound(1) + p, St.LBound(2) + q);
        }
        AggiungiBlocco6(gdl, K);
    }
    void AggiungiBlocco6(const int (&gdl)[6], const double (&St)[6][6]) override {
        DatiElemento e{};
        e.nodi[0] = (gdl[0] - 1) / 3 + 1;
        e.nodi[1] = (gdl[3] - 1) / 3 + 1;
        Blocco k{};
        for (int p = 0; p < 6; ++p) {
            if (e.Gdl(p) != gdl[p]) throw std::logic_error("an element's freedoms are its nodes'");
            for (int q = 0; q < 6; ++q) k.K[p][q] = St[p][q];
        }
        el_.push_back(e);
        k_.push_back(k);
    }
    Matrice<double>& MN() override { return mn_; }
    void AggiungiDistorsione(int, double) override {}
    void InserisciVincolo(int k, double delta, bool) override {
        vincolato_[Indice(k - 1)] = 1;
        imposto_[Indice(k - 1)] = delta;
    }

    // The end-force matrices, directions and chords, element by element as
    // assembled (where the forces come from the deformation, the nodes too:
    // one walk over the elements' objects, each far from the last in
    // memory, where two cost a large frame a millisecond more).
    // Whether some element is heated in each of the load cases casi
    // (1-based) is read on the way (Riscaldati, CasoRiscaldato).
    void Completa(const std::vector<int>& casi) {
        const auto& lista = ListaElementi();
        caldi_.assign(casi.size(), 0);
        if (deformazione_) el_.resize(Indice(lista.Count()), DatiElemento{});
        if (static_cast<int>(el_.size()) != lista.Count()) throw std::logic_error("one block per element");
        std::size_t i = 0;
        double minimo = std::numeric_limits<double>::infinity();
        for (const auto& el : lista) {
            DatiElemento& e = el_[i++];
            if (deformazione_) {
                e.nodi[0] = el->iStart;
                e.nodi[1] = el->iEnd;
            }
            for (std::size_t q = 0; q < casi.size(); ++q)
                if (!caldi_[q] && Riscaldato(*el, casi[q])) caldi_[q] = 1;
            // A large model holds a beam's five terms, not its 36.
            Blocco kf;
            if (geometrica_) {
                Blocco g;
                el->RigidezzaEndForcesParti(kf.K, g.K);
                g_.push_back(g);
            } else {
                el->RigidezzaEndForces(kf.K);
            }
            e.intera = -1;
            if (!TerminiTrave(kf.K, e.termini)) {
                e.intera = static_cast<int>(kf_.size());
                kf_.push_back(kf);
            }
            e.c = el->CosBeam;
            e.s = el->SinBeam;
            e.L = el->Luce;
            const DatiRigidezza d = el->DatiRigidezzaEl();
            const double L = d.Luce > 0 ? d.Luce : 1.0;
            const double k = std::max(std::abs(d.EA) / L, 12 * std::abs(d.EJ) / (L * L * L));
            if (k > 0) minimo = std::min(minimo, k);
        }
        rigidezzaMinima_ = std::isfinite(minimo) ? minimo : 0.0;
        if (geometrica_) {
            const auto& s = Stato();
            ImpostazioniPDelta pd;
            pd.PDeltaQ2Ordine = s.PDeltaQ2Ordine;
            pd.FattoreQ2Ordine = s.FattoreQ2Ordine;
            q_ = FattoreMKGeo(AnalisiSecondoOrdine, pd);
        }
        const auto& nodi = ListaNodi();
        xy_.resize(2 * Indice(nodi.Count()));
        for (int i = 1; i <= nodi.Count(); ++i) {
            xy_[2 * Indice(i - 1)] = nodi.Item(i)->x;
            xy_[2 * Indice(i - 1) + 1] = nodi.Item(i)->y;
        }
        dimensione_ = DimensioneModello();
    }

    // The strain each element's temperature imposes in the load cases casi
    // (1-based); the loads then hold the span loads' alone (with a geometric
    // part, and the temperatures' second-order increments). Nothing is kept
    // when nothing is heated. `separate`: TemperatureSeparate(), as the
    // caller read it.
    void Termiche(const std::vector<int>& casi, bool separate) {
        propri_.clear();
        if (!separate) return;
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
    bool Vincolato(int g0) const { return vincolato_[Indice(g0)] != 0; }
    double Imposto(int g0) const { return imposto_[Indice(g0)]; }
    const std::vector<DatiElemento>& Elementi() const { return el_; }
    bool DaDeformazione() const { return deformazione_; }
    bool Geometrica() const { return geometrica_; }
    // Element i's geometric matrix in local axes as assembled (times
    // FattoreG()), held with a geometric part.
    const double (&G(std::size_t i) const)[6][6] { return g_[i].K; }
    double FattoreG() const { return q_; }
    // The global matrix of element i (0-based), held only where the forces
    // do not come from the deformation.
    const double (&K(std::size_t i) const)[6][6] { return k_[i].K; }
    // Element e's chord, from its nodes' coordinates (made when read: the
    // model holds the nodes', a third of the room).
    Corda CordaDi(const DatiElemento& e) const {
        const std::size_t a = 2 * Indice(e.nodi[0] - 1), b = 2 * Indice(e.nodi[1] - 1);
        return brumak::CordaDi(xy_[a], xy_[a + 1], xy_[b], xy_[b + 1], e.L);
    }
    // The end-force matrix of element e in local axes.
    void Kf(const DatiElemento& e, double (&K)[6][6]) const {
        if (e.intera < 0) MatriceTrave(e.termini, K);
        else std::memcpy(K, kf_[Indice(e.intera)].K, sizeof K);
    }
    double Dimensione() const { return dimensione_; }
    bool Riscaldati() const { return std::find(caldi_.begin(), caldi_.end(), 1) != caldi_.end(); }
    // Whether refined case `caso` (0-based) heats some element.
    bool CasoRiscaldato(int caso) const { return Indice(caso) < caldi_.size() && caldi_[Indice(caso)] != 0; }
    double RigidezzaMinima() const { return rigidezzaMinima_; }
    // Rotations read as the translations they make across the model.
    double Peso(int g0) const { return g0 % 3 == 2 ? dimensione_ : 1.0; }
    // v / Peso(g0): a moment over the model's size, a force itself (a
    // division by one changes nothing, and costs as much as one).
    double SuPeso(double v, int g0) const { return g0 % 3 == 2 ? v / dimensione_ : v; }

    // r = b - K (x1 + x2) on the free freedoms (zero on the restrained),
    // summed in two doubles element by element; of the refined case `caso`
    // (its elements' imposed strain), -1 for a motion without loads. b is
    // read whole before r is written, and may be r. The elements' largest
    // force and moment into massimi, when given. A model of the forces from
    // the deformation (an extended factor's holds its matrices alone).
    void Residuo(int caso, const double* b, const double* x1, const double* x2, double* r,
                 Scale* massimi = nullptr) const {
        if (!deformazione_) throw std::logic_error("a residual of the forces from the deformation");
        std::vector<DoppioDoppio> somma(Indice(n_));
        for (int g = 0; g < n_; ++g)
            if (!vincolato_[Indice(g)]) somma[Indice(g)].Aggiungi(b[g]);
        const double precisione = propri_.empty() ? PrecisioneForzeRapide : PrecisioneResiduoTermico;
        for (std::size_t i = 0; i < el_.size(); ++i) {
            const DatiElemento& e = el_[i];
            double a1[6], a2[6];
            Raccogli(e, x1, x2, a1, a2);
            // The deformation's forces turned into global axes: they keep
            // eps of themselves, however far the element moved, or
            // lengthened with its temperature.
            double f[6], F[6];
            ForzeDeformazione(e, a1, a2, Propri(caso, i), precisione, f);
            // K - q G as the solve assembles it; the largest forces noted
            // are those the scales want to a digit or two.
            if (geometrica_) {
                double g[6];
                ForzeGeometriche(g_[i].K, e.c, e.s, a1, a2, g);
                for (int p = 0; p < 6; ++p) f[p] -= q_ * g[p];
            }
            if (massimi)
                for (int p = 0; p < 6; ++p) massimi->NotaForza(p, std::abs(f[p]));
            InGlobale(f, e.c, e.s, F);
            Sottrai(e, F, somma);
        }
        for (int g = 0; g < n_; ++g) r[g] = vincolato_[Indice(g)] ? 0.0 : somma[Indice(g)].Valore();
    }

    // Element i's local end forces of x1 + x2 (x2 null: zero) in refined
    // case `caso` (-1: a motion without loads), without span loads (the system's loads hold
    // them), to `precisione` of their largest (ForzeElemento).
    void Forze(std::size_t i, const double* x1, const double* x2, double (&f)[6], double precisione,
               int caso) const {
        if (!deformazione_) throw std::logic_error("end forces of the forces from the deformation");
        const DatiElemento& e = el_[i];
        double a[6], b[6];
        Raccogli(e, x1, x2, a, b);
        ForzeDeformazione(e, a, b, Propri(caso, i), precisione, f);
        if (!geometrica_) return;
        // The end forces' geometric part, as the result columns take it.
        double G[6][6], g[6];
        std::memcpy(G, g_[i].K, sizeof G);
        GeometricaEndForces(G, e.L);
        ForzeGeometriche(G, e.c, e.s, a, b, g);
        for (int p = 0; p < 6; ++p) f[p] -= g[p];
    }

    // The element's six freedoms of x1 and x2 (zero where x2 is null).
    static void Raccogli(const DatiElemento& e, const double* x1, const double* x2, double (&a)[6], double (&b)[6]) {
        for (int q = 0; q < 6; ++q) {
            a[q] = x1[e.Gdl(q) - 1];
            b[q] = x2 ? x2[e.Gdl(q) - 1] : 0.0;
        }
    }


private:
    // ForzeElemento from the deformation of element e's motion a + b: a
    // beam's from its five terms (ForzeTrave, the same bits).
    void ForzeDeformazione(const DatiElemento& e, const double (&a)[6], const double (&b)[6],
                           const CarichiPropri* propri, double precisione, double (&f)[6]) const {
        if (e.intera < 0) {
            ForzeTrave(e.termini, CordaDi(e), e.c, e.s, a, b, propri, precisione, f);
            return;
        }
        double K[6][6];
        Kf(e, K);
        ForzeElemento(K, CordaDi(e), e.c, e.s, true, a, b, propri, precisione, f);
    }

    void Sottrai(const DatiElemento& e, const double (&F)[6], std::vector<DoppioDoppio>& somma) const {
        for (int p = 0; p < 6; ++p) {
            const int gp = e.Gdl(p) - 1;
            if (!vincolato_[Indice(gp)]) somma[Indice(gp)].Aggiungi(-F[p]);
        }
    }

    struct Blocco {
        double K[6][6];
    };

    int n_;
    bool deformazione_, geometrica_;
    std::vector<DatiElemento> el_;
    std::vector<Blocco> k_, kf_, g_;
    double q_ = 1; // FattoreG
    std::vector<CarichiPropri> propri_; // case by case, element by element
    // A byte a freedom: read at every freedom of every element of every
    // residual, where a bit's masking costs more than the sum it guards.
    std::vector<unsigned char> vincolato_;
    std::vector<double> imposto_;
    std::vector<double> xy_; // each node's coordinates
    Matrice<double> mn_;
    double dimensione_ = 1.0, rigidezzaMinima_ = 0.0;
    std::vector<char> caldi_; // per refined case, whether it heats some element
};

// A column's forces are read against at least 1e-4 of what its largest
// displacement (rotations across the model) makes in the softest member,
// its moments against that times the model's size: a rigid motion with no
// load (a settlement of a determinate frame) has forces only of the
// rounding of the stiff member's terms, which no double model resolves.
constexpr double PavimentoForze = 1e-4;
// A scale wants a digit or two: forces to this of their largest.
constexpr double PrecisioneScale = 1e-3;

// A column the factor solves where a solve of others leaves it a place
// (SistemaGlobale::RisolviFattorizzato takes up to four columns in one
// sweep of the factor): while it wants one, its right side is made
// before that solve and its solution taken after.
class Passeggero {
public:
    virtual ~Passeggero() = default;
    virtual bool Vuole() const = 0;
    virtual void Residuo(double* r) const = 0;
    virtual void Correggi(const double* r) = 0;
};

// The factor the system holds, its solves counted. The columns not marked
// in attive (all when it is empty) are of no use: they are not solved.
// Where x has room for one more column (`posto`) and the solve as many
// sweeps with it, none of the columns solved otherwise than without it, the
// passenger rides there.
// Where `krylov` is set, each solve is a Krylov one on that model's K,
// preconditioned by the factor (no passenger rides): conjugate gradients
// by a Cholesky factor, GMRES by a pivoted LU one. A stiff member can leave
// a factor so far from K that its corrections shrink by 0.8 a pass, or
// grow, while its error lies on a few of the frame's modes, which a handful
// of Krylov steps remove.
// Where `esteso` is set, it solves in place of the system's factor.
struct Fattore {
    const SistemaGlobale& sistema;
    int soluzioni = 0;
    Passeggero* passeggero = nullptr;
    const ModelloRaffinato* krylov = nullptr;
    const FattoreEsteso* esteso = nullptr;
    // A Krylov solve that meets an energy that is not positive keeps what
    // it reached (an inverse iteration wants only a direction), where a
    // refinement's gives no number: it is not converged.
    bool parziali = false;
    void Risolvi(double* x, int k, int n, const std::vector<bool>& attive = {}, bool posto = false);

private:
    void Gradienti(double* x, int k, int n, const std::vector<bool>& attive);
    void Arnoldi(double* x, int k, int n, const std::vector<bool>& attive);
};

// Correggi: RaffinamentoCasi.cpp.
void Correggi(const ModelloRaffinato& m, Fattore& MK, const std::vector<double>& b,
              std::vector<double>& x1, std::vector<double>& x2, int k, const std::vector<bool>& attive);

// StimaModello.cpp: what rounding the model's terms to double leaves of each refined case.
class StimaModello {
public:
    // correggere: each solve of the estimate corrected once (a factor whose
    // plain solve the refinement did not find close enough).
    StimaModello(const ModelloRaffinato& m, Fattore& MK, const std::vector<Scale>& scale, int k, bool correggere)
        : m_(m), MK_(MK), scale_(scale), k_(k), n_(m.n()), nn_(Indice(m.n())), kk_(Indice(k)),
          ne_(m.Elementi().size()), correggere_(correggere) {}

    std::vector<double> Stima(const std::vector<double>& X1, const std::vector<double>& X2,
                              const std::vector<bool>& stimare);
    // Of each case, the estimate's share of its heated elements' thermal
    // deformations (the digits their products keep), after Stima.
    const std::vector<double>& QuotaTermica() const { return quotaTermica_; }

private:
    void Sorgenti(const std::vector<double>& X1, const std::vector<double>& X2, const std::vector<bool>& stimare);
    void Sorgenti(std::size_t c, std::size_t e, double (&w)[6]) const;
    // Where w_ holds source (c, e, p) of a case estimated: case c, element
    // e, global component p.
    std::size_t Posto(std::size_t c, std::size_t e, int p) const { return (posto_[c] * ne_ + e) * 6 + Indice(p); }

    void Risolvi(const std::vector<bool>& attive);

    void Segnate(bool segni, std::size_t c, std::size_t e, double (&v)[6]) const;
    bool Termiche(bool segni, std::size_t c, std::size_t e, double (&f)[6]) const;
    // Where t_ holds thermal source k (0..2: the deformation's terms 2, 3
    // and 5) of element e in case c.
    std::size_t PostoT(std::size_t c, std::size_t e, int k) const { return (posto_[c] * ne_ + e) * 3 + Indice(k); }
    static int TermineT(int k) { return k == 0 ? 2 : k == 1 ? 3 : 5; }

    void Applica(bool segni, const std::vector<bool>& attiva, std::vector<double>& valore,
                 std::vector<int>& dove);

    void Riga(const std::vector<int>& riga, const std::vector<bool>& attiva, std::vector<double>& somma,
              std::vector<double>& stima);

    const ModelloRaffinato& m_;
    Fattore& MK_;
    const std::vector<Scale>& scale_;
    const int k_, n_;
    const std::size_t nn_, kk_, ne_;
    std::vector<float> w_; // each source's bound, signed as the last row left it
    // A heated element's thermal deformation's bounds, signed alike: where
    // some case estimated is heated.
    std::vector<float> t_;
    std::vector<double> quotaTermica_;
    std::vector<std::size_t> posto_; // a case's place among those estimated
    std::vector<double> y1_, y2_, rhs_;
    const bool correggere_;
};

} // namespace brumak::accuratezza
