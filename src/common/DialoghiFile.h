#pragma once
// Opening and saving a window's document through the file dialog, and the
// model named on the command line.
//
// The routines know no document format: they choose and open the file, keep
// CartellaLavoro in step with the user's choice, set the owner's caption and
// call the owner back (FileLeggeScrive) to read or write the whole document.
//
// The dialog itself is a service installed by the shell (QFileDialog); tests
// install one that answers from a script, so that no modal dialog ever blocks.
// Until something is installed every dialog is cancelled.

#include "common/FileRecord.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace brumak {

// Shows the platform's file dialogs. Filters come in the form
// "description|patterns|description|patterns"; indiceFiltro is 1-based.
// Returns the chosen path, or nullopt when the user cancelled.
class ServizioDialoghiFile {
public:
    virtual ~ServizioDialoghiFile() = default;
    virtual std::optional<QString> ScegliFileDaAprire(const QString& cartella, const QString& nomeFile,
                                                      const QString& filtro, int indiceFiltro);
    // The same with the dialog's title; an empty title leaves the platform's
    // own. By default the title is not shown.
    virtual std::optional<QString> ScegliFileDaAprireConTitolo(const QString& titolo, const QString& cartella,
                                                               const QString& nomeFile, const QString& filtro,
                                                               int indiceFiltro);
    // chiediSovrascrittura: the dialog asks before an existing file is replaced.
    virtual std::optional<QString> ScegliFileDaSalvare(const QString& cartella, const QString& nomeFile,
                                                       const QString& filtro, int indiceFiltro,
                                                       bool chiediSovrascrittura);
};
ServizioDialoghiFile& DialoghiFile();
// Installs s (not owned); nullptr goes back to the one that cancels everything.
ServizioDialoghiFile* InstallaDialoghiFile(ServizioDialoghiFile* s);

// A window's file dialog, with the properties the program sets on it. With
// CancelError, ShowOpen and ShowSave throw ErroreNumerato(32755) on cancel;
// without it they return false.
class DialogoComune {
public:
    bool CancelError = false;
    QString DialogTitle; // ShowOpen: the dialog's title (empty: the platform's)
    QString InitDir;
    QString Filter;
    int FilterIndex = 1;
    QString FileName;   // in: proposed name; out: chosen path
    QString FileTitle;  // out: the chosen file's name with its extension
    int Flags = 0;      // 2: ask before overwriting
    QString DefaultExt; // ShowSave: added to a chosen name without extension
    enum : int { cdlOFNOverwritePrompt = 2 };

    bool ShowOpen();
    bool ShowSave();

private:
    bool accetta(const std::optional<QString>& scelto);
};

// The window that owns a document.
class ProprietarioDocumento {
public:
    virtual ~ProprietarioDocumento() = default;
    // Reads ("L") or writes ("S") the whole document on the open file. May
    // throw ErroreNumerato; 1010 (a file older than a record) is a complete load.
    virtual void FileLeggeScrive(FileDati& file, const QString& Ist) = 0;
    virtual void ImpostaCaption(const QString& caption) = 0;
    // Head of the caption put before the document's name (the main window's FormCaption).
    virtual QString TestaCaption() const { return QString(); }
};

enum ModoFile : int { FileNuovo = 0, FileApri = 1, FileSalvaConNome = 2, FileSalva = 3 };

// How a FileApreSalva ended.
enum class EsitoFile { Fatto, Annullato, Fallito };

// The filter of the document dialogs: all files and the document's files.
QString FiltroDocumento(const QString& descrizione, const QString& estensione);

// Opens (mode 1), saves (3), saves under a chosen name (2) or starts (0) the
// owner's document. `nome` is the document's base name, in and out; `cartella`
// is the open dialog's initial folder (CartellaLavoro when empty).
// A cancelled dialog changes nothing (the name keeps what it held before the
// dialog, "*" when it was empty); a failure shows its description.
EsitoFile FileApreSalva(int modo, const QString& descrizione, QString& nome, const QString& estensione,
                        DialogoComune& dialogo, ProprietarioDocumento& proprietario,
                        const QString& testaCaption, const QString& cartella = QString());
// The save-as step: the save dialog (asking before overwriting), then the write.
// Throws ErroreNumerato 32755 when cancelled.
EsitoFile SalvaConDialogo(QString& nome, const QString& estensione, DialogoComune& dialogo,
                          ProprietarioDocumento& proprietario, const QString& testaCaption,
                          const QString& filtro);

// The words of a command line (blanks, tabs and double quotes separate them),
// at most `massimo`; element 0 of the original array is not kept.
QStringList ArgomentiLineaComando(const QString& rigaComando, int massimo = 10);
// Opens the model named by the program's arguments. The arguments are joined
// with blanks, so a path with blanks is found quoted or not. True when a model
// was read (a file of an older version included); on failure `nome` is empty.
// A relative path is taken from CartellaLavoro (at start-up the folder the
// program was started in).
bool ApreFileLineaComando(const QStringList& argomenti, QString& nome, ProprietarioDocumento& proprietario);

// Last component of a path without its extension.
QString NomeBaseFile(const QString& percorso);

// The file name (name and extension) that a save dialog proposes for a title:
// the characters a file name cannot hold where the files travel (folder
// separators, : * ? " < > |, control characters) become "_", and blanks and
// dots at its ends go. The title's own dots stay, the extension following
// them. Empty when nothing of the title is left.
QString NomeFileDaTitolo(const QString& titolo, const QString& estensione);

} // namespace brumak
