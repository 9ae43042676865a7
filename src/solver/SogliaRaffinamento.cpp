#include "solver/AccuratezzaInterna.h"

#include "solver/Accuratezza.h"
#include "solver/AutovaloriInterni.h"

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
    // sum_e x_e' K_e x_e of column c.
    double Energia(int c) const { return energia_[Indice(c - 1)].Valore(); }

private:
    const Matrice<double>& X_;
    int colonne_;
    std::vector<double> quadrati_;
    std::vector<DoppioDoppio> energia_;
};

// ---- load cases

// What the end forces of each load case of a plain solve can lose. The
// displacements hold eps of themselves, settlements and rigid motions
// included, so an element's forces err by eps sum_q |K(p, q) x_q| at least;
// against the case's forces (its loads, or what its elements carry) that
// is what rounding leaves of them, before the solve's own error grows it.
// A case under SogliaPerdita has nothing to lose: a plain solve of an
// ordinary frame stays near 1e-13, and the 1e6 left below LimiteIncertezza
// covers what the factor's error adds. A stiff frame that a settlement
// carries, every member stiff or one, loses them all.
constexpr double SogliaPerdita = 1e-8;
// A case whose heated elements' lost digits (TermicaPersa) make forces
// above this of its own, in those elements, is refined, and what they move
// judged: a hundredth of LimiteIncertezza, for what the frame makes of them
// elsewhere.
constexpr double SogliaCifreTermiche = 1e-4;

// Restrained freedoms and loads, nothing else.
class CarichiVincoli : public Blocchi6 {
public:
    CarichiVincoli(int n, int colonne) : vincolato(Indice(n), false) {
        if (n > 0) mn_.ReDim(1, n, 1, colonne);
    }
    void AggiungiBlocco6(const int (&)[6], const double (&)[6][6]) override {}
    Matrice<double>& MN() override { return mn_; }
    void InserisciVincolo(int k, double, bool) override { vincolato[Indice(k - 1)] = true; }
    std::vector<bool> vincolato;

private:
    Matrice<double> mn_;
};


} // namespace

