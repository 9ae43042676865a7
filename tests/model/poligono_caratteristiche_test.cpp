// Section characteristics of outlines, checked against closed forms derived
// by hand (rectangles, hollow rectangles, regular polygons, an L).

#include "PoligoniProva.h"
#include "model/Poligono.h"

#include "MessaggiRegistrati.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

using namespace brumak;

using test::Da;
using test::Rettangolo;
using test::Relativo;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Second moment about the centroidal axis at angle t (from x), from the central moments.
double MomentoAlAngolo(const Poligono& p, double t) {
    return (p.jota_xG + p.jota_yG) / 2 + (p.jota_xG - p.jota_yG) / 2 * std::cos(2 * t) - p.jota_xyG * std::sin(2 * t);
}

} // namespace

TEST(PoligonoCaratteristiche, SquareOfSide2AnyOrientation) {
    for (bool antiorario : {true, false}) {
        SCOPED_TRACE(antiorario ? "counter-clockwise" : "clockwise");
        Poligono p = antiorario ? Da({{0, 0}, {2, 0}, {2, 2}, {0, 2}}) : Da({{0, 2}, {2, 2}, {2, 0}, {0, 0}});
        p.AreaCalcola();
        EXPECT_EQ(p.NumerazioneVerticiAntioraria, antiorario);
        p.CaratteristicheStatiche();
        EXPECT_DOUBLE_EQ(p.Area, 4);
        EXPECT_DOUBLE_EQ(p.xG, 1);
        EXPECT_DOUBLE_EQ(p.yG, 1);
        EXPECT_DOUBLE_EQ(p.stat_x, 4);
        EXPECT_DOUBLE_EQ(p.stat_y, 4);
        EXPECT_DOUBLE_EQ(p.jota_x, 16.0 / 3);
        EXPECT_DOUBLE_EQ(p.jota_y, 16.0 / 3);
        EXPECT_DOUBLE_EQ(p.jota_xy, 4);
        EXPECT_DOUBLE_EQ(p.jota_xG, 4.0 / 3);
        EXPECT_DOUBLE_EQ(p.jota_yG, 4.0 / 3);
        EXPECT_NEAR(p.jota_xyG, 0, 1e-14);
        EXPECT_DOUBLE_EQ(p.jota_IG, 4.0 / 3);
        EXPECT_DOUBLE_EQ(p.jota_IIG, 4.0 / 3);
        EXPECT_DOUBLE_EQ(p.AngoloJotaI, 0);
        EXPECT_DOUBLE_EQ(p.AngoloJotaII, 1.570796326794895);
        for (double w : {p.WxSuperiore, p.WxInferiore, p.WyDestra, p.WySinistra}) EXPECT_DOUBLE_EQ(w, 4.0 / 3);
        EXPECT_DOUBLE_EQ(p.iX, std::sqrt(1.0 / 3));
        EXPECT_DOUBLE_EQ(p.iY, std::sqrt(1.0 / 3));
        // The characteristics do not touch the orientation flag.
        EXPECT_EQ(p.NumerazioneVerticiAntioraria, antiorario);
    }
}

