// Window mapping: fits to the screen, the printer and the files.
#include "AmbienteDisegno.h"
#include "MessaggiRegistrati.h"
#include "graphics/Plottaggio.h"

using namespace brumak;
using brumak::test::AmbienteDisegno;

namespace {
// 1000 x 800 pixels at 96 dpi: 15000 x 12000 twips.
class WindowMapping : public AmbienteDisegno {
protected:
    DestinazioneRegistrata schermo{1000, 800, 96};
    Plottaggio p;
    // EstremiFinestra comes before Inizializza, because the fit uses the fractions set by then.
    // With 0.1 to 0.9 the drawing area is pixels 100 to 900 across and 80 to 720 down, that is
    // 12000 x 9600 twips.
    void Schermo(float x0, float x1, float y0, float y1, bool proporzioni = true) {
        p.EstremiFinestra(0.1f, 0.1f, 0.9f, 0.9f);
        p.Inizializza(x0, x1, y0, y1, QStringLiteral("VIDEO"), &schermo, 1, proporzioni, 0);
    }
    // Left plus half the width, in user units. The same sum works for y although ScaleHeight is
    // negative there: the top is the largest y and half a negative height leads down to the
    // middle.
    double CentroX() const { return schermo.ScaleLeft() + schermo.ScaleWidth() / 2; }
    double CentroY() const { return schermo.ScaleTop() + schermo.ScaleHeight() / 2; }
};
} // namespace

TEST_F(WindowMapping, SingleNodeBecomesACentredUnitSquare) {
    Schermo(3, 3, 7, 7);
    EXPECT_EQ(p.xMin, 3);
    EXPECT_EQ(p.xMax, 4);
    EXPECT_EQ(p.yMin, 7);
    EXPECT_EQ(p.yMax, 8);
    // Drawing area 12000 x 9600 twips: the height governs, 1 unit per 9600 twips.
    EXPECT_NEAR(schermo.ScaleWidth(), 15000.0 / 9600, 1e-6);
    // Negative because the user y axis points up while the surface runs downwards from its top
    // edge.
    EXPECT_NEAR(schermo.ScaleHeight(), -12000.0 / 9600, 1e-6);
    EXPECT_NEAR(CentroX(), 3.5, 1e-6);
    EXPECT_NEAR(CentroY(), 7.5, 1e-6);
    EXPECT_EQ(p.ScalaMantieneProporzioni, 1.0f);
    EXPECT_EQ(StatoDisegno().UscitaCorrente, QStringLiteral("VIDEO"));
    EXPECT_EQ(StatoDisegno().OggettoCorrente, &schermo);
    EXPECT_EQ(StatoDisegno().RapportoScale, 1.0);
    // The tolerance is a millionth of the model's extent, here 1 / 1e6 after the widening.
    EXPECT_DOUBLE_EQ(ZeroMaxDimen, 1e-6);
}

// An extent that is zero along one axis is opened by a thousandth of the other. For the horizontal
// line that is 2 + 10 / 1000 = 2.01, so the centre lies at 2.005 and not on the line itself.
TEST_F(WindowMapping, DegenerateExtentsAreWidened) {
    // Horizontal line: yMax = yMin + length / 1000, centred vertically.
    Schermo(0, 10, 2, 2);
    EXPECT_FLOAT_EQ(p.yMax, 2.01f);
    EXPECT_NEAR(CentroY(), 2.005, 1e-5);
    EXPECT_NEAR(CentroX(), 5, 1e-5);
    // The width governs: 10 units over 12000 twips.
    EXPECT_NEAR(schermo.ScaleWidth(), 15000.0 * 10 / 12000, 1e-5);
    // Vertical line of height 8: xMax = xMin + 8 / 1000, centred horizontally.
    Schermo(1, 1, 0, 8);
    // Here the height of 8 sets the amount: 1 + 8 / 1000 = 1.008, with its middle at 1.004.
    EXPECT_FLOAT_EQ(p.xMax, 1.008f);
    EXPECT_NEAR(CentroX(), 1.004, 1e-5);
    EXPECT_NEAR(CentroY(), 4, 1e-5);
}

