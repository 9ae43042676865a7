// Points, lines, segments and their intersections.
#include "GeometriaFixture.h"
#include "graphics/Geometria.h"

#include <cmath>
#include <gtest/gtest.h>

namespace brumak::test {
namespace {

using Geometria = GeometriaTest;

TEST_F(Geometria, QuasiUgualiCountsTheToleranceItselfAsEqual) {
    EXPECT_TRUE(QuasiUguali(1, 1.5, 0.5));
    EXPECT_FALSE(QuasiUguali(1, 1.5, 0.49));
    EXPECT_TRUE(QuasiUguali(-2, -2, 0));
    EXPECT_FALSE(QuasiUguali(1.5, 1, 0.49));
}

TEST_F(Geometria, CalcolaZeroMaxDimenDividesTheLargerExtent) {
    // Spans 20 x 5: the x extent.
    EXPECT_NEAR(CalcolaZeroMaxDimen(V({0, 20, 5}), V({1, 3, 6}), 3, 1000000), 2e-5, 1e-18);
    // Spans 3 x 8: the y extent.
    EXPECT_NEAR(CalcolaZeroMaxDimen(V({1, 4}), V({-2, 6}), 2, 100000), 8e-5, 1e-18);
    // Only the first n points count.
    EXPECT_NEAR(CalcolaZeroMaxDimen(V({0, 1, 100}), V({0, 2, 0}), 2, 1), 2, 1e-15);
    // Nothing to measure: no tolerance rather than a huge negative one.
    EXPECT_EQ(CalcolaZeroMaxDimen(Vettore<double>(), Vettore<double>(), 0, 1000000), 0.0);
    EXPECT_EQ(CalcolaZeroMaxDimen(V({0, 20}), V({0, 5}), 2, 0), 0.0);
}

TEST_F(Geometria, ImpostaZeroMaxDimenSetsTheModuleTolerance) {
    ImpostaZeroMaxDimen(0.25);
    EXPECT_EQ(ZeroMaxDimen, 0.25);
}

TEST_F(Geometria, PuntiCoincidentiComparesHomogeneousPoints) {
    const double z = ZeroMaxDimen;
    // Within zero of the origin in X and Y: coincident whatever W holds.
    EXPECT_TRUE(PuntiCoincidenti(V({0, z / 2}), V({z / 2, 0}), V({1, 5})));
    // (2, 4, 2) and (1, 2, 1) are the same plane point (1, 2).
    EXPECT_TRUE(PuntiCoincidenti(V({2, 1}), V({4, 2}), V({2, 1})));
    // (1, 2, 2) is the point (0.5, 1).
    EXPECT_FALSE(PuntiCoincidenti(V({1, 1}), V({2, 2}), V({1, 2})));
    // The Y products 2*3 and 2*(3 + dy) differ by 2*dy.
    EXPECT_TRUE(PuntiCoincidentiXY(2, 3, 2, 3 + 0.25 * z));
    EXPECT_FALSE(PuntiCoincidentiXY(2, 3, 2, 3 + 2 * z));
    // A tolerance passed explicitly replaces the module's.
    EXPECT_TRUE(PuntiCoincidenti(V({5, 5.01}), V({1, 1}), V({1, 1}), 0.02));
    EXPECT_FALSE(PuntiCoincidenti(V({5, 5.01}), V({1, 1}), V({1, 1})));
    EXPECT_TRUE(msg.registro.empty());
}

TEST_F(Geometria, AZeroToleranceIsReportedAndTheTestComparesExactly) {
    EXPECT_TRUE(PuntiCoincidenti(V({3, 3}), V({4, 4}), V({1, 1}), 0.0));
    EXPECT_EQ(msg.Testi(), QStringList{"zero=0 in PuntiCoincidenti"});
    EXPECT_EQ(msg.registro.at(0).stile, vbOKOnly);

    ImpostaZeroMaxDimen(0);
    msg.registro.clear();
    EXPECT_FALSE(PuntiCoincidentiXY(3, 4, 3, 4 + 1e-12));
    // The XY test reports, then hands the zero tolerance on, which reports again.
    EXPECT_EQ(msg.Testi(), (QStringList{"zero=0 in PuntiCoincidentiXY", "zero=0 in PuntiCoincidenti"}));
}

TEST_F(Geometria, RettaPerDuePuntiPointsItsNormalToTheRight) {
    double a = 9, b = 9, c = 9;
    ASSERT_TRUE(RettaPerDuePunti(V({0, 1}), V({0, 0}), V({1, 1}), a, b, c));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, -1);
    EXPECT_EQ(c, 0);
    // (0, -1) lies to the right of the direction +x: positive.
    EXPECT_GT(a * 0 + b * -1 + c, 0);