TEST(PoligonoCaratteristiche, RectanglesMatchClosedForms) {
    struct Caso { double b, h, x0, y0; };
    const Caso casi[] = {{2, 4, 0, 0}, {4, 2, 0, 0}, {0.3, 0.7, -1.25, 2.5}, {1e-2, 5e-2, 100, -40}, {12, 0.5, 3, 3}};
    for (const auto& c : casi) {
        SCOPED_TRACE(testing::Message() << c.b << " x " << c.h << " at " << c.x0 << ", " << c.y0);
        Poligono p = Rettangolo(c.b, c.h, c.x0, c.y0);
        p.CaratteristicheStatiche();
        const double A = c.b * c.h;
        const double Ix = c.b * c.h * c.h * c.h / 12, Iy = c.h * c.b * c.b * c.b / 12;
        EXPECT_TRUE(Relativo(A, p.Area));
        EXPECT_TRUE(Relativo(c.x0 + c.b / 2, p.xG));
        EXPECT_TRUE(Relativo(c.y0 + c.h / 2, p.yG));
        EXPECT_TRUE(Relativo(A * (c.y0 + c.h / 2), p.stat_x));
        EXPECT_TRUE(Relativo(A * (c.x0 + c.b / 2), p.stat_y));
        // The centroidal values come from differences of larger numbers when
        // the rectangle lies far from the origin: the rounding grows with
        // (distance / size)², hence the looser bound there.
        const double lontano = std::pow(std::max(std::abs(c.x0) / c.b, std::abs(c.y0) / c.h) + 1, 2);
        EXPECT_TRUE(Relativo(Ix, p.jota_xG, 1e-12 * lontano));
        EXPECT_TRUE(Relativo(Iy, p.jota_yG, 1e-12 * lontano));
        EXPECT_NEAR(p.jota_xyG, 0, 1e-12 * lontano * std::max(Ix, Iy));
        EXPECT_TRUE(Relativo(std::max(Ix, Iy), p.jota_IG, 1e-12 * lontano));
        EXPECT_TRUE(Relativo(std::min(Ix, Iy), p.jota_IIG, 1e-12 * lontano));
        EXPECT_TRUE(Relativo(c.b * c.h * c.h / 6, p.WxSuperiore, 1e-12 * lontano));
        EXPECT_TRUE(Relativo(c.b * c.h * c.h / 6, p.WxInferiore, 1e-12 * lontano));
        EXPECT_TRUE(Relativo(c.h * c.b * c.b / 6, p.WyDestra, 1e-12 * lontano));
        EXPECT_TRUE(Relativo(c.h * c.b * c.b / 6, p.WySinistra, 1e-12 * lontano));
        EXPECT_TRUE(Relativo(std::sqrt(std::max(Ix, Iy) / A), p.iX, 1e-12 * lontano));
        EXPECT_TRUE(Relativo(std::sqrt(std::min(Ix, Iy) / A), p.iY, 1e-12 * lontano));
        // The principal axes carry the principal moments.
        EXPECT_TRUE(Relativo(p.jota_IG, MomentoAlAngolo(p, p.AngoloJotaI), 1e-12 * lontano));
        EXPECT_TRUE(Relativo(p.jota_IIG, MomentoAlAngolo(p, p.AngoloJotaII), 1e-12 * lontano));
    }
}

TEST(PoligonoCaratteristiche, PrincipalAxesOfUprightAndFlatRectangles) {
    Poligono alto = Rettangolo(2, 4);
    alto.CaratteristicheStatiche();
    EXPECT_DOUBLE_EQ(alto.jota_IG, 32.0 / 3);
    EXPECT_DOUBLE_EQ(alto.AngoloJotaI, 0);
    EXPECT_DOUBLE_EQ(alto.jota_IIG, 8.0 / 3);
    EXPECT_DOUBLE_EQ(alto.AngoloJotaII, 1.570796326794895);

    Poligono basso = Rettangolo(4, 2);
    basso.CaratteristicheStatiche();
    EXPECT_DOUBLE_EQ(basso.jota_IG, 32.0 / 3);
    EXPECT_DOUBLE_EQ(basso.AngoloJotaI, -1.570796326794895);
    EXPECT_EQ(basso.AngoloJotaII, 0);
    EXPECT_DOUBLE_EQ(basso.iX, std::sqrt(32.0 / 3 / 8));
    // Bending in the frame is still about the horizontal axis.
    EXPECT_DOUBLE_EQ(basso.jota_xG, 8.0 / 3);
}

