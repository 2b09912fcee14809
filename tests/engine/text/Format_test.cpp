/*
 * Checks Format, which returns a filled-in pattern, and AppendFormat, which adds the result to a
 * string the caller owns and reports success. The tests go from default argument text through
 * padding and number formats to failures, where LogCapture counts the errors logged. The last test
 * uses AllocationScope to hold AppendFormat to no heap use on a warm buffer.
 */
#include "engine/text/Format.h"

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "tests/support/AllocationCounter.h"

namespace {

using eng::text::Format;

// Floats print with up to seven significant digits and doubles with up to fifteen, so the
// argument's own type must survive the call: 1.33333337f gives 1.333333.
TEST(Format, TypedArgumentsPrintInTheirDefaultForm) {
    EXPECT_EQ(Format("Speed x{0}", {0.1f}), "Speed x0.1");
    EXPECT_EQ(Format("{0}s", {1.33333337f}), "1.333333s");
    EXPECT_EQ(Format("{0}s", {123456.789f}), "123456.8s");
    EXPECT_EQ(Format("{0}s", {1.3333333333333333}), "1.33333333333333s");
    EXPECT_EQ(Format("CashierUnlock_{0}_{1}", {-1, 10}), "CashierUnlock_-1_10");
    EXPECT_EQ(Format("{0}_{1}", {1e20, 1}), "1E+20_1");
    EXPECT_EQ(Format("{0}_{1}", {std::string("Table"), 3.0f}), "Table_3");
    EXPECT_EQ(Format("{0}/{1}", {true, false}), "True/False");
    EXPECT_EQ(Format("{0}", {9007199254740993LL}), "9007199254740993");
    EXPECT_EQ(Format("{1}{0}{1}", {"a", "b"}), "bab");
    EXPECT_EQ(Format("{0}", {size_t{42}}), "42");
    // An unsigned value above the signed 64-bit range is held at that range's maximum instead of
    // wrapping to -1.
    EXPECT_EQ(Format("{0}", {18446744073709551615ull}), "9223372036854775807");
}

TEST(Format, DoubledBracesAreLiteral) {
    EXPECT_EQ(Format("{{{0}}}", {5}), "{5}");
    EXPECT_EQ(Format("}}{{", {}), "}{");
    EXPECT_EQ(Format("no items", {}), "no items");
}

TEST(Format, AlignmentPadsToCharactersNotBytes) {
    EXPECT_EQ(Format("[{0,5}]", {42}), "[   42]");
    EXPECT_EQ(Format("[{0,-5}]", {42}), "[42   ]");
    EXPECT_EQ(Format("[{0,2}]", {12345}), "[12345]");
    // The two bytes are one character, so a width of 3 needs two spaces; counting bytes would add
    // just one.
    EXPECT_EQ(Format("[{0,3}]", {"\xC3\xA9"}), "[  \xC3\xA9]");
    EXPECT_EQ(Format("[{0 , -4 :0.0}]", {1.25}), "[1.3 ]");
}

// A letter with optional digits picks a standard form, and other formats go to the custom
// patterns. Text and bool arguments ignore the format altogether.
TEST(Format, FormatStringsSelectCustomAndStandardForms) {
    EXPECT_EQ(Format("{0:#0.0}", {1.15}), "1.2");
    EXPECT_EQ(Format("{0:00}", {7}), "07");
    EXPECT_EQ(Format("{0:F2}", {2.675}), "2.68");
    EXPECT_EQ(Format("{0:F}", {1.0f}), "1.00");
    EXPECT_EQ(Format("{0:F0}", {2.5}), "3");
    EXPECT_EQ(Format("{0:N0}", {1234567.5}), "1,234,568");
    EXPECT_EQ(Format("{0:N1}", {-1234}), "-1,234.0");
    EXPECT_EQ(Format("{0:P0}", {0.256}), "26 %");
    EXPECT_EQ(Format("{0:D3}", {7}), "007");
    EXPECT_EQ(Format("{0:D3}", {-7}), "-007");
    EXPECT_EQ(Format("{0:D}", {0}), "0");
    EXPECT_EQ(Format("{0:X}", {255}), "FF");
    EXPECT_EQ(Format("{0:x4}", {255}), "00ff");
    // A negative int prints as its 32-bit two's complement, hence eight digits.
    EXPECT_EQ(Format("{0:X}", {-1}), "FFFFFFFF");
    // Three digits cannot reach the units of 1234.5, so G3 turns to the exponent form.
    EXPECT_EQ(Format("{0:G3}", {1234.5}), "1.23E+03");
    EXPECT_EQ(Format("{0:mm}", {"text"}), "text");
    EXPECT_EQ(Format("{0:0}", {true}), "True");
    EXPECT_EQ(Format("{0:0.0}}}x", {1.0}), "1.0}x");  // a doubled brace inside the format
}

TEST(Format, UnknownStandardFormatLogsAndPrintsTheDefaultForm) {
    eng::LogCapture cap;
    EXPECT_EQ(Format("{0:Q2}", {1.5}), "1.5");
    EXPECT_EQ(Format("{0:D2}", {1.5}), "1.5");  // D is for integers only
    EXPECT_EQ(cap.Count(eng::LogLevel::Error, "unknown number format"), 2);
}

TEST(Format, MalformedPatternsLogAndComeBackUnchanged) {
    const char* patterns[] = {"{0",  "{",    "}",     "a}b",  "{x}",   "{}",     "{-1}",
                              "{1}", "{0,}", "{0,x}", "{0:0", "{0:{}", "{ 0 ,5", "{99999999999}"};
    for (const char* p : patterns) {
        // A fresh capture for each pattern keeps the count of one error from including earlier
        // patterns.
        eng::LogCapture cap;
        std::string out = "keep:";
        EXPECT_FALSE(eng::text::AppendFormat(out, p, {5})) << p;
        // On failure the raw pattern follows what the buffer already held, with no half-formatted
        // text left behind.
        EXPECT_EQ(out, std::string("keep:") + p);
        EXPECT_EQ(cap.ErrorCount(), 1) << p;
        EXPECT_TRUE(cap.Contains(p)) << p;
    }
}

TEST(Format, AppendIntoAReusedBufferDoesNotAllocate) {
    std::string out;
    // The capacity covers the longest result, and clear() keeps it, so the loop below has no
    // reason to grow the string.
    out.reserve(128);
    const std::string name = "Table";
    eng::text::AppendFormat(out, "{0}_{1} {2,6:#0.0} {3}", {name, 12, 1234.56, 0.5f});
    ASSERT_EQ(out, "Table_12 1234.6 0.5");
    // Counting starts only after the first call and its check, so setup costs are left out.
    gg::test::AllocationScope allocations;
    for (int i = 0; i < 100; ++i) {
        out.clear();
        eng::text::AppendFormat(out, "{0}_{1} {2,6:#0.0} {3}", {name, i, 1234.56 + i, 0.5f});
    }
    EXPECT_EQ(allocations.count(), 0);
}

}  // namespace
