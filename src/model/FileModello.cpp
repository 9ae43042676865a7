#include "model/FileModello.h"

#include "common/FileRecord.h"
#include "common/Messaggi.h"
#include "common/Unita.h"
#include "model/FinestreModello.h"
#include "model/Modello.h"
#include "model/Properties.h"
#include "model/SpettroNTCRecord.h"
#include "model/StatoModello.h"
#include "model/UndoModello.h"
#include "model/VisualizzaModello.h"

#include <exception>
#include <limits>
#include <string>
#include <utility>

namespace brumak {

namespace {

const QString kScritturaIncompleta = QStringLiteral("Scrittura incompleta del file");

bool Lettura(const QString& Ist) { return Ist == QLatin1String("L"); }

// Fields of the records that a count multiplies, the fewest a file may hold.
constexpr qint64 CampiNodo = 11;           // M5
constexpr qint64 CampiCaricoNodale = 3;    // per node and load case
constexpr qint64 CampiElemento = 12;       // M7, two records
constexpr qint64 CampiCaricoElemento = 4;  // per element and load case (files before 1.4)
constexpr qint64 CampiProperty = 13;       // M9: P1 and the nonlinear flag

// A record of a later version: always written, read only from files of at
// least that version.
bool ConVersione(const QString& Ist, const char* versione) {
    return !Lettura(Ist) || VersioneModelloAlmeno(QString::fromLatin1(versione));
}

// A count of the file, which sizes what follows it. Reading: the count must
// fit the rest of the file, each item taking campi fields, before it reaches
// the model; a damaged one fails like an incomplete read and never stays.
void Conteggio(const QString& Ist, FileDati& f, int& n, qint64 campi) {
    if (!Lettura(Ist)) {
        FileInOut(Ist, f, n);
        return;
    }
    int letto = 0;
    FileInOut(Ist, f, letto);
    ControllaConteggio(f, letto, campi);
    n = letto;
}

// Arrays of fixed size that the records index directly.
template <class T> void Assicura(Vettore<T>& v, int ub) {
    if (!v.Allocato() || v.LBound() != 1 || v.UBound() < ub) v.ReDimPreserve(1, ub);
}

// A table of the shape its count says, with the values the table holds
// where it holds them: what is written can always be read back.
template <class T> Matrice<T> Sagomata(const Matrice<T>& t, int righe, int colonne) {
    Matrice<T> r(1, righe, 1, colonne);
    if (!t.Allocato()) return r;
    for (int i = 1; i <= righe; ++i)
        for (int j = 1; j <= colonne; ++j)
            if (i >= t.LBound(1) && i <= t.UBound(1) && j >= t.LBound(2) && j <= t.UBound(2)) r(i, j) = t(i, j);
    return r;
}

// A table (1..righe, 1..colonne) of the file: written from the shaped copy,
// read into the table sized first.
template <class T> void Tabella(const QString& Ist, FileDati& f, Matrice<T>& t, int righe, int colonne) {
    if (Lettura(Ist)) {
        t.ReDim(1, righe, 1, colonne);
        FileInOutMat(Ist, f, t);
    } else {
        Matrice<T> copia = Sagomata(t, righe, colonne);
        FileInOutMat(Ist, f, copia);
    }
}

// ---- the main window's sections (M11 ... M23)

void DatiLoadCase(const QString& Ist, FileDati& f) {
    auto& s = Stato();
    const int n = s.nLoadCases;
    if (Lettura(Ist)) {
        s.AccLoadCases.ReDim(1, n, 1, 2);
        if (!VersioneModelloAlmeno(QStringLiteral("1.5"))) {
            // One pair for the whole model, which every load case receives.
            double ax = 0, ay = 0;
            FileInOut(Ist, f, ax, ay);
            for (int i = 1; i <= n; ++i) {
                s.AccLoadCases(i, 1) = ax;
                s.AccLoadCases(i, 2) = ay;
            }
            return;
        }
        for (int i = 1; i <= n; ++i) FileInOut(Ist, f, s.AccLoadCases(i, 1), s.AccLoadCases(i, 2));
        return;
    }
    Matrice<double> acc = Sagomata(s.AccLoadCases, n, 2);
    for (int i = 1; i <= n; ++i) FileInOut(Ist, f, acc(i, 1), acc(i, 2));
}

void NomiLoadCase(const QString& Ist, FileDati& f) {
    auto& s = Stato();
    const int n = s.nLoadCases;
    if (Lettura(Ist)) {
        s.NomiLoadCases.ReDim(0, n);
        s.NomiLoadCases(0) = QStringLiteral("None");
        for (int i = 1; i <= n; ++i) FileInOut(Ist, f, s.NomiLoadCases(i));
        return;
    }
    for (int i = 1; i <= n; ++i) {
        QString nome;
        if (s.NomiLoadCases.Allocato() && i >= s.NomiLoadCases.LBound() && i <= s.NomiLoadCases.UBound())
            nome = s.NomiLoadCases(i);
        FileInOut(Ist, f, nome);
    }
}

// A count, then (when it is at least 1) the two titles and the table of
// (1..count, 1..2): the spectrum, the force history, the accelerogram.
void TabellaConTitoli(const QString& Ist, FileDati& f, int& n, Vettore<QString>& titoli, Matrice<float>& t) {
    Conteggio(Ist, f, n, 2);
    if (n < 1) return;
    Assicura(titoli, 2);
    FileInOut(Ist, f, titoli(1), titoli(2));
    Tabella(Ist, f, t, n, 2);
}

void Impostazioni(const QString& Ist, FileDati& f) {
    auto& s = Stato();
    Assicura(s.ScalaDeformataImp, 2);
    Assicura(s.ImpostazioniDiagrammi, 6);
    Assicura(s.DirezioneSpettro, 3);
    Assicura(s.DirezionePartecipazione, 3);
    Assicura(s.LoadCasesPushOver, 2);
    Assicura(s.LoadCasesNLStat, 2);
    Assicura(s.RisultatiDinamica, 3);
    Assicura(s.LoadCasesDinamica, 2);

    auto& d = s.ImpostazioniDiagrammi;
    FileInOut(Ist, f, s.ScalaDeformataImp(1), s.ScalaDeformataImp(2));                        // S1
    FileInOut(Ist, f, d(1), d(2), d(3), d(4), d(5), d(6));                                     // S2
    FileInOut(Ist, f, s.DirezioneSpettro(1), s.DirezioneSpettro(2), s.DirezioneSpettro(3));  // S3
    FileInOut(Ist, f, s.DirezionePartecipazione(1), s.DirezionePartecipazione(2),
              s.DirezionePartecipazione(3));                                                   // S4
    if (Lettura(Ist)) {                                                                        // S5
        int nModi = 0, nModiBuckling = 0;
        FileInOut(Ist, f, nModi, nModiBuckling);
        ControllaConteggio(f, nModi, 1);
        s.nModi = nModi;
        s.nModiBuckling = nModiBuckling;
    } else {
        FileInOut(Ist, f, s.nModi, s.nModiBuckling);
    }
    if (s.nModi >= 1) {                                                                        // S6
        if (Lettura(Ist)) {
            s.ModiInclusi.ReDim(1, s.nModi);
            for (int i = 1; i <= s.nModi; ++i) FileInOut(Ist, f, s.ModiInclusi(i).v);
        } else {
            for (int i = 1; i <= s.nModi; ++i) {
                bool incluso = s.ModiInclusi.Allocato() && i >= s.ModiInclusi.LBound() &&
                               i <= s.ModiInclusi.UBound() && s.ModiInclusi(i).v;
                FileInOut(Ist, f, incluso);
            }
        }
    }
    FileInOut(Ist, f, s.ShiftBuckling, s.ShiftFrequenze);                                      // S7
    FileInOut(Ist, f, s.CombinaSRSS);                                                          // S8
    FileInOut(Ist, f, s.ZonaSismica, s.CategoriaSuolo);                                        // S9
    FileInOut(Ist, f, s.LoadCasesPushOver(1), s.LoadCasesPushOver(2), s.NodoControlloPushOver,
              s.PassoSpostPushOver, s.SpostTotalePushOver, s.PDeltaPushOver);                  // S10
    FileInOut(Ist, f, s.NodoGrafico, s.GrandezzaNodoGrafico);                                  // S11
    int riservato = 0;
    FileInOut(Ist, f, s.TempoTotaleDin, s.PassoIntegrazioneDin, s.DirezioneDinX, s.DirezioneDinY,
              s.TipoInputDinamico, riservato);                                                 // S12
    FileInOut(Ist, f, s.TitoloRecordDin, s.RayleighAttivo, s.FreqRayleigh1, s.FreqRayleigh2, s.SmorzRayleigh1,
              s.SmorzRayleigh2);                                                               // S13
    FileInOut(Ist, f, s.OutputPerPassi, s.IntervalloPassiOut, s.IntervalloTempoOut);           // S14
    FileInOut(Ist, f, s.PDeltaDin, s.MaterialeNonLinDin, s.EventiDin);                         // S15
    FileInOut(Ist, f, s.NodoGrafico, s.GrandezzaNodoGrafico, s.AsseXNodoGrafico, s.GraficoElemento); // S16
    FileInOut(Ist, f, s.ElementoGrafico, s.GrandezzaElemGrafico, s.EstremoElemGrafico, s.AsseXElemGrafico); // S17
    FileInOut(Ist, f, s.TipoControlloNLStat, s.DirezioneNLStat);                               // S18
    FileInOut(Ist, f, s.LoadCasesNLStat(1), s.LoadCasesNLStat(2), s.NLStatAux1, s.NLStatAux2); // S19
    FileInOut(Ist, f, s.NodoControlloNLStat, s.IntervalloOutNLStat, s.PDeltaNLStat, s.MaterialeNonLinNLStat,
              s.EventiNLStat);                                                                 // S20
    FileInOut(Ist, f, s.PassoCaricoNLStat, s.CaricoTotaleNLStat);                              // S21
    riservato = 0;
    FileInOut(Ist, f, s.DistribuzionePushOver, riservato);                                     // S22
    FileInOut(Ist, f, s.RisultatiDinamica(1), s.RisultatiDinamica(2), s.RisultatiDinamica(3),
              s.RisultatoDinGrafico);                                                          // S23
    if (Lettura(Ist)) s.RisultatiDinamica(1) = 1; // displacements are always asked, whatever a file kept
    FileInOut(Ist, f, s.LoadCasesDinamica(1), s.LoadCasesDinamica(2));                         // S24
    FileInOut(Ist, f, s.FattoreStruttura, s.PeriodoSpettro);                                   // S25
    FileInOut(Ist, f, s.SpettroSLD);                                                           // S26
    FileInOut(Ist, f, s.iLoadCaseBuckling, s.iLoadCaseSecondoOrdine);                          // S27
    FileInOut(Ist, f, s.PDeltaFrequenze, s.iLoadCasePDeltaFrequenze);                          // S28
    if (ConVersione(Ist, "3.1")) {
        FileInOut(Ist, f, s.PDeltaQFrequenze, s.FattoreQFrequenze);                            // S29
        FileInOut(Ist, f, s.PDeltaSpettrale, s.iLoadCasePDeltaSpettrale, s.PDeltaQSpettrale, s.FattoreQSpettrale,
                  s.CreaLoadCasesSpettrali);                                                   // S30
        FileInOut(Ist, f, s.PDeltaQ2Ordine, s.FattoreQ2Ordine);                                // S31
    } else {
        s.CreaLoadCasesSpettrali = 0;
    }
}

void GraficoInp(const QString& Ist, FileDati& f) {
    auto& s = Stato();
    if (ConVersione(Ist, "2.3")) {
        FileInOut(Ist, f, s.InviluppoGrafico, s.PropertyInviluppoGrafico, s.GruppoInviluppoGrafico,
                  s.EstremoInviluppoGrafico);
    } else {
        FileInOut(Ist, f, s.InviluppoGrafico, s.PropertyInviluppoGrafico, s.EstremoInviluppoGrafico);
        s.GruppoInviluppoGrafico = 1;
    }
}

// M11 to M26: everything after the model's own objects.
void ImpostazioniModello(const QString& Ist, FileDati& f) {
    auto& s = Stato();
    DatiLoadCase(Ist, f);                                           // M11
    NomiLoadCase(Ist, f);                                           // M12
    FileLeggeScriveGruppi(Ist, f);                                  // M13
    FileInOut(Ist, f, s.PassoSpostNLStat, s.SpostTotaleNLStat);     // M14
    Conteggio(Ist, f, s.nCombinazioni, s.nLoadCases);               // M15
    if (s.nCombinazioni >= 1) Tabella(Ist, f, s.FattoriCombinazioni, s.nLoadCases, s.nCombinazioni);
    Conteggio(Ist, f, s.nInviluppo, 2);                             // M16
    if (s.nInviluppo >= 1) Tabella(Ist, f, s.FattoriInviluppo, s.nInviluppo, 2);
    Conteggio(Ist, f, s.nInviluppo9, 2);                            // M17
    if (s.nInviluppo9 >= 1) Tabella(Ist, f, s.FattoriInviluppo9, s.nInviluppo9, 2);
    Assicura(s.DirezioneSpettro, 3);
    Assicura(s.DirezionePartecipazione, 3);
    FileInOut(Ist, f, s.DirezioneSpettro(1), s.DirezioneSpettro(2), s.DirezioneSpettro(3), // M18
              s.DirezionePartecipazione(1), s.DirezionePartecipazione(2), s.DirezionePartecipazione(3));
    TabellaConTitoli(Ist, f, s.nSpettro, s.TitoliSpettro, s.TabellaSpettro); // M19
    Impostazioni(Ist, f);                                                    // M20
    TabellaConTitoli(Ist, f, s.nPuntiForzante, s.TitoliForzante, s.Forzante); // M21
    TabellaConTitoli(Ist, f, s.nPuntiAccelerogramma, s.TitoliAccelerogramma, s.Accelerogramma); // M22
    GraficoInp(Ist, f);                                             // M23
    FileInOut(Ist, f, s.ColoreSfondo);                              // M24
    if (ConVersione(Ist, "3.1")) {                                  // M25
        FileInOut(Ist, f, s.MostraParametriInstab);
        FileInOut(Ist, f, s.GammaM1);
    }
    if (Ist == QLatin1String("L")) {
        // A file without the block must not inherit the previous model's site.
        SpettroNTC().Azzera();
        Assicura(s.TitoliSpettro, 3);
        s.TitoliSpettro(3).clear();
    }
    if (ConVersione(Ist, "3.2")) {                                  // M26
        FileInOut(Ist, f, s.NormativaSpettro);
        LeggeScriveSpettroNTC(Ist, f);
    } else {
        s.NormativaSpettro = 1;
    }
}

void Unita(const QString& Ist, FileDati& f) {
    auto& u = UnitaCorrenti();
    Assicura(u, 5);
    FileInOut(Ist, f, u(1), u(2), u(3), u(4), u(5), NoUnits()); // M10
}

// Puts the deformed-shape setting back when the nodes have been written.
class ScalaFissata {
public:
    ScalaFissata() {
        auto& s = Stato();
        Assicura(s.ScalaDeformataImp, 2);
        tipo_ = s.ScalaDeformataImp(1);
        valore_ = s.ScalaDeformataImp(2);
        // Computed once: a percentage scale depends on the node positions,
        // which the write itself changes.
        const double scala = ScalaDeformata();
        s.ScalaDeformataImp(1) = QStringLiteral("Absolute");
        s.ScalaDeformataImp(2) = scala;
    }
    ~ScalaFissata() {
        auto& s = Stato();
        s.ScalaDeformataImp(1) = tipo_;
        s.ScalaDeformataImp(2) = valore_;
    }
    ScalaFissata(const ScalaFissata&) = delete;
    ScalaFissata& operator=(const ScalaFissata&) = delete;

private:
    QVariant tipo_, valore_;
};

void Scrivi(FileDati& f) {
    const QString Ist = QStringLiteral("S");
    auto& s = Stato();
    QString testo, versione;
    FileInOutVersione(Ist, f, testo, versione, VersioneFileModelloCorrente);   // M1
    Collezione<QString> sommario = s.Sommario;
    if (sommario.Count() == 0) sommario = Collezione<QString>{QString(), QString()};
    FileInOutStringColl(Ist, f, sommario);                                    // M2
    int nNodi = ListaNodi().Count();
    FileInOut(Ist, f, nNodi);                                                 // M3
    FileInOut(Ist, f, s.nLoadCases);                                          // M4
    if (nNodi > 0) {                                                          // M5
        std::optional<ScalaFissata> scala;
        if (s.SalvaDeformata) scala.emplace();
        ListaNodi().LeggeScriveDatiNew(f, Ist, nNodi);
    }
    int nElementi = ListaElementi().Count();
    FileInOut(Ist, f, nElementi);                                             // M6
    if (nElementi > 0) ListaElementi().LeggeScriveDatiNew(f, Ist, nElementi); // M7
    int nProp = ListaProperties().Count();
    FileInOut(Ist, f, nProp);                                                 // M8
    for (const auto& p : ListaProperties().Enumera()) p->LeggeScrive(f, Ist); // M9
    Unita(Ist, f);                                                            // M10
    ImpostazioniModello(Ist, f);
}

void Leggi(FileDati& f) {
    const QString Ist = QStringLiteral("L");
    auto& s = Stato();
    InizializzaModello();
    QString testo;
    FileInOutVersione(Ist, f, testo, s.VersioneFileModello, VersioneFileModelloCorrente); // M1
    FileInOutStringColl(Ist, f, s.Sommario);                                             // M2
    ResetModello();
    // Every node and element sizes its loads by the load-case count before
    // its records are read: the counts must fit the file first.
    int nNodi = 0;
    FileInOut(Ist, f, nNodi);                                                            // M3
    ControllaConteggio(f, nNodi, CampiNodo);
    // Node n owns the freedoms up to 3n, an int.
    ControllaNumero(f, nNodi, 0, std::numeric_limits<int>::max() / 3);
    FileInOut(Ist, f, s.nLoadCases);                                                     // M4
    ControllaConteggio(f, s.nLoadCases, 1 + qint64(nNodi) * CampiCaricoNodale);
    if (nNodi > 0) ListaNodi().LeggeScriveDatiNew(f, Ist, nNodi);                        // M5
    int nElementi = 0;
    FileInOut(Ist, f, nElementi);                                                        // M6
    ControllaConteggio(f, nElementi, CampiElemento + qint64(s.nLoadCases) * CampiCaricoElemento);
    if (nElementi > 0) ListaElementi().LeggeScriveDatiNew(f, Ist, nElementi);            // M7
    int nProp = 0;
    FileInOut(Ist, f, nProp);                                                            // M8
    ControllaConteggio(f, nProp, CampiProperty);
    for (int i = 1; i <= nProp; ++i) {                                                   // M9
        auto p = std::make_shared<Property>();
        p->LeggeScrive(f, Ist);
        ListaProperties().Add(p, QString::number(p->iProp));
    }
    Unita(Ist, f);                                                                       // M10

    // From here on a file that stops early keeps the whole model read so far.
    try {
        ImpostazioniModello(Ist, f);
    } catch (const ErroreNumerato& e) {
        // The record routines have said it already; the table routines have not.
        if (e.Numero() != ErrLetturaIncompleta && e.Numero() != ErrVersioneFile)
            MsgBox(TestoLetturaIncompleta(f), vbOKOnly);
    } catch (const std::exception&) {
        MsgBox(TestoLetturaIncompleta(f), vbOKOnly);
    }
    // Files of older versions could name a property that was deleted while
    // elements used it: the model opens, and the user learns which.
    const QString mancanti = MessaggioProprietaMancanti();
    if (!mancanti.isEmpty()) MsgBox(mancanti, vbExclamation);
}

// The result arrays of an analysis, which a read neither writes nor needs
// set aside: they stay where they are instead of being copied.
void ScambiaRisultati(StatoModello& a, StatoModello& b) {
    std::swap(a.MK, b.MK);
    std::swap(a.MN, b.MN);
    std::swap(a.Spost, b.Spost);
    std::swap(a.VelocitaPassi, b.VelocitaPassi);
    std::swap(a.AccelerazioniPassi, b.AccelerazioniPassi);
    std::swap(a.TabellaPassi, b.TabellaPassi);
}

// Messages hidden for its scope (the model's own copy in memory).
class MessaggiSilenziosi {
public:
    MessaggiSilenziosi() : precedente_(InstallaServizioMessaggi(nullptr)) {}
    ~MessaggiSilenziosi() { InstallaServizioMessaggi(precedente_); }
    MessaggiSilenziosi(const MessaggiSilenziosi&) = delete;
    MessaggiSilenziosi& operator=(const MessaggiSilenziosi&) = delete;

private:
    ServizioMessaggi* precedente_;
};

// The model open before a read, set aside while the file is read, back
// unchanged when the read fails and dropped when it succeeds. Its nodes and
// elements, the bulk of a model, are kept as a compact copy of their
// records and freed, so that the model being read reuses their memory
// instead of asking the system for as much again; everything else is moved
// aside as it is.
class ModelloAccantonato {
public:
    // What can fail (copies) comes before what takes the model apart: a
    // failure here leaves the model as it was.
    ModelloAccantonato()
        : unita_(brumak::Unita()), spettro_(SpettroNTC()), beamTot_(ListaElementi().BeamTot),
          trussTot_(ListaElementi().TrussTot) {
        StatoModello risultati;
        ScambiaRisultati(risultati, Stato());
        try {
            stato_ = Stato();
        } catch (...) {
            ScambiaRisultati(risultati, Stato());
            throw;
        }
        ScambiaRisultati(risultati, Stato());
        if (CopiaNodiElementi()) {
            ListaNodi().Clear();
            ListaElementi().Clear();
        } else {
            nodi_ = std::exchange(ListaNodi(), Nodi{});
            elementi_ = std::exchange(ListaElementi(), Elementi{});
        }
        proprieta_ = std::exchange(ListaProperties(), Properties{});
        gruppi_ = std::move(Gruppi());
    }
    ModelloAccantonato(const ModelloAccantonato&) = delete;
    ModelloAccantonato& operator=(const ModelloAccantonato&) = delete;

