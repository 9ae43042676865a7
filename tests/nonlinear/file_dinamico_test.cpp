// Reading spectrum and time-history files into their tables: the two-column
// layout, "." decimals under any regional setting, files that cannot be read;
// and the record file written for the solver.
#include "MessaggiRegistrati.h"
#include "model/ModelloProva.h"

#include "DialoghiFinti.h"
#include "common/NumeriRegionali.h"
#include "nonlinear/FileDinamico.h"
#include "nonlinear/OpzioniAnalisi.h"
#include "nonlinear/OpzioniDrain.h"
#include "model/StatoModello.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brumak::test {
namespace {

// Follows spectrum and time-history data from a single number, to a pair, to a whole file's bytes,
// then into the shared model state and back out as solver text. The parsing functions are tested
// alone first; the fixtures further down write real files into a temporary folder and look at the
// outcome through Stato(). Refused input surfaces as ErroreFileDinamico from the functions, and as
// a recorded message from the options windows. Throughout, a failed read must leave the earlier
// count, table and titles in place.
TEST(SepDec, PointDecimalsUnderEitherRegionalSeparator) {
    for (QChar dec : {QChar(u'.'), QChar(u',')}) {
        SeparatoriProvvisori sep(dec, dec == u'.' ? u',' : u'.');
        EXPECT_DOUBLE_EQ(SepDec(QStringLiteral("  2.5 ")), 2.5);
        EXPECT_DOUBLE_EQ(SepDec(QStringLiteral("12")), 12);
        EXPECT_DOUBLE_EQ(SepDec(QStringLiteral("-1.2345E-03")), -1.2345e-3);
    }
    // With the comma as regional decimal both spellings are read: "0,75" here and "2.5" in the
    // loop above. This separator also stays in force for the refusals below.
    SeparatoriProvvisori sep(u',', u'.');
    EXPECT_DOUBLE_EQ(SepDec(QStringLiteral("0,75")), 0.75);
    // Empty text is an error, not zero. Blanks around a number are dropped, but a blank inside, as
    // in "1 2", is refused rather than cut at the first number.
    for (const char* t : {"", "abc", "1.2.3", "1 2"}) EXPECT_THROW(SepDec(QString::fromLatin1(t)), ErroreFileDinamico) << t;
}

TEST(SepDec, OnlyFiniteNumbersAreNumbers) {
    for (QChar dec : {QChar(u'.'), QChar(u',')}) {
        SeparatoriProvvisori sep(dec, dec == u'.' ? u',' : u'.');
        // Signs and mixed case are varied because common number conversions accept these
        // spellings. The last two are plain digits beyond the range of a double (about 1.8E+308):
        // they overflow to infinity and must be refused like a written "inf".
        for (const char* t : {"nan", "NaN", " -nan ", "+NAN", "inf", "-inf", "+Inf", "infinity", "-INFINITY", "1E999",
                              "-1.0E+400"})
            EXPECT_THROW(SepDec(QString::fromLatin1(t)), ErroreFileDinamico) << t;
        // Just below the largest double, so the check has to refuse overflow without refusing
        // large values. The narrower single-precision limit belongs to the table, not to SepDec.
        EXPECT_DOUBLE_EQ(SepDec(QStringLiteral("1.7E+308")), 1.7e308);
    }
}

TEST(SeparaCoppiaValori, BlanksOrTabsBetweenTwoNumbers) {
    double a = 0, b = 0;
    // The run of tab, blank, tab between the numbers counts as one separator; splitting at each
    // character would give empty columns and too many parts.
    SeparaCoppiaValori(QStringLiteral("  0.1\t \t0.625  "), a, b);
    EXPECT_DOUBLE_EQ(a, 0.1);
    EXPECT_DOUBLE_EQ(b, 0.625);
    // One number, blanks only, or a third column: not a point.
    for (const char* t : {"0.5", "   ", "0.1 0.2 0.3"})
        EXPECT_THROW(SeparaCoppiaValori(QString::fromLatin1(t), a, b), ErroreFileDinamico) << t;
}

TEST(LeggeFileDinamico, HeadersPointsAndTheFirstEmptyLineEndsTheTable) {
    int n = 0;
    Matrice<float> tab;
    Vettore<QString> titoli;
    LeggeFileDinamico("Site A\r\nPeriodo       Sd\r\n0             0.2\r\n0.5           0.6\r\n\r\n9 9\r\n", n, tab,
                      titoli);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(titoli(1), QStringLiteral("Site A"));
    // The run of blanks inside a title is kept; only point lines are split on blanks.
    EXPECT_EQ(titoli(2), QStringLiteral("Periodo       Sd"));
    EXPECT_FLOAT_EQ(tab(2, 1), 0.5f);
    EXPECT_FLOAT_EQ(tab(2, 2), 0.6f);
    // The table is sized to the points read, with no spare rows, so its upper bound agrees with n.
    EXPECT_EQ(tab.UBound(1), 2);

    // One point (the options window refuses it later), Unix line ends, no final line end.
    LeggeFileDinamico("T\nh\n1.5 0.3", n, tab, titoli);
    // The call reuses the outputs of the two-point read: count and table have to be replaced, not
    // added to.
    ASSERT_EQ(n, 1);
    EXPECT_FLOAT_EQ(tab(1, 1), 1.5f);
    EXPECT_FLOAT_EQ(tab(1, 2), 0.3f);
}

TEST(LeggeFileDinamico, ABadLineLeavesTheTargetAsItWas) {
    int n = 1;
    Matrice<float> tab(1, 1, 1, 2);
    tab(1, 1) = 7;
    Vettore<QString> titoli(1, 2);
    titoli(1) = QStringLiteral("old");
    try {
        LeggeFileDinamico("T\nh\n0 0.2\n0.5\n", n, tab, titoli);
        FAIL() << "no error";
    } catch (const ErroreFileDinamico& e) {
        // Lines count from 1 with both titles included: "T" is 1, "h" is 2, "0 0.2" is 3, and the
        // lone "0.5" is 4.
        EXPECT_NE(QString::fromStdString(e.what()).indexOf(QStringLiteral("Line 4")), -1) << e.what();
    }
    EXPECT_EQ(n, 1);
    EXPECT_FLOAT_EQ(tab(1, 1), 7);
    EXPECT_EQ(titoli(1), QStringLiteral("old"));
}

// Files that give no table: the error names the line, the target is untouched.
TEST(LeggeFileDinamico, UnreadableFilesNameTheirLine) {
    struct Caso {
        const char* testo;
        const char* riga;
    };
    // 1E+39 and -1.0E300 are valid doubles but exceed the largest float, about 3.4E+38. A check
    // made only on the double would let them into the table as infinity.
    const Caso casi[] = {
        {"T\r\nh\r\n\r\n1 2\r\n", "Line 3"}, // empty third line: no point
        {"T\r\nh\r\n", "Line 3"},             // headers only
        {"T\r\nh\r\n1 2\r\n   \r\n", "Line 4"}, // blanks only is a point that cannot be split
        {"T\r\nh\r\n1 2\r\n3 x\r\n", "Line 4"},
        {"T\r\nh\r\n1 2\r\n2 3\r\n3 4 5\r\n", "Line 5"}, // a third column
        // Not finite, or beyond the single precision of the table.
        {"T\r\nh\r\n1 2\r\n0.00 nan\r\n", "Line 4"},
        {"T\r\nh\r\n1 2\r\n0.00 0.1\r\ninf 0.3\r\n", "Line 5"},
        {"T\r\nh\r\n-Infinity 2\r\n", "Line 3"},
        {"T\r\nh\r\n1 2\r\n0.5 1E+39\r\n", "Line 4"},
        {"T\r\nh\r\n-1.0E300 2\r\n", "Line 3"},
    };
    for (const auto& c : casi) {
        // Fresh targets for each case, so a change made by one bad file cannot be hidden or
        // inherited by the next.
        int n = 1;
        Matrice<float> tab(1, 1, 1, 2);
        tab(1, 2) = 9;
        Vettore<QString> titoli(1, 2);
        titoli(1) = QStringLiteral("old");
        try {
            LeggeFileDinamico(c.testo, n, tab, titoli);
            // Unlike FAIL, ADD_FAILURE does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << "no error: " << c.testo;
        } catch (const ErroreFileDinamico& e) {
            EXPECT_TRUE(QString::fromStdString(e.what()).startsWith(QString::fromLatin1(c.riga))) << e.what();
        }
        EXPECT_EQ(n, 1);
        EXPECT_FLOAT_EQ(tab(1, 2), 9);
        EXPECT_EQ(titoli(1), QStringLiteral("old"));
    }
}

TEST(LeggeFileDinamico, TabsAndBlanksSeparateAlikeAndAnEmptyFifthLineEndsTheTable) {
    int n = 0;
    Matrice<float> tab;
    Vettore<QString> titoli;
    LeggeFileDinamico("T\r\nh\r\n0.01\t0.5\r\n  0.01   0.5  \r\n\r\nnot a point\r\n", n, tab, titoli);
    ASSERT_EQ(n, 2);
    for (int r = 1; r <= 2; ++r) {
        EXPECT_FLOAT_EQ(tab(r, 1), 0.01f) << r;
        EXPECT_FLOAT_EQ(tab(r, 2), 0.5f) << r;
    }
}

TEST(TestoRecordDrain, TwoFieldsOfFifteenWithPointDecimals) {
    // Three rows, though the first call below asks for two: the count argument decides how many
    // lines are written, not the bound of the table.
    Matrice<float> tab(1, 3, 1, 2);
    tab(1, 1) = 0.01f;
    tab(1, 2) = 0.0123f;
    tab(2, 1) = 2.5f;
    tab(2, 2) = -9.81f;
    // 1.23456 keeps four decimals and rounds up, giving 1.2346E+05.
    tab(3, 1) = 123456.f; // beyond the five digits: rounded
    tab(3, 2) = 0;
    for (QChar dec : {QChar(u'.'), QChar(u',')}) {
        SeparatoriProvvisori sep(dec, dec == u'.' ? u',' : u'.');
        EXPECT_EQ(TestoRecordDrain(2, tab), QByteArray("     1.0000E-02     1.2300E-02\r\n"
                                                       "     2.5000E+00    -9.8100E+00\r\n"));
        // A line is two fields of 15 plus CR and LF, 32 bytes, so mid(64) skips the first two
        // lines and leaves the third.
        EXPECT_EQ(TestoRecordDrain(3, tab).mid(64), QByteArray("     1.2346E+05     0.0000E+00\r\n"));
    }
}

// Gives each test a temporary folder of its own, with helpers to write input files and read back
// what the solver writer left there.
class FileRecord : public ModelloProva {
protected:
    // Numbers the files r1, r2 and so on, so a path returned earlier stays valid after later
    // calls; the accelerogram file is read again that way as a spectrum. The local QFile closes on
    // return, so the bytes are on disk before the caller uses the path.
    QString Scrivi(const QByteArray& dati) {
        const QString p = dir.filePath(QStringLiteral("r%1.txt").arg(++file));
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dati);
        return p;
    }
    int file = 0;
    // A file that cannot be opened gives "(missing)" instead of empty bytes, so a failed
    // comparison tells an absent file from an empty one.
    QByteArray Leggi(const QString& nome) {
        QFile f(dir.filePath(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    QTemporaryDir dir;
};

TEST_F(FileRecord, TheRecordKindChoosesTheTableAndAFailedReadKeepsIt) {
    auto& s = Stato();
    const QString buono = Scrivi("El Centro\r\nt a\r\n0 0\r\n0.02 0.5\r\n0.04 -0.25\r\n");
    // TipoInputDinamico picks the target when the second argument is 1: 0 fills the accelerogram,
    // 1 the force record. With argument 0 the file goes to the spectrum instead.
    s.TipoInputDinamico = 0;
    ApreFileDinamico(buono, 1);
    ASSERT_EQ(s.nPuntiAccelerogramma, 3);
    EXPECT_FLOAT_EQ(s.Accelerogramma(3, 2), -0.25f);
    EXPECT_EQ(s.TitoliAccelerogramma(1), QStringLiteral("El Centro"));
    EXPECT_EQ(s.nPuntiForzante, 0);

    s.TipoInputDinamico = 1;
    ApreFileDinamico(Scrivi("Pulse\r\nt f\r\n0 1\r\n1 0\r\n"), 1);
    ASSERT_EQ(s.nPuntiForzante, 2);
    EXPECT_FLOAT_EQ(s.Forzante(1, 2), 1.f);
    EXPECT_EQ(s.TitoliForzante(1), QStringLiteral("Pulse"));
    // Reading a force record must not disturb the accelerogram loaded before it.
    EXPECT_EQ(s.nPuntiAccelerogramma, 3);

    // A bad line half way: count, table and titles of the force record stay.
    EXPECT_THROW(ApreFileDinamico(Scrivi("New\r\nh\r\n0 3\r\n1;2\r\n"), 1), ErroreFileDinamico);
    EXPECT_EQ(s.nPuntiForzante, 2);
    EXPECT_FLOAT_EQ(s.Forzante(1, 2), 1.f);
    EXPECT_EQ(s.Forzante.UBound(1), 2);
    EXPECT_EQ(s.TitoliForzante(1), QStringLiteral("Pulse"));
    // A file that does not exist raises the same exception type as a malformed one, so callers
    // need one handler.
    EXPECT_THROW(ApreFileDinamico(dir.filePath(QStringLiteral("none.txt")), 1), ErroreFileDinamico);

    // The spectrum: NormativaSpettro moves to 2 only with a table read.
    s.NormativaSpettro = 0;
    EXPECT_THROW(ApreFileDinamico(Scrivi("S\r\nh\r\n\r\n"), 0), ErroreFileDinamico);
    EXPECT_EQ(s.NormativaSpettro, 0);
    // The file first read as an accelerogram serves as a spectrum too, since the layout is the
    // same; the argument alone decides where the points go.
    ApreFileDinamico(buono, 0);
    EXPECT_EQ(s.NormativaSpettro, 2);
    EXPECT_EQ(s.nSpettro, 3);
}

TEST_F(FileRecord, DynamicRunsWriteTheCurrentRecordIntoTheSolverFolder) {
    auto& s = Stato();
    // The folder is handed over with its trailing slash.
    const QString cartella = dir.path() + QLatin1Char('/');
    s.TipoInputDinamico = 1;
    s.nPuntiForzante = 2;
    s.Forzante.ReDim(1, 2, 1, 2);
    s.Forzante(1, 1) = 0;
    s.Forzante(1, 2) = 1;
    s.Forzante(2, 1) = 0.5f;
    s.Forzante(2, 2) = -0.125f;
    // An older file of another case is the one replaced.
    {
        QFile f(dir.filePath(QStringLiteral("DRAINTMPFRCE")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old\r\nold\r\nold\r\n");
    }
    const QByteArray atteso("     0.0000E+00     1.0000E+00\r\n     5.0000E-01    -1.2500E-01\r\n");
    for (int tipo : {int(AnalisiDinamicaLineare), int(AnalisiDinamicaNonLineare)}) {
        s.TipoAnalisi = tipo;
        FileDYNdrainScrivi(cartella);
        // The exact match also shows that the longer old file was replaced: overwriting without
        // truncation would leave part of its third line behind.
        EXPECT_EQ(Leggi(QStringLiteral("DRAINTMPFRCE")), atteso) << tipo;
    }
    // One file in the folder means that the force record did not also produce an acceleration
    // file, nor leave a working copy.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("DRAINTMPFRCE")});

    // Other analyses write nothing.
    s.TipoInputDinamico = 0;
    s.TipoAnalisi = AnalisiPushOver;
    FileDYNdrainScrivi(cartella);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("DrainTmpAccn"))));

    // An empty acceleration record refuses the run and writes no file.
    s.TipoAnalisi = AnalisiDinamicaNonLineare;
    s.nPuntiAccelerogramma = 0;
    EXPECT_THROW(FileDYNdrainScrivi(cartella), ErroreFileDinamico);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("DrainTmpAccn"))));

    // A folder that cannot be written: reported.
    s.nPuntiAccelerogramma = 1;
    // One point, so the record is no longer empty and the refusal below has to come from the
    // folder.
    s.Accelerogramma.ReDim(1, 1, 1, 2);
    EXPECT_THROW(FileDYNdrainScrivi(dir.filePath(QStringLiteral("missing/"))), ErroreFileDinamico);
}