TEST_F(WindowMapping, ModelFillsTheDrawingArea) {
    // 12 x 9.6 has the drawing area's own ratio: exact fit, no centring move.
    Schermo(0, 12, 0, 9.6f);
    // One unit is 1000 twips, so the model's top left corner (0, 9.6) falls on the corner of the
    // drawing area, pixel (100, 80).
    EXPECT_NEAR(schermo.InPixel(0, 9.6).x(), 100, 1e-3);
    EXPECT_NEAR(schermo.InPixel(0, 9.6).y(), 80, 1e-3);
    EXPECT_NEAR(schermo.InPixel(12, 0).x(), 900, 1e-3);
    EXPECT_NEAR(schermo.InPixel(12, 0).y(), 720, 1e-3);
    // Corners of the whole surface in model units, indexed from 1: top left, bottom left, bottom
    // right, top right. The margins are a tenth of the surface, 1.5 units across and 1.2 units up
    // and down, which gives -1.5..13.5 and -1.2..10.8.
    const Vettore<float> xf = p.xFinestraPlt(), yf = p.yFinestraPlt();
    EXPECT_NEAR(xf(1), -1.5, 1e-5);
    EXPECT_NEAR(yf(1), 10.8, 1e-5);
    EXPECT_NEAR(xf(3), 13.5, 1e-5);
    EXPECT_NEAR(yf(3), -1.2, 1e-5);
    EXPECT_EQ(xf(2), xf(1));
    EXPECT_EQ(yf(2), yf(3));
    EXPECT_EQ(xf(4), xf(3));
    EXPECT_EQ(yf(4), yf(1));
}

// With kept proportions turned off, each axis fills its own side of the drawing area, so a 10 x 5
// model reaches all four edges. The ratio of the two scales, 0.625, goes into RapportoScale, from
// which arrow heads take their stretch.
TEST_F(WindowMapping, IndependentScales) {
    Schermo(0, 10, 0, 5, false);
    // x: 10 over 12000 twips; y: 5 over 9600 twips.
    EXPECT_NEAR(p.ScalaMantieneProporzioni, (5.0 / 9600) / (10.0 / 12000), 1e-6);
    EXPECT_NEAR(StatoDisegno().RapportoScale, 0.625, 1e-6);
    EXPECT_NEAR(schermo.InPixel(0, 5).x(), 100, 1e-3);
    EXPECT_NEAR(schermo.InPixel(0, 5).y(), 80, 1e-3);
    EXPECT_NEAR(schermo.InPixel(10, 0).x(), 900, 1e-3);
    EXPECT_NEAR(schermo.InPixel(10, 0).y(), 720, 1e-3);
}

// For DXF the window is the model plus a margin of 1 on each side, in y as well, although the y
// extent is just 5. The screen passed in keeps its twip scale, since no surface is fitted.
TEST_F(WindowMapping, FilesOnlyRecordTheExtents) {
    p.EstremiFinestra(0.1f, 0.1f, 0.9f, 0.9f);
    p.Inizializza(0, 10, 0, 5, QStringLiteral("DXF"), &schermo, 1, true, 0);
    const Vettore<float> xf = p.xFinestraPlt(), yf = p.yFinestraPlt();
    EXPECT_NEAR(xf(1), -1, 1e-6);
    EXPECT_NEAR(xf(3), 11, 1e-6);
    EXPECT_NEAR(yf(2), -1, 1e-6);
    EXPECT_NEAR(yf(1), 6, 1e-6);
    EXPECT_EQ(p.ScalaMantieneProporzioni, 1.0f);
    EXPECT_EQ(StatoDisegno().UscitaCorrente, QStringLiteral("DXF"));
    EXPECT_DOUBLE_EQ(ZeroMaxDimen, 10.0 / 1e6);
    EXPECT_EQ(schermo.ScaleMode(), ScalaTwips);  // untouched
}

// Ordinates are divided by 2 about the origin 4: 4 + (2 - 4) / 2 = 3 and 4 + (6 - 4) / 2 = 5. The
// undivided limits 2 and 6 are not kept in yMin and yMax.
TEST_F(WindowMapping, YOriginAndDivisor) {
    p.Inizializza(0, 10, 2, 6, QStringLiteral("DWG"), nullptr, 2, true, 4);
    EXPECT_EQ(p.yMin, 3);
    EXPECT_EQ(p.yMax, 5);
    EXPECT_EQ(StatoDisegno().YOrigine, 4);
    EXPECT_EQ(StatoDisegno().ScalaYCorrente, 2);
}

