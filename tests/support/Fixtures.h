#pragma once
#include <QDir>
#include <QString>

namespace brumak::test {
// Path of a file under tests/fixtures.
inline QString Fixture(const QString& nome) { return QDir(QStringLiteral(BRUMAK_FIXTURES)).filePath(nome); }
// Path of a file under the project's data folder.
inline QString DatoProgramma(const QString& nome) { return QDir(QStringLiteral(BRUMAK_DATA)).filePath(nome); }
} // namespace brumak::test
