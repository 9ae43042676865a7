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

// The loads b hold no temperature's (the forces of refined case `caso`
// come from the strain less the temperature's). Without `pavimento`, the
// forces the case carries alone. `rigido`: the rigid motion the supports
// impose (none when null), which makes no force: in a case with loads the
// floor reads the displacement beyond it. Read on the whole of a far
// frame's turn, it dwarfed the loads, and a case off by a tenth of them
// looked refined.
Scale ScaleColonna(const ModelloRaffinato& m, int caso, const double* b, const double* x1, const double* x2,
                   bool pavimento = true, const double* rigido = nullptr) {
    Scale s;
    for (int g = 0; g < m.n(); ++g) {
        s.spostamenti = std::max(s.spostamenti, m.Peso(g) * std::abs(x1[g] + x2[g]));
        if (!m.Vincolato(g)) s.forze = std::max(s.forze, std::abs(b[g]) / m.Peso(g));
    }
    const bool caricato = s.forze > 0;
    for (std::size_t e = 0; e < m.Elementi().size(); ++e) {
        double f[6];
        m.Forze(e, x1, x2, f, PrecisioneScale, caso);
        for (int r = 0; r < 6; ++r) s.forze = std::max(s.forze, std::abs(f[r]) / m.Peso(r));
    }
    if (!pavimento) return s;
    double spostamento = s.spostamenti;
    if (rigido && caricato) {
        spostamento = 0;
        for (int g = 0; g < m.n(); ++g)
            spostamento = std::max(spostamento, m.Peso(g) * std::abs((x1[g] - rigido[g]) + x2[g]));
    }
    s.forze = std::max(s.forze, PavimentoForze * m.RigidezzaMinima() * spostamento);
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

} // namespace

namespace accuratezza {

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

} // namespace accuratezza

