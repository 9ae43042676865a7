#include "solver/Frequenze.h"

#include "common/Errori.h"
#include "common/Interpolazione.h"
#include "common/Messaggi.h"
#include "model/Modello.h"
#include "model/Property.h"
#include "model/StatoModello.h"
#include "solver/Analisi.h"
#include "solver/Arpack.h"
#include "solver/Buckling.h"
#include "solver/SistemaGlobale.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

namespace brumak {

VisualizzatoreLista& MostraListaAnalisi() {
    static VisualizzatoreLista v;
    return v;
}

namespace SubBrumak {

namespace {

constexpr int Vero = -1;
constexpr int ErrOggettoMancante = 91;
constexpr double SogliaCarichi = 1e7;

void SegnaFallita() { Stato().AnalisiFallita = Vero; }

int GdlX(const Nodo& n) { return 3 * n.iNodo - 2; }
int GdlY(const Nodo& n) { return 3 * n.iNodo - 1; }

void AggiungiMassa(Vettore<double>& M, const Nodo& n, double mx, double my) {
    if (n.Dx == 0) M(GdlX(n)) += mx;
    if (n.Dy == 0) M(GdlY(n)) += my;
}

// A freedom whose mass, scaled, is still no number: the node's own mass
// and its members' densities, named.
QString TestoMassaFuoriScala(int g) {
    return QStringLiteral("Masses out of range: Node ") + QString::number((g + 2) / 3) +
           (g % 3 == 1 ? QStringLiteral(" mass in X") : QStringLiteral(" mass in Y")) +
           QStringLiteral(" (its own and its members' densities) !!\r\nNo results.\r\n") +
           QString::fromLatin1(MsgControllaDatiModello);
}

// The mass input whose exponent is the largest: a node's mass or a
// property's density (times its members' area and half length).
QString MassaMaggiore() {
    QString nome;
    int massimo = std::numeric_limits<int>::min();
    auto conta = [&](double v, int altri, const QString& n) {
        if (v == 0 || !std::isfinite(v) || std::ilogb(v) + altri <= massimo) return;
        massimo = std::ilogb(v) + altri;
        nome = n;
    };
    for (const auto& el : ListaElementi()) {
        const auto prop = el->PropertyEl();
        if (!prop || prop->Area == 0 || el->Luce == 0) continue;
        conta(prop->Density, std::ilogb(prop->Area) + std::ilogb(el->Luce) - 1,
              QStringLiteral("Property ") + QString::number(prop->iProp) + QStringLiteral(" density = ") +
                  QString::number(prop->Density, 'E', 4));
    }
    for (const auto& n : ListaNodi()) {
        conta(n->MassX, 0, QStringLiteral("Node ") + QString::number(n->iNodo) + QStringLiteral(" mass in X = ") +
                               QString::number(n->MassX, 'E', 4));
        conta(n->MassY, 0, QStringLiteral("Node ") + QString::number(n->iNodo) + QStringLiteral(" mass in Y = ") +
                               QString::number(n->MassY, 'E', 4));
    }
    return nome;
}

} // namespace

void AssemblaMasse(Vettore<double>& M, int nGdl, int esponente) {
    M.ReDim(1, nGdl);
    const auto& nodi = ListaNodi();
    for (const auto& el : ListaElementi()) {
        const auto prop = el->PropertyEl();
        if (!prop) throw ErroreNumerato(ErrOggettoMancante, QStringLiteral("Object variable not set"));
        const double m = prop->Area * std::ldexp(prop->Density, -esponente) * el->Luce / 2;
        AggiungiMassa(M, *nodi.Item(el->iStart), m, m);
        AggiungiMassa(M, *nodi.Item(el->iEnd), m, m);
    }
    for (const auto& n : nodi)
        AggiungiMassa(M, *n, std::ldexp(n->MassX, -esponente), std::ldexp(n->MassY, -esponente));
}

int EsponenteMasse() {
    // The binary exponents of the largest and the smallest mass a node or a
    // member's half brings, from their factors' exponents: a product itself
    // may overflow.
    constexpr int nessuno = std::numeric_limits<int>::min();
    int massimo = nessuno, minimo = std::numeric_limits<int>::max();
    auto conta = [&](int e) {
        if (e == nessuno) return;
        massimo = std::max(massimo, e);
        minimo = std::min(minimo, e);
    };
    auto esponente = [](double v) { return v != 0 && std::isfinite(v) ? std::ilogb(v) : nessuno; };
    for (const auto& el : ListaElementi()) {
        const auto prop = el->PropertyEl();
        if (!prop) continue;
        const int a = esponente(prop->Area), d = esponente(prop->Density), l = esponente(el->Luce);
        if (a != nessuno && d != nessuno && l != nessuno) conta(a + d + l - 1);
    }
    for (const auto& n : ListaNodi()) {
        conta(esponente(n->MassX));
        conta(esponente(n->MassY));
    }
    if (massimo == nessuno || (massimo <= EsponenteMasseDiretto && minimo >= -EsponenteMasseDiretto)) return 0;
    // The middle of their range, even, so that the square root of its power
    // of two is one too.
    const int medio = (massimo + minimo) >> 1;
    return medio - (medio & 1);
}

int AnalisiFrequenze(SistemaGlobale& MK) {
    auto& s = Stato();
    const int nGdl = MK.nGdl();
    // The eigen solve works on the masses divided by a power of two, exact.
    const int esponente = EsponenteMasse();
    Vettore<double> M;
    AssemblaMasse(M, nGdl, esponente);
    for (int g = 1; g <= nGdl; ++g)
        if (!std::isfinite(M(g))) {
            MsgBox(TestoMassaFuoriScala(g), vbCritical);
            SegnaFallita();
            return 0;
        }

    const std::vector<int> gdl = RiduciGdlVincolati(MK);
    const int nR = static_cast<int>(gdl.size());
    int nMasse = 0;
    for (int g : gdl)
        if (M(g) > 0) ++nMasse;
    if (nMasse == 0) {
        MsgBox(QString::fromLatin1(MsgNessunaMassa), vbCritical);
        SegnaFallita();
        return 0;
    }

    std::vector<double> Bdiag(static_cast<std::size_t>(nGdl));
    for (int i = 1; i <= nGdl; ++i) Bdiag[static_cast<std::size_t>(i - 1)] = M(i);
    // K - sigma M in K's own store: K is read once, for its kept terms.
    ProblemaBanda P(MK, std::move(Bdiag), gdl, &MK);
    int nModi = s.nModi;
    double sigma = 0;
    int info = 0, nTrovati = 0, mancanti = 0;
    Vettore<double> lambda;
    Matrice<double> V;
    // No positive definite factor at the shift 0: a mechanism has none,
    // whatever its axial forces, and is told by K alone. With P-delta and K
    // sound, K - G is past the first buckling load of its case: a negative
    // eigenvalue, no frequency.
    enum class Esito { Nessuno, Meccanismo, OltreCaricoCritico };
    auto senzaFattore = [&] {
        if (!RigidezzaElasticaDefinita(MK)) return Esito::Meccanismo;
        return s.PDeltaFrequenze == 1 ? Esito::OltreCaricoCritico : Esito::Nessuno;
    };
    Esito esito = Esito::Nessuno;
    StatoAutovalori stato;
    s.CoppieRaffinate = 0;
    try {
        CalcolaAutovaloriArpack(nMasse, nR, nModi, P, stato, lambda, V, sigma, 3, info, nTrovati, &mancanti);
        s.CoppieRaffinate = stato.Raffinate;
    } catch (const std::runtime_error&) {
        // The one-mass solve found no positive definite stiffness; any other
        // failure of a sound K goes on to the dispatcher.
        esito = senzaFattore();
        if (esito == Esito::Nessuno) throw;
    }
    // Without P-delta the solve's own factor was of K: a mechanism either way.
    if (esito == Esito::Nessuno && info == CodiceMatriceSingolare)
        esito = senzaFattore() == Esito::OltreCaricoCritico ? Esito::OltreCaricoCritico : Esito::Meccanismo;
    if (esito == Esito::Meccanismo) {
        RiferisciSenzaFattore(MK);
        return 0;
    }
    if (esito == Esito::OltreCaricoCritico) {
        // No frequency: what a negative eigenvalue returned by the solver gives.
        MsgBox(QString::fromLatin1(MsgPremiOK), vbInformation);
        throw std::domain_error("negative eigenvalue");
    }
    if (info == CodiceNonFinito) {
        MsgBox(QString::fromLatin1(MsgAutovaloriFuoriScala), vbCritical);
        SegnaFallita();
        return 0;
    }
    if (info != 0) {
        // A mechanism that only rounding held (no axial force where it moves),
        // or a sound model whose stiff members leave its modes too few digits
        // to converge or be counted: told what the model is, not the driver's code.
        if (MK.CinematicaGiudicata() != Cinematica::NonGiudicata) {
            RiferisciSenzaFattore(MK);
            return 0;
        }
        MessaggioErroreArpack(info, mancanti);
        SegnaFallita();
        return 0;
    }

    // Fewer modes than asked and the masses allow (a run that found no more
    // within its retries): said by the caller with buckling's message, never
    // silently.
    const int possibili = std::min(s.nModi, nMasse);
    // Masses so far apart that the light ones' shifts times the heavy ones
    // pass the largest double leave the light masses' modes unresolved.
    if (esponente != 0 && nTrovati < possibili)
        MsgBox(QStringLiteral("Masses out of range: ") + MassaMaggiore() +
                   QStringLiteral(" outweighs the other masses by more than the eigen solve resolves."),
               vbExclamation);

    try {
        s.nModi = nTrovati;
        s.nSoluzioni = nTrovati;
        s.Autovalori.ReDim(1, nTrovati);
        for (int i = 1; i <= nTrovati; ++i) {
            // A negative eigenvalue has no frequency: K was not positive (P-delta beyond buckling).
            if (!(lambda(i) >= 0)) throw std::domain_error("negative eigenvalue");
            s.Autovalori(i) = std::ldexp(std::sqrt(lambda(i)), -esponente / 2) / 2 / std::numbers::pi;
        }
        EspandiAutovettori(V, nTrovati, nGdl, gdl);
        s.Spost = std::move(V);
        if (s.DirezionePartecipazione.Allocato() && s.DirezionePartecipazione(1) > 0) {
            // The ratios are the same of the scaled masses and their modes,
            // and keep their range there.
            Vettore<double> L;
            CalcolaPartecipazione(M, nGdl, s.DirezionePartecipazione, L, s.PartecipazioneFrequenze);
        } else {
            // Not asked: one ratio per mode all the same, zero, so that the
            // result file keeps its record per mode and no earlier run's
            // ratios stand beside these modes.
            s.PartecipazioneFrequenze.ReDim(1, nTrovati);
        }
        if (esponente != 0)
            for (int k = 1; k <= nTrovati; ++k)
                for (int g = 1; g <= nGdl; ++g) s.Spost(g, k) = std::ldexp(s.Spost(g, k), -esponente / 2);
    } catch (...) {
        MsgBox(QString::fromLatin1(MsgPremiOK), vbInformation);
        throw;
    }
    return possibili;
}

void CalcolaFattoriModali(const Vettore<double>& M, const Vettore<double>& d, Vettore<double>& L,
                          Vettore<double>& r, Vettore<double>& Mr, int n) {
    const auto& s = Stato();
    const double modulo = std::hypot(d(2), d(3));
    if (!(modulo > 0)) throw std::invalid_argument("null direction vector");
    const double ux = d(2) / modulo, uy = d(3) / modulo;
    r.ReDim(1, n);
    Mr.ReDim(1, n);
    for (int i = 1; i + 2 <= n; i += 3) {
        r(i) = ux;
        r(i + 1) = uy;
    }
    for (int i = 1; i <= n; ++i) Mr(i) = r(i) * M(i);
    L.ReDim(1, std::max(s.nModi, 0));
    for (int k = 1; k <= s.nModi; ++k) {
        double v = 0;
        for (int i = 1; i <= n; ++i)
            if (Mr(i) != 0) v += Mr(i) * s.Spost(i, k);
        L(k) = v;
    }
}

void CalcolaPartecipazione(const Vettore<double>& M, int n, const Vettore<double>& d, Vettore<double>& L,
                           Vettore<double>& P) {
    const auto& s = Stato();
    Vettore<double> r, Mr;
    CalcolaFattoriModali(M, d, L, r, Mr, n);
    double Mtot = 0;
    for (int i = 1; i <= n; ++i) Mtot += Mr(i) * r(i);
    P.ReDim(1, std::max(s.nModi, 0));
    // No mass in the direction: nothing to share out (every L is 0 too).
    for (int k = 1; k <= s.nModi; ++k) P(k) = Mtot > 0 ? L(k) * L(k) / Mtot : 0.0;
}

void InterpolaSpettroModi() {
    auto& s = Stato();
    const int n = s.nSpettro;
    Vettore<double> T(1, std::max(n, 1)), Sd(1, std::max(n, 1));
    for (int i = 1; i <= n; ++i) {
        T(i) = s.TabellaSpettro(i, 1);
        Sd(i) = s.TabellaSpettro(i, 2);
    }
    s.SdModi.ReDim(1, std::max(s.nModi, 0));
    for (int i = 1; i <= s.nModi; ++i) s.SdModi(i) = InterpolaTabella(n, T, Sd, 1.0 / s.Autovalori(i));
}

void AnalisiSpettrale(int nGdl) {
    auto& s = Stato();
    const int nModi = s.nModi;
    Vettore<double> M;
    AssemblaMasse(M, nGdl);
    InterpolaSpettroModi();
    Vettore<double> L;
    CalcolaPartecipazione(M, nGdl, s.DirezioneSpettro, L, s.PartecipazioneSpettrale);
    const double modulo = std::hypot(s.DirezioneSpettro(2), s.DirezioneSpettro(3));

    Vettore<double> A(1, nModi), omega(1, nModi), q(1, nModi);
    for (int i = 1; i <= nModi; ++i) {
        A(i) = std::abs(L(i)) * modulo;
        omega(i) = 2 * std::numbers::pi * s.Autovalori(i);
        q(i) = s.SdModi(i) * AccelerazioneGravita * A(i) / (omega(i) * omega(i));
    }
    for (int i = 1; i <= nModi; ++i)
        for (int k = 1; k <= nGdl; ++k) s.Spost(k, i) *= q(i);

    s.ModoDominante = 1;
    for (int i = 2; i <= nModi; ++i)
        if (s.PartecipazioneSpettrale(i) > s.PartecipazioneSpettrale(s.ModoDominante)) s.ModoDominante = i;

    if (s.CombinaSRSS == 1) {
        s.nSoluzioni = nModi + 1;
        s.Spost.ReDimPreserve(1, nGdl, 1, s.nSoluzioni);
        for (int k = 1; k <= nGdl; ++k) {
            double somma = 0;
            for (int i = 1; i <= nModi; ++i)
                if (s.ModiInclusi(i)) somma += s.Spost(k, i) * s.Spost(k, i);
            const double v = std::sqrt(somma);
            s.Spost(k, s.nSoluzioni) = s.Spost(k, s.ModoDominante) < 0 ? -v : v;
        }
    }
    // Neither the listing nor the spectral load cases of a refused run.
    if (ControllaRisultatiFiniti(true)) return;
    if (MostraListaAnalisi()) MostraListaAnalisi()(brumak::AnalisiSpettrale, A, q);

    if (s.CreaLoadCasesSpettrali != 1) return;
    for (int i = 1; i <= nModi; ++i) {
        if (!s.ModiInclusi(i)) continue;
        const int iLoad = CreaCarichiSpettrali(M, omega, i);
        if (s.PDeltaSpettrale == 1 && iLoad > 0) AggiungiCaricoVerticale(iLoad);
    }
}

int CreaCarichiSpettrali(const Vettore<double>& M, const Vettore<double>& omega, int modo) {
    auto& s = Stato();
    const QString nome = QStringLiteral("Spectral loads ") + QString::number(modo);
    int indice = 0;
    if (!CreaLoadCase(nome, indice)) return 0;
    s.iLoadCase = indice;
    s.iResultsCase = modo;
    const double w2 = omega(modo) * omega(modo);
    double sx = 0, sy = 0;
    for (const auto& n : ListaNodi()) {
        const double fx = M(GdlX(*n)) * w2 * n->SnX().Valore;
        const double fy = M(GdlY(*n)) * w2 * n->SnY().Valore;
        n->Fx(fx);
        n->Fy(fy);
        sx += fx;
        sy += fy;
    }
    const double t = std::max(std::abs(sx), std::abs(sy)) / SogliaCarichi;
    for (const auto& n : ListaNodi()) {
        if (std::abs(n->Fx()) < t) n->Fx(0.0);
        if (std::abs(n->Fy()) < t) n->Fy(0.0);
    }
    return indice;
}

bool CreaLoadCase(const QString& nome, int& indice) {
    auto& s = Stato();
    int risposta = 0;
    if (CercaLoadCase(nome, indice, risposta)) return risposta == vbYes;
    AggiungiLoadCase(nome, s.nLoadCases);
    indice = s.nLoadCases;
    return true;
}

bool CercaLoadCase(const QString& nome, int& indice, int& risposta) {
    const auto& s = Stato();
    for (int i = 1; i <= s.nLoadCases; ++i) {
        if (s.NomiLoadCases(i) != nome) continue;
        risposta = MsgBox(QStringLiteral("Load case '") + nome + QStringLiteral("' already exists!") +
                              QStringLiteral("\r\n") + QStringLiteral("Replace it?"),
                          vbYesNo);
        indice = i;
        return true;
    }
    return false;
}

void AggiungiLoadCase(const QString& nome, int& n) {
    auto& s = Stato();
    AggiungiColonnaCaso(n, s.AccLoadCases);
    s.NomiLoadCases.ReDimPreserve(0, n);
    s.NomiLoadCases(n) = nome;
    ListaNodi().AggiornaLoadCases(n);
    ListaElementi().AggiornaLoadCases(n);
}

void AggiungiCaricoVerticale(int iLoad) {
    auto& s = Stato();
    s.iLoadCase = iLoad;
    for (const auto& n : ListaNodi()) n->Fy(n->FyLoad(s.iLoadCasePDeltaSpettrale) + n->Fy());
}

} // namespace SubBrumak
} // namespace brumak
