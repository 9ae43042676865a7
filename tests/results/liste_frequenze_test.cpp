// The frequency and spectral response listings, character for character.
#include "common/FormatoNumeri.h"
#include "common/NumeriRegionali.h"
#include "model/StatoModello.h"
#include "results/Echo.h"
#include "results/ListeFrequenze.h"

#include <gtest/gtest.h>

namespace brumak::test {
namespace {

// The expected texts spell their line ends as CR LF pairs, so a listing that broke its lines with
// a bare LF would fail these comparisons.
const QString CRLF = QStringLiteral("\r\n");
const QString Testa = QStringLiteral("FREQUENCY RESULTS\r\n"
                                     "Mode        Eigenvalue         Frequency         Frequency            Period\r\n"
                                     "                                 (rad/s)           (Hertz)               (s)\r\n");

// The listings read their input from the global model state, so each test fills that state first.
// It is emptied before and after, or one test's modes would still be there for the next.
class Liste : public ::testing::Test {
protected:
    void SetUp() override {
        Stato().Azzera();
        Stato().DirezionePartecipazione.ReDim(1, 3);
    }
    void TearDown() override { Stato().Azzera(); }
    // The state's arrays count from 1, hence the increment before each store. The values are
    // frequencies in hertz, whatever the array's name says. p may be shorter than f, its missing
    // entries staying as ReDim leaves them, but must not be longer: the array has only f.size()
    // places.
    static void Modi(std::initializer_list<double> f, std::initializer_list<double> p = {}) {
        auto& s = Stato();
        s.nModi = static_cast<int>(f.size());
        s.Autovalori.ReDim(1, s.nModi);
        s.PartecipazioneFrequenze.ReDim(1, s.nModi);
        int i = 0;
        for (double v : f) s.Autovalori(++i) = v;
        i = 0;
        for (double v : p) s.PartecipazioneFrequenze(++i) = v;
    }
    // Fixes the point as decimal mark, which the expected texts use. As a member it lasts from
    // before SetUp until after TearDown.
    SeparatoriProvvisori sep{u'.', u','};
};

// From 2 Hz come the other columns: 2 pi x 2 = 12.566 rad/s, its square 157.91 as the eigenvalue,
// and 1 / 2 = 0.5 s. The comparison is of the whole text, so nothing may follow the mode's line.
TEST_F(Liste, TwoHertzLineAndNoParticipation) {
    Modi({2.0});
    Stato().DirezionePartecipazione(1) = 0;
    EXPECT_EQ(TestoListaFrequenze(), Testa + QStringLiteral("   1        1.5791E+02        1.2566E+01        2.0000E+00"
                                                           "        5.0000E-01\r\n"));
}

TEST_F(Liste, ParticipationTableWithItsTotal) {
    Modi({1.0, 2.0, 4.0}, {0.6, 0.25, 0.1});
    auto& d = Stato().DirezionePartecipazione;
    // The first entry switches the table on; the direction printed at its foot, (1.000 0.000), is
    // entries 2 and 3.
    d(1) = 1;
    d(2) = 1;
    d(3) = 0;
    const QString t = TestoListaFrequenze();
    // The periods pass through the program's own number formatter, so this checks their value and
    // their column of 13, not that formatter's digits. The total is 60 + 25 + 10 = 95 %.
    const QString tabella =
        CRLF + QStringLiteral("MODE PARTICIPATION\r\nMode    Frequency        Period      PF*\r\n"
                              "           (Hz)            (s)       (%)\r\n") +
        QStringLiteral("   1    1.000E+00") + AllineaADestra(13, FormatoNumeroTesto(6, 1.0)) +
        QStringLiteral("    60.000\r\n") + QStringLiteral("   2    2.000E+00") +
        AllineaADestra(13, FormatoNumeroTesto(6, 0.5)) + QStringLiteral("    25.000\r\n") +
        QStringLiteral("   3    4.000E+00") + AllineaADestra(13, FormatoNumeroTesto(6, 0.25)) +
        QStringLiteral("    10.000\r\n") + QString(40, u'_') + CRLF +
        QStringLiteral("TOTAL MASS PARTICIPATION FACTORS  95.000 %\r\n* Excitation direction: (1.000   0.000)");
    ASSERT_TRUE(t.endsWith(tabella)) << t.toStdString();
}

TEST_F(Liste, ZeroFrequencyShowsADashForItsPeriod) {
    Modi({0.0}, {0.0});
    Stato().DirezionePartecipazione(1) = 1;
    Stato().DirezionePartecipazione(2) = 1;
    const QString t = TestoListaFrequenze();
    EXPECT_TRUE(t.contains(FormatoEsponenziale(5, 18, 0.0) + QString(12, u' ') + QStringLiteral("-\r\n")))
        << t.toStdString();
    // Twelve blanks and the dash fill the table's period column of 13, so the participation after
    // it stays in line.
    EXPECT_TRUE(t.contains(QStringLiteral("   1") + FormatoEsponenziale(4, 13, 0.0) + QString(12, u' ') +
                           QStringLiteral("-     0.000\r\n")))
        << t.toStdString();
}

// Mode 1 is left out of the total as well as of the lines: 25 + 5 + 12.5 = 42.5 %, where its 50 %
// would give 92.5 %. The rigid mode loses only its period and still counts.
TEST_F(Liste, SpectralListingShowsOnlyTheIncludedModes) {
    Modi({1.0, 2.0, 0.0, 4.0});
    auto& s = Stato();
    s.ModiInclusi.ReDim(1, 4);
    s.ModiInclusi(2) = true;
    s.ModiInclusi(3) = true; // a rigid mode: no period
    s.ModiInclusi(4) = true;
    s.SdModi.ReDim(1, 4);
    s.PartecipazioneSpettrale.ReDim(1, 4);
    const double sd[4] = {0.1, 0.25, 0.3, 0.5}, p[4] = {0.5, 0.25, 0.05, 0.125};
    for (int i = 1; i <= 4; ++i) {
        s.SdModi(i) = sd[i - 1];
        s.PartecipazioneSpettrale(i) = p[i - 1];
    }
    s.DirezioneSpettro.ReDim(1, 3);
    s.DirezioneSpettro(2) = 1;
    s.DirezioneSpettro(3) = -0.5;
    s.TitoliSpettro.ReDim(1, 3);
    s.TitoliSpettro(1) = QStringLiteral("Site A");
    // Both vectors are indexed by mode number, not by place among the included modes: the first
    // line shown, mode 2, takes 200 and 0.002.
    Vettore<double> A(1, 4), q(1, 4);
    for (int i = 1; i <= 4; ++i) {
        A(i) = 100.0 * i;
        q(i) = 0.001 * i;
    }
    const QString atteso =
        QStringLiteral("SPECTRAL RESPONSE ANALYSIS\r\nSEISMIC DIRECTION VECTOR:   (1.000   -0.500)\r\n"
                       "SPECTRAL TABLE:   Site A\r\n"
                       "Mode    Period   Spectral value   Excitation    Amplitude   Participation\r\n"
                       "           (s)             Sd/g                                       (%)\r\n"
                       "   2    0.5000          0.25000    2.000E+02    2.000E-03          25.000\r\n"
                       "   3         -          0.30000    3.000E+02    3.000E-03           5.000\r\n"
                       "   4    0.2500          0.50000    4.000E+02    4.000E-03          12.500\r\n") +
        QString(73, u'_') + CRLF + QStringLiteral("TOTAL MASS PARTICIPATION FACTORS ") + QString(34, u' ') +
        QStringLiteral("42.500 %");
    EXPECT_EQ(TestoListaRispostaSpettrale(A, q), atteso);
}

// Either kind of line end comes out as CR LF. Empty input must stay empty, without the leading
// break that other text gets.
TEST(Echo, FileLinesAfterAnEmptyFirstLineWithoutAFinalBreak) {
    EXPECT_EQ(LogicaEcho::TestoVisualizzato("a\r\nb\r\nc\r\n"), QStringLiteral("\r\na\r\nb\r\nc"));
    EXPECT_EQ(LogicaEcho::TestoVisualizzato("a\nb"), QStringLiteral("\r\na\r\nb"));
    EXPECT_EQ(LogicaEcho::TestoVisualizzato(""), QString());
}

} // namespace
} // namespace brumak::test
