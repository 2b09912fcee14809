/*
 * Turns a label's text and style fields into glyph quads, keeping the last layout together with
 * the inputs it was made from. The layout accessors and PopulateQuads() first call Update(), which
 * compares those inputs and runs the engine only when one differs. The default engine and the
 * language are shared by the whole process, so changing either marks the whole UI dirty, and
 * labels pick up the new value at their next Update().
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiQuadWriter.h"
#include "engine/ui/UiSystem.h"

namespace eng {

namespace {
// The numbers are row * 3 + column, which TextLineFiller relies on when it splits an anchor with /
// 3 and % 3: LowerCenter is 7, so row 2, column 1.
const EnumEntry kAnchorNames[] = {{"UpperLeft", 0},  {"UpperCenter", 1},  {"UpperRight", 2},
                                  {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
                                  {"LowerLeft", 6},  {"LowerCenter", 7},  {"LowerRight", 8}};

TextLayoutEngine* g_engine = nullptr;
TextLanguage g_language = TextLanguage::English;

// Built on first use, so a label can ask for an engine before anything has been installed.
FixedAdvanceTextEngine& StandIn() {
    static FixedAdvanceTextEngine engine;
    return engine;
}

// Covers the eight fields Update() fills. A style field added there but not here would leave a
// stale layout when only that field changes.
bool SameStyle(const TextStyle& a, const TextStyle& b) {
    return a.fontSize == b.fontSize && a.color == b.color && a.alignment == b.alignment &&
           a.wrap == b.wrap && a.richText == b.richText && a.bold == b.bold &&
           a.lineSpacing == b.lineSpacing && a.language == b.language;
}
}  // namespace

void Text::Reflect(TypeBuilder<Text>& t) {
    t.Field("text", &Text::text_)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment, kAnchorNames)
        .Field("wrap", &Text::wrap)
        .Field("richText", &Text::richText)
        .Field("bold", &Text::bold)
        .Field("lineSpacing", &Text::lineSpacing);
}

void Text::SetText(std::string_view s) {
    if (s == text_) return;
    text_.assign(s.data(), s.size());
    SetLookDirty(SizeFeedsLayout());
}

void Text::SetEngine(TextLayoutEngine* engine) {
    if (engine == engine_) return;
    engine_ = engine;
    SetDirty();
}

void Text::SetDefaultEngine(TextLayoutEngine* engine) {
    if (engine != g_engine) UiSystem::MarkAllDirty();
    g_engine = engine;
}

TextLayoutEngine& Text::DefaultEngine() {
    return g_engine ? *g_engine : StandIn();
}

void Text::SetLanguage(TextLanguage language) {
    if (language != g_language) UiSystem::MarkAllDirty();
    g_language = language;
}

TextLanguage Text::language() {
    return g_language;
}

void Text::Update() {
    RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect{};
    TextStyle style;
    style.fontSize = fontSize;
    style.color = color_;
    style.alignment = alignment;
    style.wrap = wrap;
    style.richText = richText;
    style.bold = bold;
    style.lineSpacing = lineSpacing;
    style.language = g_language;
    // Glyphs are rasterised for the screen pixels one canvas unit covers.
    const Canvas* c = canvas();
    const float scale = c ? c->textPixelScale() : 1.0f;
    TextLayoutEngine* engine = engine_ ? engine_ : &DefaultEngine();
    // A glyph atlas that was reset since (it filled up) moved every glyph: lay out again.
    const uint32_t generation = engine->Generation();
    // The first call cannot match, because laidEngine_ starts null and engine never is. The text
    // comes last, so its bytes are compared only when all else is equal.
    if (engine == laidEngine_ && generation == laidGeneration_ && r.width == laidWidth_ &&
        r.height == laidHeight_ && scale == laidScale_ && SameStyle(style, laidStyle_) &&
        text_ == laidText_)
        return;
    TextRequest req;
    req.text = text_;
    req.style = style;
    req.width = r.width;
    req.height = r.height;
    req.pixelScale = scale;
    engine->Layout(req, layout_);
    laidText_.assign(text_);
    laidStyle_ = style;
    laidWidth_ = r.width;
    laidHeight_ = r.height;
    laidScale_ = scale;
    laidEngine_ = engine;
    // This value was read before Layout(), so an atlas reset during that call still shows as a
    // difference next time.
    laidGeneration_ = generation;
}

const TextLayout& Text::layout() {
    Update();
    return layout_;
}

float Text::preferredWidth() {
    Update();
    return layout_.preferredWidth;
}

float Text::preferredHeight() {
    Update();
    return layout_.preferredHeight;
}

void Text::PopulateQuads(UiQuadWriter& w) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Update();
    const Rect r = rt->rect();
    // Layout boxes are y-down from the top-left corner.
    for (const TextGlyphQuad& g : layout_.glyphs) {
        // Flips y: in a box from y 0 to 100, a glyph with y0 10 and y1 42 gets its bottom at 58
        // and height 32. The v coordinates are swapped to match.
        const Rect q{r.x + g.x0, r.yMax() - g.y1, g.x1 - g.x0, g.y1 - g.y0};
        w.AddRect(q, {g.u0, g.v1}, {g.u1, g.v0}, g.color, w.GlyphTexture(g.atlasPage));
    }
}

}  // namespace eng