TEST_F(WindowMapping, PrinterFitIsNotCentred) {
    DestinazioneRegistrata carta(1000, 800, 96);
    // Inizializza gets a null target below, so the printer has to be installed first for the fit
    // to find it.
    InstallaStampante(&carta);
    p.EstremiFinestra(0.1f, 0.1f, 0.9f, 0.9f);
    p.Inizializza(0, 1, 0, 1, QStringLiteral("STAMPANTE"), nullptr, 1, true, 0);
    // The square starts at the drawing area's left and top edges.
    EXPECT_NEAR(carta.InPixel(0, 1).x(), 100, 1e-3);
    EXPECT_NEAR(carta.InPixel(0, 1).y(), 80, 1e-3);
    // The height governs: one unit covers 640 pixels, from 100 to 740. A centred square would run
    // from 180 to 820 instead.
    EXPECT_NEAR(carta.InPixel(1, 0).x(), 740, 1e-3);
    EXPECT_NEAR(carta.InPixel(1, 0).y(), 720, 1e-3);
}

// EstremiFinestra is not called here, so there are no margins. The 15 x 12 model at 1000 twips a
// unit covers the surface from pixel (0, 0) to (1000, 800).
TEST_F(WindowMapping, WithoutFractionsTheWholeTargetIsUsed) {
    p.Inizializza(0, 15, 0, 12, QStringLiteral("VIDEO"), &schermo, 1, true, 0);
    EXPECT_NEAR(schermo.InPixel(0, 12).x(), 0, 1e-3);
    EXPECT_NEAR(schermo.InPixel(0, 12).y(), 0, 1e-3);
    EXPECT_NEAR(schermo.InPixel(15, 0).x(), 1000, 1e-3);
    EXPECT_NEAR(schermo.InPixel(15, 0).y(), 800, 1e-3);
}

TEST_F(WindowMapping, EmptySurfaceKeepsThePreviousMapping) {
    Schermo(0, 12, 0, 9.6f);
    // Copied before the resize, because the later fit works on the same surface and would
    // otherwise leave nothing to compare with.
    const double l = schermo.ScaleLeft(), w = schermo.ScaleWidth(), h = schermo.ScaleHeight();
    schermo.Ridimensiona(0, 0);
    // A surface of no size cannot yield a scale, so this fit of a larger model must leave left,
    // width and height as the first fit set them.
    Schermo(0, 100, 0, 100);
    EXPECT_EQ(schermo.ScaleLeft(), l);
    EXPECT_EQ(schermo.ScaleWidth(), w);
    EXPECT_EQ(schermo.ScaleHeight(), h);
    // The output state is still set, and drawing does not fail.
    EXPECT_EQ(StatoDisegno().OggettoCorrente, &schermo);
    PlottaLinea(0, 0, 1, 1, 1);
}

// AdattaAfinestra needs a surface to fit. After a DXF set-up it reports one error message, which
// msg catches because it is declared before the call.
TEST_F(WindowMapping, AdaptToWindowRefusesFiles) {
    brumak::test::MessaggiRegistrati msg;
    p.Inizializza(0, 1, 0, 1, QStringLiteral("DXF"), nullptr, 1, true, 0);
    p.AdattaAfinestra();
    EXPECT_EQ(msg.Conta(QStringLiteral("ERRORE! Plottaggio.AdattaAfinestra - Uscita non prevista")), 1);
}

TEST_F(WindowMapping, RestoreDefaultAndWindowOutline) {
    Schermo(0, 12, 0, 9.6f);
    // Moves the output away from the screen, so that UscitaCorrente would still read DXF below if
    // RipristinaDefault did nothing.
    ImpostaUscita(5, QStringLiteral("DXF"), nullptr);
    p.RipristinaDefault();
    EXPECT_EQ(StatoDisegno().UscitaCorrente, QStringLiteral("VIDEO"));
    EXPECT_EQ(StatoDisegno().OggettoCorrente, &schermo);
    EXPECT_EQ(StatoDisegno().ScalaYCorrente, 1);
    p.PlottaFinestra();
    ASSERT_EQ(schermo.Chiamate.size(), 1u);
    // Window -1.5..13.5 by -1.2..10.8: right side in by 15/1000, bottom up by 12/500.
    const auto& v = schermo.Chiamate[0].valori;
    // The values are x, y pairs starting at the bottom left corner: v[2] is the x of the bottom
    // right corner and v[5] the y of the third, top corner. The left and top sides stay exactly on
    // the window's edge.
    EXPECT_NEAR(v[0], -1.5, 1e-5);
    EXPECT_NEAR(v[1], -1.2 + 0.024, 1e-5);
    EXPECT_NEAR(v[2], 13.5 - 0.015, 1e-5);
    EXPECT_NEAR(v[5], 10.8, 1e-5);
}

// Compares addresses: both calls have to return a reference to one object, since a copy would lose
// the extents set through the other.
TEST_F(WindowMapping, CurrentInstanceIsShared) {
    EXPECT_EQ(&PlottaggioCorrente(), &PlottaggioCorrente());
}
