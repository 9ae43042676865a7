// Degree-of-freedom numbers and the envelope of a value over load cases.
#include "common/Gdl.h"

#include <gtest/gtest.h>

#include <vector>

using namespace brumak;

// Node n owns 3n - 2, 3n - 1 and 3n, counted from 1: node 2 has 4, 5 and 6.
TEST(Gdl, ThreePerNodeInOrderXYRotation) {
    struct Caso {
        int nodo, x, y, r;
    };
    for (const Caso& c : std::vector<Caso>{{1, 1, 2, 3},
                                           {2, 4, 5, 6},
                                           {10922, 32764, 32765, 32766},
                                           // beyond the old 16-bit limit
                                           {10923, 32767, 32768, 32769},
                                           {200000, 599998, 599999, 600000}}) {
        EXPECT_EQ(GdlX(c.nodo), c.x) << c.nodo;
        EXPECT_EQ(GdlY(c.nodo), c.y) << c.nodo;
        EXPECT_EQ(GdlRotazione(c.nodo), c.r) << c.nodo;
    }
}

namespace {
// Row i holds the two factors of load case i. The matrix counts from 1 and the vector from 0,
// hence i - 1.
Matrice<double> Fattori(std::vector<std::pair<double, double>> righe) {
    Matrice<double> f(static_cast<int>(righe.size()), 2);
    for (int i = 1; i <= static_cast<int>(righe.size()); ++i) {
        f(i, 1) = righe[static_cast<std::size_t>(i - 1)].first;
        f(i, 2) = righe[static_cast<std::size_t>(i - 1)].second;
    }
    return f;
}
} // namespace

// Each value is multiplied by both factors of its row; the smaller product goes to the minimum and
// the larger to the maximum. With 0 and 1.5, the value -4 adds -6 to the minimum and 0 to the
// maximum.
TEST(InviluppoCombinazione, EachCaseTakesTheFactorThatWidensTheEnvelope) {
    const Vettore<double> valori{10, -4};
    const Matrice<double> statici = Fattori({{0.9, 1.5}, {0, 1.5}});
    const Matrice<double> spettrali = Fattori({{-1, 1}, {0.3, 0.3}});
    struct Caso {
        int tipo;
        int n, n9;
        double minimo, massimo;
    };
    // Type 0 uses statici with n, type 9 spettrali with n9; types 3 and 4 give zeros even though
    // both tables are filled.
    for (const Caso& c : std::vector<Caso>{
             {0, 2, 2, 0.9 * 10 + 1.5 * -4, 1.5 * 10 + 0 * -4},  // 3, 15
             {9, 2, 2, -1 * 10 + 0.3 * -4, 1 * 10 + 0.3 * -4},   // -11.2, 8.8
             {0, 1, 2, 9, 15},                                   // only the first case enveloped
             {0, 0, 2, 0, 0},                                    // no envelope defined
             {3, 2, 2, 0, 0},                                    // other analysis types
             {4, 2, 2, 0, 0},
             {0, 5, 2, 3, 15},  // more rows asked than held: only those held count
         }) {
        // Starting at -99 shows that the results are overwritten, not added to.
        double mn = -99, mx = -99;
        InviluppoCombinazione(valori, mn, mx, c.tipo, statici, c.n, spettrali, c.n9);
        EXPECT_DOUBLE_EQ(mn, c.minimo) << "type " << c.tipo << " n " << c.n;
        EXPECT_DOUBLE_EQ(mx, c.massimo) << "type " << c.tipo << " n " << c.n;
    }
    double mn = 1, mx = 1;
    // A table never sized counts as having no rows, whatever n says.
    InviluppoCombinazione(valori, mn, mx, 0, Matrice<double>(), 2, spettrali, 2);
    EXPECT_EQ(mn, 0.0);
    EXPECT_EQ(mx, 0.0);
}
