/*
 * Converts text between Windows-1252 bytes and QString, one character at a time, with one table
 * for both directions: decoding indexes it by byte, encoding searches it for the character.
 * Outside 0x80..0x9F the byte and the character code are the same number, so the table is not
 * consulted.
 */
#include "common/Windows1252.h"

#include <array>

namespace brumak {

namespace {
// 0x80..0x9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> alti = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace

QString DaWindows1252(QByteArrayView byte) {
    QString s;
    s.resize(byte.size());
    QChar* d = s.data();
    for (qsizetype i = 0; i < byte.size(); ++i) {
        auto b = static_cast<unsigned char>(byte[i]);
        d[i] = (b >= 0x80 && b <= 0x9F) ? QChar(alti[b - 0x80]) : QChar(b);
    }
    return s;
}

QByteArray AWindows1252(const QString& testo) {
    QByteArray r;
    r.reserve(testo.size());
    for (qsizetype i = 0; i < testo.size(); ++i) {
        char16_t c = testo[i].unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            r.append(static_cast<char>(c));
            continue;
        }
        // The "?" stays when the search finds nothing. U+20AC is found at k = 0 and gives the byte
        // 0x80.
        char b = '?';
        for (std::size_t k = 0; k < alti.size(); ++k)
            if (alti[k] == c) { b = static_cast<char>(0x80 + k); break; }
        // A surrogate pair is one character outside the code page.
        if (QChar::isHighSurrogate(c) && i + 1 < testo.size() && testo[i + 1].isLowSurrogate()) ++i;
        r.append(b);
    }
    return r;
}

} // namespace brumak
