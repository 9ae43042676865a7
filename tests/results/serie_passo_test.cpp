// Result series per step from a nonlinear dynamic run and pushover runs.
#include "GraficoProva.h"
#include "results/LogicaGrafico.h"
#include "results/SeriePasso.h"

#include <gtest/gtest.h>

namespace brumak::test {
namespace {

// Checks the step-by-step result charts of a model: which numbers are plotted, in which unit and
// sign, under which titles, and in which cells of the value grid. Most tests follow one order:
// load a stored run, choose units, place a request for a node or element in the global state, then
// have LogicaGrafico draw and read back the chart, the grid and the titles. Since the request and
// the titles live in global state reached through Stato() and StatoGraph(), the request must be
// placed before TracciaGrafico, and each new drawing replaces the titles read afterwards.
class SeriePassoTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for every test; the messages a test looks for are
    // read from this member.
    AmbienteGrafico amb;
};

TEST_F(SeriePassoTest, NodeDisplacementInCentimetresAgainstStepOrTime) {
    ASSERT_TRUE(AmbienteGrafico::Leggi(QStringLiteral("dinamica.nda")));
    AmbienteGrafico::ImpostaUnita(QStringLiteral("cm"), QStringLiteral("kN"));
    AmbienteGrafico::RichiestaNodo(2, QStringLiteral("DX"), QStringLiteral("Step"));
    LogicaGrafico l;
    ASSERT_TRUE(l.TracciaGrafico(QStringLiteral(".nda")));
    const auto& st = StatoGraph();
    EXPECT_EQ(st.Titoli(1), QStringLiteral("Step"));
    EXPECT_EQ(st.Titoli(2), QStringLiteral("DX (cm)"));
    EXPECT_EQ(st.Titoli(3), QStringLiteral("Node 2"));
    EXPECT_EQ(l.Grafico.Titolo, QStringLiteral("Node 2"));
    // 0, 0.0125, 0.025 m.
    const double dx[] = {0, 1.25, 2.5};
    for (int i = 1; i <= 3; ++i) {
        // Column 1 is x and column 2 is y. Steps count from 1, so the undeformed start is step 1,
        // not step 0.
        EXPECT_DOUBLE_EQ(l.Grafico.Valore(i, 1), i);
        EXPECT_NEAR(l.Grafico.Valore(i, 2), dx[i - 1], 1e-12);
    }
    // The grid shows the same numbers, 4 significant digits.
    const auto& c = l.Griglie[0].Celle;
    // Row 0 holds the headers and column 0 the row number, so step i stands in row i. A positive
    // number starts with a blank where a minus sign would go.
    EXPECT_EQ(c(0, 0), QStringLiteral("i"));
    EXPECT_EQ(c(0, 2), QStringLiteral("DX (cm)"));
    EXPECT_EQ(c(2, 2), QStringLiteral(" 1.250"));
    EXPECT_EQ(c(3, 0), QStringLiteral("3"));
    EXPECT_EQ(*l.Grafico.StileDi(1).Colore, QColor(0, 0, 255));
    EXPECT_EQ(StatoGraph().ModoInviluppo, false);

    // The same LogicaGrafico draws again with only the x quantity changed: the third point now
    // lies at 0.02 s instead of at 3.
    AmbienteGrafico::RichiestaNodo(2, QStringLiteral("DX"), QStringLiteral("Time (s)"));
    ASSERT_TRUE(l.TracciaGrafico(QStringLiteral(".nda")));
    EXPECT_DOUBLE_EQ(l.Grafico.Valore(3, 1), 0.02);
}

TEST_F(SeriePassoTest, VelocityAndAccelerationTitlesAndValues) {
    ASSERT_TRUE(AmbienteGrafico::Leggi(QStringLiteral("dinamica.nda")));
    AmbienteGrafico::ImpostaUnita(QStringLiteral("mm"), QStringLiteral("kN"));
    AmbienteGrafico::RichiestaNodo(2, QStringLiteral("DX"), QStringLiteral("Step"));
    // The request still names DX; this selector decides which response is charted, 2 for velocity
    // and 3 for acceleration.
    Stato().RisultatoDinGrafico = 2;
    LogicaGrafico l;
    ASSERT_TRUE(l.TracciaGrafico(QStringLiteral(".nda")));
    EXPECT_EQ(StatoGraph().Titoli(2), QStringLiteral("Velocity (mm/s)"));
    // 0.5 m/s becomes 500 mm/s: a velocity scales with the length unit just as a displacement
    // does.
    EXPECT_NEAR(l.Grafico.Valore(2, 2), 500, 1e-9);
    EXPECT_NEAR(l.Grafico.Valore(3, 2), -250, 1e-9);
    Stato().RisultatoDinGrafico = 3;
    // The title is asked for directly because it depends only on the request and the units, while
    // the chart below is refused.
    EXPECT_EQ(TitoloAsseNodo(QStringLiteral("DX")), QStringLiteral("Acceleration (mm/s^2)"));
    // The run stored no accelerations: a message, no chart, no crash.
    EXPECT_FALSE(l.TracciaGrafico(QStringLiteral(".nda")));
    EXPECT_TRUE(amb.messaggi.Contiene(QStringLiteral("in TracciaGrafico")));
}

TEST_F(SeriePassoTest, ARotationIsTitledInRadiansAndNeverScaled) {
    ASSERT_TRUE(AmbienteGrafico::Leggi(QStringLiteral("dinamica.nda")));
    AmbienteGrafico::ImpostaUnita(QStringLiteral("cm"), QStringLiteral("kN"));
    AmbienteGrafico::RichiestaNodo(3, QStringLiteral("R"), QStringLiteral("Step"));
    LogicaGrafico l;
    ASSERT_TRUE(l.TracciaGrafico(QStringLiteral(".nda")));
    EXPECT_EQ(StatoGraph().Titoli(2), QStringLiteral("R (rad)"));
    // With centimetres chosen, a length would be multiplied by 100 and 0.002 would read 0.2; the
    // tight tolerance shows the angle is left alone.
    EXPECT_NEAR(l.Grafico.Valore(3, 2), 0.002, 1e-15);
}

// Step 2 of the fixture: beam element 1 ends (N1 V1 M1 N2 V2 M2) =
// (200, 40, 60, -200, -40, 100); truss element 3 (-14, 4, 6, 14, -4, -6).
TEST_F(SeriePassoTest, SignsOfBeamAndTrussEndValues) {
    ASSERT_TRUE(AmbienteGrafico::Leggi(QStringLiteral("dinamica.nda")));
    // The expected signs turn end forces into internal forces. For the beam, N is negated at end 1
    // (200 gives -200) and taken as stored at end 2, while V and M are taken as stored at end 1
    // and negated at end 2 (V2 = -40 gives 40, M2 = 100 gives -100). The truss follows the same
    // rule for N, but its V and M keep their stored sign at both ends, so V2 = -4 stays -4.
    struct Caso {
        int elemento;
        const char* grandezza;
        int estremo;
        double atteso;
    } casi[] = {
        {1, "N", 1, -200},  {1, "N", 2, -200},  {1, "V", 1, 40},    {1, "V", 2, 40},   {1, "M", 1, 60},
        {1, "M", 2, -100},  {3, "N", 1, 14},    {3, "N", 2, 14},    {3, "V", 1, 4},    {3, "V", 2, -4},
        {3, "M", 1, 6},     {3, "M", 2, -6},    {1, "C", 1, 0.02},  {1, "C", 2, 0.08}, {1, "A+", 1, 0.04},
        {1, "A-", 2, 0.12}, {3, "C", 1, 0.006}, {3, "A+", 2, 0.002}, {3, "A-", 1, -0.004},
        {1, "Drift", 1, 0.625}, {2, "Drift", 2, 0.375}, {1, "X", 1, 0},
    };
    // Deliberately different from the step 2 asked for below, so that a function which switched
    // the current result set would be caught by the last check.
    Stato().iResultsCase = 1;
    for (const auto& c : casi) {
        Elemento& e = *ListaElementi().Item(c.elemento);
        // These values come before any scaling for display: the truss deformation is 0.006 here
        // and 0.6 once charted in centimetres. The streamed text names the failing row.
        EXPECT_NEAR(ValoreElementoStep(QString::fromLatin1(c.grandezza), 2, c.estremo, e), c.atteso, 1e-6)
            << c.elemento << " " << c.grandezza << " " << c.estremo;
    }
    // The main window's result set is not moved by the chart.
    EXPECT_EQ(Stato().iResultsCase, 1);
}

TEST_F(SeriePassoTest, TrussPlasticDeformationScalesToTheLengthUnitBeamAndDriftDoNot) {
    ASSERT_TRUE(AmbienteGrafico::Leggi(QStringLiteral("dinamica.nda")));
    AmbienteGrafico::ImpostaUnita(QStringLiteral("cm"), QStringLiteral("kN"));
    LogicaGrafico l;
    AmbienteGrafico::RichiestaElemento(3, QStringLiteral("C"), 1, QStringLiteral("Step"));
    ASSERT_TRUE(l.TracciaGrafico(QStringLiteral(".nda")));
    EXPECT_EQ(StatoGraph().Titoli(2), QStringLiteral("Curr. pl. def. (cm)"));
    EXPECT_EQ(StatoGraph().Titoli(3), QStringLiteral("Element 3 Node Start"));
    // 0.006 m times 100. The same quantity on the beam below is a rotation and stays 0.08 rad.
    EXPECT_NEAR(l.Grafico.Valore(2, 2), 0.6, 1e-9);
    EXPECT_EQ(*l.Grafico.StileDi(1).Colore, QColor(255, 0, 0));

    AmbienteGrafico::RichiestaElemento(1, QStringLiteral("C"), 2, QStringLiteral("Step"));
    ASSERT_TRUE(l.TracciaGrafico(QStringLiteral(".nda")));
    EXPECT_EQ(StatoGraph().Titoli(2), QStringLiteral("Curr. pl. def. (rad)"));
    EXPECT_EQ(StatoGraph().Titoli(3), QStringLiteral("Element 1 Node End"));
    EXPECT_NEAR(l.Grafico.Valore(2, 2), 0.08, 1e-12);

    // Drift belongs to the whole element, so an end is passed but the title names none.
    AmbienteGrafico::RichiestaElemento(1, QStringLiteral("Drift"), 2, QStringLiteral("Step"));
    ASSERT_TRUE(l.TracciaGrafico(QStringLiteral(".nda")));
    EXPECT_EQ(StatoGraph().Titoli(2), QStringLiteral("Drift (%)"));
    EXPECT_EQ(StatoGraph().Titoli(3), QStringLiteral("Element 1"));
    EXPECT_NEAR(l.Grafico.Valore(3, 2), 1.25, 1e-6);

    AmbienteGrafico::RichiestaElemento(1, QStringLiteral("M"), 1, QStringLiteral("Step"));
    ASSERT_TRUE(l.TracciaGrafico(QStringLiteral(".nda")));
    // A moment takes both chosen units, force and length, joined in one label.
    EXPECT_EQ(StatoGraph().Titoli(2), QStringLiteral("M (kNcm)"));
    // 60 Nm = 6000 Ncm = 6 kNcm
    EXPECT_NEAR(l.Grafico.Valore(2, 2), 6, 1e-9);
}

TEST_F(SeriePassoTest, PushoverBaseShearAxisInKilonewtons) {
    ASSERT_TRUE(AmbienteGrafico::Leggi(QStringLiteral("discesa.poa"))); // 2000 N
    AmbienteGrafico::ImpostaUnita(QStringLiteral("m"), QStringLiteral("kN"));
    AmbienteGrafico::RichiestaElemento(1, QStringLiteral("N"), 1, QStringLiteral("Base Shear"));
    LogicaGrafico l;
    ASSERT_TRUE(l.TracciaGrafico(QStringLiteral(".poa")));
    EXPECT_EQ(StatoGraph().Titoli(1), QStringLiteral("Base Shear (kN)"));
    const double lf[] = {0, .5, 1.0, .86, .84};
    // The factor times 2000 N, in kN: row 4 gives 0.86 x 2 = 1.72. The load drops after row 3, so
    // x runs backwards there and the points must stay in step order.
    for (int i = 1; i <= 5; ++i) EXPECT_NEAR(l.Grafico.Valore(i, 1), 2 * lf[i - 1], 1e-12);
    AmbienteGrafico::RichiestaElemento(1, QStringLiteral("N"), 1, QStringLiteral("Load Factor"));
    ASSERT_TRUE(l.TracciaGrafico(QStringLiteral(".poa")));
    EXPECT_NEAR(l.Grafico.Valore(4, 1), 0.86, 1e-12);
}

TEST_F(SeriePassoTest, EnvelopeOverAPropertyHasOneSeriesPerElementAndNoValues) {
    ASSERT_TRUE(AmbienteGrafico::Leggi(QStringLiteral("dinamica.nda")));
    LogicaGrafico l;
    // An earlier chart filled the grid.
    AmbienteGrafico::RichiestaNodo(2, QStringLiteral("DX"), QStringLiteral("Step"));
    ASSERT_TRUE(l.TracciaGrafico(QStringLiteral(".nda")));
    // One header row plus three steps, which proves there is something to clear before the
    // envelope is drawn.
    ASSERT_EQ(l.Griglie[0].Righe(), 4);

    // In envelope mode this request's element and end give way to the property and end set below,
    // hence "Node End" in the title although end 1 is asked for here.
    AmbienteGrafico::RichiestaElemento(1, QStringLiteral("N"), 1, QStringLiteral("Step"));
    auto& s = Stato();
    s.InviluppoGrafico = 1;
    s.PropertyInviluppoGrafico = 1;
    s.EstremoInviluppoGrafico = 2;
    ASSERT_TRUE(l.TracciaGrafico(QStringLiteral(".nda")));
    const auto& st = StatoGraph();
    EXPECT_TRUE(st.ModoInviluppo);
    EXPECT_EQ(st.Titoli(3), QStringLiteral("Envelope Propety 1 Node End"));
    ASSERT_EQ(st.ElementiInviluppo.Count(), 2);
    EXPECT_EQ(l.Grafico.NumeroSerie(), 2);
    // Element 2 at its end, step 3: N2 = -600.
    EXPECT_NEAR(l.Grafico.Valore(3, 4), -600, 1e-9);
    EXPECT_EQ(l.Grafico.StileDi(3).DimensioneMarker, 50);
    EXPECT_FALSE(l.Grafico.StileDi(3).Colore.has_value());
    // Headers only: the earlier values are gone.
    EXPECT_EQ(l.Griglie[0].Righe(), 1);

    // A property without elements: a message, an empty chart.
    s.PropertyInviluppoGrafico = 7;
    // The call still succeeds here, unlike a request with an invalid node or element number, which
    // returns false.
    ASSERT_TRUE(l.TracciaGrafico(QStringLiteral(".nda")));
    EXPECT_EQ(l.Grafico.NumeroSerie(), 0);
    EXPECT_TRUE(amb.messaggi.Contiene(QStringLiteral("No elements with property 7")));
}

TEST_F(SeriePassoTest, NonlinearStaticPutsTheQuantityOnX) {
    auto& s = Stato();
    s.TipoAnalisi = AnalisiStaticaNonLineare;
    // The state is filled by hand instead of from a file. Four nodes with three freedoms each make
    // 12 rows, and every solution is a column.
    s.nGdl = 12;
    s.nSoluzioni = 3;
    s.Spost.ReDim(1, 12, 1, 3);
    s.TabellaPassi.ReDim(1, 3, 1, 2);
    for (int i = 1; i <= 3; ++i) {
        // Row 4 is the first freedom of node 2: 3 x (2 - 1) + 1.
        s.Spost(4, i) = 0.01 * (i - 1);
        s.TabellaPassi(i, 1) = i - 1;
        // Column 2 carries the load factor, 0, 0.5 and 1, which the chart must pick rather than
        // the step count in column 1.
        s.TabellaPassi(i, 2) = 0.5 * (i - 1);
    }
    AmbienteGrafico::ImpostaUnita(QStringLiteral("m"), QStringLiteral("kN"));
    AmbienteGrafico::RichiestaNodo(2, QStringLiteral("DX"), QStringLiteral("Factor"));
    LogicaGrafico l;
    ASSERT_TRUE(l.TracciaGrafico(QStringLiteral(".nla")));
    // The axes are swapped compared with the dynamic charts: the displacement is x and the factor
    // is y, and the grid columns follow the same swap.
    EXPECT_NEAR(l.Grafico.Valore(3, 1), 0.02, 1e-12);
    EXPECT_NEAR(l.Grafico.Valore(3, 2), 1.0, 1e-12);
    EXPECT_EQ(l.Grafico.Asse(0).Titolo, QStringLiteral("DX (m)"));
    EXPECT_EQ(l.Grafico.Asse(1).Titolo, QStringLiteral("Factor"));
    EXPECT_EQ(l.Griglie[0].Celle(0, 1), QStringLiteral("DX (m)"));
    EXPECT_EQ(l.Griglie[0].Celle(3, 1), QStringLiteral(" 0.02000"));
}

TEST_F(SeriePassoTest, RequestsThatNameNothingAreRefused) {
    ASSERT_TRUE(AmbienteGrafico::Leggi(QStringLiteral("dinamica.nda")));
    LogicaGrafico l;
    AmbienteGrafico::RichiestaNodo(9, QStringLiteral("DX"), QStringLiteral("Step"));
    EXPECT_FALSE(l.TracciaGrafico(QStringLiteral(".nda")));
    // Elements count from 1, so 0 names none. The same object is used again after the first
    // refusal.
    AmbienteGrafico::RichiestaElemento(0, QStringLiteral("N"), 1, QStringLiteral("Step"));
    EXPECT_FALSE(l.TracciaGrafico(QStringLiteral(".nda")));
    // Comparing the whole list also proves that each refusal gives exactly one message, in order.
    EXPECT_EQ(amb.messaggi.Testi(), (QStringList{QStringLiteral("Invalid node number"),
                                                 QStringLiteral("Invalid element number")}));
}

TEST(EsportazioneGrafico, PrintZonesRegionalSeparatorAndCrLf) {
    // The comma is the decimal mark, as in "2,5"; the object has to stay in scope for both exports
    // below.
    SeparatoriProvvisori sep(u',', u'.');
    Matrice<double> v{{1, 2.5}, {-0.5, 12}};
    // Columns 1-3 " 1 ", eleven blanks, columns 15-19 " 2,5 ".
    const QByteArray atteso = QByteArray("Titolo assente\r\n") + "Step" + QByteArray(10, ' ') + "DX (cm)\r\n" +
                              " 1 " + QByteArray(11, ' ') + " 2,5 \r\n" + "-0,5 " + QByteArray(9, ' ') + " 12 \r\n";
    // The second column starts after a zone of 14 characters: "Step" plus 10 blanks, " 1 " plus
    // 11, "-0,5 " plus 9. A number takes a leading blank or minus and one trailing blank, and an
    // empty title is replaced by a fixed text.
    EXPECT_EQ(TestoEsportazioneGrafico(QString(), QStringLiteral("Step"), QStringLiteral("DX (cm)"), v), atteso);
    // A header of 14 characters is followed at once by the next zone.
    EXPECT_EQ(TestoEsportazioneGrafico(QStringLiteral("T"), QStringLiteral("12345678901234"), QStringLiteral("b"),
                                       Matrice<double>()),
              QByteArray("T\r\n12345678901234b\r\n"));
}

} // namespace
} // namespace brumak::test
