// The real text engine on Debian's Noto fonts: line breaking per language, font fallback,
// rich text, alignment, the glyph cache and failure handling. Checks are structural (where lines
// break, which font drew a glyph, where a block sits), never pixel-exact.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/text/FontTextEngine.h"
#include "engine/ui/TextMarkup.h"

namespace eng {
namespace {

// The engine and its atlas are shared by the suite and keep the glyphs of earlier tests. Tests
// here must compare cache counts before and after a step, not against fixed totals.
class FontTextEngineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { engine_ = new FontTextEngine(); }
    static void TearDownTestSuite() {
        delete engine_;
        engine_ = nullptr;
    }

    // Wrapping stays at the style's default, which the line-breaking tests need to be on; a test
    // that wants a single line turns it off itself.
    static TextRequest Request(std::string_view text, float width, float size = 32,
                               TextLanguage language = TextLanguage::English) {
        TextRequest r;
        r.text = text;
        r.width = width;
        r.height = 400;
        r.style.fontSize = size;
        r.style.language = language;
        return r;
    }
    // The glyph drawn for the character at byte `source`, or null.
    const TextGlyphQuad* GlyphAt(uint32_t source, size_t* index = nullptr) const {
        // Finds the first glyph whose cluster starts at that byte. A mark shaped into its base's
        // cluster carries the base's index, so looking up the mark's own byte finds nothing. The
        // pointer refers into layout_.glyphs and must not be used after the next Layout; index is
        // left unchanged when nothing is found.
        for (size_t g = 0; g < layout_.glyphs.size(); ++g) {
            if (layout_.glyphs[g].sourceIndex == source) {
                if (index) *index = g;
                return &layout_.glyphs[g];
            }
        }
        return nullptr;
    }
    // Lines must tile the text: each starts where the previous ended.
    void ExpectLinesTile(std::string_view text) const {
        // A failed ASSERT leaves only this helper, not the test that called it. Tests that go on
        // to index lines assert a line count of their own first.
        ASSERT_FALSE(layout_.lines.empty());
        EXPECT_EQ(layout_.lines.front().sourceBegin, 0u);
        // Together with the checks of the first begin and the last end, this proves that no byte
        // is lost or given to two lines, including spaces that draw nothing.
        for (size_t k = 1; k < layout_.lines.size(); ++k)
            EXPECT_EQ(layout_.lines[k].sourceBegin, layout_.lines[k - 1].sourceEnd);
        EXPECT_EQ(layout_.lines.back().sourceEnd, text.size());
    }

