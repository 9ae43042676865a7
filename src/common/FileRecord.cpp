/*
 * Moves records between the program's variables and a file, one field list serving both
 * directions, as comma-separated Windows-1252 lines or as a compact binary copy in memory. Writing
 * builds a whole record in a reused buffer and hands it to Scrivi; reading loads all the bytes
 * first, then takes values one by one through LeggiValore and stores them with Converti. A write
 * failure is latched, closes the file and makes Chiudi return false; a failed record read closes
 * the file, shows a message and throws. A file written by path replaces the old one when Chiudi
 * commits it.
 */
#include "common/FileRecord.h"

#include "common/Messaggi.h"
#include "common/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QSaveFile>

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace brumak {

namespace {

const QString kLetturaIncompleta = QStringLiteral("Lettura incompleta del file");
const QString kScritturaIncompleta = QStringLiteral("Scrittura incompleta del file");
const QString kVirgoletteNonAmmesse = QStringLiteral("Errore: carattere \" non ammesso");
// Thrown without a message box when a table or a text list is read from a file that is not open
// for reading, or from a binary copy.
constexpr int ErrFileNonAperto = 52;

// Skipped around a value while scanning. CR and LF are left out because they separate fields:
// skipping one here would swallow an empty field.
bool Bianco(char c) { return c == ' ' || c == '\t'; }
// The blanks that a value's text is trimmed of.
bool Spazio(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool Cifra(char c) { return c >= '0' && c <= '9'; }

// The result is a view into the same bytes, so it lives as long as they do. Text made of blanks
// alone gives an empty view.
QByteArrayView Rifilato(QByteArrayView s) {
    qsizetype a = 0, b = s.size();
    while (a < b && Spazio(s[a])) ++a;
    while (b > a && Spazio(s[b - 1])) --b;
    return s.sliced(a, b - a);
}

// An exponent's digits are read up to this value and no further: far beyond
// the reach of a double, and of any field's count of digits, so that a
// longer exponent still reads as the overflow or underflow it is.
constexpr long long kEsponenteMassimo = 1'000'000'000'000'000LL;

// The digits of an exponent from p: its value, held at kEsponenteMassimo.
const char* CifreEsponente(const char* p, const char* fine, long long& e) {
    e = 0;
    // Digits are passed over even when the value has stopped growing, so the returned pointer lies
    // after the whole exponent. The value stays below 10^16, well inside a long long.
    for (; p < fine && Cifra(*p); ++p)
        if (e < kEsponenteMassimo) e = e * 10 + (*p - '0');
    return p;
}

// The decimal exponent of the first significant digit of a number text of
// the files' form (2 for "123.4", -3 for ".00123E0", 4 for ".1E+5").
long long OrdineGrandezza(QByteArrayView s) {
    qsizetype i = 0, n = s.size();
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    long long ordine = 0;
    bool trovata = false, frazione = false;
    for (; i < n && s[i] != 'E' && s[i] != 'e'; ++i) {
        if (s[i] == '.') { frazione = true; continue; }
        if (frazione) {
            // Each place after the point lowers the order up to the first nonzero digit: in .00123
            // the two zeros and the 1 give -3.
            if (!trovata) --ordine;
            if (s[i] != '0' && !trovata) trovata = true;
        } else if (trovata || s[i] != '0') {
            // Before the point, each digit after the first nonzero one raises the order: in 123.4
            // the 2 and the 3 give 2.
            if (trovata) ++ordine;
            trovata = true;
        }
    }
    // Returned before the exponent is added, which would overflow for a negative one. Being
    // negative, it makes a zero count as an underflow for the caller.
    if (!trovata) return LLONG_MIN; // zero
    long long esponente = 0;
    if (i < n) {
        ++i;
        bool negativo = i < n && s[i] == '-';
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        CifreEsponente(s.data() + i, s.data() + n, esponente);
        if (negativo) esponente = -esponente;
    }
    return ordine + esponente;
}

// Powers of ten that a double holds exactly.
constexpr double kPotenze10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Number forms the files hold: optional sign, digits with an optional point
// and fraction (digits before the point may be missing), optional exponent
// E or e with optional sign and digits (the files write two or three).
//
// The number at the front of [p, fine): where its form stops (valore the
// number, or nullopt when it fits no double), or nullptr when the text has
// no number form up to there. One pass: a value of at most 19 significant
// digits below 2^53 times a power of ten up to 22 is one exact operand and
// one correctly rounded operation, the same double that from_chars gives;
// anything else goes through from_chars.
const char* ScansioneNumero(const char* p, const char* fine, std::optional<double>& valore) {
    const char* const testo = p;
    bool negativo = false;
    if (p < fine && (*p == '+' || *p == '-')) {
        negativo = *p == '-';
        ++p;
    }
    // The sign is kept apart because std::from_chars accepts no leading plus; it is put back on
    // the result at the end.
    const char* const corpo = p;
    // While the digits fit, the number is mantissa * 10^esponente: 12.5 gives mantissa 125 and
    // esponente -1.
    std::uint64_t mantissa = 0;
    int significative = 0;
    long long esponente = 0;
    bool esatto = true;
    // Digits past the 19th make the value inexact here: from_chars takes it.
    auto cifre = [&](bool frazione) {
        const char* inizio = p;
        // Leading zeros do not use up the 19 digits, but after the point they still count in the
        // exponent: 0.005 ends as mantissa 5, esponente -3.
        if (mantissa == 0) { // leading zeros
            while (p < fine && *p == '0') ++p;
            if (frazione) esponente -= p - inizio;
        }
        for (; p < fine; ++p) {
            // Characters below '0' wrap round to large unsigned values, so the single test against
            // 9 rejects both sides of the digit range.
            const unsigned c = unsigned(static_cast<unsigned char>(*p)) - '0';
            if (c > 9) break;
            // Nineteen digits make at most 10^19 - 1, below 2^64, so mantissa cannot overflow.
            // Further digits are passed over but still belong to the number's text.
            if (significative == 19) {
                esatto = false;
                continue;
            }
            mantissa = mantissa * 10 + c;
            ++significative;
            if (frazione) --esponente;
        }
        return p - inizio;
    };
    qsizetype nCifre = cifre(false);
    if (p < fine && *p == '.') {
        ++p;
        nCifre += cifre(true);
    }
    // Digits on one side of the point are enough: "5." and ".5" pass, while a sign or a point
    // alone is no number.
    if (nCifre == 0) return nullptr;
    if (p < fine && (*p == 'E' || *p == 'e')) {
        ++p;
        bool meno = false;
        if (p < fine && (*p == '+' || *p == '-')) meno = *p++ == '-';
        long long e = 0;
        const char* const cifre = p;
        p = CifreEsponente(p, fine, e);
        // An exponent letter without digits, as in "1E" or "2E+", leaves the whole text without a
        // number form.
        if (p == cifre) return nullptr;
        esponente += meno ? -e : e;
    }
    const char* const stop = p;

    if (esatto && mantissa <= (std::uint64_t(1) << 53) && esponente >= -22 && esponente <= 22) {
        double v = double(mantissa);
        // 2.5E3 is mantissa 25 and esponente 2, hence 25 * 100. A negative exponent divides,
        // because 10 is exact in a double and 0.1 is not: 12.5 is 125 / 10.
        if (esponente >= 0) v *= kPotenze10[esponente];
        else v /= kPotenze10[-esponente];
        valore = negativo ? -v : v;
        return stop;
    }
    double v = 0;
    auto [q, ec] = std::from_chars(corpo, stop, v);
    if (ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow does not fit any variable.
        // from_chars leaves v untouched here, so the text tells which.
        if (OrdineGrandezza(QByteArrayView(testo, stop - testo)) >= 0) {
            // 1E400 keeps its number form but has no value: a text field can still take its
            // characters, a number field refuses it.
            valore.reset();
            return stop;
        }
        v = 0;
    } else if (ec != std::errc() || q != stop) {
        valore.reset();
        return stop;
    }
    valore = negativo ? -v : v;
    return stop;
}

// The number of a trimmed text: false when the whole text has no number form.
bool LeggiNumero(QByteArrayView s, std::optional<double>& valore) {
    // True means that the form is right; valore can still be empty when the number overflows. The
    // callers settle blank text before they get here.
    const char* fine = s.data() + s.size();
    return ScansioneNumero(s.data(), fine, valore) == fine;
}

// The number of a text, read where it lies in the file's bytes.
std::optional<double> Numero(QByteArrayView s) {
    std::optional<double> v;
    if (!LeggiNumero(Rifilato(s), v)) return std::nullopt;
    return v;
}

// s equals parola (upper case) whatever the case of its letters.
bool ParolaSenzaMaiuscole(QByteArrayView s, std::string_view parola) {
    if (s.size() != qsizetype(parola.size())) return false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (c != parola[std::size_t(i)]) return false;
    }
    return true;
}

bool TestoBooleano(QByteArrayView s, bool& v) {
    // The words count with or without their # marks. v is left alone when nothing matches, so a
    // caller can go on and try the text as a number.
    const QByteArrayView t = Rifilato(s);
    if (ParolaSenzaMaiuscole(t, "#TRUE#") || ParolaSenzaMaiuscole(t, "TRUE")) { v = true; return true; }
    if (ParolaSenzaMaiuscole(t, "#FALSE#") || ParolaSenzaMaiuscole(t, "FALSE")) { v = false; return true; }
    return false;
}

// The value as a number, or nullopt when it is not one. Booleans are -1 and 0,
// empty values 0.
std::optional<double> ComeNumero(const FileDati::Valore& v) {
    switch (v.tipo) {
    case FileDati::Valore::Numero: return v.numero;
    case FileDati::Valore::Booleano: return v.vero ? -1.0 : 0.0;
    case FileDati::Valore::Vuoto: return 0.0;
    case FileDati::Valore::Testo:
        // Blank text between quotes counts as 0, like an empty field; the test comes first because
        // blank text has no number form.
        if (Rifilato(v.testo).isEmpty()) return 0.0;
        if (bool b; TestoBooleano(v.testo, b)) return b ? -1.0 : 0.0;
        return Numero(v.testo);
    // Unquoted text without a number form. Number fields refuse it, while Converti still tries it
    // as a boolean word for a bool field.
    case FileDati::Valore::Grezzo: return std::nullopt;
    }
    return std::nullopt;
}

bool InIntero(double d, int& r) {
    double a = std::nearbyint(d); // halves to the even integer
    // The test comes before the cast, which is undefined outside the range of int, and is written
    // as a negation so that NaN fails too. 2.5 gives 2, 3.5 gives 4, and 2147483647.5 is refused
    // because it rounds up past INT_MAX.
    if (!(a >= double(INT_MIN) && a <= double(INT_MAX))) return false;
    r = static_cast<int>(a);
    return true;
}

bool InSingolo(double d, float& r) {
    // 1E39 is refused instead of becoming an infinity, while 1E-60 is accepted and becomes 0.
    if (std::fabs(d) > double(FLT_MAX)) return false;
    r = static_cast<float>(d);
    return true;
}

// Stores a value read into the variable of its field; false when it does not fit.
bool Converti(const FileDati::Valore& v, const Campo& c) {
    // A value that was cut or badly separated is refused for every kind of field. Fields are
    // stored one at a time, so a refusal leaves the earlier variables of the record already
    // changed.
    if (!v.valido) return false;
    switch (c.tipo()) {
    // A field without a variable still uses up one value of the file, whatever that value is.
    case Campo::Tipo::Vuoto: return true;
    case Campo::Tipo::Testo:
        // A text field takes the characters as they stand, so an unquoted 12 or #TRUE# is read as
        // that text. An empty field gives an empty text.
        c.rif<QString>() = v.tipo == FileDati::Valore::Booleano ? QString::fromLatin1(v.testo)
                                                                 : DaWindows1252(v.testo);
        return true;
    case Campo::Tipo::Intero: {
        auto d = ComeNumero(v);
        return d && InIntero(*d, c.rif<int>());
    }
    case Campo::Tipo::Singolo: {
        auto d = ComeNumero(v);
        return d && InSingolo(*d, c.rif<float>());
    }
    case Campo::Tipo::Doppio: {
        auto d = ComeNumero(v);
        if (!d) return false;
        c.rif<double>() = *d;
        return true;
    }
    case Campo::Tipo::Booleano: {
        if (v.tipo == FileDati::Valore::Booleano) { c.rif<bool>() = v.vero; return true; }
        if (bool b; (v.tipo == FileDati::Valore::Testo || v.tipo == FileDati::Valore::Grezzo) &&
                    TestoBooleano(v.testo, b)) {
            c.rif<bool>() = b;
            return true;
        }
        // Numbers come last: a nonzero one is true, while 0, blank text and an empty field are
        // false.
        auto d = ComeNumero(v);
        if (!d) return false;
        c.rif<bool>() = *d != 0;
        return true;
    }
    case Campo::Tipo::Variante: {
        QVariant& q = c.rif<QVariant>();
        // The form of the value in the file decides the type that the variant gets, since the
        // field itself imposes none.
        switch (v.tipo) {
        case FileDati::Valore::Vuoto: q = QVariant(); return true;
        case FileDati::Valore::Booleano: q = v.vero; return true;
        case FileDati::Valore::Testo:
        case FileDati::Valore::Grezzo: q = DaWindows1252(v.testo); return true;
        case FileDati::Valore::Numero: {
            const auto& d = v.numero;
            if (!d) return false;
            const QByteArrayView t = Rifilato(v.testo);
            // Without a point or an exponent the number becomes an int when it fits: 12 is an int,
            // while 12.0, 1E3 and 3000000000 are doubles.
            bool intero = !t.contains('.') && !t.contains('E') && !t.contains('e');
            if (int i; intero && InIntero(*d, i)) q = i; else q = *d;
            return true;
        }
        }
        return false;
    }
    }
    return false;
}

QByteArray TestoQuotato(const QString& s) { return '"' + AWindows1252(s) + '"'; }

// The record text of a number into buf (64 bytes at the least); its length.
int TestoNumero(char* buf, double valore, int cifre) {
    if (valore == 0) { buf[0] = '0'; return 1; } // also -0
    // As with "%g", trailing zeros go, and the exponent form appears below 1E-04 or when the
    // number has more than `cifre` digits before the point: with 15 digits 123456 stays plain and
    // 10^15 gives 1E+15.
    char* fine = std::to_chars(buf, buf + 64, valore, std::chars_format::general, cifre).ptr;
    // "%g" form: exponent in capitals, no zero before the point of a magnitude below 1.
    for (char* p = buf; p < fine; ++p)
        if (*p == 'e') *p = 'E';
    char* zero = buf[0] == '-' ? buf + 1 : buf;
    // 0.25 becomes .25 and -0.25 becomes -.25: the characters after the zero move one place to the
    // left over it. ScansioneNumero accepts the missing zero.
    if (fine - zero >= 2 && zero[0] == '0' && zero[1] == '.') {
        std::memmove(zero, zero + 1, std::size_t(fine - zero - 1));
        --fine;
    }
    return int(fine - buf);
}

// A record line being built.
using Riga = std::string;

void AggiungiNumero(Riga& r, double valore, int cifre) {
    char buf[64];
    r.append(buf, std::size_t(TestoNumero(buf, valore, cifre)));
}

void AggiungiIntero(Riga& r, long long valore) {
    // The longest long long, sign included, takes 20 characters.
    char buf[24];
    r.append(buf, std::size_t(std::to_chars(buf, buf + sizeof buf, valore).ptr - buf));
}

void AggiungiTesto(Riga& r, const QString& s) {
    // Nothing is escaped between the quotes, so AggiungiCampo has to refuse a text with a double
    // quote before it comes here.
    const QByteArray t = AWindows1252(s);
    r += '"';
    r.append(t.constData(), std::size_t(t.size()));
    r += '"';
}

// Appends the text of one field to write; false when a text holds a double
// quote, which would end the text early on reading.
bool AggiungiCampo(const Campo& c, Riga& r) {
    switch (c.tipo()) {
    // Nothing is added, but ScriviRecord still puts the commas around the field: "1,,2" reads back
    // with an empty value in the middle.
    case Campo::Tipo::Vuoto: return true;
    case Campo::Tipo::Testo:
        if (c.rif<QString>().contains(QLatin1Char('"'))) return false;
        AggiungiTesto(r, c.rif<QString>());
        return true;
    case Campo::Tipo::Intero: AggiungiIntero(r, c.rif<int>()); return true;
    // Reals are written rounded, to 7 digits for a float and 15 for a double, so the last bits of
    // a computed value may not come back. The binary copy keeps them exactly.
    case Campo::Tipo::Singolo: AggiungiNumero(r, c.rif<float>(), 7); return true;
    case Campo::Tipo::Doppio: AggiungiNumero(r, c.rif<double>(), 15); return true;
    case Campo::Tipo::Booleano: r += c.rif<bool>() ? "#TRUE#" : "#FALSE#"; return true;
    case Campo::Tipo::Variante: {
        const QVariant& q = c.rif<QVariant>();
        switch (q.typeId()) {
        // An empty variant leaves its field blank, which reads back as an empty variant.
        case QMetaType::UnknownType: return true;
        case QMetaType::Bool: r += q.toBool() ? "#TRUE#" : "#FALSE#"; return true;
        case QMetaType::Short: case QMetaType::UShort: case QMetaType::Int: case QMetaType::UInt:
        case QMetaType::Long: case QMetaType::LongLong: case QMetaType::ULong: case QMetaType::ULongLong:
            AggiungiIntero(r, q.toLongLong());
            return true;
        case QMetaType::Float: AggiungiNumero(r, q.toFloat(), 7); return true;
        case QMetaType::Double: AggiungiNumero(r, q.toDouble(), 15); return true;
        // Other kinds go out as quoted text, so they come back as a string and not as their own
        // type.
        default: {
            QString s = q.toString();
            if (s.contains(QLatin1Char('"'))) return false;
            AggiungiTesto(r, s);
            return true;
        }
        }
    }
    }
    return false;
}

// The line being written, kept between records so that writing a record
// allocates nothing once the line has grown to the longest record.
Riga& RigaScritta() {
    // There is one buffer per thread: a second call empties the line that the first one handed
    // out, so a line has to be written before the next is begun.
    thread_local Riga riga;
    riga.clear(); // keeps its capacity
    return riga;
}

bool ScriviRiga(FileDati& f, const Riga& riga) { return f.Scrivi(riga.data(), qsizetype(riga.size())); }

// A number with a decimal form that readers accept: NaN and infinities have
// none, and a file holding one could never be opened again.
template <class T> bool Scrivibile(T v) {
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(v);
    else return true;
}

// Tested before formatting, because std::to_chars would write "nan" or "inf" without reporting an
// error.
bool CampoScrivibile(const Campo& c) {
    switch (c.tipo()) {
    case Campo::Tipo::Singolo: return Scrivibile(c.rif<float>());
    case Campo::Tipo::Doppio: return Scrivibile(c.rif<double>());
    case Campo::Tipo::Variante: {
        const QVariant& q = c.rif<QVariant>();
        if (q.typeId() == QMetaType::Float) return Scrivibile(q.toFloat());
        if (q.typeId() == QMetaType::Double) return Scrivibile(q.toDouble());
        return true;
    }
    default: return true;
    }
}

void ScriviCopia(FileDati& f, std::span<const Campo> campi);

// Writes one record line; every failure goes through the file's failure path.
void ScriviRecord(FileDati& f, std::span<const Campo> campi) {
    if (f.Copia()) return ScriviCopia(f, campi);
    // After a failure the file is closed, so the remaining records of a save end here, with no
    // further message since the first one was already shown.
    if (!f.InScrittura()) { f.SegnalaErroreScrittura(); return; }
    Riga& riga = RigaScritta();
    for (std::size_t i = 0; i < campi.size(); ++i) {
        // The line goes out after its last field has been accepted, so a refused value leaves no
        // half record behind.
        if (!CampoScrivibile(campi[i])) {
            f.SegnalaErroreScrittura();
            return;
        }
        // The comma depends on the position and not on the content, so that blank fields keep
        // their place.
        if (i) riga += ',';
        if (!AggiungiCampo(campi[i], riga)) {
            MsgBox(kVirgoletteNonAmmesse, vbOKOnly);
            f.SegnalaErroreScrittura();
            return;
        }
    }
    // The line break is part of the record: LeggiValore takes a last value without one as cut.
    riga += "\r\n";
    if (!ScriviRiga(f, riga)) f.SegnalaErroreScrittura();
}

// ---- the binary copy: integers as zigzag varints, reals as a tag (0 plus
// zero, 1 a small integer, 2 a single, 3 the whole value) and the fewest
// bytes that hold them exactly, texts as their UTF-16 length and units.

void CopiaVarint(Riga& r, std::uint64_t v) {
    // Seven bits go into each byte, the lowest first, and the top bit says that another byte
    // follows: 300 becomes AC 02 in hexadecimal.
    while (v >= 0x80) {
        r += char(v | 0x80);
        v >>= 7;
    }
    r += char(v);
}

// The bytes go out in the machine's own order, and LeggiByteCopia takes them back the same way.
template <class T> void CopiaByte(Riga& r, const T& v) { r.append(reinterpret_cast<const char*>(&v), sizeof v); }

char* CopiaNumero(char* p, const Campo& c);

void CopiaTesto(Riga& r, const QString& t) {
    // The length tells where the text ends, so double quotes, line breaks and characters outside
    // Windows-1252 need no special care here.
    CopiaVarint(r, std::uint64_t(t.size()));
    r.append(reinterpret_cast<const char*>(t.utf16()), std::size_t(t.size()) * sizeof(char16_t));
}

// false for a value the copy does not hold.
bool CopiaCampo(Riga& r, const Campo& c) {
    switch (c.tipo()) {
    case Campo::Tipo::Vuoto: return true;
    case Campo::Tipo::Testo: CopiaTesto(r, c.rif<QString>()); return true;
    case Campo::Tipo::Intero:
    case Campo::Tipo::Singolo:
    case Campo::Tipo::Doppio:
    case Campo::Tipo::Booleano: {
        // Room enough for the longest field: a double written whole takes nine bytes, its tag and
        // eight more.
        char b[10];
        r.append(b, std::size_t(CopiaNumero(b, c) - b));
        return true;
    }
    case Campo::Tipo::Variante: {
        const QVariant& q = c.rif<QVariant>();
        // The first byte, 0 to 6, records the variant's type, so it comes back exactly as it was.
        // LeggiCampoCopia must know the same numbers.
        switch (q.typeId()) {
        case QMetaType::UnknownType: r += char(0); return true;
        case QMetaType::Bool: r += char(1); r += char(q.toBool() ? 1 : 0); return true;
        case QMetaType::Int: {
            r += char(2);
            int v = q.toInt();
            char b[10];
            r.append(b, std::size_t(CopiaNumero(b, Campo(v)) - b));
            return true;
        }
        case QMetaType::Double: r += char(3); CopiaByte(r, q.toDouble()); return true;
        case QMetaType::QString: r += char(4); CopiaTesto(r, q.toString()); return true;
        case QMetaType::Float: r += char(5); CopiaByte(r, q.toFloat()); return true;
        case QMetaType::LongLong: r += char(6); CopiaByte(r, q.toLongLong()); return true;
        // A type without a tag fails the record, whereas the text form would have written it as a
        // quoted string.
        default: return false;
        }
    }
    }
    return false;
}

// A number field of the copy into p (ten bytes at the most); the byte after it.
char* CopiaNumero(char* p, const Campo& c) {
    auto varint = [&p](std::uint64_t v) {
        while (v >= 0x80) {
            *p++ = char(v | 0x80);
            v >>= 7;
        }
        *p++ = char(v);
    };
    auto reale = [&p](auto v) {
        using T = decltype(v);
        // Minus zero fails this test and the next, so it takes a longer form and keeps its sign.
        // In the tests that follow the range is checked before the cast, which is undefined for a
        // value outside the target type.
        if (v == 0 && !std::signbit(v)) {
            *p++ = 0;
        } else if (v >= -128 && v <= 127 && v == T(static_cast<signed char>(v)) && v != 0) {
            *p++ = 1;
            *p++ = char(static_cast<signed char>(v));
        } else if (std::is_same_v<T, double> && std::isfinite(v) && std::fabs(v) <= double(FLT_MAX) &&
                   double(static_cast<float>(v)) == double(v)) {
            *p++ = 2;
            // 0.5 is exact as a single and takes five bytes in place of nine; 0.1 is not and is
            // written whole.
            const float s = static_cast<float>(v);
            std::memcpy(p, &s, sizeof s);
            p += sizeof s;
        } else {
            *p++ = 3;
            // Whole means 4 bytes for a float and 8 for a double, so the field must be read back
            // into the same type. NaN and infinities pass through here too.
            std::memcpy(p, &v, sizeof v);
            p += sizeof v;
        }
    };
    switch (c.tipo()) {
    case Campo::Tipo::Intero: {
        const long long v = c.rif<int>();
        // Zigzag puts the sign in the lowest bit, so that small negative numbers stay short: 0,
        // -1, 1, -2 become 0, 1, 2, 3, and -64 to 63 take a single byte.
        varint((std::uint64_t(v) << 1) ^ std::uint64_t(v >> 63));
        break;
    }
    case Campo::Tipo::Singolo: reale(c.rif<float>()); break;
    case Campo::Tipo::Doppio: reale(c.rif<double>()); break;
    case Campo::Tipo::Booleano: *p++ = char(c.rif<bool>() ? 1 : 0); break;
    default: break;
    }
    return p;
}

void ScriviCopia(FileDati& f, std::span<const Campo> campi) {
    // Fields follow one another with no separator and no mark at the end of a record, so they must
    // be read back with the same kinds of field in the same order.
    if (!f.InScrittura()) { f.SegnalaErroreScrittura(); return; }
    // Records of numbers only (nearly all) go through a buffer on the stack.
    constexpr std::size_t kMaxCampi = 64;
    bool numeri = campi.size() <= kMaxCampi;
    // A field without a variable passes as a number and adds no bytes.
    for (std::size_t i = 0; numeri && i < campi.size(); ++i)
        numeri = campi[i].tipo() != Campo::Tipo::Testo && campi[i].tipo() != Campo::Tipo::Variante;
    if (numeri) {
        // No number field takes more than ten bytes, so 64 fields fit whatever their values.
        char buf[kMaxCampi * 10];
        char* p = buf;
        for (const Campo& c : campi) p = CopiaNumero(p, c);
        if (!f.Scrivi(buf, p - buf)) f.SegnalaErroreScrittura();
        return;
    }
    // Texts and variants have no fixed limit, so these records, and those of more than 64 fields,
    // are built in the growing buffer.
    Riga& riga = RigaScritta();
    for (const Campo& c : campi)
        if (!CopiaCampo(riga, c)) { f.SegnalaErroreScrittura(); return; }
    if (!ScriviRiga(f, riga)) f.SegnalaErroreScrittura();
}

bool LeggiVarint(FileDati& f, std::uint64_t& v) {
    v = 0;
    // Ten bytes at the most, with shifts from 0 to 63: a number that still announces another byte
    // after them is refused, as is one that the data end cuts short.
    for (int spostamento = 0; spostamento < 64; spostamento += 7) {
        const char* p = f.LeggiByte(1);
        if (!p) return false;
        v |= std::uint64_t(static_cast<unsigned char>(*p) & 0x7f) << spostamento;
        if (!(static_cast<unsigned char>(*p) & 0x80)) return true;
    }
    return false;
}

bool LeggiIntero(FileDati& f, long long& v) {
    std::uint64_t u = 0;
    if (!LeggiVarint(f, u)) return false;
    // Undoes the zigzag: the second operand is 0 for an even u and all ones for an odd one, so 3
    // gives 1 with every bit turned, that is -2.
    v = static_cast<long long>((u >> 1) ^ (~(u & 1) + 1));
    return true;
}

template <class T> bool LeggiByteCopia(FileDati& f, T& v) {
    const char* p = f.LeggiByte(sizeof v);
    if (!p) return false;
    // Copied byte by byte because a value can start at any position of the copy, aligned or not.
    std::memcpy(&v, p, sizeof v);
    return true;
}

template <class T> bool LeggiReale(FileDati& f, T& v) {
    const char* tag = f.LeggiByte(1);
    if (!tag) return false;
    // The tags are those of CopiaNumero. Tag 3 takes as many bytes as T has, which is why the
    // field's type must match the one written.
    switch (*tag) {
    case 0: v = 0; return true;
    case 1: {
        const char* p = f.LeggiByte(1);
        if (!p) return false;
        v = T(static_cast<signed char>(*p));
        return true;
    }
    case 2: {
        float s = 0;
        if (!LeggiByteCopia(f, s)) return false;
        v = T(s);
        return true;
    }
    case 3: return LeggiByteCopia(f, v);
    default: return false;
    }
}

bool LeggiTesto(FileDati& f, QString& t) {
    std::uint64_t n = 0;
    // The length is held against the bytes left before it is doubled or used to resize the text,
    // so a damaged one ends as a failed read and not as a huge allocation.
    if (!LeggiVarint(f, n) || n > std::uint64_t(f.ByteRimanenti()) / 2) return false;
    const char* p = f.LeggiByte(qsizetype(n) * 2);
    if (!p) return false;
    t.resize(qsizetype(n));
    std::memcpy(t.data(), p, std::size_t(n) * 2);
    return true;
}

bool LeggiCampoCopia(FileDati& f, const Campo& c) {
    switch (c.tipo()) {
    case Campo::Tipo::Vuoto: return true;
    case Campo::Tipo::Testo: return LeggiTesto(f, c.rif<QString>());
    case Campo::Tipo::Intero: {
        long long v = 0;
        // The number on file can have 64 bits, so it is checked before it is narrowed to the
        // variable.
        if (!LeggiIntero(f, v) || v < INT_MIN || v > INT_MAX) return false;
        c.rif<int>() = int(v);
        return true;
    }
    case Campo::Tipo::Singolo: return LeggiReale(f, c.rif<float>());
    case Campo::Tipo::Doppio: return LeggiReale(f, c.rif<double>());
    case Campo::Tipo::Booleano: {
        const char* p = f.LeggiByte(1);
        if (!p) return false;
        c.rif<bool>() = *p != 0;
        return true;
    }
    case Campo::Tipo::Variante: {
        QVariant& q = c.rif<QVariant>();
        const char* tag = f.LeggiByte(1);
        if (!tag) return false;
        // These are the tags of CopiaCampo; an unknown one means that reading has lost its place
        // in the copy or that the copy is damaged.
        switch (*tag) {
        case 0: q = QVariant(); return true;
        case 1: {
            const char* p = f.LeggiByte(1);
            if (!p) return false;
            q = *p != 0;
            return true;
        }
        case 2: {
            long long v = 0;
            if (!LeggiIntero(f, v)) return false;
            q = int(v);
            return true;
        }
        case 3: { double v = 0; if (!LeggiByteCopia(f, v)) return false; q = v; return true; }
        case 4: { QString t; if (!LeggiTesto(f, t)) return false; q = t; return true; }
        case 5: { float v = 0; if (!LeggiByteCopia(f, v)) return false; q = v; return true; }
        case 6: { long long v = 0; if (!LeggiByteCopia(f, v)) return false; q = v; return true; }
        default: return false;
        }
    }
    }
    return false;
}

[[noreturn]] void FallisceLettura(FileDati& f) {
    // The file is closed before the message is made: ChiudiLettura keeps the current line number,
    // which TestoLetturaIncompleta then reports, and the file is already shut while the message
    // box is up.
    f.ChiudiLettura();
    const QString testo = TestoLetturaIncompleta(f);
    MsgBox(testo, vbOKOnly);
    throw ErroreNumerato(ErrLetturaIncompleta, testo);
}

void LeggiCopia(FileDati& f, std::span<const Campo> campi) {
    for (const Campo& c : campi)
        if (!LeggiCampoCopia(f, c)) FallisceLettura(f);
}

void LeggiRecord(FileDati& f, std::span<const Campo> campi) {
    if (!f.InLettura()) FallisceLettura(f);
    if (f.Copia()) return LeggiCopia(f, campi);
    for (const Campo& c : campi) {
        // A comma and a line end separate values alike, so a record is a count of values and not a
        // line: three fields can be read from "1,2" and a "3" on the next line.
        auto v = f.LeggiValore();
        if (!v || !Converti(*v, c)) FallisceLettura(f);
    }
}

// The binary copy holds FileInOut records only.
void RifiutaCopia(FileDati& f) {
    // In writing the failure is latched like any other; in reading the caller gets a numbered
    // error and the copy stays open.
    if (f.InScrittura()) f.SegnalaErroreScrittura();
    else throw ErroreNumerato(ErrFileNonAperto, QStringLiteral("Bad file name or number"));
}

template <class T> void AggiungiValore(Riga& r, T v) {
    if constexpr (std::is_same_v<T, int>) AggiungiIntero(r, v);
    else if constexpr (std::is_same_v<T, float>) AggiungiNumero(r, v, 7);
    else AggiungiNumero(r, v, 15);
}

// One value of a table; errors reach the caller with the file still open.
template <class T> void LeggiValoreTabella(FileDati& f, T& dest) {
    if (!f.InLettura()) throw ErroreNumerato(ErrFileNonAperto, QStringLiteral("Bad file name or number"));
    auto v = f.LeggiValore();
    if (!v) throw ErroreNumerato(ErrFineFile, QStringLiteral("Input past end of file"));
    // Wrapping the element in a Campo applies the conversion rules of record fields to tables as
    // well.
    if (!Converti(*v, Campo(dest))) throw ErroreNumerato(ErrTipoNonCorrispondente, QStringLiteral("Type mismatch"));
}

template <class T> void Tabella(const QString& Ist, FileDati& f, Matrice<T>& t) {
    if (f.Copia()) return RifiutaCopia(f);
    if (Ist != QLatin1String("S") && Ist != QLatin1String("L")) {
        MsgBox(QStringLiteral("Errore nella Sub FileInOutMat"), vbOKOnly);
        return;
    }
    // An empty table takes no line in the file. Its dimensions are not stored either, so the table
    // must already have its size before it is read.
    if (!t.Allocato() || t.Righe() == 0 || t.Colonne() == 0) return;
    for (int i = t.LBound(1); i <= t.UBound(1); ++i) {
        if (Ist == QLatin1String("S")) {
            if (!f.InScrittura()) { f.SegnalaErroreScrittura(); return; }
            // One line per row. A row with a value that cannot be written is not sent, but the
            // rows before it already were.
            Riga& riga = RigaScritta();
            for (int j = t.LBound(2); j <= t.UBound(2); ++j) {
                if (!Scrivibile(t(i, j))) { f.SegnalaErroreScrittura(); return; }
                if (j > t.LBound(2)) riga += ',';
                AggiungiValore(riga, t(i, j));
            }
            riga += "\r\n";
            if (!ScriviRiga(f, riga)) { f.SegnalaErroreScrittura(); return; }
        } else {
            // Values are counted, not lines, so the rows fill up in order wherever the file breaks
            // its lines.
            for (int j = t.LBound(2); j <= t.UBound(2); ++j) LeggiValoreTabella(f, t(i, j));
        }
    }
}

template <class T> void Sequenza(const QString& Ist, FileDati& f, Vettore<T>& v) {
    if (f.Copia()) return RifiutaCopia(f);
    if (Ist != QLatin1String("S") && Ist != QLatin1String("L")) {
        MsgBox(QStringLiteral("Errore nella Sub FileInOutMat"), vbOKOnly);
        return;
    }
    // As with tables, an empty vector leaves no trace in the file and its size has to be set
    // before reading.
    if (!v.Allocato() || v.Size() == 0) return;
    for (int i = v.LBound(); i <= v.UBound(); ++i) {
        if (Ist == QLatin1String("S")) {
            if (!f.InScrittura() || !Scrivibile(v(i))) { f.SegnalaErroreScrittura(); return; }
            // A vector goes one value to a line, unlike the rows of a table.
            Riga& riga = RigaScritta();
            AggiungiValore(riga, v(i));
            riga += "\r\n";
            if (!ScriviRiga(f, riga)) { f.SegnalaErroreScrittura(); return; }
        } else {
            LeggiValoreTabella(f, v(i));
        }
    }
}

} // namespace

// ---------------------------------------------------------------- FileDati

bool ConfermaSalvataggio(QSaveFile& file) {
    if (!file.isOpen()) return false;
    // Bytes still buffered can fail here, on a full disk for instance; the save is then given up
    // while the old file is still in place.
    if (!file.flush()) {
        file.cancelWriting();
        file.commit(); // drops the temporary file
        return false;
    }
    return file.commit();
}

FileDati::FileDati() = default;

// A file being written that is destroyed without Chiudi is given up: the temporary file goes and
// the old one stays.
FileDati::~FileDati() { Annulla(); }

bool FileDati::ApriLettura(const QString& percorso) {
    Annulla();
    percorso_ = percorso;
    scritturaFallita_ = messaggioMostrato_ = false;
    QFile f(percorso);
    // Unbuffered because the whole content is read in one go. After this the file on disk is
    // closed and later changes to it are not seen.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
    if (!LeggiTutto(f)) {
        LiberaDati();
        return false;
    }
    pos_ = inizioLetto_ = 0;
    rigaChiusura_ = 0;
    modo_ = Modo::Lettura;
    return true;
}

bool FileDati::LeggiTutto(QFile& f) {
    // A pipe has no size, and some system files report 0 although they hold text, so both are read
    // until they end.
    const qint64 attesi = f.isSequential() ? 0 : f.size();
    if (attesi <= 0) {
        dati_ = f.readAll();
        return f.error() == QFileDevice::NoError;
    }
    // Into a block of its own rather than a QByteArray: a model file of tens
    // of megabytes lands on a few huge pages instead of thousands of small
    // ones, each a page fault.
    blocco_ = BloccoGrande(std::size_t(attesi));
    qint64 letti = 0;
    // A single read may return less than was asked. The loop also stops at a file that has become
    // shorter, which is then taken as it is.
    while (letti < attesi) {
        const qint64 r = f.read(blocco_.data() + letti, attesi - letti);
        if (r <= 0) break;
        letti += r;
    }
    if (f.error() != QFileDevice::NoError) return false;
    if (letti == attesi && !f.atEnd()) {
        // The file grew while it was read: all of it, as it is now.
        const QByteArray resto = f.readAll();
        if (f.error() != QFileDevice::NoError) return false;
        // Both parts are copied into an array of its own, so the block can be released straight
        // away.
        dati_ = QByteArray(blocco_.data(), letti) + resto;
        blocco_ = BloccoGrande();
        return true;
    }
    // dati_ only points into blocco_ and owns nothing: the block must stay until dati_ has been
    // cleared.
    dati_ = QByteArray::fromRawData(blocco_.data(), letti);
    return true;
}

void FileDati::LiberaDati() {
    // Cleared first, because dati_ may be a view into the block released next.
    dati_.clear();
    blocco_ = BloccoGrande();
}

bool FileDati::ApriLetturaDati(const QByteArray& contenuto) {
    Annulla();
    // Without a path, the message of a failed read names neither a file nor a line.
    percorso_.clear();
    scritturaFallita_ = messaggioMostrato_ = false;
    dati_ = contenuto;
    pos_ = inizioLetto_ = 0;
    rigaChiusura_ = 0;
    modo_ = Modo::Lettura;
    return true;
}

bool FileDati::ApriScrittura(const QString& percorso) {
    Annulla();
    percorso_ = percorso;
    scritturaFallita_ = messaggioMostrato_ = false;
    // QSaveFile writes to a temporary file, so an existing document stays untouched until Chiudi
    // commits.
    salva_ = std::make_unique<QSaveFile>(percorso);
    if (!salva_->open(QIODevice::WriteOnly)) {
        salva_.reset();
        return false;
    }
    modo_ = Modo::Scrittura;
    return true;
}

bool FileDati::ApriScrittura(QIODevice* dispositivo) {
    Annulla();
    percorso_.clear();
    scritturaFallita_ = messaggioMostrato_ = false;
    // The device must already be open for writing. It is not owned: closing drops the pointer and
    // leaves the device open.
    if (!dispositivo || !dispositivo->isWritable()) return false;
    dispositivo_ = dispositivo;
    modo_ = Modo::Scrittura;
    return true;
}

bool FileDati::ApriScrittura(std::string* destinazione) {
    Annulla();
    percorso_.clear();
    scritturaFallita_ = messaggioMostrato_ = false;
    if (!destinazione) return false;
    // Records are appended, so what the string already holds stays in front. The string must
    // outlive the writing.
    destinazione_ = destinazione;
    modo_ = Modo::Scrittura;
    return true;
}

bool FileDati::ApriScritturaCopia(std::string* destinazione) {
    if (!ApriScrittura(destinazione)) return false;
    // Set after the opening, which goes through Annulla and would clear it.
    copia_ = true;
    return true;
}

bool FileDati::ApriLetturaCopia(const std::string& contenuto) {
    // The string is viewed and not copied: it must stay alive and unchanged until the reading is
    // closed.
    ApriLetturaDati(QByteArray::fromRawData(contenuto.data(), qsizetype(contenuto.size())));
    copia_ = true;
    return true;
}

const char* FileDati::LeggiByte(qsizetype n) {
    // Comparing with the bytes left avoids the overflow that pos_ + n could have. A failed request
    // does not move the position.
    if (modo_ != Modo::Lettura || n > dati_.size() - pos_) return nullptr;
    inizioLetto_ = pos_;
    // The pointer goes into the loaded data and is good until the file is closed or opened again.
    const char* p = dati_.constData() + pos_;
    pos_ += n;
    return p;
}

bool FileDati::Chiudi() {
    // The failure flag lasts until the next opening, so closing a file that a failed write has
    // already shut still returns false, with no second message.
    bool ok = !scritturaFallita_;
    if (modo_ == Modo::Scrittura) {
        if (salva_) {
            // After the cancel, ConfermaSalvataggio cannot succeed and the old file stays as it
            // was.
            if (!ok) salva_->cancelWriting();
            if (!ConfermaSalvataggio(*salva_)) ok = false;
            salva_.reset();
        } else if (auto* fd = qobject_cast<QFileDevice*>(dispositivo_)) {
            // A file device may still hold buffered bytes whose failure would show here; other
            // devices are not flushed.
            if (!fd->flush()) ok = false;
        }
        dispositivo_ = nullptr;
        destinazione_ = nullptr;
        if (!ok) {
            scritturaFallita_ = true;
            if (!messaggioMostrato_) {
                messaggioMostrato_ = true;
                MsgBox(kScritturaIncompleta, vbOKOnly);
            }
        }
    }
    LiberaDati();
    pos_ = 0;
    modo_ = Modo::Chiuso;
    copia_ = false;
    return ok;
}

void FileDati::Annulla() {
    copia_ = false;
    if (salva_) {
        // Drops the temporary file without a message. Bytes already given to a device or a string
        // cannot be taken back and stay there.
        salva_->cancelWriting();
        salva_.reset();
    }
    dispositivo_ = nullptr;
    destinazione_ = nullptr;
    LiberaDati();
    pos_ = 0;
    modo_ = Modo::Chiuso;
}

bool FileDati::Aperto() const { return modo_ != Modo::Chiuso; }
bool FileDati::InLettura() const { return modo_ == Modo::Lettura; }
bool FileDati::InScrittura() const { return modo_ == Modo::Scrittura; }
// True also when the file is not open for reading, so a loop that reads up to the end stops after
// a close.
bool FileDati::FineFile() const { return modo_ != Modo::Lettura || pos_ >= dati_.size(); }

qint64 FileDati::ByteRimanenti() const { return modo_ == Modo::Lettura ? dati_.size() - pos_ : 0; }

int FileDati::RigaLettura() const {
    // Once the data are gone, the answer is the number that ChiudiLettura kept.
    if (modo_ != Modo::Lettura) return rigaChiusura_;
    // Counted from the start of the last value and not from pos_, which may already have passed
    // its line break: the message then names the line of the value that failed.
    qsizetype fine = std::min(inizioLetto_, dati_.size());
    // At the end of the file: the last line, not the empty one after its break.
    if (fine == dati_.size())
        while (fine > 0 && (dati_[fine - 1] == '\r' || dati_[fine - 1] == '\n')) --fine;
    int riga = 1;
    for (qsizetype i = 0; i < fine; ++i) {
        // CR LF counts once, at its LF; a CR alone counts by itself.
        if (dati_[i] == '\n') ++riga;
        else if (dati_[i] == '\r' && (i + 1 >= fine || dati_[i + 1] != '\n')) ++riga;
    }
    return riga;
}

void FileDati::ChiudiLettura() {
    if (modo_ == Modo::Lettura) {
        // Worked out before LiberaDati, since it counts the line breaks in the data.
        rigaChiusura_ = RigaLettura();
        LiberaDati();
        pos_ = 0;
        modo_ = Modo::Chiuso;
    }
}

std::optional<QByteArray> FileDati::LeggiRiga() {
    if (modo_ != Modo::Lettura) return std::nullopt;
    // Read only: indexing the array itself would copy a buffer it does not own.
    const QByteArray& dati = dati_;
    inizioLetto_ = pos_;
    if (pos_ >= dati.size()) return std::nullopt;
    qsizetype i = pos_;
    while (i < dati.size() && dati[i] != '\r' && dati[i] != '\n') ++i;
    // Every line is written with its break: a last line without one was cut.
    if (i >= dati.size()) {
        // The position goes to the end, so the cut line is not offered again.
        pos_ = i;
        return std::nullopt;
    }
    // A copy of the line, unlike the views of LeggiValore, so it can outlive the file's data.
    QByteArray riga = dati.mid(pos_, i - pos_);
    if (i < dati.size() && dati[i] == '\r') {
        ++i;
        if (i < dati.size() && dati[i] == '\n') ++i;
    } else if (i < dati.size() && dati[i] == '\n') {
        ++i;
    }
    pos_ = i;
    return riga;
}

std::optional<FileDati::Valore> FileDati::LeggiValore() {
    if (modo_ != Modo::Lettura) return std::nullopt;
    // The value is a view into the file's bytes: reading a field allocates nothing.
    const char* d = dati_.constData();
    const qsizetype n = dati_.size();
    while (pos_ < n && Bianco(d[pos_])) ++pos_;
    inizioLetto_ = pos_;
    // No value at all, as opposed to a value with valido false, which was there but cut or badly
    // separated.
    if (pos_ >= n) return std::nullopt;

    // Consumes the separator after a value: a comma or a line end. Every
    // record is written with its line break, so a value that runs into the
    // end of the file was cut (a "1" left of "1.05") and is no value.
    auto separatore = [&]() -> bool {
        while (pos_ < n && Bianco(d[pos_])) ++pos_;
        if (pos_ >= n) return false;
        char c = d[pos_];
        if (c == ',') { ++pos_; return true; }
        if (c == '\r') {
            ++pos_;
            if (pos_ < n && d[pos_] == '\n') ++pos_;
            return true;
        }
        if (c == '\n') { ++pos_; return true; }
        return false;
    };
    auto fineCampo = [&](qsizetype i) {
        while (i < n && d[i] != ',' && d[i] != '\r' && d[i] != '\n') ++i;
        return i;
    };

    Valore v;
    if (d[pos_] == '"') {
        // The closing quote is looked for beyond commas and line breaks, so a quoted text may hold
        // both.
        const void* q = std::memchr(d + pos_ + 1, '"', std::size_t(n - pos_ - 1));
        if (!q) {
            // Without a closing quote the rest of the file belongs to the broken text and is used
            // up.
            pos_ = n;
            v.valido = false;
            return v;
        }
        const qsizetype fine = static_cast<const char*>(q) - d;
        v.tipo = Valore::Testo;
        v.testo = QByteArrayView(d + pos_ + 1, fine - pos_ - 1);
        pos_ = fine + 1;
        if (!separatore()) {
            v.valido = false;
            // Skip the rest of the value so that the file position stays sane.
            pos_ = fineCampo(pos_);
            // Takes the separator after the skipped part: with "ab"c,5 the value is refused and
            // the next read starts at the 5.
            separatore();
        }
        return v;
    }
    // Nearly every field is a number followed by its separator: read it in
    // one pass. Anything else takes the general way below, from the start.
    if (const char c = d[pos_]; Cifra(c) || c == '-' || c == '+' || c == '.') {
        if (const char* stop = ScansioneNumero(d + pos_, d + n, v.numero)) {
            const char* q = stop;
            while (q < d + n && (*q == ' ' || *q == '\t' || *q == '\v' || *q == '\f')) ++q;
            // Accepted only when a separator follows. 12ab stops after the 2 and is read again as
            // raw text.
            if (q < d + n && (*q == ',' || *q == '\r' || *q == '\n')) {
                v.tipo = Valore::Numero;
                v.testo = QByteArrayView(d + pos_, stop - (d + pos_));
                pos_ = q - d;
                separatore();
                return v;
            }
        }
        // An attempt such as 12ab has left a 12 here, which the raw value must not carry along.
        v.numero.reset();
    }
    const qsizetype i = fineCampo(pos_);
    v.testo = Rifilato(QByteArrayView(d + pos_, i - pos_));
    pos_ = i;
    // The type is still settled below, but Converti refuses the value on this flag alone.
    if (!separatore()) v.valido = false;
    if (v.testo.isEmpty()) v.tipo = Valore::Vuoto;
    else if (v.testo[0] == '#' && (v.testo == "#TRUE#" || v.testo == "#FALSE#")) {
        // Capitals with both # marks make a boolean here. Other spellings, such as #true#, stay
        // raw text that a bool field still understands.
        v.tipo = Valore::Booleano;
        // #TRUE# has six characters and #FALSE# seven.
        v.vero = v.testo.size() == 6;
    } else if (LeggiNumero(v.testo, v.numero)) v.tipo = Valore::Numero;
    else v.tipo = Valore::Grezzo;
    return v;
}

bool FileDati::Scrivi(const QByteArray& byte) { return Scrivi(byte.constData(), byte.size()); }

bool FileDati::Scrivi(const char* byte, qsizetype n) {
    if (modo_ != Modo::Scrittura) return false;
    if (destinazione_) {
        destinazione_->append(byte, std::size_t(n));
        return true;
    }
    QIODevice* d = salva_ ? static_cast<QIODevice*>(salva_.get()) : dispositivo_;
    // A device that takes fewer bytes than it was given counts as failed, since the record would
    // be cut.
    return d && d->write(byte, n) == n;
}

void FileDati::SegnalaErroreScrittura() {
    scritturaFallita_ = true;
    // One message for each opening, however many writes fail.
    if (!messaggioMostrato_) {
        messaggioMostrato_ = true;
        MsgBox(kScritturaIncompleta, vbOKOnly);
    }
    // The rest of the operation writes nothing; the old file stays.
    if (modo_ == Modo::Scrittura) {
        if (salva_) {
            salva_->cancelWriting();
            salva_.reset();
        }
        dispositivo_ = nullptr;
        destinazione_ = nullptr;
        modo_ = Modo::Chiuso;
    }
}

// ---------------------------------------------------------------- records

QString TestoLetturaIncompleta(const FileDati& f) {
    QString testo = kLetturaIncompleta;
    // Data read from memory have no name and no line worth reporting.
    if (f.Percorso().isEmpty()) return testo;
    testo += QLatin1Char(' ') + QDir::toNativeSeparators(f.Percorso());
    if (const int riga = f.RigaLettura(); riga > 0) testo += QStringLiteral("\r\nriga ") + QString::number(riga);
    return testo;
}

void ControllaConteggio(FileDati& f, qint64 n, qint64 campiPerElemento) {
    if (!f.InLettura()) FallisceLettura(f);
    // Each field takes one byte at the least, its separator, so the bytes left limit the elements:
    // with 100 bytes and 3 fields apiece, 33 pass and 34 do not.
    const qint64 campi = std::max<qint64>(campiPerElemento, 1);
    // n * campi > rest, without overflowing.
    if (n < 0 || n > f.ByteRimanenti() / campi) FallisceLettura(f);
}

void ControllaNumero(FileDati& f, qint64 n, qint64 minimo, qint64 massimo) {
    // Both bounds are allowed values. A number outside them ends like an incomplete read, with the
    // file closed, a message and an exception.
    if (!f.InLettura() || n < minimo || n > massimo) FallisceLettura(f);
}

void FileInOutCampi(const QString& Ist, FileDati& NFile, std::span<const Campo> campi) {
    // Ist == "S" / "L", without a string comparison per record.
    const char16_t verso = Ist.size() == 1 ? Ist.front().unicode() : u'\0';
    // With any other Ist there is a message and no exception, and neither the file nor the
    // variables change.
    if (verso == u'S') ScriviRecord(NFile, campi);
    else if (verso == u'L') LeggiRecord(NFile, campi);
    else MsgBox(QStringLiteral("Errore nella Sub FileInOut"), vbOKOnly);
}

void FileInOutCondCampi(const QString& Ist, FileDati& NFile, const QString& versioneFile,
                        const QString& versioneRecord, std::span<const Campo> campi) {
    // In writing the versions play no part: the record goes out in every case.
    if (Ist == QLatin1String("S")) {
        ScriviRecord(NFile, campi);
    } else if (Ist == QLatin1String("L")) {
        // Versions compare as texts, character by character.
        if (QString::compare(versioneFile, versioneRecord, Qt::CaseSensitive) < 0) {
            // The record's variables keep the values they had, and reading is over since the file
            // is closed. As texts, "1.10" comes before "1.9".
            NFile.ChiudiLettura();
            throw ErroreNumerato(ErrVersioneFile);
        }
        LeggiRecord(NFile, campi);
    } else {
        MsgBox(QStringLiteral("Errore nella Sub FileInOutCond"), vbOKOnly);
    }
}

void FileInOutStringColl(const QString& Ist, FileDati& NFile, Collezione<QString>& coll) {
    if (NFile.Copia()) return RifiutaCopia(NFile);
    if (Ist == QLatin1String("S")) {
        // No line can stand for an empty collection, since an empty line reads back as one empty
        // text.
        if (coll.Count() == 0)
            throw ErroreNumerato(ErrArgomentoNonValido, QStringLiteral("Invalid procedure call or argument"));
        if (!NFile.InScrittura()) { NFile.SegnalaErroreScrittura(); return; }
        QByteArray riga;
        for (int i = 1; i <= coll.Count(); ++i) {
            if (coll(i).contains(QLatin1Char('"'))) {
                MsgBox(kVirgoletteNonAmmesse, vbOKOnly);
                NFile.SegnalaErroreScrittura();
                return;
            }
            if (i > 1) riga += ',';
            // Line breaks inside a text are coded because the collection is read back as one
            // single line.
            riga += TestoQuotato(CodificaACapo(coll(i)));
        }
        riga += "\r\n";
        if (!NFile.Scrivi(riga)) NFile.SegnalaErroreScrittura();
    } else if (Ist == QLatin1String("L")) {
        if (!NFile.InLettura()) throw ErroreNumerato(ErrFileNonAperto, QStringLiteral("Bad file name or number"));
        auto byte = NFile.LeggiRiga();
        if (!byte) throw ErroreNumerato(ErrFineFile, QStringLiteral("Input past end of file"));
        QString riga = DaWindows1252(*byte);
        // Filled apart and moved in at the end, so a broken line leaves the caller's collection as
        // it was.
        Collezione<QString> nuova;
        // A line that does not begin with a quote is one single text, commas included.
        if (riga.isEmpty() || riga[0] != QLatin1Char('"')) {
            nuova.Add(riga);
        } else {
            while (!riga.isEmpty()) nuova.Add(EstraeStringaVirgolette(riga));
        }
        coll = std::move(nuova);
    } else {
        MsgBox(QStringLiteral("Errore nella Sub FileInOutStringColl"), vbOKOnly);
    }
}

void FileInOutVersione(const QString& Ist, FileDati& NFile, QString& testo, QString& versioneLetta,
                       const QString& versioneDaScrivere) {
    Collezione<QString> coll;
    if (Ist == QLatin1String("L")) {
        FileInOutStringColl(Ist, NFile, coll);
        testo = coll(1);
        // A line with one text carries no version. "0" then compares as older than versions that
        // begin with 1 to 9, so FileInOutCondCampi stops at their records.
        versioneLetta = coll.Count() >= 2 ? coll(2) : QStringLiteral("0");
    } else {
        coll.Add(testo);
        coll.Add(versioneDaScrivere);
        FileInOutStringColl(Ist, NFile, coll);
    }
}

void FileInOutMat(const QString& Ist, FileDati& NFile, Matrice<double>& t) { Tabella(Ist, NFile, t); }
void FileInOutMat(const QString& Ist, FileDati& NFile, Matrice<float>& t) { Tabella(Ist, NFile, t); }
void FileInOutMat(const QString& Ist, FileDati& NFile, Matrice<int>& t) { Tabella(Ist, NFile, t); }
void FileInOutMat(const QString& Ist, FileDati& NFile, Vettore<double>& v) { Sequenza(Ist, NFile, v); }
void FileInOutMat(const QString& Ist, FileDati& NFile, Vettore<float>& v) { Sequenza(Ist, NFile, v); }
void FileInOutMat(const QString& Ist, FileDati& NFile, Vettore<int>& v) { Sequenza(Ist, NFile, v); }

// ---------------------------------------------------------------- texts

QString CodificaACapo(const QString& testo) {
    // Two characters of code 1 stand for a line break. CR, LF and CR LF all become this pair, and
    // EstraeStringaVirgolette turns it back into CR LF whichever it was.
    const QString codice(2, QChar(1));
    QString r;
    r.reserve(testo.size());
    for (qsizetype i = 0; i < testo.size(); ++i) {
        QChar c = testo[i];
        if (c == QLatin1Char('\r')) {
            if (i + 1 < testo.size() && testo[i + 1] == QLatin1Char('\n')) ++i;
            r += codice;
        } else if (c == QLatin1Char('\n')) {
            r += codice;
        } else {
            r += c;
        }
    }
    return r;
}

QString EstraeStringaVirgolette(QString& riga) {
    // The search starts at 1 because riga must begin with the opening quote; with no second quote
    // the text was cut, and riga is left unchanged.
    qsizetype fine = riga.indexOf(QLatin1Char('"'), 1);
    if (fine < 0)
        throw ErroreNumerato(ErrArgomentoNonValido, QStringLiteral("Invalid procedure call or argument"));
    QString item = riga.mid(1, fine - 1);
    // Skips the closing quote and the comma: in "ab","cd" the quote is at 3, so the rest starts at
    // 5. After the last text nothing is left, which ends the caller's loop.
    riga = riga.mid(fine + 2);
    return item.replace(QString(2, QChar(1)), QStringLiteral("\r\n"));
}

bool ControllaVirgolette(const QString& sorgente, QString& destinazione) {
    if (sorgente.contains(QLatin1Char('"'))) {
        MsgBox(kVirgoletteNonAmmesse, vbOKOnly);
        return false;
    }
    // Assigned on success alone, so a refused text leaves the previous value in place.
    destinazione = sorgente;
    return true;
}

QByteArray TestoNumeroRecord(double valore, int cifre) {
    char buf[64];
    // The same text that a record line would hold, as .5 for 0.5.
    return QByteArray(buf, TestoNumero(buf, valore, cifre));
}

} // namespace brumak
