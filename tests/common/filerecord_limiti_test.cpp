// Numbers at the limits of their variables: what the files can hold and
// what a reader must refuse rather than turn into another value.
#include "common/FileRecord.h"

#include "support/MessaggiRegistrati.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace brumak;
using brumak::test::MessaggiRegistrati;

namespace {

int NumeroErrore(const std::function<void()>& f) {
    try {
        f();
    } catch (const ErroreNumerato& e) {
        return e.Numero();
    }
    return 0;
}

} // namespace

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