TEST(PoligonoCaratteristiche, LShapeFromTheVertexNextToTheReentrantCorner) {
    // Legs 3 x 1 and 1 x 2: by hand Ix(base) = 1 + 26/3, Ixy(origin) = 9/4 + 2.
    Poligono p = Da({{3, 1}, {1, 1}, {1, 3}, {0, 3}, {0, 0}, {3, 0}});
    p.CaratteristicheStatiche();
    EXPECT_DOUBLE_EQ(p.Area, 5);
    EXPECT_DOUBLE_EQ(p.xG, 1.1);
    EXPECT_DOUBLE_EQ(p.yG, 1.1);
    const double Jx = 29.0 / 3 - 5 * 1.21, Jxy = 4.25 - 5 * 1.21;
    EXPECT_TRUE(Relativo(Jx, p.jota_xG));
    EXPECT_TRUE(Relativo(Jx, p.jota_yG));
    EXPECT_TRUE(Relativo(Jxy, p.jota_xyG));
    EXPECT_TRUE(Relativo(Jx - Jxy, p.jota_IG));
    EXPECT_TRUE(Relativo(Jx + Jxy, p.jota_IIG));
    // The strong axis is the 45-degree diagonal (taken as -135 degrees).
    EXPECT_NEAR(p.AngoloJotaI, -3 * 1.570796326794895 / 2, 1e-15);
    EXPECT_NEAR(p.AngoloJotaII, -1.570796326794895 / 2, 1e-15);
    EXPECT_TRUE(Relativo(Jx / (3 - 1.1), p.WxSuperiore));
    EXPECT_TRUE(Relativo(Jx / 1.1, p.WxInferiore));
}

TEST(PoligonoCaratteristiche, HollowRectangleAsOneOutline) {
    // Outer B x H, inner b x h centred, as outer ring + its first vertex,
    // inner ring reversed + its first vertex.
    struct Caso { double B, H, b, h; };
    for (const auto& c : {Caso{4, 6, 2, 4}, Caso{0.3, 0.5, 0.28, 0.46}, Caso{10, 1, 1, 0.5}}) {
        SCOPED_TRACE(testing::Message() << c.B << "x" << c.H << " - " << c.b << "x" << c.h);
        const double X0 = -c.B / 2, Y0 = -c.H / 2, x0 = -c.b / 2, y0 = -c.h / 2;
        Poligono p = Da({{X0, Y0}, {-X0, Y0}, {-X0, -Y0}, {X0, -Y0}, {X0, Y0},
                         {x0, y0}, {x0, -y0}, {-x0, -y0}, {-x0, y0}, {x0, y0}});
        p.CaratteristicheStatiche();
        const double Ix = (c.B * c.H * c.H * c.H - c.b * c.h * c.h * c.h) / 12;
        const double Iy = (c.H * c.B * c.B * c.B - c.h * c.b * c.b * c.b) / 12;
        EXPECT_TRUE(Relativo(c.B * c.H - c.b * c.h, p.Area));
        EXPECT_NEAR(p.xG, 0, 1e-15);
        EXPECT_NEAR(p.yG, 0, 1e-15);
        EXPECT_TRUE(Relativo(Ix, p.jota_xG));
        EXPECT_TRUE(Relativo(Iy, p.jota_yG));
        EXPECT_TRUE(Relativo(2 * Ix / c.H, p.WxSuperiore));
        EXPECT_TRUE(Relativo(2 * Ix / c.H, p.WxInferiore));
        EXPECT_TRUE(Relativo(2 * Iy / c.B, p.WyDestra));
    }
}

TEST(PoligonoCaratteristiche, RegularPolygonsAndTheirLimitTheCircle) {
    // For the regular n-gon of circumradius R (central angle a = 2pi/n):
    // A = n R² sin(a) / 2 and, about any centroidal axis,
    // I = n R⁴ sin(a) (2 + cos a) / 24, which tends to pi R⁴ / 4 with a
    // relative shortfall of a²/3.
    const double R = 0.75, xc = 1.5, yc = -0.5;
    double erroreCerchioPrecedente = 1;
    for (int n : {3, 4, 6, 7, 12, 50, 200, 1000, 3000}) {
        SCOPED_TRACE(testing::Message() << "n = " << n);
        std::vector<std::pair<double, double>> v;
        for (int k = 0; k < n; ++k) {
            const double t = 0.3 + 2 * kPi * k / n;
            v.emplace_back(xc + R * std::cos(t), yc + R * std::sin(t));
        }
        Poligono p = Da(v);
        p.CaratteristicheStatiche();
        const double a = 2 * kPi / n;
        const double I = n * std::pow(R, 4) * std::sin(a) * (2 + std::cos(a)) / 24;
        EXPECT_TRUE(Relativo(n * R * R * std::sin(a) / 2, p.Area, 1e-12));
        EXPECT_NEAR(p.xG, xc, 1e-12);
        EXPECT_NEAR(p.yG, yc, 1e-12);
        EXPECT_TRUE(Relativo(I, p.jota_xG, 1e-11));
        EXPECT_TRUE(Relativo(I, p.jota_yG, 1e-11));
        EXPECT_NEAR(p.jota_xyG, 0, 1e-11 * I);
        EXPECT_TRUE(Relativo(I, p.jota_IG, 1e-11));
        EXPECT_TRUE(Relativo(I, p.jota_IIG, 1e-11));

        const double cerchio = kPi * std::pow(R, 4) / 4;
        const double errore = (cerchio - p.jota_xG) / cerchio;
        EXPECT_GT(errore, 0);
        EXPECT_LT(errore, erroreCerchioPrecedente);
        if (n >= 50) EXPECT_NEAR(errore, a * a / 3, 0.01 * a * a / 3);
        erroreCerchioPrecedente = errore;
    }
}

