/*
 * Checks the notation of the case files from single values up to whole lines: quoted strings are
 * decoded, a line is split at its tabs into name, inputs and expected value, and a parsed value is
 * written back as text. Malformed input must make the parser return false and leave a message in
 * the error string.
 */
#include "tools/vectors/VectorFile.h"

#include <gtest/gtest.h>

namespace {

using vectors::VectorLine;
using vectors::VectorValue;

TEST(VectorFile, QuotedStringsDecodeTheirEscapes) {
    std::string out, error;
    // The raw literal keeps the backslashes, so the decoder sees the escapes themselves; each \x
    // pair becomes one byte, and three of them form one UTF-8 character.
    ASSERT_TRUE(vectors::DecodeQuoted(R"("a\\b\"c\td\ne\rf\x41\xe2\x88\x9E")", out, error));
    EXPECT_EQ(out, "a\\b\"c\td\ne\rfA\xE2\x88\x9E");
    ASSERT_TRUE(vectors::DecodeQuoted(R"("")", out, error));
    EXPECT_EQ(out, "");
    ASSERT_TRUE(vectors::DecodeQuoted(R"("\x00")", out, error));
    // Built by length, since a plain C string would end at the zero byte and compare as empty.
    EXPECT_EQ(out, std::string(1, '\0'));
}

TEST(VectorFile, MalformedStringsAreRejected) {
    // In the last text the closing quote is itself escaped, so the string never ends; \x4 lacks
    // its second hex digit.
    for (const char* bad : {R"("abc)", R"(abc")", R"(")", R"("a"b")", R"("\q")", R"("\x4")",
                            R"("\xZZ")", R"("abc\")"}) {
        std::string out, error;
        EXPECT_FALSE(vectors::DecodeQuoted(bad, out, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(VectorFile, LineSplitsIntoNameInputsAndExpected) {
    VectorLine line;
    std::string error;
    // The \\t inside the quotes is a backslash and a t in the line, not a tab, so it doesn't split
    // the field.
    ASSERT_TRUE(vectors::ParseVectorLine(
        "Format\t\"{0}_{1}\"\tdouble:0.1\tstring:\"x\\ty\"\t\"0.1_x\\ty\"", 7, line, error))
        << error;
    EXPECT_EQ(line.lineNo, 7);
    EXPECT_EQ(line.name, "Format");
    ASSERT_EQ(line.inputs.size(), 3u);
    EXPECT_EQ(line.inputs[0].kind, VectorValue::Kind::String);
    EXPECT_EQ(line.inputs[0].text, "{0}_{1}");
    EXPECT_EQ(line.inputs[1].kind, VectorValue::Kind::Typed);
    EXPECT_EQ(line.inputs[1].type, "double");
    EXPECT_EQ(line.inputs[1].text, "0.1");
    EXPECT_EQ(line.inputs[2].type, "string");
    EXPECT_EQ(line.inputs[2].text, "x\ty");
    EXPECT_EQ(line.expected.kind, VectorValue::Kind::String);
    EXPECT_EQ(line.expected.text, "0.1_x\ty");
}

TEST(VectorFile, ListsScalarsAndFail) {
    VectorLine line;
    std::string error;
    ASSERT_TRUE(vectors::ParseVectorLine("ProdGain\t10\t1.1\t[10,25]\t[]\tFAIL", 1, line, error));
    ASSERT_EQ(line.inputs.size(), 4u);
    EXPECT_EQ(line.inputs[0].kind, VectorValue::Kind::Scalar);
    EXPECT_EQ(line.inputs[1].text, "1.1");
    EXPECT_EQ(line.inputs[2].kind, VectorValue::Kind::List);
    // Items stay text here, as scalars do; no number is converted at this stage.
    EXPECT_EQ(line.inputs[2].items, (std::vector<std::string>{"10", "25"}));
    EXPECT_TRUE(line.inputs[3].items.empty());
    EXPECT_EQ(line.expected.kind, VectorValue::Kind::Fail);
}

TEST(VectorFile, MalformedLinesAreRejected) {
    // In order: no expected value, empty name, unclosed list, two lists with an empty item, empty
    // field, unknown type, type without a value, unclosed string.
    for (const char* bad : {"OnlyName", "\t1\t2", "F\t[1,2\t3", "F\t[1,,2]\t3", "F\t[1,]\t3",
                            "F\t1\t\t3", "F\tvec:1\t3", "F\tint:\t3", "F\t\"x\t3"}) {
        VectorLine line;
        std::string error;
        EXPECT_FALSE(vectors::ParseVectorLine(bad, 1, line, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(VectorFile, DescribeWritesTheFileNotationBack) {
    VectorValue v;
    ASSERT_TRUE([&] {
        std::string e;
        return vectors::ParseVectorValue(R"("a\tb\xC2\xA0")", v, e);
    }());
    // Bytes outside ASCII come back as uppercase \x escapes and the tab as \t, matching the input
    // exactly.
    EXPECT_EQ(vectors::DescribeValue(v), R"("a\tb\xC2\xA0")");
}

}  // namespace
