// Crosses, rectangles, fills, arrow heads and force arrows.
#include "AmbienteDisegno.h"
#include "graphics/Simboli.h"
#include "graphics/Trasformazioni.h"

#include <cmath>

using namespace brumak;
using brumak::test::AmbienteDisegno;

namespace {
class Symbols : public AmbienteDisegno {
protected:
    // Every test starts on the recorder with a scale ratio of 1, so arrow heads come out
    // unstretched unless a test changes the state.
    void SetUp() override {
        AmbienteDisegno::SetUp();
        SulRegistratore();
        ImpostaRapportoScale(1);
    }
};

// Compares a flat list of x, y pairs. The size check protects the indexing in the loop, and when
// it fails it leaves this helper but not the calling test.
void AttesiPunti(const std::vector<double>& v, const std::vector<double>& attesi, double tol = 1e-6) {
    ASSERT_EQ(v.size(), attesi.size());
    for (std::size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(v[i], attesi[i], tol) << "value " << i;
}
} // namespace

TEST_F(Symbols, ArrowHeadShapeRotationAndStretch) {
    struct Caso { double angolo, rapporto, scalaY; std::vector<double> xy; };
    const double pi = 3.14159265358979;
    // At angle 0 the tip is at the bottom, with the base two sizes above it and half a size to
    // each side. Angles turn the head anticlockwise: at pi / 2 the base corner (0.5, 2) goes to
    // (-2, 0.5). A stretch of 0.5 x -2 = -1 flips the base to y = -2.
    const Caso casi[] = {
        {0, 1, 1, {0, 0, 0.5, 2, -0.5, 2}},
        {pi, 1, 1, {0, 0, -0.5, -2, 0.5, -2}},
        {0, 2, 1, {0, 0, 0.5, 4, -0.5, 4}},
        {0, 0.5, -2, {0, 0, 0.5, -2, -0.5, -2}},  // stretch = RapportoScale * ScalaYCorrente
        {pi / 2, 1, 1, {0, 0, -2, 0.5, -2, -0.5}},
    };
    for (const Caso& c : casi) {
        // Both factors are shared state and are set for every case, so no case inherits the
        // stretch of the one before it.
        ImpostaRapportoScale(c.rapporto);
        StatoDisegno().ScalaYCorrente = c.scalaY;
        Vettore<double> xP, yP;
        PuntaFreccia(0, 0, 1, c.angolo, xP, yP);
        AttesiPunti({xP(1), yP(1), xP(2), yP(2), xP(3), yP(3)}, c.xy);
    }
}

TEST_F(Symbols, VerticalArrowWithHeadAtItsEnd) {
    // theta = polar angle of (0, -10) = 3pi/2, head angle pi: tip (0, 10), base at y = 8.
    PlottaFreccia(2, 0, 0, 1, 0.3, 5.0, Vettore<double>{0, 0}, Vettore<double>{0, 10}, 1, QString(), true);
    ASSERT_EQ(reg.Chiamate.size(), 2u);
    EXPECT_EQ(reg.Chiamate[0].nome, QStringLiteral("Polilinea"));
    AttesiPunti(reg.Chiamate[0].valori, {0, 0, 0, 10});
    EXPECT_EQ(reg.Chiamate[1].nome, QStringLiteral("PolilineaChiusa"));
    // Turned by pi, the base corner (0.5, 2) becomes (-0.5, -2), and adding the tip (0, 10) gives
    // (-0.5, 8).
    AttesiPunti(reg.Chiamate[1].valori, {0, 10, -0.5, 8, 0.5, 8});
}

TEST_F(Symbols, ScaledArrowPutsHeadAndTextAtTheShortenedEnd) {
    // The first 2 puts the head at end 2 and the second puts the text there; a 0 in second place
    // means no text. The fourth argument divides the length: 10 / 2 = 5, measured from end 1,
    // which stays fixed.
    PlottaFreccia(2, 2, 0, 2, 0.3, 7.0, Vettore<double>{0, 10}, Vettore<double>{0, 0}, 1, QStringLiteral(" kN"),
                  true);
    ASSERT_EQ(reg.Chiamate.size(), 3u);
    AttesiPunti(reg.Chiamate[0].valori, {0, 0, 5, 0});
    // Head pointing along +x with its tip at (5, 0).
    AttesiPunti(reg.Chiamate[1].valori, {5, 0, 3, 0.5, 3, -0.5});
    EXPECT_EQ(reg.Chiamate[2].nome, QStringLiteral("Testo"));
    AttesiPunti(reg.Chiamate[2].valori, {5, 0, 0.3});
    EXPECT_EQ(reg.Chiamate[2].testo, QStringLiteral("7 kN"));
}

TEST_F(Symbols, ArrowThreshold) {
    // An arrow is drawn when the absolute value exceeds the threshold in the third place. Equality
    // is not enough: 0 against 0 and 2 against 2 both draw nothing, while -3 against 2 is drawn
    // and keeps its sign in the text.
    PlottaFreccia(1, 1, 0, 1, 0.3, 0.0, Vettore<double>{0, 10}, Vettore<double>{0, 0}, 1, QString(), true);
    PlottaFreccia(1, 1, 2, 1, 0.3, 2.0, Vettore<double>{0, 10}, Vettore<double>{0, 0}, 1, QString(), true);
    EXPECT_TRUE(reg.Chiamate.empty());
    PlottaFreccia(1, 1, 2, 1, 0.3, -3.0, Vettore<double>{0, 10}, Vettore<double>{0, 0}, 1, QStringLiteral(" kN"),
                  true);
    ASSERT_EQ(reg.Conta(QStringLiteral("Testo")), 1);
    EXPECT_EQ(reg.DiTipo(QStringLiteral("Testo"))[0].testo, QStringLiteral("-3 kN"));
    // A value given as text counts as its number.
    reg.Chiamate.clear();
    // Read as the number 1.5, the text is below the threshold of 2, so nothing is drawn.
    PlottaFreccia(1, 1, 2, 1, 0.3, "1.5", Vettore<double>{0, 10}, Vettore<double>{0, 0}, 1, QString(), true);
    EXPECT_TRUE(reg.Chiamate.empty());
}

TEST_F(Symbols, HeadAtTheFirstEndAndGivenAngle) {
    // Head at end 1 points back to (0, 0): theta = angle of (10, 0) = 0, head angle -pi/2.
    PlottaFreccia(1, 0, 0, 1, 0.3, 1.0, Vettore<double>{0, 10}, Vettore<double>{0, 0}, 1, QString(), true);
    AttesiPunti(reg.Chiamate[1].valori, {0, 0, 2, -0.5, 2, 0.5});
    reg.Chiamate.clear();
    // The last argument replaces the angle worked out from the shaft. With 0 the base goes above
    // the tip, across the shaft, instead of lying along it. The two null pointers mean that no
    // ready-made head is given.
    PlottaFreccia(1, 0, 0, 1, 0.3, 1.0, Vettore<double>{0, 10}, Vettore<double>{0, 0}, 1, QString(), true, nullptr,
                  nullptr, 0.0);
    AttesiPunti(reg.Chiamate[1].valori, {0, 0, 0.5, 2, -0.5, 2});
    // At end 2 the given angle is not used: the head lies along the shaft.
    reg.Chiamate.clear();
    PlottaFreccia(2, 0, 0, 1, 0.3, 1.0, Vettore<double>{0, 10}, Vettore<double>{0, 0}, 1, QString(), true, nullptr,
                  nullptr, 0.0);
    AttesiPunti(reg.Chiamate[1].valori, {10, 0, 8, 0.5, 8, -0.5});
}

TEST_F(Symbols, ReadyMadeHeadFromSegment) {
    Vettore<double> dx, dy;
    // Gives the corners as offsets from the tip, so the first pair is (0, 0) although the segment
    // ends at (0, 10). Nothing is drawn by this call.
    PuntaFrecciaSegmento(2, 0, 0, 1, 0, 4.0, Vettore<double>{0, 0}, Vettore<double>{0, 10}, 1, dx, dy);
    AttesiPunti({dx(1), dy(1), dx(2), dy(2), dx(3), dy(3)}, {0, 0, -0.5, -2, 0.5, -2});
    // The same head drawn from the offsets at another arrow's end.
    PlottaFreccia(2, 0, 0, 1, 0, 4.0, Vettore<double>{3, 3}, Vettore<double>{0, 10}, 1, QString(), true, &dx, &dy);
    // The offsets are added to the new end point: (3, 10) + (-0.5, -2) = (2.5, 8).
    AttesiPunti(reg.Chiamate[1].valori, {3, 10, 2.5, 8, 3.5, 8});
}

TEST_F(Symbols, CrossAndRectangles) {
    PlottaCroce(1, 2, 0.5, 1);
    // The last argument divides the ordinates, so a height of 1 with a divisor of 2 is drawn as
    // 0.5. The width is left alone.
    PlottaRettangolo(0, 0, 2, 1, 2);
    Vettore<double> M, Minv;
    MatriceRotoTraslazione(0, 0, 0, M, Minv);
    M(3) = 10;  // shifts x by 10
    PlottaRettangoloTrasformato(0, 0, 2, 1, M);
    ASSERT_EQ(reg.Chiamate.size(), 4u);
    // The cross is two separate calls, the horizontal arm and then the vertical one, each reaching
    // 0.5 from the centre (1, 2).
    AttesiPunti(reg.Chiamate[0].valori, {0.5, 2, 1.5, 2});
    AttesiPunti(reg.Chiamate[1].valori, {1, 1.5, 1, 2.5});
    AttesiPunti(reg.Chiamate[2].valori, {0, 0, 2, 0, 2, 0.5, 0, 0.5});
    AttesiPunti(reg.Chiamate[3].valori, {10, 0, 12, 0, 12, 1, 10, 1});
}

// The screen has a filled box of its own, so a single call with two opposite corners is enough and
// no hatch lines are recorded.
TEST_F(Symbols, FilledRectangleOnScreenIsABox) {
    ImpostaColore(1);
    RettangoloPieno(0, 0, 2, 1);
    ASSERT_EQ(reg.Chiamate.size(), 1u);
    EXPECT_EQ(reg.Chiamate[0].nome, QStringLiteral("BoxPieno"));
    EXPECT_EQ(reg.Chiamate[0].colore, 0xFF);
    AttesiPunti(reg.Chiamate[0].valori, {0, 0, 2, 1});
}

TEST_F(Symbols, FilledRectangleOnPaperIsTwoHatchedTriangles) {
    DestinazioneRegistrata carta;
    // The output is chosen with a null target, so the drawing reaches carta through the installed
    // printer.
    InstallaStampante(&carta);
    ImpostaUscita(1, QStringLiteral("STAMPANTE"), nullptr);
    RettangoloPieno(0, 0, 2, 1);
    const auto contorni = carta.DiTipo(QStringLiteral("PolilineaChiusa"));
    ASSERT_EQ(contorni.size(), 2u);
    // The rectangle is cut along the diagonal from (0, 0) to (2, 1), and both triangles share it.
    // Each is filled with 19 lines, which makes 38.
    AttesiPunti(contorni[0].valori, {0, 0, 2, 0, 2, 1});
    AttesiPunti(contorni[1].valori, {0, 0, 2, 1, 0, 1});
    EXPECT_EQ(carta.Conta(QStringLiteral("Linea")), 2 * 19);
}

TEST_F(Symbols, FilledPolygonOnScreenUsesPixelLines) {
    // 100 x 80 pixels showing x 0..10, y 0..8 (y upwards).
    DestinazioneRegistrata s(100, 80, 96);
    // The scale is set by hand to 10 pixels a unit on both axes. Top 8 with height -8 makes y grow
    // upwards, so y = 6 falls on pixel row (8 - 6) x 10 = 20.
    s.ImpostaScaleLeft(0);
    s.ImpostaScaleTop(8);
    s.ImpostaScaleWidth(10);
    s.ImpostaScaleHeight(-8);
    s.DrawWidth = 4;
    ImpostaUscita(1, QStringLiteral("VIDEO"), &s);
    // Square from (2, 2) to (6, 6): pixels x 20..60, y 20..60.
    RiempiPoligono(4, Vettore<double>{2, 6, 6, 2}, Vettore<double>{2, 2, 6, 6});
    const auto linee = s.DiTipo(QStringLiteral("Linea"));
    ASSERT_EQ(linee.size(), 39u);  // 40 strips of one pixel
    for (std::size_t k = 0; k < linee.size(); ++k) {
        // The recorded values are pixels, not user units, so the fill runs in a pixel scale. Its
        // lines lie one pixel apart on rows 21 to 59, the 39 inner boundaries of 40 strips.
        EXPECT_NEAR(linee[k].valori[1], 21 + k, 1e-4);
        EXPECT_NEAR(std::min(linee[k].valori[0], linee[k].valori[2]), 20, 1e-4);
        EXPECT_NEAR(std::max(linee[k].valori[0], linee[k].valori[2]), 60, 1e-4);
        EXPECT_EQ(linee[k].spessore, 1);
    }
    // The user scale has to come back exactly after the fill, or later figures would be placed in
    // pixels. The line width does not come back: it stays at 1, not at the 4 set above.
    EXPECT_EQ(s.ScaleMode(), ScalaUtente);
    EXPECT_EQ(s.ScaleLeft(), 0);
    EXPECT_EQ(s.ScaleTop(), 8);
    EXPECT_EQ(s.ScaleWidth(), 10);
    EXPECT_EQ(s.ScaleHeight(), -8);
    EXPECT_EQ(s.DrawWidth, 1);
}

TEST_F(Symbols, FilledPolygonElsewhereIsAHundredStrips) {
    ImpostaUscita(1, QStringLiteral("STAMPANTE"), nullptr);
    InstallaStampante(&reg);
    // Away from the screen the number of strips is fixed and does not follow the pixels: 100
    // strips have 99 inner boundaries.
    RiempiPoligono(4, Vettore<double>{0, 1, 1, 0}, Vettore<double>{0, 0, 1, 1});
    EXPECT_EQ(reg.Conta(QStringLiteral("Linea")), 99);
}
