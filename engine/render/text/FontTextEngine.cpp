#include "engine/render/text/FontTextEngine.h"

#include <algorithm>
#include <cmath>

#include <hb.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>

#include "engine/log/Log.h"
#include "engine/ui/TextLineFiller.h"
#include "engine/ui/TextMarkup.h"

namespace eng {

namespace {

constexpr int kMaxReports = 16;
constexpr float kTabEm = 1.0f;
// Float error a line may exceed its box by and still count as fitting.
constexpr float kOverflowSlack = 1e-3f;

float ClampSize(float size) {
    if (!(size > 0)) return 1.0f;
    return std::clamp(size, 1.0f, 512.0f);
}

bool IsMarkOrJoiner(hb_unicode_funcs_t* ufuncs, char32_t cp) {
    if (cp == 0x200C || cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F) ||
        (cp >= 0xE0100 && cp <= 0xE01EF))
        return true;
    switch (hb_unicode_general_category(ufuncs, cp)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
            return true;
        default:
            return false;
    }
}

// Where a word too wide for its box may not be split: before a mark, before a Thai vowel that
// follows its consonant, after a Thai vowel that precedes it.
bool IsGlued(hb_unicode_funcs_t* ufuncs, char32_t cp, char32_t previous) {
    if (IsMarkOrJoiner(ufuncs, cp)) return true;
    if (cp == 0x0E30 || cp == 0x0E32 || cp == 0x0E33 || cp == 0x0E45) return true;
    return previous >= 0x0E40 && previous <= 0x0E44;
}

// Joiners and variation selectors: they have no glyph of their own and belong to the font of
// the character they modify.
bool IsDefaultIgnorable(char32_t cp) {
    return cp == 0x200C || cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F) ||
           (cp >= 0xE0100 && cp <= 0xE01EF);
}

bool IsControl(char32_t cp) {
    return cp < 0x20 || cp == 0x7F;
}
bool IsSpace(char32_t cp) {
    return cp == ' ' || cp == '\t' || cp == 0x3000;
}
bool IsWeakScript(hb_script_t s) {
    return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

// What every stage of one Layout reads: the request, the engine's fonts and atlas, and the
// values derived once from the style.
struct Pass {
    const TextRequest& request;
    FontCollection& fonts;
    GlyphAtlas& atlas;
    float baseSize;
    float pixelScale;
    FontSlot primary;
    FontFace* primaryFace;  // null when no font could be loaded
    float emAscent, emDescent;
};

}  // namespace

struct FontTextEngine::State {
    struct Cp {
        uint32_t offset;  // byte in the visible text
        char32_t ch;
        FontSlot slot;
        hb_script_t script;
        uint16_t span;
    };
    struct Glyph {
        uint32_t id;
        float advance, xOffset, yOffset;  // canvas units
        uint32_t cluster;                 // byte in the visible text
    };
    struct Cluster {
        uint32_t begin;  // byte in the visible text
        uint32_t firstGlyph, glyphCount;
        uint16_t span;
        FontSlot slot;
    };

    TextMarkup markup;
    TextLineFiller filler;
    std::vector<Cp> cps;
    std::vector<Glyph> glyphs;
    std::vector<Cluster> clusters;
    std::vector<uint8_t> breakAt;
    std::vector<FontSlot> outSlots;
    GlyphBitmap bitmap;
    hb_buffer_t* buffer = nullptr;
    UText text = UTEXT_INITIALIZER;
    hb_unicode_funcs_t* ufuncs = nullptr;
    std::array<icu::BreakIterator*, size_t(TextLanguage::Count)> breakers{};
    std::array<bool, size_t(TextLanguage::Count)> breakerTried{};
    std::array<hb_language_t, size_t(TextLanguage::Count)> languages{};
    int missingReports = 0;
    bool noFontLogged = false;
    bool breakFailureLogged = false;

    // The stages of Layout, in order. Each works on the buffers the one before it filled.
    TextStageStatus Itemize(const Pass& p);
    TextStageStatus Shape(const Pass& p);
    TextStageStatus FindBreaks(const Pass& p);
    TextStageStatus FillLines(const Pass& p, TextLayout& out);
    TextStageStatus PlaceGlyphs(const Pass& p, TextLayout& out);
    // The atlas entry of a glyph, rasterised first if the atlas lacks it. `drawn` turns false
    // when the glyph has ink but draws as nothing (FreeType failed or the atlas is full).
    const GlyphAtlas::Entry& AtlasEntry(const Pass& p, FontFace& face, FontSlot slot, int pixels,
                                        uint32_t id, bool& drawn);
    void BreakAtSpaces();

