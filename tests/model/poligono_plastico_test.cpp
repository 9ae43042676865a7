// Splitting outlines by a horizontal or vertical line and the plastic
// modulus from the equal-area split, against hand-derived values.

#include "PoligoniProva.h"
#include "model/Poligono.h"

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
const Punti kQuadrato = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// T: flange 4 x 1 (x 0..4, y 3..4) on a web 1 x 3 (x 1.5..2.5, y 0..3).
const Punti kT = {{1.5, 0}, {2.5, 0}, {2.5, 3}, {4, 3}, {4, 4}, {0, 4}, {0, 3}, {1.5, 3}};
} // namespace

TEST(PoligonoPlastico, CutAcrossTheOutline) {
    Poligono q = Da(kQuadrato);
    PoligonoPtr sup, inf;
    q.DividiY(0.25, sup, inf);
    ASSERT_TRUE(sup && inf);
    EXPECT_EQ(Vertici(*sup), (Punti{{1, 0.25}, {1, 1}, {0, 1}, {0, 0.25}}));
    EXPECT_EQ(Vertici(*inf), (Punti{{0, 0}, {1, 0}, {1, 0.25}, {0, 0.25}}));
    EXPECT_EQ(Vertici(q), kQuadrato);

    q.DividiY(0.75, sup, inf, true);
    ASSERT_TRUE(sup && inf);
    EXPECT_EQ(Vertici(*sup), (Punti{{0.75, 0}, {1, 0}, {1, 1}, {0.75, 1}}));
    EXPECT_EQ(Vertici(*inf), (Punti{{0, 0}, {0.75, 0}, {0.75, 1}, {0, 1}}));
}

TEST(PoligonoPlastico, ALineThatMissesGivesThePolygonItself) {
    auto q = DaPtr(kQuadrato);
    PoligonoPtr sup, inf;
    q->DividiY(2, sup, inf);
    EXPECT_FALSE(sup);
    EXPECT_EQ(inf.get(), q.get());
    q->DividiY(-1, sup, inf);
    EXPECT_EQ(sup.get(), q.get());
    EXPECT_FALSE(inf);
    q->DividiY(2, sup, inf, true);
    EXPECT_EQ(inf.get(), q.get());

    // Also for a polygon not held by a shared pointer.
    Poligono locale = Da(kQuadrato);
    locale.DividiY(-1, sup, inf);
    EXPECT_EQ(sup.get(), &locale);
}

TEST(PoligonoPlastico, ResidualAtTheEndsOfTheSearch) {
    Poligono r = Rettangolo(2, 3);
    PoligonoPtr sup, inf;
    double y = 0;
    ASSERT_TRUE(r.Dividi(0.25f, sup, inf, y));
    EXPECT_NEAR(y, 2.25, 1e-4 * 6 / 2);
    EXPECT_NEAR(r.yEquazione(0), 6 * 0.75, 1e-12);
    EXPECT_NEAR(r.yEquazione(3), -6 * 0.25, 1e-12);
    EXPECT_NEAR(r.yEquazione(1.5), 3 - 1.5, 1e-12);
}

TEST(PoligonoPlastico, RectanglesHollowRectanglesAndATriangle) {
    struct Caso {
        const char* nome;
        Punti vertici;
        bool verticale;
        double wpl, asse, larghezzaAlTaglio, area;
    };
    // Rectangle b x h: b h²/4 (h b²/4 across), axis at mid-height (mid-width).
    // Hollow B x H less b x h, centred: (B H² - b h²)/4.
    // Triangle of base b and height h, apex up: the cut leaves a similar
    // triangle of half the area above, at y = h (1 - 1/√2); the centroids
    // then lie (2h/3)(2 - √2) apart, so Wpl = b h² (2 - √2)/6.
    const double r2 = std::sqrt(2.0);
    const Caso casi[] = {
        {"rectangle", {{0, 0}, {0.3, 0}, {0.3, 0.5}, {0, 0.5}}, false, 0.3 * 0.25 / 4, 0.25, 0.3, 0.15},
        {"rectangle across", {{0, 0}, {0.3, 0}, {0.3, 0.5}, {0, 0.5}}, true, 0.5 * 0.09 / 4, 0.15, 0.5, 0.15},
        {"rectangle off the origin", {{2, -3}, {6, -3}, {6, -2}, {2, -2}}, false, 4.0 / 4, -2.5, 4, 4},
        {"hollow",
         {{-2, -3}, {2, -3}, {2, 3}, {-2, 3}, {-2, -3}, {-1, -2}, {-1, 2}, {1, 2}, {1, -2}, {-1, -2}},
         false, (4 * 36.0 - 2 * 16.0) / 4, 0, 2, 16},
        {"hollow across",
         {{-2, -3}, {2, -3}, {2, 3}, {-2, 3}, {-2, -3}, {-1, -2}, {-1, 2}, {1, 2}, {1, -2}, {-1, -2}},
         true, (6 * 16.0 - 4 * 4.0) / 4, 0, 2, 16},
        {"triangle", {{0, 0}, {2, 0}, {1, 3}}, false, 2 * 9 * (2 - r2) / 6, 3 * (1 - 1 / r2), 2 / r2, 3},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        test::MessaggiRegistrati msg;
        Poligono p = Da(c.vertici);
        double asse = 1e9;
        const double w = p.Wplastico(&asse, c.verticale);
        // The search stops when the area above is within A/10000 of half.
        const double tolAsse = c.area / 10000 / c.larghezzaAlTaglio;
        EXPECT_NEAR(asse, c.asse, tolAsse);
        EXPECT_TRUE(Relativo(c.wpl, w, 1e-3));
        EXPECT_TRUE(msg.registro.empty());
    }
}

