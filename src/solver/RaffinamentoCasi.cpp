#include "solver/AccuratezzaInterna.h"

#include "solver/Accuratezza.h"
#include "solver/FattoreEsteso.h"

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
#include <memory>
#include <numeric>
#include <stdexcept>
#include <utility>
#include <vector>

#include <QStringList>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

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

// The supports' rigid motion `moto` at every freedom of m, in two doubles
// x1 + x2 (the restrained freedoms at their imposed values, exactly), and
// how far it may lie from the answer of a load case that carries nothing
// else, whatever the factor: over the forces such a case is read against
// (no load: what its displacement makes in the softest member). Its energy
// E, from each element's deformation, is what rounding left of a rigid
// motion, or the supports' own departure from one. The frame's answer to
// these supports with no load has the least energy of any motion that
// meets them, at most E; an end force f_r = (Kf d)_r of energy d'Kf d is at
// most sqrt(Kf_rr d'Kf d), so neither the answer's end forces nor the
// motion's pass sqrt(Kf_rr E) in any element: twice that bounds how far
// they lie apart. The answer's displacements lie from the motion by one
// of energy below E, which no member resolves. `digitato`: of the model as
// typed, the imposed values and the coordinates with the digits a double
// lost (the motion then stays the double one's).
double ScartoMotoRigido(const ModelloRaffinato& m, const MotoRigido& moto, std::vector<double>& x1,
                        std::vector<double>& x2, bool digitato = false) {
    x1.assign(Indice(m.n()), 0.0);
    x2.assign(Indice(m.n()), 0.0);
    const auto& nodi = ListaNodi();
    std::vector<double> perse(digitato ? 2 * Indice(nodi.Count()) : 0, 0.0);
    for (const NodoPtr& p : nodi) {
        DoppioDoppio dx = SommaEsatta(p->x, -moto.xY), dy = SommaEsatta(p->y, -moto.yX);
        if (digitato) {
            const std::size_t i = 2 * Indice(p->iNodo - 1);
            perse[i] = DecimaleMenoDoppio(p->x), perse[i + 1] = DecimaleMenoDoppio(p->y);
            dx.Aggiungi(perse[i]);
            dy.Aggiungi(perse[i + 1]);
        }
        DoppioDoppio v[3];
        v[0].Aggiungi(moto.a);
        v[0].AggiungiProdotto(-moto.w, dy);
        v[1].Aggiungi(moto.b);
        v[1].AggiungiProdotto(moto.w, dx);
        v[2].Aggiungi(moto.w);
        for (int t = 0; t < 3; ++t) {
            const int g = GdlX(p->iNodo) - 1 + t;
            if (m.Vincolato(g)) {
                x1[Indice(g)] = m.Imposto(g);
                if (digitato) x2[Indice(g)] = DecimaleMenoDoppio(m.Imposto(g));
                continue;
            }
            const DoppioDoppio x = SommaEsatta(v[t].alto, v[t].basso);
            x1[Indice(g)] = x.alto;
            x2[Indice(g)] = x.basso;
        }
    }
    double energia = 0, rigidezza = 0, spostamento = 0;
    for (const DatiElemento& e : m.Elementi()) {
        double a1[6], a2[6], d[6], Kf[6][6];
        ModelloRaffinato::Raccogli(e, x1.data(), x2.data(), a1, a2);
        Corda corda = m.CordaDi(e);
        if (digitato) {
            const std::size_t i = 2 * Indice(e.nodi[0] - 1), j = 2 * Indice(e.nodi[1] - 1);
            corda.dx.Aggiungi(perse[j] - perse[i]);
            corda.dy.Aggiungi(perse[j + 1] - perse[i + 1]);
        }
        Deformazione(corda, a1, a2, nullptr, d);
        m.Kf(e, Kf);
        for (int r = 0; r < 6; ++r) {
            for (int q = 0; q < 6; ++q) energia += d[r] * Kf[r][q] * d[q];
            rigidezza = std::max(rigidezza, m.SuPeso(std::sqrt(std::abs(Kf[r][r])), r));
        }
    }
    for (int g = 0; g < m.n(); ++g) spostamento = std::max(spostamento, m.Peso(g) * std::abs(x1[Indice(g)] + x2[Indice(g)]));
    const double scarto = 2 * rigidezza * std::sqrt(std::abs(energia));
    return scarto == 0 ? 0.0 : scarto / (PavimentoForze * m.RigidezzaMinima() * spostamento);
}

// Whether load case c (1-based) carries nothing but its supports' motion:
// its loads b (n of them) all zero, and no element load of any kind in it
// (span, temperature, acceleration).
bool SoloSupporti(int c, const double* b, int n) {
    for (int g = 0; g < n; ++g)
        if (b[g] != 0) return false;
    for (const auto& el : ListaElementi()) {
        if (!el->CarichiPresenti() || c > el->nCarichi()) continue;
        const CaricoElem& car = el->CaricoLettura(c);
        if (!car.Nullo() || !car.DerivatiNulli()) return false;
    }
    return true;
}

// The displacement a case's force floor reads: its scale's (rotations
// across the model), or where the supports carry the model rigidly
// (`rigido`), what its free freedoms moved beyond that. A restrained one
// lies on the motion, but for a rotation no beam reaches, held at zero:
// there the motion's turn, times the model's size, is no deformation.
double SpostamentoPavimento(const ModelloRaffinato& m, const double* x1, const double* x2, const Scale& s,
                            const double* rigido) {
    if (!rigido) return s.Moto(m.Dimensione());
    double spostamento = 0;
    for (int g = 0; g < m.n(); ++g)
        if (!m.Vincolato(g)) spostamento = std::max(spostamento, m.Peso(g) * std::abs((x1[g] - rigido[g]) + x2[g]));
    return spostamento;
}

// A case's scales with their floors: the force floor PavimentoForze of
// what `spostamento` makes in the softest member (the moments' that times
// the model's size), then each kind against its sibling (Incrociate).
Scale ConPavimento(const ModelloRaffinato& m, Scale s, double spostamento) {
    const double pavimento = PavimentoForze * m.RigidezzaMinima() * spostamento;
    s.forze = std::max(s.forze, pavimento);
    s.momenti = std::max(s.momenti, pavimento * m.Dimensione());
    return Incrociate(s, m.Dimensione());
}

// The forces case `caso` carries alone, each kind's largest, no floor
// (ScaleGiudizio adds what the verdict reads): its displacements, its
// loads b (they hold no temperature's: the forces come from the strain less
// the temperature's) and, of the elements' end forces, the largest force
// and moment given (`elementi`: ModelloRaffinato::Residuo finds them as it
// goes).
Scale ScaleDa(const ModelloRaffinato& m, const double* b, const double* x1, const double* x2, const Scale& elementi) {
    Scale s;
    for (int g = 0; g < m.n(); ++g) {
        s.NotaSpostamento(g, std::abs(x1[g] + x2[g]));
        if (!m.Vincolato(g)) s.NotaForza(g, std::abs(b[g]));
    }
    s.forze = std::max(s.forze, elementi.forze);
    s.momenti = std::max(s.momenti, elementi.momenti);
    return s;
}
// The largest force and moment of the elements' end forces of x1 + x2.
Scale ForzeMassime(const ModelloRaffinato& m, int caso, const double* x1, const double* x2) {
    Scale s;
    for (std::size_t e = 0; e < m.Elementi().size(); ++e) {
        double f[6];
        m.Forze(e, x1, x2, f, PrecisioneScale, caso);
        for (int r = 0; r < 6; ++r) s.NotaForza(r, std::abs(f[r]));
    }
    return s;
}
Scale ScaleColonna(const ModelloRaffinato& m, int caso, const double* b, const double* x1, const double* x2) {
    return ScaleDa(m, b, x1, x2, ForzeMassime(m, caso, x1, x2));
}

// The scales case `caso` is judged by, from its own (`nude`, no floor):
// a case with loads, or heated in a model with loads (`carico`, the
// model's largest load of each kind), against the forces it carries, at
// least its loads (a heated case's, the model's largest load); not against
// what its displacement would make in the softest member, which grows with
// the stiffest member's contrast and with how far the frame moved, and may
// dwarf every force the case carries. So are its corrections read.
// Otherwise (no load anywhere) with the floor, on what the case moved
// beyond the supports' rigid motion where it is loaded or heated: a rigid
// turn across a far frame moves metres and deforms nothing.
Scale ScaleGiudizio(const ModelloRaffinato& m, int caso, const double* b, const double* x1, const double* x2,
                    Scale nude, const Scale& carico, const double* rigido) {
    const double* bc = b;
    bool caricato = false;
    for (int g = 0; g < m.n() && !caricato; ++g) caricato = !m.Vincolato(g) && bc[g] != 0;
    const bool caldo = m.ConTermiche() && m.CasoRiscaldato(caso);
    if ((caricato || caldo) && (carico.forze > 0 || carico.momenti > 0)) {
        if (!caricato) {
            nude.forze = std::max(nude.forze, carico.forze);
            nude.momenti = std::max(nude.momenti, carico.momenti);
        }
        return Incrociate(nude, m.Dimensione());
    }
    return ConPavimento(m, nude, SpostamentoPavimento(m, x1, x2, nude, caldo || caricato ? rigido : nullptr));
}

