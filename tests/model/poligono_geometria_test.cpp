// Cutting, moving, turning, mirroring, point tests, hull and right-hand view
// of outlines.

#include "PoligoniProva.h"
#include "model/Poligono.h"

#include "graphics/Geometria.h"
#include "MessaggiRegistrati.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace brumak;
using test::Da;
using test::DaPtr;
using test::Rettangolo;
using test::Relativo;
using test::Vertici;

namespace {

using Punti = std::vector<std::pair<double, double>>;

// Checks geometric operations on Poligono against results worked out by hand, largely on the
// counter-clockwise unit square below. Sides are numbered from 1, side i running from vertex i to
// the next, so here 2 is the right side and 4 the left. Crossings found by one call come back as
// coordinates, side numbers and a count, the form in which the insertion call takes them. Some
// operations refresh the stored area, centroid and moments while others leave them as they were,
// and the tests pin down which. The offset also changes ZeroMaxDimen, which lives outside the
// polygon.
const Punti kQuadrato = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// Compares vertex by vertex, so the starting vertex and the sense of the outline count too. The
// size check must come first: it leaves this helper before attesi could be read past its end.
// Poligono counts from 1, the vector from 0.
void AttesiVicini(const Punti& attesi, const Poligono& p, double tol = 1e-12) {
    ASSERT_EQ(p.nVertici(), static_cast<int>(attesi.size()));
    for (int i = 1; i <= p.nVertici(); ++i) {
        EXPECT_NEAR(p.x(i), attesi[i - 1].first, tol) << "vertex " << i;
        EXPECT_NEAR(p.y(i), attesi[i - 1].second, tol) << "vertex " << i;
    }
}

} // namespace

TEST(PoligonoGeometria, LineCrossingsAndTheOutlineWithThemInserted) {
    Poligono q = Da(kQuadrato);
    Vettore<double> Xi, Yi;
    Vettore<int> Lati;
    int ni = -1;
    // The three numbers are a, b, c of a·x + b·y + c = 0, here y = 0.5. Crossings come in order of
    // side number, not along the line.
    q.IntersezioneConRetta(0, -1, 0.5, Xi, Yi, Lati, ni);
    ASSERT_EQ(ni, 2);
    EXPECT_EQ(Xi(1), 1);
    EXPECT_EQ(Yi(1), 0.5);
    EXPECT_EQ(Lati(1), 2);
    EXPECT_EQ(Xi(2), 0);
    EXPECT_EQ(Yi(2), 0.5);
    EXPECT_EQ(Lati(2), 4);

    VettoreLogico flag;
    auto p = q.PoligonoConIntersezioni(Xi, Yi, Lati, ni, flag);
    EXPECT_EQ(Vertici(*p), (Punti{{0, 0}, {1, 0}, {1, 0.5}, {1, 1}, {0, 1}, {0, 0.5}}));
    // The flags run parallel to the new outline: 1 marks an inserted point, 0 an original vertex.
    EXPECT_EQ(flag, (VettoreLogico{0, 0, 1, 0, 0, 1}));

    // A line through two opposite vertices gives each of them twice.
    q.IntersezioneConRetta(1, -1, 0, Xi, Yi, Lati, ni);
    EXPECT_EQ(ni, 4);
}

TEST(PoligonoGeometria, SeveralPointsOnOneSideAreAllInsertedInOrderAlongIt) {
    // Two points on side 1 listed far one first, then one on side 3: every
    // point lands, ordered along its side, and no vertex is left blank.
    Poligono q = Da(kQuadrato);
    VettoreLogico flag;
    auto p = q.PoligonoConIntersezioni(Vettore<double>{0.7, 0.2, 0.5}, Vettore<double>{0, 0, 1}, Vettore<int>{1, 1, 3},
                                       3, flag);
    EXPECT_EQ(Vertici(*p), (Punti{{0, 0}, {0.2, 0}, {0.7, 0}, {1, 0}, {1, 1}, {0.5, 1}, {0, 1}}));
    EXPECT_EQ(flag, (VettoreLogico{0, 1, 1, 0, 0, 1, 0}));
}

