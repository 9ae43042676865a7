// Reading spectrum files into the spectrum table: the two-column layout,
// "." decimals under any regional setting, and files that cannot be read.
#include "MessaggiRegistrati.h"
#include "model/ModelloProva.h"

#include "common/DialoghiFile.h"
#include "common/NumeriRegionali.h"
#include "nonlinear/FileDinamico.h"
#include "nonlinear/OpzioniAnalisi.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brumak::test {
namespace {

TEST(SepDec, PointDecimalsUnderEitherRegionalSeparator) {
    for (QChar dec : {QChar(u'.'), QChar(u',')}) {
        SeparatoriProvvisori sep(dec, dec == u'.' ? u',' : u'.');
        EXPECT_DOUBLE_EQ(SepDec(QStringLiteral("  2.5 ")), 2.5);
        EXPECT_DOUBLE_EQ(SepDec(QStringLiteral("12")), 12);
        EXPECT_DOUBLE_EQ(SepDec(QStringLiteral("-1.2345E-03")), -1.2345e-3);
    }
    SeparatoriProvvisori sep(u',', u'.');
    EXPECT_DOUBLE_EQ(SepDec(QStringLiteral("0,75")), 0.75);
    for (const char* t : {"", "abc", "1.2.3", "1 2"}) EXPECT_THROW(SepDec(QString::fromLatin1(t)), ErroreFileDinamico) << t;
}

TEST(SeparaCoppiaValori, BlanksOrTabsBetweenTwoNumbers) {
    double a = 0, b = 0;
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
    EXPECT_EQ(titoli(2), QStringLiteral("Periodo       Sd"));
    EXPECT_FLOAT_EQ(tab(2, 1), 0.5f);
    EXPECT_FLOAT_EQ(tab(2, 2), 0.6f);
    EXPECT_EQ(tab.UBound(1), 2);

    // One point (the options window refuses it later), Unix line ends, no final line end.
    LeggeFileDinamico("T\nh\n1.5 0.3", n, tab, titoli);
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
        EXPECT_NE(QString::fromStdString(e.what()).indexOf(QStringLiteral("Line 4")), -1) << e.what();
    }
    EXPECT_EQ(n, 1);
    EXPECT_FLOAT_EQ(tab(1, 1), 7);
    EXPECT_EQ(titoli(1), QStringLiteral("old"));
}

class DialogoUnFile : public ServizioDialoghiFile {
public:
    explicit DialogoUnFile(std::optional<QString> f) : file(std::move(f)) { InstallaDialoghiFile(this); }
    ~DialogoUnFile() override { InstallaDialoghiFile(nullptr); }
    std::optional<QString> ScegliFileDaAprire(const QString&, const QString&, const QString& f, int) override {
        filtro = f;
        return file;
    }
    std::optional<QString> file;
    QString filtro;
};

class ApriSpettro : public ModelloProva {
protected:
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
    DialogoUnFile d(p);
    o.ApriFileSpettro();
    EXPECT_EQ(d.filtro, QStringLiteral("Response Spectrum File (*.Srf)|*.Srf|"));
    ASSERT_EQ(s.nSpettro, 2);
    EXPECT_FLOAT_EQ(s.TabellaSpettro(2, 2), 0.10f);
    EXPECT_EQ(s.TitoliSpettro(1), QStringLiteral("My spectrum"));
    EXPECT_EQ(s.NormativaSpettro, 2);
    EXPECT_EQ(o.lblSpect0, QStringLiteral("Response Spectrum File:"));
    EXPECT_EQ(o.txtSpect, p);
    EXPECT_TRUE(o.cmdGraphAbilitato);

    // A bad file is reported and keeps the spectrum in use.
    const QString q = Scrivi("x\r\ny\r\n0.0;0.3\r\n");
    d.file = q;
    o.ApriFileSpettro();
    EXPECT_EQ(msg.Testi().size(), 1);
    EXPECT_EQ(s.nSpettro, 2);
    EXPECT_FLOAT_EQ(s.TabellaSpettro(1, 2), 0.25f);
    EXPECT_EQ(o.txtSpect, p);
    // Cancelled: nothing happens.
    d.file.reset();
    o.ApriFileSpettro();
    EXPECT_EQ(s.nSpettro, 2);
}

TEST_F(ApriSpettro, AOnePointSpectrumIsRefusedAtSolve) {
    auto& s = Stato();
    s.nModi = 1;
    s.Autovalori.ReDim(1, 1);
    s.Autovalori(1) = 1;
    s.ModiInclusi.ReDim(1, 1);
    s.ModiInclusi(1) = true;
    s.TipoAnalisi = AnalisiSpettrale;
    OpzioniAnalisiInterna o;
    o.Imposta();
    DialogoUnFile d(Scrivi("t\r\nh\r\n0.5 0.3\r\n"));
    o.ApriFileSpettro();
    ASSERT_EQ(s.nSpettro, 1);
    o.txtX = QStringLiteral("1");
    o.txtY = QStringLiteral("0");
    o.LeggeParametriAnalisiInterna();
    EXPECT_NE(s.AnalisiFallita, 0);
    EXPECT_EQ(msg.Conta(QStringLiteral("Invalid Spectral Data!")), 1);
}

} // namespace
} // namespace brumak::test
