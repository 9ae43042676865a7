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
    const DatiRigidezza d = el.DatiRigidezzaEl();
    double K[6][6];
    if (d.SvincoliPresenti) {
        Matrice<double> St;
        el.MK_ElemLocale(St);
        for (int a = 0; a < 6; ++a)
            for (int b = 0; b < 6; ++b) K[a][b] = St(St.LBound(1) + a, St.LBound(2) + b);
    } else {
        // The same terms on the stack: this runs for every element twice.
        MK_ElemLocale6(K, d);
    }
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
            int gdl[6];
            el->Gdl(gdl);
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

// Of the restraints' hold on a rigid body (the Gram matrix of their rows
// on its three motions, the turn read across the body) the pivot, against
// the largest diagonal term, under which the hold is not taken as proved
// and the factorisation judges: restraints that hold the turn only 1e-3 of
// the body's size apart. Far above rounding: what is proved here holds
// beyond doubt, and a hold the double model could blur is never taken.
constexpr double SogliaPresaVincoli = 1e-6;

// A model of plain members (no releases, both parts of each present) whose
// soundness its connections prove, with no factorisation: such a member
// keeps only its rigid motions, members that share a node share its three
// freedoms, so every connected group of them moves as one rigid body, and
// the model is sound when the restraints of each group hold that body's
// three motions clearly. False when this cannot tell (a release, a truss, a
// part missing, a node no member reaches, restraints that hold a group
// only barely): the factorisation judges. `piene`: every element known a
// plain member with both parts (PartiModello found it), not asked again.
bool SanaPerConnessioni(bool piene) {
    const auto& nodi = ListaNodi();
    const std::size_t nn = Indice(nodi.Count());
    if (nn == 0 || ListaElementi().Count() == 0) return false;
    std::vector<int> radice(nn);
    std::iota(radice.begin(), radice.end(), 0);
    auto trova = [&radice](int i) {
        while (radice[Indice(i)] != i) i = radice[Indice(i)] = radice[Indice(radice[Indice(i)])];
        return i;
    };
    std::vector<char> raggiunto(nn, 0);
    for (const auto& el : ListaElementi()) {
        if (el->SvincoliPresenti) return false;
        const int a = el->iStart - 1, b = el->iEnd - 1;
        if (a < 0 || b < 0 || Indice(a) >= nn || Indice(b) >= nn || a == b) return false;
        if (!piene && PartiDi(*el).n != 2) return false;
        raggiunto[Indice(a)] = raggiunto[Indice(b)] = 1;
        radice[Indice(trova(a))] = trova(b);
    }
    // Each group's extent, then its restraints' rows on its motions
    // (u0, v0, theta D) about its centre: Dx (1, 0, -dy / D), Dy (0, 1,
    // dx / D), a rotation (0, 0, 1).
    struct Gruppo {
        double xMin = std::numeric_limits<double>::infinity(), xMax = -xMin, yMin = xMin, yMax = -xMin;
        double G[3][3] = {};
    };
    std::vector<Gruppo> gruppi(nn);
    for (std::size_t i = 0; i < nn; ++i) {
        if (!raggiunto[i]) return false;
        const auto& nodo = nodi.Item(static_cast<int>(i) + 1);
        if (!std::isfinite(nodo->x) || !std::isfinite(nodo->y)) return false;
        Gruppo& g = gruppi[Indice(trova(static_cast<int>(i)))];
        g.xMin = std::min(g.xMin, nodo->x), g.xMax = std::max(g.xMax, nodo->x);
        g.yMin = std::min(g.yMin, nodo->y), g.yMax = std::max(g.yMax, nodo->y);
    }
    for (std::size_t i = 0; i < nn; ++i) {
        const auto& nodo = nodi.Item(static_cast<int>(i) + 1);
        Gruppo& g = gruppi[Indice(trova(static_cast<int>(i)))];
        const double D = std::max(g.xMax - g.xMin, g.yMax - g.yMin);
        if (!(D > 0)) return false;
        const double dx = (nodo->x - 0.5 * (g.xMin + g.xMax)) / D, dy = (nodo->y - 0.5 * (g.yMin + g.yMax)) / D;
        auto riga = [&g](double a, double b, double c) {
            const double r[3] = {a, b, c};
            for (int p = 0; p < 3; ++p)
                for (int q = 0; q < 3; ++q) g.G[p][q] += r[p] * r[q];
        };
        if (nodo->Dx == 1) riga(1, 0, -dy);
        if (nodo->Dy == 1) riga(0, 1, dx);
        // A node no beam reaches has its rotation held, as InserisciVincoli does.
        if (nodo->r == 1 || !nodo->AlmenoUnBeam) riga(0, 0, 1);
    }
    for (std::size_t i = 0; i < nn; ++i) {
        if (trova(static_cast<int>(i)) != static_cast<int>(i)) continue;
        // Cholesky of the 3 x 3 Gram matrix, each pivot against its
        // largest diagonal term: a turn held by restraints close together
        // is not proved.
        double (&G)[3][3] = gruppi[i].G;
        const double diagonale = std::max({G[0][0], G[1][1], G[2][2]});
        for (int k = 0; k < 3; ++k) {
            for (int j = 0; j < k; ++j) G[k][k] -= G[k][j] * G[k][j];
            if (!(G[k][k] > SogliaPresaVincoli * diagonale)) return false;
            const double l = std::sqrt(G[k][k]);
            G[k][k] = l;
            for (int r = k + 1; r < 3; ++r) {
                for (int j = 0; j < k; ++j) G[r][k] -= G[r][j] * G[k][j];
                G[r][k] /= l;
            }
        }
    }
    return true;
}