    // Puts the model back; the picks stay cleared and results mode left, as
    // every read leaves them.
    void Ripristina() {
        auto& s = Stato();
        ScambiaRisultati(stato_, s);
        s = std::move(stato_);
        ListaNodi().Clear();
        ListaElementi().Clear();
        if (copiati_) {
            RileggiNodiElementi();
        } else {
            ListaNodi() = std::move(nodi_);
            ListaElementi() = std::move(elementi_);
        }
        ListaElementi().BeamTot = beamTot_;
        ListaElementi().TrussTot = trussTot_;
        ListaProperties() = std::move(proprieta_);
        Gruppi() = std::move(gruppi_);
        NodoCorrente().reset();
        ElementoCorrente().reset();
        brumak::Unita() = std::move(unita_);
        SpettroNTC() = std::move(spettro_);
        FinestreModello().AbilitaRisultati(false);
    }

private:
    // The node and element records (the model's state sizes them), with
    // nodes in place: false when some value cannot be copied.
    bool CopiaNodiElementi() {
        MessaggiSilenziosi silenzio;
        const int deformata = std::exchange(Stato().SalvaDeformata, 0);
        nNodi_ = ListaNodi().Count();
        nElementi_ = ListaElementi().Count();
        // Room for the longest copy at once (nine bytes a field at the most):
        // growing it would copy it and touch twice the memory; the pages of
        // the room not used are never touched.
        const qint64 casi = Stato().nLoadCases;
        FileDati f;
        bool ok = f.ApriScritturaCopia(&copia_);
        try {
            copia_.reserve(std::size_t(9 * (qint64(nNodi_) * (CampiNodo + casi * CampiCaricoNodale) +
                                            qint64(nElementi_) * (CampiElemento + casi * (CampiCaricoElemento + 2)))));
            if (ok) {
                ListaNodi().LeggeScriveDatiNew(f, QStringLiteral("S"), nNodi_);
                ListaElementi().LeggeScriveDatiNew(f, QStringLiteral("S"), nElementi_);
            }
        } catch (const std::exception&) {
            ok = false;
        }
        ok = ok && f.Chiudi();
        Stato().SalvaDeformata = deformata;
        if (!ok) copia_.clear();
        copiati_ = ok;
        return ok;
    }

