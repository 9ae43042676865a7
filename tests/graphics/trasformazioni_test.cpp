// Point transforms, frame matrices, polar coordinates, the floored logarithm
// and the extremes / bounding-box searches.
#include "graphics/Trasformazioni.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace brumak;

namespace {
// Fifteen digits, about 3e-15 short of the full-precision value. That gap exceeds the 1e-15
// tolerance used for the polar angles, so putting M_PI here would make those checks fail.
const double Pi = 3.14159265358979;
const double MezzoPi = 1.570796326794895;
// What 1e20 becomes when stored in single precision and widened back to double. The MinMax
// searches start from this value, so exact comparisons with a plain 1e20 would fail.
const double SingoloE20 = 1.0000000200408773e20;
} // namespace

TEST(TrasformaPunto, MapsPointsAndDirections) {
    // Two rows of three, each holding the x factor, the y factor and the translation: x = 1*2 +
    // 0*3 + 5 = 7 and y = 0*2 + 1*3 - 1 = 2.
    Vettore<double> M{1, 0, 5, 0, 1, -1};
    double x, y, w = 9;
    TrasformaPunto(2, 3, M, x, y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 2);
    // A third coordinate of 0 marks a direction, so the translation (5, -1) drops out and (2, 3)
    // comes back unchanged. The starting 9 in w shows that the call writes it.
    TrasformaPunto(2, 3, M, x, y, 0.0, w);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 3);
    EXPECT_EQ(w, 0);
}

TEST(TrasformaPunto, MapsAPointOntoItself) {
    Vettore<double> M{0, -1, 0, 1, 0, 0};  // quarter turn
    double x = 2, y = 1;
    // Outputs alias the inputs, so both results must be computed before either is stored. Writing
    // x = -1 first would turn y into -1 instead of 2.
    TrasformaPunto(x, y, M, x, y);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, 2);
}

TEST(TrasformaPunti, MapsInPlace) {
    Vettore<double> M{2, 0, 1, 0, 3, 0};
    Vettore<double> x{1, 2, 3}, y{1, 1, 1};
    TrasformaPunti(x, y, M, x, y, 2);
    EXPECT_EQ(x(1), 3);
    EXPECT_EQ(x(2), 5);
    EXPECT_EQ(x(3), 3);  // beyond n untouched
    EXPECT_EQ(y(1), 3);
    EXPECT_EQ(y(2), 3);
    // Passed in without a size: the call itself has to give the output arrays room for n values.
    Vettore<double> xo, yo;
    TrasformaPunti(Vettore<double>{1}, Vettore<double>{2}, M, xo, yo, 1);
    EXPECT_EQ(xo(1), 3);
    EXPECT_EQ(yo(1), 6);
}

TEST(MatriceRotoTraslazione, FrameAndInverse) {
    Vettore<double> M, Minv;
    // M takes global coordinates into a frame with origin (1, 2) turned by a quarter turn, and
    // Minv goes back. The point (1, 3) lies one unit from the origin along the turned x axis,
    // hence (1, 0).
    MatriceRotoTraslazione(1, 2, MezzoPi, M, Minv);
    double x, y;
    TrasformaPunto(1, 3, M, x, y);
    EXPECT_NEAR(x, 1, 1e-12);
    EXPECT_NEAR(y, 0, 1e-12);
    TrasformaPunto(1, 0, Minv, x, y);
    EXPECT_NEAR(x, 1, 1e-12);
    EXPECT_NEAR(y, 3, 1e-12);

    // a general frame: the point lies at distance 5 along the frame's x axis
    const double t = std::atan2(3.0, 4.0);
    MatriceRotoTraslazione(-2, 7, t, M, Minv);
    TrasformaPunto(-2 + 4, 7 + 3, M, x, y);
    EXPECT_NEAR(x, 5, 1e-12);
    EXPECT_NEAR(y, 0, 1e-12);
    // With cosine 0.8 and sine 0.6 the frame's y axis is (-0.6, 0.8), so five units along it add
    // (-3, 4) to the origin (-2, 7).
    TrasformaPunto(0, 5, Minv, x, y);  // 5 along the frame's y axis
    EXPECT_NEAR(x, -2 - 3, 1e-12);
    EXPECT_NEAR(y, 7 + 4, 1e-12);
}