// Fixture for the options windows: spectrum or record files go into a temporary folder, and
// messages are recorded so tests can count them.
class ApriSpettro : public ModelloProva {
protected:
    // Each call overwrites the same s.Srf, so the paths returned within a test are equal. Tell
    // files apart by the table they fill, not by the path.
    QString Scrivi(const QByteArray& dati) {
        const QString p = dir.filePath(QStringLiteral("s.Srf"));
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dati);
        return p;
    }
    QTemporaryDir dir;
    MessaggiRegistrati msg;
};

TEST_F(ApriSpettro, OpenButtonFillsTheTableAndShowsThePath) {
    auto& s = Stato();
    s.TipoAnalisi = AnalisiSpettrale;
    OpzioniAnalisiInterna o;
    o.Imposta();
    const QString p = Scrivi("My spectrum\r\nPeriodo       Sd\r\n0.0           0.25\r\n4.0           0.10\r\n");
    DialoghiFinti d;
    // Queue the answer before pressing the button: the dialog takes its path from this list, and
    // an empty list counts as Cancel.
    d.risposte.push_back(p);
    o.ApriFileSpettro();
    EXPECT_EQ(d.ultima().titolo, QStringLiteral("Open Response Spectrum File"));
    EXPECT_EQ(d.ultima().filtro, QStringLiteral("Response Spectrum File (*.Srf)|*.Srf|"));
    ASSERT_EQ(s.nSpettro, 2);
    EXPECT_FLOAT_EQ(s.TabellaSpettro(2, 2), 0.10f);
    EXPECT_EQ(s.TitoliSpettro(1), QStringLiteral("My spectrum"));
    EXPECT_EQ(s.NormativaSpettro, 2);
    EXPECT_EQ(o.lblSpect0, QStringLiteral("Response Spectrum File:"));
    EXPECT_EQ(o.txtSpect, p);
    EXPECT_TRUE(o.cmdGraphAbilitato);

    // A bad file is reported and keeps the spectrum in use.
    const QString q = Scrivi("x\r\ny\r\n0.0;0.3\r\n");
    d.risposte.push_back(q);
    o.ApriFileSpettro();
    // One message in total: the good file opened before gave none, and the semicolon line gave
    // one.
    EXPECT_EQ(msg.Testi().size(), 1);
    EXPECT_EQ(s.nSpettro, 2);
    EXPECT_FLOAT_EQ(s.TabellaSpettro(1, 2), 0.25f);
    EXPECT_EQ(o.txtSpect, p);
    // Cancelled: nothing happens.
    d.risposte.clear();
    o.ApriFileSpettro();
    EXPECT_EQ(s.nSpettro, 2);
}