// The largest quantity of the motion y over its scale: a displacement, or
// an end force of y (ForzeElemento: a correction that moves a stiff member
// rigidly makes none, which Kf T y in one double does not resolve).
double MassimoRelativo(const ModelloRaffinato& m, const double* y, const Scale& s) {
    // Each kind's largest over its scale: a division by a positive scale
    // keeps the order, and of the largest it is the same one.
    Scale massimi;
    if (s.spostamenti > 0 || s.rotazioni > 0)
        for (int g = 0; g < m.n(); ++g) massimi.NotaSpostamento(g, std::abs(y[g]));
    if (s.forze > 0 || s.momenti > 0) {
        const Scale f = ForzeMassime(m, -1, y, nullptr);
        massimi.forze = f.forze, massimi.momenti = f.momenti;
    }
    return Rapporto(massimi, s);
}

// How far scales s shrank from those before, each kind read by both:
// the least of their ratios, 1 where they did not shrink. A ratio of
// kinds against s is at most that against prima over it.
double Contrazione(const Scale& s, const Scale& prima) {
    double f = 1;
    auto nota = [&f](double nuova, double vecchia) {
        if (vecchia > 0 && nuova > 0) f = std::min(f, nuova / vecchia);
    };
    nota(s.spostamenti, prima.spostamenti);
    nota(s.rotazioni, prima.rotazioni);
    nota(s.forze, prima.forze);
    nota(s.momenti, prima.momenti);
    return f;
}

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

// The sweeps of the factor SistemaGlobale::RisolviFattorizzato makes for k
// columns so marked (all when attive is empty): groups of four by place,
// the three or two left together, one left alone apart.
int Sweeps(int k, const std::vector<bool>& attive) {
    auto attiva = [&attive](int c) { return attive.empty() || attive[Indice(c)]; };
    const int gruppi = k % 4 == 1 ? k - 1 : k;
    int n = 0;
    for (int c = 0; c < gruppi; c += 4) {
        bool una = false;
        for (int j = c; j < std::min(c + 4, gruppi); ++j) una = una || attiva(j);
        n += una;
    }
    return n + (gruppi < k && attiva(gruppi));
}

} // namespace

