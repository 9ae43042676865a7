#include "model/Poligono.h"

#include "PoligoniProva.h"
#include "graphics/DestinazioneRegistrata.h"
#include "graphics/Disegno.h"
#include "graphics/Geometria.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace brumak;
using brumak::test::Da;
using brumak::test::Relativo;

namespace {

const double Pi = 3.14159265358979;

// Regular n-gon of radius R about (xc, yc), first vertex at the top,
// clockwise (or counter-clockwise).
std::vector<std::pair<double, double>> Anello(int n, double R, double xc = 0, double yc = 0, bool antiorario = false) {
    std::vector<std::pair<double, double>> v;
    for (int k = 0; k < n; ++k) {
        const double a = Pi / 2 + (antiorario ? 1 : -1) * 2 * Pi * k / n;
        v.emplace_back(xc + R * std::cos(a), yc + R * std::sin(a));
    }
    return v;
}

// A hollow outline as one polygon: outer ring, its first vertex again, the
// inner ring (given in the opposite sense), its first vertex again.
Poligono Cavo(std::vector<std::pair<double, double>> esterno, const std::vector<std::pair<double, double>>& interno) {
    std::vector<std::pair<double, double>> v = esterno;
    v.push_back(esterno.front());
    v.insert(v.end(), interno.begin(), interno.end());
    v.push_back(interno.front());
    return Da(v);
}

// Outer square 4 x 4 counter-clockwise, hole 2 x 2 clockwise, both about the
// origin; the bridge joins the lower-left corners.
Poligono QuadratoCavo() {
    return Cavo({{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}, {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}});
}

struct Somme {
    double area = 0, Sx = 0, Sy = 0;
};

// Walks the strips from the top with the neutral axis below them all: the
// whole area and its first moments about the origin.
Somme SommeStrisce(const Poligono& p, double yNeut = 1e30) {
    Somme s;
    double y = 0;
    for (int i = 1; i <= p.nRettangolini_; ++i) {
        const double yP = y;
        double yPm = y, YGI = 0, Mx = 0, My = 0;
        s.area += p.RettangolinoArea(y, yNeut, yP, YGI, i);
        p.RettangolinoMomenti(yPm, yNeut, yP, YGI, i, Mx, My, 0, 0);
        s.Sx += Mx;
        s.Sy += My;
    }
    return s;
}

} // namespace

TEST(PoligonoStrisce, RectangleInFourStrips) {
    Poligono p = Da({{-1, -2}, {1, -2}, {1, 2}, {-1, 2}});
    float h = 0, b = 0, yMax = 0;
    p.DiscretizzaPoligono(4, h, b, yMax);
    EXPECT_FLOAT_EQ(yMax, 2);
    EXPECT_FLOAT_EQ(h, 4);
    EXPECT_FLOAT_EQ(b, 2);
    ASSERT_EQ(p.nRettangolini_, 4);
    EXPECT_DOUBLE_EQ(p.AltezzaRettangolini(), 1);
    const float centri[] = {1.5f, 0.5f, -0.5f, -1.5f};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_FLOAT_EQ(p.AltezzaRettangolino(i), 1) << i;
        EXPECT_FLOAT_EQ(p.yRettangolino(i), centri[i - 1]) << i;
        ASSERT_EQ(p.nPezzi(i), 1) << i;
        EXPECT_FLOAT_EQ(p.LarghezzaPezzo(i, 1), 2) << i;
        EXPECT_FLOAT_EQ(p.xPezzo(i, 1), 0) << i;
    }
}