    ASSERT_TRUE(RettaPerDuePunti(V({1, 4}), V({2, 6}), V({1, 1}), a, b, c));
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, -3);
    EXPECT_EQ(c, 2);
    for (auto [x, y] : {std::pair{1.0, 2.0}, std::pair{4.0, 6.0}}) EXPECT_EQ(a * x + b * y + c, 0);

    // A point and a direction (W = 0): the horizontal line through (1, 1).
    ASSERT_TRUE(RettaPerDuePunti(V({1, 1}), V({1, 0}), V({1, 0}), a, b, c));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, -1);
    EXPECT_EQ(c, 1);
}

TEST_F(Geometria, RettaPerDuePuntiRefusesCoincidentPoints) {
    double a = 7, b = 8, c = 9;
    EXPECT_FALSE(RettaPerDuePunti(V({1, 1}), V({2, 2}), V({1, 1}), a, b, c));
    EXPECT_FALSE(RettaPerDuePunti(V({1, 1.001}), V({2, 2}), V({1, 1}), a, b, c, 0.01));
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 8);
    EXPECT_EQ(c, 9);
}

TEST_F(Geometria, IntersezioneRetteSolvesOrReportsParallelLines) {
    struct Caso {
        double a1, b1, c1, a2, b2, c2;
        bool trovato;
        double x, y;
    };
    const Caso casi[] = {
        {0, 1, 0, 1, 0, -2, true, 2, 0},                 // y = 0 and x = 2
        {2, 1, -5, 1, -1, -1, true, 2, 1},               // 2x + y = 5, x - y = 1
        {1000, 0, -2000, 0, 1000, -3000, true, 2, 3},    // large coefficients
        {1, 0, -1, 0, 1e-6, -1e-6, true, 1, 1},          // det exactly 1e-6 * m: not parallel
        {1, 1, 0, 1, 1 + 1e-7, -1, false, 0, 0},         // det 1e-7 below 1e-6 * (1 + 1e-7)
        {1, 1, 0, 2, 2, -3, false, 0, 0},                // parallel
        {1, 1, 0, 1, 1, 0, false, 0, 0},                 // the same line
        {0, 0, 1, 0, 0, 2, false, 0, 0},                 // no direction at all
    };
    for (const auto& k : casi) {
        double x = -77, y = -88;
        EXPECT_EQ(IntersezioneRette(k.a1, k.b1, k.c1, k.a2, k.b2, k.c2, x, y), k.trovato) << k.a1 << " " << k.b2;
        if (k.trovato) {
            EXPECT_NEAR(x, k.x, 1e-12);
            EXPECT_NEAR(y, k.y, 1e-12);
        } else {
            EXPECT_EQ(x, -77);
            EXPECT_EQ(y, -88);
        }
    }
}

