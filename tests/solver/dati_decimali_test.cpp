// What a number typed in decimals lost when it was read into a double
// (DecimaleMenoDoppio): nothing for a number the double holds with no more
// digits than were typed (a grid's coordinates, halves, quarters), the
// shortest decimal that reads back as it less it otherwise.
#include "solver/AccuratezzaInterna.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

using namespace brumak;

namespace {

// The shortest decimal that reads back as v, less v, in extended
// precision: each side's rounding some 1e-20 of v.
double DecimaleMenoV(double v) {
    char testo[40];
    const auto fine = std::to_chars(testo, testo + sizeof testo, v, std::chars_format::scientific).ptr;
    return static_cast<double>(std::strtold(std::string(testo, fine).c_str(), nullptr) - static_cast<long double>(v));
}

TEST(DatiDecimali, ANumberTheDoubleHoldsLostNothing) {
    // Grid coordinates, halves, quarters, 1/256 steps, either sign, up to
    // the largest step below a million; and beyond that, or finer, numbers
    // a double holds all the same.
    for (double v : {6.0, 3.5, -3.5, 1050.25, -0.75, 0.00390625, 999999.99609375, -999999.99609375, 1e6, 1e6 + 0.5,
                     0.001953125, -123456.875, 4503599627370496.0}) {
        SCOPED_TRACE(testing::Message() << v);
        const double d = accuratezza::DecimaleMenoDoppio(v);
        EXPECT_EQ(d, 0.0);
        EXPECT_EQ(std::signbit(d), std::signbit(v));
    }
}

TEST(DatiDecimali, ANumberTypedWithDigitsTheDoubleCannotHoldLostThem) {
    // Decimals; a step of 1/4096 below a million, eighteen digits of which
    // a double keeps sixteen; whole numbers beyond 2^53 whose shortest
    // decimal that reads back as them is not themselves (2^56, 2^59).
    for (double v : {0.1, -0.1, 1000.006, 3.3, -24.5e-3, 1e6 - 1.0 / 4096, 999999.000244140625, 123.456789,
                     72057594037927936.0, -576460752303423488.0}) {
        SCOPED_TRACE(testing::Message() << v);
        const double atteso = DecimaleMenoV(v);
        ASSERT_NE(atteso, 0.0);
        EXPECT_NEAR(accuratezza::DecimaleMenoDoppio(v), atteso, 1e-19 * std::abs(v));
    }
}

} // namespace
