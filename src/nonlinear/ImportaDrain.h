#pragma once
// The external solver's user output, <job>.usr, read back into the model's
// results. Fields are cut by column (1-based, "43-55" the 13 characters 43 to
// 55); numbers are read with SepDec ("." whatever the regional settings).
//
// A malformed file (a line shorter than a field it must hold, a field that is
// not a number, an end of file before the last line the run needs, a group or
// element number the run's element map does not hold, an element named twice)
// stops the import with "Error reading file <job>.usr at line n." and the
// reason, sets AnalisiFallita to -1 and changes no result: the run sequence
// then writes no result file.

#include <QFile>
#include <QString>

#include <stdexcept>

namespace brumak {

class MappaElementiDrain;

// A read failure of the user output; the reader adds the line number.
class ErroreLetturaUsr : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Sequential lines of the user output with their numbers (the first line is 1).
class LettoreUsr {
public:
    // Throws ErroreLetturaUsr when the file cannot be opened.
    explicit LettoreUsr(const QString& percorso);

    // The next line without its line end. Throws at the end of the file.
    const QString& Riga();
    // The number of the line last read, or of the line that was to be read
    // when the file ended.
    long long NumeroRiga() const { return numero_; }
    // No line left to read.
    bool Finito() const { return file_.atEnd(); }

    // Columns da..a of the line last read, as a number: a line that ends
    // before column a or a field that is not a number throws.
    double Numero(int da, int a) const;
    // Columns da..a as a whole number (blanks removed).
    int Intero(int da, int a) const;
    // Columns da..a as text, blanks removed; a short line gives what it has.
    QString Testo(int da, int a) const;

private:
    QString Campo(int da, int a) const;

    QFile file_;
    QString riga_;
    long long numero_ = 0;
};

// The path of the user output of a job (PercorsoJob followed by ".usr").
inline QString PercorsoUsr(const QString& percorsoJob) { return percorsoJob + QStringLiteral(".usr"); }

// True when the user output exists; otherwise "ERROR: File <path> not found."
// (critical icon) and false.
bool ApreFileUsr(const QString& percorsoJob);

// The linear static result (TipoAnalisi 0): one line dropped, one line per
// node (displacements in columns 43-55, 58-70, 73-85 into Spost of load case
// iLoadCaseDrain), then one line per element in any order (group 13-15,
// number 18-20; tag "ET1" in 1-5 a truss with N in 43-55, anything else a
// beam: M1 46-58, V1 61-73, N1 76-88, M2 144-156, V2 159-171, N2 174-186).
// On success nSoluzioni = nLoadCases, Spost nGdl x nLoadCases with only that
// column filled, every element's end forces sized and filled in that column,
// iLoadCase = iResultsCase = iLoadCaseDrain; returns true. On a read failure
// the message above, AnalisiFallita = -1, nothing changed; returns false.
bool LeggeStaticaLineareDrain(const QString& percorsoJob, const MappaElementiDrain& mappa);

} // namespace brumak