namespace accuratezza {

// The model's size, across which a rotation is read as a translation.
double DimensioneModello() {
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    ListaNodi().MaxMin(xMin, xMax, yMin, yMax);
    const double d = std::max(xMax - xMin, yMax - yMin);
    return d > 0 ? d : 1.0;
}

// Some node has a displacement imposed: the system's loads hold what it
// moved there.
bool SpostamentiImposti() {
    return std::any_of(ListaNodi().begin(), ListaNodi().end(), [](const NodoPtr& p) {
        return p->DistorsioneX != 0 || p->DistorsioneY != 0 || p->DistorsioneR != 0;
    });
}

// Some element is heated in some load case. Every heated element takes its
// temperature's forces off its deformation (CarichiPropriCaso: released,
// sprung and sliding ones too): the refinement then reads the strain each
// imposes, and no load that stands for it.
bool TemperatureSeparate() {
    for (const auto& el : ListaElementi()) {
        if (!el->CarichiPresenti()) continue;
        for (int c = 1; c <= el->nCarichi(); ++c) {
            const CaricoElem& car = el->CaricoLettura(c);
            if (car.DeformazioneTermica != 0 || car.CurvaturaTermica != 0) return true;
        }
    }
    return false;
}

// The load cases (1-based) whose plain solve X can lose digits of their
// forces. Each element is read by its section's terms (EA / L, 12 EJ / L^3,
// 6 EJ / L^2, 4 EJ / L), which bound its elastic matrix's in any axes,
// springs and releases included; the forces it carries, of an element
// without releases, from the same terms in local axes on its motion less
// what its temperature imposes. The loads that stand for a temperature's
// strain are no force a case carries: a heated stiff member that lengthens
// freely carries nothing, and its forces are what rounding leaves of EA eps.
// So in second order too, whose loads hold them: its forces are those of
// the elastic matrix less the temperature's, as in first order, with the
// geometric part's beside them. One pass over the elements: no matrix is
// built. The geometric part of
// second order is not read: its terms are the axial force N over the length
// or times it (6N / 5L, N / 10, 2NL / 15). In compression below a member's
// Euler load they stay below the section's; in tension they stay below
// EA / L on the translations (for strains below 5/6) but pass 4 EJ / L on
// the rotations beyond N = 30 EJ / L^2, and what they lose there is not
// counted. Nor are the digits of its temperatures that the program does
// not keep (TermicaPersa) where they make forces of note.
std::vector<int> CasiDaRaffinare(const Matrice<double>& X, const Matrice<double>& MN, int n, int colonne, int TipoAnal) {
    const double D = DimensioneModello();
    // The loads: the system's own where nothing is imposed or heated (its
    // restrained rows zero); otherwise those hold what settlements moved
    // there and temperatures stand for.
    const bool termica = TemperatureSeparate();
    const bool imposti = SpostamentiImposti() || termica;
    CarichiVincoli cv(imposti ? n : 0, imposti ? colonne : 0);
    if (imposti) {
        ListaNodi().MatNotiCarichiNodali(cv.MN());
        ListaElementi().AggiungiCarichiElem(cv.MN(), TipoAnal, termica);
        ListaNodi().InserisciVincoli(cv, false);
    }
    const Matrice<double>& carichi = imposti ? cv.MN() : MN;
    // Each kind apart (Scale: forces, moments): what a case can lose of its
    // moments is read against its moments.
    std::vector<Scale> perdita(Indice(colonne)), forze(Indice(colonne)), cifre(Indice(colonne));
    for (int c = 1; c <= colonne; ++c)
        for (int g = 1; g <= n; ++g)
            if (!imposti || !cv.vincolato[Indice(g - 1)]) forze[Indice(c - 1)].NotaForza(g - 1, std::abs(carichi(g, c)));
    for (const auto& el : ListaElementi()) {
        const DatiRigidezza d = el->DatiRigidezzaEl();
        const double L = d.Luce;
        if (!(L > 0)) continue;
        const double ea = std::abs(d.EA) / L, ej = d.tipo == TipoTruss ? 0.0 : std::abs(d.EJ);
        const double t = 12 * ej / (L * L * L), m = 6 * ej / (L * L), r = 4 * ej / L, r2 = 2 * ej / L;
        int gdl[6];
        el->Gdl(gdl);
        for (int c = 1; c <= colonne; ++c) {
            double x[6];
            for (int q = 0; q < 6; ++q) x[q] = X(gdl[q], c);
            const double T = std::abs(x[0]) + std::abs(x[1]) + std::abs(x[3]) + std::abs(x[4]);
            const double R = std::abs(x[2]) + std::abs(x[5]);
            Scale& p = perdita[Indice(c - 1)];
            p.forze = std::max(p.forze, (ea + t) * T + m * R);
            p.momenti = std::max(p.momenti, m * T + r * R);
            double dt[6];
            if (el->CarichiPresenti() && TermicaPersa(*el, c, dt)) {
                Scale& k = cifre[Indice(c - 1)];
                k.forze = std::max({k.forze, ea * std::abs(dt[3]), m * std::abs(dt[2] + dt[5])});
                k.momenti = std::max(k.momenti, r * std::abs(dt[2]) + r2 * std::abs(dt[5]));
            }
            if (d.SvincoliPresenti) continue;
            double dl[6];
            InLocale(x, el->CosBeam, el->SinBeam, dl);
            if (termica) {
                CarichiPropri propri;
                el->CarichiPropriCaso(c, true, propri);
                for (int k = 0; k < 6; ++k) dl[k] -= propri.termica[k];
            }
            const double a = dl[1] - dl[4];
            Scale& f = forze[Indice(c - 1)];
            f.forze = std::max({f.forze, ea * std::abs(dl[3] - dl[0]), std::abs(t * a + m * (dl[2] + dl[5]))});
            f.momenti = std::max({f.momenti, std::abs(m * a + r * dl[2] + r2 * dl[5]), std::abs(m * a + r2 * dl[2] + r * dl[5])});
        }
    }
    std::vector<int> casi;
    for (int c = 1; c <= colonne; ++c) {
        const Scale s = Incrociate(forze[Indice(c - 1)], D);
        const Scale &p = perdita[Indice(c - 1)], &k = cifre[Indice(c - 1)];
        if (Eps * p.forze > SogliaPerdita * s.forze || Eps * p.momenti > SogliaPerdita * s.momenti ||
            k.forze > SogliaCifreTermiche * s.forze || k.momenti > SogliaCifreTermiche * s.momenti)
            casi.push_back(c);
    }
    return casi;
}

} // namespace accuratezza