TEST_F(ApriSpettro, RecordOpenDialogIsTitledByTheKindOfRecord) {
    // The dynamic frame's open button: the title names the record it fills.
    auto& s = Stato();
    const struct {
        int kind;
        const char* titolo;
    } casi[] = {{0, "Open Acceleration File"}, {1, "Open Load Factor File"}};
    for (const auto& c : casi) {
        // Set before the window is created, so that both the title and the table filled follow
        // this kind.
        s.TipoInputDinamico = c.kind;
        OpzioniAnalisiDrain o;
        DialoghiFinti d;
        d.risposte.push_back(Scrivi("Record " + QByteArray::number(c.kind) + "\r\nt a\r\n0.0 0.0\r\n0.01 0.5\r\n"));
        o.ApriFileRecord();
        EXPECT_EQ(d.ultima().titolo, QString::fromLatin1(c.titolo));
        EXPECT_EQ(d.ultima().filtro, QStringLiteral("Text file (*.txt)|*.txt|"));
        const int punti = c.kind == 0 ? s.nPuntiAccelerogramma : s.nPuntiForzante;
        EXPECT_EQ(punti, 2) << c.titolo;
        // The record window shows the first title line of the file, where the spectrum window
        // shows the path.
        EXPECT_EQ(o.txtFile, QStringLiteral("Record ") + QString::number(c.kind));
    }
    EXPECT_TRUE(msg.registro.empty());
}

