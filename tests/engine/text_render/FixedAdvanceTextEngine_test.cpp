// The fixed-advance stand-in: headless interface tests rely on its exact, documented metrics
// (0.5 em per code point, 1.2 em lines, baseline 0.95 em below the line's top).
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/TextMetrics.h"

namespace eng {
namespace {

// Builds a request with a box 100 high. At the default size of 20 each code point is 10 wide, a
// line is 24 high and its baseline lies 19 below its top, which is where the plain numbers in the
// tests below come from.
TextRequest Request(std::string_view text, float width, float size = 20) {
    TextRequest r;
    r.text = text;
    r.width = width;
    r.height = 100;
    r.style.fontSize = size;
    return r;
}

// Six code points at 10 each make 60, where counting bytes would give 12 of them and 120. The
// glyph at index 2 is the first Chinese one: the space before it has no glyph but still advances
// the pen, so it starts at 30.
TEST(FixedAdvanceTextEngine, MeasuresByCodePointsNotBytes) {
    FixedAdvanceTextEngine engine;
    TextLayout layout;
    // 2 + 1 + 3 code points (the Thai and CJK ones are 3 bytes each).
    engine.Layout(Request("ab 中文ไ", 1000), layout);
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_FLOAT_EQ(layout.lines[0].width, 6 * 10.0f);
    EXPECT_FLOAT_EQ(layout.preferredWidth, 60.0f);
    EXPECT_FLOAT_EQ(layout.preferredHeight, 24.0f);
    EXPECT_EQ(layout.glyphs.size(), 5u) << "the space draws nothing";
    EXPECT_FLOAT_EQ(layout.glyphs[2].x0, 30.0f);
    EXPECT_FLOAT_EQ(layout.glyphs[2].y0, 0.0f);
    EXPECT_FLOAT_EQ(layout.glyphs[2].y1, 20.0f);
    EXPECT_FLOAT_EQ(layout.lines[0].baseline, 19.0f);
}

// A line may fill the box exactly: eight code points fit in 80 but not in 79. Spaces at a break
// stay in the line's source range but count neither against the box nor in its width. A line feed
// belongs to the line it ends, and a final one opens an empty line. A glyph wider than the box
// still gets a line, so layout moves forward.
TEST(FixedAdvanceTextEngine, WrapsAfterSpacesAndSplitsOverlongWords) {
    struct Case {
        const char* label;
        const char* text;
        float width;
        std::vector<std::string> lines;  // each line's text, trailing spaces included
        std::vector<float> widths;       // each line's visible width, trailing spaces excluded
    };
    const Case cases[] = {
        {"fits", "Level 10", 80, {"Level 10"}, {80}},
        {"breaks at the space", "Level 10", 79, {"Level ", "10"}, {50, 20}},
        {"trailing spaces fit", "ab   cd", 20, {"ab   ", "cd"}, {20, 20}},
        {"three lines", "one two three", 50, {"one ", "two ", "three"}, {30, 30, 50}},
        {"overlong word", "abcdefgh", 30, {"abc", "def", "gh"}, {30, 30, 20}},
        {"narrower than a glyph", "ab", 4, {"a", "b"}, {10, 10}},
        {"line feed", "a\nb c", 100, {"a\n", "b c"}, {10, 30}},
        {"final line feed", "ab\n", 100, {"ab\n", ""}, {20, 0}},
        {"leading spaces count", "  ab", 100, {"  ab"}, {40}},
    };
    FixedAdvanceTextEngine engine;
    TextLayout layout;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine.Layout(Request(c.text, c.width), layout);
        // This must stop the test on a mismatch, because the loop below indexes layout.lines by
        // the expected count.
        ASSERT_EQ(layout.lines.size(), c.lines.size());
        const std::string text = c.text;
        for (size_t k = 0; k < c.lines.size(); ++k) {
            const TextLine& line = layout.lines[k];
            // sourceBegin and sourceEnd are byte offsets into the request's text, with the end
            // exclusive.
            EXPECT_EQ(text.substr(line.sourceBegin, line.sourceEnd - line.sourceBegin), c.lines[k]);
            EXPECT_FLOAT_EQ(line.width, c.widths[k]) << "line " << k;
            EXPECT_FLOAT_EQ(line.top, 24.0f * float(k));
        }
    }
}

// The preferred width is that of the text without wrapping, 13 code points or 130, even when the
// box is 50 wide. The preferred height does follow the wrapped lines: 3 times 24 is 72.
TEST(FixedAdvanceTextEngine, WrappingOffKeepsOneLineAndPreferredWidthIgnoresTheBox) {
    FixedAdvanceTextEngine engine;
    TextLayout layout;
    TextRequest r = Request("one two three", 50);
    r.style.wrap = false;
    engine.Layout(r, layout);
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_FLOAT_EQ(layout.lines[0].width, 130.0f);
    r.style.wrap = true;
    engine.Layout(r, layout);
    EXPECT_EQ(layout.lines.size(), 3u);
    EXPECT_FLOAT_EQ(layout.preferredWidth, 130.0f);
    EXPECT_FLOAT_EQ(layout.preferredHeight, 72.0f);
}

// Each line is aligned by its own width, the block by its total height. Centred, the lines start
// at (100 - 40) / 2 = 30 and (100 - 20) / 2 = 40, and the block at (100 - 48) / 2 = 26; right and
// lower alignment use the whole remainder.
TEST(FixedAdvanceTextEngine, AlignmentOffsetsLinesAndBlock) {
    struct Case {
        TextAnchor anchor;
        float firstX, secondX, top;
    };
    // Box 100 x 100; lines "abcd " (width 40) and "ef" (width 20); block height 48.
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0, 0},       {TextAnchor::UpperCenter, 30, 40, 0},
        {TextAnchor::UpperRight, 60, 80, 0},    {TextAnchor::MiddleLeft, 0, 0, 26},
        {TextAnchor::MiddleCenter, 30, 40, 26}, {TextAnchor::MiddleRight, 60, 80, 26},
        {TextAnchor::LowerLeft, 0, 0, 52},      {TextAnchor::LowerCenter, 30, 40, 52},
        {TextAnchor::LowerRight, 60, 80, 52},
    };
    FixedAdvanceTextEngine engine;
    TextLayout layout;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.anchor));
        TextRequest r = Request("abcd ef", 50);
        r.width = 100;
        r.style.wrap = false;
        // The line feed makes the two lines, with wrapping off, so the split does not depend on
        // the box width.
        r.text = "abcd\nef";
        r.style.alignment = c.anchor;
        engine.Layout(r, layout);
        ASSERT_EQ(layout.lines.size(), 2u);
        EXPECT_FLOAT_EQ(layout.lines[0].x, c.firstX);
        EXPECT_FLOAT_EQ(layout.lines[1].x, c.secondX);
        EXPECT_FLOAT_EQ(layout.lines[0].top, c.top);
        EXPECT_FLOAT_EQ(layout.glyphs[0].x0, c.firstX);
        // Index 4 is the "e": the four letters of the first line come before it, and the line feed
        // has no glyph.
        EXPECT_FLOAT_EQ(layout.glyphs[4].x0, c.secondX);
    }
}

