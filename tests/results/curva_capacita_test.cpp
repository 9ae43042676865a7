// Pushover capacity curve, equivalent bilinear system and seismic assessment.
#include "GraficoProva.h"
#include "results/CurvaCapacita.h"
#include "results/LogicaGrafico.h"
#include "results/VerificaSismica.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brumak::test {
namespace {

// The first tests load a solver result fixture, trace its pushover curve with
// TracciaCurvaCapacita, reduce it with SistemaEquivalente and compare peak, ultimate displacement,
// yield point, chart columns and texts with known numbers. Each step leaves its results in the
// shared StatoGraph(), so the fixture must be opened before the curve is traced, and the curve
// traced before it is reduced. The seismic check tests skip the files: they write mass, Gamma and
// yield point straight into Stato() and StatoGraph(), with a fake spectrum behind CalcolaVerifica.
// A last test draws the N-M domain from a table filled by hand.
class CurvaCapacitaTest : public ::testing::Test {
protected:
    void Apri(const char* file) {
        ASSERT_TRUE(AmbienteGrafico::Leggi(QString::fromLatin1(file)));
        AmbienteGrafico::ImpostaUnita(QStringLiteral("cm"), QStringLiteral("kN"));
        AmbienteGrafico::RichiestaNodo(2, QStringLiteral("DX"), QStringLiteral("Step"));
    }
    // amb is declared before l, so it is constructed first and destroyed last, and the environment
    // outlives the chart logic. Both are new for each test.
    AmbienteGrafico amb;
    LogicaGrafico l;
};

TEST_F(CurvaCapacitaTest, PeakAndUltimateDisplacementOfTheFixtures) {
    struct Caso {
        const char* file;
        // Rows count from 1 while steps may start at 0: in discesa.poa row 4 is step 3, at 0.03 m.
        // In bilineare.poa row 10 is already at 0.1 m.
        int picco;
        double alfaU;
        int dcuRiga;
        double dcu; // m
    } casi[] = {
        {"plateau.poa", 5, 0.8, 5, 0.04},      // the last row of the plateau
        {"picco_doppio.poa", 3, 0.9, 3, 0.02}, // the first peak, not the higher one
        {"discesa.poa", 3, 1.0, 4, 0.03},      // 1.00 -> 0.86 -> 0.84: dc,u at 0.86
        {"bilineare.poa", 10, 1.0, 10, 0.1},   // never falls: the last row
    };
    for (const auto& c : casi) {
        Apri(c.file);
        // A total force of 1 leaves the curve as plain load factors, so Fbu can be compared
        // directly with alfaU.
        l.TracciaCurvaCapacita(1);
        const auto& st = StatoGraph();
        EXPECT_EQ(st.PassoPicco, c.picco) << c.file;
        EXPECT_NEAR(st.Fbu, c.alfaU, 1e-6) << c.file;
        EXPECT_EQ(st.PassoDcu, c.dcuRiga) << c.file;
        EXPECT_NEAR(st.dcu, c.dcu, 1e-7) << c.file;
        // The threshold picks the dc,u row: with a peak of 1.00 it is 0.85, so 0.86 still counts
        // and 0.84 does not, which gives row 4 of discesa.poa.
        EXPECT_NEAR(st.SogliaDcu, 0.85 * c.alfaU, 1e-6) << c.file;
        // The dc,u marker stands at 85 % of the peak.
        EXPECT_NEAR(l.Grafico.Valore(2, 8), 0.85 * c.alfaU, 1e-6) << c.file;
        // Series k keeps x in column 2k-1 and y in column 2k, so columns 7 and 8 are series 4. The
        // state holds metres and the chart the chosen cm, hence the factor 100.
        EXPECT_NEAR(l.Grafico.Valore(2, 7), c.dcu * 100, 1e-6) << c.file;
    }
}

TEST_F(CurvaCapacitaTest, LoadFactorCurveTitlesTextAndGrid) {
    Apri("discesa.poa");
    l.TracciaCurvaCapacita(1);
    const auto& st = StatoGraph();
    EXPECT_EQ(st.Titoli(1), QStringLiteral("DX [cm]"));
    EXPECT_EQ(st.Titoli(2), QStringLiteral("Load Factor"));
    EXPECT_EQ(st.Titoli(3), QStringLiteral("Node 2"));
    // alpha,1 is the load factor of row 3 (the first-hinge row of the file).
    EXPECT_EQ(l.TestoCurva, QStringLiteral("alpha,1 = 1.00;  alpha,u = 1.00;  alpha,u / alpha,1 = 1.00;  dc,u =  3 cm"));
    EXPECT_EQ(l.Grafico.NotaPiede, l.TestoCurva);
    // Curve: displacement in cm against the load factor.
    EXPECT_NEAR(l.Grafico.Valore(4, 1), 3, 1e-9);
    EXPECT_NEAR(l.Grafico.Valore(4, 2), 0.86, 1e-12);
    // Row 0 of a grid is its heading, so curve row r sits in grid row r and shows step r-1 for
    // this file.
    EXPECT_EQ(l.Griglie[0].Celle(0, 0), QStringLiteral("Step"));
    EXPECT_EQ(l.Griglie[0].Celle(5, 0), QStringLiteral("4"));
    EXPECT_EQ(l.Griglie[0].Celle(4, 2), QStringLiteral(" 0.8600"));
    // Four series exist after the capacity curve alone; SistemaEquivalente later brings them to
    // nine.
    EXPECT_EQ(l.Grafico.NumeroSerie(), 4);
}

TEST_F(CurvaCapacitaTest, BaseShearCurveScalesByTheTotalForce) {
    Apri("discesa.poa");
    // The force is passed in newtons and drawn in the chosen unit: 1.00 x 250000 N is plotted as
    // 250 kN, while Fbu in the state stays 250000.
    l.TracciaCurvaCapacita(250000);
    EXPECT_EQ(StatoGraph().Titoli(2), QStringLiteral("Fb [kN]"));
    EXPECT_NEAR(l.Grafico.Valore(3, 2), 250, 1e-9);
    EXPECT_NEAR(l.Grafico.Valore(4, 2), 250 * 0.86, 1e-9);
    EXPECT_NEAR(StatoGraph().Fbu, 250000, 1e-3);
    EXPECT_TRUE(l.TestoCurva.startsWith(QStringLiteral("Fb =  250;  Fb,1 =  250;  Fb,u =  250 kN")));
}

TEST(ValoreAlfa1, FirstHingeRowOfNewAndOldFiles) {
    // Each row is a step number and its load factor. Rows 4 and 5 both carry step 3, the repeated
    // pair by which the first hinge is found in old files.
    Matrice<double> passi{{0, 0}, {1, 0.2}, {2, 0.4}, {3, 0.6}, {3, 0.7}, {4, 0.8}};
    // With a new file the marker row comes in through p and is raised to at least 3, so 0, 1 and 2
    // all end on row 3 and its factor 0.4. p is changed in place, hence the fresh copy on each
    // turn.
    for (int primo : {0, 1, 2}) {
        int p = primo, riga = 0;
        EXPECT_DOUBLE_EQ(ValoreAlfa1(passi, QStringLiteral("3.3"), p, riga), 0.4);
        EXPECT_EQ(p, 3);
        EXPECT_EQ(riga, 3);
    }
    // A marker row of 3 or more is used as given: row 5 has factor 0.7.
    int p = 5, riga = 0;
    EXPECT_DOUBLE_EQ(ValoreAlfa1(passi, QStringLiteral("3.3"), p, riga), 0.7);
    // Old file: rows 4 and 5 share the step number: row 5.
    p = 0;
    EXPECT_DOUBLE_EQ(ValoreAlfa1(passi, QStringLiteral("1.1"), p, riga), 0.7);
    EXPECT_EQ(riga, 5);
    // For an old file the row is reported through riga alone and p keeps its value.
    EXPECT_EQ(p, 0);
    // No pair: the last row.
    Matrice<double> senza{{0, 0}, {1, 0.5}, {2, 0.9}};
    EXPECT_DOUBLE_EQ(ValoreAlfa1(senza, QStringLiteral("1.0"), p, riga), 0.9);
    EXPECT_EQ(riga, 3);
    // A new file shorter than 3 rows: the marker row stays in the table.
    Matrice<double> corta{{0, 0}, {1, 0.5}};
    p = 0;
    // The minimum of 3 gives way to the table length: with two rows the result is row 2, factor
    // 0.5.
    EXPECT_DOUBLE_EQ(ValoreAlfa1(corta, QStringLiteral("3.3"), p, riga), 0.5);
    EXPECT_EQ(riga, 2);
    // A zero denominator gives a dash instead of a division.
    EXPECT_EQ(TestoRapporto(1, 0), QStringLiteral("-"));
}

TEST_F(CurvaCapacitaTest, BilinearSystemOfACurveThatIsItselfBilinear) {
    // Straight to (0.025 m, 1000 N), then flat to 0.1 m; Gamma 1; 10 rows.
    Apri("bilineare.poa");
    // This replaces the cm and kN set by Apri, so chart values can be compared with the SI values
    // in the state without conversion. It must come before the curve is traced.
    AmbienteGrafico::ImpostaUnita(QStringLiteral("m"), QStringLiteral("N"));
    l.TracciaCurvaCapacita(1000);
    l.SistemaEquivalente(1000);
    const auto& st = StatoGraph();
    EXPECT_TRUE(amb.messaggi.registro.empty());
    EXPECT_NEAR(st.duStar, 0.1, 1e-7);
    EXPECT_NEAR(st.F06Star, 600, 1e-3);
    // The elastic line goes through the point at 60 % of the peak: 600 N at 0.015 m is 40000 N/m,
    // and that slope reaches 1000 N at 0.025 m, the yield displacement expected next.
    EXPECT_NEAR(st.d06Star, 0.6 * 0.025, 1e-7);
    EXPECT_NEAR(st.dyStar, 0.025, 1e-6);
    EXPECT_NEAR(st.FyStar, 1000, 1e-2);
    // Bilinear points d* = 0.01 .. 0.10: two on the elastic line, then Fy*.
    ASSERT_EQ(l.Grafico.NumeroSerie(), 9);
    // At 40000 N/m, d* = 0.01 gives 400 N and 0.02 gives 800 N; 0.03 is already past the yield at
    // 0.025, so the force stays at 1000 N from there on.
    const double F[] = {400, 800, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000};
    for (int i = 1; i <= 10; ++i) {
        EXPECT_NEAR(l.Grafico.Valore(i, 11), 0.01 * i, 1e-7) << i;
        EXPECT_NEAR(l.Grafico.Valore(i, 12), F[i - 1], 1e-2) << i;
    }
    EXPECT_EQ(l.Griglie[2].Celle(0, 1), QStringLiteral("d* eq. [m]"));
    EXPECT_EQ(l.Griglie[2].Celle(0, 2), QStringLiteral("F* eq.[N]"));
    EXPECT_EQ(l.Griglie[1].Celle(0, 1), QStringLiteral("d* [m]"));
    EXPECT_EQ(l.Griglie[1].Celle(0, 2), QStringLiteral("F* [N]"));
    EXPECT_EQ(l.Griglie[2].Celle(1, 2), QStringLiteral(" 400.0"));
    // Styles: equivalent curve green, bilinear red, markers dashed.
    EXPECT_EQ(*l.Grafico.StileDi(9).Colore, QColor(0, 255, 0));
    EXPECT_EQ(*l.Grafico.StileDi(11).Colore, QColor(255, 0, 0));
    EXPECT_EQ(l.Grafico.StileDi(13).StilePenna, PennaTratteggiata);
    // The yield marker (series 8) at (dy*, Fy*).
    EXPECT_NEAR(l.Grafico.Valore(2, 15), 0.025, 1e-6);
    EXPECT_NEAR(l.Grafico.Valore(2, 16), 1000, 1e-2);
}

TEST_F(CurvaCapacitaTest, EquivalentCurveEndsAtTheUltimateRow) {
    Apri("discesa.poa");
    l.TracciaCurvaCapacita(2000);
    l.SistemaEquivalente(2000);
    // Series 5 (columns 9, 10) has 4 points; later rows repeat its last one.
    EXPECT_NEAR(l.Grafico.Valore(4, 10), 0.86 * 2000 / 1000.0, 1e-6);
    EXPECT_NEAR(l.Grafico.Valore(5, 10), 0.86 * 2000 / 1000.0, 1e-6);
    EXPECT_NEAR(l.Grafico.Valore(5, 2), 0.84 * 2, 1e-9); // the capacity curve keeps every row
}

TEST_F(CurvaCapacitaTest, ACurveThatNeverCrossesSixtyPercentIsReportedAndLeavesNoYield) {
    Apri("mai_06.poa");
    StatoGraph().dyStar = 0.5; // from an earlier curve
    StatoGraph().FyStar = 123;
    l.TracciaCurvaCapacita(1000);
    l.SistemaEquivalente(1000);
    ASSERT_EQ(amb.messaggi.registro.size(), 1u);
    EXPECT_TRUE(amb.messaggi.registro[0].testo.startsWith(QStringLiteral("Errore in CalcolaApprox: ")));
    // The values planted above must be gone: without the reset, a failed bilinear fit would leave
    // an old yield point for the seismic check to use.
    EXPECT_EQ(StatoGraph().dyStar, 0);
    EXPECT_EQ(StatoGraph().FyStar, 0);
    // A zero yield point makes the check stop with BilineareMancante, and Esito stays false
    // because no comparison was made.
    const TestiVerifica t = CalcolaVerifica();
    EXPECT_TRUE(t.BilineareMancante);
    EXPECT_FALSE(t.Esito);
}

// A fake spectrum: fixed TC and Se, counts the spectrum windows asked for.
struct SpettroFinto : ServizioSpettroVerifica {
    float TC = 0.5f, Se = 0.8f;
    int finestre = 0;
    float ultimoT = 0;
    // The fake installs itself for its own lifetime and puts the former service back when
    // destroyed. The nullptr initialiser of precedente runs before this body, so it does not
    // overwrite the saved pointer.
    SpettroFinto() { precedente = InstallaServizioSpettro(this); }
    ~SpettroFinto() override { InstallaServizioSpettro(precedente); }
    void SpettroSpostPOEsterno(float T, float& tc, float& se) override {
        // The period received is kept so that a test can check which T* was sent to the spectrum;
        // the answer does not depend on it.
        ultimoT = T;
        tc = TC;
        se = Se;
    }
    void MostraFinestraSpettro(QWidget*) override { ++finestre; }
    ServizioSpettroVerifica* precedente = nullptr;
};

class VerificaTest : public ::testing::Test {
protected:
    void SetUp() override {
        AmbienteGrafico::ImpostaUnita(QStringLiteral("m"), QStringLiteral("kN"));
        UnitaCorrenti()(UnitaMassa) = QStringLiteral("t");
        auto& s = Stato();
        // Mass is in kg and force in N, whatever units are displayed: these values later read as
        // 100 t and 400 kN.
        s.MassaEqPushOver = 100000;
        s.GammaPushOver = 1.2;
        auto& g = StatoGraph();
        g.FyStar = 400000;
        // dy* giving T* = 0.3 s: dy = Fy (T / 2 pi)^2 / m
        g.dyStar = 400000 * std::pow(0.3 / (2 * M_PI), 2) / 100000;
        // A capacity of 1 m is far above the demand of about 0.028 m, so the default setup passes.
        g.dcu = 1.0f;
    }
    AmbienteGrafico amb;
    SpettroFinto spettro;
};

TEST_F(VerificaTest, ShortPeriodWithPlasticDemandUsesEqualEnergies) {
    const TestiVerifica t = CalcolaVerifica();
    EXPECT_NEAR(StatoGraph().Tstar, 0.3, 1e-6);
    EXPECT_NEAR(spettro.ultimoT, 0.3, 1e-6);
    const double dEmax = 0.8 * 9.81 * std::pow(0.3 / (2 * M_PI), 2);
    EXPECT_NEAR(dEmax, 0.01789, 1e-5);
    const double q = 0.8 * 9.81 * 100000 / 400000.0;
    EXPECT_NEAR(q, 1.962, 1e-9);
    // T* = 0.3 is below TC = 0.5 and q* = 1.962 is above 1, so the elastic demand is amplified:
    // 0.01789 / 1.962 x (1 + 0.962 x 0.5 / 0.3) = 0.02374 m.
    EXPECT_NEAR(t.dStarMax, dEmax / q * (1 + (q - 1) * 0.5 / 0.3), 1e-7);
    EXPECT_NEAR(t.dStarMax, 0.02374, 1e-5);
    EXPECT_EQ(t.Uguaglianza, QStringLiteral("T*<Tc (uguaglianza energie)"));
    EXPECT_EQ(t.Gamma, QStringLiteral("1.200"));
    EXPECT_EQ(t.Mstar, QStringLiteral(" 100 t"));
    EXPECT_EQ(t.Fystar, QStringLiteral(" 400 kN"));
    EXPECT_EQ(t.Tstar, QStringLiteral(" 0.300 s"));
    EXPECT_EQ(t.TC, QStringLiteral(" 0.5 s"));
    EXPECT_EQ(t.Se, QStringLiteral(" 0.8000 x g"));
    EXPECT_EQ(t.dmaxstar, QStringLiteral(" 0.02374 m"));
    EXPECT_EQ(t.Finale, QStringLiteral("OK"));
    // The comparison with dc,u is made on the real structure, so d*max is multiplied by Gamma: 1.2
    // x 0.02374 = 0.02849 m.
    EXPECT_EQ(t.G1dmaxstar, QStringLiteral(" 0.02849 m < dc,u ?"));
}

TEST_F(VerificaTest, EqualDisplacementsAtQStarOneOrTStarAtTC) {
    // q* = 1 exactly: Se 9.81 m* = Fy*.
    TestiVerifica t;
    ConfrontaPeriodi(0.3f, 0.5f, 1.0f, 1000, 9.81 * 1000, 1, 10, t);
    // The comparison is exact on purpose: a q* rounded just above 1 would take the equal-energy
    // branch, since T* is shorter than TC here.
    ASSERT_EQ(t.qStar, 1.0);
    EXPECT_EQ(t.Uguaglianza, QStringLiteral("T*>=Tc (uguaglianza spost.)"));
    EXPECT_DOUBLE_EQ(t.dStarMax, t.dStarEmax);
    // T* = TC with q* > 1.
    TestiVerifica u;
    // A period equal to TC belongs to the equal-displacement side, even though q* is 1.962.
    ConfrontaPeriodi(0.5f, 0.5f, 0.8f, 100000, 400000, 1, 10, u);
    EXPECT_GT(u.qStar, 1);
    EXPECT_EQ(u.Uguaglianza, QStringLiteral("T*>=Tc (uguaglianza spost.)"));
    EXPECT_DOUBLE_EQ(u.dStarMax, u.dStarEmax);
}

TEST_F(VerificaTest, ADemandEqualToTheCapacityPasses) {
    const double gamma = 1.2;
    TestiVerifica t;
    // This first call, with a capacity of 0, serves to obtain the demand that becomes the capacity
    // of the next one.
    ConfrontaPeriodi(0.6f, 0.5f, 0.8f, 100000, 400000, gamma, 0, t);
    const float capacita = static_cast<float>(gamma * t.dStarMax);
    TestiVerifica uguale;
    ConfrontaPeriodi(0.6f, 0.5f, 0.8f, 100000, 400000, gamma, capacita, uguale);
    EXPECT_TRUE(uguale.Ok);
    EXPECT_EQ(uguale.Finale, QStringLiteral("OK"));
    EXPECT_TRUE(uguale.G1dmaxstar.endsWith(QStringLiteral(" < dc,u ?")));
    TestiVerifica meno;
    // One float step below the demand must already fail, which pins the limit to demand less than
    // or equal to capacity.
    ConfrontaPeriodi(0.6f, 0.5f, 0.8f, 100000, 400000, gamma, std::nextafter(capacita, 0.0f), meno);
    EXPECT_EQ(meno.Finale, QStringLiteral("NO"));
    EXPECT_TRUE(meno.G1dmaxstar.endsWith(QStringLiteral(" > dc,u ?")));
}

TEST_F(VerificaTest, WithoutASpectrumTheSpectrumWindowIsAskedFor) {
    // A TC of zero is how the service says that no spectrum is defined. T* is still written, as it
    // needs mass and yield point alone.
    spettro.TC = 0;
    const TestiVerifica t = CalcolaVerifica();
    EXPECT_TRUE(t.SpettroMancante);
    EXPECT_FALSE(t.Esito);
    EXPECT_TRUE(t.TC.isEmpty());
    EXPECT_FALSE(t.Tstar.isEmpty());
}

TEST_F(VerificaTest, ButtonRuleAndFrameCaption) {
    auto& g = StatoGraph();
    // The button needs both a base shear curve and a non-zero Gamma; each condition is removed in
    // turn while the other holds.
    g.CurvaFattoreCarico = false;
    EXPECT_TRUE(BottoneVerificaVisibile());
    Stato().GammaPushOver = 0;
    EXPECT_FALSE(BottoneVerificaVisibile());
    Stato().GammaPushOver = 1.2;
    g.CurvaFattoreCarico = true;
    EXPECT_FALSE(BottoneVerificaVisibile());
    Stato().NormativaSpettro = 0;
    EXPECT_EQ(TitoloFrameVerifica(), QStringLiteral("NTC 2008"));
    Stato().NormativaSpettro = 1;
    EXPECT_EQ(TitoloFrameVerifica(), QStringLiteral("OPCM 3274"));
}

TEST(DominioNM, PolygonClosedAndEC3CurveDotted) {
    AmbienteGrafico amb;
    AmbienteGrafico::ImpostaUnita(QStringLiteral("m"), QStringLiteral("kN"));
    auto& s = Stato();
    s.DominioNM.ReDim(1, 8, 1, 2);
    // Eight points at 45 degrees on an ellipse, with the first not repeated: closing the polygon
    // is up to the chart, which therefore has nine rows.
    for (int i = 1; i <= 8; ++i) {
        s.DominioNM(i, 1) = std::cos(i * M_PI / 4) * 100;
        s.DominioNM(i, 2) = std::sin(i * M_PI / 4) * 30;
    }
    LogicaGrafico l;
    l.TracciaDominioNM();
    ASSERT_EQ(l.Grafico.Righe(), 9);
    EXPECT_EQ(l.Grafico.NumeroSerie(), 1);
    EXPECT_DOUBLE_EQ(l.Grafico.Valore(9, 1), l.Grafico.Valore(1, 1));
    EXPECT_DOUBLE_EQ(l.Grafico.Valore(9, 2), l.Grafico.Valore(1, 2));
    EXPECT_EQ(l.Grafico.Asse(0).Titolo, QStringLiteral("N [kN]"));
    EXPECT_EQ(l.Grafico.Asse(1).Titolo, QStringLiteral("M [kNm]"));
    EXPECT_EQ(l.Grafico.StileDi(1).DimensioneMarker, 80);

    s.DominioNMEC3.ReDim(1, 101, 1, 2);
    for (int i = 1; i <= 101; ++i) s.DominioNMEC3(i, 1) = i;
    // The EC3 curve is added to the chart already drawn, so it becomes series 2 and its style is
    // found at column 3.
    l.TracciaDominioNMEC3();
    EXPECT_EQ(l.Grafico.NumeroSerie(), 2);
    EXPECT_EQ(l.Grafico.StileDi(3).StilePenna, PennaPunteggiata);
    EXPECT_EQ(l.Grafico.StileDi(3).StileMarker, MarkerNessuno);
    EXPECT_EQ(*l.Grafico.StileDi(3).Colore, QColor(0, 0, 255));

    // Two points: there and back; no units: empty brackets.
    NoUnits() = true;
    s.DominioNM = Matrice<double>{{1, 2}, {3, 4}};
    l.TracciaDominioNM();
    // Two points plus the closing one make three rows; the 101 rows of the earlier EC3 curve no
    // longer count.
    EXPECT_EQ(l.Grafico.Righe(), 3);
    EXPECT_DOUBLE_EQ(l.Grafico.Valore(3, 1), 1);
    EXPECT_EQ(l.Grafico.Asse(0).Titolo, QStringLiteral("N []"));
    EXPECT_EQ(l.Grafico.Asse(1).Titolo, QStringLiteral("M []"));
}

} // namespace
} // namespace brumak::test
