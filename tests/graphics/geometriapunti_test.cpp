// Mirrors, distances, parallel lines, offset polygons, point arrays, signed area.
#include "GeometriaFixture.h"
#include "graphics/GeometriaPunti.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace brumak::test {
namespace {

using GeometriaPunti = GeometriaTest;

// Square (0, 0), (10, 0), (10, 10), (0, 10), counter-clockwise.
Vettore<double> QuadratoX() { return Vettore<double>{0, 10, 10, 0}; }
Vettore<double> QuadratoY() { return Vettore<double>{0, 0, 10, 10}; }

void AttesiPunti(const Vettore<double>& x, const Vettore<double>& y, const std::vector<std::pair<double, double>>& p,
                 double tol) {
    ASSERT_GE(x.Size(), static_cast<int>(p.size()));
    for (int i = 0; i < static_cast<int>(p.size()); ++i) {
        EXPECT_NEAR(x(x.LBound() + i), p[i].first, tol) << "point " << i + 1;
        EXPECT_NEAR(y(y.LBound() + i), p[i].second, tol) << "point " << i + 1;
    }
}

TEST_F(GeometriaPunti, SpecchiaPuntiContinuesTheOutlineInReverseOrder) {
    Vettore<double> x{1, 2, 0, 0}, y{0, 1, 0, 0};
    SpecchiaPuntiY(x, y, 2, 3);
    AttesiPunti(x, y, {{1, 0}, {2, 1}, {2, 5}, {1, 6}}, 0);

    Vettore<double> u{0, 1, 0, 0}, v{1, 2, 0, 0};
    SpecchiaPuntiX(u, v, 2, 3);
    AttesiPunti(u, v, {{0, 1}, {1, 2}, {5, 2}, {6, 1}}, 0);
}

TEST_F(GeometriaPunti, DistanzaPuntoSegmentoIsSignedAndTellsWhereTheFootFalls) {
    struct Caso {
        double x1, y1, x2, y2, xp, yp, d;
        bool lato;
    };
    // Segment (1, 1)-(4, 5): unit direction (0.6, 0.8), left normal (-0.8, 0.6).
    const Caso casi[] = {
        {0, 0, 10, 0, 5, 2, 2, true},
        {0, 0, 10, 0, 12, -3, -3, false},
        {0, 0, 10, 0, 10, 1, 1, true},
        {0, 0, 10, 0, -1, 0, 0, false},
        {10, 0, 0, 0, 5, 2, -2, true},                   // reversed: the point is now on the right
        {1, 1, 4, 5, 2.5 - 1.6, 3 + 1.2, 2, true},       // 2 to the left of the midpoint
        {1, 1, 4, 5, 2.5 + 0.8, 3 - 0.6, -1, true},      // 1 to the right
        {1, 1, 4, 5, 4 + 0.6, 5 + 0.8, 0, false},        // on the line beyond end 2
    };
    for (const auto& k : casi) {
        bool lato = !k.lato;
        EXPECT_NEAR(DistanzaPuntoSegmento(k.x1, k.y1, k.x2, k.y2, k.xp, k.yp, &lato), k.d, 1e-12);
        EXPECT_EQ(lato, k.lato) << k.xp << " " << k.yp;
        EXPECT_NEAR(DistanzaPuntoSegmento(k.x1, k.y1, k.x2, k.y2, k.xp, k.yp), k.d, 1e-12);
    }
}

TEST_F(GeometriaPunti, DistanzaPuntoSegmentoFromASegmentOfNoLength) {
    // No direction: measured as from a horizontal line through the point, finite.
    bool lato = true;
    EXPECT_DOUBLE_EQ(DistanzaPuntoSegmento(1, 1, 1, 1, 3, 4, &lato), 3);
    EXPECT_FALSE(lato);
}

TEST_F(GeometriaPunti, DistanzaDuePunti) {
    EXPECT_DOUBLE_EQ(DistanzaDuePunti(0, 0, 3, 4), 5);
    EXPECT_DOUBLE_EQ(DistanzaDuePunti(-1, 2, -1, 2), 0);
}

TEST_F(GeometriaPunti, RettaParallelaSegmentoLiesToTheLeftForPositiveDistances) {
    double a, b, c;
    RettaParallelaSegmento(0, 0, 10, 0, a, b, c, 2);
    EXPECT_NEAR(a, 0, 1e-15);
    EXPECT_NEAR(b, 1, 1e-15);
    EXPECT_NEAR(c, -2, 1e-15);

    // (1, 1)-(4, 5) at d = 1: through (1, 1) + (-0.8, 0.6) and (4, 5) + (-0.8, 0.6), unit normal.
    RettaParallelaSegmento(1, 1, 4, 5, a, b, c, 1);
    EXPECT_NEAR(a, -0.8, 1e-14);
    EXPECT_NEAR(b, 0.6, 1e-14);
    EXPECT_NEAR(a * 0.2 + b * 1.6 + c, 0, 1e-13);
    EXPECT_NEAR(a * 3.2 + b * 5.6 + c, 0, 1e-13);

    // A negative distance goes to the right.
    RettaParallelaSegmento(0, 0, 0, 10, a, b, c, -3);
    EXPECT_NEAR(a * 3 + b * 7 + c, 0, 1e-13);
}

TEST_F(GeometriaPunti, VerticiOffsetOfASquareInwardsAndOutwards) {
    Vettore<double> xo(1, 4), yo(1, 4);
    VerticiOffset(QuadratoX(), QuadratoY(), xo, yo, 4, 1);
    AttesiPunti(xo, yo, {{1, 1}, {9, 1}, {9, 9}, {1, 9}}, 1e-12);
    VerticiOffset(QuadratoX(), QuadratoY(), xo, yo, 4, -1);
    AttesiPunti(xo, yo, {{-1, -1}, {11, -1}, {11, 11}, {-1, 11}}, 1e-12);

    // Clockwise, a positive distance goes outwards; arrays not yet sized are sized.
    Vettore<double> xc{0, 0, 10, 10}, yc{0, 10, 10, 0}, xv, yv;
    VerticiOffset(xc, yc, xv, yv, 4, 1);
    AttesiPunti(xv, yv, {{-1, -1}, {-1, 11}, {11, 11}, {11, -1}}, 1e-12);
}

TEST_F(GeometriaPunti, VerticiOffsetOfATriangleMeetsAtTheIncentre) {
    // Right triangle 3-4-5: inradius (3 + 4 - 5) / 2 = 1, incentre (1, 1).
    Vettore<double> x{0, 4, 0}, y{0, 0, 3}, xo(1, 3), yo(1, 3);
    VerticiOffset(x, y, xo, yo, 3, 1);
    AttesiPunti(xo, yo, {{1, 1}, {1, 1}, {1, 1}}, 1e-12);
    // Half of it: each offset vertex lies 0.5 from both of its sides.
    VerticiOffset(x, y, xo, yo, 3, 0.5);
    for (int i = 1; i <= 3; ++i) {
        const int p = i == 1 ? 3 : i - 1, s = i == 3 ? 1 : i + 1;
        EXPECT_NEAR(DistanzaPuntoSegmento(x(p), y(p), x(i), y(i), xo(i), yo(i)), 0.5, 1e-12);
        EXPECT_NEAR(DistanzaPuntoSegmento(x(i), y(i), x(s), y(s), xo(i), yo(i)), 0.5, 1e-12);
    }
}

TEST_F(GeometriaPunti, VerticiOffsetOfAConcaveOutline) {
    // L shape, counter-clockwise: the inner corner (1, 1) moves out to (0.75, 0.75).
    Vettore<double> x{0, 4, 4, 1, 1, 0}, y{0, 0, 1, 1, 4, 4}, xo(1, 6), yo(1, 6);
    VerticiOffset(x, y, xo, yo, 6, 0.25);
    AttesiPunti(xo, yo, {{0.25, 0.25}, {3.75, 0.25}, {3.75, 0.75}, {0.75, 0.75}, {0.75, 3.75}, {0.25, 3.75}},
                1e-12);
    EXPECT_FALSE(OffsetConLatiInvertiti(x, y, xo, yo, 6));
    // Beyond half the width of the arm (0.5) the arm's end side turns round.
    VerticiOffset(x, y, xo, yo, 6, 0.6);
    EXPECT_NEAR(yo(2), 0.6, 1e-12);
    EXPECT_NEAR(yo(3), 0.4, 1e-12);
    EXPECT_TRUE(OffsetConLatiInvertiti(x, y, xo, yo, 6));
}

TEST_F(GeometriaPunti, VerticiOffsetKeepsTheVertexBetweenParallelSides) {
    // Vertex 2 lies on a straight side: its two sides are parallel.
    Vettore<double> x{0, 5, 10, 10, 0}, y{0, 0, 0, 10, 10};
    Vettore<double> xo{0, -99, 0, 0, 0}, yo{0, -98, 0, 0, 0};
    VerticiOffset(x, y, xo, yo, 5, 1);
    EXPECT_EQ(xo(2), -99);
    EXPECT_EQ(yo(2), -98);
    AttesiPunti(xo, yo, {{1, 1}}, 1e-12);
    EXPECT_NEAR(xo(3), 9, 1e-12);
    EXPECT_NEAR(yo(3), 1, 1e-12);
}

TEST_F(GeometriaPunti, VerticiOffsetFollowsTheArraysLowerBound) {
    Vettore<double> x({0, 10, 10, 0}, 0), y({0, 0, 10, 10}, 0), xo, yo;
    VerticiOffset(x, y, xo, yo, 4, 1);
    EXPECT_EQ(xo.LBound(), 0);
    AttesiPunti(xo, yo, {{1, 1}, {9, 1}, {9, 9}, {1, 9}}, 1e-12);
}

TEST_F(GeometriaPunti, StessoVerso) {
    struct Caso {
        double a1, a2, b1, b2, c1, c2, d1, d2;  // xs1, ys1, xs2, ys2
        bool atteso;
    };
    const Caso casi[] = {
        {0, 10, 0, 1, 2, 3, 5, 5, true},     // mostly along x, both increasing
        {0, 10, 0, 1, 3, 2, 5, 5, false},    // opposite along x
        {0, 1, 0, 10, 7, 7, 3, 4, true},     // along y
        {0, 1, 0, 10, 7, 7, 4, 3, false},
        {0, 10, 0, 0, 5, 5, 0, 3, false},    // the second has no extent on x
    };
    for (const auto& k : casi)
        EXPECT_EQ(StessoVerso(V({k.a1, k.a2}), V({k.b1, k.b2}), V({k.c1, k.c2}), V({k.d1, k.d2})), k.atteso);
}

TEST_F(GeometriaPunti, OffsetPoligonoPerPuntoFindsTheSideThePointLiesBeside) {
    Vettore<double> xo(1, 4), yo(1, 4);
    // The side ending at the nearest vertex (from (0, 10) to (0, 0)) gives d = 5
    // and fails; the next one gives d = 1.
    EXPECT_TRUE(OffsetPoligonoPerPunto(QuadratoX(), QuadratoY(), xo, yo, 4, 5, 1));
    AttesiPunti(xo, yo, {{1, 1}, {9, 1}, {9, 9}, {1, 9}}, 1e-9);
    // Outside the square: an outward offset.
    EXPECT_TRUE(OffsetPoligonoPerPunto(QuadratoX(), QuadratoY(), xo, yo, 4, 5, -2));
    AttesiPunti(xo, yo, {{-2, -2}, {12, -2}, {12, 12}, {-2, 12}}, 1e-9);
    // Beside the side ending at the nearest vertex: the first trial holds.
    EXPECT_TRUE(OffsetPoligonoPerPunto(QuadratoX(), QuadratoY(), xo, yo, 4, 0.5, 2));
    AttesiPunti(xo, yo, {{0.5, 0.5}, {9.5, 0.5}, {9.5, 9.5}, {0.5, 9.5}}, 1e-9);
    EXPECT_TRUE(msg.registro.empty());
}

TEST_F(GeometriaPunti, OffsetPoligonoPerPuntoRefusesPointsOnTheOutlineOrAtTheCentre) {
    Vettore<double> xo(1, 4), yo(1, 4);
    ImpostaZeroMaxDimen(0.00001);
    // On the side ending at the nearest vertex.
    EXPECT_FALSE(OffsetPoligonoPerPunto(QuadratoX(), QuadratoY(), xo, yo, 4, 0, 5));
    // At the centre every offset shrinks the square to a point.
    EXPECT_FALSE(OffsetPoligonoPerPunto(QuadratoX(), QuadratoY(), xo, yo, 4, 5, 5));
    // No polygon.
    EXPECT_FALSE(OffsetPoligonoPerPunto(Vettore<double>(), Vettore<double>(), xo, yo, 0, 5, 5));
}

TEST_F(GeometriaPunti, OffsetPoligonoPerPuntoReportsAMissingToleranceAndGoesOn) {
    ImpostaZeroMaxDimen(0);
    Vettore<double> xo(1, 4), yo(1, 4);
    EXPECT_TRUE(OffsetPoligonoPerPunto(QuadratoX(), QuadratoY(), xo, yo, 4, 5, 1));
    EXPECT_EQ(msg.Conta("Impostare ZeroMaxDimen"), 1);
    AttesiPunti(xo, yo, {{1, 1}, {9, 1}, {9, 9}, {1, 9}}, 1e-9);
}

TEST_F(GeometriaPunti, VerticePiuVicino) {
    Vettore<double> x{0, 10, 10, 0}, y{0, 0, 10, 10};
    int iMin = -1;
    VerticePiuVicino(x, y, 4, 9, 8, iMin);
    EXPECT_EQ(iMin, 3);
    // Two vertices at the same distance: the lower index.
    VerticePiuVicino(x, y, 4, 5, 1, iMin);
    EXPECT_EQ(iMin, 1);
    // A range of its own: vertices 2..3.
    VerticePiuVicino(x, y, 2, 1, 1, iMin, 2);
    EXPECT_EQ(iMin, 2);
    // Empty range: untouched.
    iMin = -1;
    VerticePiuVicino(x, y, 0, 1, 1, iMin);
    EXPECT_EQ(iMin, -1);
    // From the arrays' own lower bound.
    Vettore<double> x0({5, 1}, 0), y0({5, 1}, 0);
    VerticePiuVicino(x0, y0, 2, 0, 0, iMin);
    EXPECT_EQ(iMin, 1);
}

struct PuntoProva {
    double x, y;
};
struct NodoProva {
    double x_, y_;
    double x() const { return x_; }
    double y() const { return y_; }
};

TEST_F(GeometriaPunti, OggettoPiuVicinoReadsEachObjectsCoordinates) {
    Vettore<PuntoProva> p{{0, 0}, {3, 4}, {6, 8}, {3, 4}};
    int iMin = -1;
    double dMin = 0;
    OggettoPiuVicino(p, 4, 3, 5, iMin, 1, &dMin);
    EXPECT_EQ(iMin, 2);
    EXPECT_DOUBLE_EQ(dMin, 1);
    // Objects 3..4 only.
    OggettoPiuVicino(p, 2, 0, 0, iMin, 3, &dMin);
    EXPECT_EQ(iMin, 4);
    EXPECT_DOUBLE_EQ(dMin, 5);
    // Empty range.
    iMin = -1;
    OggettoPiuVicino(p, 0, 0, 0, iMin, 1, &dMin);
    EXPECT_EQ(iMin, -1);
    EXPECT_EQ(dMin, 1e20);

    // Objects with getters, held by pointer in a collection.
    NodoProva a{1, 1}, b{2, 2};
    Collezione<NodoProva*> nodi{&a, &b};
    OggettoPiuVicino(nodi, 2, 1.9, 2.2, iMin, 1);
    EXPECT_EQ(iMin, 2);
}

TEST_F(GeometriaPunti, InserisceInVettore) {
    Vettore<double> v{1, 2, 3};
    int n = 3;
    InserisceInVettore(v, n, 9, 1);
    EXPECT_EQ(v, (Vettore<double>{9, 1, 2, 3}));
    InserisceInVettore(v, n, 8, 5);
    EXPECT_EQ(v, (Vettore<double>{9, 1, 2, 3, 8}));
    EXPECT_EQ(n, 5);
    // A position outside 1..n+1 changes nothing.
    EXPECT_THROW(InserisceInVettore(v, n, 7, 7), IndiceFuoriLimiti);
    EXPECT_THROW(InserisceInVettore(v, n, 7, 0), IndiceFuoriLimiti);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(v, (Vettore<double>{9, 1, 2, 3, 8}));
    // Into an empty array.
    Vettore<double> w;
    int m = 0;
    InserisceInVettore(w, m, 4, 1);
    EXPECT_EQ(w, (Vettore<double>{4}));
}

TEST_F(GeometriaPunti, InseriscePuntiPoligonoAfterTheGivenVertices) {
    Vettore<double> x = QuadratoX(), y = QuadratoY();
    int n = 4;
    InseriscePuntiPoligono(x, y, n, V({5, 10}), V({0, 5}), 2, Vettore<int>{1, 2});
    EXPECT_EQ(n, 6);
    EXPECT_EQ(x, (Vettore<double>{0, 5, 10, 10, 10, 0}));
    EXPECT_EQ(y, (Vettore<double>{0, 0, 0, 5, 10, 10}));
    // After the last vertex.
    InseriscePuntiPoligono(x, y, n, V({0}), V({5}), 1, Vettore<int>{6});
    EXPECT_EQ(n, 7);
    EXPECT_EQ(x(7), 0);
    EXPECT_EQ(y(7), 5);
}

TEST_F(GeometriaPunti, TogliePuntoVettori) {
    Vettore<double> x{1, 2, 3, 4}, y{5, 6, 7, 8};
    int n = 4;
    TogliePuntoVettori(x, y, n, 2);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(x, (Vettore<double>{1, 3, 4}));
    EXPECT_EQ(y, (Vettore<double>{5, 7, 8}));
    TogliePuntoVettori(x, y, n, 3);
    EXPECT_EQ(x, (Vettore<double>{1, 3}));
    EXPECT_THROW(TogliePuntoVettori(x, y, n, 3), IndiceFuoriLimiti);
    EXPECT_EQ(n, 2);
    TogliePuntoVettori(x, y, n, 1);
    TogliePuntoVettori(x, y, n, 1);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(x.Size(), 0);
}

TEST_F(GeometriaPunti, TogliePuntiInizialiDaPoligonale) {
    const auto x = V({1, 2, 3, 4, 5}), y = V({6, 7, 8, 9, 10});
    Vettore<double> xo, yo;
    int nOut = -1;
    TogliePuntiInizialiDaPoligonale(x, y, 5, xo, yo, nOut, 2);
    EXPECT_EQ(nOut, 3);
    EXPECT_EQ(xo, (Vettore<double>{3, 4, 5}));
    EXPECT_EQ(yo, (Vettore<double>{8, 9, 10}));

    // Everything, or more: an empty polyline.
    TogliePuntiInizialiDaPoligonale(x, y, 5, xo, yo, nOut, 5);
    EXPECT_EQ(nOut, 0);
    EXPECT_EQ(xo.Size(), 0);
    TogliePuntiInizialiDaPoligonale(x, y, 5, xo, yo, nOut, 7);
    EXPECT_EQ(nOut, 0);
    EXPECT_TRUE(msg.registro.empty());
}

TEST_F(GeometriaPunti, TogliePuntiInizialiDaPoligonaleReportsACountBelowOne) {
    Vettore<double> xo{42}, yo{43};
    int nOut = 9;
    TogliePuntiInizialiDaPoligonale(V({1, 2}), V({3, 4}), 2, xo, yo, nOut, 0);
    EXPECT_EQ(msg.Testi(), QStringList{"Errore in TogliePuntiInizialiDaPoligonale: nPunti=0 <1"});
    EXPECT_EQ(msg.registro.at(0).stile, vbOKOnly);
    TogliePuntiInizialiDaPoligonale(V({1, 2}), V({3, 4}), 2, xo, yo, nOut, -3);
    EXPECT_EQ(msg.Conta("Errore in TogliePuntiInizialiDaPoligonale: nPunti=-3 <1"), 1);
    EXPECT_EQ(nOut, 9);
    EXPECT_EQ(xo, (Vettore<double>{42}));
    EXPECT_EQ(yo, (Vettore<double>{43}));
}

TEST_F(GeometriaPunti, RuotaPuntiFrecciaTurnsCounterClockwise) {
    Vettore<double> x{2, 1}, y{0, 0};
    RuotaPuntiFreccia(2, x, y, 1, 0, 1.570796326794895);
    EXPECT_NEAR(x(1), 1, 1e-12);
    EXPECT_NEAR(y(1), 1, 1e-12);
    EXPECT_NEAR(x(2), 1, 1e-12);
    EXPECT_NEAR(y(2), 0, 1e-12);
}

TEST_F(GeometriaPunti, AreaConSegno) {
    double a = 0;
    EXPECT_TRUE(AreaConSegno(4, QuadratoX(), QuadratoY(), &a));
    EXPECT_DOUBLE_EQ(a, 100);
    EXPECT_FALSE(AreaConSegno(4, V({0, 10, 10, 0}), V({10, 10, 0, 0}), &a));
    EXPECT_DOUBLE_EQ(a, -100);
    // Triangle of legs 4 and 3, from a 0-based array.
    EXPECT_TRUE(AreaConSegno(3, Vettore<double>({0, 4, 0}, 0), Vettore<double>({0, 0, 3}, 0), &a));
    EXPECT_DOUBLE_EQ(a, 6);
    // L shape: 4 + 3.
    EXPECT_TRUE(AreaConSegno(6, V({0, 4, 4, 1, 1, 0}), V({0, 0, 1, 1, 4, 4}), &a));
    EXPECT_DOUBLE_EQ(a, 7);
    // Only the first n vertices.
    EXPECT_TRUE(AreaConSegno(3, V({0, 4, 0, 99}), V({0, 0, 3, 99}), &a));
    EXPECT_DOUBLE_EQ(a, 6);
    // Degenerate outlines have no area.
    EXPECT_TRUE(AreaConSegno(2, V({0, 4}), V({0, 3}), &a));
    EXPECT_EQ(a, 0);
    EXPECT_TRUE(AreaConSegno(0, Vettore<double>(), Vettore<double>(), &a));
    EXPECT_EQ(a, 0);
    EXPECT_FALSE(AreaConSegno(3, V({0, 0, 4}), V({0, 3, 0})));
}

} // namespace
} // namespace brumak::test