    State() {
        buffer = hb_buffer_create();
        hb_buffer_pre_allocate(buffer, 256);
        ufuncs = hb_unicode_funcs_get_default();
        for (size_t k = 0; k < languages.size(); ++k)
            languages[k] = hb_language_from_string(TextLanguageTag(TextLanguage(k)), -1);
        cps.reserve(256);
        glyphs.reserve(256);
        clusters.reserve(256);
        breakAt.reserve(1024);
    }
    ~State() {
        for (icu::BreakIterator* b : breakers) delete b;
        utext_close(&text);
        hb_buffer_destroy(buffer);
    }

    icu::BreakIterator* Breaker(TextLanguage language) {
        const auto k = size_t(language) < breakers.size() ? size_t(language) : 0;
        if (!breakerTried[k]) {
            breakerTried[k] = true;
            UErrorCode status = U_ZERO_ERROR;
            const icu::Locale locale =
                icu::Locale::forLanguageTag(TextLanguageTag(language), status);
            status = U_ZERO_ERROR;
            breakers[k] = icu::BreakIterator::createLineInstance(locale, status);
            if (U_FAILURE(status)) {
                delete breakers[k];
                breakers[k] = nullptr;
                Log::Errorf("Text: no ICU line breaker for '{}' ({}); lines break at spaces only",
                            TextLanguageTag(language), u_errorName(status));
            }
        }
        return breakers[k];
    }
};

FontTextEngine::FontTextEngine(FontConfig config, int atlasPageSize, int atlasMaxPages)
    : fonts_(std::move(config)),
      atlas_(atlasPageSize, atlasMaxPages),
      state_(std::make_unique<State>()) {}

FontTextEngine::~FontTextEngine() = default;

FontSlot FontTextEngine::GlyphSlot(size_t glyphIndex) const {
    return glyphIndex < state_->outSlots.size() ? state_->outSlots[glyphIndex] : FontSlot::Count;
}

void FontTextEngine::EndFrame() {
    if (!atlas_.overflowed()) return;
    Log::Info("Text: glyph atlas rebuilt; labels lay out again");
    atlas_.Reset();
}

float FontTextEngine::LineHeight(const TextStyle& style) {
    const float size = ClampSize(style.fontSize);
    const float spacing = style.lineSpacing > 0 ? style.lineSpacing : 1.0f;
    const FontSlot primary = fonts_.Primary(style.language, style.bold);
    FontFace* face = fonts_.Face(primary);
    const float em = face ? face->ascent() + face->descent() : 1.2f;
    return em * size * spacing;
}

void FontTextEngine::Layout(const TextRequest& request, TextLayout& out) {
    out.Clear();
    out.generation = atlas_.Generation();
    report_ = TextLayoutReport{};
    State& s = *state_;
    s.outSlots.clear();
    const TextStyle& style = request.style;
    s.markup.Parse(request.text, style.richText, ClampSize(style.fontSize), style.color);
    LogInvalidTextBytes(s.markup.invalidBytes(), request.text);

    const FontSlot primary = fonts_.Primary(style.language, style.bold);
    FontFace* primaryFace = fonts_.Face(primary);
    const Pass pass{
        request,
        fonts_,
        atlas_,
        ClampSize(style.fontSize),
        request.pixelScale > 0 && std::isfinite(request.pixelScale)
            ? std::clamp(request.pixelScale, 0.05f, 16.0f)
            : 1.0f,
        primary,
        primaryFace,
        primaryFace ? primaryFace->ascent() : FixedAdvanceTextEngine::kAscent,
        primaryFace ? primaryFace->descent()
                    : FixedAdvanceTextEngine::kLineHeight - FixedAdvanceTextEngine::kAscent,
    };
    report_.itemize = s.Itemize(pass);
    // Nothing visible: no lines, no glyphs, no size (as `out` already is).
    if (s.cps.empty()) return;
    report_.shape = s.Shape(pass);
    report_.findBreaks = s.FindBreaks(pass);
    report_.fillLines = s.FillLines(pass, out);
    report_.placeGlyphs = s.PlaceGlyphs(pass, out);
}

