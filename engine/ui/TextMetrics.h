#pragma once
// The font interface of the interface toolkit: what a text label asks of a font (a style, a
// box, a UTF-8 string) and what it gets back (lines, positioned glyph quads, preferred size).
// It carries no font library types, so the toolkit, its tests and the game include it freely.
// Two engines implement it: the FreeType/HarfBuzz engine in engine/render/text, and the
// FixedAdvanceTextEngine below, a predictable stand-in for headless tests.
//
// Coordinates: canvas units (the unit of `fontSize`), relative to the box's upper-left corner,
// x to the right and y DOWNWARDS (a baseline at y = 30 lies 30 units below the box's top).
// A toolkit with y up places a glyph corner at (box.x + x, box.yMax - y).
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

// Where the block of lines sits in its box: vertical (upper/middle/lower) x horizontal.
enum class TextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// The languages the engine can set text in. The language picks the primary font (the regional
// CJK forms differ) and the line-breaking rules; glyphs missing from the primary font still come
// from the fallback fonts whatever the language.
enum class TextLanguage : uint8_t {
    English,
    ChineseSimplified,
    ChineseTraditional,
    German,
    Spanish,
    French,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Portuguese,
    Russian,
    Thai,
    Turkish,
    Vietnamese,
    Count,
};

// The platform's system-language codes (10 English, 40 Chinese simplified, 6 Chinese without
// script, ...) to a text language. Unknown codes give English.
TextLanguage TextLanguageFromSystemCode(int code);
// BCP 47 tag used for shaping and line breaking ("en", "zh-Hans", "th", ...).
const char* TextLanguageTag(TextLanguage language);

// How one label sets its text.
struct TextStyle {
    float fontSize = 32.0f;        // em size in canvas units; clamped to [1, 512]
    Color color = Color::White();  // colour of glyphs outside any <color> tag
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;          // break lines to fit the box width
    bool richText = true;      // interpret <size=N> and <color=#RRGGBB[AA]> tags
    bool bold = false;         // the bold face of the font family
    float lineSpacing = 1.0f;  // multiplier of the font's natural line height
    TextLanguage language = TextLanguage::English;
};

// One layout question. `text` is UTF-8 (invalid bytes show as U+FFFD and are logged); a line feed
// starts a new line. The box is `width` x `height` canvas units. `pixelScale` is the number of
// screen pixels per canvas unit: glyphs are rasterised at fontSize * pixelScale pixels so they
// stay crisp, while every coordinate of the result stays in canvas units.
struct TextRequest {
    std::string_view text;
    TextStyle style;
    float width = 0.0f;
    float height = 0.0f;
    float pixelScale = 1.0f;
};

// One drawable glyph: a textured quad. `atlasPage` names the glyph atlas page (engine-specific;
// always 0 for the stand-in, which has no atlas), `uv` its normalised rectangle in that page
// (u0, v0 at the quad's upper-left corner, v growing downwards like y), `x0..y1` the quad in box
// coordinates (y down), `color` the colour from the style or rich text.
struct TextGlyphQuad {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    Color color;
    uint16_t atlasPage = 0;
    uint16_t line = 0;         // index into TextLayout::lines
    uint32_t sourceIndex = 0;  // byte offset in the request's text of the character drawn
};

// One line of the result: `x` is its left edge after alignment, `width` the advance of its
// visible content (trailing spaces excluded), `baseline` its baseline, `top`/`height` the band it
// occupies (box coordinates, y down); its glyphs are glyphs[firstGlyph, firstGlyph + glyphCount);
// its text is the request's bytes [sourceBegin, sourceEnd).
struct TextLine {
    float x = 0, width = 0;
    float top = 0, height = 0, baseline = 0;
    uint32_t firstGlyph = 0, glyphCount = 0;
    uint32_t sourceBegin = 0, sourceEnd = 0;
};

// The answer. Buffers are kept between calls: laying out into the same TextLayout again reuses
// them, so after warm-up a layout of the same size allocates nothing.
// `preferredWidth` is the width the text needs without wrapping (its longest hard line);
// `preferredHeight` the height of the lines as laid out at the box's width.
// Text larger than its box overflows it (the block keeps its alignment); clipping is left to
// masks. `generation` is the engine's Generation() when the layout was made.
struct TextLayout {
    std::vector<TextLine> lines;
    std::vector<TextGlyphQuad> glyphs;
    float preferredWidth = 0.0f;
    float preferredHeight = 0.0f;
    uint32_t generation = 0;

    // Empties the result, keeping capacity.
    void Clear() {
        lines.clear();
        glyphs.clear();
        preferredWidth = preferredHeight = 0.0f;
    }
};

// Lays out text. Implementations never throw and never fail: bad input is logged and laid out
// as well as possible (an empty text gives no lines and a preferred size of zero).
class TextLayoutEngine {
public:
    virtual ~TextLayoutEngine() = default;
    // Replaces `out` with the layout of `request`.
    virtual void Layout(const TextRequest& request, TextLayout& out) = 0;
    // Natural line height of `style` (canvas units, lineSpacing applied), for toolkits that size
    // boxes before they have text.
    virtual float LineHeight(const TextStyle& style) = 0;
    // Changes when glyph quads laid out earlier no longer match the engine's glyph atlas (it was
    // full and has been rebuilt). A label whose TextLayout::generation differs must lay out
    // again before it is drawn; checking costs one integer compare per frame.
    virtual uint32_t Generation() const { return 0; }
};

// A font-free stand-in with fixed metrics, for headless tests: every code point advances
// size * 0.5, a line is size * 1.2 high with its baseline size * 0.95 below its top, lines break
// after spaces (and inside a word wider than the box); rich text, alignment and line spacing
// behave as in the real engine. Each visible code point yields one quad size * 0.5 wide and
// size high whose top is size * 0.95 above the baseline; spaces and line feeds yield none.
// UVs are zero and the atlas page is 0.
class FixedAdvanceTextEngine final : public TextLayoutEngine {
public:
    static constexpr float kAdvance = 0.5f;     // per code point, in em
    static constexpr float kLineHeight = 1.2f;  // in em
    static constexpr float kAscent = 0.95f;     // baseline below line top, in em

    FixedAdvanceTextEngine();
    ~FixedAdvanceTextEngine() override;
    void Layout(const TextRequest& request, TextLayout& out) override;
    float LineHeight(const TextStyle& style) override;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace eng
