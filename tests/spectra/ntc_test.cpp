// The NTC 2008 spectrum: return periods, site parameters, soil and
// topography, corner periods and ordinates, against values worked out by hand
// from the decree's formulas.
#include "AmbienteSpettri.h"

#include "common/FormatoNumeri.h"

#include <cmath>

using namespace brumak;
using namespace brumak::test;

namespace {

// Follows the NTC calculation step by step: return period, site values at that period, soil and
// topography factors, corner periods, ordinates, and finally the messages and titles. The steps
// share two global records, SpettroNTC() for the input and CalcoliNTC() for the results, and SetUp
// resets both before each test of this class. CalcolaParametriNTC has to run before
// PeriodiSpettroNTC, which works from the results it stores. Tests of a later step write those
// results directly and so don't depend on the earlier ones.
class NTC : public AmbienteSpettri {
protected:
    // A site whose parameters grow with TR in a known way: ag = TR/1000 g,
    // Fo = 2.5, Tc* = 0.3 s at every grid period.
    void SitoLineare() {
        // The site arrays count from 1 and GrigliaTR from 0, hence i - 1.
        for (int i = 1; i <= 9; ++i) {
            SpettroNTC().agSito(i) = GrigliaTR[i - 1] / 1000.0f;
            SpettroNTC().FoSito(i) = 2.5f;
            SpettroNTC().TcStarSito(i) = 0.3f;
        }
    }
};

// For VR = 50 and limit state 3, -50 / ln(0.9) = 474.6, which rounds to 475.
TEST_F(NTC, ReturnPeriodsOfTheLimitStates) {
    struct Caso { float VR; int sl; int tr; };
    const Caso casi[] = {{50, 1, 30}, {50, 2, 50}, {50, 3, 475}, {50, 4, 975},
                         {100, 1, 60}, {100, 2, 101}, {100, 3, 949}, {100, 4, 1950}};
    for (const Caso& c : casi) {
        const double atteso = -c.VR / std::log(1.0 - ProbabilitaSuperamento(c.sl));
        EXPECT_NEAR(PeriodoRitorno(c.VR, c.sl), atteso, atteso * 1e-6);
        // The expected value above uses the program's own probabilities, so only this comparison
        // with fixed years would reveal a wrong one.
        EXPECT_EQ(std::lround(atteso), c.tr);
    }
    // An unknown limit state gives zero.
    EXPECT_EQ(PeriodoRitorno(50, 0), 0.0f);
}

TEST_F(NTC, ShortReturnPeriodIsClampedToTheFirstGridPeriod) {
    SitoLineare();
    SpettroNTC().PeriodoVR = 10;
    SpettroNTC().StatoLimite = 1; // -10/ln(0.19) = 6.02
    CalcolaParametriNTC();
    EXPECT_EQ(CalcoliNTC().TempoRitorno, 30);
    EXPECT_FLOAT_EQ(CalcoliNTC().agNTC, 0.030f);
}

// The formula gives about 1.95e10 years, more than a 32-bit integer can hold. The result must
// still be the last grid period, 2475, with the ag of that period.
TEST_F(NTC, VeryLongReferencePeriodIsClampedNotOverflowed) {
    SitoLineare();
    SpettroNTC().PeriodoVR = 1e9f;
    SpettroNTC().StatoLimite = 4;
    CalcolaParametriNTC();
    EXPECT_EQ(CalcoliNTC().TempoRitorno, 2475);
    EXPECT_FLOAT_EQ(CalcoliNTC().agNTC, 2.475f);
}

TEST_F(NTC, LogLogInterpolationBetweenGridPeriods) {
    SitoLineare();
    int tr = 300;
    float ag, fo, tc;
    InterpolaParametriTR(tr, ag, fo, tc);
    // ag proportional to TR is a straight line in log-log: exact.
    EXPECT_NEAR(ag, 0.300, 1e-6);
    EXPECT_FLOAT_EQ(fo, 2.5f);
    EXPECT_NEAR(InterpolaLogLog(0.1f, 0.4f, 100, 50, 200), 0.2, 1e-7); // geometric mean at the log midpoint
    // The logarithm of zero is not finite, so a zero end value has to give zero directly. The next
    // two lines check that the ends of the interval return their own values.
    EXPECT_EQ(InterpolaLogLog(0.0f, 0.4f, 100, 50, 200), 0.0f);
    EXPECT_FLOAT_EQ(InterpolaLogLog(0.1f, 0.4f, 50, 50, 200), 0.1f);
    EXPECT_FLOAT_EQ(InterpolaLogLog(0.1f, 0.4f, 200, 50, 200), 0.4f);
}

// The site value of 2.0 is replaced by exactly 2.2, whatever the interpolation gives.
TEST_F(NTC, FoBelowTheCodeMinimumIsRaised) {
    SitoLineare();
    for (int i = 1; i <= 9; ++i) SpettroNTC().FoSito(i) = 2.0f;
    int tr = 475;
    float ag, fo, tc;
    InterpolaParametriTR(tr, ag, fo, tc);
    EXPECT_EQ(fo, 2.2f);
}

// For soil 2 with ag = 0.3, Ss = 1.4 - 0.3 = 1.1 lies within its limits and is kept. Cc depends
// only on Tc*, so both soil 2 rows expect the same value.
TEST_F(NTC, SoilFactorsByCategory) {
    ValoriNTC& c = CalcoliNTC();
    c.FoNTC = 2.5f;
    c.TcStarNTC = 0.4f;
    struct Caso { int suolo; float ag; double Ss; double Cc; };
    const Caso casi[] = {
        {1, 0.2f, 1.0, 1.0},
        {2, 0.05f, 1.2, 1.10 * std::pow(0.4, -0.20)},            // 1.35 clamped to 1.2
        {2, 0.3f, 1.4 - 0.4 * 2.5 * 0.3, 1.10 * std::pow(0.4, -0.20)},
        {3, 0.3f, 1.70 - 0.60 * 2.5 * 0.3, 1.05 * std::pow(0.4, -0.33)},
        {4, 0.5f, 0.9, 1.25 * std::pow(0.4, -0.50)},             // 0.525 clamped to 0.9
        {5, 0.2f, 2.00 - 1.10 * 2.5 * 0.2, 1.15 * std::pow(0.4, -0.40)},
    };
    for (const Caso& k : casi) {
        SpettroNTC().CategoriaSuoloNTC = k.suolo;
        c.agNTC = k.ag;
        // Neither start value can be a valid result, so an output left unwritten would fail the
        // checks.
        float Ss = -1, Cc = -1;
        CoefficientiSuolo(Ss, Cc);
        EXPECT_NEAR(Ss, k.Ss, 1e-6) << "soil " << k.suolo;
        EXPECT_NEAR(Cc, k.Cc, 1e-6) << "soil " << k.suolo;
    }
    // With no soil category both outputs keep what the caller put in them, so a caller has to set
    // them beforehand.
    SpettroNTC().CategoriaSuoloNTC = 0;
    float Ss = 7, Cc = 8;
    CoefficientiSuolo(Ss, Cc);
    EXPECT_EQ(Ss, 7.0f);
    EXPECT_EQ(Cc, 8.0f);
}

// Soil 4 with this ag would give Ss = 2.4 - 0.375 = 2.025 before limiting, so the 1 can only come
// from the vertical case.
TEST_F(NTC, VerticalComponentHasNoSoilAmplificationButKeepsCc) {
    Stato().SpettroVerticale = true;
    ValoriNTC& c = CalcoliNTC();
    c.FoNTC = 2.5f;
    c.agNTC = 0.1f;
    c.TcStarNTC = 0.4f;
    SpettroNTC().CategoriaSuoloNTC = 4;
    float Ss = 0, Cc = 0;
    CoefficientiSuolo(Ss, Cc);
    EXPECT_EQ(Ss, 1.0f);
    EXPECT_NEAR(Cc, 1.25 / std::sqrt(0.4), 1e-6);
}

// Cc raises Tc* to a negative power, which is infinite at zero; the function therefore returns
// before that step. Ss = 1.70 - 0.45 = 1.25 has already been written by then.
TEST_F(NTC, ZeroTcStarStopsAfterSsAndKeepsCc) {
    ValoriNTC& c = CalcoliNTC();
    c.FoNTC = 2.5f;
    c.agNTC = 0.3f;
    c.TcStarNTC = 0.0f;
    Stato().SpettroVerticale = true;
    SpettroNTC().CategoriaSuoloNTC = 3;
    float Ss = 0, Cc = 5;
    CoefficientiSuolo(Ss, Cc);
    EXPECT_NEAR(Ss, 1.25, 1e-6); // not reset to 1: the vertical step never ran
    EXPECT_EQ(Cc, 5.0f);
}

// The increase over 1 is proportional to h/H: category 4 gives 1 + 0.4 x 0.5 = 1.2 at mid-height
// and 1.4 at the top. Categories 2 and 3 give 1.1 at mid-height.
TEST_F(NTC, TopographicFactor) {
    struct Caso { int topo; float hH; float ST; };
    const Caso casi[] = {{1, 0.5f, 1.0f}, {2, 0.5f, 1.1f}, {3, 0.5f, 1.1f}, {4, 0.5f, 1.2f}, {4, 1.0f, 1.4f}};
    for (const Caso& k : casi) {
        SpettroNTC().CategoriaTopografica = k.topo;
        float ST = 0;
        CoefficienteTopografico(k.hH, ST);
        EXPECT_FLOAT_EQ(ST, k.ST) << "T" << k.topo;
    }
    // As with the soil factors, an unset category leaves the output as it was.
    SpettroNTC().CategoriaTopografica = 0;
    float ST = 3;
    CoefficienteTopografico(0.5f, ST);
    EXPECT_EQ(ST, 3.0f);
}

// Horizontal spectrum by hand: ag 0.25, S 1.2, Fo 2.5, TB 0.15, TC 0.45, TD 2.6.
TEST_F(NTC, HorizontalOrdinatesOnEveryBranch) {
    ValoriNTC& c = CalcoliNTC();
    c.agNTC = 0.25f;
    c.CoeffS = 1.2f;
    c.FoNTC = 2.5f;
    // The lower bound of 0.2 ag needs limit state 3 or 4; without this line the last row would not
    // be raised.
    SpettroNTC().StatoLimite = 3;
    const float TB = 0.15f, TC = 0.45f, TD = 2.6f;
    const double agS = 0.25 * 1.2;
    struct Caso { float T; float eta; double Sd; };
    // ag S is 0.3 and the plateau 0.75. At 0.075 s the ordinate is 0.3 x 0.7 x 2.5 = 0.525, and at
    // 0.9 s, twice TC, it is half the plateau. An eta of 0.25 stands for q = 4. In the last row
    // the formula gives about 0.0137, so 0.2 ag = 0.05 replaces it.
    const Caso casi[] = {
        {0.0f, 1.0f, agS},
        {0.075f, 1.0f, agS * (0.5 + (1 / 2.5) * 0.5) * 2.5},
        {0.15f, 1.0f, agS * 2.5},
        {0.3f, 1.0f, agS * 2.5},
        {0.45f, 1.0f, agS * 2.5},
        {0.9f, 1.0f, agS * 2.5 * 0.5},
        {2.6f, 1.0f, agS * 2.5 * 0.45 * 2.6 / (2.6 * 2.6)},
        {0.3f, 0.25f, agS * 2.5 * 0.25},
        {0.0f, 0.25f, agS},                   // T = 0 is ag S whatever q
        {4.0f, 0.25f, 0.2 * 0.25},            // raised to 0.2 ag
    };
    for (const Caso& k : casi)
        EXPECT_NEAR(SpettroNTC(k.T, TB, TC, TD, k.eta, false), k.Sd, 1e-6) << "T " << k.T << " eta " << k.eta;
}

// The last argument of SpettroNTC turns the bound off. The same period is therefore calculated
// twice per limit state, and only the first result may change to 0.2 ag = 0.05 from state 3 on.
TEST_F(NTC, LowerBoundOnlyForSlvAndSlcAndNotInTheAssessment) {
    ValoriNTC& c = CalcoliNTC();
    c.agNTC = 0.25f;
    c.CoeffS = 1.0f;
    c.FoNTC = 2.5f;
    const double elastico = 0.25 * 2.5 * 0.45 * 2.0 / 16.0; // 0.0176 < 0.05
    for (int sl = 1; sl <= 4; ++sl) {
        SpettroNTC().StatoLimite = sl;
        const double atteso = sl > 2 ? 0.05 : elastico;
        EXPECT_NEAR(SpettroNTC(4.0f, 0.15f, 0.45f, 2.0f, 1.0f, false), atteso, 1e-6) << sl;
        EXPECT_NEAR(SpettroNTC(4.0f, 0.15f, 0.45f, 2.0f, 1.0f, true), elastico, 1e-6) << sl;
    }
}

// Without a site ag and Tc* are zero, so TB and TC become zero while TD keeps its constant part,
// 1.6 s. The rising branch would then divide 0 by 0 at T = 0. Fo still comes out at its minimum of
// 2.2, so terms divided by it stay finite.
TEST_F(NTC, NoSiteGivesZerosNotNumbersThatAreNot) {
    SpettroNTC().PeriodoVR = 50;
    SpettroNTC().StatoLimite = 3;
    SpettroNTC().CategoriaSuoloNTC = 2;
    SpettroNTC().CategoriaTopografica = 1;
    CalcolaParametriNTC();
    float TB, TC, TD;
    PeriodiSpettroNTC(TB, TC, TD);
    EXPECT_EQ(CalcoliNTC().agNTC, 0.0f);
    EXPECT_EQ(CalcoliNTC().FoNTC, 2.2f);
    EXPECT_EQ(TB, 0.0f);
    EXPECT_EQ(TC, 0.0f);
    EXPECT_FLOAT_EQ(TD, 1.6f);
    for (float T : {0.0f, 0.5f, 1.6f, 3.0f}) {
        const float v = SpettroNTC(T, TB, TC, TD, 1.0f, false);
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_EQ(v, 0.0f) << T;
    }
    EXPECT_EQ(SpettroNTC(0.0f, 0.0f, 0.0f, 0.0f, 1.0f, false), 0.0f); // T = 0 = TD: no division by zero
}

// The corners of the vertical spectrum are fixed and need no site or soil data. Fv = 1.35 x 2.4 x
// 0.5 = 1.62, so the ordinate starts at 0.25 x 1.62 / 2.4 = 0.169 and reaches 0.405 at TB.
TEST_F(NTC, VerticalCornerPeriodsAndStart) {
    Stato().SpettroVerticale = true;
    ValoriNTC& c = CalcoliNTC();
    c.agNTC = 0.25f;
    c.CoeffS = 1.0f;
    c.FoNTC = 2.4f;
    float TB, TC, TD;
    PeriodiSpettroNTC(TB, TC, TD);
    EXPECT_EQ(TB, 0.05f);
    EXPECT_EQ(TC, 0.15f);
    EXPECT_EQ(TD, 1.0f);
    const double Fv = 1.35 * 2.4 * std::sqrt(0.25);
    SpettroNTC().StatoLimite = 2;
    EXPECT_NEAR(SpettroNTC(0.0f, TB, TC, TD, 1.0f, false), 0.25 * Fv / 2.4, 1e-6);
    EXPECT_NEAR(SpettroNTC(0.05f, TB, TC, TD, 1.0f, false), 0.25 * Fv, 1e-6);
}

TEST_F(NTC, BehaviourFactorAdvice) {
    struct Caso { int sl; bool vert; const char* q; const char* inizio; };
    // A q below 1 is reported whatever else is set. Limit state 0 gets the same text as state 2.
    // For the vertical component 1.5 is still accepted and 2 is not.
    const Caso casi[] = {
        {3, false, "0.5", "q deve essere >= 1"},
        {1, false, "2", "Per lo Stato Limite di Operativit"},
        {2, false, "1.2", "Per le verifiche allo Stato Limite di Danno SLD"},
        {0, false, "1.2", "Per le verifiche allo Stato Limite di Danno SLD"},
        {3, true, "2", "Per la componente verticale si usa q=1,5"},
        {3, false, "4", nullptr},
        {4, true, "1.5", nullptr},
    };
    for (const Caso& k : casi) {
        // Cleared for each case so that the count below covers one call only.
        msg.registro.clear();
        SpettroNTC().StatoLimite = k.sl;
        Stato().SpettroVerticale = k.vert;
        const float q = ControllaFattoreStruttura(QString::fromLatin1(k.q));
        // The typed factor is returned even when a message appears: the check advises and does not
        // correct.
        EXPECT_FLOAT_EQ(q, static_cast<float>(NumeroDaTesto(QString::fromLatin1(k.q))));
        if (!k.inizio) {
            EXPECT_TRUE(msg.registro.empty()) << k.q;
        } else {
            ASSERT_EQ(msg.registro.size(), 1u) << k.q;
            EXPECT_TRUE(msg.registro[0].testo.startsWith(QString::fromUtf8(k.inizio))) << qPrintable(msg.registro[0].testo);
            EXPECT_EQ(msg.registro[0].stile, vbCritical);
        }
    }
    msg.registro.clear();
    SpettroNTC().StatoLimite = 2;
    Stato().SpettroVerticale = false;
    ControllaFattoreStruttura(QStringLiteral("1.2"));
    EXPECT_EQ(msg.registro.at(0).testo,
              QString::fromUtf8("Per le verifiche allo Stato Limite di Danno SLD si usa normalmente lo spettro elastico "
                                "(q=1).\r\nSi può usare q=1,5 per le verifiche di resistenza delle costruzioni \r\n"
                                "di Classe III e IV (§7.3.7.1)."));
}

// A title set under standard 1 is also the one read under standard 2, as both use slot 1. The NTC
// title sits apart in slot 3, so setting one doesn't overwrite the other.
TEST_F(NTC, TitlesHaveOneSlotPerStandard) {
    Stato().NormativaSpettro = 0;
    ImpostaTitoloSpettro(QStringLiteral("ntc"));
    Stato().NormativaSpettro = 1;
    EXPECT_EQ(TitoloSpettroCorrente(), QString());
    ImpostaTitoloSpettro(QStringLiteral("opcm"));
    Stato().NormativaSpettro = 2;
    EXPECT_EQ(TitoloSpettroCorrente(), QStringLiteral("opcm"));
    Stato().NormativaSpettro = 0;
    EXPECT_EQ(TitoloSpettroCorrente(), QStringLiteral("ntc"));
    EXPECT_EQ(Stato().TitoliSpettro(3), QStringLiteral("ntc"));
    EXPECT_EQ(Stato().TitoliSpettro(1), QStringLiteral("opcm"));
}

// TipoRicercaSito chooses how the site is named: 1 by municipality, 0 by coordinates, 2 by island
// group. The island name is cut to 15 characters, which turns "Arcipelago Toscano" into
// "Arcipelago Tosc".
TEST_F(NTC, TitleNamesTheSite) {
    DatiSpettroNTC& d = SpettroNTC();
    d.PeriodoVR = 50;
    d.hSuH = 0;
    d.TipoRicercaSito = 1;
    d.NomeComune = QStringLiteral("Roma (RM)");
    EXPECT_EQ(TitoloSpettroNTC("SLV", "B", "T1"), QStringLiteral("Spectrum-NTC - Comune Roma (RM) - SLV VR=50 Suolo=B Topo=T1 h/H=0"));
    d.TipoRicercaSito = 0;
    d.LongitudineSito = 13.35477f;
    d.LatitudineSito = 42.38487f;
    d.hSuH = 0.5f;
    EXPECT_EQ(TitoloSpettroNTC("SLD", "A", "T4"),
              QStringLiteral("Spectrum-NTC - Long=13.35477 Lat=42.38487 - SLD VR=50 Suolo=A Topo=T4 h/H=0.5"));
    d.TipoRicercaSito = 2;
    d.NomeIsola = QStringLiteral("Arcipelago Toscano");
    EXPECT_TRUE(TitoloSpettroNTC("SLV", "A", "T1").startsWith(QStringLiteral("Spectrum-NTC - Isole Arcipelago Tosc - ")));
}

TEST(TestoSingolo, ShortestSinglePrecisionText) {
    // Rounded, never cut: a single that needs eight or nine digits gets them.
    struct Caso { float v; const char* t; };
    const Caso casi[] = {{0.075f, "0.075"}, {0.6125f, "0.6125"}, {1.0f / 30.0f, "3.3333335E-02"}, {0.05f, "0.05"},
                         {4.0f, "4"}, {2.0f, "2"}, {0.0f, "0"}, {-0.5f, "-0.5"}, {1234567.0f, "1234567"},
                         {12345678.0f, "1.2345678E+07"}, {0.0778f, "0.0778"}, {2.0f / 3.0f, "0.6666667"},
                         {1e-5f, "0.00001"}, {1.5e-8f, "1.5E-08"}, {13.35477f, "13.35477"},
                         {12.345679f, "12.345679"}, {0.1234568f, "0.1234568"}, {0.12345679f, "0.12345679"},
                         {-0.0012345678f, "-1.2345678E-03"}, {12.48366723f, "12.483667"}};
    for (const Caso& c : casi) EXPECT_EQ(TestoSingoloPunto(c.v), QString::fromLatin1(c.t)) << c.t;
}

} // namespace