    static FontTextEngine* engine_;
    TextLayout layout_;
};
FontTextEngine* FontTextEngineTest::engine_ = nullptr;

// Byte offsets at which words of UTF-8 text begin.
std::set<uint32_t> WordStarts(const std::vector<std::string>& words) {
    // Thai characters take three bytes each in UTF-8, so the first three words below, of three
    // characters each, start at 0, 9 and 18. The end of the text is not in the set.
    std::set<uint32_t> starts;
    uint32_t at = 0;
    for (const std::string& w : words) {
        starts.insert(at);
        at += uint32_t(w.size());
    }
    return starts;
}

// Adds no separator, so the offsets from WordStarts hold for the joined text.
std::string Join(const std::vector<std::string>& words) {
    std::string s;
    for (const std::string& w : words) s += w;
    return s;
}

TEST_F(FontTextEngineTest, ThaiWithoutSpacesBreaksIntoLinesOnlyAtWordBoundaries) {
    // "I like to eat fried rice with fried chicken every day", written as Thai is: no spaces.
    const std::vector<std::string> words = {"ฉัน", "ชอบ", "กิน",  "ข้าว", "ผัด",
                                            "กับ", "ไก่",  "ทอด", "ทุก",  "วัน"};
    const std::string text = Join(words);
    const std::set<uint32_t> starts = WordStarts(words);
    const float width = 130;
    engine_->Layout(Request(text, width, 32, TextLanguage::Thai), layout_);
    ASSERT_GE(layout_.lines.size(), 3u);
    ExpectLinesTile(text);
    for (const TextLine& line : layout_.lines) {
        // The lines tile the text, so each line's end is the next line's start. Checking the
        // starts therefore covers both sides of each break.
        EXPECT_TRUE(starts.count(line.sourceBegin))
            << "a line starts inside a word at byte " << line.sourceBegin;
        // The slack absorbs rounding from summing glyph advances as floats.
        EXPECT_LE(line.width, width + 0.01f);
        EXPECT_GT(line.glyphCount, 0u);
    }
}

TEST_F(FontTextEngineTest, ThaiLineNeverStartsWithACombiningMarkOrFollowingVowel) {
    const std::string text = "อัปเกรดเตาย่างทั้งหมดเป็นเลเวลสิบก่อนนะครับผู้จัดการร้าน";
    // Each width moves the places where lines fill up, so different characters come close to a
    // line edge and the rule is tried at more than one break.
    for (float width : {60.0f, 90.0f, 140.0f, 200.0f}) {
        SCOPED_TRACE(width);
        engine_->Layout(Request(text, width, 32, TextLanguage::Thai), layout_);
        ASSERT_GE(layout_.lines.size(), 2u);
        ExpectLinesTile(text);
        for (size_t k = 1; k < layout_.lines.size(); ++k) {
            size_t at = layout_.lines[k].sourceBegin;
            const char32_t first = TextMarkup::DecodeUtf8(text, at);
            // Above/below vowels and tone marks (U+0E31, U+0E34..0E3A, U+0E47..0E4E) and the
            // following vowels SARA A, SARA AA, SARA AM never begin a line.
            const bool mark = first == 0x0E31 || (first >= 0x0E34 && first <= 0x0E3A) ||
                              (first >= 0x0E47 && first <= 0x0E4E);
            const bool following = first == 0x0E30 || first == 0x0E32 || first == 0x0E33;
            EXPECT_FALSE(mark || following)
                << "line " << k << " starts with U+" << std::hex << uint32_t(first);
            // Leading vowels (SARA E .. MAI MALAI) never end a line.
            const char* before = text.data() + layout_.lines[k].sourceBegin - 3;
            // The step back of three bytes lands on the start of the previous character only
            // because this text is Thai throughout, at three bytes a character. Adding a space or
            // a digit to the sample would break that.
            size_t zero = 0;
            const char32_t last = TextMarkup::DecodeUtf8(std::string_view(before, 3), zero);
            EXPECT_FALSE(last >= 0x0E40 && last <= 0x0E44)
                << "line " << k - 1 << " ends with a leading vowel";
        }
    }
}

TEST_F(FontTextEngineTest, ChineseWrapsBetweenCharactersAndKeepsPunctuationOffLineStarts) {
    const std::string text = "请先将所有烤架升级到10级！";
    const float width = 5.5f * 32;  // about five ideographs
    // An ideograph is about as wide as the font size, so five take 160 of the 176 units and a
    // sixth would need 192. The half character to spare keeps the fifth from depending on
    // rounding.
    engine_->Layout(Request(text, width, 32, TextLanguage::ChineseSimplified), layout_);
    ASSERT_GE(layout_.lines.size(), 3u);
    ExpectLinesTile(text);
    const uint32_t bang = uint32_t(text.find("！"));
    // This is the second digit of "10", at byte 31. A line may begin at the "1" before it, but
    // beginning here would cut the number in two.
    const uint32_t zero = uint32_t(text.find("0"));
    for (const TextLine& line : layout_.lines) {
        EXPECT_LE(line.width, width + 0.01f);
        EXPECT_NE(line.sourceBegin, bang) << "a closing mark may not start a line";
        EXPECT_NE(line.sourceBegin, zero) << "a number may not be split";
    }
}

TEST_F(FontTextEngineTest, JapaneseKanaWrapWithoutSpaces) {
    const std::string text = "まずすべてのグリルをレベル10にアップグレードしよう！";
    // At size 32 six full-width characters take 192 of the 200 units, so a text of more than
    // twenty kana needs at least three lines.
    engine_->Layout(Request(text, 200, 32, TextLanguage::Japanese), layout_);
    ASSERT_GE(layout_.lines.size(), 3u);
    ExpectLinesTile(text);
    for (const TextLine& line : layout_.lines) EXPECT_LE(line.width, 200.01f);
}

// A space that ends a line stays in that line's source range but not in its width. That is how the
// lines can tile the text while their visible widths still fit the box.
TEST_F(FontTextEngineTest, LatinWrapsAtSpacesAndTrailingSpacesDoNotCount) {
    const std::string text = "Upgrade all grill to level 10 first!";
    const float width = 200;
    engine_->Layout(Request(text, width), layout_);
    ASSERT_GE(layout_.lines.size(), 2u);
    ExpectLinesTile(text);
    for (size_t k = 0; k < layout_.lines.size(); ++k) {
        const TextLine& line = layout_.lines[k];
        EXPECT_LE(line.width, width + 0.01f);
        if (k > 0) {
            // The only break chances in this text are its spaces, so the byte before each later
            // line must be one.
            EXPECT_EQ(text[line.sourceBegin - 1], ' ') << "line " << k;
        }
        // The line's glyphs end at its visible width: the space at its end adds nothing.
        const TextGlyphQuad& lastGlyph = layout_.glyphs[line.firstGlyph + line.glyphCount - 1];
        EXPECT_LE(lastGlyph.x1, line.x + line.width + 3.0f);
    }
    // Copied out now because the unwrapped layout below overwrites layout_.
    const float oneLine = layout_.preferredWidth;
    TextRequest unwrapped = Request(text, width);
    unwrapped.style.wrap = false;
    engine_->Layout(unwrapped, layout_);
    ASSERT_EQ(layout_.lines.size(), 1u);
    EXPECT_GT(layout_.lines[0].width, width);
    EXPECT_FLOAT_EQ(layout_.preferredWidth, oneLine) << "preferred width ignores wrapping";
    // With wrapping off the text is a single line, so its width must equal the preferred width
    // that the wrapped layout reported.
    EXPECT_FLOAT_EQ(layout_.lines[0].width, oneLine);
}

// The word has no break chance inside it, so line filling has to cut between letters.
TEST_F(FontTextEngineTest, WordWiderThanTheBoxBreaksInsideTheWord) {
    const std::string text = "Supercalifragilisticexpialidocious";
    engine_->Layout(Request(text, 100), layout_);
    ASSERT_GE(layout_.lines.size(), 3u);
    ExpectLinesTile(text);
    for (const TextLine& line : layout_.lines) {
        EXPECT_LE(line.width, 100.01f);
        // Rules out an empty line placed ahead of a word that is too wide for it.
        EXPECT_GT(line.glyphCount, 0u);
    }
}

TEST_F(FontTextEngineTest, LineFeedsStartNewLinesAndStackByLineHeight) {
    const std::string text = "Level 10\nMax\n";
    engine_->Layout(Request(text, 1000), layout_);
    // The two feeds make three lines: "Level 10", "Max", and an empty one, because the text ends
    // in a feed.
    ASSERT_EQ(layout_.lines.size(), 3u);
    EXPECT_EQ(layout_.lines[2].glyphCount, 0u) << "the empty line after the last feed";
    // LineHeight depends on the style alone; the text in this request plays no part.
    const float lineHeight = engine_->LineHeight(Request(text, 1000).style);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(layout_.lines[k].top, lineHeight * float(k), 0.01f);
        EXPECT_NEAR(layout_.lines[k].height, lineHeight, 0.01f);
    }
    // The empty last line counts towards the height as much as the others.
    EXPECT_NEAR(layout_.preferredHeight, 3 * lineHeight, 0.01f);
    // No glyph for the feeds themselves.
    EXPECT_EQ(layout_.glyphs.size(), std::string("Level10Max").size());
}

