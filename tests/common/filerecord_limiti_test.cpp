// Numbers at the limits of their variables: what the files can hold and
// what a reader must refuse rather than turn into another value.
#include "common/FileRecord.h"

#include "support/FileDatiProva.h"
#include "support/MessaggiRegistrati.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace brumak;
using brumak::test::MessaggiRegistrati;
using brumak::test::NumeroErrore;

TEST(FileRecordLimiti, NumbersBeyondTheRangeOfTheirVariableFailTheRead) {
    // Every one of these is at least 1E+309, above the largest double
    // (about 1.8E+308): none may come back as zero or any other value.
    const char* casi[] = {
        "1E+309", "-1E+309", "1.8E+308", "123456E+305", ".0000001E+316", "-0.001E+312",
    };
    for (const char* testo : casi) {
        for (int tipo = 0; tipo < 3; ++tipo) {
            MessaggiRegistrati msg;
            FileDati f;
            f.ApriLetturaDati(QByteArray(testo) + "\r\n");
            double d = 7;
            float s = 7;
            int i = 7;
            int errore = tipo == 0   ? NumeroErrore([&] { FileInOut("L", f, d); })
                         : tipo == 1 ? NumeroErrore([&] { FileInOut("L", f, s); })
                                     : NumeroErrore([&] { FileInOut("L", f, i); });
            EXPECT_EQ(errore, 1000) << testo << " type " << tipo;
            EXPECT_EQ(msg.Conta("Lettura incompleta del file"), 1) << testo << " type " << tipo;
        }
    }
}

TEST(FileRecordLimiti, NumbersBelowTheSmallestDoubleReadAsZero) {
    // Below about 2.5E-324 a double holds nothing but zero.
    struct Caso { const char* testo; };
    const Caso casi[] = {{"1E-400"}, {"-1E-330"}, {"0.00001E-320"}, {"1000E-330"}};
    for (const auto& c : casi) {
        FileDati f;
        f.ApriLetturaDati(QByteArray(c.testo) + ",5\r\n");
        double d = 7;
        int dopo = 0;
        FileInOut("L", f, d, dopo);
        EXPECT_EQ(d, 0.0) << c.testo;
        EXPECT_EQ(dopo, 5) << c.testo;
    }
}

TEST(FileRecordLimiti, ValuesThatNoReaderAcceptsAreNotWritten) {
    // A number that is not finite has no decimal form a reader accepts:
    // writing it would leave a file that can never be opened again. The
    // write fails instead and the file is left as it was.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Caso { const char* nome; std::function<void(FileDati&)> scrivi; };
    const Caso casi[] = {
        {"double NaN", [&](FileDati& f) { double a = 1, b = nan; FileInOut("S", f, a, b); }},
        {"double +inf", [&](FileDati& f) { double a = inf; FileInOut("S", f, a); }},
        {"double -inf", [&](FileDati& f) { double a = -inf; FileInOut("S", f, a); }},
        {"single NaN", [&](FileDati& f) { float a = float(nan); FileInOut("S", f, a); }},
        {"single inf", [&](FileDati& f) { float a = float(inf); FileInOut("S", f, a); }},
        {"value of any kind", [&](FileDati& f) { QVariant a = nan; FileInOut("S", f, a); }},
        {"table", [&](FileDati& f) {
             Matrice<double> t(1, 2, 1, 2);
             t(2, 2) = inf;
             FileInOutMat("S", f, t);
         }},
        {"single table", [&](FileDati& f) {
             Matrice<float> t(1, 1, 1, 2);
             t(1, 1) = float(nan);
             FileInOutMat("S", f, t);
         }},
        {"sequence", [&](FileDati& f) {
             Vettore<double> v(1, 2);
             v(1) = nan;
             FileInOutMat("S", f, v);
         }},
    };
    for (const auto& c : casi) {
        MessaggiRegistrati msg;
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        FileDati f;
        ASSERT_TRUE(f.ApriScrittura(&b));
        int primo = 3;
        FileInOut("S", f, primo);
        c.scrivi(f);
        EXPECT_FALSE(f.Chiudi()) << c.nome;
        EXPECT_EQ(msg.Testi(), QStringList{"Scrittura incompleta del file"}) << c.nome;
        // Nothing of the bad value reaches the device.
        EXPECT_TRUE(b.data().startsWith("3\r\n")) << c.nome;
        EXPECT_FALSE(b.data().toLower().contains("nan")) << c.nome;
        EXPECT_FALSE(b.data().toLower().contains("inf")) << c.nome;
    }
}

