#pragma once
// The external solver's folder in the test's data folder, and a way to put
// files in it from a window test.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QTest>

namespace brumak::test {

inline QString CartellaSolutore() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("Drain")) +
           QLatin1Char('/');
}

// Writes `dati` to `percorso`, executable for its owner when asked.
inline void Scrivi(const QString& percorso, const QByteArray& dati, bool eseguibile = false) {
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(dati);
    f.close();
    if (eseguibile) f.setPermissions(f.permissions() | QFile::ExeOwner);
}

} // namespace brumak::test