TEST_F(FontTextEngineTest, GlyphMissingFromThePrimaryFontComesFromTheFallback) {
    const std::string text = "Speed 速度 x2";
    engine_->Layout(Request(text, 1000), layout_);
    size_t s = 0, han = 0, x = 0;
    // GlyphSlot takes a glyph index, not a byte offset, and the two drift apart. The ideograph is
    // at byte 6 but is glyph 5, since the space before it has no quad.
    ASSERT_TRUE(GlyphAt(uint32_t(text.find("S")), &s));
    ASSERT_TRUE(GlyphAt(uint32_t(text.find("速")), &han));
    ASSERT_TRUE(GlyphAt(uint32_t(text.find("x")), &x));
    EXPECT_EQ(engine_->GlyphSlot(s), FontSlot::Latin);
    EXPECT_EQ(engine_->GlyphSlot(han), FontSlot::SimplifiedChinese);
    EXPECT_EQ(engine_->GlyphSlot(x), FontSlot::Latin) << "Latin after CJK returns to Latin";
    // Thai inside an English label likewise.
    const std::string thai = "Level ๑๐ ไทย";
    engine_->Layout(Request(thai, 1000), layout_);
    size_t t = 0;
    ASSERT_TRUE(GlyphAt(uint32_t(thai.find("ไ")), &t));
    EXPECT_EQ(engine_->GlyphSlot(t), FontSlot::Thai);
}