TEST(PoligonoStrisce, RectangularFormulasOnlyMeasureTheExtents) {
    Poligono p = Da({{-1, -2}, {1, -2}, {1, 2}, {-1, 2}});
    float h = 0, b = 0, yMax = 0;
    p.DiscretizzaPoligono(4, h, b, yMax);
    // Another outline, measured only: the strips of the first stay.
    p.Coordinate(Vettore<double>{0, 3, 3, 0}, Vettore<double>{0, 0, 5, 5}, 4);
    p.DiscretizzaPoligono(7, h, b, yMax, 0, Vettore<double>(), true);
    EXPECT_FLOAT_EQ(yMax, 5);
    EXPECT_FLOAT_EQ(h, 5);
    EXPECT_FLOAT_EQ(b, 3);
    EXPECT_EQ(p.nRettangolini_, 4);
    EXPECT_DOUBLE_EQ(p.AltezzaRettangolini(), 1);
    EXPECT_FLOAT_EQ(p.yRettangolino(1), 1.5f);
    EXPECT_FLOAT_EQ(p.LarghezzaPezzo(4, 1), 2);
}

TEST(PoligonoStrisce, StripsSumToAreaAndFirstMoments) {
    // Closed forms: a regular n-gon of radius R has area n/2·R²·sin(2π/n),
    // and a shape symmetric about (xc, yc) has first moments A·yc and A·xc.
    auto areaAnello = [](int n, double R) { return n / 2.0 * R * R * std::sin(2 * Pi / n); };
    struct Caso {
        std::string nome;
        Poligono p;
        int strisce;
        double area, xc, yc;
        double tol;   // the strips take the width at their centre line
    };
    const std::vector<Caso> casi = {
        {"rectangle", Da({{1, 1}, {4, 1}, {4, 3}, {1, 3}}), 5, 6, 2.5, 2, 1e-6},
        // Its kinks lie on strip boundaries, so the centre widths are exact.
        {"diamond", Da({{1, 2}, {2, 3}, {1, 4}, {0, 3}}), 4, 2, 1, 3, 1e-6},
        // An odd count puts the middle centre line through the side vertices.
        {"16-gon", Da(Anello(16, 2, 0.5, 2)), 2001, areaAnello(16, 2), 0.5, 2, 1e-5},
        {"hollow square", QuadratoCavo(), 40, 12, 0, 0, 1e-6},
        {"hollow 32-gon", Cavo(Anello(32, 2, 0, 1), Anello(32, 1, 0, 1, true)), 1001, areaAnello(32, 2) - areaAnello(32, 1),
         0, 1, 1e-5},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        Poligono p = k.p;
        float h = 0, b = 0, yMax = 0;
        p.DiscretizzaPoligono(k.strisce, h, b, yMax);
        ASSERT_EQ(p.nRettangolini_, k.strisce);
        const Somme s = SommeStrisce(p);
        EXPECT_TRUE(Relativo(k.area, s.area, k.tol));
        if (k.yc != 0) EXPECT_TRUE(Relativo(k.area * k.yc, s.Sx, k.tol));
        else EXPECT_NEAR(s.Sx, 0, k.tol * k.area);
        if (k.xc != 0) EXPECT_TRUE(Relativo(k.area * k.xc, s.Sy, k.tol));
        else EXPECT_NEAR(s.Sy, 0, k.tol * k.area);
    }
}

TEST(PoligonoStrisce, CentreLineThroughVerticesKeepsTheWholeWidth) {
    // Diamond in three strips: the middle centre line runs through the two
    // side vertices, where the width is the full diagonal.
    Poligono p = Da({{1, 2}, {2, 3}, {1, 4}, {0, 3}});
    float h = 0, b = 0, yMax = 0;
    p.DiscretizzaPoligono(3, h, b, yMax);
    ASSERT_EQ(p.nPezzi(2), 1);
    EXPECT_FLOAT_EQ(p.yRettangolino(2), 3);
    EXPECT_NEAR(p.LarghezzaPezzo(2, 1), 2, 1e-6);
    EXPECT_NEAR(p.xPezzo(2, 1), 1, 1e-6);
}

