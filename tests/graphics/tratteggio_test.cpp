// Hatching of polygons with parallel lines.
#include "AmbienteDisegno.h"
#include "graphics/Tratteggio.h"

#include <algorithm>
#include <cmath>

using namespace brumak;
using brumak::test::AmbienteDisegno;

namespace {

class Hatching : public AmbienteDisegno {
protected:
    void SetUp() override {
        AmbienteDisegno::SetUp();
        SulRegistratore();
    }
    // Recorded lines as (x1, y1, x2, y2) with x1 <= x2 (then y1 <= y2).
    std::vector<std::array<double, 4>> Linee() const {
        std::vector<std::array<double, 4>> r;
        for (const auto& c : reg.DiTipo(QStringLiteral("Linea"))) {
            std::array<double, 4> l{c.valori[0], c.valori[1], c.valori[2], c.valori[3]};
            if (l[0] > l[2] || (l[0] == l[2] && l[1] > l[3])) l = {l[2], l[3], l[0], l[1]};
            r.push_back(l);
        }
        return r;
    }
    const Vettore<double> qx{0, 1, 1, 0}, qy{0, 0, 1, 1};  // unit square
};

} // namespace

TEST_F(Hatching, UnitSquareStripCounts) {
    struct Caso { double passo; std::vector<double> y; };
    const Caso casi[] = {
        {4, {0.25, 0.5, 0.75}},
        {-0.3, {0.3, 0.6}},     // 1 / 0.3 rounds to 3 strips of 0.3 (single precision)
        {2.5, {0.5}},           // 2.5 rounds to 2 (halves to even)
        {3.5, {0.25, 0.5, 0.75}},  // 3.5 rounds to 4
        {1, {}},
        {0, {}},
    };
    for (const Caso& c : casi) {
        reg.Chiamate.clear();
        TratteggiaPoligono(4, qx, qy, 0, c.passo);
        const auto l = Linee();
        ASSERT_EQ(l.size(), c.y.size()) << "passo " << c.passo;
        for (std::size_t k = 0; k < l.size(); ++k) {
            EXPECT_NEAR(l[k][1], c.y[k], 1e-6) << "passo " << c.passo;
            EXPECT_NEAR(l[k][3], c.y[k], 1e-6);
            EXPECT_NEAR(l[k][0], 0, 1e-6);
            EXPECT_NEAR(l[k][2], 1, 1e-6);
        }
    }
}

TEST_F(Hatching, SpacingIsSinglePrecision) {
    TratteggiaPoligono(4, qx, qy, 0, -0.3);
    const auto l = Linee();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_DOUBLE_EQ(l[0][1], static_cast<double>(0.3f));
    EXPECT_DOUBLE_EQ(l[1][1], 2 * static_cast<double>(0.3f));
}

TEST_F(Hatching, NinetyDegreesGivesVerticalLinesFromTheRight) {
    TratteggiaPoligono(4, qx, qy, 90, 4);
    const auto l = Linee();
    ASSERT_EQ(l.size(), 3u);
    const double xs[] = {0.75, 0.5, 0.25};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(l[k][0], xs[k], 1e-6);
        EXPECT_NEAR(l[k][2], xs[k], 1e-6);
        EXPECT_NEAR(std::min(l[k][1], l[k][3]), 0, 1e-6);
        EXPECT_NEAR(std::max(l[k][1], l[k][3]), 1, 1e-6);
    }
}

TEST_F(Hatching, LineThroughTwoVerticesOfADiamond) {
    // The line y = 0 meets all four sides at the side vertices; the merged
    // points are joined after the midpoint test.
    TratteggiaPoligono(4, Vettore<double>{0, 1, 0, -1}, Vettore<double>{-1, 0, 1, 0}, 0, 2);
    const auto l = Linee();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_NEAR(l[0][0], -1, 1e-9);
    EXPECT_NEAR(l[0][1], 0, 1e-9);
    EXPECT_NEAR(l[0][2], 1, 1e-9);
    EXPECT_NEAR(l[0][3], 0, 1e-9);
}

