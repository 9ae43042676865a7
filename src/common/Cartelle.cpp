/*
 * Keeps the program and working folders in one shared object and builds from them, and from Qt's
 * per-user data folder, the paths of the program's own files.
 */
#include "common/Cartelle.h"

#include "common/NumeriRegionali.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace brumak {

Cartelle& StatoCartelle() {
    static Cartelle c;
    return c;
}

void InizializzaAmbiente(bool silenzioso, QChar* decimale) {
    const QString exe = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    CartellaProgramma() = QDir::cleanPath(exe);
    // The user's starting folder must be saved before setCurrent on the next line replaces it.
    CartellaLavoro() = QDir::currentPath();
    QDir::setCurrent(CartellaProgramma());
    ControllaImpostazioniInternazionali(silenzioso, decimale);
}

QString PercorsoProgramma(const QString& nome) { return QDir(CartellaProgramma()).filePath(nome); }

QString PercorsoDatiUtente(const QString& nome) {
    const QString cartella = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(cartella);
    return QDir(cartella).filePath(nome);
}

QString PercorsoDatiLettura(const QString& nome) {
    const QString cartella = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString utente = QDir(cartella).filePath(nome);
    // With an empty folder the joined path would be relative, and a file of that name in the
    // current folder would be taken for the user's copy.
    if (!cartella.isEmpty() && QFileInfo::exists(utente)) return utente;
    return PercorsoProgramma(nome);
}

} // namespace brumak
