// The spectrum window's logic: OPCM 3274 ordinates, the period table, the
// displacement spectrum of the assessment and the spectrum file.
#include "AmbienteSpettri.h"

#include "spectra/CalcoloSpettro.h"

#include <QStringList>

#include <cmath>
#include <optional>

using namespace brumak;
using namespace brumak::test;

namespace {

// Checks the spectrum calculator against ordinates worked out by hand. SetUp clears the shared
// model state before a test, and the calculator c is new for each one. OPCM() then writes the
// standard and the damage flag to the shared state and the zone, soil and q to c, so it has to run
// before ordinates are asked for. CalcolaTabellaSpettro samples SpettroProgetto into 1-based
// arrays, which FileSpettro then turns into text, so the table must be calculated before the file.
class Spettro : public AmbienteSpettri {
protected:
    CalcoloSpettro c;
    void OPCM(int zona, int suolo, float q, int sld = 0) {
        Stato().NormativaSpettro = 1;
        Stato().SpettroSLD = sld;
        c.iZona = zona;
        c.iSuolo = suolo;
        c.ParametriSuoloOPCM(suolo);
        c.AccelerazioneZonaOPCM(zona);
        c.q = q;
    }
};

// At 0.075 s, halfway up to TB = 0.15, the ordinate is 0.35 (1 + 0.5 x 1.5) = 0.6125. At 3 s the
// formula gives 0.0778, just above the floor; at 4 s it gives 0.04375, so the floor of 0.07 takes
// over.
TEST_F(Spettro, OpcmZoneOneSoilA) {
    OPCM(1, 1, 1);
    struct Caso { float T; double Sd; };
    // ag S = 0.35; plateau 2.5 ag S; TC 0.4, TD 2.0; floor 0.2 ag = 0.07.
    const Caso casi[] = {{0.0f, 0.35}, {0.075f, 0.6125}, {0.15f, 0.875}, {0.39f, 0.875}, {1.0f, 0.35},
                         {2.0f, 0.175}, {3.0f, 0.875 * 0.4 * 2.0 / 9.0}, {4.0f, 0.07}};
    for (const Caso& k : casi) EXPECT_NEAR(c.SpettroProgetto(k.T), k.Sd, 1e-6) << k.T;
}

// The plateau is 0.875 / 2.5 = 0.35; dividing by the q of 3.5 would give 0.25 instead. At 4 s the
// result of 0.0175 lies well under 0.07, which shows that no floor is applied.
TEST_F(Spettro, OpcmDamageSpectrumIsElasticOverTwoAndAHalfWithoutFloor) {
    OPCM(1, 1, 3.5f, 1);
    EXPECT_NEAR(c.SpettroProgetto(0.0f), 0.14, 1e-6);
    EXPECT_NEAR(c.SpettroProgetto(0.3f), 0.35, 1e-6);
    EXPECT_NEAR(c.SpettroProgetto(4.0f), 0.875 * 0.4 * 2.0 / 16.0 / 2.5, 1e-6);
    EXPECT_EQ(c.q, 3.5f); // the typed factor is kept
}

// With q above 2.5 the first branch falls instead of rising: 0.3125 at T = 0, 0.234 halfway and
// 0.156 at TB. At T = 0 the factor has no effect.
TEST_F(Spettro, OpcmBehaviourFactorOnTheRisingBranch) {
    OPCM(2, 2, 5); // ag 0.25, S 1.25, TB 0.15
    EXPECT_NEAR(c.SpettroProgetto(0.0f), 0.3125, 1e-6);
    EXPECT_NEAR(c.SpettroProgetto(0.15f), 0.3125 * 0.5, 1e-6);
    EXPECT_NEAR(c.SpettroProgetto(0.075f), 0.3125 * (1 + 0.5 * (0.5 - 1)), 1e-6);
}

// With q = 4 in use the plateau would be 0.219, and with the floor the last value would be 0.07.
TEST_F(Spettro, VerificationUsesTheElasticSpectrumWithoutFloor) {
    OPCM(1, 1, 4);
    c.Verifica.Verif = true;
    EXPECT_NEAR(c.SpettroProgetto(0.3f), 0.875, 1e-6);
    EXPECT_NEAR(c.SpettroProgetto(4.0f), 0.875 * 0.4 * 2.0 / 16.0, 1e-6);
    EXPECT_EQ(c.q, 4.0f);
}

TEST_F(Spettro, ZeroBehaviourFactorGivesZeroNotInfinity) {
    OPCM(1, 1, 0);
    EXPECT_EQ(c.SpettroProgetto(0.3f), 0.0f);
    Stato().NormativaSpettro = 0;
    EXPECT_EQ(c.SpettroProgetto(0.3f), 0.0f);
}

// Twenty steps of 0.2 s give 21 periods. Soil 1 adds TB/2, TB and the middle of TB and TC, while
// 0.4 and 2.0 are already on the grid: 24 rows. For soil 3 only 0.1 and 0.5 are new: 23 rows.
TEST_F(Spettro, PeriodTableOfTwentyPoints) {
    struct Caso { int suolo; int righe; QList<float> inseriti; };
    const Caso casi[] = {{1, 24, {0.075f, 0.15f, 0.275f}}, {3, 23, {0.1f, 0.5f}}};
    for (const Caso& k : casi) {
        OPCM(1, k.suolo, 1);
        c.CalcolaTabellaSpettro(20);
        ASSERT_EQ(c.nPunti, k.righe) << k.suolo;
        // Strictly rising periods also prove that a corner falling on a grid period is not entered
        // twice.
        for (int i = 2; i <= c.nPunti; ++i) EXPECT_LT(c.Periodi(i - 1), c.Periodi(i));
        EXPECT_EQ(c.Periodi(1), 0.0f);
        EXPECT_FLOAT_EQ(c.Periodi(c.nPunti), 4.0f);
        for (float p : k.inseriti) {
            bool trovato = false;
            for (int i = 1; i <= c.nPunti; ++i) trovato = trovato || std::abs(c.Periodi(i) - p) < 1e-6f;
            EXPECT_TRUE(trovato) << p;
        }
        for (int i = 1; i <= c.nPunti; ++i) EXPECT_EQ(c.ValoriSpettro(i), c.SpettroProgetto(c.Periodi(i)));
    }
}

TEST_F(Spettro, OnePointGivesTheTwoEndsAndTheCorners) {
    OPCM(1, 1, 1);
    c.CalcolaTabellaSpettro(1);
    EXPECT_EQ(c.nPunti, 7); // 0, 4 and five corners
}

TEST_F(Spettro, NumberOfPointsIsAWholeNumberFromOneToTenThousand) {
    struct Caso { const char* t; int n; };
    const Caso casi[] = {{"20", 20}, {"1", 1}, {"10000", 10000}, {"0", 0}, {"-3", 0}, {"2.5", 0}, {"abc", 0}, {"10001", 0}};
    for (const Caso& k : casi) EXPECT_EQ(CalcoloSpettro::LeggeNumeroPunti(QString::fromLatin1(k.t)), k.n) << k.t;
    // One message for each of the five refused texts and none for the three accepted ones.
    EXPECT_EQ(msg.registro.size(), 5u);
}

// The first column is padded to 14 characters, so "0.075" is followed by nine spaces. The 24
// periods come after a title and a heading line.
TEST_F(Spettro, SpectrumFileLayout) {
    OPCM(1, 1, 1);
    c.CalcolaTabellaSpettro(20);
    const QStringList righe = QString::fromLatin1(c.FileSpettro(QStringLiteral("Horizontal-Spectrum-OPCM-Zona=1-Suolo=1-q=1-SLU")))
                                  .split(QStringLiteral("\r\n"));
    ASSERT_EQ(righe.size(), 27); // 26 lines and the empty rest after the last CR LF
    EXPECT_EQ(righe.last(), QString());
    EXPECT_EQ(righe[0], QStringLiteral("Horizontal-Spectrum-OPCM-Zona=1-Suolo=1-q=1-SLU"));
    EXPECT_EQ(righe[1], QStringLiteral("Periodo") + QString(7, u' ') + QStringLiteral("Sd"));
    EXPECT_EQ(righe[2], QStringLiteral("0") + QString(13, u' ') + QStringLiteral("0.35"));
    EXPECT_EQ(righe[3], QStringLiteral("0.075") + QString(9, u' ') + QStringLiteral("0.6125"));
    EXPECT_TRUE(righe[25].startsWith(QStringLiteral("4") + QString(13, u' ') + QStringLiteral("0.07")));
}

TEST_F(Spettro, SpectrumFileUsesAPointWhateverTheRegionalSeparator) {
    // Held in an optional so that the comma setting can be ended before the test does. While it
    // lasts the file keeps its points, but the title shows q as 3,5.
    std::optional<SeparatoriProvvisori> virgola(std::in_place, u',', u'.');
    OPCM(1, 1, 1);
    c.CalcolaTabellaSpettro(20);
    EXPECT_TRUE(QString::fromLatin1(c.FileSpettro(QStringLiteral("t"))).contains(QStringLiteral("0.075         0.6125")));
    EXPECT_EQ(c.TitoloSpettroOPCM(), QStringLiteral("Spectrum-OPCM-Zona=1-Suolo=1-q=1-SLU"));
    c.q = 3.5f;
    EXPECT_EQ(c.TitoloSpettroOPCM(), QStringLiteral("Spectrum-OPCM-Zona=1-Suolo=1-q=3,5-SLU"));
    virgola.reset();
    Stato().SpettroSLD = 1;
    EXPECT_EQ(c.TitoloSpettroOPCM(), QStringLiteral("Spectrum-OPCM-Zona=1-Suolo=1-SLD"));
}

TEST_F(Spettro, DisplacementSpectrumOfTheEquivalentOscillator) {
    OPCM(1, 1, 1);
    c.Verifica.Verif = true;
    const double pi = 3.14159265358979;
    // Past TC: the elastic displacement Se g (T / 2 pi)^2.
    const double Se1 = 0.875 * 0.4 / 1.0;
    EXPECT_NEAR(c.SpettroSpostamento(1.0f), Se1 * 9.81 * std::pow(1.0 / (2 * pi), 2), 1e-6);
    // Below TC with q* = Se g m* / Fy* > 1: r = (1 + (q* - 1) TC / T) / q*.
    Stato().MassaEqPushOver = 100000; // 100 t
    // Here q* is about 2.15, so the elastic 0.0196 m grows by r = 1.18 to about 0.0231 m.
    c.Verifica.FyStar = 400000;        // 400 kN
    const double a = 0.875 * 9.81, de = a * std::pow(0.3 / (2 * pi), 2), qs = a * 100000 / 400000;
    EXPECT_NEAR(c.SpettroSpostamento(0.3f), de / qs * (1 + (qs - 1) * 0.4 / 0.3), 1e-6);
    // q* <= 1: elastic.
    c.Verifica.FyStar = 4e6f;
    EXPECT_NEAR(c.SpettroSpostamento(0.3f), de, 1e-7);
    EXPECT_EQ(c.SpettroSpostamento(0.0f), 0.0f);
}

// OPCM() is not called: soil and zone must come from the shared state, giving an ordinate of
// 0.675.
TEST_F(Spettro, AssessmentReadsTheStoredSettings) {
    Stato().NormativaSpettro = 1;
    Stato().CategoriaSuolo = 3;
    Stato().ZonaSismica = 2;
    c.Verifica.Verif = true;
    float TC = 0, Se = 0;
    c.SpettroSpostPOEsterno(1.0f, TC, Se);
    EXPECT_FLOAT_EQ(TC, 0.8f);
    EXPECT_NEAR(Se, 0.25 * 1.35 * 2.5 * 0.8 / 1.0, 1e-6);

    Stato().NormativaSpettro = 0; // NTC without a site: no spectrum
    // TC and Se still hold the first results, so the zeros prove that both outputs are
    // overwritten.
    c.SpettroSpostPOEsterno(1.0f, TC, Se);
    EXPECT_EQ(TC, 0.0f);
    EXPECT_EQ(Se, 0.0f);
}

} // namespace
