// DXF output: the entities-only file, byte for byte.
#include "AmbienteDisegno.h"
#include "Fixtures.h"
#include "common/Errori.h"
#include "graphics/Dxf.h"
#include "support/DiscoPieno.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace brumak;
using brumak::test::AmbienteDisegno;
using brumak::test::Fixture;

namespace {

// An unreadable file gives an empty array, just as an empty file does, so a failed open shows up
// only in the comparison made on the result.
QByteArray Leggi(const QString& percorso) {
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Closes every line with CR LF, the last one included, so the result can be matched as a prefix, a
// suffix or the whole of a file.
QByteArray Righe(std::initializer_list<const char*> righe) {
    QByteArray r;
    for (const char* s : righe) {
        r += s;
        r += "\r\n";
    }
    return r;
}

class DxfOutput : public AmbienteDisegno {
protected:
    QTemporaryDir dir;
    QString percorso;
    // Leaves the file open with no surface set, divisor 1 and origin 0, so y values reach the file
    // unchanged unless a call passes another divisor.
    void SetUp() override {
        AmbienteDisegno::SetUp();
        ASSERT_TRUE(dir.isValid());
        percorso = dir.filePath(QStringLiteral("prova.dxf"));
        ImpostaUscita(1, QStringLiteral("DXF"), nullptr);
        ImpostaYorigine(0);
        ApreFileDxf(percorso, 1);
    }
    // The entities between the opening and the closing lines.
    QByteArray Entita() {
        // The content appears under its own name only on closing, so call this once, after the
        // last entity.
        ChiudeFileDxf();
        const QByteArray tutto = Leggi(percorso);
        const QByteArray apertura = Righe({"  0", "SECTION", "  2", "ENTITIES"});
        const QByteArray chiusura = Righe({"  0", "ENDSEC", "  0", "EOF"});
        EXPECT_TRUE(tutto.startsWith(apertura));
        EXPECT_TRUE(tutto.endsWith(chiusura));
        // Cuts 29 bytes of opening and 23 of closing, line breaks counted; a drawing without
        // entities leaves an empty array.
        return tutto.mid(apertura.size(), tutto.size() - apertura.size() - chiusura.size());
    }
};

} // namespace

TEST_F(DxfOutput, EmptyDrawingIsEightLines) {
    ChiudeFileDxf();
    EXPECT_EQ(Leggi(percorso), Leggi(Fixture(QStringLiteral("graphics/vuoto.dxf"))));
    // The literal lines pin the content independently of the stored fixture.
    EXPECT_EQ(Leggi(percorso), Righe({"  0", "SECTION", "  2", "ENTITIES", "  0", "ENDSEC", "  0", "EOF"}));
}

TEST_F(DxfOutput, SmallSceneByteForByte) {
    ImpostaColore(7);
    PlottaLinea(0, 0, 10, 0.5, 1);
    // The divisor 2 puts this line at y = 4 / 2 + 0 = 2.
    PlottaLinea(0, 4, 1, 4, 2);
    ImpostaColore(1);
    PolilineaChiusa(3, Vettore<double>{0, 2, 1}, Vettore<double>{0, 0, 2}, 1);
    PlottaArco(1, 1, 2, 0, 3.14159265358979 / 2, 1);
    ImpostaColore(256);
    PlottaCerchio(5, 5, 1.25, 1);
    ImpostaColore(7);
    PlottaTesto(1, 3, 0.5, QString::fromUtf8("N°1"), 1, true);
    PlottaSolido(4, Vettore<double>{0, 1, 0, 0}, Vettore<double>{0, 0, 1, 1});
    ChiudeFileDxf();
    EXPECT_EQ(Leggi(percorso), Leggi(Fixture(QStringLiteral("graphics/scena.dxf"))));
}

// The colour field is right-aligned to six characters: 7 gets five blanks before it, 256 gets
// three. TEXT entities differ and write the number with one blank on each side.
TEST_F(DxfOutput, ColourFields) {
    struct Caso { int colore; const char* campo; };
    const Caso casi[] = {{7, "     7"}, {256, "   256"}, {0, "     0"}, {13, "    13"}};
    for (const Caso& c : casi) EXPECT_EQ(CampoColoreDxf(c.colore), QLatin1String(c.campo));
    ImpostaColore(13);
    TestoDxf(0, 0, 1, QStringLiteral("a"));
    EXPECT_EQ(Entita(), Righe({"  0", "TEXT", "  8", "0", " 62", " 13 ", " 10", "0", " 20", "0", " 30", "0.0",
                               " 40", "1", "  1", "a"}));
}

TEST_F(DxfOutput, NumberLines) {
    struct Caso { double v; const char* testo; };
    const Caso casi[] = {
        {0, "0"}, {-0.0, "0"}, {0.5, "0.5"}, {-2.25, "-2.25"}, {1e-5, "0.00001"},
        {123456.789, "123456.789"}, {1.0 / 3, "0.333333333333333"}, {1e6, "1000000"},
    };
    // Negative zero loses its sign, 1e-5 stays in plain decimals, and 1/3 stops at 15 digits.
    for (const Caso& c : casi) EXPECT_EQ(NumeroDxf(c.v), QLatin1String(c.testo)) << c.v;
    // Very large values in exponent form, still one number without blanks.
    const QString grande = NumeroDxf(1e20);
    EXPECT_FALSE(grande.contains(QLatin1Char(' ')));
    EXPECT_DOUBLE_EQ(grande.toDouble(), 1e20);
}

TEST_F(DxfOutput, ArcAnglesInDegrees) {
    ImpostaColore(7);
    PlottaArco(0, 0, 1, 0, 1.5707963267948966, 1);
    // Splitting on LF leaves the CR at the end of each piece, hence the "\r" in the expected
    // values and the trim before the conversion.
    const QList<QByteArray> r = Entita().split('\n');
    // The last four lines: " 50" start, " 51" end, 180 / 3.14159265358979 per radian.
    ASSERT_EQ(r.size(), 19);  // 18 lines and what follows the last line break
    EXPECT_EQ(r[14], QByteArray(" 50\r"));
    EXPECT_EQ(r[15], QByteArray("0\r"));
    EXPECT_EQ(r[16], QByteArray(" 51\r"));
    // The divisor is pi cut to 15 digits, so the quarter turn comes out about 1e-13 above 90 and
    // needs a tolerance.
    EXPECT_NEAR(r[17].trimmed().toDouble(), 90.0, 1e-12);
}

TEST_F(DxfOutput, PolylineShapes) {
    ImpostaColore(2);
    PlottaPolilinea(0, Vettore<double>{}, Vettore<double>{}, 1);
    // With no points the header is followed directly by SEQEND, with no vertex between them.
    EXPECT_EQ(Entita(), Righe({"  0", "POLYLINE", "  8", "0", " 66", "     1", " 62", "     2", " 10", "0.0", " 20",
                               "0.0", " 30", "0.0", "  0", "SEQEND", "  8", "0"}));
}

TEST_F(DxfOutput, TextIsWindows1252OnOneLine) {
    // DXF alternates code and value lines, so a line break inside a text would shift every pair
    // after it. The CR LF pair becomes a single blank.
    TestoDxf(0, 0, 1, QString::fromUtf8("à°\r\nb"));
    const QByteArray e = Entita();
    // The blank also ends the \xB0 escape, which would otherwise take in the b as a hex digit.
    EXPECT_TRUE(e.endsWith(QByteArray("  1\r\n\xE0\xB0 b\r\n"))) << e.toStdString();
}

TEST_F(DxfOutput, TextWithoutLoweringStaysAtItsPoint) {
    PlottaTesto(1, 3, 0.5, QStringLiteral("x"), 1);
    EXPECT_TRUE(Entita().contains(Righe({" 20", "3"})));
}

TEST(DxfFile, FailuresAreNumberedErrors) {
    // No fixture prepares these tests, so the state is reset by hand to start with no file open.
    AzzeraStatoDisegno();
    try {
        LineaDxf(0, 0, 1, 1);
        ADD_FAILURE() << "entity written without a file";
    } catch (const ErroreNumerato& e) {
        EXPECT_EQ(e.Numero(), 52);
    }
    try {
        ChiudeFileDxf();
        ADD_FAILURE() << "closed without a file";
    } catch (const ErroreNumerato& e) {
        EXPECT_EQ(e.Numero(), 52);
    }
    try {
        ApreFileDxf(QStringLiteral("/nonexistent-folder/x/y.dxf"), 1);
        ADD_FAILURE() << "opened in a missing folder";
    } catch (const ErroreNumerato& e) {
        EXPECT_EQ(e.Numero(), 75);
    }
    // The failed opening must not keep the number 1 it was given.
    EXPECT_EQ(nFileDxf(), 0);
}

TEST(DxfFile, ExistingFileIsReplacedOnlyWhenComplete) {
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("vecchio.dxf"));
    {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    ApreFileDxf(p, 3);
    EXPECT_EQ(nFileDxf(), 3);
    ImpostaUscita(1, QStringLiteral("DXF"), nullptr);
    PlottaLinea(0, 0, 1, 1, 1);
    // Entities written so far must not touch the old file; only closing replaces it.
    EXPECT_EQ(Leggi(p), QByteArray("old"));
    ChiudeFileDxf();
    EXPECT_TRUE(Leggi(p).startsWith("  0\r\nSECTION"));
    AzzeraStatoDisegno();
}

TEST(DxfFile, AFileThatDoesNotReachAFullDiskIsAnErrorAndTheOldOneStays) {
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("vecchio.dxf"));
    {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // The opening lines take 5 + 9 + 5 + 10 = 29 bytes, so 30 lies just above them and 0 below.
    for (rlim_t spazio : {rlim_t(0), rlim_t(30)}) {
        // Stays 0 if nothing is raised, which the comparison with 75 then reports.
        int errore = 0;
        {
            brumak::test::DiscoPieno disco(spazio);
            ASSERT_TRUE(disco.Attivo());
            // Opening, drawing and closing share one try, because the test does not fix which of
            // them raises the error.
            try {
                ApreFileDxf(p, 3);
                ImpostaUscita(1, QStringLiteral("DXF"), nullptr);
                PlottaLinea(0, 0, 1, 1, 1);
                ChiudeFileDxf();
            } catch (const ErroreNumerato& e) {
                errore = e.Numero();
            }
        }
        EXPECT_EQ(errore, 75) << spazio;
        EXPECT_EQ(nFileDxf(), 0);
        EXPECT_EQ(Leggi(p), QByteArray("old"));
        // The old file must be the only one in the folder, so a partly written one may not stay
        // behind.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("vecchio.dxf")});
        AzzeraStatoDisegno();
    }
}