// The angle runs past Pi instead of wrapping to negative values when dx < 0: (-1, -1) gives 5/4
// Pi, while (1, -1) stays at -Pi/4. Straight down is 3/2 Pi, and the null vector has radius 0 and
// angle Pi/2.
TEST(CartesianePolari, AngleRangeAndAxes) {
    struct Caso {
        double dx, dy, r, angolo;
    } casi[] = {
        {-1, 0, 1, Pi},
        {0, -2, 2, MezzoPi + Pi},
        {1e-21, 1, 1, MezzoPi},
        {-1, -1, std::sqrt(2.0), Pi / 4 + Pi},
        {1, -1, std::sqrt(2.0), -Pi / 4},
        {3, 4, 5, std::atan(4.0 / 3.0)},
        {0, 0, 0, MezzoPi},
        {-1e-21, -1, 1, MezzoPi + Pi},
    };
    for (const auto& c : casi) {
        double r = -1, a = -1;
        CartesianePolari(c.dx, c.dy, r, a);
        EXPECT_NEAR(r, c.r, 1e-15) << c.dx << "," << c.dy;
        EXPECT_NEAR(a, c.angolo, 1e-15) << c.dx << "," << c.dy;
    }
    double r, a;
    CartesianePolari(-1, 0, r, a);
    EXPECT_EQ(a, 3.14159265358979);  // the program's constant, not M_PI
}

TEST(PolareCartesiane, RoundTrip) {
    double dx, dy, r, a;
    PolareCartesiane(2, Pi / 6, dx, dy);
    EXPECT_NEAR(dx, std::sqrt(3.0), 1e-13);
    EXPECT_NEAR(dy, 1, 1e-13);
    CartesianePolari(dx, dy, r, a);
    EXPECT_NEAR(r, 2, 1e-13);
    EXPECT_NEAR(a, Pi / 6, 1e-13);
}

TEST(RuotaPunti, TurnsCounterClockwiseAboutTheCentre) {
    Vettore<double> x{2, 1, 5}, y{0, 1, 5};
    // Relative to the centre (1, 0) the first point is (1, 0), which turns to (0, 1) and lands on
    // (1, 1). The second goes from (0, 1) to (-1, 0) and lands on the origin.
    RuotaPunti(2, x, y, 1, 0, MezzoPi);
    EXPECT_NEAR(x(1), 1, 1e-12);
    EXPECT_NEAR(y(1), 1, 1e-12);
    EXPECT_NEAR(x(2), 0, 1e-12);
    EXPECT_NEAR(y(2), 0, 1e-12);
    EXPECT_EQ(x(3), 5);  // beyond n untouched
}

TEST(Log10, FlooredLogarithm) {
    EXPECT_NEAR(Log10(1000), 3, 1e-14);
    // Arguments below 1e-20, zero and negatives included, give exactly -20 rather than minus
    // infinity or NaN.
    EXPECT_EQ(Log10(0), -20);
    EXPECT_EQ(Log10(-5), -20);
    EXPECT_EQ(Log10(9e-21), -20);
    EXPECT_NEAR(Log10(1e-20), -20, 1e-12);
    EXPECT_NEAR(Log10(2), 0.30102999566398120, 1e-15);
}

