/*
 * Derives the names of a solver run and finds files in the solver folder whatever their letter
 * case. SettaNomi combines the folder, the shortened model name and the work folder into one
 * NomiDrain. Path building, existence tests and the check for the executables all go through
 * NomeTrovato, so they agree on which file a name means.
 */
#include "nonlinear/CartellaDrain.h"

#include "common/Cartelle.h"
#include "common/Messaggi.h"
#include "model/StatoModello.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace brumak {

namespace {

QString ConBarra(const QString& cartella) {
    return cartella.endsWith(QLatin1Char('/')) ? cartella : cartella + QLatin1Char('/');
}

// The name of a file of the folder equal to `nome` ignoring case; empty when none.
QString NomeTrovato(const QString& cartella, const QString& nome) {
    const QDir dir(cartella);
    // An exact match wins, which matters on a file system where two names differing only in case
    // can coexist; the folder is listed only when it fails.
    if (QFileInfo(dir.filePath(nome)).isFile()) return nome;
    const QStringList voci = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& v : voci)
        if (v.compare(nome, Qt::CaseInsensitive) == 0) return v;
    return QString();
}

} // namespace

QString CartellaDrainUtente() {
    const QString dati = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString cartella = QDir(dati).filePath(QStringLiteral("Drain"));
    QDir().mkpath(cartella);
    return ConBarra(cartella);
}

QString NomeJobDrain(const QString& nomeModello) {
    QString job = nomeModello.left(8);
    job.replace(QLatin1Char(' '), QLatin1Char('_'));
    return job;
}

NomiDrain SettaNomi(const QString& cartellaDrain) {
    NomiDrain n;
    n.CartellaDrain = ConBarra(cartellaDrain);
    // Set before PercorsoJob, which is built from it. Only the job path uses the shortened name;
    // PercorsoModello keeps the full one.
    n.NomeJob = NomeJobDrain(Stato().NomeModello);
    n.PercorsoJob = n.CartellaDrain + n.NomeJob;
    n.PercorsoModello = CartellaLavoro() + QLatin1Char('/') + Stato().NomeModello;
    return n;
}

NomiDrain SettaNomi() { return SettaNomi(CartellaDrainUtente()); }

QString PercorsoFileDrain(const QString& cartella, const QString& nome) {
    const QString trovato = NomeTrovato(cartella, nome);
    // With no match the requested spelling is used, so the result can also name a file still to be
    // created.
    return ConBarra(cartella) + (trovato.isEmpty() ? nome : trovato);
}

bool EsisteFileDrain(const QString& cartella, const QString& nome) { return !NomeTrovato(cartella, nome).isEmpty(); }

bool VerificaEseguibiliDrain(const QString& cartella) {
    const QString c = ConBarra(cartella);
    for (const char* nome : {"D2DX.EXE", "D2DX.BAT"}) {
        if (EsisteFileDrain(c, QString::fromLatin1(nome))) continue;
        MsgBox(QStringLiteral("File ") + c + QString::fromLatin1(nome) + QStringLiteral(" not found."), vbCritical);
        return false;
    }
    return true;
}

} // namespace brumak