TEST_F(FontTextEngineTest, CombiningMarkStaysInTheFontOfItsBase) {
    // The Latin font, first in the chain, has U+0301 too; taking it from there would shape the
    // mark alone, apart from its ideograph.
    const std::string text = "直\u0301x";
    engine_->Layout(Request(text, 1000), layout_);
    // The ideograph takes bytes 0 to 2, the mark 3 and 4, and "x" is byte 5. Three glyphs show
    // that the mark was drawn separately and not dropped or merged.
    ASSERT_EQ(layout_.glyphs.size(), 3u);
    EXPECT_EQ(engine_->GlyphSlot(0), FontSlot::SimplifiedChinese);
    EXPECT_EQ(engine_->GlyphSlot(1), FontSlot::SimplifiedChinese);
    EXPECT_EQ(engine_->GlyphSlot(2), FontSlot::Latin);
    // Shaped together: the mark belongs to the ideograph's cluster.
    EXPECT_EQ(layout_.glyphs[1].sourceIndex, 0u);
    // A Thai tone mark after a Latin letter: the Latin font lacks it, so it falls back.
    const std::string odd = "a\u0E48";
    engine_->Layout(Request(odd, 1000), layout_);
    ASSERT_EQ(layout_.glyphs.size(), 2u);
    // The base's font is kept only while it has the mark; here it does not, so the mark goes
    // through the font chain by itself.
    EXPECT_EQ(engine_->GlyphSlot(1), FontSlot::Thai);
}

TEST_F(FontTextEngineTest, HanCharacterUsesTheRegionalFaceOfTheLanguage) {
    // 直 differs visibly between the Japanese, Chinese and Korean forms.
    const std::string text = "直";
    struct Case {
        TextLanguage language;
        FontSlot slot;
    };
    const Case cases[] = {{TextLanguage::Japanese, FontSlot::Japanese},
                          {TextLanguage::Korean, FontSlot::Korean},
                          {TextLanguage::ChineseSimplified, FontSlot::SimplifiedChinese},
                          {TextLanguage::ChineseTraditional, FontSlot::TraditionalChinese},
                          {TextLanguage::English, FontSlot::SimplifiedChinese}};
    // Places in the atlas stand for glyph identity: one cached glyph gives the same place each
    // time, and different regional faces give different ones.
    std::set<std::pair<float, float>> places;
    for (const Case& c : cases) {
        SCOPED_TRACE(TextLanguageTag(c.language));
        engine_->Layout(Request(text, 1000, 40, c.language), layout_);
        ASSERT_EQ(layout_.glyphs.size(), 1u);
        EXPECT_EQ(engine_->GlyphSlot(0), c.slot);
        // u0 is a fraction of the page, below 1 for a glyph that has any width, so adding the page
        // number keeps equal positions on different pages apart.
        places.insert(
            {layout_.glyphs[0].u0 + float(layout_.glyphs[0].atlasPage), layout_.glyphs[0].v0});
    }
    // Five languages give four places because English falls back to the Simplified Chinese face
    // and shares its cached glyph.
    EXPECT_EQ(places.size(), 4u) << "four regional faces, four cached glyphs";
}

