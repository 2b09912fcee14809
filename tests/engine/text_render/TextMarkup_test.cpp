// Rich-text markup: which tags are taken, which stay as text, and what size and colour every
// visible byte ends up with.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/TextMarkup.h"

namespace eng {
namespace {

// Feeds short strings to TextMarkup::Parse and compares the visible text, the style of chosen
// characters and their offsets in the input. The same object parses row after row of a table, so a
// result left over from an earlier row would show up as a failure in a later one. The remaining
// tests switch rich text off, feed malformed UTF-8, and call ParseColor directly.
constexpr float kBase = 30;
const Color kWhite = Color::White();
const Color kRed = Color::FromRgb(0xFF0000);
const Color kGreen = Color::FromRgb(0x00FF00);

// The character is looked up by its first occurrence in the visible text, so it has to be one
// whose first occurrence is the one meant. In "<b>bold</b>" the probe is 'o', because 'b' would
// match inside the tag.
struct Probe {
    char ch;      // a visible character
    float size;   // expected size
    Color color;  // expected colour
};
// With no probes a row checks the visible text alone.
struct Case {
    const char* label;
    const char* input;
    const char* visible;
    std::vector<Probe> probes;
};

// In "<size=40>a</color>b</size>z" the stray "</color>" does not close the size, so b is still 40,
// and "</size>" then brings z back to 30. In "<size=<size=20>x" the first "<size=" becomes text
// and the second one opens the tag, which leaves "<size=x" with x at 20.
const Case kCases[] = {
    {"plain", "Level 10", "Level 10", {{'L', kBase, kWhite}}},
    {"size",
     "a<size=40>b</size>c",
     "abc",
     {{'a', kBase, kWhite}, {'b', 40, kWhite}, {'c', kBase, kWhite}}},
    {"decimal size", "<size=12.5>s</size>", "s", {{'s', 12.5f, kWhite}}},
    {"quoted size", "<size=\"20\">q</size>", "q", {{'q', 20, kWhite}}},
    {"colour", "<color=#FF0000>r</color>w", "rw", {{'r', kBase, kRed}, {'w', kBase, kWhite}}},
    {"colour with alpha",
     "<color=#00FF0080>g</color>",
     "g",
     {{'g', kBase, Color(0, 1, 0, 128 / 255.0f)}}},
    {"named colour", "<color=red>r</color>", "r", {{'r', kBase, kRed}}},
    {"uppercase tag", "<COLOR=#00ff00>g</COLOR>", "g", {{'g', kBase, kGreen}}},
    {"nested",
     "<color=#FF0000>r<size=50>R<color=#00FF00>G</color>S</size>t</color>",
     "rRGSt",
     {{'r', kBase, kRed}, {'R', 50, kRed}, {'G', 50, kGreen}, {'S', 50, kRed}, {'t', kBase, kRed}}},
    {"unclosed runs to the end", "<size=60>big", "big", {{'g', 60, kWhite}}},
    {"unknown tag stays", "<b>bold</b>", "<b>bold</b>", {{'o', kBase, kWhite}}},
    {"bad colour stays",
     "<color=#GG0000>x</color>",
     "<color=#GG0000>x</color>",
     {{'x', kBase, kWhite}}},
    {"short colour stays", "<color=#F00>x", "<color=#F00>x", {}},
    {"bad size stays", "<size=-3>x", "<size=-3>x", {}},
    {"empty size stays", "<size=>x", "<size=>x", {}},
    {"closing without opening stays", "x</size>", "x</size>", {}},
    {"mismatched closing stays",
     "<size=40>a</color>b</size>z",
     "a</color>bz",
     {{'a', 40, kWhite}, {'b', 40, kWhite}, {'z', kBase, kWhite}}},
    {"lone angle brackets stay", "1 < 2 > 0", "1 < 2 > 0", {}},
    {"tag text broken by another <", "<size=<size=20>x", "<size=x", {{'x', 20, kWhite}}},
    {"carriage returns dropped", "a\r\nb", "a\nb", {}},
};

TEST(TextMarkup, TagsAreStrippedAndStyleTheRightCharacters) {
    TextMarkup markup;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.label);
        markup.Parse(c.input, true, kBase, kWhite);
        EXPECT_EQ(markup.visible(), c.visible);
        for (const Probe& p : c.probes) {
            const size_t at = markup.visible().find(p.ch);
            // Must stop the test here: npos used as an index below would read far outside the
            // offsets and the input.
            ASSERT_NE(at, std::string::npos) << p.ch;
            // SpanAt takes a byte position in the visible text and gives an index into spans().
            const TextMarkup::Span& span = markup.spans()[markup.SpanAt(uint32_t(at))];
            EXPECT_FLOAT_EQ(span.size, p.size) << p.ch;
            EXPECT_EQ(span.color, p.color) << p.ch;
            // The source offset points at the same character in the input.
            EXPECT_EQ(c.input[markup.sourceOffsets()[at]], p.ch);
        }
    }
}

