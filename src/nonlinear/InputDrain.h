#pragma once
// The external solver's input file, Drain.inp: a fixed-column text (CR LF,
// Windows-1252, "." as decimal point in any locale) that describes the
// structure, its masses and damping, one element group per property in use,
// the load patterns, the dynamic records, the output requests and the
// analyses of the run.
//
// The writer reads the model, the analysis settings of the shared state
// (stored there by the Solve checks) and the few controls of the options
// window that it reads as they stand at Solve (ControlliDrain). Sections in
// order: *STARTXX, *NODECOORDS, *RESTRAINTS, *MASSES, *ELEMENTGROUP (one per
// property in use), *RESULTS, *ELEMLOAD, *NODALOAD, *ACCNREC or *FORCREC,
// *PARAMETERS, the analysis sections and *STOP.
//
// Failures. A data check that fails (a massless model in a dynamic run, a
// negative hardening ratio, a value wider than its columns) shows its message
// and sets ErroreDatiDrain. Anything that stops the writing (the folder or
// disk, a missing property or load case, equal Rayleigh frequencies, E = 0
// where the hardening ratio Et/E is written, a negative hardening ratio, a
// value wider than its columns) closes the file without its closing "*STOP"
// line and shows "Errore in ScriviInput" with the cause; the run sequence
// then finds no "*STOP" and does not start the solver.

#include "nonlinear/ControlliDrain.h"