TEST_F(FontTextEngineTest, RichTextColourAppliesToItsGlyphsAndTagsDrawNothing) {
    const std::string text = "Gain <color=#FF0000>x2</color> now";
    TextRequest r = Request(text, 1000);
    r.style.color = Color::FromRgb(0x2E2A3A);
    engine_->Layout(r, layout_);
    // Nine glyphs: neither the two spaces nor any character of the tags gets a quad.
    EXPECT_EQ(layout_.glyphs.size(), std::string("Gainx2now").size());
    // Source indices count bytes of the raw text, tags included. "Gain " takes 5 bytes and the
    // opening tag 15, so "x2" covers bytes 20 and 21.
    const uint32_t red0 = uint32_t(text.find("x2")), red1 = red0 + 2;
    for (const TextGlyphQuad& q : layout_.glyphs) {
        const bool inside = q.sourceIndex >= red0 && q.sourceIndex < red1;
        EXPECT_EQ(q.color, inside ? Color::FromRgb(0xFF0000) : Color::FromRgb(0x2E2A3A))
            << "glyph of byte " << q.sourceIndex;
        EXPECT_FALSE(text[q.sourceIndex] == '<' || text[q.sourceIndex] == '>');
    }
}

// "H" has a flat foot and no descender, so the bottom edge of its quad sits on the baseline and
// its height follows the font size closely.
TEST_F(FontTextEngineTest, RichTextSizeScalesItsGlyphsAndGrowsTheLine) {
    const std::string text = "H<size=64>H</size>H";
    engine_->Layout(Request(text, 1000, 32), layout_);
    ASSERT_EQ(layout_.glyphs.size(), 3u);
    const float small = layout_.glyphs[0].y1 - layout_.glyphs[0].y0;
    const float big = layout_.glyphs[1].y1 - layout_.glyphs[1].y0;
    // Size 64 over 32 gives 2. The tolerance is there because glyph bitmaps have whole-pixel
    // sizes, which shifts the ratio a little.
    EXPECT_NEAR(big / small, 2.0f, 0.15f);
    EXPECT_NEAR(layout_.glyphs[2].y1 - layout_.glyphs[2].y0, small, 0.5f);
    // All three stand on one baseline.
    for (const TextGlyphQuad& q : layout_.glyphs)
        EXPECT_NEAR(q.y1, layout_.lines[0].baseline, 1.5f);
    TextStyle bigStyle;
    bigStyle.fontSize = 64;
    // The largest size on the line sets its height, although the request's own style asks for 32.
    EXPECT_NEAR(layout_.lines[0].height, engine_->LineHeight(bigStyle), 0.01f);
}

TEST_F(FontTextEngineTest, AlignmentPlacesTheBlockInItsBox) {
    const std::string text = "Level 10\nUpgrade";
    const float w = 400, h = 300;
    // Anchors run row by row: a / 3 picks top, middle or bottom, and a % 3 picks left, centre or
    // right. For a = 5 that is row 1, column 2, so the block is centred vertically and each line
    // ends at x = 400.
    for (int a = 0; a < 9; ++a) {
        const auto anchor = TextAnchor(a);
        SCOPED_TRACE(a);
        TextRequest r = Request(text, w);
        r.height = h;
        r.style.alignment = anchor;
        engine_->Layout(r, layout_);
        ASSERT_EQ(layout_.lines.size(), 2u);
        const float blockTop = layout_.lines[0].top;
        const float blockBottom = layout_.lines[1].top + layout_.lines[1].height;
        const float expectedTop = a / 3 == 0   ? 0.0f
                                  : a / 3 == 1 ? (h - layout_.preferredHeight) / 2
                                               : h - layout_.preferredHeight;
        EXPECT_NEAR(blockTop, expectedTop, 0.01f);
        // The lines stack without gaps, so the block is exactly as high as the preferred height
        // used to place it.
        EXPECT_NEAR(blockBottom - blockTop, layout_.preferredHeight, 0.01f);
        for (const TextLine& line : layout_.lines) {
            // Each line is aligned by its own width, not by the width of the block, so the two
            // lines start at different places when centred or right-aligned.
            const float expectedX = a % 3 == 0   ? 0.0f
                                    : a % 3 == 1 ? (w - line.width) / 2
                                                 : w - line.width;
            EXPECT_NEAR(line.x, expectedX, 0.01f);
            for (uint32_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
                // Glyph bitmaps may reach slightly past the advance widths that make up
                // line.width, hence the slack on both sides.
                EXPECT_GE(layout_.glyphs[g].x0, line.x - 4);
                EXPECT_LE(layout_.glyphs[g].x1, line.x + line.width + 4);
            }
        }
    }
}

