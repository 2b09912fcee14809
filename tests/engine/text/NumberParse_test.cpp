/*
 * Checks the parsers that read a bool, an integer, a float or a double from text, returning
 * success and writing the value through a reference. The rule shared by the failing cases is that
 * the output is still written, as zero or false. The number parsers differ in what they let
 * through: thousands commas, points and exponents are for floating point only, while signs and
 * surrounding blanks are accepted by integers too.
 */
#include "engine/text/NumberParse.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace {

using eng::text::ParseBool;
using eng::text::ParseDouble;
using eng::text::ParseFloat;
using eng::text::ParseInt32;
using eng::text::ParseInt64;

const double kInf = std::numeric_limits<double>::infinity();

struct DoubleCase {
    const char* text;
    bool ok;
    double value;
};

// Commas are skipped anywhere in the integer part after its first digit, without checking groups
// of three, so "1,,0" is 10. Too small a value succeeds as zero. 9007199254740993 lies halfway
// between two doubles and goes to the even one, and 1.7976931348623158E+308 still rounds down to
// the largest double.
TEST(NumberParse, DoubleAcceptsSignsBlanksThousandsAndExponents) {
    const DoubleCase cases[] = {
        {"6", true, 6},
        {" 6 ", true, 6},
        {"\t7\n", true, 7},
        {"-2.5", true, -2.5},
        {"+.5", true, 0.5},
        {"1.", true, 1},
        {"1,000", true, 1000},
        {"1,,0", true, 10},
        {"5,", true, 5},
        {"1,234,567.891", true, 1234567.891},
        {"1,.5", true, 1.5},
        {"1e0003", true, 1000},
        {"0.1e1", true, 1},
        {"1.5E+20", true, 1.5e20},
        {"1e-5", true, 1e-05},
        {"1e-400", true, 0},
        {"3.7", true, 3.7},
        {"9007199254740993", true, 9007199254740992.0},
        {"2.2250738585072011e-308", true, 2.2250738585072009E-308},
        {"1.7976931348623158E+308", true, 1.7976931348623157E+308},
        {"0.1000000000000000055511151231257827021181583404541015625", true, 0.1},
    };
    for (const auto& c : cases) {
        // Starting from -1 shows that the parser really wrote the result, also where zero is
        // expected.
        double v = -1;
        EXPECT_EQ(ParseDouble(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

// The limits sit right beside the accepted cases: ",5" has a comma before any digit, "1.234,5" has
// one after the point, and 1.7976931348623159E+308 rounds past the largest double. A no-break
// space does not count as a blank here.
TEST(NumberParse, DoubleRejectsEverythingElseAndGivesZero) {
    // The literal with the no-break space is split before its 5 because a hex escape would
    // otherwise take the 5 as one more hex digit.
    const char* bad[] = {"",
                         " ",
                         "1 000",
                         "- 5",
                         "--5",
                         "1e",
                         "e5",
                         "1.2.3",
                         "12%",
                         ",5",
                         ".",
                         "(5)",
                         "1_000",
                         "1.234,5",
                         "1e400",
                         "-1e400",
                         "1.7976931348623159E+308",
                         "infinity",
                         "INFINITY",
                         "nan",
                         "-\xE2\x88\x9E",
                         "\xC2\xA0"
                         "5",
                         "5\xC2\xA0",
                         "0x10",
                         "1e+"};
    for (const char* text : bad) {
        double v = -1;
        EXPECT_FALSE(ParseDouble(text, v)) << text;
        EXPECT_EQ(v, 0) << text;
    }
}

// The names are case-sensitive, unlike those of ParseBool, and take one sign and surrounding
// blanks. A second sign fails.
TEST(NumberParse, DoubleNamesOfTheSpecialValues) {
    double v = 0;
    ASSERT_TRUE(ParseDouble("Infinity", v));
    EXPECT_EQ(v, kInf);
    ASSERT_TRUE(ParseDouble(" -Infinity ", v));
    EXPECT_EQ(v, -kInf);
    ASSERT_TRUE(ParseDouble("+Infinity", v));
    EXPECT_EQ(v, kInf);
    ASSERT_TRUE(ParseDouble("NaN", v));
    EXPECT_TRUE(std::isnan(v));
    EXPECT_FALSE(ParseDouble("-+Infinity", v));
}

// signbit is needed because -0.0 == 0.0 holds, so comparing with zero would not notice a kept
// minus.
TEST(NumberParse, ATextOfZerosReadsAsPositiveZero) {
    double v = 1;
    ASSERT_TRUE(ParseDouble("-0", v));
    EXPECT_FALSE(std::signbit(v));
    ASSERT_TRUE(ParseDouble("-0.000e5", v));
    EXPECT_FALSE(std::signbit(v));
}

// The text is 303 characters long. A parser that copied it into a shorter fixed buffer would lose
// zeros and return a far smaller number; the final .5 is too small to change the double.
TEST(NumberParse, ALongTextIsReadInFull) {
    std::string text = "1" + std::string(300, '0') + ".5";
    double v = 0;
    ASSERT_TRUE(ParseDouble(text, v));
    EXPECT_EQ(v, 1e300);
}

// The s suffix keeps the zero bytes as part of the string, where a plain literal would end at the
// first one. Zero bytes may follow the trailing blanks but not come before them, and the name
// Infinity does not allow them.
TEST(NumberParse, TrailingNulCharactersAreIgnoredByNumbersOnly) {
    using namespace std::string_literals;
    double d = 0;
    EXPECT_TRUE(ParseDouble("5 \0\0"s, d));
    EXPECT_EQ(d, 5);
    EXPECT_FALSE(ParseDouble("5\0 "s, d));
    EXPECT_FALSE(
        ParseDouble("\0"
                    "5"s,
                    d));
    EXPECT_FALSE(ParseDouble("Infinity\0"s, d));
    int32_t i = 0;
    EXPECT_TRUE(ParseInt32("12\0"s, i));
    EXPECT_EQ(i, 12);
    bool b = false;
    // ParseBool drops zero bytes at both ends, where the number parser refuses a leading one.
    EXPECT_TRUE(ParseBool("\0true\0"s, b));
    EXPECT_TRUE(b);
}

// These exponents have more digits than a 64-bit integer can hold. Wrapping could turn them into
// small, plausible ones; saturating keeps the outcome right, a failure upwards and zero downwards.
// A zero mantissa gives zero whatever the exponent, and 0.000001e6 shows that point and exponent
// are combined before the range is judged.
TEST(NumberParse, HugeExponentsSaturateInsteadOfWrapping) {
    double v = -1;
    EXPECT_FALSE(ParseDouble("1e99999999999999999999", v));
    ASSERT_TRUE(ParseDouble("1e-99999999999999999999", v));
    EXPECT_EQ(v, 0);
    ASSERT_TRUE(ParseDouble("0e99999999999", v));
    EXPECT_EQ(v, 0);
    ASSERT_TRUE(ParseDouble("0.000001e6", v));
    EXPECT_EQ(v, 1);
}

// The range is checked after narrowing: 3.4028235e38 rounds to the largest float, but
// 3.40282357e38 lies past the halfway point and fails, as does 1e40, which a double could hold.
// Infinity is accepted only when spelled out. The last rejected text is a pair of full-width
// digits.
TEST(NumberParse, FloatIsReadAsADoubleAndNarrowed) {
    float v = -1;
    ASSERT_TRUE(ParseFloat("1,234.5", v));
    EXPECT_EQ(v, 1234.5f);
    ASSERT_TRUE(ParseFloat("999999.5", v));
    EXPECT_EQ(v, 999999.5f);
    ASSERT_TRUE(ParseFloat("2.2250738585072011e-308", v));
    EXPECT_EQ(v, 0.0f);
    ASSERT_TRUE(ParseFloat("3.4028235e38", v));
    EXPECT_EQ(v, std::numeric_limits<float>::max());
    ASSERT_TRUE(ParseFloat("Infinity", v));
    EXPECT_EQ(v, std::numeric_limits<float>::infinity());
    for (const char* bad : {"1e40", "3.40282357e38", "1.7976931348623157E+308", "nan", " ",
                            "\xEF\xBC\x91\xEF\xBC\x92"}) {
        EXPECT_FALSE(ParseFloat(bad, v)) << bad;
        EXPECT_EQ(v, 0.0f) << bad;
    }
}

// Leading zeros do not mean octal, so "0012" is 12. Overflow fails with zero and does not clamp to
// the limit.
TEST(NumberParse, Int32AcceptsSignAndBlanksAndRejectsOverflow) {
    struct {
        const char* text;
        bool ok;
        int32_t value;
    } cases[] = {
        {"0012", true, 12},
        {"-012", true, -12},
        {" +7 ", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999", false, 0},
        {"1,000", false, 0},
        {"1.0", false, 0},
        {"1e3", false, 0},
        {" ", false, 0},
        {"--1", false, 0},
        {"-", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        int32_t v = -99;
        EXPECT_EQ(ParseInt32(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST(NumberParse, Int64CoversTheWholeRange) {
    int64_t v = 0;
    // The magnitude of the minimum is one more than the maximum, so a parser that builds the
    // positive number first and negates it would overflow here.
    ASSERT_TRUE(ParseInt64("-9223372036854775808", v));
    EXPECT_EQ(v, std::numeric_limits<int64_t>::min());
    ASSERT_TRUE(ParseInt64("9223372036854775807", v));
    EXPECT_EQ(v, std::numeric_limits<int64_t>::max());
    EXPECT_FALSE(ParseInt64("9223372036854775808", v));
    EXPECT_EQ(v, 0);
}

TEST(NumberParse, BoolIsTrueOrFalseInAnyCase) {
    struct {
        const char* text;
        bool ok;
        bool value;
    } cases[] = {
        {"True", true, true},    {"TRUE", true, true},         {" false ", true, false},
        {"FALSE", true, false},  {"\xC2\xA0true", true, true}, {"1", false, false},
        {"truex", false, false}, {"", false, false},           {"yes", false, false},
    };
    for (const auto& c : cases) {
        // Starting from the opposite of the expected value proves that the parser writes its
        // output on success and on failure.
        bool v = !c.value;
        EXPECT_EQ(ParseBool(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

}  // namespace
