#include "nonlinear/ImportaPassi.h"

#include "common/Messaggi.h"
#include "common/NumeriRegionali.h"
#include "common/ValoreNelTipo.h"
#include "model/Elementi.h"
#include "model/Modello.h"
#include "model/Nodi.h"
#include "model/StatoModello.h"
#include "nonlinear/ImportaDrain.h"
#include "nonlinear/InputDrain.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace brumak {

namespace {

long long limiteMemoria = 0;

// A failure with the line it happened at.
struct ErroreRiga {
    long long riga;
    std::string motivo;
};

const char* const MemoriaEsaurita = "Not enough memory to read the results.";

std::string Colonne(int da, int a) { return "columns " + std::to_string(da) + "-" + std::to_string(a); }

std::string NomeElemento(int j, int g) {
    return "Element " + std::to_string(j) + " of group " + std::to_string(g);
}

// What the run wrote, from the analysis type and the dynamic settings.
struct Schema {
    bool dinamico = false;
    bool spost = false, vel = false, acc = false;
    long long gruppi = 0; // node groups per step block
    int nNodi = 0, nElementi = 0, nGdl = 0;
    long long righeBlocco = 0;
    QString marcatore;
    bool bloccoInPiu = false; // ground acceleration: the last block is not loaded
};

bool Chiesto(const Vettore<int>& v, int i) { return v.Allocato() && v.LBound() <= i && v.UBound() >= i && v(i) == 1; }

Schema SchemaRun() {
    const auto& s = Stato();
    Schema sc;
    sc.nNodi = ListaNodi().Count();
    sc.nElementi = ListaElementi().Count();
    if (3LL * sc.nNodi > std::numeric_limits<int>::max())
        throw ErroreRiga{0, "The model has too many nodes for the results of a run."};
    sc.nGdl = 3 * sc.nNodi;
    switch (s.TipoAnalisi) {
    case AnalisiDinamicaLineare:
    case AnalisiDinamicaNonLineare:
        sc.dinamico = true;
        sc.spost = Chiesto(s.RisultatiDinamica, 1);
        sc.vel = Chiesto(s.RisultatiDinamica, 2);
        sc.acc = Chiesto(s.RisultatiDinamica, 3);
        sc.bloccoInPiu = s.TipoInputDinamico == 0;
        sc.marcatore = sc.bloccoInPiu ? QStringLiteral("  AnalTitl ACCN") : QStringLiteral("  AnalTitl FORN");
        break;
    case AnalisiPushOver:
    case AnalisiStaticaNonLineare:
        sc.spost = true;
        sc.marcatore = QStringLiteral("  AnalTitl STAT");
        break;
    default:
        throw ErroreRiga{0, "Analysis type " + std::to_string(s.TipoAnalisi) + " has no step results."};
    }
    sc.gruppi = int(sc.spost) + int(sc.vel) + int(sc.acc);
    sc.righeBlocco = sc.gruppi * sc.nNodi + sc.nElementi;
    if (sc.righeBlocco < 1) throw ErroreRiga{0, "The run has no result to read."};
    return sc;
}

// The step number or the load factor: the number at the start of the
// columns, blanks removed, with "." whatever the regional settings; 0 when
// there is none (a blank field). What follows the number is ignored, as the
// solver may write it; a NaN, an infinity or a number beyond a double is no
// value and fails the read.
double NumeroConPunto(const QString& riga, int da, int a) {
    if (riga.size() < a)
        throw ErroreLetturaUsr("The line has " + std::to_string(riga.size()) + " characters: " + Colonne(da, a) +
                               " are missing.");
    const QString campo = riga.mid(da - 1, a - da + 1);
    QString t = campo;
    t.remove(u' ').remove(u'\t');
    auto nonNumero = [&] { return ErroreLetturaUsr(Colonne(da, a) + ": '" + t.toStdString() + "' is not a number."); };
    const QString senzaSegno = t.startsWith(u'+') || t.startsWith(u'-') ? t.mid(1) : t;
    if (senzaSegno.startsWith(QLatin1String("nan"), Qt::CaseInsensitive) ||
        senzaSegno.startsWith(QLatin1String("inf"), Qt::CaseInsensitive))
        throw nonNumero();
    bool oltre = false;
    const double v = NumeroIniziale(t, &oltre);
    if (oltre) throw nonNumero();
    return v;
}

// The first pass: the steps and their values.
struct Passi {
    long long righeIniziali = 0; // lines between the first line and the marker
    std::vector<double> numero{0.0}, valore{0.0}; // the initial state is step 1
    long long ultimaRiga = 0;
    int n = 0;                    // steps loaded
};

// The file opened for one pass; failing to open it is a failure at line 1.
void ApriUsr(std::optional<LettoreUsr>& f, const QString& percorso) {
    try {
        f.emplace(percorso);
    } catch (const ErroreLetturaUsr& e) {
        throw ErroreRiga{1, e.what()};
    }
}

void PrimaLettura(const QString& percorso, const Schema& sc, Passi& p) {
    std::optional<LettoreUsr> f;
    ApriUsr(f, percorso);
    try {
        f->Riga();
        for (;;) {
            const QString* r = nullptr;
            try {
                r = &f->Riga();
            } catch (const ErroreLetturaUsr&) {
                throw ErroreLetturaUsr("The line \"" + sc.marcatore.toStdString() +
                                       "\" that starts the steps was not found.");
            }
            if (r->left(15) == sc.marcatore) break;
            ++p.righeIniziali;
        }
        // The initial state holds the displacements and the elements; a
        // dynamic run without displacements may leave them out.
        const long long completo = static_cast<long long>(sc.nNodi) + sc.nElementi;
        if (p.righeIniziali != completo && !(sc.dinamico && !sc.spost && p.righeIniziali == sc.nElementi))
            throw ErroreLetturaUsr("The initial state has " + std::to_string(p.righeIniziali) + " lines; " +
                                   std::to_string(completo) + " were expected.");
        while (!f->Finito()) {
            const QString* r = nullptr;
            for (long long i = 0; i < sc.righeBlocco; ++i) r = &f->Riga();
            if (p.valore.size() >= static_cast<std::size_t>(std::numeric_limits<int>::max()))
                throw ErroreLetturaUsr("The run has more than " + std::to_string(std::numeric_limits<int>::max()) +
                                       " steps.");
            // The step's number (static runs) and time or load factor, on its last line.
            p.numero.push_back(sc.dinamico ? 0.0 : NumeroConPunto(*r, 21, 25));
            p.valore.push_back(NumeroConPunto(*r, 26, 35));
        }
        p.ultimaRiga = f->NumeroRiga();
    } catch (const ErroreLetturaUsr& e) {
        throw ErroreRiga{f->NumeroRiga(), e.what()};
    } catch (const std::bad_alloc&) {
        throw ErroreRiga{f->NumeroRiga(), MemoriaEsaurita};
    }
    const long long trovati = static_cast<long long>(p.valore.size());
    const long long n = sc.bloccoInPiu ? trovati - 1 : trovati;
    if (n < 1) throw ErroreRiga{p.ultimaRiga, "The file holds no step after the initial state."};
    p.n = static_cast<int>(n);
}

long double MemoriaDisponibile() {
    if (limiteMemoria > 0) return static_cast<long double>(limiteMemoria);
    const long pagine = sysconf(_SC_PHYS_PAGES), dimensione = sysconf(_SC_PAGESIZE);
    if (pagine <= 0 || dimensione <= 0) return 0; // unknown: only a failed allocation stops the import
    return static_cast<long double>(pagine) * static_cast<long double>(dimensione);
}

// The results being read; they replace the model's only when complete.
struct Copie {
    Matrice<double> spost;
    Matrice<float> vel, acc;
    std::vector<Matrice<double>> iperstat, hinge, truss; // by element number
    Matrice<double> tabella;
    int primaCerniera = 0;
};

void Dimensiona(const Schema& sc, const Passi& p, Copie& c) {
    const int n = p.n;
    // Checked before allocating: an operating system that promises memory
    // it does not have would end the program when the arrays are filled.
    const long double perPasso = 8.0L * sc.nGdl + (sc.vel ? 4.0L * sc.nGdl : 0) +
                                 (sc.acc ? 4.0L * sc.nGdl : 0) + 15.0L * 8.0L * sc.nElementi + 16.0L;
    const long double richiesta = perPasso * n;
    const long double disponibile = MemoriaDisponibile();
    const auto mb = [](long double b) { return std::to_string(static_cast<long long>(b / (1024.0L * 1024.0L)) + 1); };
    if (disponibile > 0 && richiesta > disponibile)
        throw ErroreRiga{p.ultimaRiga, "The results of " + std::to_string(n) + " steps need " + mb(richiesta) +
                                           " MB of memory; this computer has " + mb(disponibile) + " MB."};
    try {
        const int righe = std::max(sc.nGdl, 1);
        // Always sized: a run without displacements leaves zeros, never an
        // older run's table under this run's steps.
        c.spost.ReDim(1, righe, 1, n);
        if (sc.vel) c.vel.ReDim(1, righe, 1, n);
        if (sc.acc) c.acc.ReDim(1, righe, 1, n);
        const auto elementi = static_cast<std::size_t>(sc.nElementi) + 1;
        c.iperstat.resize(elementi);
        c.hinge.resize(elementi);
        c.truss.resize(elementi);
        for (std::size_t e = 1; e < elementi; ++e) {
            c.iperstat[e].ReDim(1, 6, 1, n);
            c.hinge[e].ReDim(1, 6, 1, n);
            c.truss[e].ReDim(1, 3, 1, n);
        }
        c.tabella.ReDim(1, n, 1, sc.dinamico ? 1 : 2);
    } catch (const std::bad_alloc&) {
        throw ErroreRiga{p.ultimaRiga, "Not enough memory for the results of " + std::to_string(n) + " steps."};
    } catch (const std::length_error&) {
        throw ErroreRiga{p.ultimaRiga, "Not enough memory for the results of " + std::to_string(n) + " steps."};
    }
    for (int m = 1; m <= n; ++m) {
        const auto i = static_cast<std::size_t>(m - 1);
        if (sc.dinamico) {
            c.tabella(m, 1) = p.valore[i];
        } else {
            c.tabella(m, 1) = p.numero[i];
            c.tabella(m, 2) = p.valore[i];
        }
    }
}

// A node value for an array of T: velocities and accelerations are kept in
// single precision, and a value beyond its range would become infinite.
template <class T>
T ValoreNodo(const LettoreUsr& f, int da, int a) {
    if (const auto v = ValoreNelTipo<T>(f.Numero(da, a))) return *v;
    throw ErroreLetturaUsr(Colonne(da, a) + ": the value is beyond the range of the results.");
}

template <class T>
void LeggeGruppoNodi(LettoreUsr& f, int nNodi, int passo, Matrice<T>* destinazione) {
    for (int i = 1; i <= nNodi; ++i) {
        f.Riga();
        if (!destinazione) continue;
        auto& d = *destinazione;
        d(3 * i - 2, passo) = ValoreNodo<T>(f, 43, 55);
        d(3 * i - 1, passo) = ValoreNodo<T>(f, 58, 70);
        d(3 * i, passo) = ValoreNodo<T>(f, 73, 85);
    }
}

void LeggeElementi(LettoreUsr& f, const MappaElementiDrain& mappa, const Schema& sc, int passo,
                   std::vector<int>& visto, Copie& c) {
    for (int k = 1; k <= sc.nElementi; ++k) {
        f.Riga();
        const int g = f.Intero(13, 15);
        const int j = f.Intero(18, 20);
        const int e = mappa.Elemento(j, g);
        if (e < 1 || e > sc.nElementi) throw ErroreLetturaUsr(NomeElemento(j, g) + " is not an element of the model.");
        const auto ie = static_cast<std::size_t>(e);
        if (visto[ie] == passo)
            throw ErroreLetturaUsr(NomeElemento(j, g) + " appears twice in step " + std::to_string(passo) + ".");
        visto[ie] = passo;
        auto& ip = c.iperstat[ie];
        bool plastico = false;
        if (f.Testo(1, 5) == QLatin1String("ET1")) {
            const double nAssiale = f.Numero(43, 55);
            auto& tr = c.truss[ie];
            ip(1, passo) = -nAssiale;
            ip(4, passo) = nAssiale;
            tr(1, passo) = f.Numero(88, 100);
            tr(2, passo) = f.Numero(103, 115);
            plastico = tr(1, passo) != 0 || tr(2, passo) != 0;
            // Worked out from this step and the previous one: two values
            // within a double may differ by more than one.
            const bool daPositiva = tr(1, passo) != (passo > 1 ? tr(1, passo - 1) : 0.0);
            Elemento::DefPlCorrTruss(tr, passo);
            if (!std::isfinite(tr(3, passo)))
                throw ErroreLetturaUsr((daPositiva ? Colonne(88, 100) : Colonne(103, 115)) +
                                       ": the current plastic deformation worked out from this value is beyond "
                                       "the range of the results.");
        } else {
            auto& hr = c.hinge[ie];
            ip(3, passo) = f.Numero(46, 58);
            ip(2, passo) = f.Numero(61, 73);
            ip(1, passo) = f.Numero(76, 88);
            ip(6, passo) = f.Numero(144, 156);
            ip(5, passo) = f.Numero(159, 171);
            ip(4, passo) = f.Numero(174, 186);
            hr(1, passo) = f.Numero(91, 103);
            hr(2, passo) = f.Numero(106, 118);
            hr(3, passo) = f.Numero(121, 133);
            hr(4, passo) = f.Numero(189, 201);
            plastico = hr(1, passo) != 0 || hr(4, passo) != 0;
            Elemento::RotPlAcciEnd(hr, passo);
            if (!std::isfinite(hr(5, passo)) || !std::isfinite(hr(6, passo)))
                throw ErroreLetturaUsr(Colonne(189, 201) +
                                       ": the accumulated plastic rotation worked out from this value is beyond "
                                       "the range of the results.");
        }
        if (plastico && c.primaCerniera == 0) c.primaCerniera = passo;
    }
}

// The second pass: every step into the copies.
void SecondaLettura(const QString& percorso, const MappaElementiDrain& mappa, const Schema& sc, const Passi& p,
                    Copie& c) {
    std::optional<LettoreUsr> f;
    ApriUsr(f, percorso);
    try {
        std::vector<int> visto(static_cast<std::size_t>(sc.nElementi) + 1, 0);
        f->Riga();
        // The initial state: displacements only (when written), no velocity or acceleration.
        if (p.righeIniziali == static_cast<long long>(sc.nNodi) + sc.nElementi) LeggeGruppoNodi(*f, sc.nNodi, 1, sc.spost ? &c.spost : nullptr);
        LeggeElementi(*f, mappa, sc, 1, visto, c);
        if (f->Riga().left(15) != sc.marcatore)
            throw ErroreLetturaUsr("The line \"" + sc.marcatore.toStdString() + "\" was expected here.");
        for (int passo = 2; passo <= p.n; ++passo) {
            if (sc.spost) LeggeGruppoNodi(*f, sc.nNodi, passo, &c.spost);
            if (sc.vel) LeggeGruppoNodi(*f, sc.nNodi, passo, &c.vel);
            if (sc.acc) LeggeGruppoNodi(*f, sc.nNodi, passo, &c.acc);
            LeggeElementi(*f, mappa, sc, passo, visto, c);
        }
    } catch (const ErroreLetturaUsr& e) {
        throw ErroreRiga{f->NumeroRiga(), e.what()};
    } catch (const std::bad_alloc&) {
        throw ErroreRiga{f->NumeroRiga(), MemoriaEsaurita};
    }
}

} // namespace