TEST(PoligonoCaratteristiche, RotatedRectangleKeepsItsPrincipalMoments) {
    // b x h turned by t about its centre (xc, yc): the principal moments stay
    // b h³/12 and h b³/12, the strong axis (parallel to b) lies at t, and about
    // the fixed axes Ix = I1 cos²t + I2 sin²t, Iy = I1 sin²t + I2 cos²t.
    const double b = 0.4, h = 1.0, xc = 2, yc = 1;
    const double I1 = b * h * h * h / 12, I2 = h * b * b * b / 12;
    for (double t : {0.1, 0.7, 1.2, 2.0, 2.9, -0.4}) {
        SCOPED_TRACE(testing::Message() << "t = " << t);
        std::vector<std::pair<double, double>> v;
        for (auto [u, w] : std::vector<std::pair<double, double>>{{-b / 2, -h / 2}, {b / 2, -h / 2}, {b / 2, h / 2},
                                                                  {-b / 2, h / 2}})
            v.emplace_back(xc + u * std::cos(t) - w * std::sin(t), yc + u * std::sin(t) + w * std::cos(t));
        Poligono p = Da(v);
        p.CaratteristicheStatiche();
        const double c2 = std::cos(t) * std::cos(t), s2 = std::sin(t) * std::sin(t);
        EXPECT_TRUE(Relativo(b * h, p.Area));
        EXPECT_TRUE(Relativo(I1, p.jota_IG, 1e-11));
        EXPECT_TRUE(Relativo(I2, p.jota_IIG, 1e-11));
        EXPECT_TRUE(Relativo(I1 * c2 + I2 * s2, p.jota_xG, 1e-11));
        EXPECT_TRUE(Relativo(I1 * s2 + I2 * c2, p.jota_yG, 1e-11));
        // The axis of jota_IG is the strong axis, up to half turns.
        const double giri = (p.AngoloJotaI - t) / kPi;
        EXPECT_NEAR(giri, std::round(giri), 1e-9);
        EXPECT_NEAR(std::abs(p.AngoloJotaII - p.AngoloJotaI), 1.570796326794895, 1e-15);
    }
}

TEST(PoligonoCaratteristiche, DegenerateOutlines) {
    // Collinear vertices: no area, centroid at the mean of the vertices, moduli 0.
    Poligono linea = Da({{0, 0}, {1, 0}, {2, 0}});
    linea.WxSuperiore = linea.iX = linea.Wplx = linea.Wply = 7;
    linea.CaratteristicheStatiche();
    EXPECT_EQ(linea.Area, 0);
    EXPECT_EQ(linea.xG, 1);
    EXPECT_EQ(linea.yG, 0);
    for (double v : {linea.WxSuperiore, linea.WxInferiore, linea.WyDestra, linea.WySinistra, linea.iX, linea.iY,
                     linea.Wplx, linea.Wply})
        EXPECT_EQ(v, 0);

    // Fewer than three vertices, or only the bars: moments cleared, the rest kept.
    for (bool soloBarre : {false, true}) {
        Poligono p = soloBarre ? Rettangolo(1, 1) : Da({{0, 0}, {1, 1}});
        p.Area = p.stat_x = p.jota_x = p.jota_xy = 3;
        p.xG = p.yG = p.jota_xG = p.WxSuperiore = 9;
        p.CaratteristicheStatiche(soloBarre);
        EXPECT_EQ(p.Area, 0);
        EXPECT_EQ(p.stat_x, 0);
        EXPECT_EQ(p.jota_x, 0);
        EXPECT_EQ(p.jota_xy, 0);
        EXPECT_EQ(p.xG, 9);
        EXPECT_EQ(p.jota_xG, 9);
        EXPECT_EQ(p.WxSuperiore, 9);
    }
}