TEST(PoligonoPlastico, TSectionFromTheFlange) {
    // Half of the area 7 lies above y = 4 - 3.5/4 = 3.125, inside the flange;
    // the halves' centroids are 3.5625 and (3·1.5 + 0.5·3.0625)/3.5.
    Poligono t = Da(kT);
    t.CaratteristicheStatiche();
    EXPECT_NEAR(t.yG, (3 * 1.5 + 4 * 3.5) / 7, 1e-12);   // ≈ 2.643, not the plastic axis
    double yNeut = 0;
    const double w = t.Wplastico(&yNeut);
    EXPECT_NEAR(yNeut, 3.125, 7.0 / 10000 / 4);
    const double dAtteso = 3.5625 - (3 * 1.5 + 0.5 * 3.0625) / 3.5;
    EXPECT_NEAR(3.5 * dAtteso, 6.4375, 1e-12);
    // Near the cut Wpl changes by about 3.5·1.1 per unit of level, and the
    // level is good to A/10000 over the flange width 4.
    EXPECT_NEAR(w, 6.4375, 3.5 * 1.1 * 7.0 / 10000 / 4);
    // The outline and its area are untouched.
    EXPECT_EQ(Vertici(t), kT);
    EXPECT_DOUBLE_EQ(t.Area, 7);
}

TEST(PoligonoPlastico, CircularRings) {
    Poligono p;
    EXPECT_DOUBLE_EQ(p.Wplastico(nullptr, false, true, 0.5, 0), 1.0 / 6);
    EXPECT_DOUBLE_EQ(p.Wplastico(nullptr, false, true, 0.5, 0.25), 7.0 / 48);
    EXPECT_DOUBLE_EQ(p.WplasticoCerchio(1, 0), 4.0 / 3);
}

TEST(PoligonoPlastico, BothPlasticModuli) {
    Poligono r = Rettangolo(0.2, 0.6, 1, 1);
    r.CaratteristicheStatiche();
    r.Wplastici();
    EXPECT_TRUE(Relativo(0.2 * 0.36 / 4, r.Wplx, 1e-3));
    EXPECT_TRUE(Relativo(0.6 * 0.04 / 4, r.Wply, 1e-3));

    // A stored area of 0: both 0 without any cut, even on a real outline.
    Poligono s = Rettangolo(1, 1);
    s.Wplx = s.Wply = 5;
    s.Wplastici();
    EXPECT_EQ(s.Wplx, 0);
    EXPECT_EQ(s.Wply, 0);
}

TEST(PoligonoPlastico, NoAreaOrNoRootGivesNoCutAtAWrongLevel) {
    test::MessaggiRegistrati msg;
    // Without area there is nothing to halve: 0, no search, no message.
    for (const Punti& v : {Punti{}, Punti{{0, 0}, {1, 1}}, Punti{{0, 0}, {1, 0}, {2, 0}}}) {
        Poligono p = Da(v);
        double yNeut = 99;
        EXPECT_EQ(p.Wplastico(&yNeut), 0);
        EXPECT_EQ(yNeut, 99);
    }
    EXPECT_TRUE(msg.registro.empty());

    // A fraction the outline cannot give: the root finder says so, and the
    // split reports failure instead of cutting at its 0.
    Poligono r = Rettangolo(1, 2, 0, -1);
    PoligonoPtr sup = r.Copia(), inf = r.Copia();
    double y = 42;
    EXPECT_FALSE(r.Dividi(1.5f, sup, inf, y));
    EXPECT_EQ(y, 42);
    EXPECT_FALSE(sup);
    EXPECT_FALSE(inf);
    ASSERT_EQ(msg.registro.size(), 1u);
    EXPECT_EQ(msg.registro[0].testo, "ERRORE! La funzione non cambia segno fra x1 e x2");
}
