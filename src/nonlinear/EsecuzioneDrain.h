#pragma once
// A run of the external solver, from an accepted Solve of the options window
// to the results: the solver folder emptied, the record file and the input
// written and verified, the user's launcher "D2DX.BAT" started in the folder
// and waited for under the wait box, the echo and energy files copied beside
// the model, the run accepted on its echo, the results imported, the result
// file written and results mode entered.
//
// The launcher is started as a program (absolute path, no arguments, the
// solver folder as working directory, no shell, standard input empty); the
// program's own current folder is not changed. A run is failed, with nothing
// imported and no result file written, when the launcher exits with a code
// other than 0 or crashes, when the echo lacks " No data errors found", or
// when the results cannot be read; a cancelled wait leaves the options window
// open and changes nothing but the solver folder.

#include "nonlinear/CartellaDrain.h"
#include "nonlinear/ControlliDrain.h"
#include "nonlinear/InputDrain.h"

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <functional>

namespace brumak {

// The four files of the solver folder that the cleaning keeps (matched
// ignoring case).
bool FileProtettoDrain(const QString& nome);

// Deletes every regular file and link directly in the folder but the four
// kept ones; subfolders and the targets of links are left alone. A file that
// cannot be deleted stops the cleaning: "Cannot delete the file <path> from
// the solver folder." with the system's reason (critical icon), and false.
bool PulisceCartellaDrain(const QString& cartellaDrain);

// True when some line of the file equals testo exactly (line ends CR LF or
// LF removed, nothing else); false at the end of the file or when it cannot
// be opened.
bool CercaRigaFile(const QString& percorso, const QString& testo);

// Waits ms milliseconds running the event loop without user input.
void PausaDrain(int ms);

// The file `nome` of the solver folder (found ignoring case) exists and holds
// the line testo: a pause of 100 ms, then at most two existence tests and two
// searches 100 ms apart. Failures are reported ("FATAL ERROR!" and the file
// or the line missing, critical icon, title "Drain solver").
bool VerificaFileDrain(const QString& cartellaDrain, const QString& nome, const QString& testo);

// Starts the launcher D2DX.BAT of the folder (found ignoring case) in
// `processo`, in a process group of its own. The solver and its launcher
// must both be there (the first one missing is reported, "File <folder>D2DX.EXE
// not found."); a start that fails gives "Error calling Shell("D2DX.BAT",
// vbNormalFocus)" and the system's reason (critical icon). True when started.
bool EseguiDrain(QProcess& processo, const QString& cartellaDrain);

// The launcher ended by itself with exit code 0; otherwise a message with the
// code or the crash and the last lines it printed (critical icon, title
// "Drain solver"), and false.
bool ControllaFineDrain(const QProcess& processo, const QByteArray& ultimeRighe);

// Copies the echo (<job>.ech) and the energy file (<job>.slo) beside the
// model as <model>-ech.<ext> and <model>-eng.<ext> of analysis type `tipo`,
// replacing older copies. On a failure the copying stops with "Errore in
// SalvaFilesDrain." and the reason (critical icon; no message when segnala
// is false); false.
bool SalvaFilesDrain(const NomiDrain& nomi, int tipo, bool segnala = true);

// Opens the solver's result file and imports it by TipoAnalisi: 0 the
// linear static result, 5 to 8 the step results. On any failure (reported)
// AnalisiFallita is set and false returned.
bool LeggeRisultatiDrain(const NomiDrain& nomi, const MappaElementiDrain& mappa);

// Ends a run. Failed (AnalisiFallita set): results mode left. Accepted: the
// result file of TipoAnalisi written and results mode entered; a write that
// fails (reported) leaves results mode off instead. True when results mode
// was entered.
bool ConcludeAnalisiDrain();

// What the run asks of the options window.
struct FinestraEsecuzioneDrain {
    std::function<void()> Nascondi; // while the solver runs
    std::function<void()> Mostra;   // again, after a cancelled wait
    std::function<void()> Chiudi;   // unloaded: a data error or the end of the run
};

enum class EsitoEsecuzioneDrain {
    Fermata,    // a step refused the run before the solver started; the window stays open
    ErroreDati, // the input writer found a data error; the window is closed
    Annullata,  // the user cancelled the solver; the window is shown again
    Conclusa,   // the solver ran; the run was accepted or failed, the window is closed
};

class EsecuzioneDrain {
public:
    // controlli: what the input writer reads from the options window.
    EsecuzioneDrain(NomiDrain nomi, const ControlliDrain& controlli);
    ~EsecuzioneDrain();
    EsecuzioneDrain(const EsecuzioneDrain&) = delete;
    EsecuzioneDrain& operator=(const EsecuzioneDrain&) = delete;

    // The run after the options were checked and stored.
    EsitoEsecuzioneDrain Esegui(const FinestraEsecuzioneDrain& finestra);

    const NomiDrain& Nomi() const { return nomi_; }

private:
    EsitoEsecuzioneDrain Fallisce(const FinestraEsecuzioneDrain& finestra);

    NomiDrain nomi_;
    ScrittoreInputDrain scrittore_;
    QProcess processo_;
    QByteArray uscita_; // the last output of the launcher
};

} // namespace brumak