TEST_F(Geometria, PuntoSuSegmentoTestsOnTheAxisOfTheLargerExtent) {
    struct Caso {
        double x1, y1, x2, y2, x, y;
        bool atteso;
    };
    const Caso casi[] = {
        {0, 0, 10, 0, 0, 0, true},           // on end 1
        {0, 0, 10, 0, 10, 0, true},          // on end 2
        {0, 0, 10, 0, 5, 0, true},
        {0, 0, 10, 0, 10.0001, 0, false},    // beyond an end by any amount
        {0, 0, 10, 0, -1e-9, 0, false},
        {10, 0, 0, 0, 3, 0, true},           // ends in either order
        {0, 0, 0, 10, 3, 5, true},           // vertical: y only, the point need not lie on the line
        {0, 0, 0, 10, 0, 11, false},
        {0, 0, 10, 10, 11, 5, true},         // 45 degrees: tested on y
        {0, 0, 10, 10, 5, 11, false},
        {0, 0, 10, 1, 5, 20, true},          // mostly horizontal: tested on x
        {0, 0, 10, 1, 11, 0.5, false},
    };
    for (const auto& k : casi)
        EXPECT_EQ(PuntoSuSegmento(V({k.x1, k.x2}), V({k.y1, k.y2}), k.x, k.y, false), k.atteso)
            << "(" << k.x1 << "," << k.y1 << ")-(" << k.x2 << "," << k.y2 << ") at (" << k.x << "," << k.y << ")";
}

TEST_F(Geometria, PuntoSuSegmentoWithTheLineTestAllowsAMillionthOfTheLength) {
    // Horizontal segment of length 10: 1e-5 off the line at most.
    EXPECT_TRUE(PuntoSuSegmento(V({0, 10}), V({0, 0}), 5, 0.9e-5, true));
    EXPECT_FALSE(PuntoSuSegmento(V({0, 10}), V({0, 0}), 5, 1.1e-5, true));
    EXPECT_TRUE(PuntoSuSegmento(V({0, 0}), V({0, 10}), 0, 5, true));
    EXPECT_FALSE(PuntoSuSegmento(V({0, 0}), V({0, 10}), 3, 5, true));
    // Slanted segment (1, 1)-(4, 5), length 5, unit normal (-0.8, 0.6): 5e-6 allowed.
    const double xm = 2.5, ym = 3;
    EXPECT_TRUE(PuntoSuSegmento(V({1, 4}), V({1, 5}), xm - 0.8 * 4e-6, ym + 0.6 * 4e-6, true));
    EXPECT_FALSE(PuntoSuSegmento(V({1, 4}), V({1, 5}), xm - 0.8 * 6e-6, ym + 0.6 * 6e-6, true));
    EXPECT_TRUE(PuntoSuSegmento(V({1, 4}), V({1, 5}), 4, 5, true));
    // On the line, beyond end 2.
    EXPECT_FALSE(PuntoSuSegmento(V({1, 4}), V({1, 5}), 4.6, 5.8, true));
}

TEST_F(Geometria, PuntoSuSegmentoOnASegmentOfNoLengthHoldsOnlyItsPoint) {
    for (bool verifica : {false, true}) {
        EXPECT_TRUE(PuntoSuSegmento(V({2, 2}), V({3, 3}), 2, 3, verifica));
        EXPECT_FALSE(PuntoSuSegmento(V({2, 2}), V({3, 3}), 2, 4, verifica));
        EXPECT_FALSE(PuntoSuSegmento(V({2, 2}), V({3, 3}), 5, 3, verifica));
    }
}

TEST_F(Geometria, PuntoInternoSegmentoExcludesTheEnds) {
    const auto xs = V({0, 10}), ys = V({0, 0});
    EXPECT_TRUE(PuntoInternoSegmento(xs, ys, 5, 0, std::nullopt, false));
    EXPECT_FALSE(PuntoInternoSegmento(xs, ys, 0, 0, std::nullopt, false));
    EXPECT_FALSE(PuntoInternoSegmento(xs, ys, 10, 0, std::nullopt, false));
    // Within the module tolerance of an end.
    EXPECT_FALSE(PuntoInternoSegmento(xs, ys, 1e-8, 0, std::nullopt, false));
    EXPECT_FALSE(PuntoInternoSegmento(xs, ys, 10 - 5e-7, 0, std::nullopt, false));
    // With a tolerance of its own.
    EXPECT_FALSE(PuntoInternoSegmento(xs, ys, 9.99, 0, 0.02, false));
    EXPECT_TRUE(PuntoInternoSegmento(xs, ys, 9.99, 0, 0.001, false));
    // Off the segment.
    EXPECT_FALSE(PuntoInternoSegmento(xs, ys, 11, 0, std::nullopt, false));
    EXPECT_FALSE(PuntoInternoSegmento(xs, ys, 5, 1, std::nullopt, true));
}