TEST_F(Hatching, UShapeLeavesTheGap) {
    // U of outer width 3 and height 2 with a notch from x = 1 to 2 above y = 1.
    const Vettore<double> x{0, 3, 3, 2, 2, 1, 1, 0}, y{0, 0, 2, 2, 1, 1, 2, 2};
    TratteggiaPoligono(8, x, y, 0, 4);  // lines at y = 0.5, 1, 1.5
    const auto l = Linee();
    // y = 0.5: full width; y = 1 runs along the notch's bottom: the whole
    // width again; y = 1.5: two pieces.
    std::vector<std::array<double, 4>> alte;
    for (const auto& s : l)
        if (std::abs(s[1] - 1.5) < 1e-9) alte.push_back(s);
    ASSERT_EQ(alte.size(), 2u);
    std::sort(alte.begin(), alte.end());
    EXPECT_NEAR(alte[0][0], 0, 1e-9);
    EXPECT_NEAR(alte[0][2], 1, 1e-9);
    EXPECT_NEAR(alte[1][0], 2, 1e-9);
    EXPECT_NEAR(alte[1][2], 3, 1e-9);
    for (const auto& s : l)
        if (std::abs(s[1] - 0.5) < 1e-9) {
            EXPECT_NEAR(s[0], 0, 1e-9);
            EXPECT_NEAR(s[2], 3, 1e-9);
        }
}

TEST_F(Hatching, DegeneratePolygonsDrawNothing) {
    TratteggiaPoligono(4, Vettore<double>{0, 1, 2, 3}, Vettore<double>{1, 1, 1, 1}, 0, 5);
    TratteggiaPoligono(2, qx, qy, 0, 5);
    TratteggiaOrizzontale(2, qx, qy, 5);
    EXPECT_TRUE(reg.Chiamate.empty());
}

TEST_F(Hatching, SetsToleranceAndOutputState) {
    DestinazioneRegistrata altra;
    const Vettore<double> x{0, 20, 20, 0}, y{0, 0, 5, 5};
    TratteggiaPoligono(4, x, y, 0, 2, 3.0, QStringLiteral("VIDEO"), &altra);
    EXPECT_DOUBLE_EQ(ZeroMaxDimen, 20.0 / 1000000);
    EXPECT_EQ(StatoDisegno().ScalaYCorrente, 3.0);
    EXPECT_EQ(StatoDisegno().OggettoCorrente, &altra);
    // The line goes to the new surface with divisor 1: y = 2.5 unscaled.
    ASSERT_EQ(altra.Chiamate.size(), 1u);
    EXPECT_NEAR(altra.Chiamate[0].valori[1], 2.5, 1e-9);
    EXPECT_TRUE(reg.Chiamate.empty());
}

TEST_F(Hatching, OutputOriginStillApplies) {
    ImpostaYorigine(10);
    TratteggiaOrizzontale(4, qx, qy, 2);
    const auto l = Linee();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_NEAR(l[0][1], 10.5, 1e-9);
}

TEST_F(Hatching, HorizontalHatchOfATriangle) {
    TratteggiaOrizzontale(3, Vettore<double>{0, 4, 0}, Vettore<double>{0, 0, 4}, -1);
    const auto l = Linee();
    ASSERT_EQ(l.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(l[k][1], k + 1, 1e-9);
        EXPECT_NEAR(l[k][0], 0, 1e-9);
        EXPECT_NEAR(l[k][2], 4 - (k + 1), 1e-9);
    }
}

TEST_F(Hatching, InnerPiecesByMidpoint) {
    // Points along y = 0.5 across the U's notch: only the pieces over material.
    const Vettore<double> x{0, 3, 3, 2, 2, 1, 1, 0}, y{0, 0, 2, 2, 1, 1, 2, 2};
    TracciaSegmentiInterni(8, x, y, Vettore<double>{0, 1, 2, 3}, Vettore<double>{1.5, 1.5, 1.5, 1.5}, 4);
    const auto l = Linee();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_NEAR(l[0][0], 0, 1e-12);
    EXPECT_NEAR(l[1][0], 2, 1e-12);
    reg.Chiamate.clear();
    TracciaSegmentiInterni(0, x, y, Vettore<double>{0, 1}, Vettore<double>{1, 1}, 2);
    EXPECT_TRUE(reg.Chiamate.empty());
}
