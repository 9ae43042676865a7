#pragma once
// Files a window test puts on disk: the Qt Test form of FileProva.h.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

namespace brumak::test {

// Writes `dati` to `percorso`, executable for its owner when asked.
inline void Scrivi(const QString& percorso, const QByteArray& dati, bool eseguibile = false) {
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(dati);
    f.close();
    if (eseguibile) f.setPermissions(f.permissions() | QFile::ExeOwner);
}

} // namespace brumak::test