// An exponent of any length is read whole: beyond the range of a double it is
// the overflow (the read fails) or the underflow (zero) that it stands for,
// and leading zeros or the digits of a long field still count exactly.
TEST(FileRecordLimiti, ExponentsOfAnyLengthReadAsTheValueTheyStandFor) {
    const std::string mille(1000, '0');
    struct Caso { std::string testo; std::optional<double> atteso; };
    const Caso casi[] = {
        {"1E666262666", std::nullopt},
        {"-1E+6662626661", std::nullopt},
        {"1E" + std::string(60, '9'), std::nullopt},
        {"1E-666262666", 0.0},
        {"-2.5E-6662626661", -0.0},
        {".1E-" + std::string(60, '9'), 0.0},
        {"0E" + std::string(60, '9'), 0.0},
        {"1E0005", 1e5},
        {"1E-0001", 0.1},
        {"2.5E+" + std::string(40, '0') + "2", 250.0},
        {"." + mille + "1E+1001", 1.0},
        {"1" + mille + "E-1000", 1.0},
        {"1" + mille + "E-" + std::string(30, '0') + "1002", 0.01},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.testo.substr(0, 40));
        MessaggiRegistrati msg;
        FileDati f;
        f.ApriLetturaDati(QByteArray::fromStdString(c.testo) + ",5\r\n");
        double v = -99;
        int dopo = 0;
        const int errore = NumeroErrore([&] { FileInOut("L", f, v, dopo); });
        EXPECT_EQ(errore, c.atteso ? 0 : 1000);
        if (!c.atteso) continue;
        EXPECT_EQ(v, *c.atteso);
        EXPECT_EQ(std::signbit(v), std::signbit(*c.atteso));
        EXPECT_EQ(dopo, 5);
    }
}

// A number text reads as the double nearest to it (ties to even), whether
// its digits fit a double exactly or not; the expected values are the
// compiler's own decimal literals.
TEST(FileRecordLimiti, NumbersReadToTheNearestDouble) {
    const std::string mille(1000, '0');
    struct Caso { std::string testo; std::optional<double> atteso; };
    const Caso casi[] = {
        {"9007199254740992", 9007199254740992.0},  // 2^53
        {"9007199254740993", 9007199254740992.0},  // half way: to the even neighbour
        {"9007199254740995", 9007199254740996.0},
        {"1234567890123456789", 1234567890123456789.0},
        {"12345678901234567890123", 12345678901234567890123.0},
        {"1E22", 1e22}, {"1E23", 1e23}, {"1E-22", 1e-22}, {"1E-23", 1e-23},
        {"123456789012345E-22", 123456789012345e-22}, {"123456789012345E-23", 123456789012345e-23},
        {"8.98846567431158E+307", 8.98846567431158e307},
        {"0.1", 0.1}, {".3", 0.3}, {"2.675", 2.675}, {".000001", 1e-6}, {"1.5E-07", 1.5e-7},
        {"2.2250738585072014E-308", 2.2250738585072014e-308}, {"4.9406564584124654E-324", 4.9406564584124654e-324},
        {"1.0000000000000000000000001", 1.0}, {"0.99999999999999999999", 1.0},
        {"1" + mille, std::nullopt},               // beyond a double
        {"1" + mille + "E-950", 1e50},
        {mille + "1", 1.0},                        // leading zeros of a long field
        {"." + mille + "1E+999", 1e-2},
        {"+" + mille, 0.0},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.testo.substr(0, 40));
        MessaggiRegistrati msg;
        FileDati f;
        f.ApriLetturaDati(QByteArray::fromStdString(c.testo) + "\r\n");
        double v = -99;
        const int errore = NumeroErrore([&] { FileInOut("L", f, v); });
        EXPECT_EQ(errore, c.atteso ? 0 : 1000);
        if (c.atteso) EXPECT_EQ(v, *c.atteso);
    }
    // Minus zero in every form keeps its sign.
    for (const char* t : {"-0", "-0.000", "-.0E-5", "-0E+999", "-000"}) {
        FileDati f;
        f.ApriLetturaDati(QByteArray(t) + "\r\n");
        double v = 1;
        FileInOut("L", f, v);
        EXPECT_EQ(v, 0.0) << t;
        EXPECT_TRUE(std::signbit(v)) << t;
    }
}

// Numbers of up to 20 digits with the point anywhere and exponents around
// the range of exact powers of ten, against the standard library's reader.
TEST(FileRecordLimiti, NumbersAgreeWithTheStandardReader) {
    std::mt19937_64 gen(20261214);
    QByteArray dati;
    std::vector<double> attesi;
    for (int k = 0; k < 20000; ++k) {
        std::string cifre;
        const int n = 1 + int(gen() % 20);
        for (int i = 0; i < n; ++i) cifre += char('0' + gen() % 10);
        const int punto = int(gen() % std::uint64_t(n + 1));
        std::string t = cifre.substr(0, std::size_t(punto)) + "." + cifre.substr(std::size_t(punto));
        if (gen() % 2) t = (gen() % 2 ? "-" : "+") + t;
        if (gen() % 3) t += "E" + std::to_string(int(gen() % 61) - 30);
        double v = 0;
        const char* inizio = t.data() + (t[0] == '-' || t[0] == '+');
        ASSERT_EQ(std::from_chars(inizio, t.data() + t.size(), v).ec, std::errc()) << t;
        attesi.push_back(t[0] == '-' ? -v : v);
        dati += QByteArray::fromStdString(t) + (k % 7 == 6 ? "\r\n" : ",");
    }
    dati += "0\r\n";
    FileDati f;
    f.ApriLetturaDati(dati);
    for (std::size_t k = 0; k < attesi.size(); ++k) {
        double v = 0;
        FileInOut("L", f, v);
        ASSERT_EQ(v, attesi[k]) << k;
    }
}