// Code points of the visible text, each with the font and the script it is set in. Falls back
// when no font is loaded (everything is measured with fixed advances) or a code point has no
// font (the primary font's missing-glyph box).
TextStageStatus FontTextEngine::State::Itemize(const Pass& p) {
    TextStageStatus status = TextStageStatus::Ok;
    if (!p.primaryFace) {
        status = TextStageStatus::Fallback;
        if (!noFontLogged) {
            noFontLogged = true;
            Log::Error("Text: no font could be loaded; text is measured but draws as nothing");
        }
    }
    const TextStyle& style = p.request.style;
    const auto HasGlyph = [&p](FontSlot slot, char32_t ch) {
        FontFace* face = p.fonts.Face(slot);
        return face && face->HasGlyph(ch);
    };
    const std::string& visible = markup.visible();
    cps.clear();
    size_t span = 0;
    for (size_t i = 0; i < visible.size();) {
        Cp cp{};
        cp.offset = uint32_t(i);
        cp.ch = TextMarkup::DecodeUtf8(visible, i);
        span = markup.SpanAt(cp.offset, span);
        cp.span = uint16_t(std::min<size_t>(span, UINT16_MAX));
        cp.script = hb_unicode_script(ufuncs, cp.ch);
        if (!p.primaryFace) {
            cp.slot = FontSlot::Count;
        } else if (IsControl(cp.ch)) {
            cp.slot = p.primary;
        } else if (!cps.empty() && IsMarkOrJoiner(ufuncs, cp.ch) &&
                   (IsDefaultIgnorable(cp.ch) || HasGlyph(cps.back().slot, cp.ch))) {
            // A mark is shaped with its base, in the base's font, whenever that font has it.
            cp.slot = cps.back().slot;
        } else {
            cp.slot = p.fonts.SlotFor(cp.ch, style.language, style.bold);
            if (cp.slot == FontSlot::Count) {
                cp.slot = p.primary;
                status = TextStageStatus::Fallback;
                if (missingReports < kMaxReports) {
                    ++missingReports;
                    Log::Warningf("Text: no font has U+{:04X}; it shows as a missing-glyph box",
                                  uint32_t(cp.ch));
                }
            }
        }
        cps.push_back(cp);
    }
    // Common and inherited characters (spaces, digits, punctuation, marks) take the script of
    // the text around them, so runs are not split at every space.
    hb_script_t strong = HB_SCRIPT_LATIN;
    for (const Cp& cp : cps) {
        if (!IsWeakScript(cp.script)) {
            strong = cp.script;
            break;
        }
    }
    for (Cp& cp : cps) {
        if (IsWeakScript(cp.script))
            cp.script = strong;
        else
            strong = cp.script;
    }
    return status;
}

// Glyphs and clusters: HarfBuzz shapes each run of one font, script and style; control
// characters stand alone, unshaped. Without a font every code point is one fixed advance.
TextStageStatus FontTextEngine::State::Shape(const Pass& p) {
    const std::string& visible = markup.visible();
    const auto& spans = markup.spans();
    const TextLanguage lang = p.request.style.language;
    const hb_language_t language = languages[size_t(lang) < languages.size() ? size_t(lang) : 0];
    glyphs.clear();
    clusters.clear();
    for (size_t a = 0; a < cps.size();) {
        const Cp& first = cps[a];
        if (IsControl(first.ch) || !p.primaryFace) {
            const float size = ClampSize(spans[first.span].size);
            float advance = first.ch == '\t' ? size * kTabEm : 0.0f;
            if (!p.primaryFace && !IsControl(first.ch))
                advance = size * FixedAdvanceTextEngine::kAdvance;
            clusters.push_back({first.offset, uint32_t(glyphs.size()), 0, first.span, first.slot});
            if (advance > 0) glyphs.push_back({0, advance, 0, 0, first.offset});
            clusters.back().glyphCount = advance > 0 ? 1 : 0;
            ++a;
            continue;
        }
        size_t b = a + 1;
        while (b < cps.size() && !IsControl(cps[b].ch) && cps[b].slot == first.slot &&
               cps[b].script == first.script && cps[b].span == first.span)
            ++b;
        const uint32_t byteBegin = first.offset;
        const uint32_t byteEnd = b < cps.size() ? cps[b].offset : uint32_t(visible.size());
        FontFace* face = p.fonts.Face(first.slot);
        const float size = ClampSize(spans[first.span].size);
        const float scale = size / float(face->UnitsPerEm());

        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf8(buffer, visible.data(), int(visible.size()), byteBegin,
                           int(byteEnd - byteBegin));
        hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer, first.script);
        hb_buffer_set_language(buffer, language);
        hb_shape(face->shapingFont(), buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
        for (unsigned g = 0; g < count; ++g) {
            if (g == 0 || clusters.back().begin != info[g].cluster) {
                clusters.push_back(
                    {info[g].cluster, uint32_t(glyphs.size()), 0, first.span, first.slot});
            }
            glyphs.push_back({info[g].codepoint, float(pos[g].x_advance) * scale,
                              float(pos[g].x_offset) * scale, float(pos[g].y_offset) * scale,
                              info[g].cluster});
            ++clusters.back().glyphCount;
        }
        a = b;
    }
    return p.primaryFace ? TextStageStatus::Ok : TextStageStatus::Fallback;
}