TEST(PoligonoStrisce, HollowSectionStripsSkipTheHole) {
    Poligono p = QuadratoCavo();
    float h = 0, b = 0, yMax = 0;
    p.DiscretizzaPoligono(4, h, b, yMax);
    // Strips 2 and 3 cross the hole: the two walls, 1 wide each.
    for (int i : {2, 3}) {
        ASSERT_EQ(p.nPezzi(i), 2) << i;
        EXPECT_FLOAT_EQ(p.LarghezzaPezzo(i, 1), 1) << i;
        EXPECT_FLOAT_EQ(p.xPezzo(i, 1), -1.5f) << i;
        EXPECT_FLOAT_EQ(p.LarghezzaPezzo(i, 2), 1) << i;
        EXPECT_FLOAT_EQ(p.xPezzo(i, 2), 1.5f) << i;
    }
    // Strips 1 and 4 are solid; the bridge may split one but not shorten it.
    for (int i : {1, 4}) {
        double larghezza = 0;
        for (int j = 1; j <= p.nPezzi(i); ++j) larghezza += p.LarghezzaPezzo(i, j);
        EXPECT_FLOAT_EQ(float(larghezza), 4) << i;
    }
}

TEST(PoligonoStrisce, ManyPiecesInOneStrip) {
    // A comb of 21 teeth 0.5 wide on a base 20.5 x 1: the upper strip has 21 pieces.
    std::vector<std::pair<double, double>> v = {{0, 0}, {20.5, 0}};
    for (int k = 20; k >= 0; --k) {
        v.push_back({k + 0.5, 2});
        v.push_back({k, 2});
        if (k > 0) {
            v.push_back({k, 1});
            v.push_back({k - 0.5, 1});
        }
    }
    Poligono p = Da(v);
    float h = 0, b = 0, yMax = 0;
    p.DiscretizzaPoligono(2, h, b, yMax);
    ASSERT_EQ(p.nPezzi(1), 21);
    for (int j = 1; j <= 21; ++j) {
        EXPECT_FLOAT_EQ(p.LarghezzaPezzo(1, j), 0.5f) << j;
        EXPECT_FLOAT_EQ(p.xPezzo(1, j), j - 0.75f) << j;
    }
    ASSERT_EQ(p.nPezzi(2), 1);
    EXPECT_TRUE(Relativo(20.5 + 21 * 0.5, SommeStrisce(p).area, 1e-6));
}

TEST(PoligonoStrisce, NoStripsAskedOrNoOutline) {
    Poligono p = Da({{-1, -2}, {1, -2}, {1, 2}, {-1, 2}});
    float h = 0, b = 0, yMax = 0;
    p.DiscretizzaPoligono(0, h, b, yMax);
    EXPECT_EQ(p.nRettangolini_, 0);
    EXPECT_FLOAT_EQ(h, 4);
    Poligono vuoto;
    vuoto.DiscretizzaPoligono(5, h, b, yMax);
    EXPECT_EQ(vuoto.nRettangolini_, 0);
    EXPECT_FLOAT_EQ(h, 0);
    EXPECT_FLOAT_EQ(b, 0);
    EXPECT_DOUBLE_EQ(SommeStrisce(vuoto).area, 0);
}

