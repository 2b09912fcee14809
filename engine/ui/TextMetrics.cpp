/*
 * Maps system language codes to text languages and tags, and lays out text without a font by
 * giving each character an advance proportional to its size. Layout() parses the markup, turns
 * each visible code point into a Cp and a filler item, lets the filler build and place the lines,
 * then walks those lines to emit quads. Cps and items are pushed in pairs, so a line's item range
 * indexes both.
 */
#include "engine/ui/TextMetrics.h"

#include <algorithm>

#include "engine/ui/TextLineFiller.h"
#include "engine/ui/TextMarkup.h"

namespace eng {

namespace {

struct LanguageEntry {
    int code;
    TextLanguage language;
};
constexpr LanguageEntry kSystemCodes[] = {
    {10, TextLanguage::English},
    {40, TextLanguage::ChineseSimplified},
    {6, TextLanguage::ChineseSimplified},  // Chinese without a script: simplified
    {41, TextLanguage::ChineseTraditional},
    {15, TextLanguage::German},
    {34, TextLanguage::Spanish},
    {14, TextLanguage::French},
    {20, TextLanguage::Indonesian},
    {21, TextLanguage::Italian},
    {22, TextLanguage::Japanese},
    {23, TextLanguage::Korean},
    {28, TextLanguage::Portuguese},
    {30, TextLanguage::Russian},
    {36, TextLanguage::Thai},
    {37, TextLanguage::Turkish},
    {39, TextLanguage::Vietnamese},
};

// Indexed by TextLanguage, so the order must follow the enum. The assertion below checks only the
// count; two swapped entries would still compile.
constexpr const char* kTags[] = {"en", "zh-Hans", "zh-Hant", "de", "es", "fr", "id", "it",
                                 "ja", "ko",      "pt",      "ru", "th", "tr", "vi"};
static_assert(std::size(kTags) == size_t(TextLanguage::Count));

// Applied to the label's size and to sizes from tags, so <size=9000> is laid out at 512.
float ClampSize(float size) {
    return std::clamp(size, 1.0f, 512.0f);
}

}  // namespace

// A code that is not in the table gives English.
TextLanguage TextLanguageFromSystemCode(int code) {
    for (const LanguageEntry& e : kSystemCodes)
        if (e.code == code) return e.language;
    return TextLanguage::English;
}

const char* TextLanguageTag(TextLanguage language) {
    const auto k = size_t(language);
    return k < std::size(kTags) ? kTags[k] : "en";
}

// Kept between calls so the buffers are reused. Layout() overwrites it, so one engine must not lay
// out on two threads at once.
struct FixedAdvanceTextEngine::State {
    struct Cp {
        uint32_t source;  // byte offset in the request's text
        char32_t ch;
        float size;
        Color color;
    };
    TextMarkup markup;
    TextLineFiller filler;
    std::vector<Cp> cps;
};

FixedAdvanceTextEngine::FixedAdvanceTextEngine() : state_(std::make_unique<State>()) {}
// Defined here because unique_ptr needs the complete State type to delete it.
FixedAdvanceTextEngine::~FixedAdvanceTextEngine() = default;

// Treats a spacing of zero or less as 1, as TextLineFiller::Place() does, so the result matches a
// laid-out line without size tags.
float FixedAdvanceTextEngine::LineHeight(const TextStyle& style) {
    return ClampSize(style.fontSize) * kLineHeight *
           (style.lineSpacing > 0 ? style.lineSpacing : 1);
}

void FixedAdvanceTextEngine::Layout(const TextRequest& request, TextLayout& out) {
    out.Clear();
    State& s = *state_;
    const float baseSize = ClampSize(request.style.fontSize);
    s.markup.Parse(request.text, request.style.richText, baseSize, request.style.color);
    LogInvalidTextBytes(s.markup.invalidBytes(), request.text);

    const std::string& visible = s.markup.visible();
    const auto& sources = s.markup.sourceOffsets();
    const auto& spans = s.markup.spans();
    s.cps.clear();
    auto& items = s.filler.Items();
    items.clear();
    size_t span = 0;
    bool afterSpace = false;
    for (size_t i = 0; i < visible.size();) {
        const uint32_t at = uint32_t(i);
        const char32_t ch = TextMarkup::DecodeUtf8(visible, i);
        // Offsets only grow, so passing the last span as the hint avoids searching from the start
        // for each character.
        span = s.markup.SpanAt(at, span);
        const float size = ClampSize(spans[span].size);
        s.cps.push_back({sources[at], ch, size, spans[span].color});
        TextLineFiller::Item item;
        item.hardBreak = ch == '\n';
        item.space = ch == ' ' || ch == '\t';
        item.advance = item.hardBreak ? 0.0f : size * kAdvance;
        item.ascent = size * kAscent;
        item.descent = size * (kLineHeight - kAscent);
        // Only the first visible character after whitespace may start a line: in "a  b" that is b,
        // and both spaces stay with the line before.
        item.breakBefore = afterSpace && !item.space;
        afterSpace = item.space;
        items.push_back(item);
    }
    s.filler.Fill(request.width, request.style.wrap, baseSize * kAscent,
                  baseSize * (kLineHeight - kAscent));
    s.filler.Place(request, out);

    const auto& lines = s.filler.lines();
    for (size_t k = 0; k < lines.size(); ++k) {
        TextLine& line = out.lines[k];
        line.firstGlyph = uint32_t(out.glyphs.size());
        // The empty line after a final line feed begins past the last cp, so it maps to the end of
        // the text.
        line.sourceBegin = lines[k].begin < s.cps.size() ? s.cps[lines[k].begin].source
                                                         : uint32_t(request.text.size());
        // Ends where the next line's first character begins in the source, so markup between the
        // two counts towards this line.
        line.sourceEnd = lines[k].end < s.cps.size() ? s.cps[lines[k].end].source
                                                     : uint32_t(request.text.size());
        float pen = line.x;
        for (uint32_t c = lines[k].begin; c < lines[k].end; ++c) {
            const State::Cp& cp = s.cps[c];
            const TextLineFiller::Item& item = items[c];
            if (!item.space && !item.hardBreak) {
                TextGlyphQuad q;
                q.x0 = pen;
                q.x1 = pen + cp.size * kAdvance;
                q.y0 = line.baseline - cp.size * kAscent;
                q.y1 = q.y0 + cp.size;
                q.color = cp.color;
                // The line number has 16 bits; lines beyond 65535 share the last value instead of
                // wrapping to 0.
                q.line = uint16_t(std::min<size_t>(k, UINT16_MAX));
                q.sourceIndex = cp.source;
                out.glyphs.push_back(q);
            }
            // Spaces get no quad but still move the pen.
            pen += item.advance;
        }
        line.glyphCount = uint32_t(out.glyphs.size()) - line.firstGlyph;
    }
}

}  // namespace eng
