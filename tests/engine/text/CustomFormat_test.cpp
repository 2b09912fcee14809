/*
 * Compares the text that FormatCustom and AppendCustom make from a number and a digit pattern with
 * exact expected strings. Most tests walk a table of value, pattern and text, and each test stands
 * alone. Together they fix the order of work: the value is first cut to its significant digits,
 * then rounded to the pattern's decimals, and only then is the sign decided.
 */
#include "engine/text/CustomFormat.h"

#include <limits>

#include <gtest/gtest.h>

namespace {

using eng::text::FormatCustom;

struct Case {
    double value;
    const char* pattern;
    const char* text;
};

TEST(CustomFormat, PatternsOfTheBigNumberText) {
    const Case cases[] = {
        {1.54, "##.#", "1.5"}, {1.25, "##.#", "1.3"}, {999.96, "##.#", "1000"},
        {1.0, "##.#", "1"},    {0.15, "##.#", ".2"},  // no integer digit is forced
        {0.0, "##.#", ""},                            // zero writes nothing at all
        {0.04, "##.#", ""},    {999.5, "#0", "1000"}, {0.0, "#0", "0"},
        {0.4, "#0.0", "0.4"},  {0.0, "#0.0", "0.0"},  {12.34, "#0.0", "12.3"},
        {2.5, "0", "3"},       {-2.5, "0", "-3"},     {1.5e20, "#0", "150000000000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatCustom(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
}

// The two roundings can carry a value over a tie that its binary form lies just below. That is
// intended, so rounding the exact double straight to the pattern's decimals would break these
// cases.
TEST(CustomFormat, RoundsToFifteenDigitsBeforeTheDecimals) {
    // 1.15 is 1.149999... in binary; the 15-digit step makes it a tie, which goes up.
    EXPECT_EQ(FormatCustom(1.15, "#0.0"), "1.2");
    EXPECT_EQ(FormatCustom(2.675, "#0.00"), "2.68");
    // At 15 digits this is 0.500000000000000, a tie, which then goes up to 1.
    EXPECT_EQ(FormatCustom(0.49999999999999994, "0"), "1");
    EXPECT_EQ(FormatCustom(999.49999999999989, "0"), "1000");
    EXPECT_EQ(FormatCustom(0.049999999999999996, "#0.0"), "0.1");
}

// The sign depends on the rounded digits, not on the input: -0.04 becomes 0.0 without a minus,
// while -0.05 rounds to 0.1 and keeps it.
TEST(CustomFormat, ANegativeValueThatRoundsToZeroHasNoSign) {
    EXPECT_EQ(FormatCustom(-0.4, "0"), "0");
    EXPECT_EQ(FormatCustom(-0.04, "#0.0"), "0.0");
    EXPECT_EQ(FormatCustom(-0.0, "#0"), "0");
    EXPECT_EQ(FormatCustom(-0.05, "#0.0"), "-0.1");
    EXPECT_EQ(FormatCustom(-0.6, "0"), "-1");
}

TEST(CustomFormat, ZerosPadAndHashesDropDigits) {
    const Case cases[] = {
        {5, "000", "005"},    {1234, "00", "1234"},   {1.5, "0.000", "1.500"},
        {1.5, "0.0#", "1.5"}, {1.25, "0.#0", "1.25"}, {0.5, ".##", ".5"},
        {12.5, ".#", "12.5"}, {3, "#", "3"},          {0, "#", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatCustom(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
}

// A comma between digit places groups by thousands, but commas right before the point or the end
// each divide by 1000, so 1500000 with two of them gives 1.5. A percent sign multiplies by 100
// before rounding: 0.256 becomes 25.6, then 26%.
TEST(CustomFormat, GroupingScalingPercentAndLiterals) {
    const Case cases[] = {
        {1234567.891, "#,0.00", "1,234,567.89"},
        {123, "#,0", "123"},
        {-1234, "#,##0", "-1,234"},
        {1234567, "#,0,", "1,235"},  // a comma before the end divides by 1000
        {1500000, "0,,.0", "1.5"},
        {0.256, "0%", "26%"},
        {0.5, "0.0 %", "50.0 %"},
        {7, "x0y", "x7y"},
        {7, "'#'0", "#7"},
        {7, "\\#0", "#7"},
        {7, "\"0:\"0", "0:7"},
        {42, "0-0", "4-2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatCustom(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
}

// A negative section gets the magnitude without a minus, since the section writes its own marking:
// -5 gives (5). Falling back to the first section brings the minus back.
TEST(CustomFormat, SectionsForNegativeAndZero) {
    EXPECT_EQ(FormatCustom(5, "0;(0)"), "5");
    EXPECT_EQ(FormatCustom(-5, "0;(0)"), "(5)");
    EXPECT_EQ(FormatCustom(0, "0;(0);zero"), "zero");
    EXPECT_EQ(FormatCustom(-5, "0;;zero"), "-5");  // an empty section falls back to the first
    EXPECT_EQ(FormatCustom(1, "0;'a;b'"), "1");
}

TEST(CustomFormat, SpecialValuesAndEmptyPattern) {
    EXPECT_EQ(FormatCustom(std::numeric_limits<double>::quiet_NaN(), "#0"), "NaN");
    EXPECT_EQ(FormatCustom(std::numeric_limits<double>::infinity(), "##.#"), "Infinity");
    EXPECT_EQ(FormatCustom(-std::numeric_limits<double>::infinity(), "0"), "-Infinity");
    EXPECT_EQ(FormatCustom(0.1, ""), "0.1");
}

TEST(CustomFormat, FloatsRoundToSevenDigitsAndIntegersKeepAll) {
    std::string s;
    eng::text::AppendCustom(s, 1.15f, "#0.0");  // 1.14999998 -> 1.150000 -> 1.2
    s += '|';
    // This is 2^53 + 1, which a double cannot hold, so the exact digits show that integers do not
    // pass through floating point.
    eng::text::AppendCustom(s, 9007199254740993LL, "#0");
    s += '|';
    eng::text::AppendCustom(s, -7LL, "000");
    EXPECT_EQ(s, "1.2|9007199254740993|-007");
}

}  // namespace
