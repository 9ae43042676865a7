#include "solver/Analisi.h"

#include "solver/Accuratezza.h"
#include "solver/Arpack.h"

#include "common/Errori.h"
#include "common/FormatoNumeri.h"
#include "common/Messaggi.h"
#include "common/Unita.h"
#include "model/Modello.h"
#include "model/RigidezzaElemento.h"
#include "model/StatoModello.h"
#include "solver/Buckling.h"
#include "solver/FattoreEsteso.h"
#include "solver/Frequenze.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <QStringList>

namespace brumak {

namespace {

constexpr int Vero = -1; // the flags of the shared state
constexpr int ErrDivisioneZero = 11;

void SegnaFallita() { Stato().AnalisiFallita = Vero; }

// The largest |value| of n doubles; infinity where one is not finite (its
// product with zero is no number). One pass, two values to a register, no
// branch per value.
double MassimoModulo(const double* a, std::size_t n) {
    using Coppia = double __attribute__((vector_size(16)));
    using Bit = long long __attribute__((vector_size(16)));
    const Bit modulo = {0x7FFFFFFFFFFFFFFFLL, 0x7FFFFFFFFFFFFFFFLL};
    Coppia m = {0, 0}, z = {0, 0};
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2) {
        Coppia v;
        std::memcpy(&v, a + i, sizeof v);
        const Coppia av = reinterpret_cast<Coppia>(reinterpret_cast<Bit>(v) & modulo);
        m = m < av ? av : m;
        z += v * 0.0;
    }
    double massimo = std::max(m[0], m[1]), zero = z[0] + z[1];
    if (i < n) {
        massimo = std::max(massimo, std::abs(a[i]));
        zero += a[i] * 0.0;
    }
    return zero == 0 ? massimo : std::numeric_limits<double>::infinity();
}

// Columns 1..colonne of a matrix based at (1, 1), all finite.
bool ColonneFinite(const Matrice<double>& A, int colonne) {
    return std::isfinite(MassimoModulo(A.data(), static_cast<std::size_t>(A.Righe()) * static_cast<std::size_t>(colonne)));
}

// The restraint check failed: the dispatcher's error path follows.
struct VincoliInsufficienti {};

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
    // What the displacements of a judged model keep beyond one double.
    Matrice<double> basso;
    // The loads before the imposed displacements move into them, which a
    // refinement reads: a copy costs less than making them again.
    Matrice<double> carichi;
    AssemblaSistema(sistema, AnalisiLineareStatica, true, &carichi);
    if (!s.AnalisiFallita) {
        s.nSoluzioni = s.nLoadCases;
        TolleranzaPerRaffinamento(sistema);
        bool fattore = sistema.Fattorizza(TipoFattorizzazione::Cholesky).Riuscita;
        if (!fattore) {
            // Cases that only move with their supports need no factor: their
            // answer is that motion, exactly.
            const bool sana = sistema.CinematicaGiudicata() == Cinematica::Sana;
            const bool rigidi = RisolviSenzaFattore(sistema, s.Spost, s.nSoluzioni, basso, !sana);
            if (!rigidi && sana) {
                // A judged sound model's K is positive definite: a negative
                // pivot is rounding, which a stiff member's terms leave where
                // they are eliminated first. A pivoted LU orders the
                // elimination by size; the refinement judges its factor as
                // any other's.
                sistema.AzzeraMK();
                AssemblaSistema(sistema, AnalisiLineareStatica, true, &carichi);
                fattore = !s.AnalisiFallita && sistema.Fattorizza(TipoFattorizzazione::LU).Riuscita;
                if (!fattore && !s.AnalisiFallita) RisolviSenzaFattore(sistema, s.Spost, s.nSoluzioni, basso);
            }
        }
        if (fattore && RisolviSistemaLineare(sistema, s.Spost))
            RaffinaGiudicaCasi(sistema, s.Spost, s.nSoluzioni, AnalisiLineareStatica, basso, &carichi);
    }
    carichi = Matrice<double>();
    // The system needs its loads no more: they move, not copied, before the
    // end forces take their memory.
    s.MN = std::exchange(sistema.MN(), Matrice<double>());
    if (s.AnalisiFallita) return;
    ListaElementi().CalcolaStresses(basso.Allocato() ? &basso : nullptr);
}

