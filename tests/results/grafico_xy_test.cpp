// Chart helpers: series table, label formats, zoom and pan, value tip, exchanges.
#include "common/NumeriRegionali.h"
#include "results/GraficoXY.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brumak {
namespace {

// n points (i, base + i).
Matrice<double> Punti(int n, double base = 0) {
    // The bounds are given as first and last index, rows 1 to n and columns 1 to 2, so x is column
    // 1 and y column 2. Matrices built from braces further down count their columns from 0.
    Matrice<double> m(1, n, 1, 2);
    for (int i = 1; i <= n; ++i) {
        m(i, 1) = i;
        m(i, 2) = base + i;
    }
    return m;
}

class GraficoXYTest : public ::testing::Test {
protected:
    // ZoomPan() is state shared outside the chart, so a new g alone does not clear a half-finished
    // zoom or pan. It is reset on both sides of each test, and nothing leaks into tests that don't
    // use this fixture.
    void SetUp() override { ZoomPan() = StatoZoomPan{}; }
    void TearDown() override { ZoomPan() = StatoZoomPan{}; }
    GraficoXY g;
};

TEST_F(GraficoXYTest, SeriesOneDropsTheOthersAndKeepsItsOwnRowCount) {
    CaricaSerieXY(g, Punti(8), 1);
    CaricaSerieXY(g, Punti(6, 10), 2);
    CaricaSerieXY(g, Punti(4, 20), 3);
    ASSERT_EQ(g.NumeroSerie(), 3);
    // Loading series 1 starts the table again: three series become one, and the row count falls
    // from 8 to 3. The last y is 30 + 3 = 33.
    CaricaSerieXY(g, Punti(3, 30), 1);
    EXPECT_EQ(g.NumeroSerie(), 1);
    EXPECT_EQ(g.Colonne(), 2);
    EXPECT_EQ(g.Righe(), 3);
    EXPECT_DOUBLE_EQ(g.Valore(3, 2), 33);
}

TEST_F(GraficoXYTest, AShorterSeriesRepeatsItsLastPoint) {
    CaricaSerieXY(g, Punti(8), 1);
    CaricaSerieXY(g, Punti(5, 100), 2);
    ASSERT_EQ(g.Righe(), 8);
    // Series 2 occupies columns 3 and 4. Its five points end at (5, 105), and rows 6 to 8 repeat
    // that pair so that every column has the table's 8 rows.
    for (int i = 6; i <= 8; ++i) {
        EXPECT_DOUBLE_EQ(g.Valore(i, 3), 5) << i;
        EXPECT_DOUBLE_EQ(g.Valore(i, 4), 105) << i;
    }
    // Series 1 untouched.
    EXPECT_DOUBLE_EQ(g.Valore(8, 2), 8);
}

TEST_F(GraficoXYTest, ALongerSeriesPadsTheEarlierOnesWithTheirLastPoint) {
    CaricaSerieXY(g, Punti(8), 1);
    CaricaSerieXY(g, Punti(10, 100), 2);
    ASSERT_EQ(g.Righe(), 10);
    // Here the table grows from 8 to 10 rows, and series 1 has to fill the new ones with its own
    // last point (8, 8).
    for (int i = 9; i <= 10; ++i) {
        EXPECT_DOUBLE_EQ(g.Valore(i, 1), 8) << i;
        EXPECT_DOUBLE_EQ(g.Valore(i, 2), 8) << i;
    }
    EXPECT_DOUBLE_EQ(g.Valore(10, 4), 110);
}

TEST_F(GraficoXYTest, LoadingFromTwoVectorsAndFlags) {
    Vettore<double> x{1, 2, 3}, y{4, 5, 6};
    CaricaSerieXY(g, x, 1, y, true, true);
    EXPECT_EQ(g.Righe(), 3);
    EXPECT_DOUBLE_EQ(g.Valore(2, 2), 5);
    EXPECT_EQ(g.EtichetteRighe, 0);
    EXPECT_TRUE(g.StileDi(1).MarkerMostrati);
    // Column 3 has no series loaded, and its style can still be read: it gives the default,
    // without markers.
    EXPECT_FALSE(g.StileDi(3).MarkerMostrati);
}

TEST_F(GraficoXYTest, StyleOfASeriesByItsXColumn) {
    CaricaSerieXY(g, Punti(3), 1);
    CaricaSerieXY(g, Punti(3), 2);
    // The first argument is the series' x column, not its number: 3 means series 2, and series 1
    // keeps its style at column 1.
    StileSerie(3, g, 0, 0, 255, MarkerNessuno, 70, 30, PennaPunteggiata);
    const StileSerieXY s = g.StileDi(3);
    EXPECT_EQ(*s.Colore, QColor(0, 0, 255));
    EXPECT_EQ(s.StileMarker, MarkerNessuno);
    EXPECT_EQ(s.DimensioneMarker, 70);
    EXPECT_EQ(*s.SpessoreLinea, 30);
    EXPECT_EQ(s.StilePenna, PennaPunteggiata);
    EXPECT_FALSE(g.StileDi(1).Colore.has_value());
}

TEST(ValoreEstremoColonna, LargestMagnitudeNegativeOnlyWhenAllAre) {
    struct Caso {
        double a, b, atteso;
    } casi[] = {{-5, 3, 5}, {-5, -3, -5}, {0, 0, 0}, {2, 7, 7}, {0, -4, 4}, {-1, 0, 1}};
    for (const auto& c : casi) {
        Matrice<double> m{{10, c.a}, {20, c.b}};
        EXPECT_DOUBLE_EQ(ValoreEstremoColonna(m, 1), c.atteso) << c.a << " " << c.b;
        EXPECT_DOUBLE_EQ(ValoreEstremoColonna(m, 0), 20);
    }
}

TEST(FormatoAsse, PatternWithoutGroupingAndWithTheRegionalSeparator) {
    SeparatoriProvvisori sep(u',', u'.');
    GraficoXY g;
    EXPECT_EQ(FormatoAsse(g, 1, 2, 5.0), QStringLiteral("###0,0"));
    EXPECT_EQ(g.Asse(1).FormatoEtichette, QStringLiteral("###0,0"));
    EXPECT_EQ(FormatoAsse(g, 1, 2, -5.0), QStringLiteral("###0,0"));
    EXPECT_EQ(FormatoAsse(g, 1, 2, 1234.0), QStringLiteral("###0"));
    // A column of zeros leaves the chart's default.
    EXPECT_EQ(FormatoAsse(g, 1, 2, 0.0), QString());
    // The call before had left "###0" on this axis, so a zero reference must clear the stored
    // format, not just return an empty one.
    EXPECT_TRUE(g.Asse(1).FormatoEtichette.isEmpty());
}

TEST(FormatoAsse, WithoutAReferenceTheAxisMaximumIsUsed) {
    GraficoXY g;
    CaricaSerieXY(g, Punti(5), 1);
    // With the scale fixed, the reference is Massimo, 0.05, which needs three decimals. The data's
    // largest y is 5, and a reference of 5 gives only one decimal, as the test above shows.
    g.Asse(1).Automatico = false;
    g.Asse(1).Minimo = 0;
    g.Asse(1).Massimo = 0.05;
    EXPECT_EQ(FormatoAsse(g, 1, 2), QStringLiteral("###0.000"));
}

TEST(DimensioneTitolo, SizeByLength) {
    struct Caso {
        // The lengths come in pairs on either side of each step: 48 and 49, 58 and 59, 67 and 68,
        // 106 and 107.
        int l, punti;
    } casi[] = {{1, 12}, {48, 12}, {49, 10}, {58, 10}, {59, 8}, {67, 8}, {68, 7}, {106, 7}, {107, 6}, {300, 6}};
    for (const auto& c : casi) EXPECT_EQ(DimensioneTitoloGrafico(c.l), c.punti) << c.l;
}

TEST(ArrotondaValore, ThreeSignificantDigits) {
    struct Caso {
        double v, atteso;
    } casi[] = {{12.3456, 12.3}, {-12.36, -12.4}, {0.0123456, 0.0123}, {0.5, 0.5}, {987.6, 988}};
    for (const auto& c : casi) {
        double v = c.v;
        ArrotondaValore(v);
        EXPECT_NEAR(v, c.atteso, 1e-12) << c.v;
    }
    // The rounding is repeated under a decimal comma, since its result must not depend on the
    // regional separators.
    SeparatoriProvvisori sep(u',', u'.');
    double v = 12.3456;
    ArrotondaValore(v);
    EXPECT_NEAR(v, 12.3, 1e-12);
}

class ZoomPanTest : public GraficoXYTest {
protected:
    // Some tests call this again in mid-body to start over, so it must restore everything they
    // change: the shared state, the series and both fixed scales.
    void SetUp() override {
        GraficoXYTest::SetUp();
        CaricaSerieXY(g, Punti(10), 1);
        g.Asse(0).Automatico = false;
        g.Asse(0).Minimo = 0;
        g.Asse(0).Massimo = 100;
        g.Asse(1).Automatico = false;
        g.Asse(1).Minimo = 0;
        g.Asse(1).Massimo = 50;
    }
    // Both clicks of a zoom or pan use the same default pixel, so the new limits can come only
    // from the chart coordinates x and y.
    void Clic(double x, double y, QPoint p = QPoint(10, 10)) { GraficoMouseDown(p, QPointF(x, y), g); }
    void Limiti(double& xa, double& xb, double& ya, double& yb) {
        g.Limiti(0, xa, xb);
        g.Limiti(1, ya, yb);
    }
};

TEST_F(ZoomPanTest, ZoomTakesTwoClicksAndIgnoresTheCornerOrder) {
    for (bool rovescio : {false, true}) {
        SetUp();
        ImpostaModoGrafico(g, 1, false);
        // The cross is set by hand, so that the normal pointer expected at the end can only come
        // from the second click.
        g.CursoreMouse = GraficoXY::Puntatore::Croce;
        EXPECT_FALSE(g.SelezioneParti);
        if (rovescio) Clic(60, 30);
        else Clic(20.04, 10);
        EXPECT_EQ(ZoomPan().ModoZoomPan, 2);
        double xa, xb, ya, yb;
        Limiti(xa, xb, ya, yb);
        EXPECT_DOUBLE_EQ(xb, 100); // the first click changes nothing
        if (rovescio) Clic(20.04, 10);
        else Clic(60, 30);
        Limiti(xa, xb, ya, yb);
        EXPECT_DOUBLE_EQ(xa, 20.0);
        EXPECT_DOUBLE_EQ(xb, 60);
        EXPECT_DOUBLE_EQ(ya, 10);
        EXPECT_DOUBLE_EQ(yb, 30);
        EXPECT_EQ(ZoomPan().ModoZoomPan, 0);
        EXPECT_TRUE(g.SelezioneParti);
        EXPECT_EQ(g.CursoreMouse, GraficoXY::Puntatore::Normale);
    }
}

TEST_F(ZoomPanTest, NewLimitsAreRoundedToThreeDigits) {
    ImpostaModoGrafico(g, 1, false);
    Clic(12.3456, 1.23456);
    Clic(45.678, 9.8765);
    double xa, xb, ya, yb;
    Limiti(xa, xb, ya, yb);
    EXPECT_DOUBLE_EQ(xa, 12.3);
    EXPECT_DOUBLE_EQ(xb, 45.7);
    EXPECT_DOUBLE_EQ(ya, 1.23);
    EXPECT_DOUBLE_EQ(yb, 9.88);
}

TEST_F(ZoomPanTest, AZoomOfZeroWidthOrHeightChangesNothing) {
    // The third pair differs from the first click by 0.01, but 20.01 rounds to 20.0 at three
    // digits. The width must therefore be judged after rounding.
    for (auto [x2, y2] : {std::pair{20.0, 30.0}, std::pair{60.0, 10.0}, std::pair{20.01, 30.0}}) {
        SetUp();
        ImpostaModoGrafico(g, 1, false);
        Clic(20, 10);
        Clic(x2, y2);
        double xa, xb, ya, yb;
        Limiti(xa, xb, ya, yb);
        EXPECT_DOUBLE_EQ(xa, 0);
        EXPECT_DOUBLE_EQ(xb, 100);
        EXPECT_DOUBLE_EQ(ya, 0);
        EXPECT_DOUBLE_EQ(yb, 50);
        // A refused zoom still ends the mode, and another attempt has to be armed again.
        EXPECT_EQ(ZoomPan().ModoZoomPan, 0);
    }
}

TEST_F(ZoomPanTest, PanFollowsThePointerBothWays) {
    ImpostaModoGrafico(g, 3, false);
    Clic(20, 10);
    EXPECT_EQ(ZoomPan().ModoZoomPan, 4);
    // The limits move by first click minus second, 20 - 30 = -10 and 10 - 15 = -5, and the widths
    // stay 100 and 50.
    Clic(30, 15); // drag right and up: smaller values come into view
    double xa, xb, ya, yb;
    Limiti(xa, xb, ya, yb);
    EXPECT_DOUBLE_EQ(xa, -10);
    EXPECT_DOUBLE_EQ(xb, 90);
    EXPECT_DOUBLE_EQ(ya, -5);
    EXPECT_DOUBLE_EQ(yb, 45);
    SetUp();
    ImpostaModoGrafico(g, 3, false);
    Clic(30, 15);
    Clic(20, 10);
    Limiti(xa, xb, ya, yb);
    EXPECT_DOUBLE_EQ(xa, 10);
    EXPECT_DOUBLE_EQ(xb, 110);
    EXPECT_DOUBLE_EQ(ya, 5);
    EXPECT_DOUBLE_EQ(yb, 55);
}

TEST_F(ZoomPanTest, ReArmingForgetsTheFirstPointAndModeZeroOnlyRecords) {
    Clic(1, 1, QPoint(33, 44));
    EXPECT_EQ(ZoomPan().ModoZoomPan, 0);
    EXPECT_EQ(ZoomPan().PuntoMouse, QPoint(33, 44));
    ImpostaModoGrafico(g, 1, false);
    Clic(10, 10);
    ImpostaModoGrafico(g, 3, false); // pan command: the zoom corner is dropped
    EXPECT_EQ(ZoomPan().ModoZoomPan, 3);
    // This click counts as the first of the pan. Had the old corner survived, it would have closed
    // the operation and left mode 0.
    Clic(20, 10);
    EXPECT_EQ(ZoomPan().ModoZoomPan, 4);
}

TEST_F(ZoomPanTest, AutomaticScaleIsReadFromTheData) {
    GraficoXY a;
    CaricaSerieXY(a, Punti(10), 1); // x 1..10, y 1..10
    double lo, hi;
    a.Limiti(0, lo, hi);
    EXPECT_LE(lo, 1);
    EXPECT_GE(hi, 10);
    EXPECT_LT(hi - lo, 20);
    GraficoXY vuoto;
    // Even without data the limits must differ, so that the axis has a width.
    vuoto.Limiti(1, lo, hi);
    EXPECT_LT(lo, hi);
}

TEST_F(GraficoXYTest, TipOfAPointAndItsPlace) {
    Matrice<double> m = Punti(8);
    m(7, 1) = 1.5;
    m(7, 2) = -0.25;
    CaricaSerieXY(g, m, 1);
    // PosizioneTip takes no point of its own and works from the one recorded here: 100 - 60 / 2 =
    // 70 across and 50 + 27 = 77 down.
    GraficoMouseDown(QPoint(100, 50), QPointF(), g);
    auto t = TestoValorePunto(g, 1, 7);
    ASSERT_TRUE(t);
    EXPECT_EQ(*t, QStringLiteral("i = 7\r\nx =  1.500\r\ny = -0.2500"));
    // 400 twips below the click (27 pixels), centred on it.
    EXPECT_EQ(PosizioneTip(60), QPoint(70, 77));
    // A row past the eighth, or an x column without a series, gives no text instead of a failure.
    EXPECT_FALSE(TestoValorePunto(g, 1, 9));
    EXPECT_FALSE(TestoValorePunto(g, 3, 1));
}

TEST_F(GraficoXYTest, AMouseUpFarFromTheMouseDownHidesTheTip) {
    GraficoMouseDown(QPoint(100, 100), QPointF(), g);
    // The tolerance matches a tenth of the chart's size in each direction: 50 of 500 across and 30
    // of 300 down. A distance equal to it keeps the tip, and one pixel more hides it.
    EXPECT_FALSE(GraficoMouseUpNascondeTip(QPoint(150, 100), 500, 300));
    EXPECT_TRUE(GraficoMouseUpNascondeTip(QPoint(151, 100), 500, 300));
    EXPECT_TRUE(GraficoMouseUpNascondeTip(QPoint(100, 69), 500, 300));
    EXPECT_FALSE(GraficoMouseUpNascondeTip(QPoint(100, 70), 500, 300));
}

TEST_F(GraficoXYTest, ExchangeOfAxesAndSignChanges) {
    CaricaSerieXY(g, Punti(3), 1);
    CaricaSerieXY(g, Punti(2, 10), 2, true);
    g.Asse(0).Titolo = QStringLiteral("Step");
    g.Asse(1).Titolo = QStringLiteral("DX (m)");
    g.EtichetteRighe = 4;
    ScambiaAssiXY(g);
    EXPECT_EQ(g.Asse(0).Titolo, QStringLiteral("DX (m)"));
    EXPECT_EQ(g.Asse(1).Titolo, QStringLiteral("Step"));
    EXPECT_EQ(g.EtichetteRighe, 4);
    // Series 1 has x equal to y, so its values look the same after the exchange. Only series 2
    // proves it, with (2, 12) turned into (12, 2).
    EXPECT_DOUBLE_EQ(g.Valore(2, 1), 2 + 0);
    EXPECT_DOUBLE_EQ(g.Valore(2, 2), 2);
    EXPECT_DOUBLE_EQ(g.Valore(2, 3), 12);
    EXPECT_DOUBLE_EQ(g.Valore(2, 4), 2);
    CambiaSegnoAsse(g, 0);
    EXPECT_DOUBLE_EQ(g.Valore(2, 3), -12);
    EXPECT_DOUBLE_EQ(g.Valore(2, 4), 2);
    CambiaSegnoAsse(g, 1);
    // Row 3 of series 2 is the repeated last point, so padded rows must be exchanged and change
    // sign like the others: (2, 12) ends as (-12, -2).
    EXPECT_DOUBLE_EQ(g.Valore(3, 4), -2);
    EXPECT_DOUBLE_EQ(g.Valore(3, 3), -12);
}

} // namespace
} // namespace brumak