TEST(PoligonoGeometria, PartOnTheSideOfAPoint) {
    Poligono q = Da(kQuadrato);
    struct Caso { double yP; double yBasso, yAlto; };
    for (const auto& c : {Caso{0.9, 0.5, 1}, Caso{0.1, 0, 0.5}}) {
        SCOPED_TRACE(c.yP);
        // The last three arguments are the point, with 1 as its third coordinate. At yP = 0.9 the
        // upper half stays, at 0.1 the lower, and the part comes back with area and centroid
        // already computed.
        auto parte = q.PoligonoIntersezione(0, -1, 0.5, 0.5, c.yP, 1);
        ASSERT_TRUE(parte);
        EXPECT_NEAR(parte->Area, 0.5, 1e-14);
        EXPECT_NEAR(parte->yG, (c.yBasso + c.yAlto) / 2, 1e-14);
        EXPECT_NEAR(parte->xG, 0.5, 1e-14);
        double xMin, xMax, yMin, yMax;
        parte->MaxMin(xMin, xMax, yMin, yMax);
        EXPECT_NEAR(yMin, c.yBasso, 1e-14);
        EXPECT_NEAR(yMax, c.yAlto, 1e-14);
        EXPECT_NEAR(xMin, 0, 1e-14);
        EXPECT_NEAR(xMax, 1, 1e-14);
    }
    // A slanted line x + y = 1.5 keeps the corner triangle on the point's side.
    auto angolo = q.PoligonoIntersezione(1, 1, -1.5, 0.9, 0.9, 1);
    ASSERT_TRUE(angolo);
    // The part kept is the triangle (1, 0.5), (1, 1), (0.5, 1), with area 0.5·0.5/2 = 0.125.
    EXPECT_NEAR(angolo->Area, 0.125, 1e-14);
    EXPECT_NEAR(angolo->xG, (1 + 1 + 0.5) / 3, 1e-14);
    // The line y = 5 misses the square, and the result is null although the point lies on the same
    // side of it as the square. PoligonoReagente tells this case apart through stato.
    EXPECT_FALSE(q.PoligonoIntersezione(0, -1, 5, 0.5, 0.9, 1));
}

TEST(PoligonoGeometria, ReactingPartAndWholeOrNothingWhenTheLineMisses) {
    Poligono q = Da(kQuadrato);
    int stato = 99;
    // Keeps y from 0.25 to 1, hence area 0.75 and centroid level (0.25 + 1)/2 = 0.625. A stato of
    // 1 means the line really cut the outline.
    auto parte = q.PoligonoReagente(0.5, 0.9, 1, 0, -1, 0.25, stato);
    ASSERT_TRUE(parte);
    EXPECT_EQ(stato, 1);
    EXPECT_NEAR(parte->Area, 0.75, 1e-14);
    EXPECT_NEAR(parte->yG, 0.625, 1e-14);

    auto tutto = q.PoligonoReagente(0.5, 0.5, 1, 0, -1, 5, stato);
    ASSERT_TRUE(tutto);
    EXPECT_EQ(stato, 0);
    EXPECT_NE(tutto.get(), &q);
    EXPECT_EQ(Vertici(*tutto), kQuadrato);
    EXPECT_EQ(tutto->Area, 0);   // a plain copy of the vertices

    // Only the third coordinate differs from the call before, and its sign turns whole into
    // nothing: a·x + b·y + c·z is -0.5 + 5 = 4.5 with z = 1, but -0.5 - 5 = -5.5 with z = -1.
    EXPECT_FALSE(q.PoligonoReagente(0.5, 0.5, -1, 0, -1, 5, stato));
    EXPECT_EQ(stato, -1);
}

TEST(PoligonoGeometria, MovingLeavesTheCharacteristicsTurningRecomputesThem) {
    Poligono p = Rettangolo(2, 4, 3, 3);
    p.CaratteristicheStatiche();
    // The arguments are the new origin, so they are subtracted: the first vertex goes from (3, 3)
    // to (2, 1).
    p.Trasla(1, 2);
    EXPECT_EQ(p.x(1), 2);
    EXPECT_EQ(p.y(1), 1);
    EXPECT_EQ(p.xG, 4);   // stale until recomputed
    EXPECT_EQ(p.yG, 5);

    // A quarter turn about the origin: (x, y) -> (-y, x), the moments swap.
    Poligono r = Rettangolo(2, 4, 1, 0);
    r.RuotaVertici(0, 0, 1.570796326794895);
    EXPECT_NEAR(r.x(2), 0, 1e-14);
    EXPECT_NEAR(r.y(2), 3, 1e-14);
    EXPECT_TRUE(Relativo(2 * 64.0 / 12, r.jota_yG, 1e-13));
    EXPECT_TRUE(Relativo(4 * 8.0 / 12, r.jota_xG, 1e-13));
    EXPECT_NEAR(r.xG, -2, 1e-14);
    EXPECT_NEAR(r.yG, 2, 1e-14);

    // A matrix that only translates by (5, -1).
    Poligono t = Rettangolo(2, 4);
    // The six values are two rows: x' = 1·x + 0·y + 5 and y' = 0·x + 1·y - 1. The centroid goes
    // from (1, 2) to (6, 1); unlike Trasla, this call brings the characteristics up to date.
    t.RotoTraslaVertici(Vettore<double>{1, 0, 5, 0, 1, -1});
    EXPECT_DOUBLE_EQ(t.xG, 6);
    EXPECT_DOUBLE_EQ(t.yG, 1);
    EXPECT_DOUBLE_EQ(t.jota_xG, 32.0 / 3);
    EXPECT_DOUBLE_EQ(t.Area, 8);
}