void AnalisiBucklingLineare(SistemaGlobale& sistema) {
    auto& s = Stato();
    AssemblaSistema(sistema, AnalisiLineareStatica, true);
    if (s.AnalisiFallita) return;
    // A judged sound model's K takes any positive pivot, as the static
    // solves do: RifiutaModiIncerti below judges what its modes keep.
    TolleranzaPerRaffinamento(sistema);
    const int possibili = SubBrumak::AnalisiBuckling(sistema);
    if (s.AnalisiFallita) return;
    // The factors are quotients of the modes' elastic energy.
    if (RifiutaModiIncerti(sistema, s.Spost, s.nSoluzioni, AnalisiLineareStatica)) return;
    DiciModiConvergenti(s.nSoluzioni, possibili);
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

// Whether K - G (assembled afresh in MK's store, its content lost) has a
// negative eigenvalue by its inertia: a judged model's factor, which took
// any positive pivot, fails on a pivot of rounding too. Others: true (their
// factor's failure with K definite tells it).
bool InerziaOltreCarico(SistemaGlobale& MK) {
    if (MK.CinematicaGiudicata() != Cinematica::Sana) return true;
    MK.AzzeraMK();
    ListaElementi().AssemblaMK(MK, AnalisiSecondoOrdine);
    ListaNodi().InserisciVincoli(MK, false);
    const Inerzia inerzia = MK.ContaAutovaloriNegativi();
    MK.LiberaFattorizzazione();
    return inerzia.Affidabile && inerzia.Negativi > 0;
}

// Of a judged sound model whose K - G has no factor, whether its case is
// past its first buckling load, told by the first mode Linear Buckling
// gives it (in MK's store with K assembled afresh, its content lost; any
// positive pivot, no message, the run's state left as it was): any x with
// x'K x < F x'G x (F the case's amplification) shows K - F G is not
// positive definite, each energy summed element by element in two doubles
// and held off by what rounding the model to double leaves of it. False
// when no mode shows it: nothing tells then.
bool ModoOltreCarico(SistemaGlobale& MK) {
    if (MK.CinematicaGiudicata() != Cinematica::Sana) return false;
    auto& s = Stato();
    // What the buckling run changes, put back however it ends.
    class Ripristino {
    public:
        Ripristino(StatoModello& s, SistemaGlobale& MK)
            : s_(s), MK_(MK), messaggi_(InstallaServizioMessaggi(nullptr)), spost_(std::move(s.Spost)),
              autovalori_(s.Autovalori), tolleranza_(MK.TolleranzaPivotCorrente()), tipo_(s.TipoAnalisi),
              caso_(s.iLoadCaseBuckling), modi_(s.nModiBuckling), soluzioni_(s.nSoluzioni),
              coppie_(s.CoppieRaffinate), fallita_(s.AnalisiFallita) {}
        Ripristino(const Ripristino&) = delete;
        Ripristino& operator=(const Ripristino&) = delete;
        ~Ripristino() {
            InstallaServizioMessaggi(messaggi_);
            s_.Spost = std::move(spost_);
            s_.Autovalori = std::move(autovalori_);
            s_.TipoAnalisi = tipo_, s_.iLoadCaseBuckling = caso_, s_.nModiBuckling = modi_;
            s_.nSoluzioni = soluzioni_, s_.CoppieRaffinate = coppie_, s_.AnalisiFallita = fallita_;
            MK_.ImpostaTolleranzaPivot(tolleranza_);
            MK_.LiberaFattorizzazione();
        }

    private:
        StatoModello& s_;
        SistemaGlobale& MK_;
        ServizioMessaggi* messaggi_;
        Matrice<double> spost_;
        Vettore<double> autovalori_;
        double tolleranza_;
        int tipo_, caso_, modi_, soluzioni_, coppie_, fallita_;
    } ripristino(s, MK);
    ImpostazioniPDelta pd;
    pd.PDeltaQ2Ordine = s.PDeltaQ2Ordine;
    pd.FattoreQ2Ordine = s.FattoreQ2Ordine;
    const double F = FattoreMKGeo(AnalisiSecondoOrdine, pd);
    s.TipoAnalisi = AnalisiBuckling;
    s.iLoadCaseBuckling = s.iLoadCaseSecondoOrdine;
    s.nModiBuckling = 1;
    s.AnalisiFallita = 0;
    MK.ImpostaTolleranzaPivot(TolleranzaPivotRaffinata);
    bool mostrato = false;
    try {
        MK.AzzeraMK();
        ListaElementi().AssemblaMK(MK, AnalisiLineareStatica);
        ListaNodi().InserisciVincoli(MK, false);
        SubBrumak::AnalisiBuckling(MK);
        mostrato = !s.AnalisiFallita && s.nSoluzioni >= 1 && OltreCaricoDelModo(s.Spost, 1, F);
    } catch (const std::exception&) {
    }
    if (mostrato) return true;
    // A stiff member may leave K's factor so far from K that the run's
    // first mode is another: inverse iteration with refined solves finds it.
    // K's factor as the static took it: Cholesky, or where a pivot of
    // rounding came out negative, pivoted LU.
    s.AnalisiFallita = 0;
    try {
        bool fattore = false;
        for (const auto tipo : {TipoFattorizzazione::Cholesky, TipoFattorizzazione::LU}) {
            MK.AzzeraMK();
            ListaElementi().AssemblaMK(MK, AnalisiLineareStatica);
            ListaNodi().InserisciVincoli(MK, false);
            if ((fattore = MK.Fattorizza(tipo).Riuscita)) break;
        }
        return fattore && OltreCaricoPerIterazione(MK, F);
    } catch (const std::exception&) {
        return false;
    }
}

// Of a judged sound model whose K - G the factor in double does not
// resolve (it failed, or its refinement did not converge): K - G afresh
// from each element's matrix in extended precision (FattoreEsteso), which
// keeps the soft members' terms beside a stiff one's. Where its pivots'
// signs stand above their rounding they tell whether the case is past its
// first buckling load; below it, its solves start and precondition the
// refinement, which judges the cases as before (its messages its own).
// The system is assembled afresh: a failed factor took K - G's place.
enum class EsitoEsteso { NonDice, Oltre, Risolto, Rifiutato };
EsitoEsteso SecondoOrdineEsteso(SistemaGlobale& sistema, Matrice<double>& basso) {
    if (sistema.CinematicaGiudicata() != Cinematica::Sana) return EsitoEsteso::NonDice;
    auto& s = Stato();
    const int fallita = s.AnalisiFallita;
    s.AnalisiFallita = 0;
    sistema.AzzeraMK();
    AssemblaSistema(sistema, AnalisiSecondoOrdine, true);
    FattoreEsteso fattore;
    if (s.AnalisiFallita || !fattore.Costruisci(AnalisiSecondoOrdine, sistema) || !fattore.Conta().Affidabile) {
        s.AnalisiFallita = fallita;
        return EsitoEsteso::NonDice;
    }
    if (fattore.Conta().Negativi > 0) {
        s.AnalisiFallita = fallita;
        return EsitoEsteso::Oltre;
    }
    s.Spost = sistema.MN();
    fattore.Risolvi(&s.Spost(1, 1), s.nSoluzioni, {});
    return RaffinaGiudicaCasi(sistema, s.Spost, s.nSoluzioni, AnalisiSecondoOrdine, basso, nullptr, &fattore)
               ? EsitoEsteso::Rifiutato
               : EsitoEsteso::Risolto;
}

// Messages held back until second order's verdict is known: a load past
// its first buckling load says so in their place.
struct Tenuta {
    QString testo;
    int stile;
    QString titolo;
};
using Tenute = std::vector<Tenuta>;

// Runs passo with the notices it gives held back, and returns them.
template <class Passo> Tenute Trattenendo(Passo&& passo) {
    Tenute tenute;
    NotiziePerDopo trattenute([&tenute](const QString& t, int stile, const QString& titolo) {
        tenute.push_back({t, stile, titolo});
    });
    passo();
    return tenute;
}

// What a second-order run comes to, and what the user reads of it.
struct Verdetto2Ordine {
    enum { Risolto, Oltre, Nominati, SenzaFattore } esito;
    Tenute messaggi; // of Risolto and Nominati
};

// The verdict on a judged sound model whose K - G the double's factor does
// not resolve: its refinement named cases (prime, the notices it held
// back), or it has no factor (no prime). The factor in extended precision
// at once: its inertia tells a load past buckling, and its solves resolve
// one below, its refinement's notices standing in place of the first's.
// Where it tells nothing, or its refinement names cases, the first
// buckling mode may still show the load past: its inertia is that of the
// element matrices in double, which a stiff member leaves some 1 % off on
// the soft members' buckling. Otherwise the cases stand named, or a model
// with no factor is refused for its contrast.
Verdetto2Ordine SecondoOrdineNonRisolto(SistemaGlobale& sistema, Matrice<double>& basso, std::optional<Tenute> prime) {
    EsitoEsteso esteso = EsitoEsteso::NonDice;
    Tenute proprie = Trattenendo([&] { esteso = SecondoOrdineEsteso(sistema, basso); });
    if (esteso == EsitoEsteso::Risolto) return {Verdetto2Ordine::Risolto, std::move(proprie)};
    if (esteso == EsitoEsteso::Oltre || ModoOltreCarico(sistema)) return {Verdetto2Ordine::Oltre, {}};
    if (esteso == EsitoEsteso::Rifiutato) return {Verdetto2Ordine::Nominati, std::move(proprie)};
    if (prime) return {Verdetto2Ordine::Nominati, std::move(*prime)};
    return {Verdetto2Ordine::SenzaFattore, {}};
}

// K - G of the axial forces of iLoadCaseSecondoOrdine, every load case with
// one factorisation; no iteration. Below the case's first buckling load
// K - G is positive definite: its Cholesky factorisation both proves that
// and solves. When it fails the case is past that load, unless K alone is
// not positive definite either (a mechanism): either way no results. A
// judged sound model's K - G may fail on its contrast as well, or come out
// of its factor with pivots of rounding all positive past that load (its
// refinement then names cases): SecondoOrdineNonRisolto decides.
void AnalisiSecondoOrdineLineare(SistemaGlobale& sistema) {
    auto& s = Stato();
    ListaElementi().ReazioniIncastroPerfetto2Ordine();
    AssemblaSistema(sistema, AnalisiSecondoOrdine, true);
    Matrice<double> basso;
    s.nSoluzioni = s.nLoadCases;
    bool risolto = false;
    if (!s.AnalisiFallita) {
        // A judged sound model takes any positive pivot, as the linear
        // static does: the refinement tells whether the factor resolves
        // K - G. A load past the first buckling load leaves a negative one.
        TolleranzaPerRaffinamento(sistema);
        const bool giudicata = sistema.CinematicaGiudicata() == Cinematica::Sana;
        std::optional<Verdetto2Ordine> verdetto;
        if (sistema.Fattorizza(TipoFattorizzazione::Cholesky).Riuscita) {
            const auto risolvi = [&] {
                risolto = RisolviSistemaLineare(sistema, s.Spost) &&
                          !RaffinaGiudicaCasi(sistema, s.Spost, s.nSoluzioni, AnalisiSecondoOrdine, basso);
            };
            if (!giudicata) {
                risolvi();
            } else {
                Tenute prime = Trattenendo(risolvi);
                if (!risolto && s.AnalisiFallita)
                    verdetto = SecondoOrdineNonRisolto(sistema, basso, std::move(prime));
                else
                    verdetto = Verdetto2Ordine{risolto ? Verdetto2Ordine::Risolto : Verdetto2Ordine::Nominati,
                                               std::move(prime)};
            }
        } else if (RigidezzaElasticaDefinita(sistema) && InerziaOltreCarico(sistema)) {
            // K definite and K - G's inertia in double counting a negative
            // eigenvalue reliably (any model not judged: its factor's
            // failure with K definite).
            verdetto = Verdetto2Ordine{Verdetto2Ordine::Oltre, {}};
        } else {
            verdetto = SecondoOrdineNonRisolto(sistema, basso, std::nullopt);
        }
        if (verdetto) {
            switch (verdetto->esito) {
            case Verdetto2Ordine::Oltre:
                MsgBox(TestoOltreCaricoCritico(s.iLoadCaseSecondoOrdine), vbCritical);
                SegnaFallita();
                break;
            case Verdetto2Ordine::SenzaFattore:
                RiferisciSenzaFattore(sistema);
                break;
            case Verdetto2Ordine::Risolto:
            case Verdetto2Ordine::Nominati:
                for (const Tenuta& t : verdetto->messaggi) MsgBox(t.testo, t.stile, t.titolo);
                break;
            }
            risolto = verdetto->esito == Verdetto2Ordine::Risolto;
        }
    }
    s.MN = std::exchange(sistema.MN(), Matrice<double>());
    if (!risolto || s.AnalisiFallita) return;
    ListaElementi().CalcolaStresses(basso.Allocato() ? &basso : nullptr);
}

// K (or K - G with the frequency P-delta option) and the lumped masses.
void AnalisiFrequenzeNaturali(SistemaGlobale& sistema) {
    AssemblaSistema(sistema, AnalisiFrequenze, true);
    // A judged sound model's factor takes any positive pivot, as the static
    // solves do: a rigid member leaves the sway's pivot some 1e-14 of its
    // column, a frequency known to some 1e-3. RifiutaModiIncerti below
    // judges what the modes keep; the count still proves them all.
    TolleranzaPerRaffinamento(sistema);
    const int possibili = SubBrumak::AnalisiFrequenze(sistema);
    if (Stato().AnalisiFallita) return;
    // The squared frequencies are quotients of the modes' strain energy.
    if (RifiutaModiIncerti(sistema, Stato().Spost, Stato().nSoluzioni, AnalisiFrequenze)) return;
    DiciModiConvergenti(Stato().nSoluzioni, possibili);
    ListaElementi().CalcolaStresses();
    // The listing shows no frequency that the run then refuses.
    if (ControllaRisultatiFiniti()) return;
    if (MostraListaAnalisi()) MostraListaAnalisi()(AnalisiFrequenze, Vettore<double>(), Vettore<double>());
}

} // namespace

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