// Tags produce no glyphs and take no width, so four glyphs remain. The size and colour tags nest,
// and text outside them keeps the request's size and white.
TEST(FixedAdvanceTextEngine, RichTextSizesAndColoursGlyphsAndLines) {
    FixedAdvanceTextEngine engine;
    TextLayout layout;
    const std::string text = "12<size=40><color=#FF0000>x2</color></size>";
    engine.Layout(Request(text, 1000), layout);
    ASSERT_EQ(layout.glyphs.size(), 4u);
    EXPECT_FLOAT_EQ(layout.lines[0].width, 2 * 10.0f + 2 * 20.0f);
    EXPECT_FLOAT_EQ(layout.lines[0].height, 48.0f) << "the line grows to its largest size";
    EXPECT_FLOAT_EQ(layout.glyphs[2].x1 - layout.glyphs[2].x0, 20.0f);
    EXPECT_EQ(layout.glyphs[2].color, Color::FromRgb(0xFF0000));
    EXPECT_EQ(layout.glyphs[1].color, Color::White());
    // sourceIndex counts in the original text with its tags, not in the visible characters, so it
    // can be used to index the string directly.
    EXPECT_EQ(text[layout.glyphs[3].sourceIndex], '2');
    // Both sizes share the baseline.
    EXPECT_FLOAT_EQ(layout.glyphs[0].y0 + 20 * 0.95f, layout.lines[0].baseline);
    // At size 40 the glyph top is 38 above the baseline and at size 20 it is 19, so the small
    // glyphs start 19 lower than the large ones.
    EXPECT_FLOAT_EQ(layout.glyphs[2].y0 + 40 * 0.95f, layout.lines[0].baseline);
}

// Spacing multiplies the whole line pitch, 24 * 1.5 = 36, and LineHeight must report the same
// figure as the distance Layout puts between lines.
TEST(FixedAdvanceTextEngine, LineSpacingScalesLinePitch) {
    FixedAdvanceTextEngine engine;
    TextLayout layout;
    TextRequest r = Request("a\nb", 100);
    r.style.lineSpacing = 1.5f;
    engine.Layout(r, layout);
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_FLOAT_EQ(layout.lines[1].top, 36.0f);
    EXPECT_FLOAT_EQ(engine.LineHeight(r.style), 36.0f);
}

// Callers may keep one TextLayout for many calls, so Layout has to replace lines, glyphs and
// preferred sizes, not add to them. Going from several lines to one and then to none would expose
// leftovers. Empty text gives no line at all, unlike the empty line after a final line feed.
TEST(FixedAdvanceTextEngine, ReusedLayoutReplacesTheOldResult) {
    FixedAdvanceTextEngine engine;
    TextLayout layout;
    engine.Layout(Request("one two three four", 40), layout);
    // Without several lines here, the shrinking checked next would prove nothing.
    ASSERT_GT(layout.lines.size(), 1u);
    engine.Layout(Request("x", 40), layout);
    EXPECT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(layout.glyphs.size(), 1u);
    engine.Layout(Request("", 40), layout);
    EXPECT_TRUE(layout.lines.empty());
    EXPECT_EQ(layout.preferredHeight, 0.0f);
}

// Two codes, 40 and 6, share the simplified Chinese tag, while 41 gives the traditional one. -1
// gives "en", so a caller still gets a tag for a code that names no language.
TEST(TextLanguage, SystemCodesMapToLanguagesAndTags) {
    struct Case {
        int code;
        const char* tag;
    };
    const Case cases[] = {{10, "en"}, {40, "zh-Hans"}, {6, "zh-Hans"}, {41, "zh-Hant"}, {15, "de"},
                          {34, "es"}, {14, "fr"},      {20, "id"},     {21, "it"},      {22, "ja"},
                          {23, "ko"}, {28, "pt"},      {30, "ru"},     {36, "th"},      {37, "tr"},
                          {39, "vi"}, {11, "en"},      {-1, "en"}};
    for (const Case& c : cases)
        EXPECT_STREQ(TextLanguageTag(TextLanguageFromSystemCode(c.code)), c.tag) << c.code;
}

}  // namespace
}  // namespace eng