    // The nodes and elements of the copy, read as they were written (the
    // current version's records), under the model's state already back.
    void RileggiNodiElementi() {
        MessaggiSilenziosi silenzio;
        auto& s = Stato();
        const QString versione = std::exchange(s.VersioneFileModello, VersioneFileModelloCorrente);
        const int deformata = std::exchange(s.SalvaDeformata, 0);
        FileDati f;
        f.ApriLetturaCopia(copia_);
        try {
            ListaNodi().LeggeScriveDatiNew(f, QStringLiteral("L"), nNodi_);
            ListaElementi().LeggeScriveDatiNew(f, QStringLiteral("L"), nElementi_);
        } catch (const std::exception&) {
            // Only memory can run out here: no half model.
            ListaNodi().Clear();
            ListaElementi().Clear();
        }
        s.VersioneFileModello = versione;
        s.SalvaDeformata = deformata;
    }

    Properties proprieta_;
    std::unique_ptr<CollezioneGruppi> gruppi_;
    StatoUnita unita_;
    DatiSpettroNTC spettro_;
    int beamTot_, trussTot_;
    StatoModello stato_;
    std::string copia_;
    bool copiati_ = false;
    int nNodi_ = 0, nElementi_ = 0;
    Nodi nodi_;         // when the copy could not be made
    Elementi elementi_;
};

} // namespace

void LeggeScriveModello(FileDati& NFile, const QString& Ist) {
    if (!Lettura(Ist)) {
        Scrivi(NFile);
        return;
    }
    ModelloAccantonato precedente;
    try {
        Leggi(NFile);
    } catch (const std::exception& e) {
        // A half-read model must not stand in for the file: a plain Save
        // would overwrite it. The model open before comes back.
        const auto* numerato = dynamic_cast<const ErroreNumerato*>(&e);
        QString testo;
        if (numerato && numerato->Numero() == ErrLetturaIncompleta) {
            testo = numerato->Testo(); // the record routines have said it already
        } else {
            testo = TestoLetturaIncompleta(NFile);
            MsgBox(testo, vbOKOnly);
        }
        if (NFile.InLettura()) NFile.ChiudiLettura();
        precedente.Ripristina();
        // Said once: the openers show no other box for it.
        throw ErroreNumerato(ErrLetturaIncompleta, testo);
    }
}

bool ApriModello(const QString& percorso) {
    FileDati f;
    if (!f.ApriLettura(percorso)) {
        MsgBox(QStringLiteral("File ") + percorso + QStringLiteral(" non trovato "), vbCritical);
        return false;
    }
    try {
        LeggeScriveModello(f, QStringLiteral("L"));
    } catch (const ErroreNumerato& e) {
        if (f.Aperto()) f.Chiudi();
        if (e.Numero() == ErrVersioneFile) return true;
        if (e.Numero() != ErrLetturaIncompleta) MsgBox(e.Testo(), vbOKOnly);
        return false;
    }
    if (f.Aperto()) f.Chiudi();
    return true;
}

bool SalvaModello(const QString& percorso) {
    FileDati f;
    if (!f.ApriScrittura(percorso)) {
        MsgBox(kScritturaIncompleta, vbOKOnly);
        return false;
    }
    try {
        LeggeScriveModello(f, QStringLiteral("S"));
    } catch (const std::exception&) {
        f.Annulla();
        MsgBox(kScritturaIncompleta, vbOKOnly);
        return false;
    }
    return f.Chiudi();
}

} // namespace brumak