void FontTextEngine::State::BreakAtSpaces() {
    const std::string& visible = markup.visible();
    for (size_t i = 1; i < visible.size(); ++i)
        if (visible[i - 1] == ' ' && visible[i] != ' ') breakAt[i] = 1;
}

// Break opportunities, as byte offsets of the visible text: ICU's line breaks in the label's
// language, or after spaces when ICU has no breaker for it or fails on the text.
TextStageStatus FontTextEngine::State::FindBreaks(const Pass& p) {
    const std::string& visible = markup.visible();
    breakAt.assign(visible.size() + 1, 0);
    icu::BreakIterator* breaker = Breaker(p.request.style.language);
    if (!breaker) {
        BreakAtSpaces();
        return TextStageStatus::Fallback;
    }
    UErrorCode status = U_ZERO_ERROR;
    // Reopening the same UText reuses its storage; a fresh one would allocate every layout.
    utext_openUTF8(&text, visible.data(), int64_t(visible.size()), &status);
    if (U_SUCCESS(status)) breaker->setText(&text, status);
    if (U_FAILURE(status)) {
        if (!breakFailureLogged) {
            breakFailureLogged = true;
            Log::Errorf("Text: ICU line breaking failed ({}); lines break at spaces only",
                        u_errorName(status));
        }
        BreakAtSpaces();
        return TextStageStatus::Fallback;
    }
    for (int32_t at = breaker->first(); at != icu::BreakIterator::DONE; at = breaker->next())
        if (at >= 0 && size_t(at) <= visible.size()) breakAt[size_t(at)] = 1;
    return TextStageStatus::Ok;
}

// One filler item per cluster, filled into lines that fit the box and aligned in it. Falls back
// when a wrapped line is wider than its box: an unbreakable piece of text that does not fit
// (in a box of no width, every piece) overflows it.
TextStageStatus FontTextEngine::State::FillLines(const Pass& p, TextLayout& out) {
    const std::string& visible = markup.visible();
    const auto& spans = markup.spans();
    auto& items = filler.Items();
    items.clear();
    char32_t previous = 0;
    for (const Cluster& c : clusters) {
        TextLineFiller::Item item;
        const float size = ClampSize(spans[c.span].size);
        for (uint32_t g = c.firstGlyph; g < c.firstGlyph + c.glyphCount; ++g)
            item.advance += glyphs[g].advance;
        item.ascent = p.emAscent * size;
        item.descent = p.emDescent * size;
        size_t at = c.begin;
        const char32_t ch = TextMarkup::DecodeUtf8(visible, at);
        item.space = IsSpace(ch);
        item.hardBreak = ch == '\n';
        item.breakBefore = c.begin < breakAt.size() && breakAt[c.begin] != 0;
        item.glueBefore = IsGlued(ufuncs, ch, previous);
        previous = ch;
        items.push_back(item);
    }
    const TextRequest& request = p.request;
    filler.Fill(request.width, request.style.wrap, p.emAscent * p.baseSize,
                p.emDescent * p.baseSize);
    filler.Place(request, out);
    if (request.style.wrap) {
        for (const TextLineFiller::Line& line : filler.lines())
            if (line.width > request.width + kOverflowSlack) return TextStageStatus::Fallback;
    }
    return TextStageStatus::Ok;
}