bool LeggeRisultatiPassi(const QString& percorsoJob, const MappaElementiDrain& mappa) {
    auto& s = Stato();
    const QString percorso = PercorsoUsr(percorsoJob);
    Schema sc;
    Passi p;
    Copie c;
    try {
        sc = SchemaRun();
        PrimaLettura(percorso, sc, p);
        Dimensiona(sc, p, c);
        SecondaLettura(percorso, mappa, sc, p, c);
        for (const auto& el : ListaElementi()) el->PreparaRisultatiPlastici();
    } catch (const ErroreRiga& e) {
        MsgBox(QStringLiteral("Error reading file ") + percorso + QStringLiteral(" at line ") + QString::number(e.riga) +
                   QStringLiteral(".\r\n") + QString::fromStdString(e.motivo),
               vbCritical);
        s.AnalisiFallita = -1;
        return false;
    }

    // Moves only from here on: nothing can fail.
    s.nGdl = sc.nGdl;
    s.nSoluzioni = p.n;
    s.Spost = std::move(c.spost);
    if (sc.vel) s.VelocitaPassi = std::move(c.vel);
    if (sc.acc) s.AccelerazioniPassi = std::move(c.acc);
    s.TabellaPassi = std::move(c.tabella);
    s.PassoPrimaCerniera = c.primaCerniera;
    for (const auto& el : ListaElementi()) {
        const auto ie = static_cast<std::size_t>(el->iElemento);
        el->ImpostaForzeEstremo(std::move(c.iperstat[ie]));
        el->ImpostaRisultatiPlastici(std::move(c.hinge[ie]), std::move(c.truss[ie]));
    }
    s.iResultsCase = p.n;
    return true;
}

void ImpostaLimiteMemoriaPassi(long long byte) { limiteMemoria = byte; }

} // namespace brumak
