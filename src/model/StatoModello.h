#pragma once
// The program-wide model state: load cases, current cases, analysis settings,
// result arrays, chart request, display and editing settings. One instance,
// Stato(), read and written by every subsystem; the model file saves the part
// that belongs to a model, the result files the part that belongs to an
// analysis, the rest lasts for the run.
//
// Conventions: names are those every subsystem uses; a "flag" is an int used
// as a boolean, -1 set and 0 clear; counts and indices held in 16 bits by the
// files are int here; single values are float; values are SI (m, N, Pa, kg, s).
// Arrays that a solve or a file sizes start unallocated; arrays of fixed size
// start sized and zero.
//
// The node, element, property and group collections, the picked node and
// element, the current tool window and the drawing window's mapping live with
// their own classes.

#include "common/Vettore.h"

#include <QString>
#include <QVariant>

namespace brumak {

// A bool that can live in a Vettore and be handed to the record layer
// (a vector of bool gives no bool&).
struct Booleano {
    bool v = false;
    Booleano() = default;
    Booleano(bool b) : v(b) {}
    operator bool&() { return v; }
    operator bool() const { return v; }
    bool operator==(const Booleano&) const = default;
};

// Saved editing state: the pick-mode buttons and the current cases.
struct RecordStatoSalvato {
    bool Select = false;
    bool ToggleNode = false;
    bool ToggleBeam = false;
    int iLoadCase = 0;    // slot of SalvaRipristinaCasi
    int iResultsCase = 0; // slot of SalvaRipristinaCasi
    int iLoadCaseSolo = 0; // slot of SalvaRipristinaLoadCase
};

// Analysis-type codes (TipoAnalisi).
enum : int {
    AnalisiLineareStatica = 0,
    AnalisiBuckling = 1,
    AnalisiSecondoOrdine = 2,
    AnalisiFrequenze = 3,
    AnalisiSpettrale = 4,
    AnalisiDinamicaLineare = 5,
    AnalisiDinamicaNonLineare = 6,
    AnalisiPushOver = 7,
    AnalisiStaticaNonLineare = 8,
    AnalisiCombinazioneSpettraleStatica = 9,
};

struct StatoModello {
    StatoModello();

    // Back to the state at start: zeros and empty values, ColoreSfondo 7.
    void Azzera();
    // The counts cleared before a model is loaded or started: two empty
    // summary texts, no load case, no modes, spectrum points, envelopes or
    // combinations, current property 1.
    void AzzeraContatoriModello();
    // The single default load case: "Load case 1" with no acceleration, current.
    void ImpostaLoadCaseIniziale();

    // ---- model identity
    Collezione<QString> Sommario; // the model's two summary texts
    QString NomeModello;          // model file name without folder and extension
    QString VersioneFileModello;  // version of the model file being read ("0" when none)
    int iPropertyCorrente = 0;    // property given to new elements
    int SalvaDeformata = 0;       // flag: File > Save Deform is writing the model

    // ---- load cases
    int nLoadCases = 0;
    Vettore<QString> NomiLoadCases; // 0..nLoadCases; 0 is "None"
    Matrice<double> AccLoadCases;   // 1..nLoadCases, 1..2: X, Y acceleration, m/s²
    int iLoadCase = 0;              // load case edited and drawn
    int iLoadCaseDrain = 0;         // load case of an external linear static run