TEST(PoligonoGeometria, Mirrors) {
    struct Caso { double x, y, asse; bool rispettoX; double xAtteso, yAtteso; };
    const Caso casi[] = {{2, 1, 0, false, -2, 1}, {0.5, 1, -2, false, 1.5, 1}, {2, 1, 0, true, 2, -1}};
    for (const auto& c : casi) {
        Poligono p = Da({{c.x, c.y}, {7, 7}, {8, 9}});
        p.Area = 3;
        // In the second case x = 0.5 with asse = -2 gives -(0.5 - 2) = 1.5, so asse is added to x
        // before the sign turns. With rispettoX it is y that changes sign.
        p.SpecchiaXY(c.asse, c.rispettoX);
        EXPECT_EQ(p.x(1), c.xAtteso);
        EXPECT_EQ(p.y(1), c.yAtteso);
        EXPECT_EQ(p.Area, 3);
    }
    // The sense of the outline reverses.
    Poligono q = Da(kQuadrato);
    q.SpecchiaXY(0);
    // The flag for the sense comes from the area calculation, so this call must precede reading
    // it.
    q.AreaCalcola();
    EXPECT_FALSE(q.NumerazioneVerticiAntioraria);
}

TEST(PoligonoGeometria, PointInPolygonAndInBox) {
    Poligono q = Da(kQuadrato);
    struct Caso { double x, y, z; int atteso; };
    // The third value divides the other two: (1, 1, 2) and (-1, -1, -2) are both the point (0.5,
    // 0.5), inside, while 0.5/0.0009 is about 556, far outside.
    for (const auto& c : {Caso{0.5, 0.5, 1, 1}, Caso{1.5, 0.5, 1, -1}, Caso{1, 1, 2, 1}, Caso{0.5, 0.5, 0.0009, -1},
                          Caso{0.5, 0.5, -0.0009, -1}, Caso{-1, -1, -2, 1}})
        EXPECT_EQ(q.PuntoInPoligono(c.x, c.y, c.z), c.atteso) << c.x << ", " << c.y << ", " << c.z;

    struct CasoBox { double x, y, zero; bool atteso; };
    // A positive zero shrinks the box and a negative one widens it: with 0.1 the limit on x is
    // 0.9, so 0.95 is out; with -0.1 the limit on y is 1.1, so 1.05 is in. At 0 the border itself
    // is out.
    for (const auto& c : {CasoBox{0.5, 0.5, 0.1, true}, CasoBox{0.95, 0.5, 0.1, false}, CasoBox{1, 0.5, 0, false},
                          CasoBox{0.5, 0, 0, false}, CasoBox{0.5, 1.05, -0.1, true}})
        EXPECT_EQ(q.PuntoInBoundingBox(c.x, c.y, c.zero), c.atteso) << c.x << ", " << c.y << ", " << c.zero;
    EXPECT_FALSE(Poligono().PuntoInBoundingBox(0, 0, 0));

    // The order is xMin, yMin, xMax, yMax.
    EXPECT_EQ(Rettangolo(2, 3, -1, 4).BoundingBox(), (Vettore<double>{-1, 4, 1, 7}));
}

TEST(PoligonoGeometria, SegmentCrossings) {
    Poligono q = Da(kQuadrato);
    Vettore<double> xi, yi;
    Vettore<int> lati;
    int n = -1;
    // The segment runs from (-1, 0.5) to (2, 0.5) and meets the left side first, yet the right
    // side is listed first because it has the lower number.
    EXPECT_TRUE(q.IntersezioneConSegmento(Vettore<double>{-1, 2}, Vettore<double>{0.5, 0.5}, xi, yi, lati, n));
    ASSERT_EQ(n, 2);
    EXPECT_NEAR(xi(1), 1, 1e-15);
    EXPECT_NEAR(yi(1), 0.5, 1e-15);
    EXPECT_EQ(lati(1), 2);
    EXPECT_NEAR(xi(2), 0, 1e-15);
    EXPECT_EQ(lati(2), 4);

    // Touching a side with an end only, or missing: nothing, outputs left alone.
    Vettore<double> xv{42};
    for (auto [xs, ys] : {std::pair{Vettore<double>{1, 2}, Vettore<double>{0.5, 0.5}},
                          std::pair{Vettore<double>{2, 3}, Vettore<double>{0.5, 0.5}}}) {
        EXPECT_FALSE(q.IntersezioneConSegmento(xs, ys, xv, yi, lati, n));
        // The count is written even when nothing is found, so it or the return value must be
        // consulted before the arrays, which may still hold earlier points.
        EXPECT_EQ(n, 0);
        EXPECT_EQ(xv, Vettore<double>{42});
    }
}