TEST_F(FontTextEngineTest, LayingOutTheSameTextAgainAddsNothingToTheAtlas) {
    const std::string text = "Speed Boost 速度 ไทย 1.25K";
    engine_->Layout(Request(text, 300), layout_);
    // Taken after the first layout, so glyphs that other tests have already cached do not matter;
    // only what the second layout adds is measured.
    const size_t glyphs = engine_->Atlas().GlyphCount();
    const uint64_t version = engine_->Atlas().version();
    const int pages = engine_->Atlas().PageCount();
    TextLayout again;
    engine_->Layout(Request(text, 300), again);
    EXPECT_EQ(engine_->Atlas().GlyphCount(), glyphs);
    // The version moves when the atlas content changes, so an equal version means there is nothing
    // new to upload.
    EXPECT_EQ(engine_->Atlas().version(), version);
    EXPECT_EQ(engine_->Atlas().PageCount(), pages);
    ASSERT_EQ(again.glyphs.size(), layout_.glyphs.size());
    for (size_t g = 0; g < again.glyphs.size(); ++g)
        EXPECT_EQ(again.glyphs[g].u0, layout_.glyphs[g].u0);
    // A crisper raster of the same text is a different glyph set.
    TextRequest sharp = Request(text, 300);
    // The layout size stays the same, but the glyphs are rasterised at twice the resolution and so
    // need atlas entries of their own.
    sharp.pixelScale = 2;
    engine_->Layout(sharp, again);
    EXPECT_GT(engine_->Atlas().GlyphCount(), glyphs);
}

TEST_F(FontTextEngineTest, QuadsSampleTheirGlyphsInTheAtlas) {
    engine_->Layout(Request("Coin", 300, 40), layout_);
    ASSERT_EQ(layout_.glyphs.size(), 4u);
    const GlyphAtlas& atlas = engine_->Atlas();
    for (const TextGlyphQuad& q : layout_.glyphs) {
        ASSERT_LT(q.atlasPage, atlas.PageCount());
        // The page holds one coverage byte per pixel, row after row, so pixel (x, y) is at y *
        // size + x. Multiplying u and v by the page size turns a quad's corners back into pixels.
        const uint8_t* page = atlas.PagePixels(q.atlasPage);
        const int size = atlas.PageSize();
        int inked = 0;
        for (int y = int(q.v0 * size); y < int(q.v1 * size); ++y)
            for (int x = int(q.u0 * size); x < int(q.u1 * size); ++x)
                inked += page[y * size + x] > 128;
        // A quad that pointed at an empty part of the page would find no covered pixels at all.
        EXPECT_GT(inked, 10) << "glyph of byte " << q.sourceIndex;
    }
}

TEST(FontTextEngineFailures, FullAtlasIsRebuiltBetweenFramesAndLabelsLayOutAgain) {
    LogCapture log;
    FontConfig config = FontConfig::SystemDefault();
    // A tiny atlas, limited to one page of 128 x 128, makes the overflow certain with a single
    // label.
    FontTextEngine engine(config, 128, 1);
    TextLayout layout;
    TextRequest r;
    r.text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    r.width = 2000;
    r.style.fontSize = 40;
    engine.Layout(r, layout);
    EXPECT_LT(layout.glyphs.size(), 26u) << "a 128 x 128 page holds only some 40 px capitals";
    // Overflowing does not rebuild the atlas at once. Quads laid out earlier in the frame still
    // point at valid places until EndFrame.
    EXPECT_EQ(layout.generation, engine.Generation());
    EXPECT_TRUE(log.Contains("glyph atlas full"));

    const uint32_t before = engine.Generation();
    // The rebuild happens here and moves the generation on. A layout whose generation no longer
    // matches the engine's has stale atlas coordinates and must be laid out again before drawing.
    engine.EndFrame();
    EXPECT_NE(engine.Generation(), before) << "stale layouts can tell";
    EXPECT_NE(layout.generation, engine.Generation());
    r.text = "Coin";
    engine.Layout(r, layout);
    EXPECT_EQ(layout.glyphs.size(), 4u) << "glyphs in use fit again";
    EXPECT_EQ(layout.generation, engine.Generation());
    // Without an overflow in the frame, EndFrame must keep the generation; otherwise labels would
    // be laid out again after every frame for nothing.
    const uint32_t settled = engine.Generation();
    engine.EndFrame();
    EXPECT_EQ(engine.Generation(), settled) << "no rebuild while nothing overflowed";
}