TEST(TextMarkup, RichTextOffTakesTagsLiterally) {
    TextMarkup markup;
    markup.Parse("<size=40>x2</size>", false, kBase, kWhite);
    EXPECT_EQ(markup.visible(), "<size=40>x2</size>");
    // Stops before spans()[0] is read from an empty list.
    ASSERT_EQ(markup.spans().size(), 1u);
    EXPECT_FLOAT_EQ(markup.spans()[0].size, kBase);
}

TEST(TextMarkup, InvalidUtf8BecomesReplacementCharacters) {
    struct Bad {
        const char* label;
        std::string input;
        // Counts bytes, not broken sequences: the cut-off "\xE0\xA4" is one sequence but counts 2.
        int invalid;
    };
    // "\xC0\xAF" spells '/' in two bytes where one is enough, "\xED\xA0\x80" would be U+D800, and
    // "\xF4\x90\x80\x80" would be U+110000, one past the last code point.
    const Bad cases[] = {
        {"stray continuation", "a\x80z", 1},        {"truncated sequence", "a\xE0\xA4", 2},
        {"overlong slash", "\xC0\xAF", 2},          {"surrogate", "\xED\xA0\x80", 3},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", 4}, {"valid Thai and CJK", "ไทย中文", 0},
    };
    TextMarkup markup;
    for (const Bad& b : cases) {
        SCOPED_TRACE(b.label);
        markup.Parse(b.input, true, kBase, kWhite);
        EXPECT_EQ(markup.invalidBytes(), b.invalid);
        // The visible text decodes cleanly.
        const std::string& v = markup.visible();
        // The header has no increment because DecodeUtf8 moves i past what it read.
        for (size_t i = 0; i < v.size();) {
            bool valid = false;
            TextMarkup::DecodeUtf8(v, i, &valid);
            EXPECT_TRUE(valid);
        }
    }
}

TEST(TextMarkup, ColoursParseInBothHexForms) {
    Color c;
    ASSERT_TRUE(TextMarkup::ParseColor("#007C69", c));
    EXPECT_EQ(c, Color::FromRgb(0x007C69));
    // Eight digits put alpha last; FF there must equal the colour FromRgb builds from six digits.
    ASSERT_TRUE(TextMarkup::ParseColor("#8086A9FF", c));
    EXPECT_EQ(c, Color::FromRgb(0x8086A9));
    ASSERT_TRUE(TextMarkup::ParseColor("#00000000", c));
    EXPECT_EQ(c.a, 0.0f);
    // Refused in turn: no '#', five digits, seven digits, and a name that is not known.
    EXPECT_FALSE(TextMarkup::ParseColor("007C69", c));
    EXPECT_FALSE(TextMarkup::ParseColor("#007C6", c));
    EXPECT_FALSE(TextMarkup::ParseColor("#007C69F", c));
    EXPECT_FALSE(TextMarkup::ParseColor("notacolour", c));
}

}  // namespace
}  // namespace eng