TEST(PoligonoGeometria, InsertedPoints) {
    Poligono q = Da({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // Side numbers refer to the outline before the call: (10, 5) is on side 2 even though the
    // point put on side 1 shifts the later vertices.
    q.InseriscePunti(Vettore<double>{5, 10}, Vettore<double>{0, 5}, 2, Vettore<int>{1, 2});
    EXPECT_EQ(Vertici(q), (Punti{{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {0, 10}}));
}

TEST(PoligonoGeometria, OffsetThroughAPoint) {
    test::MessaggiRegistrati msg;
    Poligono q = Da({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    Poligono o;
    // The point is 1 above the bottom side, and that distance moves all four sides inwards.
    q.OffsetPerPunto(5, 1, o);
    AttesiVicini({{1, 1}, {9, 1}, {9, 9}, {1, 9}}, o, 1e-6);
    // The call also sets this shared tolerance, to a millionth of the outline's size of 10.
    EXPECT_DOUBLE_EQ(ZeroMaxDimen, 10 / 1e6);
    EXPECT_TRUE(msg.registro.empty());
}

TEST(PoligonoGeometria, ConvexHull) {
    struct Caso { const char* nome; Punti vertici; Punti guscio; };
    const Caso casi[] = {
        {"notch", {{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}}, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
        {"clockwise with inner points",
         {{0, 3}, {1, 1}, {3, 3}, {2, 2}, {3, 0}, {2, 1}, {0, 0}},
         {{3, 0}, {3, 3}, {0, 3}, {0, 0}}},
        {"lowest vertex not first", {{2, 2}, {-1, 1}, {0.5, -1}, {3, 0}}, {{0.5, -1}, {3, 0}, {2, 2}, {-1, 1}}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        auto g = Da(c.vertici).PoligonoConvessoCircoscritto();
        // The hull runs counter-clockwise from the lowest vertex, whatever the sense given. Where
        // two are equally low, the one listed first starts it: (3, 0) comes before (0, 0) in the
        // clockwise case.
        AttesiVicini(c.guscio, *g, 1e-6);
    }
}

TEST(PoligonoGeometria, ConvexHullEndsOnDegenerateOutlines) {
    // These must end and give at most the given vertices, whatever they are.
    const Punti casi[] = {
        {},
        {{1, 1}},
        {{0, 0}, {1, 1}},
        {{0, 0}, {1, 0}, {2, 0}},
        {{1, 0}, {0, 0}, {2, 0}, {3, 0}},
        {{0, 0}, {0, 1}, {0, 2}},
        {{0, 0}, {1, 1}, {2, 2}, {3, 3}},
        {{0, 0}, {0, 0}, {0, 0}},
        {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 0}},
        {{2, 2}, {2, 2}, {1, 1}, {1, 1}, {3, 3}},
    };
    for (const auto& c : casi) {
        auto g = Da(c).PoligonoConvessoCircoscritto();
        ASSERT_TRUE(g);
        // Even an empty outline gives an object rather than null, with no vertices.
        EXPECT_LE(g->nVertici(), static_cast<int>(c.size()));
        if (!c.empty()) EXPECT_GE(g->nVertici(), 1);
    }
    // A square with repeated corners still wraps to its four corners' area.
    auto g = Da({{0, 0}, {1, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 0}}).PoligonoConvessoCircoscritto();
    g->AreaCalcola();
    EXPECT_NEAR(g->Area, 1, 1e-6);
    EXPECT_TRUE(g->NumerazioneVerticiAntioraria);
}

TEST(PoligonoGeometria, ViewFromTheRight) {
    Poligono t = Da({{0, 3}, {0, 2}, {1, 2}, {1, 0}, {2, 0}, {2, 2}, {3, 2}, {3, 3}});
    Vettore<double> x, y;
    int n = 0;
    // The points go upwards from the lowest right corner to the top one. The recessed corner (2,
    // 2) is left out, and so is (1, 0), as low as the first point but further left.
    t.VistaDaDestra(x, y, n);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(x(1), 2);
    EXPECT_EQ(y(1), 0);
    EXPECT_EQ(x(2), 3);
    EXPECT_EQ(y(2), 2);
    EXPECT_EQ(x(3), 3);
    EXPECT_EQ(y(3), 3);
    EXPECT_EQ(t.nVertici(), 8);   // the outline itself stays whole
}
