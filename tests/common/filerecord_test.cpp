/*
 * Checks the routines that carry records of variables to and from comma-separated text files, in
 * which the same call writes with direction "S" and reads with "L". Tests usually write through
 * Scritto or a FileDati opened on a path, device or string, compare the exact bytes, then read
 * them back into variables seeded with other values. Reading consumes fields in sequence, so the
 * calls must follow the order of the records. Read errors surface as error numbers caught by
 * NumeroErrore, while write errors stay in the FileDati until Chiudi returns false. Messages shown
 * on the way are gathered by MessaggiRegistrati.
 */
#include "common/FileRecord.h"
#include "common/Windows1252.h"

#include "support/FileDatiProva.h"
#include "support/FileProva.h"
#include "support/Fixtures.h"
#include "support/MessaggiRegistrati.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <climits>
#include <functional>
#include <limits>
#include <string>
#include <optional>

using namespace brumak;
using brumak::test::MessaggiRegistrati;
using brumak::test::NumeroErrore;
using brumak::test::Scritto;
using brumak::test::ScriviFile;

namespace {

QByteArray LeggiFile(const QString& p) {
    QFile f(p);
    // A failed open marks the test as failed but does not stop it; the function then returns an
    // empty array, so the caller's comparison normally fails too.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// A device that accepts a given number of bytes and then fails.
class DispositivoPieno : public QIODevice {
public:
    // The device opens itself, so a test can hand it straight to ApriScrittura.
    explicit DispositivoPieno(qint64 capacita) : capacita_(capacita) { open(QIODevice::WriteOnly); }
    QByteArray dati;

protected:
    // QIODevice declares this pure virtual, so it has to exist even though the device is opened
    // for writing only.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* d, qint64 n) override {
        // A block is taken whole or refused whole: one that would pass the limit leaves dati as it
        // was, so dati holds only complete blocks.
        if (qint64(dati.size()) + n > capacita_) return -1;
        dati.append(d, n);
        return n;
    }

private:
    qint64 capacita_;
};

} // namespace

// ------------------------------------------------------------- round trips

TEST(FileRecord, RecordOfEveryTypeWritesTheDocumentedLineAndReadsBack) {
    QString t = "a,b";
    int i = 7;
    double d = 0.5;
    float s = -2.5f;
    bool b = true;
    // The text goes between quotes so that its comma is not taken for a separator, and the zero
    // before a decimal point is dropped: 0.5 becomes .5.
    QByteArray riga = Scritto([&](FileDati& f) { FileInOut("S", f, t, i, d, s, b); });
    EXPECT_EQ(riga, QByteArray("\"a,b\",7,.5,-2.5,#TRUE#\r\n"));

    // The targets start from values other than the expected ones, so a field that the reader
    // skipped would show.
    QString t2;
    int i2 = 0;
    double d2 = 0;
    float s2 = 0;
    bool b2 = false;
    FileDati f;
    f.ApriLetturaDati(riga);
    FileInOut("L", f, t2, i2, d2, s2, b2);
    EXPECT_EQ(t2, "a,b");
    EXPECT_EQ(i2, 7);
    EXPECT_EQ(d2, 0.5);
    EXPECT_EQ(s2, -2.5f);
    EXPECT_TRUE(b2);
    // The line end of the last record does not count as further data.
    EXPECT_TRUE(f.FineFile());
}