void AssemblaSistema(SistemaGlobale& MK, int TipoAnal, bool InserisciVincoli, Matrice<double>* carichi) {
    ListaElementi().AssemblaMK(MK, TipoAnal);
    // Nodal loads are assigned, so they go in before the span loads are added.
    ListaNodi().MatNotiCarichiNodali(MK.MN());
    ListaElementi().AggiungiCarichiElem(MK.MN(), TipoAnal);
    if (carichi && std::any_of(ListaNodi().begin(), ListaNodi().end(), [](const NodoPtr& p) {
            return p->DistorsioneX != 0 || p->DistorsioneY != 0 || p->DistorsioneR != 0;
        }))
        *carichi = MK.MN();
    // Imposed displacements read the stiffness columns that the restraints clear.
    ListaNodi().AggiungiDistorsioni(MK);
    if (!InserisciVincoli) return;
    ListaNodi().InserisciVincoli(MK, false);
    const int tipo = Stato().TipoAnalisi;
    if (TipoAnal != AnalisiFrequenze && (tipo == AnalisiLineareStatica || tipo == AnalisiSecondoOrdine) &&
        RifiutaCarichiFuoriScala(MK))
        return;
    ControllaSingolarita(MK);
}

QString TestoCarichiFuoriScala(int g, int caso) {
    static const char* const direzioni[3] = {" FX", " FY", " M"};
    return QStringLiteral("Loads out of range: the load at Node ") + QString::number((g + 2) / 3) +
           QLatin1String(direzioni[(g - 1) % 3]) + QStringLiteral(" in Loadcase ") + QString::number(caso) +
           QStringLiteral(" (its nodal and span loads and the imposed displacements beside it) is beyond "
                          "what the solve can hold !!\r\nNo results.\r\n") +
           QString::fromLatin1(MsgControllaDatiModello);
}