namespace accuratezza {

void Fattore::Risolvi(double* x, int k, int n, const std::vector<bool>& attive, bool posto) {
    if (esteso) {
        ++soluzioni;
        esteso->Risolvi(x, k, attive);
        return;
    }
    if (krylov) {
        if (sistema.Fattorizzazione() == TipoFattorizzazione::LU) Arnoldi(x, k, n, attive);
        else Gradienti(x, k, n, attive);
        return;
    }
    ++soluzioni;
    // A last column left alone has sweeps of its own (four partial sums):
    // the passenger would take it into a group, and its last bits with it.
    if (posto && passeggero && passeggero->Vuole() && k % 4 != 1) {
        std::vector<bool> con = attive;
        if (con.empty()) con.assign(Indice(k), true);
        con.push_back(true);
        if (Sweeps(k + 1, con) == Sweeps(k, attive)) {
            double* r = x + Indice(k) * Indice(n);
            passeggero->Residuo(r);
            sistema.RisolviFattorizzato(x, k + 1, n, con);
            passeggero->Correggi(r);
            return;
        }
    }
    sistema.RisolviFattorizzato(x, k, n, attive);
}

// The gradient steps of one solve, at most: a factor's error on a few
// modes takes as many steps and a few more; one on many is no factor.
constexpr int PassiGradienti = 60;
// A solve ends where the residual's energy against the factor (r' M^-1 r)
// is this of the right side's: what is left then lies far below what the
// refinement's next residual, in two doubles, finds.
constexpr double RiduzioneGradienti = 1e-20;

// a'b summed in two doubles.
static double ProdottoScalare(const double* a, const double* b, std::size_t n) {
    DoppioDoppio s;
    for (std::size_t i = 0; i < n; ++i) s.AggiungiProdotto(a[i], b[i]);
    return s.Valore();
}

// q = K p, the element forces of p from its deformation as the residual
// takes them. Those follow the chords' finite turns (a rigid motion makes
// none), not linearly with p: p is carried to a motion whose largest turn
// is ProdottoPiccolo rad, and its forces back: the chords' turns then
// differ from their tangents by 1e-18 of themselves, below the products'
// own rounding, whatever turn the direction holds.
constexpr double ProdottoPiccolo = 1e-9;
static void ProdottoK(const ModelloRaffinato& m, const double* p, double* q, std::vector<double>& lavoro) {
    const std::size_t nn = Indice(m.n());
    const double D = m.Dimensione() > 0 ? m.Dimensione() : 1.0;
    double massimo = 0;
    for (int g = 0; g < m.n(); ++g) massimo = std::max(massimo, std::abs(p[Indice(g)]) * (g % 3 == 2 ? 1.0 : 1.0 / D));
    if (!(massimo > 0) || !std::isfinite(massimo)) {
        std::fill(q, q + nn, 0.0);
        return;
    }
    const double s = ProdottoPiccolo / massimo;
    lavoro.assign(2 * nn, 0.0);
    for (std::size_t i = 0; i < nn; ++i) lavoro[i] = p[i] * s;
    m.Residuo(-1, lavoro.data() + nn, lavoro.data(), nullptr, q);
    for (std::size_t i = 0; i < nn; ++i) q[i] = -q[i] / s;
}

// A column whose solve failed: no number, which the refinement reads as
// a correction that does not converge (a zero one would read as converged).
static void Fallita(double* x, std::size_t nn) { std::fill(x, x + nn, std::numeric_limits<double>::quiet_NaN()); }

// x = K^-1 x in the columns attive marks, by conjugate gradients on the
// model's K (its products element by element, as the residual's) with the
// factor as preconditioner; both symmetric and positive definite. A column
// whose step meets an energy that is not positive, or no number (K or the
// factor is not so), failed; one that runs out of steps keeps what it
// reached: the refinement, which measures each solve, tells.
void Fattore::Gradienti(double* x, int k, int n, const std::vector<bool>& attive) {
    const ModelloRaffinato& m = *krylov;
    const std::size_t nn = Indice(n), kk = Indice(k);
    std::vector<bool> vive(kk);
    for (std::size_t c = 0; c < kk; ++c) vive[c] = attive.empty() || attive[c];
    auto prodotto = [nn](const double* a, const double* b) { return ProdottoScalare(a, b, nn); };
    std::vector<double> r(x, x + nn * kk), z(nn * kk, 0.0), p(nn * kk, 0.0), q(nn), lavoro;
    std::vector<double> rz(kk, 0.0), soglia(kk, 0.0);
    for (std::size_t c = 0; c < kk; ++c)
        if (vive[c]) std::fill(x + c * nn, x + (c + 1) * nn, 0.0);
    // z = M^-1 r on the free freedoms of the live columns.
    auto precondiziona = [&] {
        for (std::size_t c = 0; c < kk; ++c)
            if (vive[c]) std::copy(r.begin() + static_cast<std::ptrdiff_t>(c * nn), r.begin() + static_cast<std::ptrdiff_t>((c + 1) * nn), z.begin() + static_cast<std::ptrdiff_t>(c * nn));
        ++soluzioni;
        sistema.RisolviFattorizzato(z.data(), k, n, vive);
        for (std::size_t c = 0; c < kk; ++c)
            if (vive[c])
                for (int g = 0; g < n; ++g)
                    if (m.Vincolato(g)) z[c * nn + Indice(g)] = 0;
    };
    precondiziona();
    for (std::size_t c = 0; c < kk; ++c) {
        if (!vive[c]) continue;
        const std::size_t o = c * nn;
        rz[c] = prodotto(r.data() + o, z.data() + o);
        soglia[c] = RiduzioneGradienti * rz[c];
        std::copy(z.begin() + static_cast<std::ptrdiff_t>(o), z.begin() + static_cast<std::ptrdiff_t>(o + nn), p.begin() + static_cast<std::ptrdiff_t>(o));
        // A right side of no energy is zero, and so is its solve.
        if ((!(rz[c] >= 0) || !std::isfinite(rz[c])) && !parziali) Fallita(x + o, nn);
        if (!(rz[c] > 0) || !std::isfinite(rz[c])) vive[c] = false;
    }
    for (int passo = 0; passo < PassiGradienti && std::find(vive.begin(), vive.end(), true) != vive.end(); ++passo) {
        for (std::size_t c = 0; c < kk; ++c) {
            if (!vive[c]) continue;
            const std::size_t o = c * nn;
            ProdottoK(m, p.data() + o, q.data(), lavoro);
            const double pq = prodotto(p.data() + o, q.data());
            if (!(pq > 0) || !std::isfinite(pq)) {
                if (!parziali) Fallita(x + o, nn);
                vive[c] = false;
                continue;
            }
            const double alfa = rz[c] / pq;
            for (std::size_t i = 0; i < nn; ++i) {
                x[o + i] += alfa * p[o + i];
                r[o + i] -= alfa * q[i];
            }
        }
        precondiziona();
        for (std::size_t c = 0; c < kk; ++c) {
            if (!vive[c]) continue;
            const std::size_t o = c * nn;
            const double nuovo = prodotto(r.data() + o, z.data() + o);
            if (!(nuovo >= 0) || !std::isfinite(nuovo)) {
                if (!parziali) Fallita(x + o, nn);
                vive[c] = false;
                continue;
            }
            if (!(nuovo > soglia[c])) {
                vive[c] = false;
                continue;
            }
            const double beta = nuovo / rz[c];
            rz[c] = nuovo;
            for (std::size_t i = 0; i < nn; ++i) p[o + i] = z[o + i] + beta * p[o + i];
        }
    }
}

// The same by GMRES, the factor preconditioning on the right (a pivoted LU
// is not symmetric): column by column, each restarted from its own
// residual after PassiGradienti steps, as often as RipreseArnoldi allows.
constexpr int RipreseArnoldi = 2;
void Fattore::Arnoldi(double* x, int k, int n, const std::vector<bool>& attive) {
    const ModelloRaffinato& m = *krylov;
    const std::size_t nn = Indice(n);
    const std::size_t passi = PassiGradienti;
    auto norma = [nn](const double* a) { return std::sqrt(ProdottoScalare(a, a, nn)); };
    std::vector<double> lavoro;
    // z = M^-1 v, free freedoms only.
    auto precondiziona = [&](const double* v, double* z) {
        std::copy(v, v + nn, z);
        ++soluzioni;
        sistema.RisolviFattorizzato(z, 1, n);
        for (int g = 0; g < n; ++g)
            if (m.Vincolato(g)) z[Indice(g)] = 0;
    };
    auto prodotto = [&](const double* z, double* w) { ProdottoK(m, z, w, lavoro); };
    std::vector<double> V((passi + 1) * nn), z(nn), w(nn), b(nn), y(nn);
    std::vector<double> H((passi + 1) * passi), coseni(passi), seni(passi), g(passi + 1);
    for (std::size_t c = 0; c < Indice(k); ++c) {
        if (!(attive.empty() || attive[c])) continue;
        double* xc = x + c * nn;
        std::copy(xc, xc + nn, b.begin());
        std::fill(y.begin(), y.end(), 0.0);
        const double iniziale = norma(b.data());
        if (!std::isfinite(iniziale)) {
            Fallita(xc, nn);
            continue;
        }
        if (!(iniziale > 0)) {
            std::fill(xc, xc + nn, 0.0);
            continue;
        }
        std::vector<double> r = b;
        bool fallita = false;
        for (int ripresa = 0; ripresa <= RipreseArnoldi; ++ripresa) {
            const double beta = norma(r.data());
            if (!(beta > std::sqrt(RiduzioneGradienti) * iniziale)) break;
            for (std::size_t i = 0; i < nn; ++i) V[i] = r[i] / beta;
            std::fill(g.begin(), g.end(), 0.0);
            g[0] = beta;
            std::size_t fatti = 0;
            for (std::size_t j = 0; j < passi; ++j) {
                precondiziona(V.data() + j * nn, z.data());
                prodotto(z.data(), w.data());
                // Modified Gram-Schmidt.
                for (std::size_t i = 0; i <= j; ++i) {
                    double h = 0;
                    for (std::size_t q = 0; q < nn; ++q) h += w[q] * V[i * nn + q];
                    H[i * passi + j] = h;
                    for (std::size_t q = 0; q < nn; ++q) w[q] -= h * V[i * nn + q];
                }
                const double hn = norma(w.data());
                H[(j + 1) * passi + j] = hn;
                for (std::size_t i = 0; i < j; ++i) {
                    const double a = H[i * passi + j], bb = H[(i + 1) * passi + j];
                    H[i * passi + j] = coseni[i] * a + seni[i] * bb;
                    H[(i + 1) * passi + j] = -seni[i] * a + coseni[i] * bb;
                }
                const double a = H[j * passi + j], ipot = std::hypot(a, hn);
                if (!std::isfinite(ipot)) {
                    fallita = true;
                    break;
                }
                if (!(ipot > 0)) break;
                coseni[j] = a / ipot;
                seni[j] = hn / ipot;
                H[j * passi + j] = ipot;
                H[(j + 1) * passi + j] = 0;
                g[j + 1] = -seni[j] * g[j];
                g[j] = coseni[j] * g[j];
                fatti = j + 1;
                if (!(std::abs(g[j + 1]) > std::sqrt(RiduzioneGradienti) * iniziale) || !(hn > 0)) break;
                for (std::size_t q = 0; q < nn; ++q) V[(j + 1) * nn + q] = w[q] / hn;
            }
            if (fallita || fatti == 0) break;
            // y += M^-1 (V t), H t = g.
            std::vector<double> t(fatti);
            for (std::size_t i = fatti; i-- > 0;) {
                double v = g[i];
                for (std::size_t j = i + 1; j < fatti; ++j) v -= H[i * passi + j] * t[j];
                t[i] = v / H[i * passi + i];
            }
            std::fill(w.begin(), w.end(), 0.0);
            for (std::size_t j = 0; j < fatti; ++j)
                for (std::size_t q = 0; q < nn; ++q) w[q] += t[j] * V[j * nn + q];
            precondiziona(w.data(), z.data());
            for (std::size_t q = 0; q < nn; ++q) y[q] += z[q];
            // The residual of what it reached, for the next start.
            prodotto(y.data(), w.data());
            for (std::size_t q = 0; q < nn; ++q) r[q] = b[q] - w[q];
            for (int gg = 0; gg < n; ++gg)
                if (m.Vincolato(gg)) r[Indice(gg)] = 0;
        }
        std::copy(y.begin(), y.end(), xc);
        if (fallita || !std::all_of(y.begin(), y.end(), [](double v) { return std::isfinite(v); })) Fallita(xc, nn);
    }
}

// One correction of the columns (n x k) of x1 + x2 against b, by the factor
// MK holds and the residuals in two doubles; the columns attive marks only.
void Correggi(const ModelloRaffinato& m, Fattore& MK, const std::vector<double>& b,
              std::vector<double>& x1, std::vector<double>& x2, int k, const std::vector<bool>& attive) {
    const std::size_t nn = Indice(m.n());
    // A column more, where a passenger may ride.
    std::vector<double> r(nn * (Indice(k) + 1));
    for (std::size_t c = 0; c < Indice(k); ++c)
        if (attive[c]) m.Residuo(-1, b.data() + c * nn, x1.data() + c * nn, x2.data() + c * nn, r.data() + c * nn);
    MK.Risolvi(r.data(), k, m.n(), attive, true);
    for (std::size_t c = 0; c < Indice(k); ++c)
        if (attive[c]) AggiungiCorrezione(x1, x2, r, c * nn, (c + 1) * nn);
}

} // namespace accuratezza
namespace {

// An answer: columns (n x k, column-major, program order) of x1 + x2, two
// doubles a term.
struct Risposta {
    std::vector<double> x1, x2;
};

// What a refinement leaves, column by column.
struct Esito {
    Risposta x;
    // The error left, relative to the column's scales; infinite where the
    // corrections do not converge, or the column was not refined.
    std::vector<double> errore;
    // The first correction, relative to the start's scales: the error of
    // the start. Where it is within SogliaStima it moved each quantity by
    // about that, and the answer left has the start's scales to the
    // forces' reading (PrecisioneScale): a scale shrinks further only as
    // a correction removes forces of its own size.
    std::vector<double> prima;
    // The rate of the last two corrections; 0 where the first was within
    // convergence.
    std::vector<double> ritmo;
    // Where the forces come from the deformation and the last correction
    // moved nothing by more than PrecisioneScale: the elements' largest
    // force and moment its residual found; else forze -1.
    std::vector<Scale> forzeFinali;
};

// Raffina: iterative refinement of the columns `solo` marks of the answer
// `inizio` to the loads b, by the factor MK holds, each residual in two
// doubles and each correction kept in two.
//
// Each correction is measured against the column's scales (ScaleGiudizio):
// made from the first solve, and made afresh from the second, once
// corrected (a stiff member's forces from the first are rounding). A rate
// is the ratio of two corrections, read from the second correction on the
// second's scales (RegolaArresto).
//
// A column stops, with its error e, at the first of:
//   1. a correction within `convergenza` of its scales: e is that
//      correction;
//   2. a rate above RapportoLento: its corrections no longer halve, and
//      more passes buy little; e = delta rho / (1 - rho), infinite at a rate
//      of RapportoDivergente or more. Not where e lies above MargineLento of
//      LimiteIncertezza: a rate read from two corrections may still rise,
//      and read low it would decide the verdict;
//   3. an e from the rate within `convergenza`: the next pass, a whole
//      solve, would only confirm it;
//   or when the passes run out (e from the last rate, infinite if none).
// The answer a column stops at is judged again against its own scales:
// those it was read against came from an earlier answer. Where they shrank
// by f, e is at most e / f; where that is no longer within `convergenza`,
// the column is refined on against the new scales, its rate read on
// across them: a correction read on scales that shrank is no smaller (each
// kind grew by no more than the corrections since moved it), so the rate
// and the error it gives are no lower than those of the new scales alone.
// At the end each error is read on the scales of the answer left.
//
// `rigido`: the supports' rigid motion at every freedom, or none; `carico`:
// the model's largest load of each kind (ScaleGiudizio).
constexpr double RapportoLento = 0.5;
constexpr double MargineLento = 0.25;
constexpr double RapportoDivergente = 0.9;

// A column's state between passes.
struct Colonna {
    bool attiva = false;
    Scale scale;           // the corrections are read against them
    Scale accettate;       // of the answer it stopped at,
    bool lette = false;    // once read
    double precedente = 0; // the last correction
    double precedenti = 0; // and the one before
    double errore = std::numeric_limits<double>::infinity(); // from its rate
};

// Rules 1-3 on a column's correction delta at pass `passo`: whether it
// stops, and the error it stops with. `letto`: the error came from a rate.
struct Arresto {
    bool ferma = false, letto = false;
    double errore = std::numeric_limits<double>::infinity();
};
Arresto RegolaArresto(const Colonna& s, int passo, double delta, double convergenza) {
    Arresto a;
    if (delta <= convergenza) {
        a.ferma = true;
        a.errore = delta;
        return a;
    }
    if (passo <= 2) return a;
    // From the third correction on its scales, the rate of the last two
    // passes together: a factor whose error lies on two modes of the frame
    // shrinks them in turns, fast and slow, and one pass's rate reads the
    // slow turn alone.
    const double rho = passo > 3 ? std::sqrt(delta / s.precedenti) : delta / s.precedente;
    a.letto = true;
    a.errore = rho < RapportoDivergente ? delta * rho / (1 - rho) : std::numeric_limits<double>::infinity();
    const bool vicina = a.errore > MargineLento * LimiteIncertezza && std::isfinite(a.errore);
    a.ferma = (rho > RapportoLento && !vicina) || a.errore <= convergenza;
    return a;
}

Esito Raffina(const ModelloRaffinato& m, Fattore& MK, const std::vector<double>& b, Risposta inizio, int k,
              int passiMassimi, double convergenza, const std::vector<bool>& solo, const double* rigido,
              const Scale& carico) {
    const double infinito = std::numeric_limits<double>::infinity();
    const std::size_t kk = Indice(k);
    Esito esito{std::move(inizio), std::vector<double>(kk, infinito), std::vector<double>(kk, infinito),
                std::vector<double>(kk, infinito), {}};
    Scale nessuna;
    nessuna.forze = -1;
    esito.forzeFinali.assign(kk, nessuna);
    std::vector<double>& x1 = esito.x.x1;
    std::vector<double>& x2 = esito.x.x2;
    const int n = m.n();
    const std::size_t nn = Indice(n);
    std::vector<Colonna> colonne(kk);
    std::vector<bool> attiva(solo);
    // A column more, where a passenger may ride.
    std::vector<double> r(nn * (kk + 1), 0.0);
    // The elements' largest force and moment of each column, where the
    // residual finds them (from the deformation) for the scales.
    std::vector<Scale> forze(kk);
    // Column c's scales as judged, of the answer it holds (`elementi`: its
    // elements' largest forces, where the residual found them).
    auto Giudizio = [&](std::size_t c, const Scale* elementi) {
        const std::size_t o = c * nn;
        const int caso = static_cast<int>(c);
        const Scale nude = elementi ? ScaleDa(m, b.data() + o, x1.data() + o, x2.data() + o, *elementi)
                                    : ScaleColonna(m, caso, b.data() + o, x1.data() + o, x2.data() + o);
        return ScaleGiudizio(m, caso, b.data() + o, x1.data() + o, x2.data() + o, nude, carico, rigido);
    };
    for (int passo = 1; passo <= passiMassimi; ++passo) {
        bool qualcuna = false;
        const bool scala = passo <= 2 && m.DaDeformazione();
        for (std::size_t c = 0; c < kk; ++c) {
            if (!attiva[c]) continue;
            const std::size_t o = c * nn;
            forze[c] = Scale{};
            m.Residuo(static_cast<int>(c), b.data() + o, x1.data() + o, x2.data() + o, r.data() + o,
                      m.DaDeformazione() ? &forze[c] : nullptr);
            qualcuna = true;
        }
        if (!qualcuna) break;
        // A column that stopped is not solved again.
        MK.Risolvi(r.data(), k, n, attiva, true);
        for (std::size_t c = 0; c < kk; ++c) {
            if (!attiva[c]) continue;
            Colonna& s = colonne[c];
            const std::size_t o = c * nn;
            if (passo <= 2) s.scale = Giudizio(c, scala ? &forze[c] : nullptr);
            const double delta = MassimoRelativo(m, r.data() + o, s.scale);
            if (passo == 1) esito.prima[c] = delta;
            esito.ritmo[c] = passo == 1 ? (delta <= convergenza ? 0.0 : esito.ritmo[c]) : delta / s.precedente;
            // A correction of no number (a solve that failed) leaves none in
            // the answer, nor in any later correction: read as infinite, or
            // as a rate that is no number, the column's error is infinite.
            AggiungiCorrezione(x1, x2, r, o, o + nn);
            esito.forzeFinali[c] = m.DaDeformazione() && delta <= PrecisioneScale ? forze[c] : nessuna;
            const Arresto a = RegolaArresto(s, passo, delta, convergenza);
            if (a.letto) s.errore = a.errore;
            s.precedenti = s.precedente;
            s.precedente = delta;
            if (!a.ferma) continue;
            double e = a.errore;
            const Scale nuove = Giudizio(c, nullptr);
            s.accettate = nuove;
            s.lette = true;
            const double f = Contrazione(nuove, s.scale);
            if (f < 1) {
                e = delta <= convergenza ? MassimoRelativo(m, r.data() + o, nuove) : e / f;
                if (!(e <= convergenza) && std::isfinite(e) && passo < passiMassimi) {
                    s.scale = nuove;
                    continue;
                }
            }
            s.errore = e;
            attiva[c] = false;
        }
    }
    for (std::size_t c = 0; c < kk; ++c) {
        Colonna& s = colonne[c];
        if (!std::isfinite(esito.prima[c]) && !std::isfinite(s.errore)) continue;
        const Scale finali = s.lette && !attiva[c] ? s.accettate : Giudizio(c, nullptr);
        if (attiva[c]) s.errore /= std::min(1.0, Contrazione(finali, s.scale));
        esito.errore[c] = s.errore;
    }
    return esito;
}

// An error e of a case, measured against the scales of the answer found,
// over those of the exact answer: these may be smaller by as much as the
// error itself, so e / (1 - e) at most: read on its own, an error just
// above LimiteIncertezza of the exact scales would lie just below it.
double SuScaleEsatte(double errore) {
    return errore < 1 ? errore / (1 - errore) : std::numeric_limits<double>::infinity();
}

// The digits a double could not hold of the model's typed values: at each
// restrained freedom, of its imposed displacement; of each node's
// coordinates (x, y), kept where some chord lost any and the forces come
// from the deformation; whether some element is heated in a refined case
// (its strain and curvature held short of the values as typed).
struct CifrePerse {
    std::vector<double> vincoli, nodi;
    bool imposte = false, inCorde = false, calde = false;
    // Element el's chord's (end less start), or of the element from node
    // estremi[0] to estremi[1].
    double Corda(const Elemento& el, int asse) const {
        const int estremi[2] = {el.iStart, el.iEnd};
        return Corda(estremi, asse);
    }
    double Corda(const int (&estremi)[2], int asse) const {
        return nodi[2 * Indice(estremi[1] - 1) + Indice(asse)] - nodi[2 * Indice(estremi[0] - 1) + Indice(asse)];
    }
};
CifrePerse CifrePerseDi(const ModelloRaffinato& m) {
    CifrePerse p;
    p.calde = m.Riscaldati();
    p.vincoli.assign(Indice(m.n()), 0.0);
    for (int g = 0; g < m.n(); ++g) {
        if (!m.Vincolato(g)) continue;
        p.vincoli[Indice(g)] = DecimaleMenoDoppio(m.Imposto(g));
        p.imposte = p.imposte || p.vincoli[Indice(g)] != 0;
    }
    if (!m.DaDeformazione()) return p;
    const auto& nodi = ListaNodi();
    p.nodi.assign(2 * Indice(nodi.Count()), 0.0);
    for (int i = 1; i <= nodi.Count(); ++i) {
        const auto& n = nodi.Item(i);
        p.nodi[2 * Indice(i - 1)] = DecimaleMenoDoppio(n->x);
        p.nodi[2 * Indice(i - 1) + 1] = DecimaleMenoDoppio(n->y);
    }
    for (const DatiElemento& e : m.Elementi()) {
        p.inCorde = p.Corda(e.nodi, 0) != 0 || p.Corda(e.nodi, 1) != 0;
        if (p.inCorde) break;
    }
    if (!p.inCorde) std::vector<double>().swap(p.nodi);
    return p;
}

// The largest displacement, rotation, force and moment of the motion x1 +
// x2 (no loads).
Scale MassimiMoto(const ModelloRaffinato& m, const double* x1, const double* x2) {
    Scale s = ForzeMassime(m, -1, x1, x2);
    for (int g = 0; g < m.n(); ++g) s.NotaSpostamento(g, std::abs(x1[g] + x2[g]));
    return s;
}

// Corrections at most of the lost digits' motion, and what a correction
// may change of its effect, over LimiteIncertezza, for it to stand.
constexpr int PassiDecimali = 8;
constexpr double StabilitaDecimali = 0.1;
// Of those, the corrections the motion takes in the free places of the
// refinement's solves: every effect is read after two at least.
constexpr int PassiInsieme = 2;

// The motion of the lost digits of the imposed displacements where they
// are the only ones (no chord's or temperature's), the same in every
// case: corrected in a place the refinement's solves leave free, its
// largest displacement and force kept after each correction for
// EffettoDatiDecimali, which reads them against the cases' scales once
// those are known.
class MotoDecimali : public Passeggero {
public:
    // The lost digits at the restrained freedoms, taken over.
    MotoDecimali(const ModelloRaffinato& m, std::vector<double>&& vincoli)
        : m_(m), x1_(std::move(vincoli)), x2_(x1_.size(), 0.0) {}
    bool Vuole() const override { return static_cast<int>(passi.size()) < PassiInsieme; }
    // No loads: r itself, zero, is read as them before it is written.
    void Residuo(double* r) const override {
        std::fill(r, r + x1_.size(), 0.0);
        m_.Residuo(-1, r, x1_.data(), x2_.data(), r);
    }
    void Correggi(const double* r) override {
        for (std::size_t i = 0; i < x1_.size(); ++i) {
            DoppioDoppio v{x1_[i], x2_[i]};
            v.Aggiungi(r[i]);
            x1_[i] = v.alto;
            x2_[i] = v.basso;
        }
        passi.push_back(MassimiMoto(m_, x1_.data(), x2_.data()));
    }
    std::vector<double>& X1() { return x1_; }
    std::vector<double>& X2() { return x2_; }
    std::vector<Scale> passi;

private:
    const ModelloRaffinato& m_;
    std::vector<double> x1_, x2_;
};

// What the model's numbers typed in decimals lost to double move in each
// refined case (x1 + x2, columns of casi, their load cases): the imposed
// displacements, the nodes' coordinates and the temperatures (`cifre`). The
// model as typed is the double one with its restrained freedoms moved by
// their lost digits, its chords by theirs and the deformation each heated
// element imposes by what its values as typed give beyond what it holds
// (TermicaPersa: the strain is held in single precision); to first order
// its solution moves by Delta, K Delta = -sum_e T' Kf eta_e, Delta the lost
// digits at the restrained freedoms, eta_e what the chord's lost digits
// make of element e's motion (the deformation of the typed chord less the
// double one's) less its temperature's lost deformation, and its end
// forces by Kf (T' Delta_e + eta_e). A stiff frame that a settlement
// carries turns digits no double holds into forces: a far frame turned
// rigidly in values typed in decimals is no rigid turn in double, of its
// settlement nor of its coordinates; a stiff member heated between others
// whose strain its own must match, by digits the program does not keep,
// is held by forces that are not there.
// Each case's largest quantity, each kind over its scale; none where
// nothing was lost. A case with loads of its own (`caricati`) is read
// against the forces it carries, however larger another case's: another
// case's loads would hide an error many times its own forces. A case
// without loads against those it carries
// or, where it carries less, the model's largest load of each kind
// (`carico`, of any case): not against what its motion would make in the
// softest member, which for a frame stiff all over dwarfs every load. A
// model without loads has that measure only. `nude`: each case's scales
// (ScaleColonna without the floor). `moto`: the corrections already made
// of the motion of the imposed displacements' digits, where they are the
// only ones lost.
std::vector<double> EffettoDatiDecimali(const ModelloRaffinato& m, Fattore& MK, const std::vector<Scale>& nude,
                                        const std::vector<double>& x1, const std::vector<double>& x2,
                                        const std::vector<int>& casi, const Scale& carico,
                                        const std::vector<char>& caricati, const CifrePerse& cifre,
                                        MotoDecimali* moto) {
    const std::size_t nn = Indice(m.n()), kk = casi.size(), ne = m.Elementi().size();
    std::vector<double> effetto(kk, 0.0);
    if (!cifre.imposte && !cifre.inCorde && !cifre.calde) return effetto;
    // Without chords' or temperatures' digits the motion is the same in
    // every case: one column, read against each case's scales.
    const bool una = !cifre.inCorde && !cifre.calde;
    const std::size_t colonne = una ? 1 : kk;
    std::vector<double> d1, d2, carichi(nn * colonne, 0.0), eta;
    if (una && moto) {
        // The corrections made already in the refinement's solves.
        d1 = std::move(moto->X1());
        d2 = std::move(moto->X2());
    } else {
        d1.assign(nn * colonne, 0.0);
        d2.assign(nn * colonne, 0.0);
        for (std::size_t c = 0; c < colonne && cifre.imposte; ++c)
            std::copy(cifre.vincoli.begin(), cifre.vincoli.end(), d1.begin() + static_cast<std::ptrdiff_t>(c * nn));
    }
    bool qualcosa = cifre.imposte;
    if (cifre.inCorde || cifre.calde) {
        // What each chord's and each temperature's lost digits make of each
        // case's deformation.
        for (std::size_t c = 0; c < kk; ++c)
            for (std::size_t e = 0; e < ne; ++e) {
                const Elemento& el = *ListaElementi().Item(static_cast<int>(e) + 1);
                const DatiElemento& de = m.Elementi()[e];
                double h[6] = {}, dt[6];
                bool perso = false;
                if (cifre.inCorde && (cifre.Corda(el, 0) != 0 || cifre.Corda(el, 1) != 0)) {
                    const double ex = cifre.Corda(el, 0), ey = cifre.Corda(el, 1);
                    double a1[6], a2[6];
                    ModelloRaffinato::Raccogli(de, x1.data() + c * nn, x2.data() + c * nn, a1, a2);
                    const double rx = (a1[3] - a1[0]) + (a2[3] - a2[0]), ry = (a1[4] - a1[1]) + (a2[4] - a2[1]);
                    const Corda corda = m.CordaDi(de);
                    const double cx = corda.dx.Valore(), cy = corda.dy.Valore(), L = corda.L;
                    const double proiezione = (cx * ex + cy * ey) / L;
                    // The elongation (c . r) / L and the chord's turn (c x r) / L^2, moved.
                    h[3] = (ex * rx + ey * ry) / L - (cx * rx + cy * ry) * proiezione / (L * L);
                    h[2] = h[5] = -((ex * ry - ey * rx) / (L * L) - 2 * (cx * ry - cy * rx) * proiezione / (L * L * L));
                    // A heated element's imposed deformation goes with its
                    // length (L eps, L kappa / 2): the chord's digits move
                    // it by their share of the length, beside the
                    // elongation they move.
                    if (cifre.calde && Riscaldato(el, casi[c])) {
                        CarichiPropri propri;
                        el.CarichiPropriCaso(casi[c], true, propri);
                        for (int q = 0; q < 6; ++q) h[q] -= propri.termica[q] * proiezione / L;
                    }
                    perso = true;
                }
                if (cifre.calde && TermicaPersa(el, casi[c], dt)) {
                    for (int q = 0; q < 6; ++q) h[q] -= dt[q];
                    perso = true;
                }
                if (!perso) continue;
                if (eta.empty()) eta.assign(kk * ne * 6, 0.0);
                std::copy(h, h + 6, &eta[(c * ne + e) * 6]);
                double Kf[6][6], f[6] = {}, F[6];
                m.Kf(de, Kf);
                for (int r = 0; r < 6; ++r)
                    for (int q = 0; q < 6; ++q) f[r] += Kf[r][q] * h[q];
                InGlobale(f, de.c, de.s, F);
                for (int p = 0; p < 6; ++p) {
                    const int g = de.Gdl(p) - 1;
                    if (!m.Vincolato(g)) carichi[c * nn + Indice(g)] -= F[p];
                }
                qualcosa = true;
            }
    }
    if (!qualcosa) return effetto;
    // The cases' scales: the forces each carries, at least its loads; a case
    // without loads, at least the model's largest load.
    std::vector<Scale> scale(nude);
    const bool carichi0 = carico.forze > 0 || carico.momenti > 0;
    for (std::size_t c = 0; c < kk; ++c) {
        Scale& s = scale[c];
        if (caricati[c]) {
            s = Incrociate(s, m.Dimensione());
        } else if (carichi0) {
            s.forze = std::max(s.forze, carico.forze);
            s.momenti = std::max(s.momenti, carico.momenti);
            s = Incrociate(s, m.Dimensione());
        } else {
            Scale p = s;
            p.forze = p.momenti = 0;
            s = ConPavimento(m, p, s.Moto(m.Dimensione()));
        }
    }
    // Corrected, the residuals in two doubles, until the effect stands: a
    // settlement's digits carried by a stiff frame are what a plain solve
    // rounds away. What the last correction moved is counted with it.
    std::vector<bool> attive(colonne, true);
    std::vector<double> prima(kk, 0.0);
    const int fatti = una && moto ? static_cast<int>(moto->passi.size()) : 0;
    for (int passo = 1; passo <= PassiDecimali; ++passo) {
        if (passo > fatti) Correggi(m, MK, carichi, d1, d2, static_cast<int>(colonne), attive);
        // Column o's largest of each kind, the chords' and temperatures'
        // digits of case c added.
        auto massimi = [&](std::size_t o, std::size_t c, Scale& v) {
            v = Scale{};
            for (int g = 0; g < m.n(); ++g) v.NotaSpostamento(g, std::abs(d1[o + Indice(g)] + d2[o + Indice(g)]));
            for (std::size_t e = 0; e < ne; ++e) {
                double f[6];
                m.Forze(e, d1.data() + o, d2.data() + o, f, PrecisioneScale, -1);
                if (!eta.empty()) {
                    double Kf[6][6];
                    m.Kf(m.Elementi()[e], Kf);
                    const double* h = &eta[(c * ne + e) * 6];
                    for (int r = 0; r < 6; ++r)
                        for (int q = 0; q < 6; ++q) f[r] += Kf[r][q] * h[q];
                }
                for (int r = 0; r < 6; ++r) v.NotaForza(r, std::abs(f[r]));
            }
        };
        Scale mossi;
        if (passo <= fatti) mossi = moto->passi[Indice(passo - 1)];
        else if (una) mossi = MassimiMoto(m, d1.data(), d2.data());
        bool ancora = false;
        for (std::size_t c = 0; c < kk; ++c) {
            if (!attive[una ? 0 : c]) continue;
            if (!una) massimi(c * nn, c, mossi);
            const double v = Rapporto(mossi, scale[c]);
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
constexpr int GiriHager = 2;
constexpr double SogliaStima = 1e-4;
// The estimate wants a digit or two: where the corrections of every case it
// estimates shrank at least a hundredfold a pass, the factor's plain solve
// lies within about that of the exact one, and the estimate's solves go
// without their own correction.
constexpr double RitmoStimaDiretta = 1e-2;

} // namespace
namespace {
// The memory of MK's pivoted LU factors: the band store of LAPACK's layout
// (3 kd + 1 rows a column) and the pivots.
std::size_t MemoriaLU(const SistemaGlobale& MK) {
    const std::size_t n = Indice(MK.nGdl());
    return (3 * Indice(MK.Banda()) + 1) * n * sizeof(double) + n * sizeof(int);
}

// What a stage solves by: the factor MK holds, the extended one, or Krylov
// steps on K that MK's factor preconditions.
struct Solutore {
    const FattoreEsteso* esteso = nullptr;
    bool krylov = false;
};
Fattore FattoreDi(const SistemaGlobale& MK, const ModelloRaffinato& m, Solutore s) {
    Fattore f{MK};
    f.esteso = s.esteso;
    f.krylov = s.krylov ? &m : nullptr;
    return f;
}

// The stages that refine a linear static's cases again where its plain
// refinement left some unconverged, each on the cases the one before left
// so and judged by the same verdict:
// - Esteso, of a judged sound model that fits the memory left
//   (FattoreEsteso::Entra, a pivoted LU's factors given back first): K's
//   factor in extended precision in place of the double's. Its sums keep
//   the soft members' terms beside a member 1e14 times stiffer, and its
//   solves converge at once however far the double's factor is. K is
//   positive definite: its pivots need prove nothing. Its build takes
//   n (kd + 1)^2 / 2 products in extended precision, each some five times a
//   double's, where a solve of the double's factor takes 2 n (kd + 1):
//   about kd + 1 solves.
// - Krylov: Krylov steps on K that the double's factor preconditions.
//   Where that factor's last corrections shrank, however slowly (a rate
//   below 1), its error lies on a few of the frame's modes, which a few
//   steps remove: the stage and the estimate after it take about
//   SoluzioniKrylov solves a case. Where they grew, the steps may stall,
//   or take a hundred solves a case.
// The cheaper goes first, the other after it; the Krylov steps alone where
// the extended factor cannot be had. None after a second order's
// refinement, nor after one by a factor in extended precision already.
constexpr int SoluzioniKrylov = 32;
enum class Stadio { Esteso, Krylov };
std::vector<Stadio> OrdineStadi(const SistemaGlobale& MK, bool statica, const Solutore& primo, const Esito& esito) {
    if (!statica || primo.esteso) return {};
    std::size_t lente = 0;
    bool convergono = true;
    for (std::size_t c = 0; c < esito.errore.size(); ++c)
        if (!(esito.errore[c] <= ConvergenzaRaffinamento)) {
            ++lente;
            convergono = convergono && esito.ritmo[c] < 1;
        }
    if (lente == 0) return {};
    const bool lu = MK.Fattorizzato() && MK.Fattorizzazione() == TipoFattorizzazione::LU;
    if (MK.CinematicaGiudicata() != Cinematica::Sana || !FattoreEsteso::Entra(MK, lu ? MemoriaLU(MK) : 0))
        return {Stadio::Krylov};
    const bool krylovPrima = convergono && lente * SoluzioniKrylov <= Indice(MK.Banda()) + 1;
    if (krylovPrima) return {Stadio::Krylov, Stadio::Esteso};
    return {Stadio::Esteso, Stadio::Krylov};
}

// The cases a refinement left unconverged.
std::vector<bool> NonConvergenti(const Esito& esito) {
    std::vector<bool> lente(esito.errore.size(), false);
    for (std::size_t c = 0; c < lente.size(); ++c) lente[c] = !(esito.errore[c] <= ConvergenzaRaffinamento);
    return lente;
}

// x with the columns `lente` started afresh: the restrained freedoms at
// their imposed values, the free ones on the supports' rigid motion
// (`rigido`), or at none. A stage after one that failed does not start
// from its answer: a factor whose corrections grew leaves one as far off
// as its own error, whose forces would scale the next stage's reading of
// its corrections.
Risposta Afresco(const ModelloRaffinato& m, Risposta x, const std::vector<bool>& lente, const double* rigido) {
    const std::size_t nn = Indice(m.n());
    for (std::size_t c = 0; c < lente.size(); ++c) {
        if (!lente[c]) continue;
        for (int g = 0; g < m.n(); ++g) {
            const std::size_t i = c * nn + Indice(g);
            x.x1[i] = m.Vincolato(g) ? m.Imposto(g) : rigido ? rigido[g] : 0.0;
            x.x2[i] = 0.0;
        }
    }
    return x;
}

// A later stage on the cases `lente` of `prima`, each from the start afresh:
// their errors, rates and forces become the stage's, their first
// corrections stay the plain refinement's (what the estimate reads), the
// other cases stay as they were.
Esito RaffinaAncora(const ModelloRaffinato& m, Fattore& f, const std::vector<double>& b, Esito prima,
                    const std::vector<bool>& lente, const double* rigido, const Scale& carico) {
    const int k = static_cast<int>(lente.size());
    Esito stadio = Raffina(m, f, b, Afresco(m, std::move(prima.x), lente, rigido), k, PassiRaffinamento,
                           ConvergenzaRaffinamento, lente, rigido, carico);
    for (std::size_t c = 0; c < lente.size(); ++c)
        if (lente[c]) {
            prima.errore[c] = stadio.errore[c];
            prima.ritmo[c] = stadio.ritmo[c];
            prima.forzeFinali[c] = stadio.forzeFinali[c];
        }
    prima.x = std::move(stadio.x);
    return prima;
}

// What the stages leave: the refinement, what the last stage solved by
// (the estimate solves by it too; `esteso` holds the extended factor it
// may be), the solves they made and the cases the Krylov steps took.
struct Stadi {
    Esito esito;
    Solutore ultimo;
    std::unique_ptr<FattoreEsteso> esteso;
    int soluzioni = 0, casiKrylov = 0;
};
Stadi Rifai(SistemaGlobale& MK, const ModelloRaffinato& m, int TipoAnal, const std::vector<double>& b, Esito esito,
            const std::vector<Stadio>& stadi, Solutore ultimo, const double* rigido, const Scale& carico) {
    Stadi r{std::move(esito), ultimo, nullptr, 0, 0};
    for (const Stadio stadio : stadi) {
        const std::vector<bool> lente = NonConvergenti(r.esito);
        if (std::find(lente.begin(), lente.end(), true) == lente.end()) break;
        if (stadio == Stadio::Esteso) {
            // A pivoted LU's factors stand beside K's store, three times
            // its size: they go before the extended factor takes its
            // memory, and are made again from K, which they left as it
            // was, where that factor cannot be had: the later stages and
            // the estimate solve by them. A Cholesky factor stands in K's
            // store, and freeing it gives nothing back.
            const bool lu = MK.Fattorizzato() && MK.Fattorizzazione() == TipoFattorizzazione::LU;
            if (lu) MK.LiberaFattorizzazione();
            auto esteso = std::make_unique<FattoreEsteso>();
            if (!esteso->Costruisci(TipoAnal, MK)) {
                if (lu) MK.Fattorizza(TipoFattorizzazione::LU);
                continue;
            }
            r.esteso = std::move(esteso);
            r.ultimo = {r.esteso.get(), false};
        } else {
            if (!MK.Fattorizzato()) break; // the LU went for the extended factor
            r.esteso.reset();
            r.ultimo = {nullptr, true};
            r.casiKrylov = static_cast<int>(std::count(lente.begin(), lente.end(), true));
        }
        Fattore f = FattoreDi(MK, m, r.ultimo);
        r.esito = RaffinaAncora(m, f, b, std::move(r.esito), lente, rigido, carico);
        r.soluzioni += f.soluzioni;
    }
    return r;
}

// The cases a refinement takes: a judged model's all (its factor may hold
// pivots that only the refinement tells from rounding); otherwise those
// whose forces can lose digits (none where the factor stood).
std::vector<int> CasiRaffinati(const SistemaGlobale& MK, const Matrice<double>& X, int colonne, int TipoAnal) {
    if (MK.CinematicaGiudicata() == Cinematica::NonGiudicata)
        return CasiDaRaffinare(X, MK.MN(), MK.nGdl(), colonne, TipoAnal);
    std::vector<int> casi(Indice(colonne));
    std::iota(casi.begin(), casi.end(), 1);
    return casi;
}

// The refined model afresh, as the solve's assembly gives it. Its loads
// are the system's own where no displacement is imposed (nothing was moved
// into them) and nothing heated; otherwise they are made again, without
// the temperatures' (the elements take their strain off their
// deformation): `assemblati`, where the solve kept them, is taken over.
// Second order too takes each element's elastic forces from its
// deformation less its temperature's, its geometric ones beside them.
std::unique_ptr<ModelloRaffinato> ModelloDi(int n, int colonne, int TipoAnal, const std::vector<int>& casi,
                                            Matrice<double>* assemblati, bool imposti, bool termica) {
    const bool geometrica = TipoAnal == AnalisiSecondoOrdine;
    const bool presi = imposti && !termica && assemblati && assemblati->Allocato();
    auto m = std::make_unique<ModelloRaffinato>(n, imposti && !presi ? colonne : 0, true, geometrica);
    m->Assembla(TipoAnal);
    if (presi) {
        m->MN() = std::move(*assemblati);
    } else if (imposti) {
        ListaNodi().MatNotiCarichiNodali(m->MN());
        ListaElementi().AggiungiCarichiElem(m->MN(), TipoAnal, termica);
    }
    if (assemblati) *assemblati = Matrice<double>();
    ListaNodi().InserisciVincoli(*m, false);
    m->Completa(casi);
    m->Termiche(casi, termica);
    return m;
}

// The refinement's start: the loads b of the cases casi (zero at the
// restrained freedoms), the plain solve's answer X with the restrained
// freedoms at their imposed values exactly, and the model's largest load
// of each kind, of any of its `colonne` cases.
struct Avvio {
    std::vector<double> b;
    Risposta x;
    Scale carico;
};
Avvio AvvioDa(const ModelloRaffinato& m, const Matrice<double>& carichi, const Matrice<double>& X,
              const std::vector<int>& casi, int colonne) {
    const int n = m.n();
    const std::size_t nn = Indice(n), k = casi.size();
    if (carichi.Righe() != n || X.Righe() != n) throw std::logic_error("one load and displacement per freedom");
    // Columns read whole (both matrices 1-based, n rows each): a
    // bounds-checked read per term costs more than the term.
    auto colonna = [n](const Matrice<double>& M, int c) {
        return M.data() + static_cast<std::ptrdiff_t>(c - M.LBound(2)) * n + (1 - M.LBound(1));
    };
    Avvio a{std::vector<double>(nn * k), {std::vector<double>(nn * k), std::vector<double>(nn * k, 0.0)}, {}};
    for (int c = 1; c <= colonne; ++c) {
        const double* q = colonna(carichi, c);
        for (int g = 0; g < n; ++g)
            if (!m.Vincolato(g)) a.carico.NotaForza(g, std::abs(q[g]));
    }
    for (std::size_t c = 0; c < k; ++c) {
        const double *q = colonna(carichi, casi[c]), *x = colonna(X, casi[c]);
        for (int g = 0; g < n; ++g) {
            const std::size_t i = c * nn + Indice(g);
            a.b[i] = m.Vincolato(g) ? 0.0 : q[g];
            a.x.x1[i] = m.Vincolato(g) ? m.Imposto(g) : x[g];
        }
    }
    return a;
}

// The supports' rigid motion `moto` at every freedom.
std::vector<double> MotoSuiGdl(const ModelloRaffinato& m, const MotoRigido& moto) {
    std::vector<double> rigido(Indice(m.n()), 0.0);
    for (const NodoPtr& p : ListaNodi()) {
        const double v[3] = {moto.a - moto.w * (p->y - moto.yX), moto.b + moto.w * (p->x - moto.xY), moto.w};
        for (int t = 0; t < 3; ++t) rigido[Indice(GdlX(p->iNodo) - 1 + t)] = v[t];
    }
    return rigido;
}

// Supports that carry the model rigidly: each case starts from that motion
// (`rigido`) and the factor's solve of the forces it leaves, which errs by
// eps of the case's deformation, not of how far the model moved. A
// load-free case is then the motion, with no force, at once.
Risposta SulMotoRigido(const ModelloRaffinato& m, Fattore& f, const std::vector<double>& b, Risposta x,
                       const std::vector<double>& rigido, int k) {
    const std::size_t nn = Indice(m.n());
    for (std::size_t c = 0; c < Indice(k); ++c)
        for (int g = 0; g < m.n(); ++g)
            if (!m.Vincolato(g)) x.x1[c * nn + Indice(g)] = rigido[Indice(g)];
    Correggi(m, f, b, x.x1, x.x2, k, std::vector<bool>(Indice(k), true));
    return x;
}

// What the verdict reads of each case, besides the refinement's error: the
// model's rounding as estimated (`modello`), of which the typed values'
// lost digits (`decimali`) and the temperatures' digits the products keep
// (`quotaTermica`).
struct ErroreModello {
    std::vector<double> modello, decimali, quotaTermica;
};

// The verdict: each case whose error, the refinement's and the model's,
// on the scales of the exact answer, lies beyond LimiteIncertezza is named
// (with those that the typed values' digits alone put there), or the
// model's mechanism where one was judged. Returns whether any was.
bool Verdetto(const SistemaGlobale& MK, const std::vector<int>& casi, const std::vector<double>& raffinamento,
              const ErroreModello& em) {
    QList<int> incerti, soloCifre;
    for (std::size_t c = 0; c < casi.size(); ++c) {
        const double errore = raffinamento[c] + em.modello[c];
        if (SuScaleEsatte(errore) <= LimiteIncertezza) continue;
        incerti.append(casi[c]);
        if (SuScaleEsatte(errore - em.decimali[c] - em.quotaTermica[c]) <= LimiteIncertezza) soloCifre.append(casi[c]);
    }
    if (incerti.isEmpty()) return false;
    if (MK.CinematicaGiudicata() == Cinematica::Meccanismo) MsgBox(QString::fromLatin1(MsgMatriceSingolare), vbCritical);
    else MsgBox(TestoCasiIncerti(incerti, soloCifre), vbCritical);
    SegnaFallita();
    return true;
}

bool RaffinaGiudica(SistemaGlobale& MK, Matrice<double>& X, int colonne, int TipoAnal, Matrice<double>& Basso,
                    Matrice<double>* assemblati, const FattoreEsteso* esteso) {
    Basso = Matrice<double>();
    MK.RaffinamentoCasi() = {};
    if (colonne < 1) return false;
    const int n = MK.nGdl();
    const std::vector<int> casi = CasiRaffinati(MK, X, colonne, TipoAnal);
    if (casi.empty()) return false;
    const std::size_t nn = Indice(n);
    const std::size_t k = casi.size();
    const int kc = static_cast<int>(k);
    const bool statica = TipoAnal != AnalisiSecondoOrdine;
    const bool termica = TemperatureSeparate();
    const bool imposti = SpostamentiImposti() || termica;
    const std::unique_ptr<ModelloRaffinato> modello = ModelloDi(n, colonne, TipoAnal, casi, assemblati, imposti, termica);
    const ModelloRaffinato& m = *modello;
    Avvio avvio = AvvioDa(m, imposti ? modello->MN() : MK.MN(), X, casi, colonne);
    modello->MN() = Matrice<double>();
    std::vector<double>& b = avvio.b;
    const Scale carico = avvio.carico;

    // The first stage solves by the factor the solve made (the double's, or
    // the one in extended precision second order made).
    const Solutore primo{esteso, false};
    Fattore fattore = FattoreDi(MK, m, primo);
    // The digits the typed values lost. Where only imposed displacements
    // lost any, their motion is the same in every case: it is corrected in
    // the places the refinement's solves leave free.
    CifrePerse perse = CifrePerseDi(m);
    std::unique_ptr<MotoDecimali> passeggero;
    if (perse.imposte && !perse.inCorde && !perse.calde) {
        passeggero = std::make_unique<MotoDecimali>(m, std::move(perse.vincoli));
        fattore.passeggero = passeggero.get();
    }
    MotoRigido moto;
    std::vector<double> rigido; // the supports' rigid motion, where they impose one
    if (imposti && MotoRigidoImposto(moto)) {
        rigido = MotoSuiGdl(m, moto);
        avvio.x = SulMotoRigido(m, fattore, b, std::move(avvio.x), rigido, kc);
    }
    const double* sulRigido = rigido.empty() ? nullptr : rigido.data();
    Esito primoEsito = Raffina(m, fattore, b, std::move(avvio.x), kc, PassiRaffinamento, ConvergenzaRaffinamento,
                               std::vector<bool>(k, true), sulRigido, carico);
    const std::vector<Stadio> percorso = OrdineStadi(MK, statica, primo, primoEsito);
    Stadi stadi = Rifai(MK, m, TipoAnal, b, std::move(primoEsito), percorso, primo, sulRigido, carico);
    Esito& esito = stadi.esito;
    std::vector<double>& x1 = esito.x.x1;
    std::vector<double>& x2 = esito.x.x2;
    // The estimate solves by what the last stage solved by; no passenger.
    Fattore stima = FattoreDi(MK, m, stadi.ultimo);
    stima.soluzioni = fattore.soluzioni + stadi.soluzioni;

    // A plain solve within SogliaStima of the refined one: the model's
    // rounding, which moves the solution less than the factor's own (its
    // translations exact, the factor's backward error at least eps |K|),
    // is taken as ten times that, and not estimated apart. Only an
    // estimate reads the refined case's scales.
    std::vector<bool> stimare(k);
    bool correggere = false;
    for (std::size_t c = 0; c < k; ++c) {
        // A heated case too, where the forces come from the deformation less
        // the temperature's: a member that lengthens freely rounds both
        // parts, which the factor's own error does not show (the residual
        // rounds them alike).
        const bool caldo = m.DaDeformazione() && m.ConTermiche() && m.CasoRiscaldato(static_cast<int>(c));
        stimare[c] = caldo || !(esito.prima[c] <= SogliaStima);
        correggere = correggere || (stimare[c] && !(esito.ritmo[c] <= RitmoStimaDiretta));
    }
    // The refined cases' scales, of the forces they carry: read by the
    // estimate (with their floor) and by the lost digits' effect, each
    // case's made once.
    const bool cifre = perse.imposte || perse.inCorde || perse.calde;
    std::vector<Scale> nude(k), scale(k);
    std::vector<char> caricati(k, 0); // with loads of their own
    for (std::size_t c = 0; c < k; ++c) {
        if (!stimare[c] && !cifre) continue;
        const std::size_t o = c * nn;
        const int caso = static_cast<int>(c);
        nude[c] = esito.forzeFinali[c].forze >= 0
                      ? ScaleDa(m, b.data() + o, x1.data() + o, x2.data() + o, esito.forzeFinali[c])
                      : ScaleColonna(m, caso, b.data() + o, x1.data() + o, x2.data() + o);
        const double* bc = b.data() + o;
        for (int g = 0; g < n && !caricati[c]; ++g) caricati[c] = !m.Vincolato(g) && bc[g] != 0;
        scale[c] = ScaleGiudizio(m, caso, b.data() + o, x1.data() + o, x2.data() + o, nude[c], carico, sulRigido);
    }
    // The cases of a linear static that carry nothing but the supports'
    // rigid motion: where the refinement does not resolve one (a factor
    // whose corrections grow from the exact start), the motion is still its
    // answer when its energy says so (ScartoMotoRigido).
    std::vector<char> soloSupporti(k, 0);
    if (statica && sulRigido)
        for (std::size_t c = 0; c < k; ++c) soloSupporti[c] = SoloSupporti(casi[c], b.data() + c * nn, n);
    // The loads are read no more: their memory goes to what follows.
    std::vector<double>().swap(b);
    ErroreModello em;
    // What the typed values' rounding moves, before the estimate.
    em.decimali = EffettoDatiDecimali(m, stima, nude, x1, x2, casi, carico, caricati, perse, passeggero.get());
    passeggero.reset();
    StimaModello stimaModello(m, stima, scale, kc, correggere);
    em.modello = stimaModello.Stima(x1, x2, stimare);
    // What of it the heated elements' thermal deformations make: digits of
    // the temperatures that their products in double do not keep.
    em.quotaTermica = stimaModello.QuotaTermica();
    // The last solve is made: its scratch goes before the results' low parts
    // take their memory.
    MK.LiberaLavoro();
    for (std::size_t c = 0; c < k; ++c) {
        if (!stimare[c]) em.modello[c] = 10 * esito.prima[c];
        em.modello[c] += em.decimali[c];
    }
    // A case that carries nothing but the supports' rigid motion and that
    // the refinement did not resolve: the motion, with its own error in
    // place of the refinement's and the estimate's, the typed values'
    // digits as judged. One it resolved, where the motion makes no
    // deformation at all in any element (the supports' values on it
    // exactly): the motion is then the double model's answer itself, and
    // stands rounded once, where the refinement leaves it within its own
    // 1e-10 of the scales, thousands of eps off.
    double scartoRigido = -1; // ScartoMotoRigido, once asked
    std::vector<double> r1, r2;
    for (std::size_t c = 0; c < k; ++c) {
        if (!soloSupporti[c]) continue;
        const bool risolto = SuScaleEsatte(esito.errore[c] + em.modello[c]) <= LimiteIncertezza;
        if (scartoRigido < 0) scartoRigido = ScartoMotoRigido(m, moto, r1, r2);
        if (!(scartoRigido <= LimiteIncertezza)) break;
        if (risolto && scartoRigido != 0) continue;
        std::copy(r1.begin(), r1.end(), x1.begin() + static_cast<std::ptrdiff_t>(c * nn));
        std::copy(r2.begin(), r2.end(), x2.begin() + static_cast<std::ptrdiff_t>(c * nn));
        if (risolto) continue; // its verdict stands
        esito.errore[c] = scartoRigido;
        em.modello[c] = em.decimali[c];
    }
    MK.RaffinamentoCasi().soluzioni = stima.soluzioni;
    MK.RaffinamentoCasi().casiStimati = static_cast<int>(std::count(stimare.begin(), stimare.end(), true));
    MK.RaffinamentoCasi().casiKrylov = stadi.casiKrylov;

    Basso.ReDim(1, n, 1, colonne);
    for (std::size_t c = 0; c < k; ++c)
        for (int g = 1; g <= n; ++g) {
            const std::size_t i = c * nn + Indice(g - 1);
            const DoppioDoppio x = SommaEsatta(x1[i], x2[i]);
            X(g, casi[c]) = x.alto;
            Basso(g, casi[c]) = x.basso;
        }
    return Verdetto(MK, casi, esito.errore, em);
}
} // namespace

bool RaffinaGiudicaCasi(SistemaGlobale& MK, Matrice<double>& X, int colonne, int TipoAnal, Matrice<double>& Basso,
                        Matrice<double>* carichi, const FattoreEsteso* esteso) {
    const bool rifiutata = RaffinaGiudica(MK, X, colonne, TipoAnal, Basso, carichi, esteso);
    MK.LiberaLavoro();
#if defined(__GLIBC__)
    // The refinement's blocks, freed, go back to the system: the C library
    // keeps freed blocks amid its heap, and the end forces' arrays that
    // follow would stand on top of them at the run's peak (a few of the
    // refinement's columns' worth).
    if (Basso.Allocato()) malloc_trim(0);
#endif
    return rifiutata;
}

bool RisolviSenzaFattore(SistemaGlobale& MK, Matrice<double>& X, int colonne, Matrice<double>& Basso,
                         bool rifiuta) {
    Basso = Matrice<double>();
    MK.RaffinamentoCasi() = {};
    if (MK.CinematicaGiudicata() == Cinematica::NonGiudicata) MK.ImpostaCinematica(GiudicaCinematica(MK));
    MotoRigido moto;
    if (MK.CinematicaGiudicata() != Cinematica::Sana || colonne < 1 || !MotoRigidoImposto(moto)) {
        if (rifiuta) RifiutaPerContrasto(MK);
        return false;
    }
    const int n = MK.nGdl();
    ModelloRaffinato m(n, colonne, true);
    m.Assembla(AnalisiLineareStatica);
    ListaNodi().MatNotiCarichiNodali(m.MN());
    ListaNodi().InserisciVincoli(m, false);
    m.Completa({});
    // The motion must be the answer of the model as typed too: no lost
    // digit is judged here otherwise.
    std::vector<double> x1, x2, t1, t2;
    const bool rigido = std::max(ScartoMotoRigido(m, moto, x1, x2), ScartoMotoRigido(m, moto, t1, t2, true)) <= LimiteIncertezza;
    QList<int> altri;
    for (int c = 1; c <= colonne; ++c)
        if (!rigido || !SoloSupporti(c, &m.MN()(1, c), n)) altri.append(c);
    if (altri.size() == colonne) {
        if (rifiuta) RifiutaPerContrasto(MK);
        return false;
    }
    if (!altri.isEmpty()) {
        if (!rifiuta) return false;
        MsgBox(TestoCasiIncerti(altri), vbCritical);
        SegnaFallita();
        return false;
    }
    if (!(X.Allocato() && X.LBound(1) == 1 && X.LBound(2) == 1 && X.Righe() == n && X.Colonne() == colonne))
        X.ReDim(1, n, 1, colonne);
    Basso.ReDim(1, n, 1, colonne);
    for (int c = 1; c <= colonne; ++c)
        for (int g = 1; g <= n; ++g) {
            X(g, c) = x1[Indice(g - 1)];
            Basso(g, c) = x2[Indice(g - 1)];
        }
    return true;
}

} // namespace brumak