TEST_F(Geometria, IntersezioneRettaSegmento) {
    double xi = -1, yi = -1;
    // x = 0.5 crosses (0, 0)-(1, 0).
    EXPECT_TRUE(IntersezioneRettaSegmento(1, 0, -0.5, V({0, 1}), V({0, 0}), xi, yi));
    EXPECT_DOUBLE_EQ(xi, 0.5);
    EXPECT_DOUBLE_EQ(yi, 0);
    // x = 1 through end 2.
    EXPECT_TRUE(IntersezioneRettaSegmento(1, 0, -1, V({0, 1}), V({0, 0}), xi, yi));
    EXPECT_DOUBLE_EQ(xi, 1);
    // x = 5 misses, but the meeting point is still given.
    EXPECT_FALSE(IntersezioneRettaSegmento(1, 0, -5, V({0, 1}), V({0, 0}), xi, yi));
    EXPECT_DOUBLE_EQ(xi, 5);
    EXPECT_DOUBLE_EQ(yi, 0);
    // Parallel line and a segment of no length leave the point alone.
    xi = yi = -1;
    EXPECT_FALSE(IntersezioneRettaSegmento(0, 1, -1, V({0, 1}), V({0, 0}), xi, yi));
    EXPECT_FALSE(IntersezioneRettaSegmento(1, 0, -1, V({1, 1}), V({0, 0}), xi, yi));
    EXPECT_EQ(xi, -1);
    EXPECT_EQ(yi, -1);
    // A slanted crossing: y = x with (0, 2)-(2, 0) meets at (1, 1).
    EXPECT_TRUE(IntersezioneRettaSegmento(1, -1, 0, V({0, 2}), V({2, 0}), xi, yi));
    EXPECT_NEAR(xi, 1, 1e-15);
    EXPECT_NEAR(yi, 1, 1e-15);
}

TEST_F(Geometria, IntersezioneSegmenti) {
    struct Caso {
        const char* nome;
        double ax1, ay1, ax2, ay2, bx1, by1, bx2, by2;
        bool conEstremi, senzaEstremi;
        double x, y;
    };
    const Caso casi[] = {
        {"crossing", 0, 0, 2, 2, 0, 2, 2, 0, true, true, 1, 1},
        {"touching at both ends", 0, 0, 1, 0, 1, 0, 1, 1, true, false, 1, 0},
        {"end on the other segment", 0, 0, 2, 0, 1, 0, 1, 1, true, false, 1, 0},
        {"lines meet outside", 0, 0, 1, 0, 2, -1, 2, 1, false, false, 0, 0},
        {"collinear overlapping", 0, 0, 2, 0, 1, 0, 3, 0, false, false, 0, 0},
        {"parallel", 0, 0, 2, 0, 0, 1, 2, 1, false, false, 0, 0},
        {"segment of no length", 1, 0, 1, 0, 0, -1, 2, 1, false, false, 0, 0},
    };
    for (const auto& k : casi) {
        for (bool escludi : {false, true}) {
            double xi = 0, yi = 0;
            const bool atteso = escludi ? k.senzaEstremi : k.conEstremi;
            EXPECT_EQ(IntersezioneSegmenti(V({k.ax1, k.ax2}), V({k.ay1, k.ay2}), V({k.bx1, k.bx2}), V({k.by1, k.by2}),
                                           xi, yi, std::nullopt, escludi),
                      atteso)
                << k.nome << (escludi ? " without ends" : " with ends");
            if (atteso) {
                EXPECT_NEAR(xi, k.x, 1e-15) << k.nome;
                EXPECT_NEAR(yi, k.y, 1e-15) << k.nome;
            }
        }
    }
}

} // namespace
} // namespace brumak::test
