// The number fields of the solver input and the Rayleigh coefficients.
#include "common/FormatoNumeri.h"
#include "common/NumeriRegionali.h"
#include "nonlinear/InputDrain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace brumak::test {
namespace {

// Fixes the exact text of the solver's number fields and checks the damping coefficients that go
// with them. Whole strings are compared, so width, sign column, rounding and the form of zero are
// all part of the contract. Fields use the point whatever the regional separator, while text given
// as input follows that separator. Values too large for a field come back longer or without their
// sign column, and detecting that is left to the caller.
TEST(FormatoDrain, FieldsUnderEitherDecimalSeparator) {
    // The widths are 10, 9 and 5. A null corto marks a value too long for the short field. Halves
    // round away from zero: 2.25 gives 2.3, and -0.35 gives -0.4 although its binary value lies
    // just under the half. 9.99951 carries into the exponent and becomes 1.000E+01.
    const struct {
        double v;
        const char *sci, *carico, *corto;
    } casi[] = {
        {1, " 1.000E+00", " 1.00E+00", "   1."},
        {-0.0125, "-1.250E-02", "-1.25E-02", "   0."},
        {1e20, " 1.000E+20", " 1.00E+20", nullptr},
        {-1e20, "-1.000E+20", "-1.00E+20", nullptr},
        {0, "  .000E+00", "  .00E+00", "   0."},
        {-0.0, "  .000E+00", "  .00E+00", "   0."},
        {1500, " 1.500E+03", " 1.50E+03", "1500."},
        {4, " 4.000E+00", " 4.00E+00", "   4."},
        {0.3, " 3.000E-01", " 3.00E-01", "  0.3"},
        {2.25, " 2.250E+00", " 2.25E+00", "  2.3"},
        {0.75, " 7.500E-01", " 7.50E-01", "  0.8"},
        {-0.35, "-3.500E-01", "-3.50E-01", " -0.4"},
        {123456.5, " 1.235E+05", " 1.23E+05", nullptr},
        {9.99951, " 1.000E+01", " 1.00E+01", "  10."},
        // Below what two exponent digits hold: zero, not a wider field.
        {1e-100, "  .000E+00", "  .00E+00", "   0."},
        {-3e-120, "  .000E+00", "  .00E+00", "   0."},
        {1e-99, " 1.000E-99", " 1.00E-99", "   0."},
    };
    for (QChar sep : {QChar(u'.'), QChar(u',')}) {
        SeparatoriProvvisori s(sep, sep == u'.' ? QChar(u',') : QChar(u'.'));
        for (const auto& c : casi) {
            EXPECT_EQ(FormattaNumeroDrain(c.v, false), QString::fromLatin1(c.sci)) << c.v << " sep " << int(sep.unicode());
            EXPECT_EQ(FormattaCaricoDrain(c.v), QString::fromLatin1(c.carico)) << c.v;
            if (c.corto) EXPECT_EQ(FormattaNumeroDrain(c.v, true), QString::fromLatin1(c.corto)) << c.v;
        }
    }
}

TEST(FormatoDrain, ValuesThatDoNotFitComeBackAsTheyAre) {
    // The writer refuses these; here only that they do not fit.
    EXPECT_EQ(FormattaNumeroDrain(1e100, false), QStringLiteral("1.000E+100"));
    // The exponent has two digits before rounding and three after: 9.9996 becomes 10.00, hence
    // E+100. The text is still ten characters long, with the sign column used up, so length alone
    // does not show the misfit.
    EXPECT_EQ(FormattaNumeroDrain(9.9996e99, false), QStringLiteral("1.000E+100"));
    EXPECT_EQ(FormattaCaricoDrain(-2.5e123), QStringLiteral("-2.50E+123"));
    EXPECT_GT(FormattaNumeroDrain(123456, true).size(), 5);
    EXPECT_GT(FormattaNumeroDrain(-10000, true).size(), 5);
    // Five digits plus the point make six characters; 9999 is the largest whole number that fits.
    EXPECT_EQ(FormattaNumeroDrain(99999, true).size(), 6);
}

// The writer builds its scientific fields itself for speed; they must be
// what the program's shared scientific format writes, digit for digit.
TEST(FormatoDrain, ScientificFieldsAgreeWithTheSharedFormat) {
    // A fixed seed, so a mismatch can be reproduced.
    std::mt19937_64 gen(20261214);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> esponente(-99, 99);
    // 9.9995 and 9.99949999999 sit on either side of the carry to 10.00, where a hand-made
    // rounding is most likely to differ from the shared one.
    std::vector<double> valori = {9.9995, 9.99949999999, 0.5, 1.5e-5, 2.5, 0.0125, 1e-99, 9.9995e98, 123456789.0, 0.1 * 3};
    for (int i = 0; i < 2000; ++i) {
        const double v = mantissa(gen) * std::pow(10.0, esponente(gen));
        valori.push_back(i % 2 ? -v : v);
    }
    for (double v : valori) {
        ASSERT_EQ(FormattaNumeroDrain(v, false), FormatoEsponenzialePunto(4, 10, v)) << v;
        ASSERT_EQ(FormattaCaricoDrain(v), FormatoEsponenzialePunto(3, 9, v)) << v;
    }
}

TEST(FormatoDrain, TextIsReadUnderTheRegionalSeparator) {
    SeparatoriProvvisori s(u',', u'.');
    EXPECT_EQ(FormattaNumeroDrain(QStringLiteral("0,02"), false), QStringLiteral(" 2.000E-02"));
    // Text that is no number gives a zero field, not an error, unlike SepDec.
    EXPECT_EQ(FormattaNumeroDrain(QStringLiteral("abc"), false), QStringLiteral("  .000E+00"));
}

TEST(FormatoDrain, NodeNumbersRightAlignedInTen) {
    EXPECT_EQ(FormattaNodoDrain(12), QStringLiteral("        12"));
    EXPECT_EQ(FormattaNodoDrain(1234567890), QStringLiteral("1234567890"));
}

// xi(omega) = alpha / (2 omega) + beta omega / 2 must give back the ratio
// asked at both frequencies.
TEST(FormatoDrain, RayleighCoefficientsGiveBackBothRatios) {
    // The second case is the first with its frequencies swapped: the order of the two must not
    // matter.
    const struct {
        double f1, xi1, f2, xi2;
    } casi[] = {{1, 0.05, 10, 0.05}, {10, 0.05, 1, 0.05}, {0.5, 0.02, 4, 0.07}};
    const double pi = 3.14159265358979;
    for (const auto& c : casi) {
        double a = 0, b = 0;
        ASSERT_TRUE(CoefficientiRayleigh(c.f1, c.xi1, c.f2, c.xi2, a, b));
        const double w1 = 2 * pi * c.f1, w2 = 2 * pi * c.f2;
        EXPECT_NEAR(a / (2 * w1) + b * w1 / 2, c.xi1, 1e-12);
        EXPECT_NEAR(a / (2 * w2) + b * w2 / 2, c.xi2, 1e-12);
    }
    // Equal ratios: alpha = 2 xi w1 w2 / (w1 + w2), beta = 2 xi / (w1 + w2).
    double a = 0, b = 0;
    // With w1 = 2 pi and w2 = 20 pi the sum is 22 pi, so alpha = 0.1 * 40 pi^2 / (22 pi) = 4 pi /
    // 22, about 0.571, and beta is about 0.00145.
    ASSERT_TRUE(CoefficientiRayleigh(1, 0.05, 10, 0.05, a, b));
    EXPECT_NEAR(a, 4 * M_PI / 22, 1e-9);
    EXPECT_NEAR(b, 0.1 / (22 * M_PI), 1e-12);
    // Equal frequencies give two equations with the same left side, so there is no unique pair;
    // the function reports false instead of dividing by zero.
    EXPECT_FALSE(CoefficientiRayleigh(2, 0.05, 2, 0.03, a, b));
    EXPECT_FALSE(CoefficientiRayleigh(0, 0.05, 0, 0.05, a, b));
}

} // namespace
} // namespace brumak::test