    // ---- analysis state and results
    int TipoAnalisi = 0;
    bool SolutoreInterno = false; // results of the internal solver (a boolean of the result files)
    int AnalisiFallita = 0;   // flag
    int nGdl = 0;
    Matrice<double> MK;       // nGdl x nGdl
    Matrice<double> MN;       // nGdl x nLoadCases
    Matrice<double> Spost;    // nGdl x nSoluzioni
    int nSoluzioni = 0;
    int iResultsCase = 0;     // above nSoluzioni: the envelope
    int nRisultatiStatici = 0;
    int ModoRisultati = 0;    // flag
    QString VersioneFileRisultati;
    Vettore<double> Autovalori;              // Hz (type 3) or load factors (type 1)
    // Pairs the eigen runs of the last buckling or frequency analysis
    // refined by inverse iteration (a figure for the benchmarks).
    int CoppieRaffinate = 0;
    Vettore<double> PartecipazioneFrequenze; // 1..nSoluzioni
    Vettore<double> PartecipazioneSpettrale; // 1..nModi
    int ModoDominante = 0;
    Vettore<double> SdModi;                  // 1..nModi
    // Step table: (1..nSoluzioni, 1..1) time for types 5, 6;
    // (1..nSoluzioni, 1..2) step value and load factor for types 7, 8.
    Matrice<double> TabellaPassi;
    Matrice<float> VelocitaPassi;       // 1..nGdl, 1..nSoluzioni
    Matrice<float> AccelerazioniPassi;  // 1..nGdl, 1..nSoluzioni
    int PassoPrimaCerniera = 0;
    double ForzaTotalePushOver = 0, GammaPushOver = 0, MassaEqPushOver = 0;
    Matrice<double> DominioNM, DominioNMEC3; // (points, 1..2)

    // ---- internal analyses
    int nModi = 0, nModiBuckling = 0;
    Vettore<Booleano> ModiInclusi; // 1..nModi
    double ShiftBuckling = 0, ShiftFrequenze = 0;
    int CombinaSRSS = 0;
    int iLoadCaseBuckling = 0, iLoadCaseSecondoOrdine = 0;
    int PDeltaFrequenze = 0, iLoadCasePDeltaFrequenze = 0;
    int PDeltaQFrequenze = 0;
    float FattoreQFrequenze = 0;
    int PDeltaSpettrale = 0, iLoadCasePDeltaSpettrale = 0, PDeltaQSpettrale = 0;
    float FattoreQSpettrale = 0;
    int CreaLoadCasesSpettrali = 0;
    int PDeltaQ2Ordine = 0;
    float FattoreQ2Ordine = 0;
    Vettore<double> DirezioneSpettro;        // 1..3: 1, X, Y
    Vettore<double> DirezionePartecipazione; // 1..3: on (1), X, Y

    // ---- response spectrum
    int nSpettro = 0;
    Matrice<float> TabellaSpettro; // 1..nSpettro, 1..2: T (s), Sd (g)
    Vettore<QString> TitoliSpettro; // 1..3
    int NormativaSpettro = 0;       // 0 NTC 2008, 1 OPCM 3274
    int SpettroSLD = 0;
    int ZonaSismica = 0, CategoriaSuolo = 0;
    float FattoreStruttura = 0;
    float PeriodoSpettro = 0;
    bool SpettroVerticale = false; // a boolean of the model file

    // ---- envelopes and combinations
    int nInviluppo = 0;
    Matrice<double> FattoriInviluppo;  // 1..nInviluppo, 1..2
    int nInviluppo9 = 0;
    Matrice<double> FattoriInviluppo9; // 1..nInviluppo9, 1..2
    int nCombinazioni = 0;
    Matrice<double> FattoriCombinazioni; // 1..nLoadCases, 1..nCombinazioni

    // ---- external solver
    int TipoInputDinamico = 0; // 0 ground acceleration, 1 force history
    Vettore<int> LoadCasesDinamica; // 1..2: fixed, dynamic
    float TempoTotaleDin = 0, PassoIntegrazioneDin = 0;
    QString DirezioneDinX, DirezioneDinY;
    QString TitoloRecordDin;
    bool RayleighAttivo = false;
    float FreqRayleigh1 = 0, FreqRayleigh2 = 0, SmorzRayleigh1 = 0, SmorzRayleigh2 = 0;
    bool OutputPerPassi = false;
    float IntervalloPassiOut = 0, IntervalloTempoOut = 0;
    int PDeltaDin = 0, MaterialeNonLinDin = 0, EventiDin = 0;
    Vettore<int> RisultatiDinamica; // 1..3
    int nPuntiForzante = 0;
    Matrice<float> Forzante; // 1..n, 1..2: time, load factor
    Vettore<QString> TitoliForzante; // 1..2
    int nPuntiAccelerogramma = 0;
    Matrice<float> Accelerogramma; // 1..n, 1..2: time, m/s²
    Vettore<QString> TitoliAccelerogramma; // 1..2
    int NodoControlloPushOver = 0;
    float PassoSpostPushOver = 0, SpostTotalePushOver = 0;
    int PDeltaPushOver = 0;
    Vettore<int> LoadCasesPushOver; // 1..2: gravity, seismic
    int DistribuzionePushOver = 0;  // 1 uniform, 2 modal
    int TipoControlloNLStat = 0, DirezioneNLStat = 0;
    Vettore<int> LoadCasesNLStat; // 1..2: fixed, incremental
    bool NLStatAux1 = false, NLStatAux2 = false;
    float PassoCaricoNLStat = 0, CaricoTotaleNLStat = 0;
    float PassoSpostNLStat = 0, SpostTotaleNLStat = 0;
    int NodoControlloNLStat = 0, IntervalloOutNLStat = 0;
    int PDeltaNLStat = 0, MaterialeNonLinNLStat = 0, EventiNLStat = 0;

