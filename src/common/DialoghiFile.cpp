/*
 * Moves a document between its owner and a file, with the path chosen through a replaceable dialog
 * service or given on the command line. FileApreSalva and ApreFileLineaComando settle the name and
 * folder, then LeggiDocumento or ScriviDocumento opens the file and hands it to the owner's
 * FileLeggeScrive with "L" to read or "S" to write. Cancelling and failing to open travel as
 * ErroreNumerato, which those two entry points turn into a result and, where one is due, a
 * message. CartellaLavoro is shared state: a file chosen in a dialog moves it, and a later save
 * under the same name writes there.
 */
#include "common/DialoghiFile.h"

#include "common/Cartelle.h"
#include "common/Errori.h"
#include "common/Messaggi.h"

#include <QDir>
#include <QFileInfo>

namespace brumak {

namespace {
// Stands in while no service is installed: it answers each request as a cancelled dialog, so
// dialoghiCorrenti is never null.
ServizioDialoghiFile annullaTutto;
ServizioDialoghiFile* dialoghiCorrenti = &annullaTutto;

// Description of a file that cannot be opened, in the words the program has always used.
QString DescrizioneApertura(const QString& percorso) {
    return QFileInfo::exists(percorso) ? QStringLiteral("Path/File access error")
                                       : QStringLiteral("File not found");
}

void RendiCorrente(const QString& cartella) {
    if (!cartella.isEmpty()) QDir::setCurrent(cartella);
}
} // namespace

std::optional<QString> ServizioDialoghiFile::ScegliFileDaAprire(const QString&, const QString&, const QString&, int) {
    return std::nullopt;
}
// The base version drops the title and asks the untitled form, so a service that has no use for
// titles need only supply that one.
std::optional<QString> ServizioDialoghiFile::ScegliFileDaAprireConTitolo(const QString&, const QString& cartella,
                                                                       const QString& nomeFile, const QString& filtro,
                                                                       int indiceFiltro) {
    return ScegliFileDaAprire(cartella, nomeFile, filtro, indiceFiltro);
}
std::optional<QString> ServizioDialoghiFile::ScegliFileDaSalvare(const QString&, const QString&, const QString&, int,
                                                                bool) {
    return std::nullopt;
}

ServizioDialoghiFile& DialoghiFile() { return *dialoghiCorrenti; }
// Returns the service that was in place, or null for the built-in one, so that passing the result
// back restores the earlier state. The service is not owned here and must outlive its
// installation.
ServizioDialoghiFile* InstallaDialoghiFile(ServizioDialoghiFile* s) {
    ServizioDialoghiFile* prima = dialoghiCorrenti == &annullaTutto ? nullptr : dialoghiCorrenti;
    dialoghiCorrenti = s ? s : &annullaTutto;
    return prima;
}

// No choice and an empty choice both count as cancelling. CancelError decides whether that is
// thrown as ErrAnnullato or returned as false; either way FileName and FileTitle keep their old
// values.
bool DialogoComune::accetta(const std::optional<QString>& scelto) {
    if (!scelto || scelto->isEmpty()) {
        if (CancelError) throw ErroreNumerato(ErrAnnullato, QStringLiteral("Cancel was selected."));
        return false;
    }
    FileName = QFileInfo(*scelto).absoluteFilePath();
    FileTitle = QFileInfo(*scelto).fileName();
    return true;
}

bool DialogoComune::ShowOpen() {
    return accetta(DialoghiFile().ScegliFileDaAprireConTitolo(DialogTitle, InitDir, FileName, Filter, FilterIndex));
}

bool DialogoComune::ShowSave() {
    std::optional<QString> scelto = DialoghiFile().ScegliFileDaSalvare(InitDir, FileName, Filter, FilterIndex,
                                                                      (Flags & cdlOFNOverwritePrompt) != 0);
    // The default extension is added only to a name without a suffix: with "bmk", "Ponte" becomes
    // "Ponte.bmk", while "Ponte.txt" stays as typed. A final dot also keeps the extension off.
    if (scelto && !scelto->isEmpty() && !DefaultExt.isEmpty() && QFileInfo(*scelto).suffix().isEmpty() &&
        !scelto->endsWith(QLatin1Char('.')))
        *scelto += QLatin1Char('.') + DefaultExt;
    return accetta(scelto);
}

// The filter is a row of description and pattern pairs split by bars. The document's own pair
// comes second, which is why the callers set FilterIndex to 2.
QString FiltroDocumento(const QString& descrizione, const QString& estensione) {
    return QStringLiteral("Tutti i Files (*.*)|*.*|Files ") + descrizione + QStringLiteral(" (*.") + estensione +
           QStringLiteral(")|*.") + estensione;
}

// Only the last suffix goes: "Ponte.nord.bmk" gives "Ponte.nord".
QString NomeBaseFile(const QString& percorso) { return QFileInfo(percorso).completeBaseName(); }

// Makes a file name out of free text: forbidden and control characters become underscores, then
// blanks and dots are cut from both ends. With "dxf", " Telaio: A/B. " gives "Telaio_ A_B.dxf".
QString NomeFileDaTitolo(const QString& titolo, const QString& estensione) {
    static const QString vietati = QStringLiteral("/\\:*?\"<>|");
    QString nome;
    nome.reserve(titolo.size());
    for (QChar c : titolo) {
        const bool controllo = c.unicode() < 0x20 || c.unicode() == 0x7F;
        nome.append(controllo || vietati.contains(c) ? QChar(u'_') : c);
    }
    // Windows drops a final blank or dot; a leading dot hides the file.
    auto bordo = [](QChar c) { return c == u' ' || c == u'.'; };
    qsizetype inizio = 0, fine = nome.size();
    while (inizio < fine && bordo(nome[inizio])) ++inizio;
    while (fine > inizio && bordo(nome[fine - 1])) --fine;
    // A title of nothing but blanks and dots gives an empty string, not a bare extension, so the
    // caller can tell that no name is left.
    if (inizio == fine) return QString();
    return nome.mid(inizio, fine - inizio) + QLatin1Char('.') + estensione;
}

namespace {
// Reads the owner's document from percorso. Throws ErroreNumerato.
void LeggiDocumento(const QString& percorso, ProprietarioDocumento& proprietario) {
    FileDati f;
    if (!f.ApriLettura(percorso)) throw ErroreNumerato(53, DescrizioneApertura(percorso));
    try {
        proprietario.FileLeggeScrive(f, QStringLiteral("L"));
    } catch (...) {
        // The owner may have closed the file itself, hence the test here and after a normal read.
        if (f.Aperto()) f.Chiudi();
        throw;
    }
    if (f.Aperto()) f.Chiudi();
}

// Writes the owner's document to percorso; false when the file was not
// written completely (the record layer has said so, the old file stays).
bool ScriviDocumento(const QString& percorso, ProprietarioDocumento& proprietario) {
    FileDati f;
    if (!f.ApriScrittura(percorso)) throw ErroreNumerato(75, DescrizioneApertura(percorso));
    try {
        proprietario.FileLeggeScrive(f, QStringLiteral("S"));
    } catch (...) {
        // Annulla takes the place of Chiudi here, so that a document whose writing was broken off
        // is not closed as a finished one.
        f.Annulla();
        throw;
    }
    return f.Chiudi();
}
} // namespace

EsitoFile SalvaConDialogo(QString& nome, const QString& estensione, DialogoComune& dialogo,
                          ProprietarioDocumento& proprietario, const QString& testaCaption, const QString& filtro) {
    dialogo.Flags = DialogoComune::cdlOFNOverwritePrompt;
    dialogo.Filter = filtro;
    dialogo.FilterIndex = 2;
    dialogo.DefaultExt = estensione;
    if (nome.isEmpty()) nome = QStringLiteral("*");
    nome = NomeBaseFile(nome);
    dialogo.FileName = nome + QLatin1Char('.') + estensione;
    // The result is not looked at: cancelling has to leave by exception, so the caller must have
    // set CancelError, as FileApreSalva does. Otherwise the lines below would go on with the
    // proposed name.
    dialogo.ShowSave();

    const QString percorso = dialogo.FileName;
    nome = NomeBaseFile(dialogo.FileTitle);
    proprietario.ImpostaCaption(testaCaption + nome);
    CartellaLavoro() = QFileInfo(percorso).absolutePath();
    RendiCorrente(CartellaLavoro());
    return ScriviDocumento(percorso, proprietario) ? EsitoFile::Fatto : EsitoFile::Fallito;
}

// Carries out one file command and reports it as done, cancelled or failed. The ErroreNumerato and
// std::exception errors raised inside the switch, by the dialog or by the owner, end in the
// handlers below and do not reach the caller.
EsitoFile FileApreSalva(int modo, const QString& descrizione, QString& nome, const QString& estensione,
                        DialogoComune& dialogo, ProprietarioDocumento& proprietario, const QString& testaCaption,
                        const QString& cartella) {
    dialogo.CancelError = true;
    dialogo.InitDir = cartella.isEmpty() ? CartellaLavoro() : cartella;
    const QString filtro = FiltroDocumento(descrizione, estensione);
    QString primaDelDialogo = nome;

    try {
        switch (modo) {
        // A new document touches no file: only the caption and the current folder are set.
        case FileNuovo:
            proprietario.ImpostaCaption(testaCaption + nome);
            RendiCorrente(CartellaLavoro());
            return EsitoFile::Fatto;

        case FileApri: {
            dialogo.Filter = filtro;
            dialogo.FilterIndex = 2;
            if (nome.isEmpty()) nome = QStringLiteral("*");
            nome = NomeBaseFile(nome);
            primaDelDialogo = nome;
            dialogo.FileName = nome + QLatin1Char('.') + estensione;
            // CartellaLavoro may be empty or name a folder that does not exist; the current folder
            // then takes its place before it is made current.
            if (!QFileInfo(CartellaLavoro()).isDir()) CartellaLavoro() = QDir::currentPath();
            RendiCorrente(CartellaLavoro());
            dialogo.ShowOpen();
            CartellaLavoro() = QFileInfo(dialogo.FileName).absolutePath();
            nome = NomeBaseFile(dialogo.FileTitle);
            proprietario.ImpostaCaption(testaCaption + nome);
            RendiCorrente(CartellaLavoro());
            LeggiDocumento(dialogo.FileName, proprietario);
            return EsitoFile::Fatto;
        }

        case FileSalva:
            // A document with a name is written straight into CartellaLavoro with no dialog; one
            // without a name goes on to the save-as case.
            if (!nome.isEmpty()) {
                const QString percorso = QDir(CartellaLavoro()).filePath(nome + QLatin1Char('.') + estensione);
                return ScriviDocumento(percorso, proprietario) ? EsitoFile::Fatto : EsitoFile::Fallito;
            }
            [[fallthrough]];
        case FileSalvaConNome:
            primaDelDialogo = NomeBaseFile(nome.isEmpty() ? QStringLiteral("*") : nome);
            return SalvaConDialogo(nome, estensione, dialogo, proprietario, testaCaption, filtro);

        default:
            return EsitoFile::Fallito;
        }
    } catch (const ErroreNumerato& e) {
        // Cancelling is no error: no message appears, and nome is set to the name the dialog was
        // opened with.
        if (e.Numero() == ErrAnnullato) {
            nome = primaDelDialogo;
            return EsitoFile::Annullato;
        }
        // This error counts as done and shows no message here; ApreFileLineaComando treats it in
        // the same way.
        if (e.Numero() == ErrVersioneFile) return EsitoFile::Fatto;
        // An incomplete read has shown its message, naming the file and line.
        if (e.Numero() != ErrLetturaIncompleta) MsgBox(e.Testo(), vbOKOnly);
        return EsitoFile::Fallito;
    } catch (const std::exception& e) {
        MsgBox(QString::fromUtf8(e.what()), vbOKOnly);
        return EsitoFile::Fallito;
    }
}

// Splits at blanks, tabs and quotes. A quote only separates and does not hold words together: a "b
// c" gives three words. Runs of separators make no empty words, and reading stops where a word
// beyond massimo would begin.
QStringList ArgomentiLineaComando(const QString& rigaComando, int massimo) {
    QStringList parole;
    bool aperta = false;
    for (QChar c : rigaComando) {
        if (c == u' ' || c == u'\t' || c == u'"') {
            aperta = false;
            continue;
        }
        if (!aperta) {
            if (parole.size() >= massimo) break;
            parole.append(QString());
            aperta = true;
        }
        parole.last().append(c);
    }
    return parole;
}

// Returns true when a document was taken on. With no words on the line it returns false and leaves
// nome alone; after a failure it shows a message, clears nome and returns false.
bool ApreFileLineaComando(const QStringList& argomenti, QString& nome, ProprietarioDocumento& proprietario) {
    // Joining with blanks lets a path typed without quotes work: the arguments "Ponte" and
    // "nuovo.bmk" name the one file "Ponte nuovo.bmk".
    const QString riga = argomenti.join(QLatin1Char(' '));
    // A relative path is the user's, from the folder the program was started
    // in (CartellaLavoro at start-up), not from the program's own folder.
    const QDir avvio(CartellaLavoro().isEmpty() ? QDir::currentPath() : CartellaLavoro());
    // The arguments as given name the file when it exists (a path holding runs
    // of blanks stays whole); otherwise the words of the line, one blank apart.
    QString percorso = riga.trimmed().isEmpty() ? riga : avvio.absoluteFilePath(riga);
    if (riga.trimmed().isEmpty() || !QFileInfo(percorso).isFile()) {
        const QStringList parole = ArgomentiLineaComando(riga, 10);
        if (parole.isEmpty()) return false;
        percorso = avvio.absoluteFilePath(parole.join(QLatin1Char(' ')));
    }

    const QFileInfo info(percorso);
    nome = info.fileName();
    const QString completo = info.absoluteFilePath();
    // From here CartellaLavoro is the file's folder, which is why the starting folder was taken
    // into avvio above.
    CartellaLavoro() = info.absolutePath();
    nome = NomeBaseFile(nome);

    try {
        // A folder is refused here as well as a missing path, before any attempt to open it.
        if (!info.isFile()) throw ErroreNumerato(53, DescrizioneApertura(completo));
        LeggiDocumento(completo, proprietario);
    } catch (const ErroreNumerato& e) {
        if (e.Numero() == ErrVersioneFile) {
            proprietario.ImpostaCaption(proprietario.TestaCaption() + nome);
            return true;
        }
        if (e.Numero() == 53)
            MsgBox(QStringLiteral("File ") + completo + QStringLiteral(" non trovato "), vbCritical);
        else if (e.Numero() != ErrLetturaIncompleta)
            MsgBox(e.Testo(), vbCritical);
        nome.clear();
        return false;
    } catch (const std::exception& e) {
        MsgBox(QString::fromUtf8(e.what()), vbCritical);
        nome.clear();
        return false;
    }
    // The caption changes only once the read has succeeded, or in the ErrVersioneFile case above,
    // so a failed open leaves the old one.
    proprietario.ImpostaCaption(proprietario.TestaCaption() + nome);
    return true;
}

} // namespace brumak