TEST(PoligonoCaratteristiche, CircleOptionUsesTheRadiiOnly) {
    struct Caso { double R, Ri; };
    for (const auto& c : {Caso{0.5, 0}, Caso{0.5, 0.25}}) {
        Poligono p = Rettangolo(3, 3);
        p.xG = 5;
        p.jota_yG = 6;
        p.CaratteristicheStatiche(false, true, c.R, c.Ri);
        const double pi = 3.14159265358979;
        EXPECT_DOUBLE_EQ(p.Area, pi * (c.R * c.R - c.Ri * c.Ri));
        EXPECT_DOUBLE_EQ(p.jota_xG, pi * (std::pow(c.R, 4) - std::pow(c.Ri, 4)) / 4);
        EXPECT_DOUBLE_EQ(p.WxSuperiore, p.jota_xG / c.R);
        EXPECT_DOUBLE_EQ(p.WxInferiore, p.jota_xG / c.R);
        EXPECT_EQ(p.xG, 5);
        EXPECT_EQ(p.jota_yG, 6);
    }
    Poligono p;
    p.CaratteristicheStatiche(false, true, 0.5, 0);
    EXPECT_DOUBLE_EQ(p.Area, 3.14159265358979 / 4);
    EXPECT_DOUBLE_EQ(p.jota_xG, 3.14159265358979 / 64);
    EXPECT_DOUBLE_EQ(p.WxSuperiore, 3.14159265358979 / 32);
}

TEST(PoligonoCaratteristiche, FailuresAreReportedAndStopTheComputation) {
    test::MessaggiRegistrati msg;

    // A crossed outline whose net centroid lies on its top edge: the top
    // modulus divides by zero (areas +3 and -6 in the fan, stat_x 3 and -12).
    Poligono crociato = Da({{0, 0}, {2, 0}, {-1, 3}, {3, 3}});
    crociato.CaratteristicheStatiche();
    EXPECT_EQ(crociato.Area, 3);
    EXPECT_EQ(crociato.yG, 3);
    EXPECT_EQ(crociato.WxSuperiore, 0);
    EXPECT_EQ(crociato.WxInferiore, 0);
    ASSERT_EQ(msg.registro.size(), 1u);
    EXPECT_EQ(msg.registro[0].testo, "Errore nella sub CaratteristicheStatiche. Division by zero");

    // A missing vertex: y holds one vertex fewer than x.
    Poligono monco;
    monco.CoordY(Vettore<double>{0, 0, 1});
    monco.CoordX(Vettore<double>{0, 1, 1, 0});
    ASSERT_EQ(monco.nVertici(), 4);
    monco.CaratteristicheStatiche();
    ASSERT_EQ(msg.registro.size(), 2u);
    EXPECT_TRUE(msg.registro[1].testo.startsWith("Errore nella sub CaratteristicheStatiche. "));

    // Past the range of a double: centroid 0, no message.
    Poligono enorme = Rettangolo(1e200, 1e200, 1e200, 1e200);
    enorme.xG = enorme.yG = 5;
    enorme.CaratteristicheStatiche();
    EXPECT_EQ(enorme.xG, 0);
    EXPECT_EQ(enorme.yG, 0);
    EXPECT_EQ(msg.registro.size(), 2u);
}