TEST(FileRecord, NumbersAreWrittenInTheFileForms) {
    // cifre is the number of significant digits to keep: 15 for values held as double, 7 for those
    // that come from a float.
    struct Caso { double v; int cifre; const char* atteso; };
    // The number of digits also decides when the exponent form starts. With 15 digits
    // 123456789012345 stays plain, but 1e15 needs 16 and becomes 1E+15; with 7 digits 12345678 is
    // rounded to 1.234568E+07. On the small side .0001 is still plain and 0.00001 turns into
    // 1E-05. The exponent has a sign and at least two digits.
    const Caso casi[] = {
        {0.0, 15, "0"},
        {-0.0, 15, "0"},
        {0.5, 15, ".5"},
        {-0.25, 15, "-.25"},
        {12, 15, "12"},
        {-1, 15, "-1"},
        {100, 15, "100"},
        {2.5, 15, "2.5"},
        {1.5e-7, 15, "1.5E-07"},
        {0.0001, 15, ".0001"},
        {0.00001, 15, "1E-05"},
        {1.0 / 3.0, 15, ".333333333333333"},
        {2.0 / 3.0, 15, ".666666666666667"},
        {123456789012345.0, 15, "123456789012345"},
        {1e15, 15, "1E+15"},
        {1e100, 15, "1E+100"},
        {-1.5e-300, 15, "-1.5E-300"},
        {double(2.1e11f), 7, "2.1E+11"},
        {double(0.1f), 7, ".1"},
        {double(1234567.0f), 7, "1234567"},
        {double(12345678.0f), 7, "1.234568E+07"},
        {double(-0.3f), 7, "-.3"},
        {double(210000.0f), 7, "210000"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(TestoNumeroRecord(c.v, c.cifre), QByteArray(c.atteso)) << c.v;
}

TEST(FileRecord, SinglesAndDoublesComeBackToTheirDigits) {
    // Values come back as their text says, not as they were held: M_PI goes on after
    // 3.14159265358979, where its text stops, so the value read differs from M_PI and the expected
    // literal is the shortened one.
    double d = M_PI, d2 = 0;
    float s = float(M_PI), s2 = 0;
    double g = 9.80665e-12, g2 = 0;
    FileDati f;
    f.ApriLetturaDati(Scritto([&](FileDati& w) { FileInOut("S", w, d, s, g); }));
    FileInOut("L", f, d2, s2, g2);
    EXPECT_EQ(d2, 3.14159265358979); // 15 significant digits
    EXPECT_EQ(s2, 3.141593f);        // 7 significant digits
    EXPECT_EQ(g2, 9.80665e-12);
}

TEST(FileRecord, ReaderAcceptsEveryNumberForm) {
    struct Caso { const char* testo; double atteso; };
    // The reader takes more than the writer produces: a leading zero, a lower-case exponent, a
    // plus sign, a trailing point, and blanks or tabs around the number.
    const Caso casi[] = {
        {"0.5", 0.5}, {".5", 0.5}, {"-0.25", -0.25}, {"-.25", -0.25},
        {"2.1E+11", 2.1e11}, {"2.1e11", 2.1e11}, {"2.1E11", 2.1e11}, {"1.5E-07", 1.5e-7},
        {"   7", 7}, {"\t7 ", 7}, {"+3", 3}, {"5.", 5}, {"1e-300", 1e-300}, {"12", 12},
    };
    for (const auto& c : casi) {
        FileDati f;
        f.ApriLetturaDati(QByteArray(c.testo) + "\r\n");
        // -99 is not among the expected values, so a variable left untouched cannot pass.
        double v = -99;
        FileInOut("L", f, v);
        EXPECT_EQ(v, c.atteso) << c.testo;
    }
}

// One field of text `testo` read into a variable of type T: the value, or
// nullopt when the read failed the way every failed read does (error 1000,
// one "Lettura incompleta del file", the file closed).
template <class T> std::optional<T> CampoLetto(const QByteArray& testo, T iniziale = T()) {
    // The recorder must exist before the read, so that it catches a message shown during it.
    MessaggiRegistrati msg;
    FileDati f;
    f.ApriLetturaDati(testo + "\r\n");
    T v = iniziale;
    // NumeroErrore runs the call and gives the number of the error it raised, or 0 when there was
    // none.
    const int errore = NumeroErrore([&] { FileInOut("L", f, v); });
    if (errore == 0) {
        // A read that succeeds must also be silent.
        EXPECT_TRUE(msg.Testi().isEmpty()) << testo.constData();
        return v;
    }
    EXPECT_EQ(errore, 1000) << testo.constData();
    EXPECT_EQ(msg.Testi(), QStringList{"Lettura incompleta del file"}) << testo.constData();
    EXPECT_FALSE(f.Aperto()) << testo.constData();
    return std::nullopt;
}

TEST(FileRecord, FieldTextsAtTheEdgesOfTheNumberForms) {
    // Doubles: exponents, signed zeros, the limits of the type, and texts
    // that are no number (nullopt: the read fails).
    struct Caso { const char* testo; std::optional<double> atteso; };
    // Too large a number fails, while too small a one becomes zero: 1E309 is an error, 1E-400 is
    // 0. Quoted texts are converted by wider rules than bare ones: "true" in quotes gives -1,
    // whereas bare TRUE and #true# fail. Quotes also keep the comma of "1,5" from splitting the
    // field, but the text is then no number.
    const Caso doppi[] = {
        {"1E+308", 1e308}, {"1.7976931348623157E+308", 1.7976931348623157e308}, {"4.9E-324", 4.9e-324},
        {"1E-400", 0.0}, {"-1E-400", 0.0}, {"1e999", std::nullopt}, {"1E309", std::nullopt},
        {"1E1000", std::nullopt}, {"1E", std::nullopt}, {"1E+", std::nullopt}, {"E5", std::nullopt},
        {"0", 0.0}, {"-0", 0.0}, {"-0.0E+00", 0.0}, {"+.0", 0.0}, {"00012.50", 12.5}, {"1.E2", 100},
        {"-.5e-1", -0.05}, {"\" 2.5 \"", 2.5}, {"\"\"", 0.0}, {"\"#TRUE#\"", -1.0}, {"\"true\"", -1.0},
        {"#TRUE#", -1.0}, {"#FALSE#", 0.0},
        {".", std::nullopt}, {"+", std::nullopt}, {"-", std::nullopt}, {"--1", std::nullopt},
        {"1.2.3", std::nullopt}, {"1 2", std::nullopt}, {"0x1A", std::nullopt}, {"inf", std::nullopt},
        {"nan", std::nullopt}, {"1d5", std::nullopt}, {"TRUE", std::nullopt}, {"\"1,5\"", std::nullopt},
        {"\"abc\"", std::nullopt}, {"#true#", std::nullopt},
    };
    for (const auto& c : doppi) {
        const auto v = CampoLetto<double>(c.testo, -99.0);
        // This has to stop the test on a mismatch, because the next line dereferences both
        // optionals and an empty one must not be dereferenced.
        ASSERT_EQ(v.has_value(), c.atteso.has_value()) << c.testo;
        if (v) EXPECT_EQ(*v, *c.atteso) << c.testo;
    }
    // A minus zero stays a minus zero; an underflow is a plain zero.
    EXPECT_TRUE(std::signbit(*CampoLetto<double>("-0")));
    // The table cannot show the sign, since -0.0 == 0.0 is true; signbit can.
    EXPECT_TRUE(std::signbit(*CampoLetto<double>("-0.0E+00")));
    // A negative number too small for a double keeps its sign as it becomes zero.
    EXPECT_TRUE(std::signbit(*CampoLetto<double>("-1E-400")));
    EXPECT_FALSE(std::signbit(*CampoLetto<double>("1E-400")));

    // A decimal comma is a field separator, whatever the locale: "1,5" is 1 and 5.
    FileDati f;
    f.ApriLetturaDati("1,5\r\n");
    double a = 0, b = 0;
    FileInOut("L", f, a, b);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 5);

    // Integers and singles: the limits of their types.
    struct CasoIntero { const char* testo; std::optional<int> atteso; };
    // The value is rounded first and checked against the range afterwards. 2147483647.4 rounds
    // down to INT_MAX and is accepted; 2147483647.5 is a tie that goes to the even 2147483648,
    // which no longer fits. In the same way -2147483648.4 rounds to INT_MIN.
    const CasoIntero interi[] = {
        {"-2147483648", INT_MIN}, {"-2147483648.4", INT_MIN}, {"2147483647.4", INT_MAX},
        {"2147483647.5", std::nullopt}, {"2147483648", std::nullopt}, {"1E3", 1000}, {"-0", 0},
        {"\" 12 \"", 12}, {"\"\"", 0}, {"TRUE", std::nullopt}, {"12abc", std::nullopt},
    };
    for (const auto& c : interi) EXPECT_EQ(CampoLetto<int>(c.testo, 99), c.atteso) << c.testo;
    struct CasoSingolo { const char* testo; std::optional<float> atteso; };
    // 3.4028236E+38 lies above the largest float and fails instead of becoming infinity, though it
    // would fit a double. 1E-50 is below the smallest float and becomes zero.
    const CasoSingolo singoli[] = {
        {"3.4028234E+38", 3.4028234e38f}, {"3.4028236E+38", std::nullopt}, {"-3.5E+38", std::nullopt},
        {"1E-50", 0.0f}, {"0.1", 0.1f},
    };
    for (const auto& c : singoli) EXPECT_EQ(CampoLetto<float>(c.testo, 99.0f), c.atteso) << c.testo;

    // Booleans: the file's words in any case, quoted or bare; numbers not zero are true.
    struct CasoBool { const char* testo; std::optional<bool> atteso; };
    // 1E-400 reads as false because it has already become zero when it is tested, and an empty
    // field is false whether quoted or not. Bare True is accepted for a boolean, although the same
    // word fails for a number.
    const CasoBool booleani[] = {
        {"#true#", true}, {"True", true}, {"\" FALSE \"", false}, {"\"#False#\"", false}, {"0.0", false},
        {"-0", false}, {"1E-400", false}, {"0.5", true}, {"\"\"", false}, {"", false}, {"yes", std::nullopt},
    };
    // The variable starts as true, so every expected false must have been stored by the reader.
    for (const auto& c : booleani) EXPECT_EQ(CampoLetto<bool>(c.testo, true), c.atteso) << c.testo;
}

TEST(FileRecord, FieldTextsIntoValuesOfAnyKind) {
    // Whole numbers that fit an integer stay integers; any point or exponent,
    // or a magnitude beyond an integer, gives a double; bare words are texts.
    struct Caso { const char* testo; QVariant atteso; };
    // The form of the text decides the type: 7 is an int, 7.0 a double, and 3000000000 a double
    // because it is above INT_MAX. Only upper-case #TRUE# counts as a boolean; #true# stays a
    // text. A pair of quotes gives an empty string, while an empty field gives an invalid
    // QVariant.
    const Caso casi[] = {
        {"7", 7}, {"-0", 0}, {"7.0", 7.0}, {"1E2", 100.0}, {"3000000000", 3e9}, {"-2147483648", INT_MIN},
        {" 12 ", 12}, {"#TRUE#", true}, {"#true#", QString("#true#")}, {"Absolute", QString("Absolute")},
        {"\"Percent\"", QString("Percent")}, {"\"\"", QString()}, {"", QVariant()},
    };
    for (const auto& c : casi) {
        const auto v = CampoLetto<QVariant>(c.testo, QVariant(-1));
        ASSERT_TRUE(v.has_value()) << c.testo;
        // The type is compared apart from the value because QVariant treats numbers of different
        // types as equal when their values match, so an int 7 would pass for 7.0.
        EXPECT_EQ(v->typeId(), c.atteso.typeId()) << c.testo;
        EXPECT_EQ(*v, c.atteso) << c.testo;
    }
    // A number too large for a double is an error even for a QVariant; it does not fall back to a
    // text.
    EXPECT_EQ(CampoLetto<QVariant>("1E999"), std::nullopt);
}

TEST(FileRecord, ValuesConvertToTheTypeOfTheirVariable) {
    // Integers round halves to the even neighbour; booleans are -1 and 0.
    struct CasoIntero { const char* testo; int atteso; };
    // Ties go to the even side, so 2.5 gives 2 and 3.5 gives 4, while 1.5001 is no tie and gives
    // 2. Quoted digits are converted like bare ones.
    const CasoIntero interi[] = {
        {"2.5", 2}, {"3.5", 4}, {"-2.5", -2}, {"0.5", 0}, {"1.4999", 1}, {"1.5001", 2},
        {"#TRUE#", -1}, {"#FALSE#", 0}, {"\"12\"", 12}, {"2147483647", 2147483647}, {"-70000", -70000},
    };
    for (const auto& c : interi) {
        FileDati f;
        f.ApriLetturaDati(QByteArray(c.testo) + "\r\n");
        int v = 99;
        FileInOut("L", f, v);
        EXPECT_EQ(v, c.atteso) << c.testo;
    }
    struct CasoBool { const char* testo; bool atteso; };
    const CasoBool booleani[] = {{"0", false}, {"2", true}, {"-1", true}, {"#TRUE#", true}, {"#FALSE#", false}};
    for (const auto& c : booleani) {
        FileDati f;
        f.ApriLetturaDati(QByteArray(c.testo) + "\r\n");
        // Starting from the opposite value proves that the read stored something.
        bool v = !c.atteso;
        FileInOut("L", f, v);
        EXPECT_EQ(v, c.atteso) << c.testo;
    }
}

TEST(FileRecord, LineEndIsOnlyASeparator) {
    // Three fields from a line holding two: the third comes from the next line.
    FileDati f;
    f.ApriLetturaDati("1,2\r\n3,4\r\n5\r\n");
    int a = 0, b = 0, c = 0, d = 0, e = 0;
    // The call takes 1 and 2, then goes on to the next line for 3. It leaves 4 unread on that
    // line, and the following call starts there instead of on a new line.
    FileInOut("L", f, a, b, c);
    EXPECT_EQ(c, 3);
    FileInOut("L", f, d, e);
    EXPECT_EQ(d, 4);
    EXPECT_EQ(e, 5);
    EXPECT_TRUE(f.FineFile());
}

TEST(FileRecord, BlanksBeforeValuesAndLoneLineFeedsAreAccepted) {
    FileDati f;
    // Blanks are skipped before a value and also between a closing quote and its comma, and a lone
    // line feed ends a line just as a carriage return and line feed do.
    f.ApriLetturaDati("  1,  \"a b\" ,#TRUE#\n -2.5\n");
    int i = 0;
    QString t;
    bool b = false;
    double d = 0;
    FileInOut("L", f, i, t, b, d);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(t, "a b");
    EXPECT_TRUE(b);
    EXPECT_EQ(d, -2.5);
}

TEST(FileRecord, EmptyFields) {
    int n = 4;
    // Vuoto writes a field with nothing in it. Commas stand only between fields, so two empty
    // fields give one comma and 4 with two empty fields gives two.
    EXPECT_EQ(Scritto([&](FileDati& f) { FileInOut("S", f, Vuoto, Vuoto); }), QByteArray(",\r\n"));
    EXPECT_EQ(Scritto([&](FileDati& f) { FileInOut("S", f, n, Vuoto, Vuoto); }), QByteArray("4,,\r\n"));

    // Read and ignored; the next record starts on the next line.
    FileDati f;
    f.ApriLetturaDati(",\r\n4,,\r\n9\r\n");
    int a = 0, c = 0;
    // A read must ask for as many empty fields as were written. With only one Vuoto here, the
    // second empty field would still be waiting and would be read into a as 0.
    FileInOut("L", f, Vuoto, Vuoto);
    FileInOut("L", f, a, Vuoto, Vuoto);
    FileInOut("L", f, c);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(c, 9);

    // An empty value into a variable gives its empty value.
    FileDati g;
    // Two commas make three fields; the last one is ended by the line end.
    g.ApriLetturaDati(",,\r\n");
    QString t = "x";
    int i = 5;
    double d = 1;
    FileInOut("L", g, t, i, d);
    EXPECT_EQ(t, "");
    EXPECT_EQ(i, 0);
    EXPECT_EQ(d, 0);
}

TEST(FileRecord, ValuesOfAnyKindKeepTheirKind) {
    QVariant vuoto, testo = QString("Percent"), intero = 3, reale = 2.5, booleano = true;
    QByteArray riga = Scritto([&](FileDati& f) { FileInOut("S", f, vuoto, testo, intero, reale, booleano); });
    EXPECT_EQ(riga, QByteArray(",\"Percent\",3,2.5,#TRUE#\r\n"));

    // The variants start as valid ints, so r[0] passes only if an empty field really resets it to
    // invalid.
    QVariant r[5] = {1, 1, 1, 1, 1};
    FileDati f;
    f.ApriLetturaDati(riga);
    FileInOut("L", f, r[0], r[1], r[2], r[3], r[4]);
    EXPECT_FALSE(r[0].isValid());
    EXPECT_EQ(r[1].typeId(), QMetaType::QString);
    EXPECT_EQ(r[1].toString(), "Percent");
    EXPECT_EQ(r[2].typeId(), QMetaType::Int);
    EXPECT_EQ(r[2].toInt(), 3);
    EXPECT_EQ(r[3].typeId(), QMetaType::Double);
    EXPECT_EQ(r[3].toDouble(), 2.5);
    EXPECT_EQ(r[4].typeId(), QMetaType::Bool);
    EXPECT_TRUE(r[4].toBool());
}

TEST(FileRecord, TextsAreStoredInWindows1252) {
    QString t = QString::fromUtf8("Trave à 45° è €");
    QByteArray riga = Scritto([&](FileDati& f) { FileInOut("S", f, t); });
    // Each character takes a single byte, the euro sign included, which is 0x80 in this code page.
    EXPECT_EQ(riga, QByteArray("\"Trave \xE0 45\xB0 \xE8 \x80\"\r\n"));
    FileDati f;
    f.ApriLetturaDati(riga);
    QString letto;
    FileInOut("L", f, letto);
    EXPECT_EQ(letto, t);

    // A character outside the code page is written as "?".
    EXPECT_EQ(AWindows1252(QString::fromUtf8("α")), QByteArray("?"));
    // The emoji is two UTF-16 units but a single character, so it gives one question mark and not
    // two.
    EXPECT_EQ(AWindows1252(QString::fromUtf8("😀x")), QByteArray("?x"));
}

TEST(FileRecord, EveryByteOfATextReadsAndWritesBackUnchanged) {
    // Including the five bytes the code page leaves undefined.
    QByteArray byte;
    // A double quote would end the text early and the two line-end characters are left out as
    // well, so 253 of the 256 byte values are tried, zero included.
    for (int c = 0; c < 256; ++c)
        if (c != '"' && c != '\r' && c != '\n') byte.append(char(c));
    FileDati f;
    f.ApriLetturaDati('"' + byte + "\"\r\n");
    QString t;
    FileInOut("L", f, t);
    // Equal sizes show that every byte became exactly one UTF-16 unit.
    EXPECT_EQ(t.size(), byte.size());
    EXPECT_EQ(AWindows1252(t), byte);
    // The undefined bytes map to the code points of the same number, 0x81 to U+0081 for instance,
    // which is what lets them be written back.
    EXPECT_EQ(DaWindows1252(QByteArray("\x81\x8D\x8F\x90\x9D")), QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D"));
}

// ------------------------------------------------------------- read failures

TEST(FileRecord, ReadFailuresCloseTheFileAndRaise1000) {
    struct Caso { const char* nome; QByteArray contenuto; };
    // The first two fields are good in every case and the fault is in the third, so one loop can
    // check both the failure and the values stored before it.
    const Caso casi[] = {
        {"end of file", "1,2\r\n"},
        {"text for an integer", "1,2,\"abc\"\r\n"},
        {"integer out of range", "1,2,3000000000\r\n"},
        {"bare word for a number", "1,2,abc\r\n"},
        {"quote not followed by a separator", "1,2,\"3\"x\r\n"},
        {"quote never closed", "1,2,\"3\r\n"},
    };
    for (const auto& c : casi) {
        MessaggiRegistrati msg;
        FileDati f;
        f.ApriLetturaDati(c.contenuto);
        int a = 0, b = 0, d = 0;
        EXPECT_EQ(NumeroErrore([&] { FileInOut("L", f, a, b, d); }), 1000) << c.nome;
        EXPECT_EQ(msg.Testi(), QStringList{"Lettura incompleta del file"}) << c.nome;
        EXPECT_FALSE(f.Aperto()) << c.nome;
        // Values read before the failure stay.
        EXPECT_EQ(a, 1) << c.nome;
        EXPECT_EQ(b, 2) << c.nome;
    }
}

TEST(FileRecord, SingleOutOfRangeAndReadOnClosedFileFail) {
    MessaggiRegistrati msg;
    FileDati f;
    // 1E+39 would fit a double; it fails because the variable is a float.
    f.ApriLetturaDati("1E+39\r\n");
    float s = 0;
    EXPECT_EQ(NumeroErrore([&] { FileInOut("L", f, s); }), 1000);
    // A FileDati that was never opened gives the same error and message as a broken record.
    FileDati chiuso;
    int i = 0;
    EXPECT_EQ(NumeroErrore([&] { FileInOut("L", chiuso, i); }), 1000);
    // One message for each of the two failed reads.
    EXPECT_EQ(msg.Conta("Lettura incompleta del file"), 2);
}

// ------------------------------------------------------------- versions

TEST(FileRecord, ConditionalRecordFollowsTheTextOrderOfVersions) {
    // file is the version of the file being read and record the version from which the record
    // exists.
    struct Caso { const char* file; const char* record; bool letto; };
    // Versions are compared as texts, character by character: "10.0" comes before "3.3" because 1
    // sorts before 3, so that record is not read. "0" sorts before "1.1" for the same reason.
    const Caso casi[] = {
        {"3.0", "1.1", true}, {"1.1", "1.1", true}, {"3.3", "1.1", true},
        {"1.0", "1.1", false}, {"0", "1.1", false}, {"10.0", "3.3", false},
    };
    for (const auto& c : casi) {
        MessaggiRegistrati msg;
        FileDati f;
        f.ApriLetturaDati("5\r\n");
        int v = 0;
        int errore = NumeroErrore([&] { FileInOutCond("L", f, c.file, c.record, v); });
        // Error 1010 means that the file is older than the record. Unlike 1000 it shows no
        // message, but it too closes the file, and the variable keeps its value.
        EXPECT_EQ(errore, c.letto ? 0 : 1010) << c.file;
        EXPECT_EQ(v, c.letto ? 5 : 0) << c.file;
        EXPECT_EQ(f.Aperto(), c.letto) << c.file;
        EXPECT_TRUE(msg.Testi().isEmpty()) << c.file;
    }
    // Writing ignores the versions.
    int v = 5;
    EXPECT_EQ(Scritto([&](FileDati& f) { FileInOutCond("S", f, "1.0", "3.3", v); }), QByteArray("5\r\n"));
}

TEST(FileRecord, ConditionalRecordThatCannotBeReadRaises1000) {
    MessaggiRegistrati msg;
    FileDati f;
    f.ApriLetturaDati("abc\r\n");
    int v = 0;
    // The version check passes here, so the record is really read and its bad text gives the
    // ordinary error 1000, not 1010.
    EXPECT_EQ(NumeroErrore([&] { FileInOutCond("L", f, "3.3", "1.1", v); }), 1000);
    EXPECT_EQ(msg.Testi(), QStringList{"Lettura incompleta del file"});
    EXPECT_FALSE(f.Aperto());
}

TEST(FileRecord, VersionHeader) {
    QString testo, letta;
    // The version written is the last argument; letta is still empty at this point and only serves
    // reading.
    EXPECT_EQ(Scritto([&](FileDati& f) { FileInOutVersione("S", f, testo, letta, "3.3"); }),
              QByteArray("\"\",\"3.3\"\r\n"));

    struct Caso { QByteArray riga; const char* testo; const char* versione; };
    // A header with no second field gives version "0", which sorts before "1.1", so records
    // conditional on that version are refused for such a file.
    const Caso casi[] = {
        {"\"\",\"3.3\"\r\n", "", "3.3"},
        {"\"\"\r\n", "", "0"},
        {"\"Brumak\",\"1.1\"\r\n", "Brumak", "1.1"},
    };
    for (const auto& c : casi) {
        FileDati f;
        f.ApriLetturaDati(c.riga);
        testo = "x";
        letta = "x";
        // The "9.9" must not appear in the result: when reading, the last argument is ignored.
        FileInOutVersione("L", f, testo, letta, "9.9");
        EXPECT_EQ(testo, c.testo);
        EXPECT_EQ(letta, c.versione);
    }
}

// ------------------------------------------------------------- string collections

TEST(FileRecord, StringCollectionCodesLineBreaks) {
    Collezione<QString> c{"first", "x\r\ny"};
    QByteArray riga = Scritto([&](FileDati& f) { FileInOutStringColl("S", f, c); });
    // A line break inside an item is written as two bytes of value 1, which keeps the whole
    // collection on one line of the file.
    EXPECT_EQ(riga, QByteArray("\"first\",\"x\x01\x01y\"\r\n"));

    // Reading replaces what the collection held, so "old" must be gone afterwards.
    Collezione<QString> letta{"old"};
    FileDati f;
    f.ApriLetturaDati(riga + "1\r\n");
    FileInOutStringColl("L", f, letta);
    EXPECT_EQ(letta, c);
    // The next record follows the line.
    int n = 0;
    FileInOut("L", f, n);
    EXPECT_EQ(n, 1);

    // A break typed as a lone line feed (as text editors give it) is coded too.
    EXPECT_EQ(CodificaACapo("a\nb\rc\r\nd"), QString("a\x01\x01" "b\x01\x01" "c\x01\x01" "d"));
}

TEST(FileRecord, StringCollectionLinesWithoutQuotes) {
    struct Caso { QByteArray riga; QString item; };
    // A line that does not start with a quote is one item as a whole, comma included, and an empty
    // line gives one empty item, not an empty collection.
    const Caso casi[] = {{"plain, text 1\r\n", "plain, text 1"}, {"\r\n", ""}};
    for (const auto& c : casi) {
        Collezione<QString> coll;
        FileDati f;
        f.ApriLetturaDati(c.riga);
        FileInOutStringColl("L", f, coll);
        ASSERT_EQ(coll.Count(), 1);
        EXPECT_EQ(coll(1), c.item);
    }
}

TEST(FileRecord, StringCollectionErrorsReachTheCallerWithTheFileOpen) {
    MessaggiRegistrati msg;
    Collezione<QString> coll;
    FileDati f;
    f.ApriLetturaDati("\"a\",\"b\r\n");
    // Errors in a collection keep their own number: there is no message, no change to 1000 and no
    // closing of the file, unlike FileInOut.
    EXPECT_EQ(NumeroErrore([&] { FileInOutStringColl("L", f, coll); }), ErrArgomentoNonValido);
    EXPECT_TRUE(f.Aperto());
    // The faulty line was consumed by the failed call, so a second read finds the end of the file.
    EXPECT_EQ(NumeroErrore([&] { FileInOutStringColl("L", f, coll); }), ErrFineFile);
    EXPECT_TRUE(msg.Testi().isEmpty());

    Collezione<QString> vuota;
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    FileDati w;
    w.ApriScrittura(&b);
    // An empty collection cannot be written and raises an error at once, unlike other write
    // failures, which are kept until Chiudi.
    EXPECT_EQ(NumeroErrore([&] { FileInOutStringColl("S", w, vuota); }), ErrArgomentoNonValido);
}

TEST(FileRecord, QuotedItemsComeOffTheFrontOfALine) {
    // The literal is split before d because a hexadecimal escape takes every hex digit that
    // follows, and d is one.
    QString riga = "\"ab\",\"c\x01\x01" "d\"";
    // The call changes its argument: it removes the item together with the comma after it, and
    // returns the text without quotes and with its line breaks decoded.
    EXPECT_EQ(EstraeStringaVirgolette(riga), "ab");
    EXPECT_EQ(riga, "\"c\x01\x01" "d\"");
    EXPECT_EQ(EstraeStringaVirgolette(riga), "c\r\nd");
    EXPECT_EQ(riga, "");
}

// ------------------------------------------------------------- tables

TEST(FileRecord, TablesOneLinePerRow) {
    // The bounds are first and last row, then first and last column, both ends included: three
    // rows of two values.
    Matrice<double> t(1, 3, 1, 2);
    double v = 0.5;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 2; ++j) t(i, j) = (v += 1);
    QByteArray testo = Scritto([&](FileDati& f) { FileInOutMat("S", f, t); });
    EXPECT_EQ(testo, QByteArray("1.5,2.5\r\n3.5,4.5\r\n5.5,6.5\r\n"));

    Matrice<double> r(1, 3, 1, 2);
    FileDati f;
    f.ApriLetturaDati(testo);
    FileInOutMat("L", f, r);
    EXPECT_EQ(r, t);

    // A single column: one value per line; a table never sized: no line.
    Matrice<float> colonna(0, 1, 1, 1);
    colonna(0, 1) = 0.25f;
    colonna(1, 1) = -3;
    EXPECT_EQ(Scritto([&](FileDati& w) { FileInOutMat("S", w, colonna); }), QByteArray(".25\r\n-3\r\n"));
    Matrice<double> mai;
    EXPECT_EQ(Scritto([&](FileDati& w) { FileInOutMat("S", w, mai); }), QByteArray());
    FileDati g;
    g.ApriLetturaDati("7\r\n");
    // Reading into a table with no size takes nothing from the file, so the 7 is still there for
    // the next record.
    FileInOutMat("L", g, mai);
    int dopo = 0;
    FileInOut("L", g, dopo);
    EXPECT_EQ(dopo, 7);
}

TEST(FileRecord, OneDimensionalArrayReadsASequence) {
    Vettore<double> v(1, 4);
    FileDati f;
    // The values fill the array in sequence wherever the lines break, four of them from three
    // lines here.
    f.ApriLetturaDati("1,2\r\n3\r\n4\r\n");
    FileInOutMat("L", f, v);
    EXPECT_EQ(v, (Vettore<double>{1, 2, 3, 4}));
}

TEST(FileRecord, TableReadErrorsReachTheCallerWithTheFileOpen) {
    MessaggiRegistrati msg;
    Matrice<int> t(1, 2, 1, 2);
    FileDati f;
    f.ApriLetturaDati("1,2\r\n3\r\n");
    // The table needs four values and the file has three. The end of file is passed on under its
    // own number instead of 1000, and the cells already filled keep their values.
    EXPECT_EQ(NumeroErrore([&] { FileInOutMat("L", f, t); }), ErrFineFile);
    EXPECT_EQ(t(2, 1), 3);
    FileDati g;
    g.ApriLetturaDati("1,x\r\n");
    EXPECT_EQ(NumeroErrore([&] { FileInOutMat("L", g, t); }), ErrTipoNonCorrispondente);
    EXPECT_TRUE(g.Aperto());
    EXPECT_TRUE(msg.Testi().isEmpty());
}

// ------------------------------------------------------------- direction

TEST(FileRecord, UnknownDirectionShowsTheRoutineAndDoesNothing) {
    MessaggiRegistrati msg;
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    FileDati f;
    f.ApriScrittura(&b);
    int i = 1;
    Collezione<QString> c{"a"};
    Matrice<double> t(1, 1, 1, 1);
    QString testo, versione;
    // The direction must match exactly: lower case and longer strings such as "SL" are refused,
    // and so is an empty one.
    FileInOut("s", f, i);
    FileInOut("SL", f, i);
    FileInOutCond("X", f, "3.3", "1.1", i);
    FileInOutStringColl("", f, c);
    FileInOutMat("l", f, t);
    FileInOutVersione("W", f, testo, versione, "3.3"); // goes to the writing side, which refuses it
    EXPECT_EQ(msg.Testi(), (QStringList{"Errore nella Sub FileInOut", "Errore nella Sub FileInOut", "Errore nella Sub FileInOutCond",
                                        "Errore nella Sub FileInOutStringColl", "Errore nella Sub FileInOutMat",
                                        "Errore nella Sub FileInOutStringColl"}));
    // A refused direction is not a write failure, so closing still succeeds and the output stays
    // empty.
    EXPECT_TRUE(f.Chiudi());
    EXPECT_TRUE(b.data().isEmpty());
}

// ------------------------------------------------------------- copies in memory

TEST(FileRecord, CopyInMemoryGivesEveryValueBackExactly) {
    // The doubles include values that a narrower type would spoil: 16777217 is not exact as a
    // float, 1e39 is too large for one, and -129 and 128 lie just outside a signed byte. Both
    // zeros and both infinities must survive too.
    const double reali[] = {0.0, -0.0, 1.0, -128, 127, 128, -129, 0.5, 1.0 / 3.0, -2.5e-300, 4.9e-324,
                            1.7976931348623157e308, 3.4028234663852886e38, 1e39, 0.1f, 16777217.0,
                            std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    const float singoli[] = {0.0f, -0.0f, -1.0f, 100.5f, 1e-45f, 3.4028235e38f, 1.0f / 3.0f};
    const int interi[] = {0, -1, 1, 63, -64, 64, 127, 128, 300, -70000, INT_MAX, INT_MIN};
    // The third text holds quotes and a line break. A text file refuses the quotes, but a copy in
    // memory has to return them unchanged.
    const QString testi[] = {QString(), QString(""), QString("a,\"b\"\r\nc"), QString::fromUtf8("\xc3\xa0\xe2\x82\xac\xf0\x9f\x99\x82")};
    // A float and a 64-bit integer are included because a copy must keep their types, which the
    // text form has no way to tell apart from double.
    const QVariant varianti[] = {QVariant(), QVariant(true), QVariant(-7), QVariant(2.5), QVariant(QString("Percent")),
                                 QVariant(1.5f), QVariant(qint64(1) << 40)};

    std::string copia;
    FileDati w;
    ASSERT_TRUE(w.ApriScritturaCopia(&copia));
    for (double d : reali) FileInOut("S", w, d);
    for (float f : singoli) FileInOut("S", w, f);
    for (int i : interi) FileInOut("S", w, i);
    for (QString t : testi) FileInOut("S", w, t, Vuoto);
    for (QVariant v : varianti) FileInOut("S", w, v);
    bool vero = true, falso = false;
    double nan = std::nan("");
    FileInOut("S", w, vero, falso, nan);
    ASSERT_TRUE(w.Chiudi());

    FileDati r;
    ASSERT_TRUE(r.ApriLetturaCopia(copia));
    // The reads repeat the groups in the order in which they were written.
    for (double d : reali) {
        double v = 99;
        FileInOut("L", r, v);
        EXPECT_EQ(v, d);
        // Comparing the values would let -0.0 pass for 0.0, so the sign is checked separately.
        EXPECT_EQ(std::signbit(v), std::signbit(d)) << d;
    }
    for (float f : singoli) {
        float v = 99;
        FileInOut("L", r, v);
        EXPECT_EQ(v, f);
        EXPECT_EQ(std::signbit(v), std::signbit(f)) << f;
    }
    for (int i : interi) {
        int v = 99;
        FileInOut("L", r, v);
        EXPECT_EQ(v, i);
    }
    for (const QString& t : testi) {
        QString v = "x";
        // The Vuoto written after each text has to be read as well, or the next value would start
        // from it.
        FileInOut("L", r, v, Vuoto);
        EXPECT_EQ(v, t);
    }
    for (const QVariant& q : varianti) {
        QVariant v = 99;
        FileInOut("L", r, v);
        EXPECT_EQ(v.typeId(), q.typeId()) << q.toString().toStdString();
        EXPECT_EQ(v, q);
    }
    bool b1 = false, b2 = true;
    double n = 0;
    FileInOut("L", r, b1, b2, n);
    EXPECT_TRUE(b1);
    EXPECT_FALSE(b2);
    // NaN is not equal even to itself, so an equality check could not be used.
    EXPECT_TRUE(std::isnan(n));
    EXPECT_TRUE(r.FineFile());

    // A copy cut short fails like any read.
    MessaggiRegistrati msg;
    copia.resize(copia.size() - 1);
    FileDati corto;
    corto.ApriLetturaCopia(copia);
    double v = 0;
    EXPECT_EQ(NumeroErrore([&] {
                  for (std::size_t i = 0; i < std::size(reali) + std::size(singoli) + std::size(interi) + 20; ++i)
                      FileInOut("L", corto, v);
              }),
              1000);
}

// ------------------------------------------------------------- write failures

TEST(FileRecord, WriteToAFileNeverOpenedFailsOnceAndIsReportedAtClose) {
    MessaggiRegistrati msg;
    FileDati f;
    int i = 1;
    Matrice<double> t(1, 1, 1, 1);
    // Writing does not raise an error as reading does. The first failure shows the message and
    // marks the FileDati, and later writes are ignored without another message.
    FileInOut("S", f, i);
    FileInOut("S", f, i);
    FileInOutMat("S", f, t);
    EXPECT_EQ(msg.Testi(), QStringList{"Scrittura incompleta del file"});
    EXPECT_TRUE(f.ScritturaFallita());
    // Chiudi is where the caller learns of the failure, through its result.
    EXPECT_FALSE(f.Chiudi());
    EXPECT_EQ(msg.Testi().size(), 1);
}

TEST(FileRecord, DeviceFailureStopsTheOperationWithOneMessage) {
    MessaggiRegistrati msg;
    // A record of 12345 with its line end takes 7 bytes, so one fits within 10 and a second, which
    // would bring the total to 14, is refused.
    DispositivoPieno d(10);
    FileDati f;
    ASSERT_TRUE(f.ApriScrittura(&d));
    int i = 12345;
    for (int k = 0; k < 5; ++k) FileInOut("S", f, i);
    EXPECT_EQ(d.dati, QByteArray("12345\r\n")); // nothing after the first failure
    EXPECT_EQ(msg.Conta("Scrittura incompleta del file"), 1);
    EXPECT_FALSE(f.Chiudi());
    EXPECT_EQ(msg.Conta("Scrittura incompleta del file"), 1);
}

TEST(FileRecord, SavingReplacesTheFileOnlyWhenEveryRecordWasWritten) {
    QTemporaryDir dir;
    const QString p = dir.filePath("Frame1.bmk");
    // The existing content makes it possible to see when, and whether, the file is replaced.
    ScriviFile(p, "old\r\n");

    QString testo = "Load case 1";
    int n = 2;
    {
        FileDati f;
        ASSERT_TRUE(f.ApriScrittura(p));
        FileInOut("S", f, testo, n);
        // Not replaced before the operation ends.
        EXPECT_EQ(LeggiFile(p), QByteArray("old\r\n"));
        // Chiudi is the step that puts the new content in place of the old; without it the save
        // has no effect.
        EXPECT_TRUE(f.Chiudi());
    }
    EXPECT_EQ(LeggiFile(p), QByteArray("\"Load case 1\",2\r\n"));

    {
        // A text holding a double quote is refused: the save fails and the file stays.
        MessaggiRegistrati msg;
        QString cattivo = "a \"quoted\" name";
        FileDati f;
        ASSERT_TRUE(f.ApriScrittura(p));
        // The good records before and after the refused one do not rescue the save: one failure is
        // enough for the whole file to be dropped.
        FileInOut("S", f, n);
        FileInOut("S", f, cattivo);
        FileInOut("S", f, n);
        EXPECT_FALSE(f.Chiudi());
        EXPECT_EQ(msg.Testi(), (QStringList{"Errore: carattere \" non ammesso", "Scrittura incompleta del file"}));
    }
    EXPECT_EQ(LeggiFile(p), QByteArray("\"Load case 1\",2\r\n"));

    {
        // An operation abandoned by an error leaves the old file.
        FileDati f;
        ASSERT_TRUE(f.ApriScrittura(p));
        // The block ends without Chiudi, so the destructor must discard what was written.
        FileInOut("S", f, n);
    }
    EXPECT_EQ(LeggiFile(p), QByteArray("\"Load case 1\",2\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Frame1.bmk"}); // no temporary left

    FileDati f;
    // A folder that does not exist makes the open return false; no error is raised.
    EXPECT_FALSE(f.ApriScrittura(dir.filePath("missing/Frame1.bmk")));
}

TEST(FileRecord, QuoteInAStringCollectionItemIsRefused) {
    MessaggiRegistrati msg;
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    FileDati f;
    f.ApriScrittura(&b);
    // The first item is acceptable, yet nothing of it may reach the output: the line is refused as
    // a whole.
    Collezione<QString> c{"ok", "say \"hi\""};
    FileInOutStringColl("S", f, c);
    EXPECT_FALSE(f.Chiudi());
    EXPECT_TRUE(b.data().isEmpty());
    EXPECT_EQ(msg.Conta("Errore: carattere \" non ammesso"), 1);
}

TEST(FileRecord, ControllaVirgoletteKeepsQuotesOutOfTexts) {
    MessaggiRegistrati msg;
    QString destinazione = "before";
    // The destination is assigned only when the text is accepted, so a refused entry leaves the
    // earlier value in place.
    EXPECT_FALSE(ControllaVirgolette("a \"b\"", destinazione));
    EXPECT_EQ(destinazione, "before");
    EXPECT_EQ(msg.Testi(), QStringList{"Errore: carattere \" non ammesso"});
    // Commas are allowed, since texts are written between quotes.
    EXPECT_TRUE(ControllaVirgolette("a, b", destinazione));
    EXPECT_EQ(destinazione, "a, b");
    EXPECT_EQ(msg.Testi().size(), 1);
}

TEST(FileRecord, FileWrittenAndReadFromDisk) {
    QTemporaryDir dir;
    const QString p = dir.filePath("m.bmk");
    QString testo, versione = "x";
    Collezione<QString> sommario{"Portal frame", "line 1\r\nline 2"};
    int n = 3;
    float e = 2.1e11f;
    {
        FileDati f;
        ASSERT_TRUE(f.ApriScrittura(p));
        FileInOutVersione("S", f, testo, versione, "3.3");
        FileInOutStringColl("S", f, sommario);
        FileInOut("S", f, n, e);
        // The file appears under its name only after a successful close, so this has to come
        // before the reads below.
        ASSERT_TRUE(f.Chiudi());
    }
    EXPECT_EQ(LeggiFile(p), QByteArray("\"\",\"3.3\"\r\n\"Portal frame\",\"line 1\x01\x01line 2\"\r\n3,2.1E+11\r\n"));

    FileDati f;
    ASSERT_TRUE(f.ApriLettura(p));
    Collezione<QString> s;
    int n2 = 0;
    float e2 = 0;
    FileInOutVersione("L", f, testo, versione, "");
    FileInOutStringColl("L", f, s);
    FileInOut("L", f, n2, e2);
    EXPECT_EQ(versione, "3.3");
    EXPECT_EQ(s, sommario);
    EXPECT_EQ(n2, 3);
    EXPECT_EQ(e2, 2.1e11f);
    EXPECT_TRUE(f.FineFile());
    EXPECT_TRUE(f.Chiudi());
    // A file that does not exist gives false from ApriLettura, not an error number.
    EXPECT_FALSE(FileDati().ApriLettura(dir.filePath("none.bmk")));
}

// A file of several megabytes is read through its own block of memory, not
// the small-file path: every record comes back, and a failure at its very end
// names the right line.
TEST(FileRecord, FileOfSeveralMegabytesReadsWholeWithItsLineNumbers) {
    QTemporaryDir dir;
    const QString p = dir.filePath("grande.bmk");
    constexpr int n = 200000;
    {
        QFile out(p);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        QByteArray testo;
        // Line i holds i and i.25, so a lost or repeated record shows up as a wrong number.
        for (int i = 1; i <= n; ++i) testo += QByteArray::number(i) + ',' + QByteArray::number(i) + ".25\r\n";
        testo += "1,abc\r\n";
        // Guards the purpose of the test: the text is about 3.38 million bytes, and 3 << 20 is
        // 3145728.
        ASSERT_GT(testo.size(), 3 << 20);
        ASSERT_EQ(out.write(testo), testo.size());
    }
    MessaggiRegistrati msg;
    FileDati f;
    ASSERT_TRUE(f.ApriLettura(p));
    // Mismatches are counted and checked once, which avoids up to 200000 separate failures. The
    // comparison can be exact because .25 has an exact binary form.
    int sbagliati = 0;
    for (int i = 1; i <= n; ++i) {
        int k = 0;
        double v = 0;
        FileInOut("L", f, k, v);
        if (k != i || v != i + 0.25) ++sbagliati;
    }
    EXPECT_EQ(sbagliati, 0);
    // After n records the line number is that of the last line read, not of the one to come.
    EXPECT_EQ(f.RigaLettura(), n);
    int k = 0;
    double v = 0;
    EXPECT_EQ(NumeroErrore([&] { FileInOut("L", f, k, v); }), 1000);
    EXPECT_FALSE(f.Aperto());
    // The number of the failing line can still be asked for after the failure has closed the file.
    EXPECT_EQ(f.RigaLettura(), n + 1);
    ASSERT_EQ(msg.Testi().size(), 1);
    // Only the start of the message is compared; the line is checked through RigaLettura instead.
    EXPECT_TRUE(msg.Testi()[0].startsWith("Lettura incompleta del file")) << msg.Testi()[0].toStdString();
}

TEST(FileRecord, ModelFileFixtureReadsAndWritesBackByteForByte) {
    // A file as the Windows program writes it: Windows-1252 texts, a coded
    // line break in the summary, number forms, and a record of varying length.
    const QString p = brumak::test::Fixture("records/modello.bmk");
    FileDati f;
    ASSERT_TRUE(f.ApriLettura(p));
    QString testo, versione;
    Collezione<QString> sommario;
    int n = 0;
    double a = 0, b = 0;
    float e = 0;
    // Starts as true because the record holds false.
    bool flag = true;
    int nValori = 0;
    FileInOutVersione("L", f, testo, versione, "");
    FileInOutStringColl("L", f, sommario);
    FileInOut("L", f, n);
    FileInOut("L", f, a, b, e, flag);
    // The count shares its line with the values. Reading it alone is possible because the next
    // call continues from the middle of the line.
    FileInOut("L", f, nValori);
    // The count sizes the array below, so a wrong one must stop the test here.
    ASSERT_EQ(nValori, 4);
    Vettore<double> valori(1, nValori);
    // Each Campo refers to an element of valori, so reading the fields fills the array itself;
    // valori must stay alive and keep its size until the read is over.
    std::vector<Campo> campi(valori.begin(), valori.end());
    // The line ends with two empty fields, which must be read for the end of the file to be
    // reached.
    campi.push_back(Vuoto);
    campi.push_back(Vuoto);
    FileInOutCampi("L", f, campi);
    EXPECT_TRUE(f.FineFile());
    ASSERT_TRUE(f.Chiudi());

    EXPECT_EQ(versione, "3.3");
    EXPECT_EQ(sommario, (Collezione<QString>{QString::fromUtf8("Telaio à due piani"),
                                             QString::fromUtf8("h = 3 m\r\ncarico 2°")}));
    EXPECT_EQ(n, 2);
    EXPECT_EQ(a, 0.5);
    EXPECT_EQ(b, -0.25);
    EXPECT_EQ(e, 2.1e11f);
    EXPECT_FALSE(flag);
    EXPECT_EQ(valori, (Vettore<double>{0, 1, 0.3, 0.5}));

    QTemporaryDir dir;
    const QString copia = dir.filePath("copia.bmk");
    FileDati w;
    ASSERT_TRUE(w.ApriScrittura(copia));
    FileInOutVersione("S", w, testo, versione, "3.3");
    FileInOutStringColl("S", w, sommario);
    FileInOut("S", w, n);
    FileInOut("S", w, a, b, e, flag);
    // The drawn-section line: its count and values in one record.
    std::vector<Campo> riga{Campo(nValori)};
    // The loop goes by reference so that each Campo is tied to the element itself and not to a
    // loop copy that is gone by the time the record is written.
    for (double& v : valori) riga.emplace_back(v);
    riga.emplace_back(Vuoto);
    riga.emplace_back(Vuoto);
    // Each write call ends its line, so the count has to go in the same call as the values, giving
    // 4,0,1,.3,.5 and two final commas.
    FileInOutCampi("S", w, riga);
    ASSERT_TRUE(w.Chiudi());
    // Comparing bytes also covers quotes, number forms, code page and line ends, which a
    // comparison of the values read would miss.
    EXPECT_EQ(LeggiFile(copia), LeggiFile(p));
}
