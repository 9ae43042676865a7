// Intersections with polygons and polylines, points in polygons and
// rectangles, rectangle corners and arc points.
#include "GeometriaFixture.h"
#include "graphics/GeometriaPoligoni.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace brumak::test {
namespace {

using GeometriaPoligoni = GeometriaTest;

struct Punto {
    double x, y;
    int lato;
};

// The first n entries of an intersection list.
void AttesaLista(const Vettore<double>& xi, const Vettore<double>& yi, const Vettore<int>& iLato, int n,
                 const std::vector<Punto>& attesi) {
    ASSERT_EQ(n, static_cast<int>(attesi.size()));
    for (int k = 1; k <= n; ++k) {
        EXPECT_NEAR(xi(k), attesi[k - 1].x, 1e-12) << "entry " << k;
        EXPECT_NEAR(yi(k), attesi[k - 1].y, 1e-12) << "entry " << k;
        EXPECT_EQ(iLato(k), attesi[k - 1].lato) << "entry " << k;
    }
}

// Unit square and a U (notch from x = 1 to 2 down to y = 1), counter-clockwise.
const Vettore<double> QX{0, 1, 1, 0}, QY{0, 0, 1, 1};
const Vettore<double> UX{0, 3, 3, 2, 2, 1, 1, 0}, UY{0, 0, 3, 3, 1, 1, 3, 3};

TEST_F(GeometriaPoligoni, IntersezioniRettaPoligonoInSideOrderOrSortedAlongTheLine) {
    Vettore<double> xi, yi;
    Vettore<int> lato;
    int nInt = -1;
    // y = 0.5
    IntersezioniRettaPoligono(0, 1, -0.5, QX, QY, xi, yi, 4, lato, nInt);
    AttesaLista(xi, yi, lato, nInt, {{1, 0.5, 2}, {0, 0.5, 4}});
    int nTolti = -1;
    IntersezioniRettaPoligono(0, 1, -0.5, QX, QY, xi, yi, 4, lato, nInt, &nTolti);
    AttesaLista(xi, yi, lato, nInt, {{0, 0.5, 4}, {1, 0.5, 2}});
    EXPECT_EQ(nTolti, 0);

    // y = 2 across both arms of the U: four crossings, the arrays grow.
    IntersezioniRettaPoligono(0, 1, -2, UX, UY, xi, yi, 8, lato, nInt);
    AttesaLista(xi, yi, lato, nInt, {{3, 2, 2}, {2, 2, 4}, {1, 2, 6}, {0, 2, 8}});
    IntersezioniRettaPoligono(0, 1, -2, UX, UY, xi, yi, 8, lato, nInt, &nTolti);
    AttesaLista(xi, yi, lato, nInt, {{0, 2, 8}, {1, 2, 6}, {2, 2, 4}, {3, 2, 2}});
    EXPECT_EQ(nTolti, 0);
    // The polygon's own tolerance is local: the module's stays.
    EXPECT_EQ(ZeroMaxDimen, 1e-6);
    EXPECT_TRUE(msg.registro.empty());
}

TEST_F(GeometriaPoligoni, IntersezioniRettaPoligonoThroughVertices) {
    Vettore<double> xi, yi;
    Vettore<int> lato;
    int nInt = 0, nTolti = -1;
    // x - y = 0 meets every side at a vertex.
    IntersezioniRettaPoligono(1, -1, 0, QX, QY, xi, yi, 4, lato, nInt);
    AttesaLista(xi, yi, lato, nInt, {{0, 0, 1}, {1, 1, 2}, {1, 1, 3}, {0, 0, 4}});
    // Equal extents sort by y, stably; of each coincident pair the later one stays.
    IntersezioniRettaPoligono(1, -1, 0, QX, QY, xi, yi, 4, lato, nInt, &nTolti);
    AttesaLista(xi, yi, lato, nInt, {{0, 0, 4}, {1, 1, 3}});
    EXPECT_EQ(nTolti, 2);

    // x + y = 0 only touches vertex 1: nothing is left.
    IntersezioniRettaPoligono(1, 1, 0, QX, QY, xi, yi, 4, lato, nInt);
    AttesaLista(xi, yi, lato, nInt, {{0, 0, 1}, {0, 0, 4}});
    IntersezioniRettaPoligono(1, 1, 0, QX, QY, xi, yi, 4, lato, nInt, &nTolti);
    EXPECT_EQ(nInt, 0);
    EXPECT_EQ(nTolti, 2);
}

TEST_F(GeometriaPoligoni, IntersezioniRettaPoligonoMissingTheLine) {
    Vettore<double> xi{7, 7, 7}, yi;
    Vettore<int> lato;
    int nInt = 5, nTolti = 7;
    IntersezioniRettaPoligono(0, 1, -5, QX, QY, xi, yi, 4, lato, nInt, &nTolti);
    EXPECT_EQ(nInt, 0);
    EXPECT_EQ(nTolti, 7);
    // Re-created with room for two.
    EXPECT_EQ(xi.LBound(), 1);
    EXPECT_EQ(xi.UBound(), 2);
    EXPECT_EQ(lato.UBound(), 2);
    // No polygon at all.
    IntersezioniRettaPoligono(0, 1, -5, Vettore<double>(), Vettore<double>(), xi, yi, 0, lato, nInt, &nTolti);
    EXPECT_EQ(nInt, 0);
}

TEST_F(GeometriaPoligoni, IntersezioniRettaPoligonoSkipsASideOfNoLength) {
    // Vertex 2 repeated: side 2 has no length.
    Vettore<double> x{0, 1, 1, 1, 0}, y{0, 0, 0, 1, 1}, xi, yi;
    Vettore<int> lato;
    int nInt = 0;
    IntersezioniRettaPoligono(0, 1, -0.5, x, y, xi, yi, 5, lato, nInt);
    AttesaLista(xi, yi, lato, nInt, {{1, 0.5, 3}, {0, 0.5, 5}});
    // x + y = 1 through the repeated vertex meets sides 1 and 3 there, once each.
    IntersezioniRettaPoligono(1, 1, -1, x, y, xi, yi, 5, lato, nInt);
    AttesaLista(xi, yi, lato, nInt, {{1, 0, 1}, {1, 0, 3}, {0, 1, 4}, {0, 1, 5}});
    int nTolti = 0;
    IntersezioniRettaPoligono(1, 1, -1, x, y, xi, yi, 5, lato, nInt, &nTolti);
    AttesaLista(xi, yi, lato, nInt, {{1, 0, 3}, {0, 1, 5}});
    EXPECT_EQ(nTolti, 2);
    // x = 1 runs along side 3: parallel sides give nothing.
    IntersezioniRettaPoligono(1, 0, -1, x, y, xi, yi, 5, lato, nInt);
    AttesaLista(xi, yi, lato, nInt, {{1, 0, 1}, {1, 1, 4}});
    EXPECT_TRUE(msg.registro.empty());
}

TEST_F(GeometriaPoligoni, TogliePuntiCoincidenti) {
    struct Caso {
        const char* nome;
        std::vector<Punto> prima, dopo;
    };
    const Caso casi[] = {
        {"a single point", {{1, 1, 1}}, {}},
        {"all coincident", {{1, 1, 1}, {1, 1 + 1e-8, 2}, {1, 1, 3}}, {}},
        {"two distinct, sorted by y", {{0, 3, 1}, {0, 1, 2}}, {{0, 1, 2}, {0, 3, 1}}},
        {"a pair and a lone point", {{2, 0, 1}, {5, 0, 2}, {2, 0, 3}}, {{2, 0, 3}, {5, 0, 2}}},
        {"three distinct", {{0, 3, 1}, {0, 1, 2}, {0, 2, 3}}, {{0, 1, 2}, {0, 2, 3}, {0, 3, 1}}},
    };
    for (const auto& k : casi) {
        SCOPED_TRACE(k.nome);
        const int n0 = static_cast<int>(k.prima.size());
        Vettore<double> xi(1, n0), yi(1, n0);
        Vettore<int> lato(1, n0);
        for (int i = 1; i <= n0; ++i) {
            xi(i) = k.prima[i - 1].x;
            yi(i) = k.prima[i - 1].y;
            lato(i) = k.prima[i - 1].lato;
        }
        int n = n0;
        TogliePuntiCoincidenti(xi, yi, lato, n);
        AttesaLista(xi, yi, lato, n, k.dopo);
    }
    // An empty list stays empty.
    Vettore<double> xi, yi;
    Vettore<int> lato;
    int n = 0;
    TogliePuntiCoincidenti(xi, yi, lato, n);
    EXPECT_EQ(n, 0);
}

TEST_F(GeometriaPoligoni, OrdinaPuntiSuRettaChoosesTheKeyByExtent) {
    // A -45 degree line: equal extents sort by y.
    Vettore<double> xi{0, 2, 1}, yi{2, 0, 1};
    Vettore<int> lato{1, 2, 3};
    OrdinaPuntiSuRetta(xi, yi, 3, &lato);
    EXPECT_EQ(xi, (Vettore<double>{2, 1, 0}));
    EXPECT_EQ(yi, (Vettore<double>{0, 1, 2}));
    EXPECT_EQ(lato, (Vettore<int>{2, 3, 1}));

    // Mostly along x; only the first three count. The key array keeps its
    // size, the others come back with three entries.
    Vettore<double> xa{3, 1, 2, 0, 0}, ya{0.1, 0.2, 0, 9, 9};
    Vettore<int> la{4, 5, 6, 0, 0};
    OrdinaPuntiSuRetta(xa, ya, 3, &la);
    EXPECT_EQ(xa, (Vettore<double>{1, 2, 3, 0, 0}));
    EXPECT_EQ(ya, (Vettore<double>{0.2, 0, 0.1}));
    EXPECT_EQ(la, (Vettore<int>{5, 6, 4}));

    // Stable on equal keys, and without side numbers.
    Vettore<double> xs{1, 1, 0}, ys{5, 6, 0};
    OrdinaPuntiSuRetta(xs, ys, 3);
    EXPECT_EQ(ys, (Vettore<double>{0, 5, 6}));
    EXPECT_EQ(xs, (Vettore<double>{0, 1, 1}));
}

TEST_F(GeometriaPoligoni, IntersezioniSegmentoPoligonale) {
    Vettore<double> xi, yi;
    Vettore<int> lato;
    int nInt = -1;
    // The segment's end lies on the polyline.
    EXPECT_TRUE(IntersezioniSegmentoPoligonale(V({1, 1}), V({0, 1}), V({0, 2}), V({0, 0}), 2, xi, yi, nInt, lato,
                                               false));
    AttesaLista(xi, yi, lato, nInt, {{1, 0, 1}});
    EXPECT_FALSE(IntersezioniSegmentoPoligonale(V({1, 1}), V({0, 1}), V({0, 2}), V({0, 0}), 2, xi, yi, nInt, lato,
                                                true));
    EXPECT_EQ(nInt, 0);

    // A selection rectangle as a closed five-point outline.
    const auto rx = V({0, 4, 4, 0, 0}), ry = V({0, 0, 2, 2, 0});
    EXPECT_TRUE(IntersezioniSegmentoPoligonale(V({-1, 5}), V({1, 1}), rx, ry, 5, xi, yi, nInt, lato, true));
    AttesaLista(xi, yi, lato, nInt, {{4, 1, 2}, {0, 1, 4}});
    // Wholly inside.
    EXPECT_FALSE(IntersezioniSegmentoPoligonale(V({1, 3}), V({1, 1}), rx, ry, 5, xi, yi, nInt, lato, true));
    EXPECT_EQ(nInt, 0);
    // Through a corner: both sides at their ends, kept twice without removal.
    EXPECT_FALSE(IntersezioniSegmentoPoligonale(V({-1, 1}), V({-1, 1}), rx, ry, 5, xi, yi, nInt, lato, true));
    EXPECT_TRUE(IntersezioniSegmentoPoligonale(V({-1, 1}), V({-1, 1}), rx, ry, 5, xi, yi, nInt, lato, false));
    AttesaLista(xi, yi, lato, nInt, {{0, 0, 1}, {0, 0, 4}});
    // Lying along the bottom side: collinear sides never meet, and the ends of
    // the upright sides are not inner points.
    EXPECT_FALSE(IntersezioniSegmentoPoligonale(V({-1, 5}), V({0, 0}), rx, ry, 5, xi, yi, nInt, lato, true));
    EXPECT_EQ(nInt, 0);
    EXPECT_TRUE(IntersezioniSegmentoPoligonale(V({-1, 5}), V({0, 0}), rx, ry, 5, xi, yi, nInt, lato, false));
    AttesaLista(xi, yi, lato, nInt, {{4, 0, 2}, {0, 0, 4}});
    // No segment.
    EXPECT_FALSE(IntersezioniSegmentoPoligonale(V({-1, 1}), V({-1, 1}), V({0}), V({0}), 1, xi, yi, nInt, lato, false));
    EXPECT_EQ(nInt, 0);
}

TEST_F(GeometriaPoligoni, IntersezioniRettaPoligonaleGivesTheLastSegmentsMeetingWhenNothingCrosses) {
    Vettore<double> xi, yi;
    Vettore<int> lato;
    int nInt = -1;
    // y = 2 above (0, 0), (1, 1), (2, 1.5): the last segment's line reaches it at (3, 2).
    EXPECT_FALSE(IntersezioniRettaPoligonale(0, 1, -2, V({0, 1, 2}), V({0, 1, 1.5}), xi, yi, 3, lato, nInt, false));
    AttesaLista(xi, yi, lato, nInt, {{3, 2, 3}});
    EXPECT_EQ(xi.UBound(), 1);
    EXPECT_DOUBLE_EQ(ZeroMaxDimen, 2.0 / 1000000);

    // The last segment parallel to the line: nothing at all.
    EXPECT_FALSE(IntersezioniRettaPoligonale(0, 1, -1, V({0, 1}), V({0, 0}), xi, yi, 2, lato, nInt, false));
    EXPECT_EQ(nInt, 0);
    EXPECT_EQ(xi.Size(), 0);
    EXPECT_EQ(lato.Size(), 0);
    EXPECT_DOUBLE_EQ(ZeroMaxDimen, 1.0 / 1000000);
}

TEST_F(GeometriaPoligoni, IntersezioniRettaPoligonaleCrossings) {
    Vettore<double> xi, yi;
    Vettore<int> lato;
    int nInt = -1;
    // y = 1 through the peak of (0, 0), (1, 1), (2, 0): once per segment, or once with togliDoppi.
    EXPECT_TRUE(IntersezioniRettaPoligonale(0, 1, -1, V({0, 1, 2}), V({0, 1, 0}), xi, yi, 3, lato, nInt, false));
    AttesaLista(xi, yi, lato, nInt, {{1, 1, 1}, {1, 1, 2}});
    EXPECT_TRUE(IntersezioniRettaPoligonale(0, 1, -1, V({0, 1, 2}), V({0, 1, 0}), xi, yi, 3, lato, nInt, true));
    AttesaLista(xi, yi, lato, nInt, {{1, 1, 1}});
    // A capacity curve: 0.6 of the peak force meets the rising branch only;
    // no extra point is added when a crossing exists.
    EXPECT_TRUE(IntersezioniRettaPoligonale(0, 1, -0.6, V({0, 0.01, 0.05}), V({0, 1, 1}), xi, yi, 3, lato, nInt,
                                            true));
    AttesaLista(xi, yi, lato, nInt, {{0.006, 0.6, 1}});
    EXPECT_DOUBLE_EQ(ZeroMaxDimen, 1.0 / 1000000);
}

TEST_F(GeometriaPoligoni, IntersezioniRettaPoligonaleWithoutSegments) {
    Vettore<double> xi{1, 2}, yi{1, 2};
    Vettore<int> lato{1, 2};
    int nInt = -1;
    EXPECT_FALSE(IntersezioniRettaPoligonale(0, 1, -1, V({5}), V({5}), xi, yi, 1, lato, nInt, true));
    EXPECT_EQ(nInt, 0);
    EXPECT_EQ(xi.Size(), 0);
    EXPECT_DOUBLE_EQ(ZeroMaxDimen, 1e-6);
    EXPECT_TRUE(msg.registro.empty());
}

TEST_F(GeometriaPoligoni, TogliePuntiDoppiCollezioniWalksForwardOnce) {
    struct Caso {
        const char* nome;
        std::vector<Punto> prima;
        std::vector<int> restano;  // segment numbers left
    };
    const Caso casi[] = {
        {"A A B", {{1, 1, 1}, {1, 1, 2}, {4, 0, 3}}, {1, 3}},
        {"A A A B", {{1, 1, 1}, {1, 1, 2}, {1, 1, 3}, {4, 0, 4}}, {1, 3, 4}},
        {"A B A", {{1, 1, 1}, {4, 0, 2}, {1, 1, 3}}, {1, 2, 3}},
        {"A", {{1, 1, 1}}, {1}},
        {"none", {}, {}},
    };
    for (const auto& k : casi) {
        Collezione<double> xc, yc;
        Collezione<int> lc;
        for (const auto& p : k.prima) {
            xc.Add(p.x);
            yc.Add(p.y);
            lc.Add(p.lato);
        }
        TogliePuntiDoppiCollezioni(xc, yc, lc);
        std::vector<int> restano(lc.begin(), lc.end());
        EXPECT_EQ(restano, k.restano) << k.nome;
        EXPECT_EQ(xc.Count(), lc.Count());
        EXPECT_EQ(yc.Count(), lc.Count());
    }
}

TEST_F(GeometriaPoligoni, IntersezioniOrizzontalePoligonoCountsVerticesByTheSidesLeavingThem) {
    // Diamond: y = 0 through the side vertices; sides 2 and 3 go up and do not count.
    Collezione<double> lista{99};
    IntersezioniOrizzontalePoligono(V({0, 1, 0, -1}), V({-1, 0, 1, 0}), 4, 0, lista);
    EXPECT_EQ(lista, (Collezione<double>{99, 1, -1}));
    // Triangle apex on the line, both sides below: counted twice.
    Collezione<double> apice;
    IntersezioniOrizzontalePoligono(V({0, 2, 1}), V({0, 0, 1}), 3, 1, apice);
    EXPECT_EQ(apice, (Collezione<double>{1, 1}));
    // Horizontal sides never count.
    Collezione<double> base;
    IntersezioniOrizzontalePoligono(QX, QY, 4, 0, base);
    EXPECT_EQ(base.Count(), 0);
}

TEST_F(GeometriaPoligoni, PuntoNelPoligono) {
    struct Caso {
        const char* nome;
        const Vettore<double>* x;
        const Vettore<double>* y;
        int n;
        double xp, yp;
        int atteso;
    };
    const Vettore<double> DX{0, 1, 0, -1}, DY{-1, 0, 1, 0}, TX{0, 2, 1}, TY{0, 0, 1};
    const Caso casi[] = {
        {"square centre", &QX, &QY, 4, 0.5, 0.5, 1},
        {"right of the square", &QX, &QY, 4, 1.5, 0.5, -1},
        {"left side", &QX, &QY, 4, 0, 0.5, -1},
        {"right side", &QX, &QY, 4, 1, 0.5, 1},
        {"bottom side", &QX, &QY, 4, 0.5, 0, -1},
        {"top side", &QX, &QY, 4, 0.5, 1, 1},
        {"above the square", &QX, &QY, 4, 0.5, 1.5, -1},
        {"U left arm", &UX, &UY, 8, 0.5, 2, 1},
        {"U notch", &UX, &UY, 8, 1.5, 2, -1},
        {"U right arm", &UX, &UY, 8, 2.5, 2, 1},
        {"U base", &UX, &UY, 8, 1.5, 0.5, 1},
        {"U outside right", &UX, &UY, 8, 3.5, 2, -1},
        {"diamond, on the line of two vertices", &DX, &DY, 4, -0.5, 0, 1},
        {"diamond, left of it", &DX, &DY, 4, -2, 0, -1},
        {"triangle, level with the apex left", &TX, &TY, 3, 0.5, 1, -1},
        {"triangle, level with the apex right", &TX, &TY, 3, 1.5, 1, -1},
        {"triangle inside", &TX, &TY, 3, 1, 0.5, 1},
    };
    for (const auto& k : casi) EXPECT_EQ(PuntoNelPoligono(*k.x, *k.y, k.xp, k.yp, k.n), k.atteso) << k.nome;
    EXPECT_EQ(PuntoNelPoligono(Vettore<double>(), Vettore<double>(), 0, 0, 0), -1);
    EXPECT_TRUE(msg.registro.empty());
}

TEST_F(GeometriaPoligoni, PuntoNelRettangoloIsStrict) {
    struct Caso {
        double xr1, xr2, yr1, yr2, x, y, tol;
        bool atteso;
    };
    const Caso casi[] = {
        {0, 1, 0, 1, 0.5, 0.5, 0, true},
        {0, 1, 0, 1, 0, 0.5, 0, false},        // on the border
        {0, 1, 0, 1, 0.5, 0.5, 0.6, false},    // shrunk to nothing
        {0, 1, 0, 1, 0.45, 0.5, 0.4, true},
        {0, 1, 0, 1, 0.35, 0.5, 0.4, false},
        {1, 0, 1, 0, 0.5, 0.5, 0, true},       // corners in either order
        {0, 1, 0, 1, 1.05, 0.5, -0.1, true},   // enlarged
        {1, 1, 0, 2, 1, 1, 0, false},          // no width
    };
    for (const auto& k : casi)
        EXPECT_EQ(PuntoNelRettangolo(V({k.xr1, k.xr2}), V({k.yr1, k.yr2}), k.x, k.y, k.tol), k.atteso)
            << k.x << " " << k.y << " " << k.tol;
}

TEST_F(GeometriaPoligoni, EstremiPunti) {
    EXPECT_EQ(EstremiPunti(V({3, -2, 5, 99}), V({-1, 4, 0, 99}), 3), (Vettore<double>{-2, -1, 5, 4}));
    const double g = static_cast<double>(1e20f);
    EXPECT_EQ(EstremiPunti(Vettore<double>(), Vettore<double>(), 0), (Vettore<double>{g, g, -g, -g}));
}

TEST_F(GeometriaPoligoni, VerticiRettangolo) {
    Vettore<double> X(1, 4), Y(1, 4);
    VerticiRettangolo(1, 2, 3, 5, X, Y);
    EXPECT_EQ(X, (Vettore<double>{1, 3, 3, 1}));
    EXPECT_EQ(Y, (Vettore<double>{2, 2, 5, 5}));
    Vettore<double> X5(1, 5), Y5(1, 5);
    VerticiRettangolo(1, 2, 3, 5, X5, Y5);
    EXPECT_EQ(X5, (Vettore<double>{1, 3, 3, 1, 1}));
    EXPECT_EQ(Y5, (Vettore<double>{2, 2, 5, 5, 2}));
    Vettore<double> Xv, Yv;
    VerticiRettangolo(1, 2, 3, 5, Xv, Yv);
    EXPECT_EQ(Xv, (Vettore<double>{1, 3, 3, 1}));
    EXPECT_EQ(Yv, (Vettore<double>{2, 2, 5, 5}));
}

TEST_F(GeometriaPoligoni, PuntiArcoFillsTheGivenEntries) {
    Vettore<double> X{-9, -9, -9, -9, 0, 0, 0}, Y{-9, -9, -9, -9, 0, 0, 0};
    PuntiArco(X, Y, 3, 5, 0, 0, 1, 0, 1.570796326794895);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(X(i), -9);
    const double attesi[][2] = {{1, 0}, {0, 1}, {-1, 0}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(X(5 + k), attesi[k][0], 1e-14);
        EXPECT_NEAR(Y(5 + k), attesi[k][1], 1e-14);
    }
    // Off-centre, radius 2, from 45 degrees.
    Vettore<double> A(1, 2), B(1, 2);
    const double r2 = std::sqrt(2.0);
    PuntiArco(A, B, 2, 1, 1, 1, 2, 0.7853981633974483, 1.570796326794895);
    EXPECT_NEAR(A(1), 1 + r2, 1e-14);
    EXPECT_NEAR(B(1), 1 + r2, 1e-14);
    EXPECT_NEAR(A(2), 1 - r2, 1e-14);
    EXPECT_NEAR(B(2), 1 + r2, 1e-14);
}

} // namespace
} // namespace brumak::test