TEST_F(ApriSpettro, AOnePointSpectrumIsRefusedAtSolve) {
    auto& s = Stato();
    // One included mode with a nonzero eigenvalue, so that the spectrum is what remains to be
    // refused.
    s.nModi = 1;
    s.Autovalori.ReDim(1, 1);
    s.Autovalori(1) = 1;
    s.ModiInclusi.ReDim(1, 1);
    s.ModiInclusi(1) = true;
    s.TipoAnalisi = AnalisiSpettrale;
    OpzioniAnalisiInterna o;
    o.Imposta();
    DialoghiFinti d;
    d.risposte.push_back(Scrivi("t\r\nh\r\n0.5 0.3\r\n"));
    o.ApriFileSpettro();
    // The reader accepts a single point; the refusal comes later, when the analysis parameters are
    // read, as a nonzero AnalisiFallita and one message.
    ASSERT_EQ(s.nSpettro, 1);
    o.txtX.testo = QStringLiteral("1");
    o.txtY.testo = QStringLiteral("0");
    o.LeggeParametriAnalisiInterna();
    EXPECT_NE(s.AnalisiFallita, 0);
    EXPECT_EQ(msg.Conta(QStringLiteral("Invalid Spectral Data!")), 1);
}

} // namespace
} // namespace brumak::test
