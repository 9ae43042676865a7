/*
 * Carries one run of the external solver from an emptied folder to imported results. Esegui is the
 * path the run takes: it cleans the folder, has the record and the input written, checks the
 * input, starts the launcher, waits, then judges the exit and the echo before the import. The
 * order matters, since the cleaning would delete an input written before it and the echo exists
 * only after the solver has run. The steps share Stato().AnalisiFallita, where 0 means accepted
 * and -1 failed. ConcludeAnalisiDrain reads that flag to decide between results mode and none.
 */
#include "nonlinear/EsecuzioneDrain.h"

#include "common/Messaggi.h"
#include "model/FinestreModello.h"
#include "model/StatoModello.h"
#include "nonlinear/AttesaSolutore.h"
#include "nonlinear/FileDinamico.h"
#include "nonlinear/ImportaDrain.h"
#include "nonlinear/ImportaPassi.h"
#include "results/FileRisultati.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <unistd.h>

namespace brumak {

namespace {

const QString TitoloDrain = QStringLiteral("Drain solver");
const QString Lanciatore = QStringLiteral("D2DX.BAT");
// The launcher's output kept for a failure message.
constexpr qsizetype MaxUscita = 4096;

// Appends the slash only when it is missing, so "/tmp/d" and "/tmp/d/" both give "/tmp/d/" and a
// file name can follow directly.
QString ConBarra(const QString& cartella) {
    return cartella.endsWith(QLatin1Char('/')) ? cartella : cartella + QLatin1Char('/');
}

} // namespace

// The whole name is compared, not a part of it: "d2dx.bat" is kept, "D2DX.BAT.old" is not. For a
// dynamic run, FileDYNdrainScrivi later replaces the kept record file of the current kind.
bool FileProtettoDrain(const QString& nome) {
    for (const char* p : {"DrainTmpFrce", "DrainTmpAccn", "D2DX.BAT", "D2DX.EXE"})
        if (nome.compare(QLatin1String(p), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// A folder that lists nothing counts as cleaned. When a deletion fails, the files earlier in name
// order are already gone.
bool PulisceCartellaDrain(const QString& cartellaDrain) {
    const QDir dir(cartellaDrain);
    // Links are listed as what they are (never followed); broken ones too.
    const QFileInfoList voci =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& v : voci) {
        if (FileProtettoDrain(v.fileName())) continue;
        // isFile() looks at a link's target, so a broken link or a link to a folder would fail it;
        // isSymLink() is tested too, and remove() then deletes the link itself.
        if (!v.isSymLink() && !v.isFile()) continue; // subfolders and special files stay
        QFile f(v.absoluteFilePath());
        if (f.remove()) continue;
        MsgBox(QStringLiteral("Cannot delete the file ") + v.absoluteFilePath() +
                   QStringLiteral(" from the solver folder.\r\n") + f.errorString(),
               vbCritical, TitoloDrain);
        return false;
    }
    return true;
}

bool CercaRigaFile(const QString& percorso, const QString& testo) {
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly)) return false;
    // The comparison is on Latin-1 bytes, so case and blanks count.
    const QByteArray cercata = testo.toLatin1();
    while (!f.atEnd()) {
        QByteArray riga = f.readLine();
        // At most one LF and then one CR are cut: "*STOP\r\n" matches "*STOP", while "*STOP \r\n"
        // keeps its blank and does not. A last line without a line end is compared as well.
        if (riga.endsWith('\n')) riga.chop(1);
        if (riga.endsWith('\r')) riga.chop(1);
        if (riga == cercata) return true;
    }
    return false;
}

void PausaDrain(int ms) {
    QEventLoop attesa;
    // The timer is set before the loop starts, because exec() returns only when quit arrives.
    // Clicks and keys are held back meanwhile, so Solve cannot be pressed again during the pause.
    QTimer::singleShot(ms, &attesa, &QEventLoop::quit);
    attesa.exec(QEventLoop::ExcludeUserInputEvents);
}

bool VerificaFileDrain(const QString& cartellaDrain, const QString& nome, const QString& testo) {
    // A file found complete at once costs 100 ms; one that needs both second tries, or fails on
    // the second search after a late appearance, costs 300 ms.
    PausaDrain(100);
    if (!EsisteFileDrain(cartellaDrain, nome)) {
        PausaDrain(100);
        if (!EsisteFileDrain(cartellaDrain, nome)) {
            MsgBox(QStringLiteral("FATAL ERROR!\r\nFile: ") + nome + QStringLiteral(" not found!"), vbCritical,
                   TitoloDrain);
            return false;
        }
    }
    // The path is looked up again for each search, so the spelling in capitals or not is taken as
    // the folder has it at that moment.
    if (!CercaRigaFile(PercorsoFileDrain(cartellaDrain, nome), testo)) {
        PausaDrain(100);
        if (!CercaRigaFile(PercorsoFileDrain(cartellaDrain, nome), testo)) {
            MsgBox(QStringLiteral("FATAL ERROR!\r\nString '") + testo + QStringLiteral("' not found in file ") + nome,
                   vbCritical, TitoloDrain);
            return false;
        }
    }
    return true;
}

bool EseguiDrain(QProcess& processo, const QString& cartellaDrain) {
    const QString cartella = ConBarra(cartellaDrain);
    if (!VerificaEseguibiliDrain(cartella)) return false;
    // Program and working directory are both made absolute, since the child starts in another
    // directory and a relative path could be resolved against that one.
    const QString programma = QFileInfo(PercorsoFileDrain(cartella, Lanciatore)).absoluteFilePath();
    processo.setProgram(programma);
    processo.setArguments({});
    processo.setWorkingDirectory(QFileInfo(cartella).absoluteFilePath());
    // A launcher that asks for a key reads an end of file here instead of waiting for an answer
    // nobody can give.
    processo.setStandardInputFile(QProcess::nullDevice());
    // Errors and normal output arrive in one stream, so the lines kept for a failure message hold
    // both.
    processo.setProcessChannelMode(QProcess::MergedChannels);
    // Its own group: Cancel stops the solver the launcher started, too.
    processo.setChildProcessModifier([] { ::setpgid(0, 0); });
    processo.start(QIODevice::ReadOnly);
    // The wait has no time limit; it ends when the launcher has started or failed to start, not
    // when the solver is done.
    if (processo.waitForStarted(-1)) return true;
    MsgBox(QStringLiteral("Error calling Shell(\"D2DX.BAT\", vbNormalFocus)\r\n") + programma +
               QStringLiteral(": ") + processo.errorString(),
           vbCritical);
    return false;
}

bool ControllaFineDrain(const QProcess& processo, const QByteArray& ultimeRighe) {
    QString testo;
    // The crash is tested first because the exit code means nothing after one.
    if (processo.exitStatus() == QProcess::CrashExit)
        testo = QStringLiteral("The solver's launcher D2DX.BAT ended abnormally: the run failed.");
    else if (processo.exitCode() != 0)
        testo = QStringLiteral("The solver's launcher D2DX.BAT ended with exit code %1: the run failed.")
                    .arg(processo.exitCode());
    else
        return true;
    // Trimming first keeps the final line end from counting as a line. Of 13 lines the first 3 are
    // dropped and the last 10 shown.
    QList<QByteArray> righe = ultimeRighe.trimmed().split('\n');
    while (righe.size() > 10) righe.removeFirst();
    if (!ultimeRighe.trimmed().isEmpty())
        testo += QStringLiteral("\r\nIts last output:\r\n") + QString::fromLocal8Bit(righe.join('\n'));
    MsgBox(testo, vbCritical, TitoloDrain);
    return false;
}

bool SalvaFilesDrain(const NomiDrain& nomi, int tipo, bool segnala) {
    const QString estensione = QLatin1Char('.') + EstensioneFileRisultati(tipo);
    // Source ending and copy ending: with extension ".x", <job>.ech becomes <model>-ech.x and
    // <job>.slo becomes <model>-eng.x.
    const struct {
        const char* sorgente;
        const char* copia;
    } copie[] = {{".ech", "-ech"}, {".slo", "-eng"}};
    for (const auto& c : copie) {
        const QString sorgente =
            PercorsoFileDrain(nomi.CartellaDrain, nomi.NomeJob + QString::fromLatin1(c.sorgente));
        const QString destinazione = nomi.PercorsoModello + QString::fromLatin1(c.copia) + estensione;
        QString errore;
        if (!QFileInfo(sorgente).isFile()) {
            errore = QStringLiteral("File ") + sorgente + QStringLiteral(" not found.");
        } else {
            QFile vecchia(destinazione);
            // The older copy is removed first because QFile::copy refuses to overwrite an existing
            // file.
            if (vecchia.exists() && !vecchia.remove()) {
                errore = destinazione + QStringLiteral(": ") + vecchia.errorString();
            } else {
                QFile f(sorgente);
                if (!f.copy(destinazione)) errore = destinazione + QStringLiteral(": ") + f.errorString();
            }
        }
        // The first failure ends the loop, so a missing echo leaves the energy file uncopied.
        // segnala silences the message but not the false result.
        if (!errore.isEmpty()) {
            if (segnala) MsgBox(QStringLiteral("Errore in SalvaFilesDrain.\r\n") + errore, vbCritical);
            return false;
        }
    }
    return true;
}

// This sets the flag only to failed and does not clear it: the caller must put AnalisiFallita at 0
// first, as Esegui does, or a good import would still return false.
bool LeggeRisultatiDrain(const NomiDrain& nomi, const MappaElementiDrain& mappa) {
    auto& s = Stato();
    // The solver may name its output in capitals: the import reads <job>.usr.
    const QString usr = PercorsoUsr(nomi.PercorsoJob);
    const QString trovato = PercorsoFileDrain(nomi.CartellaDrain, nomi.NomeJob + QStringLiteral(".usr"));
    // Renamed only when the expected name is absent, so a file already named as the import wants
    // is left alone.
    if (!QFileInfo::exists(usr) && trovato != usr) QFile::rename(trovato, usr);
    if (!ApreFileUsr(nomi.PercorsoJob)) {
        s.AnalisiFallita = -1;
        return false;
    }
    switch (s.TipoAnalisi) {
    case AnalisiLineareStatica: LeggeStaticaLineareDrain(nomi.PercorsoJob, mappa); break;
    case AnalisiDinamicaLineare:
    case AnalisiDinamicaNonLineare:
    case AnalisiPushOver:
    case AnalisiStaticaNonLineare: LeggeRisultatiPassi(nomi.PercorsoJob, mappa); break;
    default: s.AnalisiFallita = -1; break;
    }
    // The import functions return nothing that is used here; their failure is known through the
    // flag.
    return s.AnalisiFallita == 0;
}

bool ConcludeAnalisiDrain() {
    auto& s = Stato();
    if (!s.AnalisiFallita) {
        FileLeggeScriveRisultatiAnalisi(QStringLiteral("S"), false);
        // The flag is read a second time because writing the result file can set it.
        if (!s.AnalisiFallita) {
            FinestreModello().AbilitaRisultati(true);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return true;
        }
    }
    FinestreModello().AbilitaRisultati(false);
    return false;
}

// The writer is built from nomi_, not from the parameter, which has been moved from by then. This
// relies on nomi_ being declared before scrittore_.
EsecuzioneDrain::EsecuzioneDrain(NomiDrain nomi, const ControlliDrain& controlli)
    : nomi_(std::move(nomi)), scrittore_(nomi_.CartellaDrain, nomi_.NomeJob, controlli) {
    QObject::connect(&processo_, &QProcess::readyRead, &processo_, [this] {
        uscita_ += processo_.readAll();
        // Keeps the tail, where a failure is likeliest to be told: of 5000 bytes the first 904 are
        // dropped.
        if (uscita_.size() > MaxUscita) uscita_ = uscita_.right(MaxUscita);
    });
}

// The process is stopped in the body, while uscita_, which the readyRead handler writes to, still
// exists.
EsecuzioneDrain::~EsecuzioneDrain() {
    // Never leave a solver running behind a window that is gone.
    if (processo_.state() != QProcess::NotRunning) InterrompiSolutore(processo_, 1000);
}

// The flag is set before ConcludeAnalisiDrain so that it takes the failed branch. The outcome is
// still Conclusa, so a caller must look at AnalisiFallita to tell a failed run from an accepted
// one.
EsitoEsecuzioneDrain EsecuzioneDrain::Fallisce(const FinestraEsecuzioneDrain& finestra) {
    Stato().AnalisiFallita = -1;
    ConcludeAnalisiDrain();
    if (finestra.Chiudi) finestra.Chiudi();
    return EsitoEsecuzioneDrain::Conclusa;
}

EsitoEsecuzioneDrain EsecuzioneDrain::Esegui(const FinestraEsecuzioneDrain& finestra) {
    auto& s = Stato();
    const QString& cartella = nomi_.CartellaDrain;
    // The writer lives as long as this object, and Esegui may be called again after a stopped or
    // cancelled run.
    scrittore_.ErroreDatiDrain = false;
    if (!PulisceCartellaDrain(cartella)) return EsitoEsecuzioneDrain::Fermata;
    try {
        FileDYNdrainScrivi(cartella);
    } catch (const ErroreFileDinamico& e) {
        MsgBox(QString::fromStdString(e.what()), vbCritical);
        return EsitoEsecuzioneDrain::Fermata;
    }
    scrittore_.ScriviInput();
    if (scrittore_.ErroreDatiDrain) {
        if (finestra.Chiudi) finestra.Chiudi();
        MsgBox(QStringLiteral("Drain data error"), vbCritical, QString::fromLatin1(TitoloProgramma));
        return EsitoEsecuzioneDrain::ErroreDati;
    }
    // The closing line is looked for before the start, so the solver does not get an input that
    // breaks off early.
    if (!VerificaFileDrain(cartella, QStringLiteral("DRAIN.INP"), QStringLiteral("*STOP")))
        return EsitoEsecuzioneDrain::Fermata;
    // Output of an earlier cancelled run would otherwise show up in this run's failure message.
    uscita_.clear();
    if (!EseguiDrain(processo_, cartella)) return EsitoEsecuzioneDrain::Fermata;

    if (finestra.Nascondi) finestra.Nascondi();
    // A false return means the wait was given up; the solver may still be running, hence the state
    // test before it is stopped.
    if (!AttendiSolutore(processo_)) {
        if (processo_.state() != QProcess::NotRunning) InterrompiSolutore(processo_);
        if (finestra.Mostra) finestra.Mostra();
        return EsitoEsecuzioneDrain::Annullata;
    }
    uscita_ += processo_.readAll();

    // Cleared only once the solver has ended: the early returns above do not touch the flag here,
    // and the import below needs it at 0.
    s.AnalisiFallita = 0;
    // A launcher that failed has said so: what it left is still copied for
    // the user to read, but the files it never wrote are not reported too.
    const bool finito = ControllaFineDrain(processo_, uscita_);
    // The result is ignored on purpose: a copy that fails is reported but does not fail the run.
    SalvaFilesDrain(nomi_, s.TipoAnalisi, finito);
    if (!finito) return Fallisce(finestra);
    // The leading blank belongs to the line looked for, as CercaRigaFile compares whole lines.
    if (!VerificaFileDrain(cartella, nomi_.NomeJob + QStringLiteral(".ECH"), QStringLiteral(" No data errors found")))
        return Fallisce(finestra);
    if (!LeggeRisultatiDrain(nomi_, scrittore_.Mappa())) return Fallisce(finestra);
    ConcludeAnalisiDrain();
    if (finestra.Chiudi) finestra.Chiudi();
    return EsitoEsecuzioneDrain::Conclusa;
}

} // namespace brumak