namespace {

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
                            double convergenza, std::vector<double>& prima, const double* rigido) {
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
            if (passo <= 2)
                scale[Indice(c)] = ScaleColonna(m, c, b.data() + o, x1.data() + o, x2.data() + o, true, rigido);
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

// The corrections of the lost digits' motion at most, and the change of
// their effect, over LimiteIncertezza, at which it stands.
constexpr int PassiDecimali = 8;
constexpr double StabilitaDecimali = 0.1;

// What the model's numbers typed in decimals lost to double move in each
// refined case (x1 + x2, columns of k; casi, their load cases): the imposed
// displacements, the nodes' coordinates and the temperatures. The model as
// typed is the double one with its restrained freedoms moved by their lost
// digits, its chords by theirs and the deformation each heated element
// imposes by what its values as typed give beyond what it holds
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
// Each case's largest quantity, over its displacement and its forces; none
// where nothing was lost. The forces are read against those the case
// carries or, where it carries less, the model's largest load (`carico`, of
// any case): not against what its motion would make in the softest member,
// which for a frame stiff all over dwarfs every load. A model without loads
// has that measure only.
std::vector<double> EffettoDatiDecimali(const ModelloRaffinato& m, Fattore& MK, const std::vector<double>& b,
                                        const std::vector<double>& x1, const std::vector<double>& x2,
                                        const std::vector<int>& casi, double carico) {
    const int k = static_cast<int>(casi.size());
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
    // Each chord's lost digits, where the forces come from the deformation.
    std::vector<double> corda;
    bool corde = false, calde = false;
    if (m.DaDeformazione()) corda.assign(2 * ne, 0.0);
    {
        std::size_t e = 0;
        for (const auto& el : ListaElementi()) {
            calde = calde || std::any_of(casi.begin(), casi.end(), [&el](int c) { return Riscaldato(*el, c); });
            if (!corda.empty()) {
                const auto &a = ListaNodi().Item(el->iStart), &z = ListaNodi().Item(el->iEnd);
                corda[2 * e] = DecimaleMenoDoppio(z->x) - DecimaleMenoDoppio(a->x);
                corda[2 * e + 1] = DecimaleMenoDoppio(z->y) - DecimaleMenoDoppio(a->y);
                corde = corde || corda[2 * e] != 0 || corda[2 * e + 1] != 0;
            }
            ++e;
        }
    }
    // What the chords' and the temperatures' lost digits make of each case's
    // deformation, element by element.
    for (std::size_t c = 0; c < kk && (corde || calde); ++c) {
        std::size_t e = 0;
        for (const auto& el : ListaElementi()) {
            const DatiElemento& de = m.Elementi()[e];
            double h[6] = {}, dt[6];
            bool perso = false;
            if (corde && (corda[2 * e] != 0 || corda[2 * e + 1] != 0)) {
                const double ex = corda[2 * e], ey = corda[2 * e + 1];
                double a1[6], a2[6];
                ModelloRaffinato::Raccogli(de, x1.data() + c * nn, x2.data() + c * nn, a1, a2);
                const double rx = (a1[3] - a1[0]) + (a2[3] - a2[0]), ry = (a1[4] - a1[1]) + (a2[4] - a2[1]);
                const double cx = de.corda.dx.Valore(), cy = de.corda.dy.Valore(), L = de.corda.L;
                const double proiezione = (cx * ex + cy * ey) / L;
                // The elongation (c . r) / L and the chord's turn (c x r) / L^2, moved.
                h[3] = (ex * rx + ey * ry) / L - (cx * rx + cy * ry) * proiezione / (L * L);
                h[2] = h[5] = -((ex * ry - ey * rx) / (L * L) - 2 * (cx * ry - cy * rx) * proiezione / (L * L * L));
                perso = true;
            }
            if (calde && TermicaPersa(*el, casi[c], dt)) {
                for (int q = 0; q < 6; ++q) h[q] -= dt[q];
                perso = true;
            }
            ++e;
            if (!perso) continue;
            if (eta.empty()) eta.assign(kk * ne * 6, 0.0);
            std::copy(h, h + 6, &eta[(c * ne + e - 1) * 6]);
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
    // Without chords' or temperatures' digits the motion is the same in
    // every case: one column, read against each case's scales.
    const bool una = eta.empty();
    std::vector<bool> attive(kk, !una);
    attive[0] = true;
    std::vector<double> prima(kk, 0.0);
    for (int passo = 1; passo <= PassiDecimali; ++passo) {
        Correggi(m, MK, carichi, d1, d2, k, attive);
        // Column o's largest displacement and force, the chords' and
        // temperatures' digits of case c added.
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
    std::vector<double> rigido; // that motion
    if (imposti && MotoRigidoImposto(moto)) {
        rigido.assign(nn, 0.0);
        for (const NodoPtr& p : ListaNodi()) {
            const double v[3] = {moto.a - moto.w * (p->y - moto.yX), moto.b + moto.w * (p->x - moto.xY), moto.w};
            for (int t = 0; t < 3; ++t) {
                const int g0 = GdlX(p->iNodo) - 1 + t;
                rigido[Indice(g0)] = v[t];
                if (m.Vincolato(g0)) continue;
                for (std::size_t c = 0; c < k; ++c) x1[c * nn + Indice(g0)] = v[t];
            }
        }
        Correggi(m, fattore, b, x1, x2, kc, std::vector<bool>(k, true));
    }
    std::vector<double> prima;
    const double* sulRigido = rigido.empty() ? nullptr : rigido.data();
    const std::vector<double> soluzione =
        Raffina(m, fattore, b, x1, x2, kc, PassiRaffinamento, ConvergenzaRaffinamento, prima, sulRigido);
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
            scale[c] = ScaleColonna(m, static_cast<int>(c), b.data() + c * nn, x1.data() + c * nn, x2.data() + c * nn,
                                    true, sulRigido);
    // What the typed values' rounding moves, before the estimate: the loads
    // are read no more after it, and their memory goes to the estimate.
    const std::vector<double> decimali = EffettoDatiDecimali(m, fattore, b, x1, x2, casi, carico);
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
