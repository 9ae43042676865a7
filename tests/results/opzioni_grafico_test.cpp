// Graph Options of the chart window and its chart title size.
#include "GraficoProva.h"
#include "results/LogicaGrafico.h"

#include <gtest/gtest.h>

namespace brumak::test {
namespace {

// Drives the numbered options of LogicaGrafico::OpzioniGrafico, the title sizing and the chart
// update on a small chart that SetUp rebuilds for each test. SetUp fills the shared StatoGraph()
// first, then loads one XY series through AggiornaGrafico and a second through CaricaSerieXY.
// Options 0, 1 and 2 are toggles, so their tests call them again and check both states, while 3 to
// 8 are checked after a single call. Results are read from l.Grafico and, for zoom and pan, from
// ZoomPan().
class OpzioniGraficoTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& st = StatoGraph();
        st.ColoreSerie(3) = 255;
        st.DimensioneMarker = 50;
        st.SpessoreLinea = 30;
        ASSERT_TRUE(l.AggiornaGrafico(Matrice<double>{{0, 0}, {1, 2}, {2, 3}}));
        CaricaSerieXY(l.Grafico, Matrice<double>{{0, 1}, {2, 2}}, 2, true, true);
    }
    AmbienteGrafico amb;
    LogicaGrafico l;
};

TEST_F(OpzioniGraficoTest, MarkersHideFirstThenShow) {
    ASSERT_TRUE(l.Grafico.StileDi(1).MarkerMostrati);
    // Styles 1 and 3 are those of the two loaded series, so one call has to reach both.
    l.OpzioniGrafico(0);
    EXPECT_FALSE(l.Grafico.StileDi(1).MarkerMostrati);
    EXPECT_FALSE(l.Grafico.StileDi(3).MarkerMostrati);
    l.OpzioniGrafico(0);
    EXPECT_TRUE(l.Grafico.StileDi(1).MarkerMostrati);
    EXPECT_TRUE(l.Grafico.StileDi(3).MarkerMostrati);
    // Closing the window resets the flag: the next first use hides again.
    l.OpzioniGrafico(0, true);
    l.OpzioniGrafico(0);
    EXPECT_FALSE(l.Grafico.StileDi(1).MarkerMostrati);
}

TEST_F(OpzioniGraficoTest, LineThinThenTheWidthOfTheFirstUse) {
    l.OpzioniGrafico(1);
    EXPECT_EQ(*l.Grafico.StileDi(1).SpessoreLinea, 0);
    EXPECT_EQ(*l.Grafico.StileDi(3).SpessoreLinea, 0);
    l.OpzioniGrafico(1);
    // 30 is the line width SetUp stored in the shared state before loading the series.
    EXPECT_EQ(*l.Grafico.StileDi(1).SpessoreLinea, 30);
    EXPECT_EQ(*l.Grafico.StileDi(3).SpessoreLinea, 30);
}

TEST_F(OpzioniGraficoTest, BoldLabelsAndTwoPixelAxes) {
    l.OpzioniGrafico(2);
    for (int a = 0; a <= 1; ++a) {
        EXPECT_EQ(l.Grafico.Asse(a).StileEtichette, 1);
        EXPECT_EQ(l.Grafico.Asse(a).SpessoreLinea, 30);
    }
    l.OpzioniGrafico(2);
    EXPECT_EQ(l.Grafico.Asse(0).StileEtichette, 0);
    EXPECT_EQ(l.Grafico.Asse(1).SpessoreLinea, 15);
}

TEST_F(OpzioniGraficoTest, ZoomPanAndZoomAllArmTheState) {
    l.OpzioniGrafico(3);
    EXPECT_EQ(ZoomPan().ModoZoomPan, 1);
    EXPECT_EQ(l.Grafico.CursoreMouse, GraficoXY::Puntatore::Croce);
    EXPECT_FALSE(l.Grafico.SelezioneParti);
    l.OpzioniGrafico(4);
    EXPECT_EQ(ZoomPan().ModoZoomPan, 3);
    EXPECT_EQ(l.Grafico.CursoreMouse, GraficoXY::Puntatore::Frecce);
    // Automatic scaling is switched off by hand, so the true values below can only come from
    // option 5.
    l.Grafico.Asse(0).Automatico = false;
    l.Grafico.Asse(1).Automatico = false;
    l.OpzioniGrafico(5);
    EXPECT_TRUE(l.Grafico.Asse(0).Automatico);
    EXPECT_TRUE(l.Grafico.Asse(1).Automatico);
}

TEST_F(OpzioniGraficoTest, ExchangeAndSignsLeaveTheGridAlone) {
    DimensionaGrigliaGr(l.Griglie[0], 2, 1, StatoGraph().Titoli);
    l.Griglie[0].Celle(1, 1) = QStringLiteral(" 7");
    l.OpzioniGrafico(6);
    // Row 2 was loaded as (1, 2), so the exchange gives (2, 1); option 7 then negates the first
    // column and option 8 the second, ending at (-2, -1).
    EXPECT_DOUBLE_EQ(l.Grafico.Valore(2, 1), 2);
    EXPECT_DOUBLE_EQ(l.Grafico.Valore(2, 2), 1);
    l.OpzioniGrafico(7);
    EXPECT_DOUBLE_EQ(l.Grafico.Valore(2, 1), -2);
    l.OpzioniGrafico(8);
    EXPECT_DOUBLE_EQ(l.Grafico.Valore(2, 2), -1);
    EXPECT_EQ(l.Griglie[0].Celle(1, 1), QStringLiteral(" 7"));
}

TEST_F(OpzioniGraficoTest, TitleSizeFollowsItsLength) {
    // Lengths 48 and 49 lie on either side of the step from 12 to 10 points.
    for (auto [n, punti] : {std::pair{48, 12}, std::pair{49, 10}, std::pair{107, 6}}) {
        StatoGraph().Titoli(3) = QString(n, u'x');
        l.TitoliGrafico();
        EXPECT_EQ(l.Grafico.DimensioneTitolo, punti) << n;
        EXPECT_EQ(l.Grafico.Titolo.size(), n);
    }
}

TEST_F(OpzioniGraficoTest, AFaultInTheUpdateIsReported) {
    // An empty matrix makes the update fail: it returns false and logs one message instead of
    // throwing to the caller.
    EXPECT_FALSE(l.AggiornaGrafico(Matrice<double>()));
    ASSERT_EQ(amb.messaggi.registro.size(), 1u);
    EXPECT_EQ(amb.messaggi.registro[0].testo, QStringLiteral("Errore n. 13 (Type mismatch in AggiornaGrafico"));
    // The chart keeps what it had.
    EXPECT_EQ(l.Grafico.NumeroSerie(), 2);
}

} // namespace
} // namespace brumak::test