TEST(EstremiVettore, WholeArraySearches) {
    Vettore<double> a{0, 0.5, 2, 1};
    EXPECT_EQ(MassimoVettore(a), 2);
    EXPECT_EQ(MinimoVettore(a), 0);
    Vettore<double> b({-3, 2}, 0);
    EXPECT_EQ(MinimoAssolutoVettore(b), 2);
    EXPECT_EQ(MassimoAssolutoVettore(b), 3);
    EXPECT_EQ(MassimoVettore(b), 2);
    Vettore<double> vuoto;
    // An empty array returns the search's start value, here the double 1e20 and not the
    // single-precision one of MinMaxVettore. Even the absolute maximum is then negative.
    EXPECT_EQ(MassimoVettore(vuoto), -1e20);
    EXPECT_EQ(MinimoVettore(vuoto), 1e20);
    EXPECT_EQ(MassimoAssolutoVettore(vuoto), -1e20);
    Vettore<float> f{-7.f, 3.f};
    EXPECT_EQ(MinimoVettore(f), -7);
}

TEST(EstremiVettore, WithIndexFirstIndexWins) {
    int i = 0;
    EXPECT_EQ(MassimoConIndice(4, Vettore<double>{3, 7, 7, 1}, i), 7);
    EXPECT_EQ(i, 2);
    EXPECT_EQ(MinimoConIndice(3, Vettore<double>{5, 2, 2}, i), 2);
    EXPECT_EQ(i, 2);
    // Magnitudes are compared and returned: -9 and 9 tie, so the first index stays.
    EXPECT_EQ(MassimoAssolutoConIndice(2, Vettore<double>{-9, 9}, i), 9);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(MassimoAssolutoConIndice(3, Vettore<double>{1, -4, 2}, i), 4);
    EXPECT_EQ(i, 2);
    // n limits the search; v(1) is the answer when n < 1
    EXPECT_EQ(MassimoConIndice(2, Vettore<double>{1, 2, 9}, i), 2);
    EXPECT_EQ(i, 2);
    // A stale value, to show that the index is set to 1 even when n is 0.
    i = 5;
    EXPECT_EQ(MinimoConIndice(0, Vettore<double>{4, -1}, i), 4);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(MassimoConIndice(3, Vettore<double>{1, 2, 9}), 9);
}

TEST(EstremiVettore, MinMaxWithIndices) {
    Vettore<double> v{4, -6, 4, -6};
    double lo, hi;
    int iLo = 0, iHi = 0;
    MinMaxVettore(4, v, lo, hi, iLo, iHi);
    EXPECT_EQ(lo, -6);
    EXPECT_EQ(iLo, 2);
    EXPECT_EQ(hi, 4);
    EXPECT_EQ(iHi, 1);
    // The last argument switches to magnitudes, so the values count as 4, 6, 4, 6 and the
    // positions of minimum and maximum swap.
    MinMaxVettore(4, v, lo, hi, iLo, iHi, true);
    EXPECT_EQ(lo, 4);
    EXPECT_EQ(iLo, 1);
    EXPECT_EQ(hi, 6);
    EXPECT_EQ(iHi, 2);
    MinMaxAssolutiVettore(3, Vettore<double>{-1, 0.5, -3}, lo, hi, iLo, iHi);
    EXPECT_EQ(lo, 0.5);
    EXPECT_EQ(iLo, 2);
    EXPECT_EQ(hi, 3);
    EXPECT_EQ(iHi, 3);
    MinMaxVettore(2, Vettore<double>{8, 1}, lo, hi);  // indices omitted
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 8);
}

TEST(EstremiVettore, NothingVisitedLeavesSingleStartValuesAndIndices) {
    double lo = 0, hi = 0;
    int iLo = -3, iHi = -4;
    // With n = 0 the minimum ends above the maximum, and the indices keep what the caller had put
    // in them.
    MinMaxVettore(0, Vettore<double>{1}, lo, hi, iLo, iHi);
    EXPECT_EQ(lo, SingoloE20);
    EXPECT_EQ(hi, -SingoloE20);
    EXPECT_EQ(iLo, -3);
    EXPECT_EQ(iHi, -4);
    // every element at 1e20 (double) is below the single start value
    MinMaxVettore(1, Vettore<double>{1e20}, lo, hi, iLo, iHi);
    EXPECT_EQ(lo, 1e20);
    EXPECT_EQ(iLo, 1);
    // beyond the single start value the index is not touched
    iHi = -4;
    // -2e20 is not greater than the starting maximum of about -1e20, so neither hi nor its index
    // changes.
    MinMaxVettore(1, Vettore<double>{-2e20}, lo, hi, iLo, iHi);
    EXPECT_EQ(hi, -SingoloE20);
    EXPECT_EQ(iHi, -4);
}

