// The nonlinear data cards of the property dialog: grade values, yield
// moments and forces against hand values, values kept exactly through the
// boxes, the EC3 interaction rule, the yield-surface polygon, the preview
// geometry, OK and the truss card.
#include "ScenaRisultati.h"

#include "common/NumeriRegionali.h"
#include "common/Unita.h"
#include "model/Property.h"
#include "results/StatoGrafico.h"
#include "shell/CarteNonLineari.h"

#include <cmath>

// gtest finds PrintTo by argument-dependent lookup, so it has to stand in the global namespace
// with QString, outside brumak::test. A failed comparison then shows the text in quotes instead of
// gtest's generic dump.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace brumak::test {
namespace {

// gtest builds a new fixture for each test, so p starts from the Property defaults plus the area
// and Wpl set here. The unit settings and the EC3 flag are global and outlive the fixture, hence
// the reset on both sides.
class Carte : public ScenaRisultati {
protected:
    // The separators and units have to be set before a card is filled: the expected texts, such as
    // "120.5" or "-1500", hold only with a decimal point and with kN as the force unit.
    void SetUp() override {
        ScenaRisultati::SetUp();
        ImpostaSeparatori(u'.', u',');
        UnitaDefault(); // m, MPa, t, kN, cm
        StatoGraph().EC3 = false;
        p.Area = 1e-2;  // 100 cm^2
        p.Wpl = 1e-3;   // 1000 cm^3
    }
    void TearDown() override {
        UnitaDefault();
        StatoGraph().EC3 = false;
        ScenaRisultati::TearDown();
    }
    // Gives the number as the box shows it, in the display unit and with the display sign, not the
    // SI value the property stores.
    static double Box(const Casella& c) { return NumeroDaTesto(c.testo); }
    Property p;
};

TEST_F(Carte, GradeS275GivesMomentsAndForcesFromWplAndArea) {
    p.fyBeam = 275e6;
    CartaTrave c;
    // p has no stored nonlinear data (SezioneNL is not set), only a yield stress, so the card has
    // to recognise the grade and work out moments and forces itself. The second argument is the
    // property type the card is opened for, 0 for the beam.
    c.NonLinBeamMostra(p, 0);
    EXPECT_EQ(c.acciaio, 1);
    EXPECT_EQ(c.SuperficieCorrente, 1);
    EXPECT_DOUBLE_EQ(Box(c.fy), 275);            // MPa
    EXPECT_DOUBLE_EQ(Box(c.text[5]), 275);       // 1e-3 m^3 x 275e6 Pa = 275 kNm
    EXPECT_DOUBLE_EQ(Box(c.text[6]), -275);
    EXPECT_DOUBLE_EQ(Box(c.text[7]), -2750);     // 1e-2 m^2 x 275e6 Pa = 2750 kN
    EXPECT_DOUBLE_EQ(Box(c.text[8]), 2750);
    EXPECT_DOUBLE_EQ(NumeroDaTesto(c.wpl), 1000); // cm^3
    // Kind 3 so that OK stores the forces too; the boxes are untouched.
    c.OpTipoPM_Click(2);
    Property q = p;
    c.cmdOKNL_Click(q);
    EXPECT_TRUE(q.SezioneNL);
    EXPECT_EQ(q.tipo, 0);
    EXPECT_EQ(q.YieldSrf, 3);
    // Exact comparison on purpose: OK has to store the SI product itself, not a value converted
    // back from the displayed text. Pyc below is stored positive although its box shows -2750.
    EXPECT_EQ(q.My_pos, 1e-3 * 275e6);
    EXPECT_EQ(q.My_neg, -(1e-3 * 275e6));
    EXPECT_EQ(q.Pyc, 1e-2 * 275e6);
    EXPECT_EQ(q.Pyt, 1e-2 * 275e6);
    EXPECT_EQ(q.fyBeam, 275e6);
}

// With neither stored data nor a yield stress the grade falls to index 3, Generic, and the boxes
// to "0". Wpl is still shown because it belongs to the section, not to the nonlinear data.
TEST_F(Carte, FirstOpeningWithoutData) {
    CartaTrave c;
    c.NonLinBeamMostra(p, 0);
    EXPECT_EQ(c.acciaio, 3);
    EXPECT_EQ(c.SuperficieCorrente, 1);
    EXPECT_EQ(c.fy.testo, "-");
    EXPECT_DOUBLE_EQ(NumeroDaTesto(c.wpl), 1000);
    for (int i = 5; i <= 12; ++i) EXPECT_EQ(c.text[i].testo, "0") << i;
    EXPECT_EQ(c.young.testo, "0");
    EXPECT_TRUE(c.acciaioVisibile);
    EXPECT_FALSE(c.interazioneVisibile);
    EXPECT_FALSE(c.enlargeAbilitato);
    // "Generic" changes no box.
    c.cmbSteel_Click(3);
    EXPECT_EQ(c.text[5].testo, "0");
    EXPECT_EQ(c.fy.testo, "-");
}

// The values have more digits than a box would normally show, so a round trip through rounded text
// would be noticed by the exact comparisons after OK.
TEST_F(Carte, StoredValuesShowNegatedCompressionAndGoBackExactly) {
    p.SezioneNL = true;
    p.tipo = 0;
    p.YieldSrf = 2;
    p.fyBeam = 300e6;
    p.My_pos = 123456.789;
    p.My_neg = -98765.4321;
    p.Pyc = 1.5e6;
    p.Pyt = 1234567.891;
    p.MsuMy_posA = 0.123456789;
    p.PsuPycA = 0.5;
    p.MsuMy_negB = 0.75;
    p.PsuPycB = 0.25;
    p.Et = 2.1e9;
    p.Xi = 0.12345678;
    CartaTrave c;
    c.NonLinBeamMostra(p, 0);
    EXPECT_EQ(c.SuperficieCorrente, 2);
    // Pyc is stored as the positive 1.5e6 N; the box shows compression negative and in kN, so
    // -1500.
    EXPECT_EQ(c.text[7].testo, "-1500");
    EXPECT_TRUE(c.interazioneVisibile);
    EXPECT_TRUE(c.ec3Visibile);
    // q starts from defaults, so what the checks find in it was written by OK. It comes from boxes
    // nobody edited, which have to give back the stored doubles bit for bit.
    Property q;
    c.cmdOKNL_Click(q);
    EXPECT_EQ(q.Pyc, 1.5e6);
    EXPECT_EQ(q.Pyt, 1234567.891);
    EXPECT_EQ(q.My_pos, 123456.789);
    EXPECT_EQ(q.My_neg, -98765.4321);
    EXPECT_EQ(q.MsuMy_posA, 0.123456789);
    EXPECT_EQ(q.Et, 2.1e9);
    EXPECT_EQ(q.Xi, 0.12345678);
    EXPECT_EQ(q.fyBeam, 300e6);
    // A box the user typed in is read in its unit.
    c.text[7].testo = QStringLiteral("-2000");
    c.text[5].testo = QStringLiteral("50");
    c.cmdOKNL_Click(q);
    // -2000 kN in the compression box becomes 2e6 N with the sign dropped, and 50 kNm becomes
    // 50000 Nm.
    EXPECT_DOUBLE_EQ(q.Pyc, 2e6);
    EXPECT_DOUBLE_EQ(q.My_pos, 50000);
    // Data of the other type are not shown.
    CartaTrave t;
    // p holds data of tipo 0, so a card opened for type 1 has to fall back to kind 1 and zero
    // forces.
    t.NonLinBeamMostra(p, 1);
    EXPECT_EQ(t.SuperficieCorrente, 1);
    EXPECT_EQ(t.text[7].testo, "0");
}

TEST_F(Carte, OkOfKindOneKeepsForcesAndRatios) {
    p.SezioneNL = true;
    p.YieldSrf = 3;
    p.Pyc = 7e5;
    p.Pyt = 8e5;
    p.PsuPycB = 0.3;
    CartaTrave c;
    c.NonLinBeamMostra(p, 0);
    c.OpTipoPM_Click(0);
    c.text[5].testo = QStringLiteral("10");
    c.text[6].testo = QStringLiteral("-10");
    // q is a copy of p, so forces and ratios that OK leaves alone keep the values 7e5, 8e5 and
    // 0.3. With a default Property, "kept" could not be told from "never written".
    Property q = p;
    c.cmdOKNL_Click(q);
    EXPECT_EQ(q.YieldSrf, 1);
    EXPECT_EQ(q.Pyc, 7e5);
    EXPECT_EQ(q.Pyt, 8e5);
    EXPECT_EQ(q.PsuPycB, 0.3);
    // Kind 3 overwrites them from the boxes.
    c.OpTipoPM_Click(2);
    c.text[7].testo = QStringLiteral("-100");
    c.text[12].testo = QStringLiteral("0.6");
    c.cmdOKNL_Click(q);
    EXPECT_DOUBLE_EQ(q.Pyc, 1e5);
    EXPECT_DOUBLE_EQ(q.PsuPycB, 0.6);
}

TEST_F(Carte, EnterInMyPlusAndInFy) {
    CartaTrave c;
    c.NonLinBeamMostra(p, 0);
    c.text[5].testo = QStringLiteral("120.5");
    // Enter in My+ writes its negative into My- while that box is still "0". Below, a My- of -5
    // already typed survives a second Enter.
    c.InvioMyPos();
    EXPECT_EQ(c.text[6].testo, "-120.5");
    c.text[6].testo = QStringLiteral("-5");
    c.text[5].testo = QStringLiteral("99");
    c.InvioMyPos();
    EXPECT_EQ(c.text[6].testo, "-5");
    // fy typed: moments from Wpl, forces only for kinds 2 and 3, grade Generic.
    c.acciaio = 1;
    c.fy.testo = QStringLiteral("200");
    c.InvioFy();
    // 1e-3 m^3 x 200 MPa = 200 kNm. Unlike Enter in My+, Enter in fy replaces both moments, so the
    // 99 and -5 left from above are gone.
    EXPECT_DOUBLE_EQ(Box(c.text[5]), 200);
    EXPECT_DOUBLE_EQ(Box(c.text[6]), -200);
    EXPECT_EQ(c.text[7].testo, "0");
    EXPECT_EQ(c.acciaio, 3);
    c.OpTipoPM_Click(1);
    c.InvioFy();
    EXPECT_DOUBLE_EQ(Box(c.text[7]), -2000);
    EXPECT_DOUBLE_EQ(Box(c.text[8]), 2000);
}

TEST_F(Carte, EC3ByKindOfSection) {
    struct Caso {
        const char* nome;
        bool disegnata;
        int tipoDisegnata;
        const char* profilo;
        bool ruotata;
        bool ammessa;
        const char* m;
        const char* n;
        bool curva;
    };
    const Caso casi[] = {
        {"drawn rectangle", true, 0, "", false, true, "0.75", "0.5", true},
        {"double-T", false, 0, "SezioneDoppioT", false, true, "1", "0.099", false},
        {"turned double-T", false, 0, "SezioneDoppioT", true, true, "0.858", "0.5", true},
        {"drawn circle", true, 3, "", false, false, "0", "0", false},
        {"angle", false, 0, "SezioneProfiloL", false, false, "0", "0", false},
    };
    for (const auto& k : casi) {
        SCOPED_TRACE(k.nome);
        Property q;
        q.SezioneConEdit = k.disegnata;
        q.SezioneEd.TipoSezione = k.tipoDisegnata;
        q.SezionePr.TipoSezione = QString::fromLatin1(k.profilo);
        q.SezioneRuotata = k.ruotata;
        // A one-row matrix stands in for an earlier curve. Cases without a curve have to leave it
        // at one row, while the others replace it with 101 points.
        Stato().DominioNMEC3 = Matrice<double>(1, 1, 1, 2);
        StatoGraph().EC3 = false;
        CartaTrave c;
        c.NonLinBeamMostra(q, 0);
        c.OpTipoPM_Click(1);
        c.text[5].testo = QStringLiteral("100");
        c.text[8].testo = QStringLiteral("2000");
        // Declared just before the click, so the register holds only the messages of the EC3
        // command.
        MessaggiRegistrati m;
        EXPECT_EQ(c.cmdEC3_Click(), k.ammessa);
        EXPECT_EQ(c.text[9].testo, k.m);
        EXPECT_EQ(c.text[11].testo, k.m);
        EXPECT_EQ(c.text[10].testo, k.n);
        EXPECT_EQ(c.text[12].testo, k.n);
        if (!k.ammessa) {
            // ASSERT rather than EXPECT, since the next line reads the first entry and an empty
            // register must end the test before that.
            ASSERT_EQ(m.registro.size(), 1u);
            EXPECT_EQ(m.registro[0].testo, MessaggioEC3NonAmmessa());
        } else {
            EXPECT_TRUE(m.registro.empty());
        }
        const auto& d = Stato().DominioNMEC3;
        EXPECT_EQ(StatoGraph().EC3, k.curva);
        EXPECT_EQ(d.UBound(1), k.curva ? 101 : 1);
    }
}

TEST_F(Carte, EC3CurvesAgainstHandValues) {
    // Rectangle, My+ 100, Nyt 2000: M = 100 (1 - n^2).
    const Matrice<double> r = DominioNMEC3Calcola(SezioneEC3::Rettangolo, 100, 2000);
    EXPECT_DOUBLE_EQ(r(1, 1), 0);
    EXPECT_DOUBLE_EQ(r(1, 2), 100);
    // Row i stands for n = (i - 1) / 100. Row 51 is n = 0.5, so N = 0.5 x 2000 = 1000 and M = 100
    // x (1 - 0.25) = 75.
    EXPECT_DOUBLE_EQ(r(51, 1), 1000);
    EXPECT_NEAR(r(51, 2), 75, 1e-12);
    EXPECT_DOUBLE_EQ(r(101, 1), 2000);
    EXPECT_NEAR(r(101, 2), 0, 1e-12);
    // Turned double-T: flat to n = 0.2, then 1.56 My+ (1 - n)(n + 0.6).
    const Matrice<double> t = DominioNMEC3Calcola(SezioneEC3::DoppioTRuotato, 100, 2000);
    // Row 21 is n = 0.2, the last point of the flat part. Row 22, n = 0.21, is the first on the
    // curve, with M about 99.82.
    EXPECT_DOUBLE_EQ(t(21, 2), 100);
    EXPECT_NEAR(t(22, 2), 1.56 * 0.79 * 0.81 * 100, 1e-12);
    EXPECT_NEAR(t(101, 2), 0, 1e-12);
    EXPECT_FALSE(DominioNMEC3Calcola(SezioneEC3::DoppioT, 100, 2000).Allocato());
}

TEST_F(Carte, SurfaceChoiceClearsTheEC3Flag) {
    CartaTrave c;
    c.NonLinBeamMostra(p, 0);
    const struct {
        int indice;
        bool acciaio, interazione, ec3, enlarge, flag;
    } casi[] = {{0, true, false, false, false, false}, {1, true, true, true, true, true}, {2, false, true, false, true, false}};
    for (const auto& k : casi) {
        // Raised again before each choice, so that a cleared flag is the work of this click and
        // not left over from the previous one. Kind 2 is the one that leaves it up.
        StatoGraph().EC3 = true;
        c.OpTipoPM_Click(k.indice);
        EXPECT_EQ(c.SuperficieCorrente, k.indice + 1);
        EXPECT_EQ(c.acciaioVisibile, k.acciaio);
        EXPECT_EQ(c.interazioneVisibile, k.interazione);
        EXPECT_EQ(c.ec3Visibile, k.ec3);
        EXPECT_EQ(c.enlargeAbilitato, k.enlarge);
        EXPECT_EQ(StatoGraph().EC3, k.flag) << k.indice;
    }
}

TEST_F(Carte, SurfacePolygons) {
    DatiSuperficie d;
    d.MyPos = 100;
    d.MyNeg = -80;
    d.Nyc = -3000;
    d.Nyt = 2000;
    d.MsuMyPosA = 0.5;
    d.PsuPycA = 0.25;
    d.MsuMyNegB = 0.75;
    d.PsuPycB = 0.5;
    struct Caso {
        int tipo;
        std::vector<std::array<double, 2>> punti;
    };
    // Points run clockwise from My+, with N to the right and M upward. Point A in tension is 0.25
    // x 2000 = 500 and 0.5 x 100 = 50; point B is 0.5 x 2000 = 1000 and 0.75 x -80 = -60. Kind 3
    // leaves out these two, so its tension side is straight, and kind 1 keeps the moments alone.
    const Caso casi[] = {
        {1, {{0, 100}, {0, -80}}},
        {2, {{0, 100}, {500, 50}, {2000, 0}, {1000, -60}, {0, -80}, {-1500, -60}, {-3000, 0}, {-750, 50}}},
        {3, {{0, 100}, {2000, 0}, {0, -80}, {-1500, -60}, {-3000, 0}, {-750, 50}}},
    };
    for (const auto& c : casi) {
        d.tipo = c.tipo;
        const Matrice<double> m = SuperficieSnervamentoCalcola(d);
        // The size is asserted first because the loop indexes punti by the matrix bound. Matrix
        // rows count from 1, the vector from 0.
        ASSERT_EQ(m.UBound(1), static_cast<int>(c.punti.size())) << c.tipo;
        for (int i = 1; i <= m.UBound(1); ++i) {
            EXPECT_DOUBLE_EQ(m(i, 1), c.punti[i - 1][0]) << c.tipo << " " << i;
            EXPECT_DOUBLE_EQ(m(i, 2), c.punti[i - 1][1]) << c.tipo << " " << i;
        }
    }
}

TEST_F(Carte, PreviewGeometry) {
    const double W = 300, H = 200;
    DatiSuperficie d;
    d.MyPos = 100;
    d.MyNeg = -50;
    Anteprima a = SuperficieSnervamentoPlotta(d, W, H);
    ASSERT_EQ(a.assi.size(), 2u);
    // The origin is the centre of the box and the axes reach 0.45 of each side: 0.45 x 300 = 135
    // and 0.45 x 200 = 90.
    EXPECT_DOUBLE_EQ(a.assi[0].x1, -135);
    EXPECT_DOUBLE_EQ(a.assi[1].y2, 90);
    ASSERT_EQ(a.superficie.size(), 2u);
    // The larger moment, 100, takes 0.4 of the height; -50 follows on the same scale and lands at
    // -0.2 of it. With moments only, the surface is two horizontal lines.
    EXPECT_DOUBLE_EQ(a.superficie[0].y1, 0.4 * H);
    EXPECT_DOUBLE_EQ(a.superficie[1].y1, -0.2 * H);
    EXPECT_DOUBLE_EQ(a.superficie[0].x1, -0.35 * W);
    EXPECT_DOUBLE_EQ(a.superficie[0].x2, 0.35 * W);
    // Every moment 0: the axes only (no division by zero).
    d = {};
    d.tipo = 2;
    d.Nyt = 10;
    a = SuperficieSnervamentoPlotta(d, W, H);
    EXPECT_EQ(a.assi.size(), 2u);
    EXPECT_TRUE(a.superficie.empty());
    // Kind 3: N and M scaled each to 0.4 of the box; the polygon is closed.
    d = {};
    d.tipo = 3;
    d.MyPos = 100;
    d.MyNeg = -50;
    d.Nyt = 1000;
    d.Nyc = -2000;
    d.MsuMyPosA = d.PsuPycA = d.MsuMyNegB = d.PsuPycB = 0.5;
    a = SuperficieSnervamentoPlotta(d, W, H);
    ASSERT_EQ(a.superficie.size(), 6u);
    EXPECT_DOUBLE_EQ(a.superficie[0].x1, 0);
    EXPECT_DOUBLE_EQ(a.superficie[0].y1, 80);      // 100 x 0.4H / 100
    EXPECT_DOUBLE_EQ(a.superficie[0].x2, 60);      // 1000 x 0.4W / 2000
    // Both forces share one scale, set by the larger magnitude: -2000 x 120 / 2000 = -120. Six
    // points make six segments, the last one running back to the first point.
    EXPECT_DOUBLE_EQ(a.superficie[4].x1, -120);    // Nyc
    EXPECT_DOUBLE_EQ(a.superficie[5].x2, a.superficie[0].x1);
    EXPECT_DOUBLE_EQ(a.superficie[5].y2, a.superficie[0].y1);
}

TEST_F(Carte, LettersInEveryBoxReadAsZero) {
    p.SezioneNL = true;
    // Kind 2, so that OK writes forces and ratios as well; kind 1 would leave them alone. The Pyc
    // of 5 makes sure the unreadable text replaces the stored value instead of bringing it back.
    p.YieldSrf = 2;
    p.Pyc = 5;
    CartaTrave c;
    c.NonLinBeamMostra(p, 0);
    c.fy.testo = QStringLiteral("abc");
    for (int i = 5; i <= 12; ++i) c.text[i].testo = QStringLiteral("x");
    c.young.testo = QStringLiteral("?");
    for (auto& r : c.rigidi) r.testo = QStringLiteral("--");
    const DatiSuperficie d = c.NonLinTxtLegge();
    EXPECT_EQ(d.MyPos, 0);
    EXPECT_EQ(d.PsuPycB, 0);
    EXPECT_TRUE(SuperficieSnervamentoPlotta(d, 100, 100).superficie.empty());
    Property q;
    c.cmdOKNL_Click(q);
    EXPECT_EQ(q.fyBeam, 0);
    EXPECT_EQ(q.My_pos, 0);
    EXPECT_EQ(q.Pyc, 0);
    EXPECT_EQ(q.PsuPycB, 0);
    EXPECT_EQ(q.Et, 0);
    EXPECT_EQ(q.yj, 0);
}

TEST_F(Carte, TrussCard) {
    struct Caso {
        const char* nome;
        double Syt, Syc;
        int acciaio;
        double fyt, fyc; // MPa as shown
    };
    // A grade is recognised only when both stresses match it: 355 with 300 in compression gives
    // index 3, Generic. Syc is stored positive and shown negative, as Pyc is on the beam card.
    const Caso casi[] = {
        {"S355 both ways", 355e6, 355e6, 2, 355, -355},
        {"other compression", 355e6, 300e6, 3, 355, -300},
        {"S235", 235e6, 235e6, 0, 235, -235},
    };
    for (const auto& k : casi) {
        SCOPED_TRACE(k.nome);
        Property q;
        q.tipo = 1;
        q.SezioneNL = true;
        q.Area = 2e-3;
        q.Syt = k.Syt;
        q.Syc = k.Syc;
        q.BuckCode = 1;
        CartaTruss c;
        c.NonLinTrussMostra(q, 1);
        EXPECT_EQ(c.acciaio, k.acciaio);
        EXPECT_EQ(c.BuckCodeCorrente, 1);
        EXPECT_DOUBLE_EQ(NumeroDaTesto(c.txtTruss[1].testo), k.fyt);
        EXPECT_DOUBLE_EQ(NumeroDaTesto(c.txtTruss[2].testo), k.fyc);
        // A fy: 2e-3 m^2 x fy, in kN.
        EXPECT_DOUBLE_EQ(NumeroDaTesto(c.afyt), 2e-3 * k.fyt * 1e3);
        EXPECT_DOUBLE_EQ(NumeroDaTesto(c.afyc), 2e-3 * k.fyc * 1e3);
        Property r;
        c.cmdOKNL_Click(r);
        EXPECT_EQ(r.Syt, k.Syt);
        EXPECT_EQ(r.Syc, k.Syc);
        EXPECT_EQ(r.tipo, 1);
        EXPECT_TRUE(r.SezioneNL);
    }
    // Without data: option 0, boxes "0", labels "-"; typed values through Enter.
    Property q;
    q.Area = 1e-3;
    CartaTruss c;
    c.NonLinTrussMostra(q, 1);
    EXPECT_EQ(c.BuckCodeCorrente, 0);
    EXPECT_EQ(c.afyt, "-");
    EXPECT_EQ(c.txtTruss[2].testo, "0");
    // Set to a real grade first, so that the change to 3 after Enter can be seen.
    c.acciaio = 1;
    c.txtTruss[2].testo = QStringLiteral("-250");
    c.Invio(2);
    EXPECT_DOUBLE_EQ(NumeroDaTesto(c.afyc), -250);
    EXPECT_EQ(c.acciaio, 3);
    c.OpTipoBuck_Click(1);
    Property r;
    c.cmdOKNL_Click(r);
    // The typed -250 MPa is stored as 250e6 Pa, with the compression sign dropped.
    EXPECT_DOUBLE_EQ(r.Syc, 250e6);
    EXPECT_EQ(r.BuckCode, 1);
}

} // namespace
} // namespace brumak::test