// Every record is written with its line break: a value that runs into the
// end of the file was cut, and fails like any other incomplete read.
TEST(FileRecordLimiti, AValueCutByTheEndOfTheFileIsNoValue) {
    struct Caso { const char* dati; bool letto; };
    const Caso casi[] = {
        {"#TRUE#\r\n1.05\r\n", true},
        {"#TRUE#\r\n1.05\n", true},
        {"#TRUE#\r\n1.05\r", true},
        {"#TRUE#\r\n1", false},     // 1.05 cut to 1
        {"#TRUE#\r\n1.05", false},
        {"#TRUE#\r\n\"text\"", false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.dati);
        MessaggiRegistrati msg;
        FileDati f;
        f.ApriLetturaDati(c.dati);
        bool b = false;
        QVariant v = 7;
        const int errore = NumeroErrore([&] {
            FileInOut("L", f, b);
            FileInOut("L", f, v);
        });
        EXPECT_EQ(errore, c.letto ? 0 : 1000);
        EXPECT_TRUE(b);
        EXPECT_EQ(msg.registro.size(), c.letto ? 0u : 1u);
        if (!c.letto) EXPECT_EQ(v, QVariant(7));
    }
    // A line of texts needs its break too.
    FileDati f;
    f.ApriLetturaDati("\"\",\"3.3\"");
    Collezione<QString> coll;
    EXPECT_EQ(NumeroErrore([&] { FileInOutStringColl("L", f, coll); }), ErrFineFile);
}

// The read's message names the file and the line where reading stopped; a
// read from memory has no file to name.
TEST(FileRecordLimiti, TheMessageNamesTheFileAndTheLine) {
    QTemporaryDir dir;
    const QString percorso = QDir(dir.path()).filePath("dati.txt");
    {
        QFile q(percorso);
        ASSERT_TRUE(q.open(QIODevice::WriteOnly));
        q.write("1,2\r\n3\r\nnove,4\r\n");
    }
    MessaggiRegistrati msg;
    FileDati f;
    ASSERT_TRUE(f.ApriLettura(percorso));
    int a = 0, b = 0, c = 0, d = 0;
    EXPECT_EQ(NumeroErrore([&] { FileInOut("L", f, a, b, c, d); }), 1000);
    const QString atteso = QStringLiteral("Lettura incompleta del file ") + QDir::toNativeSeparators(percorso) +
                           QStringLiteral("\r\nriga 3");
    EXPECT_EQ(msg.Testi(), QStringList{atteso});
    EXPECT_EQ(TestoLetturaIncompleta(f), atteso);

    // At the end of the file: its last line.
    ASSERT_TRUE(f.ApriLettura(percorso));
    EXPECT_EQ(NumeroErrore([&] { for (int i = 0; i < 6; ++i) FileInOut("L", f, a); }), 1000);
    EXPECT_EQ(f.RigaLettura(), 3);

    MessaggiRegistrati msg2;
    f.ApriLetturaDati("1\r\n");
    EXPECT_EQ(NumeroErrore([&] { FileInOut("L", f, a, b); }), 1000);
    EXPECT_EQ(msg2.Testi(), QStringList{"Lettura incompleta del file"});
}

// A count sizes a table before its rows are read: one that the rest of the
// file cannot hold (each item at least its fields, one byte each) is refused.
TEST(FileRecordLimiti, ACountMustFitTheRestOfTheFile) {
    struct Caso { qint64 n, campi; bool accettato; };
    // 12 bytes follow the count: "1,2,3,4,5,6\n"
    const Caso casi[] = {
        {6, 2, true}, {12, 1, true}, {0, 1000, true}, {13, 1, false}, {7, 2, false},
        {-1, 1, false}, {2147483647, 1, false}, {2147483647, 2147483647, false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.n);
        MessaggiRegistrati msg;
        FileDati f;
        f.ApriLetturaDati("9\r\n1,2,3,4,5,6\n");
        int n = 0;
        FileInOut("L", f, n);
        EXPECT_EQ(f.ByteRimanenti(), 12);
        EXPECT_EQ(NumeroErrore([&] { ControllaConteggio(f, c.n, c.campi); }), c.accettato ? 0 : 1000);
        EXPECT_EQ(f.InLettura(), c.accettato);
        EXPECT_EQ(msg.Conta("Lettura incompleta del file"), c.accettato ? 0 : 1);
    }
}
