// The stages of FontTextEngine::Layout on the edges each one handles: text with nothing
// visible skips everything after itemizing, a code point no font has falls back in itemizing
// alone and still draws the missing-glyph box, and a box of no width makes line filling
// overflow one piece of text per line.
#include <gtest/gtest.h>

#include <string>

#include "engine/log/Log.h"
#include "engine/render/text/FontTextEngine.h"

namespace eng {
namespace {

using S = TextStageStatus;

// An unassigned code point (Greek block): no font can have it.
constexpr const char* kUnassigned = "\xCD\xB8";  // U+0378

// One engine serves the whole suite, so its glyph cache and last report carry over from test to
// test. layout_ starts fresh each time, because gtest builds a new fixture object for each test.
class FontTextEngineStagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { engine_ = new FontTextEngine(); }
    static void TearDownTestSuite() {
        delete engine_;
        engine_ = nullptr;
    }
    // Callers pass the result straight to Layout in the same full expression, so a temporary
    // string given as text is still alive while it is laid out.
    static TextRequest Request(const std::string& text, float width, bool wrap = true) {
        TextRequest r;
        r.text = text;
        r.width = width;
        r.height = 200;
        r.style.fontSize = 32;
        r.style.wrap = wrap;
        return r;
    }
    static FontTextEngine* engine_;
    TextLayout layout_;
};
FontTextEngine* FontTextEngineStagesTest::engine_ = nullptr;

struct ReportCase {
    const char* label;
    std::string text;
    float width;
    bool wrap;
    // Statuses in stage order: itemize, shape, find breaks, fill lines, place glyphs.
    TextLayoutReport expected;
};

// The cases share one engine and one layout, so a status left over from the previous case would
// show. The second case, for example, expects four Skipped right after a case where all five were
// Ok.
TEST_F(FontTextEngineStagesTest, EachStageReportsHowItEnded) {
    // The last two cases differ only in wrap. With no width, wrapping has to overflow, which line
    // filling reports as Fallback; unwrapped text has no limit to break, so the same stage ends
    // Ok.
    const ReportCase cases[] = {
        {"text that fits", "Coin", 500, true, {S::Ok, S::Ok, S::Ok, S::Ok, S::Ok}},
        {"nothing visible",
         "<color=#FF0000></color>",
         500,
         true,
         {S::Ok, S::Skipped, S::Skipped, S::Skipped, S::Skipped}},
        {"empty string", "", 500, true, {S::Ok, S::Skipped, S::Skipped, S::Skipped, S::Skipped}},
        {"a code point no font has",
         std::string("A") + kUnassigned + "B",
         500,
         true,
         {S::Fallback, S::Ok, S::Ok, S::Ok, S::Ok}},
        {"a box of no width", "Coin", 0, true, {S::Ok, S::Ok, S::Ok, S::Fallback, S::Ok}},
        {"a box of no width, unwrapped", "Coin", 0, false, {S::Ok, S::Ok, S::Ok, S::Ok, S::Ok}},
    };
    LogCapture log;
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.label);
        engine_->Layout(Request(c.text, c.width, c.wrap), layout_);
        const TextLayoutReport& r = engine_->LastReport();
        EXPECT_EQ(r.itemize, c.expected.itemize);
        EXPECT_EQ(r.shape, c.expected.shape);
        EXPECT_EQ(r.findBreaks, c.expected.findBreaks);
        EXPECT_EQ(r.fillLines, c.expected.fillLines);
        EXPECT_EQ(r.placeGlyphs, c.expected.placeGlyphs);
    }
}

// The first layout leaves real glyphs behind, so the checks after the second one show that Layout
// clears old results instead of merely finding nothing to add.
TEST_F(FontTextEngineStagesTest, EmptyStringHasNoLinesNoGlyphsAndNoSize) {
    layout_.preferredWidth = layout_.preferredHeight = 7;
    engine_->Layout(Request("Coin", 500), layout_);
    ASSERT_FALSE(layout_.glyphs.empty());
    engine_->Layout(Request("", 500), layout_);
    EXPECT_TRUE(layout_.lines.empty());
    EXPECT_TRUE(layout_.glyphs.empty());
    EXPECT_EQ(layout_.preferredWidth, 0);
    EXPECT_EQ(layout_.preferredHeight, 0);
    // FontSlot::Count stands for "no slot". Index 0 was a valid glyph after "Coin", so a stale
    // slot list would return a real font here.
    EXPECT_EQ(engine_->GlyphSlot(0), FontSlot::Count) << "no slots left from the last layout";
}

TEST_F(FontTextEngineStagesTest, ACodePointNoFontHasDrawsThePrimaryFontsBoxAndIsLoggedOnce) {
    LogCapture log;
    // "A" is byte 0, U+0378 takes bytes 1 and 2, and "B" is byte 3. The box therefore reports
    // source index 1, and the line ends at byte 4.
    const std::string text = std::string("A") + kUnassigned + "B";
    engine_->Layout(Request(text, 500), layout_);
    // The report test above lays out the same string on the same engine, and one warning is still
    // expected in this capture.
    EXPECT_EQ(log.Count(LogLevel::Warning, "no font has U+0378"), 1);
    ASSERT_EQ(layout_.glyphs.size(), 3u) << "A, the box, B";
    const TextGlyphQuad& box = layout_.glyphs[1];
    EXPECT_EQ(box.sourceIndex, 1u);
    EXPECT_EQ(engine_->GlyphSlot(1), FontSlot::Latin) << "the English primary font";
    EXPECT_GT(box.x1 - box.x0, 1.0f);
    EXPECT_GT(box.y1 - box.y0, 1.0f);
    EXPECT_GE(layout_.glyphs[2].x0, box.x1 - 1.0f) << "B follows the box";
    ASSERT_EQ(layout_.lines.size(), 1u);
    EXPECT_EQ(layout_.lines[0].sourceEnd, text.size());
}

TEST_F(FontTextEngineStagesTest, ABoxOfNoWidthPutsEachPieceOnItsOwnLine) {
    const std::string text = "Coin Pay";
    engine_->Layout(Request(text, 0), layout_);
    // One letter per line; the space stays at the end of the line before "P".
    ASSERT_EQ(layout_.lines.size(), 7u);
    ASSERT_EQ(layout_.glyphs.size(), 7u);
    // Bytes per line: C 0, o 1, i 2, n and the space 3 to 4, P 5, a 6, y 7. The space has no quad,
    // so glyph k is the only glyph of line k.
    for (size_t k = 0; k < layout_.lines.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(layout_.lines[k].glyphCount, 1u);
        EXPECT_EQ(layout_.glyphs[k].line, k);
        if (k > 0) {
            EXPECT_EQ(layout_.lines[k].sourceBegin, layout_.lines[k - 1].sourceEnd);
            EXPECT_GT(layout_.lines[k].top, layout_.lines[k - 1].top);
        }
    }
    EXPECT_EQ(layout_.lines.front().sourceBegin, 0u);
    EXPECT_EQ(layout_.lines.back().sourceEnd, text.size());
    EXPECT_EQ(layout_.lines[3].sourceEnd, 5u) << "'n' and the space after it";
}

}  // namespace
}  // namespace eng
