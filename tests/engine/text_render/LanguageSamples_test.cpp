// One translated interface line per supported language, laid out with the real fonts and drawn
// by the CPU reference rasteriser into text_languages.png in the build folder (look at it after
// a font change). The checks are structural: every line is shaped from the expected font, lands
// inside its band and leaves ink there.
#include <gtest/gtest.h>

#include <string>

#include "engine/log/Log.h"
#include "engine/render/text/FontTextEngine.h"
#include "engine/render/text/TextImage.h"

namespace eng {
namespace {

// The expected slot need not draw the whole line: digits and punctuation may come from another
// font, which the test allows for.
struct Sample {
    TextLanguage language;
    const char* text;
    FontSlot expectedSlot;  // the font most of the line must come from
};

// "Upgrade all grill to level 10 first!" as translators would write it.
const Sample kSamples[] = {
    {TextLanguage::English, "Upgrade all grill to level 10 first!", FontSlot::Latin},
    {TextLanguage::ChineseSimplified, "请先将所有烤架升级到10级！", FontSlot::SimplifiedChinese},
    {TextLanguage::ChineseTraditional, "請先將所有烤架升級到10級！", FontSlot::TraditionalChinese},
    {TextLanguage::German, "Verbessere zuerst alle Grills auf Stufe 10!", FontSlot::Latin},
    {TextLanguage::Spanish, "¡Mejora primero todas las parrillas al nivel 10!", FontSlot::Latin},
    {TextLanguage::French, "Améliorez d'abord tous les grills au niveau 10 !", FontSlot::Latin},
    {TextLanguage::Indonesian, "Tingkatkan semua panggangan ke level 10 dulu!", FontSlot::Latin},
    {TextLanguage::Italian, "Migliora prima tutte le griglie al livello 10!", FontSlot::Latin},
    {TextLanguage::Japanese, "まずすべてのグリルをレベル10にアップグレードしよう！",
     FontSlot::Japanese},
    {TextLanguage::Korean, "먼저 모든 그릴을 레벨 10으로 업그레이드하세요!", FontSlot::Korean},
    {TextLanguage::Portuguese, "Melhore todas as grelhas para o nível 10 primeiro!",
     FontSlot::Latin},
    {TextLanguage::Russian, "Сначала улучшите все грили до уровня 10!", FontSlot::Latin},
    {TextLanguage::Thai, "อัปเกรดเตาย่างทั้งหมดเป็นเลเวล 10 ก่อน!", FontSlot::Thai},
    {TextLanguage::Turkish, "Önce tüm ızgaraları 10. seviyeye yükseltin!", FontSlot::Latin},
    {TextLanguage::Vietnamese, "Hãy nâng cấp tất cả bếp nướng lên cấp 10 trước!", FontSlot::Latin},
};

// Rows share one engine and one atlas, and each is drawn right after its layout, before the next
// one reuses the layout object.
TEST(LanguageSamples, EveryLanguageLineIsShapedFromItsFontAndDrawsInItsBand) {
    // Created before the engine, so errors logged while the engine is being built count in the
    // check at the end.
    LogCapture log;
    FontTextEngine engine;
    const int rowHeight = 64;
    const int margin = 16;
    const float width = 1000;
    const Color background = Color::FromRgb(0x1E2235);
    // One band per sample and one more for the rich line: 15 samples give 16 bands of 64, plus two
    // margins of 16, so the image is 1032 x 1056.
    TextImage image(int(width) + 2 * margin, rowHeight * int(std::size(kSamples) + 1) + 2 * margin,
                    background);
    TextLayout layout;
    int row = 0;
    for (const Sample& sample : kSamples) {
        SCOPED_TRACE(TextLanguageTag(sample.language));
        TextRequest request;
        request.text = sample.text;
        request.style.fontSize = 36;
        request.style.language = sample.language;
        request.style.color = Color::FromRgb(0xFFF6E5);
        // With wrapping off, a line that is too long stays a single line, so it is the width check
        // below that catches it.
        request.style.wrap = false;
        request.style.alignment = TextAnchor::MiddleLeft;
        request.width = width;
        request.height = float(rowHeight);
        engine.Layout(request, layout);
        ASSERT_EQ(layout.lines.size(), 1u);
        ASSERT_FALSE(layout.glyphs.empty());
        size_t fromExpected = 0;
        for (size_t g = 0; g < layout.glyphs.size(); ++g)
            if (engine.GlyphSlot(g) == sample.expectedSlot) ++fromExpected;
        // Asks for at least 80 percent in whole numbers: of 10 glyphs, 8 must come from the
        // expected font.
        EXPECT_GE(fromExpected * 10, layout.glyphs.size() * 8)
            << "most glyphs must come from " << FontSlotName(sample.expectedSlot);
        EXPECT_LT(layout.preferredWidth, width) << "the line fits the preview";
        for (const TextGlyphQuad& q : layout.glyphs) {
            // Quads are relative to the request's box, not to the image, so the band is 0 to 64
            // for each row. The slack leaves room for accents and descenders.
            EXPECT_GE(q.y0, -4.0f);
            EXPECT_LE(q.y1, float(rowHeight) + 4.0f);
        }
        const float top = float(margin + row * rowHeight);
        image.Draw(layout, &engine.Atlas(), float(margin), top);

        // Ink: a clearly light pixel within the band of this row.
        int ink = 0;
        for (int y = int(top); y < int(top) + rowHeight; ++y)
            for (int x = margin; x < margin + int(layout.preferredWidth) + 4; ++x)
                if ((image.At(x, y) >> 24) > 0xC0) ++ink;
        EXPECT_GT(ink, 200) << "the line left too little ink";
        ++row;
    }

    // A rich-text line as the income label writes it.
    TextRequest rich;
    rich.text = "1.25K<size=22>x2</size> <color=#FFD447>Coins</color> <b>bold?</b>";
    rich.style.fontSize = 36;
    rich.style.alignment = TextAnchor::MiddleLeft;
    rich.width = width;
    rich.height = float(rowHeight);
    engine.Layout(rich, layout);
    // row equals the number of samples after the loop, which selects the extra band at the bottom.
    image.Draw(layout, &engine.Atlas(), float(margin), float(margin + row * rowHeight));

    const std::string path = std::string(GG_BINARY_DIR) + "/text_languages.png";
    EXPECT_TRUE(image.WritePng(path));
    // Only errors fail the test; a warning, such as one about a fallback, does not.
    EXPECT_EQ(log.ErrorCount(), 0);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// Wrapped, centred, bold and rich labels in button-sized boxes, drawn into text_wrapping.png:
// every glyph stays inside its box horizontally and the block is centred vertically.
TEST(LanguageSamples, WrappedLabelsStayInsideTheirBoxes) {
    struct Box {
        TextLanguage language;
        const char* text;
        bool bold;
    };
    // The labels mix scripts, bold and size or colour tags, and are long enough to need at least
    // two lines in a 300-unit box at size 34.
    const Box boxes[] = {
        {TextLanguage::English, "Watch an ad to <color=#FFD447>double</color> your income!", true},
        {TextLanguage::Thai, "ดูโฆษณาเพื่อรับรายได้เป็นสองเท่า!", true},
        {TextLanguage::Japanese, "広告を見て収入を<color=#FFD447>2倍</color>にしよう！", false},
        {TextLanguage::Russian, "Смотрите рекламу: <size=44>x2</size> дохода!", false},
        {TextLanguage::Korean, "광고를 보고 수입을 두 배로 늘리세요!", true},
        {TextLanguage::Vietnamese, "Xem quảng cáo để nhận gấp đôi thu nhập!", false},
    };
    LogCapture log;
    FontTextEngine engine;
    const float w = 300, h = 170, gap = 20;
    // Two columns and three rows with a gap around each box: 660 wide and 590 high. A seventh
    // label would need another row here.
    TextImage image(int(2 * w + 3 * gap), int(3 * h + 4 * gap), Color::FromRgb(0x1E2235));
    TextLayout layout;
    for (size_t k = 0; k < std::size(boxes); ++k) {
        SCOPED_TRACE(TextLanguageTag(boxes[k].language));
        // The column is k % 2 and the row k / 2. Label 3 is in column 1, row 1, so its box starts
        // at x = 20 + 320 = 340 and y = 20 + 190 = 210.
        const float x = gap + float(k % 2) * (w + gap), y = gap + float(k / 2) * (h + gap);
        // Painted before the text, which would otherwise be covered by the box.
        image.FillRect(x, y, x + w, y + h, Color::FromRgb(0x4CC26A));
        TextRequest r;
        r.text = boxes[k].text;
        r.width = w;
        r.height = h;
        r.style.fontSize = 34;
        r.style.bold = boxes[k].bold;
        r.style.language = boxes[k].language;
        r.style.alignment = TextAnchor::MiddleCenter;
        r.style.color = Color::White();
        engine.Layout(r, layout);
        ASSERT_GE(layout.lines.size(), 2u) << "the label wraps";
        // Has to hold for the centring check to mean much: a block taller than its box would be
        // centred too, but with its top above the box.
        EXPECT_LE(layout.preferredHeight, h);
        EXPECT_NEAR(layout.lines.front().top, (h - layout.preferredHeight) / 2, 0.01f);
        for (const TextGlyphQuad& q : layout.glyphs) {
            // Quads are relative to the box, so its edges are 0 and w whichever cell it is drawn
            // in. Two units of slack allow for glyph bitmaps that overhang their advance.
            EXPECT_GE(q.x0, -2.0f);
            EXPECT_LE(q.x1, w + 2.0f);
        }
        // x and y move the box-relative layout to its cell in the image.
        image.Draw(layout, &engine.Atlas(), x, y);
    }
    EXPECT_TRUE(image.WritePng(std::string(GG_BINARY_DIR) + "/text_wrapping.png"));
    EXPECT_EQ(log.ErrorCount(), 0);
}

}  // namespace
}  // namespace eng
