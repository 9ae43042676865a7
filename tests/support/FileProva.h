#pragma once
// Files a test puts on disk before the code under test reads or replaces them.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace brumak::test {

// Writes `dati` as the file `percorso`, whole.
inline void ScriviFile(const QString& percorso, const QByteArray& dati) {
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << percorso.toStdString();
    ASSERT_EQ(f.write(dati), dati.size()) << percorso.toStdString();
}

} // namespace brumak::test