bool RifiutaCarichiFuoriScala(const SistemaGlobale& MK) {
    // A load within 2^10 of the largest double leaves no room for the sums
    // of a row's products that the solve, its residuals and the end forces
    // make of it: its displacements times a stiff member's terms pass the
    // largest double, and the case would read as unresolved.
    constexpr double limite = 0x1p-10 * std::numeric_limits<double>::max();
    const Matrice<double>& MN = MK.MN();
    const int casi = MN.Allocato() ? MN.Colonne() : 0;
    if (casi == 0 || (MN.LBound(1) == 1 && MN.LBound(2) == 1 &&
                      MassimoModulo(MN.data(), static_cast<std::size_t>(MN.Righe()) * static_cast<std::size_t>(casi)) <
                          limite))
        return false;
    for (int k = MN.LBound(2); k <= MN.UBound(2); ++k)
        for (int g = MN.LBound(1); g <= MN.UBound(1); ++g)
            if (!(std::abs(MN(g, k)) < limite)) {
                MsgBox(TestoCarichiFuoriScala(g, k - MN.LBound(2) + 1), vbCritical);
                SegnaFallita();
                return true;
            }
    return false;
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

bool RigidezzaElasticaDefinita(SistemaGlobale& MK) {
    // A mechanism's K has no positive definite factor, whatever the
    // rounding of a stiff member's terms lets through.
    if (MK.CinematicaGiudicata() == Cinematica::Meccanismo) return false;
    // The failed factor took MK's place: K is assembled afresh (the loads
    // are of no more use).
    MK.AzzeraMK();
    ListaElementi().AssemblaMK(MK, AnalisiLineareStatica);
    ListaNodi().InserisciVincoli(MK, false);
    // K - G of a judged model took any positive pivot: its failure tells a
    // load past the first buckling load only where K's own pivots stand
    // above their rounding.
    const double tolleranza = MK.TolleranzaPivotCorrente();
    if (MK.CinematicaGiudicata() == Cinematica::Sana)
        MK.ImpostaTolleranzaPivot(std::max(tolleranza, SistemaGlobale::TolleranzaPivotRisolta));
    const bool definita = MK.Fattorizza(TipoFattorizzazione::Cholesky).Riuscita;
    MK.ImpostaTolleranzaPivot(tolleranza);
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

namespace {

// Where a result column is named: the load case of a static run, the mode
// of the others (the spectral combination after the modes).
QString TestoColonna(int k) {
    const auto& s = Stato();
    if (s.TipoAnalisi != AnalisiBuckling && s.TipoAnalisi != AnalisiFrequenze && s.TipoAnalisi != AnalisiSpettrale)
        return QStringLiteral(" in Loadcase ") + QString::number(k);
    if (s.TipoAnalisi == AnalisiSpettrale && k > s.nModi) return QStringLiteral(" in the SRSS combination");
    return QStringLiteral(" in Mode ") + QString::number(k);
}

// As the restraints are put in: a node that no beam reaches has no
// rotational stiffness.
bool GdlVincolato(const Nodo& n, int j) {
    return j == 0 ? n.Dx == 1 : j == 1 ? n.Dy == 1 : n.r == 1 || !n.AlmenoUnBeam;
}

// The first displacement that is not finite in the message's order (case,
// node, DX DY rotation), free freedoms first: a case whose loads overflow
// is no number anywhere, its supports included.
QString PrimoSpostamentoNonFinito(const Matrice<double>& Spost, int colonne) {
    static const char* const spostamenti[3] = {" displacement DX", " displacement DY", " rotation"};
    for (const bool ancheVincolati : {false, true})
        for (int k = 1; k <= colonne; ++k)
            for (const auto& n : ListaNodi())
                for (int j = 0; j < 3; ++j) {
                    const int g = 3 * (n->iNodo - 1) + 1 + j;
                    if (g <= Spost.UBound(1) && !std::isfinite(Spost(g, k)) && (ancheVincolati || !GdlVincolato(*n, j)))
                        return QStringLiteral("Node ") + QString::number(n->iNodo) + QLatin1String(spostamenti[j]) +
                               TestoColonna(k);
                }
    return {};
}

// The first support reaction that is not finite: the elements' end forces
// at the node less its load, a sum that may overflow on its own.
QString PrimaReazioneNonFinita(int casi) {
    static const char* const reazioni[3] = {" reaction FX", " reaction FY", " reaction M"};
    const auto& nodi = ListaNodi();
    std::vector<double> R;
    for (int k = 1; k <= casi; ++k) {
        R.assign(3 * static_cast<std::size_t>(nodi.Count()), 0.0);
        for (const auto& n : nodi) {
            const CaricoNodale q = n->CaricoLetto(k);
            const std::size_t g = 3 * static_cast<std::size_t>(n->iNodo - 1);
            R[g] = -q.Fx, R[g + 1] = -q.Fy, R[g + 2] = -q.M;
        }
        for (const auto& el : ListaElementi()) {
            const auto& F = el->ForzeEstremo();
            if (!F.Allocato() || F.UBound(2) < k) continue;
            for (const int e : {0, 1}) {
                const double N = F(1 + 3 * e, k), V = F(2 + 3 * e, k);
                const std::size_t g = 3 * static_cast<std::size_t>((e ? el->iEnd : el->iStart) - 1);
                R[g] += el->CosBeam * N - el->SinBeam * V;
                R[g + 1] += el->SinBeam * N + el->CosBeam * V;
                R[g + 2] += F(3 + 3 * e, k);
            }
        }
        for (const auto& n : nodi) {
            const int vincoli[3] = {n->Dx, n->Dy, n->r};
            for (int j = 0; j < 3; ++j)
                if (vincoli[j] == 1 && !std::isfinite(R[3 * static_cast<std::size_t>(n->iNodo - 1) + j]))
                    return QStringLiteral("Node ") + QString::number(n->iNodo) + QLatin1String(reazioni[j]) +
                           TestoColonna(k);
        }
    }
    return {};
}

// The first result that is not finite, named; empty when all are. Each
// kind is read once, as it is stored; a message is made only of what is
// found.
QString PrimoNonFinito(bool soloSpostamenti) {
    auto& s = Stato();
    const auto& elementi = ListaElementi();
    const bool modale = s.TipoAnalisi == AnalisiBuckling || s.TipoAnalisi == AnalisiFrequenze;
    if (modale && s.Autovalori.Allocato())
        for (int k = s.Autovalori.LBound(); k <= std::min(s.nSoluzioni, s.Autovalori.UBound()); ++k)
            if (!std::isfinite(s.Autovalori(k)))
                return QStringLiteral("Mode ") + QString::number(k) +
                       (s.TipoAnalisi == AnalisiBuckling ? QStringLiteral(" load factor") : QStringLiteral(" frequency"));
    const auto& Spost = s.Spost;
    if (Spost.Allocato()) {
        const int colonne = std::max(0, std::min(s.nSoluzioni, Spost.UBound(2)));
        if (Spost.LBound(1) != 1 || Spost.LBound(2) != 1 || !ColonneFinite(Spost, colonne)) {
            QString dove = PrimoSpostamentoNonFinito(Spost, colonne);
            if (!dove.isEmpty()) return dove;
        }
    }
    if (soloSpostamenti) return {};
    static const char* const forze[6] = {"N1", "V1", "M1", "N2", "V2", "M2"};
    // The largest end force, for the reactions' bound below.
    double massimaForza = 0;
    for (const auto& el : elementi) {
        const auto& F = el->ForzeEstremo();
        if (!F.Allocato()) continue;
        const int colonne = std::max(0, std::min(s.nSoluzioni, F.UBound(2)));
        const double m = F.LBound(1) == 1 && F.LBound(2) == 1 && F.Righe() == 6
                             ? MassimoModulo(F.data(), 6 * static_cast<std::size_t>(colonne))
                             : std::numeric_limits<double>::infinity();
        massimaForza = std::max(massimaForza, m);
        if (std::isfinite(m)) continue;
        for (int k = 1; k <= colonne; ++k)
            for (int i = 1; i <= 6; ++i)
                if (!std::isfinite(F(i, k)))
                    return QStringLiteral("Element ") + QString::number(el->iElemento) +
                           QStringLiteral(" end force ") + QLatin1String(forze[i - 1]) + TestoColonna(k);
    }
    if (s.TipoAnalisi == AnalisiLineareStatica || s.TipoAnalisi == AnalisiSecondoOrdine) {
        // A reaction adds at most every element's |N| + |V| (or |M|) to its
        // load: below this bound no sum can overflow, and none is made.
        const int casi = std::min(s.nSoluzioni, s.nLoadCases);
        double carico = 0;
        for (const auto& n : ListaNodi())
            for (int k = 1; k <= casi; ++k) {
                const CaricoNodale q = n->CaricoLetto(k);
                carico = std::max({carico, std::abs(q.Fx), std::abs(q.Fy), std::abs(q.M)});
            }
        const double limite = std::numeric_limits<double>::max() / 4;
        if (!(carico <= limite && massimaForza <= limite / (elementi.Count() + 1))) {
            QString dove = PrimaReazioneNonFinita(casi);
            if (!dove.isEmpty()) return dove;
        }
    }
    // The buckling file keeps its cases' axial forces in single precision.
    if (s.TipoAnalisi == AnalisiBuckling)
        for (const auto& el : elementi) {
            const auto& N = el->ForzeAssialiInstab();
            if (!N.Allocato()) continue;
            for (int k = 1; k <= std::min(s.nLoadCases, N.UBound(2)); ++k)
                for (int i = 1; i <= 2; ++i)
                    if (!std::isfinite(N(i, k)))
                        return QStringLiteral("Element ") + QString::number(el->iElemento) +
                               QStringLiteral(" axial force ") + QLatin1String(i == 1 ? "N1" : "N2") +
                               QStringLiteral(" in Loadcase ") + QString::number(k);
        }
    return {};
}

} // namespace

QString TestoRisultatoNonFinito(const QString& dove) {
    return QStringLiteral("Results are not finite numbers: ") + dove + QStringLiteral(" !!\r\nNo results.\r\n") +
           QString::fromLatin1(MsgControllaDatiModello);
}

bool ControllaRisultatiFiniti(bool soloSpostamenti) {
    const QString dove = PrimoNonFinito(soloSpostamenti);
    if (dove.isEmpty()) return false;
    MsgBox(TestoRisultatoNonFinito(dove), vbCritical);
    SegnaFallita();
    return true;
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
            if (!s.AnalisiFallita) ListaElementi().CalcolaStresses();
            break;
        default:
            break;
        }
        // A frequency run checked its results before its listing.
        if (!s.AnalisiFallita && (s.TipoAnalisi == AnalisiFrequenze || !ControllaRisultatiFiniti()))
            ControllaSpostamenti();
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