const GlyphAtlas::Entry& FontTextEngine::State::AtlasEntry(const Pass& p, FontFace& face,
                                                           FontSlot slot, int pixels, uint32_t id,
                                                           bool& drawn) {
    const uint64_t key = GlyphAtlas::Key(uint32_t(slot), uint32_t(pixels), id);
    if (const GlyphAtlas::Entry* cached = p.atlas.Find(key)) {
        // An empty entry cached while the atlas overflowed may be a glyph that found no room.
        if (cached->width == 0 && p.atlas.overflowed()) drawn = false;
        return *cached;
    }
    if (!face.Rasterize(id, pixels, bitmap)) {
        bitmap.width = 0;
        drawn = false;
    }
    const GlyphAtlas::Entry& entry = p.atlas.Insert(key, bitmap.width, bitmap.height, bitmap.left,
                                                    bitmap.top, bitmap.pixels.data());
    if (bitmap.width > 0 && bitmap.height > 0 && entry.width == 0) drawn = false;
    return entry;
}

// A quad per inked glyph, line by line from each line's aligned start, in the atlas's
// coordinates. Falls back when some glyph draws as nothing, or with no font at all.
TextStageStatus FontTextEngine::State::PlaceGlyphs(const Pass& p, TextLayout& out) {
    const std::string& visible = markup.visible();
    const auto& spans = markup.spans();
    const auto& sources = markup.sourceOffsets();
    const auto& items = filler.Items();
    const auto& lines = filler.lines();
    const float page = float(p.atlas.PageSize());
    bool drawn = p.primaryFace != nullptr;
    for (size_t k = 0; k < lines.size(); ++k) {
        TextLine& line = out.lines[k];
        line.firstGlyph = uint32_t(out.glyphs.size());
        const auto sourceOf = [&](uint32_t item) {
            return item < clusters.size() ? sources[clusters[item].begin]
                                          : uint32_t(p.request.text.size());
        };
        line.sourceBegin = sourceOf(lines[k].begin);
        line.sourceEnd = sourceOf(lines[k].end);
        float pen = line.x;
        for (uint32_t it = lines[k].begin; it < lines[k].end; ++it) {
            const Cluster& c = clusters[it];
            const float size = ClampSize(spans[c.span].size);
            const int pixels = std::clamp(int(std::lround(size * p.pixelScale)), 1, 1024);
            const float unitsPerPixel = size / float(pixels);
            FontFace* face = p.primaryFace ? p.fonts.Face(c.slot) : nullptr;
            for (uint32_t g = c.firstGlyph; g < c.firstGlyph + c.glyphCount; ++g) {
                const State::Glyph& glyph = glyphs[g];
                if (face && !items[it].space && !items[it].hardBreak) {
                    const GlyphAtlas::Entry& entry =
                        AtlasEntry(p, *face, c.slot, pixels, glyph.id, drawn);
                    if (entry.width > 0 && entry.height > 0) {
                        TextGlyphQuad q;
                        q.x0 = pen + glyph.xOffset + float(entry.left) * unitsPerPixel;
                        q.y0 = line.baseline - glyph.yOffset - float(entry.top) * unitsPerPixel;
                        q.x1 = q.x0 + float(entry.width) * unitsPerPixel;
                        q.y1 = q.y0 + float(entry.height) * unitsPerPixel;
                        q.u0 = float(entry.x) / page;
                        q.v0 = float(entry.y) / page;
                        q.u1 = float(entry.x + entry.width) / page;
                        q.v1 = float(entry.y + entry.height) / page;
                        q.color = spans[c.span].color;
                        q.atlasPage = entry.page;
                        q.line = uint16_t(std::min<size_t>(k, UINT16_MAX));
                        q.sourceIndex = sources[std::min<size_t>(glyph.cluster, visible.size())];
                        out.glyphs.push_back(q);
                        outSlots.push_back(c.slot);
                    }
                }
                pen += glyph.advance;
            }
        }
        line.glyphCount = uint32_t(out.glyphs.size()) - line.firstGlyph;
    }
    return drawn ? TextStageStatus::Ok : TextStageStatus::Fallback;
}

}  // namespace eng
