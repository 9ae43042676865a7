#pragma once
// The external solver's folder in the test's data folder, and a way to put
// files in it from a window test.
#include "FileProvaQt.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>

namespace brumak::test {

inline QString CartellaSolutore() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("Drain")) +
           QLatin1Char('/');
}

} // namespace brumak::test