// The largest of the elements' parts' scales over the smallest (1 without
// any), and whether every element is a plain member with both parts: one
// walk over the elements' parts serves the contrast and the connections.
struct PartiModello {
    double contrasto = 1.0;
    bool piene = true;
};
PartiModello PartiDelModello() {
    PartiModello m;
    double minimo = std::numeric_limits<double>::infinity(), massimo = 0;
    for (const auto& el : ListaElementi()) {
        const PartiElemento p = PartiDi(*el);
        m.piene = m.piene && !el->SvincoliPresenti && p.n == 2;
        for (int k = 0; k < p.n; ++k) {
            minimo = std::min(minimo, p.scala[k]);
            massimo = std::max(massimo, p.scala[k]);
        }
    }
    m.contrasto = massimo > 0 && minimo > 0 ? massimo / minimo : 1.0;
    return m;
}

Cinematica Giudica(SistemaGlobale& MK, bool piene) {
    MK.AzzeraMK();
    // A second factorisation, as costly as the solve, only where the
    // connections cannot tell.
    if (SanaPerConnessioni(piene)) return Cinematica::Sana;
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

} // namespace

namespace accuratezza {

// The run refused for a model of contrasting stiffnesses: the singular
// message for one its kinematics call a mechanism, the contrast message
// otherwise.
void RifiutaPerContrasto(const SistemaGlobale& MK) {
    const bool meccanismo = MK.CinematicaGiudicata() == Cinematica::Meccanismo;
    MsgBox(QString::fromLatin1(meccanismo ? MsgMatriceSingolare : MsgContrastoRigidezze), vbCritical);
    SegnaFallita();
}

} // namespace accuratezza

Cinematica GiudicaCinematica(SistemaGlobale& MK) { return Giudica(MK, false); }

double ContrastoRigidezze() { return PartiDelModello().contrasto; }

bool PreparaCinematica(SistemaGlobale& sistema, bool soloK) {
    const PartiModello parti = PartiDelModello();
    if (!(parti.contrasto > LimiteContrasto)) return true;
    sistema.ImpostaCinematica(Giudica(sistema, parti.piene));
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

} // namespace brumak