TEST(PoligonoStrisce, CircleStripsAreTheInscribedPolygon) {
    // Two strips of the unit circle: heights and mean chords of 1.
    Poligono p = Da({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
    float h = 0, b = 0, yMax = 0;
    p.DiscretizzaPoligono(2, h, b, yMax);
    p.DiscretizzaCerchio(2, Vettore<double>{1});
    EXPECT_NEAR(p.AltezzaRettangolino(1), 1, 1e-6);
    EXPECT_NEAR(p.LarghezzaPezzo(1, 1), 1, 1e-6);
    EXPECT_NEAR(p.yRettangolino(1), 0.5, 1e-6);
    EXPECT_NEAR(p.AltezzaRettangolino(2), 1, 1e-6);
    EXPECT_NEAR(p.LarghezzaPezzo(2, 1), 1, 1e-6);
    EXPECT_NEAR(p.yRettangolino(2), -0.5, 1e-6);

    // Each strip is a trapezoid between chords at angles spaced π/n, so the
    // strips make up the inscribed regular 2n-gon: area n·R²·sin(π/n).
    const int n = 30;
    const double R = 0.3;
    p.DiscretizzaPoligono(n, h, b, yMax);
    p.DiscretizzaCerchio(n, Vettore<double>{R});
    double area = 0, Sx = 0;
    for (int i = 1; i <= n; ++i) {
        ASSERT_EQ(p.nPezzi(i), 1);
        EXPECT_FLOAT_EQ(p.xPezzo(i, 1), 0);
        area += p.AltezzaRettangolino(i) * p.LarghezzaPezzo(i, 1);
        Sx += p.AltezzaRettangolino(i) * p.LarghezzaPezzo(i, 1) * p.yRettangolino(i);
    }
    EXPECT_TRUE(Relativo(n * R * R * std::sin(Pi / n), area, 1e-5));
    EXPECT_NEAR(Sx, 0, 1e-6 * R * R * R);
    EXPECT_EQ(p.nRettangolini_, n);

    // More strips than the arrays hold: they grow, the count stays.
    p.DiscretizzaCerchio(2 * n, Vettore<double>{R});
    EXPECT_EQ(p.nRettangolini_, n);
    EXPECT_NEAR(p.yRettangolino(2 * n), -R + p.AltezzaRettangolino(2 * n) / 2, 1e-6);
}

TEST(PoligonoStrisce, PartOfAStripDownToTheNeutralAxis) {
    Poligono p = Da({{-1, -2}, {1, -2}, {1, 2}, {-1, 2}});
    float h = 0, b = 0, yMax = 0;
    p.DiscretizzaPoligono(4, h, b, yMax);
    double y = 0, YGI = 0;
    EXPECT_DOUBLE_EQ(p.RettangolinoArea(y, 0.4, 0, YGI, 1), 0.8);
    EXPECT_DOUBLE_EQ(y, 0.4);
    EXPECT_DOUBLE_EQ(YGI, 0.2);

    // Down to 1.5 below the top: the area above the axis is b·1.5.
    EXPECT_TRUE(Relativo(3, SommeStrisce(p, 1.5).area));

    // Moments of a part: its area at the strip's centre level and at each piece's middle.
    y = 1;
    double Mx = 0, My = 0;
    p.RettangolinoMomenti(y, 1.5, 1, YGI, 2, Mx, My, -1, 0.5);
    EXPECT_DOUBLE_EQ(y, 1.5);
    EXPECT_DOUBLE_EQ(YGI, 1.25);
    EXPECT_DOUBLE_EQ(Mx, (0.5 - 0.5) * 1.0);
    EXPECT_DOUBLE_EQ(My, (0 + 1) * 1.0);
}

TEST(PoligonoStrisce, StripsDrawnThroughTheMatrix) {
    AzzeraStatoDisegno();
    ImpostaZeroMaxDimen(1e-6);
    DestinazioneRegistrata reg;
    ImpostaUscita(1, "VIDEO", &reg);
    Poligono p = QuadratoCavo();
    float h = 0, b = 0, yMax = 0;
    p.DiscretizzaPoligono(4, h, b, yMax);
    reg.DrawWidth = 3;
    // Moved by (10, 20).
    p.PlottaRettangolini(Vettore<double>{1, 0, 10, 0, 1, 20});
    int pezzi = 0;
    for (int i = 1; i <= 4; ++i) pezzi += p.nPezzi(i);
    const auto r = reg.DiTipo("PolilineaChiusa");
    ASSERT_EQ(int(r.size()), pezzi);
    EXPECT_EQ(r.front().spessore, 1);
    // Strip 2, left wall: x -2..-1, y 0..1, moved.
    const auto& muro = r[1];
    ASSERT_EQ(muro.valori.size(), 8u);
    const std::vector<double> atteso = {8, 20, 9, 20, 9, 21, 8, 21};
    for (size_t k = 0; k < 8; ++k) EXPECT_NEAR(muro.valori[k], atteso[k], 1e-6) << k;
    AzzeraStatoDisegno();
}