QString TestoCasiIncerti(const QList<int>& casi, const QList<int>& cifre) {
    QList<int> rigidezze;
    for (int c : casi)
        if (!cifre.contains(c)) rigidezze.append(c);
    auto elenco = [](const QList<int>& l) {
        QStringList numeri;
        for (int c : l) numeri.append(QString::number(c));
        return (l.size() == 1 ? QStringLiteral("Load case ") : QStringLiteral("Load cases ")) +
               numeri.join(QStringLiteral(", ")) + QStringLiteral(" cannot be solved accurately: ");
    };
    QString testo, consiglio;
    if (!rigidezze.isEmpty()) {
        testo = elenco(rigidezze) + QStringLiteral("the members' stiffnesses differ by more than the solver resolves.");
        consiglio = QStringLiteral("A member 1e6 times stiffer than the others is rigid enough. ");
    }
    if (!cifre.isEmpty()) {
        if (!testo.isEmpty()) testo += QStringLiteral("\r\n");
        testo += elenco(cifre) +
                 (cifre.size() == 1 ? QStringLiteral("its answer depends") : QStringLiteral("their answers depend")) +
                 QStringLiteral(" on digits of the imposed displacements, the temperatures or the node coordinates "
                                "that a double cannot hold.");
        consiglio += QStringLiteral("Measure coordinates from a nearer origin and type imposed displacements with "
                                    "fewer digits. ");
    }
    return testo + QStringLiteral("\r\nNo results. ") + consiglio + QStringLiteral("Check data.");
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

bool OltreCaricoDelModo(const Matrice<double>& X, int c, double F) {
    // x'K x element by element from its deformation in two doubles: the
    // stiff members' rigid motions, whose terms swamp the sum taken on the
    // end motions, are not in it. Each local term off by eps of itself
    // twice over (the section's numbers, then the term), the deformation
    // once on either side: 4 eps on the absolute sum bounds it.
    DoppioDoppio energia;
    double limite = 0;
    for (const auto& el : ListaElementi()) {
        int gdl[6];
        el->Gdl(gdl);
        double x[6], zero[6] = {}, d[6], K[6][6];
        for (int q = 0; q < 6; ++q) x[q] = X(gdl[q], c);
        const auto &a = ListaNodi().Item(el->iStart), &b = ListaNodi().Item(el->iEnd);
        Deformazione(CordaDi(a->x, a->y, b->x, b->y, el->Luce), x, zero, nullptr, d);
        el->RigidezzaEndForces(K);
        for (int r = 0; r < 6; ++r)
            for (int q = 0; q < 6; ++q) {
                energia.AggiungiProdotto(d[r] * K[r][q], d[q]);
                limite += std::abs(d[r] * K[r][q] * d[q]);
            }
    }
    const double eK = energia.Valore() + 4 * Eps * limite;
    // x'G x as assembled: G has no stiff terms, its spread is its error.
    Matrice<double> y(X.LBound(1), X.UBound(1), 1, 1);
    for (int g = X.LBound(1); g <= X.UBound(1); ++g) y(g, 1) = X(g, c);
    EnergieElementi geometrica(y, 1);
    ListaElementi().AssemblaMK(geometrica, AnalisiBuckling);
    const double eG = geometrica.Energia(1) * (1 - Deviazioni * geometrica.Incertezza(1));
    return eK < F * eG;
}

namespace {

// y += G x over the elements' blocks as AnalisiBuckling assembles them.
class ProdottoGeometrico : public Blocchi6 {
public:
    ProdottoGeometrico(const std::vector<double>& x, std::vector<double>& y) : x_(x), y_(y) {}
    void AggiungiBlocco6(const int (&gdl)[6], const double (&St)[6][6]) override {
        for (int p = 0; p < 6; ++p) {
            double v = 0;
            for (int q = 0; q < 6; ++q) v += St[p][q] * x_[Indice(gdl[q] - 1)];
            y_[Indice(gdl[p] - 1)] += v;
        }
    }

private:
    const std::vector<double>& x_;
    std::vector<double>& y_;
};

// Inverse iteration's rounds at most, and each solve's corrections in two
// doubles: its Krylov steps leave it within 1e-10, and one correction
// takes it on to what the residual holds.
constexpr int GiriIterazioneInversa = 40;
constexpr int CorrezioniIterazioneInversa = 1;
// The quotient settled to this: the iteration has found its mode.
constexpr double QuozienteFermo = 1e-9;

} // namespace

bool OltreCaricoPerIterazione(SistemaGlobale& MK, double F) {
    const int n = MK.nGdl();
    if (n < 1) return false;
    const std::size_t nn = Indice(n);
    ModelloRaffinato m(n, 0, true);
    ListaNodi().InserisciVincoli(m, false);
    m.Completa({});
    Fattore fattore{MK};
    // K is positive definite (a judged sound model): each solve by Krylov
    // steps that the factor preconditions, which a factor far from K on a
    // few modes does not lead astray.
    fattore.krylov = &m;
    fattore.parziali = true;
    // A start with some of every mode: a fixed scatter, so that a frame's
    // symmetry leaves none out and every run gives the same.
    std::vector<double> x(nn, 0.0), b(nn), y1(nn), y2(nn), bPrima;
    std::uint64_t seme = 0x9E3779B97F4A7C15ull;
    for (int g = 0; g < n; ++g) {
        seme = seme * 6364136223846793005ull + 1442695040888963407ull;
        if (!m.Vincolato(g)) x[Indice(g)] = static_cast<double>(seme >> 11) / 9007199254740992.0 - 0.5;
    }
    Matrice<double> X(1, n, 1, 1);
    double quoziente = std::numeric_limits<double>::quiet_NaN(), scalaPrima = 0;
    for (int giro = 0; giro < GiriIterazioneInversa; ++giro) {
        std::fill(b.begin(), b.end(), 0.0);
        ProdottoGeometrico g(x, b);
        ListaElementi().AssemblaMK(g, AnalisiBuckling);
        for (int q = 0; q < n; ++q)
            if (m.Vincolato(q)) b[Indice(q)] = 0;
        // K's Rayleigh quotient of the last solve y = x * scalaPrima:
        // y'K y / y'G y = y'G x / y'G y.
        if (giro > 0) {
            const double nuovo = autovalori::Prodotto(x.data(), bPrima.data(), n) / (scalaPrima * autovalori::Prodotto(x.data(), b.data(), n));
            const bool fermo = std::abs(nuovo - quoziente) <= QuozienteFermo * std::abs(nuovo);
            quoziente = nuovo;
            if (fermo) break;
        }
        // K y = G x, refined in two doubles from the factor's solve.
        y1 = b;
        std::fill(y2.begin(), y2.end(), 0.0);
        fattore.Risolvi(y1.data(), 1, n);
        for (int c = 0; c < CorrezioniIterazioneInversa; ++c) Correggi(m, fattore, b, y1, y2, 1, {true});
        double massimo = 0;
        for (std::size_t i = 0; i < nn; ++i) massimo = std::max(massimo, std::abs(y1[i] + y2[i]));
        if (!(massimo > 0) || !std::isfinite(massimo)) return false;
        for (std::size_t i = 0; i < nn; ++i) x[i] = (y1[i] + y2[i]) / massimo;
        for (int q = 1; q <= n; ++q) X(q, 1) = x[Indice(q - 1)];
        if (OltreCaricoDelModo(X, 1, F)) return true;
        bPrima.swap(b);
        b.assign(nn, 0.0);
        scalaPrima = massimo;
    }
    return false;
}

} // namespace brumak
