#pragma once
// Windows-1252, the code page of the program's data files, so that files
// written on Windows (texts with "à", "è", "°") open unchanged. Qt 6 has no
// converter for it.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace brumak {

// Every byte maps to one character; the five bytes the code page leaves
// undefined map to the control characters of the same code.
QString DaWindows1252(QByteArrayView byte);
// Characters outside the code page become "?".
QByteArray AWindows1252(const QString& testo);

} // namespace brumak