TEST(PoligonoCaratteristiche, AreaPerimeterAndExtents) {
    Poligono sottile = Rettangolo(0.5, 2e-25);
    EXPECT_TRUE(sottile.AreaNulla(true));
    EXPECT_FALSE(sottile.AreaNulla());
    EXPECT_DOUBLE_EQ(sottile.Perimetro(), 1);

    Poligono tri = Da({{0, 0}, {3, 0}, {0, 4}});
    EXPECT_DOUBLE_EQ(tri.Perimetro(), 12);
    EXPECT_EQ(Poligono().Perimetro(), 0);

    double xMin, xMax, yMin, yMax, zero;
    tri.MaxMin(xMin, xMax, yMin, yMax, &zero);
    EXPECT_EQ(xMin, 0);
    EXPECT_EQ(xMax, 3);
    EXPECT_EQ(yMin, 0);
    EXPECT_EQ(yMax, 4);
    EXPECT_DOUBLE_EQ(zero, 4e-9);
    EXPECT_EQ(tri.MaxDimensione(), 4);
    EXPECT_EQ(Rettangolo(5, 4).MaxDimensione(), 5);

    float fxMin, fxMax, fyMin, fyMax;
    Poligono().MaxMin(fxMin, fxMax, fyMin, fyMax);
    EXPECT_EQ(fxMin, 1e20f);
    EXPECT_EQ(fyMin, 1e20f);
    EXPECT_EQ(fxMax, -1e20f);
    EXPECT_EQ(fyMax, -1e20f);
}

TEST(PoligonoCaratteristiche, VertexStorage) {
    Poligono p = Rettangolo(2, 3);
    p.nVertici(0);
    EXPECT_EQ(p.nVertici(), 0);
    EXPECT_EQ(p.x(2), 2);   // the arrays stay
    p.nVertici(5);
    EXPECT_EQ(p.nVertici(), 5);
    EXPECT_EQ(p.x(2), 0);
    EXPECT_EQ(p.Yi(5), 0);
    p.Xi(5, 7);
    EXPECT_EQ(p.x(5), 7);

    // Elements 1..UBound of the given array, whatever its lower bound.
    Poligono q;
    q.CoordX(Vettore<double>({9, 1, 2, 3}, 0));
    EXPECT_EQ(q.nVertici(), 3);
    EXPECT_EQ(q.CoordX(), (Vettore<double>{1, 2, 3}));
    q.CoordX(Vettore<double>({1, 2, 3}, 2));
    EXPECT_EQ(q.nVertici(), 0);
    q.CoordY(Vettore<double>());
    EXPECT_EQ(q.nVertici(), 0);
}

TEST(PoligonoCaratteristiche, CopyCarriesVerticesAndCharacteristics) {
    Poligono p = Da({{3, 1}, {1, 1}, {1, 3}, {0, 3}, {0, 0}, {3, 0}});
    p.CaratteristicheStatiche();
    p.AreaCalcola();
    p.Wplx = 1.5;
    p.Wply = 2.5;
    p.nRettangolini_ = 12;
    auto c = p.Copia();
    EXPECT_NE(c.get(), &p);
    EXPECT_EQ(c->CoordX(), p.CoordX());
    EXPECT_EQ(c->CoordY(), p.CoordY());
    EXPECT_EQ(c->nVertici(), 6);
    EXPECT_EQ(c->nRettangolini_, 0);
    EXPECT_EQ(c->NumerazioneVerticiAntioraria, p.NumerazioneVerticiAntioraria);
    const double Poligono::*campi[] = {
        &Poligono::Area, &Poligono::xG, &Poligono::yG, &Poligono::stat_x, &Poligono::stat_y, &Poligono::jota_x,
        &Poligono::jota_y, &Poligono::jota_xy, &Poligono::jota_xG, &Poligono::jota_yG, &Poligono::jota_xyG,
        &Poligono::jota_IG, &Poligono::jota_IIG, &Poligono::AngoloJotaI, &Poligono::AngoloJotaII, &Poligono::iX,
        &Poligono::iY, &Poligono::WxSuperiore, &Poligono::WxInferiore, &Poligono::WyDestra, &Poligono::WySinistra,
        &Poligono::Wplx, &Poligono::Wply};
    for (auto campo : campi) EXPECT_EQ((*c).*campo, p.*campo);
    c->x(1, 99);
    EXPECT_EQ(p.x(1), 3);
}