#include <QFile>

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace brumak {

class Elemento;
class Property;
using PropertyPtr = std::shared_ptr<Property>;

// ---- number fields of the file

// Scientific notation in 10 columns, 4 significant digits, right-aligned
// (" 1.000E+00", "-1.250E-02", "  .000E+00"), or with intero the value
// rounded to one decimal in 5 columns ("   4.", "  0.3", "  2.3").
// Magnitudes below 1e-99 are written as zero. A text that does not fit (an
// exponent of three digits, a rounded value of more than 5 characters) is
// returned as it is: the writer refuses it.
QString FormattaNumeroDrain(double valore, bool intero);
// A text read as a number under the regional settings first.
QString FormattaNumeroDrain(const QString& testo, bool intero);
// Scientific notation in 9 columns with 3 significant digits (" 1.00E+00").
QString FormattaCaricoDrain(double valore);
// A whole number right-aligned in 10 columns.
QString FormattaNodoDrain(long long n);

// The Rayleigh coefficients of a run: alpha (mass-proportional) and beta
// (stiffness-proportional) for damping ratios xi1, xi2 at frequencies f1, f2
// (Hz), pi taken as 3.14159265358979. Equal frequencies give false.
bool CoefficientiRayleigh(double f1, double xi1, double f2, double xi2, double& alfa, double& beta);

// Model element numbers by group: Gruppo(g)[j - 1] is the model element that
// is element j of solver group g (both from 1). Counts are 32-bit.
class MappaElementiDrain {
public:
    int nGruppi() const { return static_cast<int>(gruppi_.size()); }
    // Elements of group g; 0 for a group that does not exist.
    int nElementi(int g) const;
    // Model element j of group g; 0 beyond the group's last element.
    int Elemento(int j, int g) const;
    const std::vector<std::int32_t>& Gruppo(int g) const { return gruppi_.at(static_cast<std::size_t>(g - 1)); }
    // The largest group's size.
    int MaxElementiGruppo() const;

    void Azzera() { gruppi_.clear(); }
    // A new group; returns its number.
    int NuovoGruppo();
    void Aggiungi(int g, int elemento) { gruppi_.at(static_cast<std::size_t>(g - 1)).push_back(elemento); }

private:
    std::vector<std::vector<std::int32_t>> gruppi_;
};

class ScrittoreInputDrain {
public:
    // cartellaDrain: the solver folder (with or without its trailing "/");
    // nomeJob: the job name of the *STARTXX line.
    ScrittoreInputDrain(const QString& cartellaDrain, const QString& nomeJob, const ControlliDrain& controlli);

    // Writes Drain.inp for Stato().TipoAnalisi (0, 5, 6, 7, 8). The elements
    // are set up first (lengths, beam marks of the nodes, local loads).
    // Returns normally in every case: the file ends with "*STOP" only when
    // the writing completed.
    void ScriviInput();

    // Set by a failed data check; the caller clears it before a run.
    bool ErroreDatiDrain = false;
    // True when the last ScriviInput completed the file.
    bool Completato() const { return completato_; }
    // The element groups of the last writing (also kept on each element as
    // iElemDrain and iGrpElemDrain), read by the result imports.
    const MappaElementiDrain& Mappa() const { return mappa_; }
    int MaxElementiGruppo() const { return maxElementiGruppo_; }
    // The path of the input file.
    QString PercorsoInput() const;

    // Lumped masses in kg by node (1..number of nodes): half of each
    // element's mass at each end plus the node's own, restrained or not.
    // The no-mass check of a dynamic run is made by ScriviInput.
    static void CalcolaMasseNodaliDrain(std::vector<double>& mX, std::vector<double>& mY);

    // The first property in use (in the order of the element groups) whose
    // hardening ratio Et/E a run of type tipo writes and finds negative;
    // nullptr when there is none. Lets the Solve checks refuse the run
    // before anything is written.
    static PropertyPtr IncrudimentoNegativo(int tipo, const ControlliDrain& controlli);
    // The message of a negative hardening ratio (beam or truss).
    static QString MessaggioIncrudimentoNegativo(bool beam);

    // Builds Stato().MN (nGdl x nLoadCases) for the code: 0 and 7 the nodal
    // loads alone; 5, 6 and 8 also the span loads and imposed displacements
    // through the banded assembly, with the restraints for 5 and 6, then the
    // moments of the dynamic (5, 6) or incremental (8) load case removed.
    // The dense stiffness is never built (Stato().MK is left empty). Another
    // code shows "Errore in PreparaMatriceN" and changes nothing.
    static void PreparaMatriceN(int codice);

private:
    class Errore;
    class Rifiuto;

    // Line model.
    void Colonna(int colonna, const QString& testo, int larghezza, const char* cosa);
    void Colonna(int colonna, const std::string& testo, int larghezza, const char* cosa);
    void Testo(const QString& testo);
    void Testo(const std::string& testo);
    void FineRiga();
    void Riga(const QString& testo);
    void Svuota(bool tutto);

    void ScriviStartXX();
    void ScriviNodeCoords();
    void ScriviRestraints();
    void ScriviMasses();
    void ScriviElementGroups();
    void ScriviGruppoBeam(const Property& p, int g, const std::vector<Elemento*>& elementi);
    void ScriviGruppoTruss(const Property& p, int g, const std::vector<Elemento*>& elementi);
    void ScriviTestataGruppo(const char* tipo, const char* titolo);
    std::string IncrudimentoControllato(const Property& p, bool beam);
    void ScriviResults();
    void ScriviElemLoad();
    void ScriviCarichiElem(int g, int primo, int ultimo, int lc);
    void ScriviNodaLoad();
    void ScriviPatternNodale(const QString& nome, const QString& titolo, int c);
    void ScriviAccnRec();
    void ScriviForcRec();
    void ScriviRecord(const char* sezione, const char* nome, const char* file, const char* titolo);
    void ScriviParameters();
    void ScriviAnalisiDrain();
    void ScriviGrav(const QString& titolo, const QString& pattern, int c);
    void ScriviStat(const QString& titolo, const QString& pattern, bool inerzia, int controllo, int nodo,
                    int direzione, double passoSpost, double spostTotale, double passoCarico, double caricoTotale,
                    int c);
    void ScriviForn();

    std::string Sci(double v) const;
    std::string Corto(double v) const;
    std::string Carico(double v) const;
    std::string EsponenteControllato(std::string t) const;
    static QString ConSegno(long long n);
    double Rayleigh(bool alfa) const;
    int ControllaLoadCase(int c, bool zeroAmmesso) const;
    int ContaPuntiRecord() const;

    QString cartella_, nomeJob_;
    ControlliDrain controlli_;
    MappaElementiDrain mappa_;
    int maxElementiGruppo_ = 0;
    bool completato_ = false;
    int tipo_ = 0;
    const char* sezione_ = "";

    QFile* file_ = nullptr;
    std::string buffer_; // written lines not yet on disk
    std::string riga_;   // the line being composed
    std::string ultimoCampo_; // the last field placed on it
};

} // namespace brumak
