/*
 * Checks how doubles, floats and integers become their shortest default text, and the two helpers
 * beside that: RoundEven and the split into decimal digits. Doubles get fifteen significant digits
 * and floats seven, with trailing zeros dropped. The text functions send exact ties away from zero
 * while RoundEven sends them to the even neighbour, so the two must not be swapped for each other.
 */
#include "engine/text/NumberText.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

using eng::text::DoubleToString;
using eng::text::FloatToString;
using eng::text::RoundEven;

struct DoubleCase {
    double value;
    const char* text;
};

// Rounding works on the exact binary value, not on a short decimal form of it. 0.99999999999999944
// has a 4 after its fifteenth digit, so it stays below 1, while 1.0000000000000002 loses its last
// digit and prints as 1.
TEST(NumberText, DoubleUsesFifteenSignificantDigitsOfTheExactValue) {
    const DoubleCase cases[] = {
        {0.66666666666666663, "0.666666666666667"},
        {1.0000000000000002, "1"},
        {0.99999999999999944, "0.999999999999999"},
        // Below the tie in binary, so it rounds down although the short text ends in 5.
        {0.1234567890123455, "0.123456789012345"},
        {2154704.152109555, "2154704.15210955"},
        // Exact decimal ties go away from zero.
        {100000000000000.5, "100000000000001"},
        {-100000000000000.5, "-100000000000001"},
        {12345678901234.25, "12345678901234.3"},
        {123.456, "123.456"},
        {-1, "-1"},
    };
    for (const auto& c : cases) EXPECT_EQ(DoubleToString(c.value), c.text) << c.value;
}

// The choice of form uses the exponent after rounding: fixed from 0.0001 up to fifteen integer
// digits, exponent form beyond either end. The exponent carries a sign and at least two digits.
TEST(NumberText, DoubleSwitchesToExponentFormOutsideTheFixedRange) {
    const DoubleCase cases[] = {
        {999999999999999, "999999999999999"},
        {999999999999999.88, "1E+15"},  // rounding to 15 digits reaches the exponent 15
        {1e15, "1E+15"},
        {1234567890123456, "1.23456789012346E+15"},
        {2.5e15, "2.5E+15"},
        {1e300, "1E+300"},
        {4.94065645841247E-324, "4.94065645841247E-324"},
        {0.001234, "0.001234"},
        {0.0001, "0.0001"},
        {1e-05, "1E-05"},
        {-1e-05, "-1E-05"},
        {1e-07, "1E-07"},
    };
    for (const auto& c : cases) EXPECT_EQ(DoubleToString(c.value), c.text) << c.value;
}

TEST(NumberText, SpecialValuesAndNegativeZero) {
    EXPECT_EQ(DoubleToString(0.0), "0");
    EXPECT_EQ(DoubleToString(-0.0), "0");
    EXPECT_EQ(DoubleToString(std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(DoubleToString(std::numeric_limits<double>::infinity()), "Infinity");
    EXPECT_EQ(DoubleToString(-std::numeric_limits<double>::infinity()), "-Infinity");
    EXPECT_EQ(FloatToString(-0.0f), "0");
    EXPECT_EQ(FloatToString(std::numeric_limits<float>::infinity()), "Infinity");
}

// The upper switch follows the precision, so 1234567 stays fixed and 1e7 becomes 1E+07. The lower
// one is the same as for doubles.
TEST(NumberText, FloatUsesSevenSignificantDigits) {
    struct {
        float value;
        const char* text;
    } cases[] = {
        {0.1f, "0.1"},
        {1.1f, "1.1"},
        {123456.789f, "123456.8"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"},
        {16777216.0f, "1.677722E+07"},
        {1e7f, "1E+07"},
        {1e-05f, "1E-05"},
        {0.0001f, "0.0001"},
        {0.99999994f, "0.9999999"},
        {1.401298E-45f, "1.401298E-45"},
        {999.95f, "999.95"},
        {-1.5f, "-1.5"},
    };
    for (const auto& c : cases) EXPECT_EQ(FloatToString(c.value), c.text) << c.value;
}

TEST(NumberText, AppendKeepsWhatTheBufferHeld) {
    std::string s = "x=";
    eng::text::AppendDouble(s, 2.5);
    s += ',';
    eng::text::AppendFloat(s, 0.5f);
    s += ',';
    // The minimum has no positive counterpart in its type, so writing a minus and negating the
    // value would overflow.
    eng::text::AppendInt(s, std::numeric_limits<long long>::min());
    EXPECT_EQ(s, "x=2.5,0.5,-9223372036854775808");
}

// 4503599627370497 is 2^52 + 1, already whole and odd. Adding 0.5 and flooring would give
// 4503599627370498, because doubles of that size have no fraction bits.
TEST(NumberText, RoundEvenSendsExactHalvesToTheEvenNeighbour) {
    struct {
        double x, r;
    } cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {0.6, 1},
        {1.4999999999999998, 1},
        {37.5, 38},
        {40.5, 40},
        {1234568.5, 1234568},
        {1000000000000000.5, 1e15},
        {4503599627370497.0, 4503599627370497.0},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundEven(c.x), c.r) << c.x;
}

// Equality cannot tell -0.0 from 0.0, so the sign bit is read directly. The text functions drop
// that sign, but RoundEven must keep it.
TEST(NumberText, RoundEvenKeepsTheSignOfAZeroResult) {
    EXPECT_TRUE(std::signbit(RoundEven(-1e-05)));
    EXPECT_TRUE(std::signbit(RoundEven(-0.5)));
    EXPECT_FALSE(std::signbit(RoundEven(0.4)));
    EXPECT_TRUE(std::isnan(RoundEven(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(RoundEven(std::numeric_limits<double>::infinity()),
              std::numeric_limits<double>::infinity());
}

// The digits come without trailing zeros, and point tells how many places before the decimal point
// the number has: -1200 is "12" with point 4. The first value is too large for a double to hold
// exactly. Reusing d shows that each call replaces the old digits.
TEST(NumberText, DecimalDigitsOfIntegersAreExact) {
    eng::text::DecimalDigits d;
    eng::text::ToDecimalDigits(1234567890123456789LL, d);
    EXPECT_STREQ(d.digits, "1234567890123456789");
    EXPECT_EQ(d.point, 19);
    eng::text::ToDecimalDigits(-1200LL, d);
    EXPECT_STREQ(d.digits, "12");
    EXPECT_EQ(d.point, 4);
    EXPECT_TRUE(d.negative);
}

}  // namespace
