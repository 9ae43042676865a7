/*
 * Shows the file and print dialogs with Qt and returns the user's choice. The three file requests
 * differ only in the arguments they pass to one common function, which translates the filter, sets
 * up the dialog and runs it. Cancelling gives no file name, or false for printing.
 */
#include "shell/DialoghiQt.h"

#include "results/TastiDialogo.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace brumak {

// The input alternates descriptions and patterns separated by "|". "Models (*.bmk)|*.bmk;*.txt"
// becomes "Models (*.bmk *.txt)". A last description without a pattern is dropped.
QStringList FiltriQt(const QString& filtro) {
    QStringList filtri;
    const QStringList parti = filtro.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parti.size(); i += 2) {
        QString descrizione = parti.at(i);
        QString modelli = parti.at(i + 1);
        modelli.replace(QLatin1Char(';'), QLatin1Char(' '));
        // "*.*" on Linux would leave out the files without a dot.
        if (modelli.trimmed() == QStringLiteral("*.*")) modelli = QStringLiteral("*");
        // Qt takes the patterns from the parentheses, so those already in the description are cut
        // before the real ones are added.
        const qsizetype aperta = descrizione.lastIndexOf(QLatin1Char('('));
        if (aperta >= 0) descrizione = descrizione.left(aperta).trimmed();
        filtri.append(descrizione + QStringLiteral(" (") + modelli + QLatin1Char(')'));
    }
    return filtri;
}

namespace {
// Common to opening and saving. Opening accepts only an existing file, while saving accepts a new
// name.
std::optional<QString> Mostra(QFileDialog::AcceptMode modo, const QString& cartella, const QString& nomeFile,
                              const QString& filtro, int indiceFiltro, bool chiediSovrascrittura,
                              const QString& titolo = QString()) {
    QFileDialog d(QApplication::activeWindow());
    if (!titolo.isEmpty()) d.setWindowTitle(titolo);
    d.setAcceptMode(modo);
    d.setFileMode(modo == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!chiediSovrascrittura) d.setOption(QFileDialog::DontConfirmOverwrite, true);
    const QStringList filtri = FiltriQt(filtro);
    if (!filtri.isEmpty()) {
        d.setNameFilters(filtri);
        // The filter index counts from 1. One outside the list leaves the dialog's own selection.
        if (indiceFiltro >= 1 && indiceFiltro <= filtri.size()) d.selectNameFilter(filtri.at(indiceFiltro - 1));
    }
    // A name typed without extension gets the one of the document's filter ("*.bmk").
    const QStringList parti = filtro.split(QLatin1Char('|'));
    // Filter k has its pattern at part 2k - 1, so filter 2 reads part 3. Only a single plain
    // pattern gives a suffix: "*.*" and lists with ";" are left out because they name no one
    // extension.
    if (modo == QFileDialog::AcceptSave && indiceFiltro >= 1 && 2 * indiceFiltro - 1 < parti.size()) {
        const QString modello = parti.at(2 * indiceFiltro - 1).trimmed();
        if (modello.startsWith(QStringLiteral("*.")) && modello.indexOf(QLatin1Char('*'), 2) < 0 &&
            !modello.contains(QLatin1Char(';')))
            d.setDefaultSuffix(modello.mid(2));
    }
    // A folder that no longer exists is ignored and the dialog starts where Qt chooses.
    if (!cartella.isEmpty() && QDir(cartella).exists()) d.setDirectory(cartella);
    // A proposed name of "*" only sets the filter.
    if (!nomeFile.isEmpty() && !nomeFile.startsWith(QLatin1Char('*'))) d.selectFile(nomeFile);
    new InvioNonRipetuto(&d);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
    return d.selectedFiles().constFirst();
}
} // namespace

std::optional<QString> DialoghiFileQt::ScegliFileDaAprire(const QString& cartella, const QString& nomeFile,
                                                          const QString& filtro, int indiceFiltro) {
    // The overwrite question has no meaning when opening, hence the false.
    return Mostra(QFileDialog::AcceptOpen, cartella, nomeFile, filtro, indiceFiltro, false);
}

std::optional<QString> DialoghiFileQt::ScegliFileDaAprireConTitolo(const QString& titolo, const QString& cartella,
                                                                   const QString& nomeFile, const QString& filtro,
                                                                   int indiceFiltro) {
    return Mostra(QFileDialog::AcceptOpen, cartella, nomeFile, filtro, indiceFiltro, false, titolo);
}

std::optional<QString> DialoghiFileQt::ScegliFileDaSalvare(const QString& cartella, const QString& nomeFile,
                                                           const QString& filtro, int indiceFiltro,
                                                           bool chiediSovrascrittura) {
    return Mostra(QFileDialog::AcceptSave, cartella, nomeFile, filtro, indiceFiltro, chiediSovrascrittura);
}

// The dialog works on the caller's printer, so the accepted settings are found there afterwards.
// Printing to a file is offered too.
bool DialogoStampaQt::Mostra(QPrinter& stampante) {
    QPrintDialog d(&stampante, QApplication::activeWindow());
    d.setOption(QAbstractPrintDialog::PrintToFile, true);
    new InvioNonRipetuto(&d);
    return d.exec() == QDialog::Accepted;
}

} // namespace brumak