    // ---- chart request
    int NodoGrafico = 0;
    QString GrandezzaNodoGrafico, AsseXNodoGrafico;
    bool GraficoElemento = false;
    int ElementoGrafico = 0;
    QString GrandezzaElemGrafico;
    int EstremoElemGrafico = 0;
    QString AsseXElemGrafico;
    int RisultatoDinGrafico = 0;
    int InviluppoGrafico = 0, PropertyInviluppoGrafico = 0, GruppoInviluppoGrafico = 0, EstremoInviluppoGrafico = 0;

    // ---- display and editing
    int ColoreSfondo = 7; // 7 black, 8 grey, 0 white, -1 black and white
    Vettore<QVariant> ScalaDeformataImp;     // 1..2: "Percent"/"Absolute", number
    Vettore<QVariant> ImpostazioniDiagrammi; // 1..6
    double DimensioneModello = 0;
    double DeformazioneMassima = 0;
    float DimensioneSimbolo = 0, AltezzaTesto = 0, OffsetTestoX = 0, OffsetTestoY = 0;
    int DisegnoPronto = 0; // flag
    int NodoPlottato = 0;  // flag
    double LimiteInferioreLegenda = 0, LimiteSuperioreLegenda = 0, LimiteMedioLegenda = 0;
    bool MostraParametriInstab = false;
    float GammaM1 = 0;
    int CtrlPremuto = 0, ShiftPremuto = 0; // flags
    RecordStatoSalvato StatoSalvato;
};

// The one instance.
StatoModello& Stato();

// Result-file extension of an analysis type, with its dot (".lsa" .. ".nla");
// another code shows "Errore in EstensioneTipoAnalisi" and gives "".
QString EstensioneTipoAnalisi(int tipo);
// Status-bar text of results mode for an analysis type ("[LINEAR STATIC]" ..); "" for others.
QString TestoStatoAnalisi(int tipo);

// Without an argument saves iLoadCase and iResultsCase; with any argument puts them back.
// One slot: a second save replaces the first. Prefer GuardiaCasi in new code.
void SalvaRipristinaCasi();
void SalvaRipristinaCasi(const QVariant& ripristina);
// The same for iLoadCase alone, in a slot of its own.
void SalvaRipristinaLoadCase();
void SalvaRipristinaLoadCase(const QVariant& ripristina);

// Keeps iLoadCase and iResultsCase for its scope and puts them back on
// leaving it, also on an error; guards nest.
class GuardiaCasi {
public:
    GuardiaCasi();
    ~GuardiaCasi();
    GuardiaCasi(const GuardiaCasi&) = delete;
    GuardiaCasi& operator=(const GuardiaCasi&) = delete;

private:
    int iLoadCase_, iResultsCase_;
};

// Keeps iLoadCase for its scope.
class GuardiaLoadCase {
public:
    GuardiaLoadCase();
    ~GuardiaLoadCase();
    GuardiaLoadCase(const GuardiaLoadCase&) = delete;
    GuardiaLoadCase& operator=(const GuardiaLoadCase&) = delete;

private:
    int iLoadCase_;
};

// The first load case of the current external-solver analysis; the second
// goes to secondo. Other analysis types return 0 and leave secondo alone.
int LoadCasesAnalisiDrain(int& secondo);

// Appends a row (0, 0) to a (1..n, 1..2) table and adds 1 to n.
void AggiungiColonnaCaso(int& n, Matrice<double>& tabella);

} // namespace brumak
