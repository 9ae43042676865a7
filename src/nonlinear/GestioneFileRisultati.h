#pragma once
// The result files of the current model on disk, with the echo ("-ech") and
// energy ("-eng") copies the external solver's runs left beside it: the list
// the result-files window shows, which line opens as a result file and which
// as text, and the deletion of a selection of lines.

#include <QList>
#include <QString>
#include <QStringList>

namespace brumak {

// One analysis kind of the list, in list order.
struct TipoFileRisultati {
    const char* etichetta;  // as shown after the path, three blanks first
    const char* estensione; // with its dot
};
// The nine kinds: linear static, linear buckling, second order, nonlinear
// static, natural frequency, spectral response, linear dynamic, nonlinear
// dynamic, pushover.
const TipoFileRisultati* TipiFileRisultati(int& quanti);

class GestioneFileRisultati {
public:
    // percorsoModello: the model folder, "/", the model name.
    explicit GestioneFileRisultati(QString percorsoModello);

    // The open mode ticks "Solutions" only; the delete mode all three.
    void ImpostaModo(bool apertura);

    // Boxes "Solutions", "Drain Echo", "Drain Energy".
    bool Spunta[3] = {true, false, false};

    // Rebuilds the list from the disk: for each kind, the solution, echo and
    // energy files whose box is ticked and which exist.
    void Elenca();

    const QStringList& Percorsi() const { return percorsi_; }
    const QStringList& Righe() const { return righe_; }
    const QString& PercorsoModello() const { return percorsoModello_; }

    // The path as the list shows it: whole up to 60 characters, otherwise
    // " ... " and the part of its last 40 characters from the first "/"
    // among them (all 40 when there is none).
    static QString TestoVisualizzato(const QString& percorso);

    // Line `riga` (from 0) is an echo or energy copy, shown as text; any
    // other line is read as a result file.
    bool CopiaTesto(int riga) const;

    // Deletes the files of the selected lines (from 0), from the last to the
    // first, and drops their lines. A file gone meanwhile is skipped and
    // keeps its line; a file that cannot be deleted keeps its line too and is
    // named in one message (critical icon) with the system's reason.
    // Returns the paths that could not be deleted.
    QStringList Elimina(const QList<int>& selezionate);

private:
    QString percorsoModello_;
    QStringList percorsi_;
    QStringList righe_;
};

} // namespace brumak