TEST(MinMaxXY, BoundingBoxOfPoints) {
    double x0, x1, y0, y1;
    MinMaxXY(1, Vettore<double>{3}, Vettore<double>{-2}, x0, x1, y0, y1);
    EXPECT_EQ(x0, 3);
    EXPECT_EQ(x1, 3);
    EXPECT_EQ(y0, -2);
    EXPECT_EQ(y1, -2);
    MinMaxXY(3, Vettore<double>{3, -1, 2, 99}, Vettore<double>{0, 4, -5, 99}, x0, x1, y0, y1);
    EXPECT_EQ(x0, -1);
    EXPECT_EQ(x1, 3);
    EXPECT_EQ(y0, -5);
    EXPECT_EQ(y1, 4);
    // No points give an inverted box, with x0 > x1 and y0 > y1, which callers can tell from a real
    // one.
    MinMaxXY(0, Vettore<double>{3}, Vettore<double>{-2}, x0, x1, y0, y1);
    EXPECT_EQ(x0, SingoloE20);
    EXPECT_EQ(y0, SingoloE20);
    EXPECT_EQ(x1, -SingoloE20);
    EXPECT_EQ(y1, -SingoloE20);
}

namespace {
// Coordinates as data members here and as methods in the next type: MinMaxXYOggetti has to accept
// both forms.
struct PuntoMembri {
    double x, y;
};
class PuntoMetodi {
public:
    PuntoMetodi(double x, double y) : x_(x), y_(y) {}
    double x() const { return x_; }
    double y() const { return y_; }

private:
    double x_, y_;
};
} // namespace

TEST(MinMaxXYOggetti, ObjectsOrTable) {
    double x0, x1, y0, y1;
    // The third point lies outside n = 2; counting it would push both maxima to 100.
    Collezione<PuntoMembri> valori{{1, 2}, {-3, 5}, {100, 100}};
    MinMaxXYOggetti(2, valori, x0, x1, y0, y1);
    EXPECT_EQ(x0, -3);
    EXPECT_EQ(x1, 1);
    EXPECT_EQ(y0, 2);
    EXPECT_EQ(y1, 5);

    Collezione<std::shared_ptr<PuntoMembri>> riferimenti;
    riferimenti.Add(std::make_shared<PuntoMembri>(PuntoMembri{0, -1}));
    riferimenti.Add(std::make_shared<PuntoMembri>(PuntoMembri{4, 7}));
    MinMaxXYOggetti(2, riferimenti, x0, x1, y0, y1);
    EXPECT_EQ(x0, 0);
    EXPECT_EQ(x1, 4);
    EXPECT_EQ(y0, -1);
    EXPECT_EQ(y1, 7);

    Collezione<std::shared_ptr<PuntoMetodi>> getter;
    getter.Add(std::make_shared<PuntoMetodi>(2, 2));
    MinMaxXYOggetti(1, getter, x0, x1, y0, y1);
    EXPECT_EQ(x0, 2);
    EXPECT_EQ(y1, 2);

    // One row per point, x in the first column and y in the second; the row of 50s is beyond n.
    Matrice<double> tabella{{1, 9}, {-2, 3}, {50, 50}};
    MinMaxXYOggetti(2, tabella, x0, x1, y0, y1);
    EXPECT_EQ(x0, -2);
    EXPECT_EQ(x1, 1);
    EXPECT_EQ(y0, 3);
    EXPECT_EQ(y1, 9);

    MinMaxXYOggetti(0, tabella, x0, x1, y0, y1);
    EXPECT_EQ(x0, SingoloE20);
    EXPECT_EQ(y1, -SingoloE20);
}
