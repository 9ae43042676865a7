// Builds the hazard data files of the site search from the public tables:
//   brumak_ntcdati <folder of the CSV tables> <output folder>
// Exits with 1 and the reason when a table is incomplete or inconsistent.
#include "spectra/DatiNTC.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

namespace {
bool Legge(const QString& percorso, QByteArray& dati) {
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly)) return false;
    dati = f.readAll();
    return true;
}
bool Scrive(const QString& percorso, const QByteArray& dati) {
    QSaveFile f(percorso);
    return f.open(QIODevice::WriteOnly) && f.write(dati) == dati.size() && f.flush() && f.commit();
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: brumak_ntcdati <csv folder> <output folder>\n");
        return 2;
    }
    const QDir in(QString::fromLocal8Bit(argv[1])), out(QString::fromLocal8Bit(argv[2]));
    QByteArray g, s, m;
    if (!Legge(in.filePath("ntc2008_grid.csv"), g) || !Legge(in.filePath("ntc2008_islands.csv"), s) ||
        !Legge(in.filePath("comuni_italiani.csv"), m)) {
        std::fprintf(stderr, "brumak_ntcdati: cannot read the tables in %s\n", argv[1]);
        return 1;
    }
    brumak::DatiNTCConvertiti d;
    QString errore;
    if (!brumak::ConverteDatiNTC(g, s, m, d, &errore)) {
        std::fprintf(stderr, "brumak_ntcdati: %s\n", qPrintable(errore));
        return 1;
    }
    if (!QDir().mkpath(out.path()) || !Scrive(out.filePath(brumak::FileReticoloNTC), d.Reticolo) ||
        !Scrive(out.filePath(brumak::FileComuniNTC), d.Comuni) || !Scrive(out.filePath(brumak::FileIsoleNTC), d.Isole)) {
        std::fprintf(stderr, "brumak_ntcdati: cannot write to %s\n", argv[2]);
        return 1;
    }
    return 0;
}