TEST(FontTextEngineFailures, MissingLatinFontIsLoggedAndTextFallsBack) {
    LogCapture log;
    FontConfig config = FontConfig::SystemDefault();
    // Only the Latin source is replaced. The other slots keep their system fonts, so there is
    // still something to fall back to.
    config.sources[size_t(FontSlot::Latin)].path = "/nonexistent/NotoSans-Regular.ttf";
    FontTextEngine engine(config);
    TextLayout layout;
    TextRequest r;
    r.text = "Upgrade";
    r.width = 500;
    engine.Layout(r, layout);
    EXPECT_TRUE(log.Contains("/nonexistent/NotoSans-Regular.ttf"));
    EXPECT_TRUE(log.Contains("Latin font is unavailable"));
    ASSERT_EQ(layout.glyphs.size(), 7u);
    for (size_t g = 0; g < layout.glyphs.size(); ++g)
        EXPECT_NE(engine.GlyphSlot(g), FontSlot::Latin);
}

TEST(FontTextEngineFailures, NoUsableFontMeasuresTextAndDrawsNothing) {
    LogCapture log;
    const std::string garbage = std::string(GG_BINARY_DIR) + "/not_a_font.ttf";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the engine opens the file.
    std::ofstream(garbage) << "this is not a font";
    FontConfig config;
    for (FontSource& s : config.sources) s.path = "/nonexistent/font.ttf";
    // Must follow the loop, which would overwrite it. The config now covers two kinds of failure:
    // files that are missing and a file that exists but holds no font.
    config.sources[size_t(FontSlot::Latin)].path = garbage;
    FontTextEngine engine(config);
    TextLayout layout;
    TextRequest r;
    r.text = "Upgrade all";
    r.width = 60;
    r.style.fontSize = 20;
    engine.Layout(r, layout);
    EXPECT_TRUE(log.Contains("not a font file"));
    EXPECT_TRUE(log.Contains("no font could be loaded"));
    EXPECT_TRUE(layout.glyphs.empty());
    // Labels keep a usable size without fonts: "Upgrade all" is too wide for 60 units at size 20
    // and still wraps into two lines.
    ASSERT_EQ(layout.lines.size(), 2u) << "still measured and wrapped";
    EXPECT_GT(layout.preferredWidth, 0);
    EXPECT_GT(engine.LineHeight(r.style), 0);
}

TEST(FontTextEngineFailures, InvalidUtf8IsLoggedAndShownAsReplacement) {
    LogCapture log;
    FontTextEngine engine;
    TextLayout layout;
    TextRequest r;
    // 0xFF can never occur in UTF-8, and 0xC3 opens a two-byte sequence that the text ends without
    // finishing. Each gives one replacement character, so four glyphs come out.
    r.text = "ab\xFF\xC3";
    r.width = 500;
    engine.Layout(r, layout);
    EXPECT_TRUE(log.Contains("invalid UTF-8"));
    EXPECT_EQ(layout.glyphs.size(), 4u) << "a, b and two replacement characters";
}

TEST(FontTextEngineFailures, EmptyTextHasNoLinesAndNoSize) {
    FontTextEngine engine;
    TextLayout layout;
    // A leftover value, to show that Layout resets the size even when the text consists of tags
    // alone.
    layout.preferredWidth = 5;
    TextRequest r;
    r.text = "<color=#FF0000></color>";
    r.width = 100;
    engine.Layout(r, layout);
    EXPECT_TRUE(layout.lines.empty());
    EXPECT_TRUE(layout.glyphs.empty());
    EXPECT_EQ(layout.preferredWidth, 0);
    EXPECT_EQ(layout.preferredHeight, 0);
}

}  // namespace
}  // namespace eng
