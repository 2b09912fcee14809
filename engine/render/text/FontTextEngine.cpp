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
    if (!atlas_.Overflowed()) return;
    Log::Info("Text: glyph atlas rebuilt; labels lay out again");
    atlas_.Reset();
}

float FontTextEngine::LineHeight(const TextStyle& style) {
    const float size = ClampSize(style.fontSize);
    const float spacing = style.lineSpacing > 0 ? style.lineSpacing : 1.0f;
    const FontSlot primary = fonts_.Primary(style.language, style.bold);
    FontFace* face = fonts_.Face(primary);
    const float em = face ? face->Ascent() + face->Descent() : 1.2f;
    return em * size * spacing;
}

void FontTextEngine::Layout(const TextRequest& request, TextLayout& out) {
    out.Clear();
    out.generation = atlas_.Generation();
    State& s = *state_;
    s.outSlots.clear();
    const TextStyle& style = request.style;
    const float baseSize = ClampSize(style.fontSize);
    const float pixelScale = request.pixelScale > 0 && std::isfinite(request.pixelScale)
                                 ? std::clamp(request.pixelScale, 0.05f, 16.0f)
                                 : 1.0f;
    s.markup.Parse(request.text, style.richText, baseSize, style.color);
    LogInvalidTextBytes(s.markup.InvalidBytes(), request.text);
    const std::string& visible = s.markup.Visible();
    const auto& spans = s.markup.Spans();
    const auto& sources = s.markup.SourceOffsets();

    const FontSlot primary = fonts_.Primary(style.language, style.bold);
    FontFace* primaryFace = fonts_.Face(primary);
    if (!primaryFace && !s.noFontLogged) {
        s.noFontLogged = true;
        Log::Error("Text: no font could be loaded; text is measured but draws as nothing");
    }
    const auto HasGlyph = [this](FontSlot slot, char32_t ch) {
        FontFace* face = fonts_.Face(slot);
        return face && face->HasGlyph(ch);
    };
    const float emAscent = primaryFace ? primaryFace->Ascent() : FixedAdvanceTextEngine::kAscent;
    const float emDescent =
        primaryFace ? primaryFace->Descent()
                    : FixedAdvanceTextEngine::kLineHeight - FixedAdvanceTextEngine::kAscent;

    // Code points with the font and script each is set in.
    s.cps.clear();
    size_t span = 0;
    for (size_t i = 0; i < visible.size();) {
        State::Cp cp{};
        cp.offset = uint32_t(i);
        cp.ch = TextMarkup::DecodeUtf8(visible, i);
        span = s.markup.SpanAt(cp.offset, span);
        cp.span = uint16_t(std::min<size_t>(span, UINT16_MAX));
        cp.script = hb_unicode_script(s.ufuncs, cp.ch);
        if (!primaryFace) {
            cp.slot = FontSlot::Count;
        } else if (IsControl(cp.ch)) {
            cp.slot = primary;
        } else if (!s.cps.empty() && IsMarkOrJoiner(s.ufuncs, cp.ch) &&
                   (IsDefaultIgnorable(cp.ch) || HasGlyph(s.cps.back().slot, cp.ch))) {
            // A mark is shaped with its base, in the base's font, whenever that font has it.
            cp.slot = s.cps.back().slot;
        } else {
            cp.slot = fonts_.SlotFor(cp.ch, style.language, style.bold);
            if (cp.slot == FontSlot::Count) {
                cp.slot = primary;
                if (s.missingReports < kMaxReports) {
                    ++s.missingReports;
                    Log::Warningf("Text: no font has U+{:04X}; it shows as a missing-glyph box",
                                  uint32_t(cp.ch));
                }
            }
        }
        s.cps.push_back(cp);
    }
    // Common and inherited characters (spaces, digits, punctuation, marks) take the script of
    // the text around them, so runs are not split at every space.
    hb_script_t strong = HB_SCRIPT_LATIN;
    for (const State::Cp& cp : s.cps) {
        if (!IsWeakScript(cp.script)) {
            strong = cp.script;
            break;
        }
    }
    for (State::Cp& cp : s.cps) {
        if (IsWeakScript(cp.script))
            cp.script = strong;
        else
            strong = cp.script;
    }

    // Shape runs of one font, script and style; control characters stand alone, unshaped.
    s.glyphs.clear();
    s.clusters.clear();
    const hb_language_t language =
        s.languages[size_t(style.language) < s.languages.size() ? size_t(style.language) : 0];
    for (size_t a = 0; a < s.cps.size();) {
        const State::Cp& first = s.cps[a];
        if (IsControl(first.ch) || !primaryFace) {
            const float size = ClampSize(spans[first.span].size);
            float advance = first.ch == '\t' ? size * kTabEm : 0.0f;
            if (!primaryFace && !IsControl(first.ch))
                advance = size * FixedAdvanceTextEngine::kAdvance;
            s.clusters.push_back(
                {first.offset, uint32_t(s.glyphs.size()), 0, first.span, first.slot});
            if (advance > 0) s.glyphs.push_back({0, advance, 0, 0, first.offset});
            s.clusters.back().glyphCount = advance > 0 ? 1 : 0;
            ++a;
            continue;
        }
        size_t b = a + 1;
        while (b < s.cps.size() && !IsControl(s.cps[b].ch) && s.cps[b].slot == first.slot &&
               s.cps[b].script == first.script && s.cps[b].span == first.span)
            ++b;
        const uint32_t byteBegin = first.offset;
        const uint32_t byteEnd = b < s.cps.size() ? s.cps[b].offset : uint32_t(visible.size());
        FontFace* face = fonts_.Face(first.slot);
        const float size = ClampSize(spans[first.span].size);
        const float scale = size / float(face->UnitsPerEm());

        hb_buffer_clear_contents(s.buffer);
        hb_buffer_add_utf8(s.buffer, visible.data(), int(visible.size()), byteBegin,
                           int(byteEnd - byteBegin));
        hb_buffer_set_direction(s.buffer, HB_DIRECTION_LTR);
        hb_buffer_set_script(s.buffer, first.script);
        hb_buffer_set_language(s.buffer, language);
        hb_shape(face->ShapingFont(), s.buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(s.buffer, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(s.buffer, &count);
        for (unsigned g = 0; g < count; ++g) {
            if (g == 0 || s.clusters.back().begin != info[g].cluster) {
                s.clusters.push_back(
                    {info[g].cluster, uint32_t(s.glyphs.size()), 0, first.span, first.slot});
            }
            s.glyphs.push_back({info[g].codepoint, float(pos[g].x_advance) * scale,
                                float(pos[g].x_offset) * scale, float(pos[g].y_offset) * scale,
                                info[g].cluster});
            ++s.clusters.back().glyphCount;
        }
        a = b;
    }

    // Break opportunities, as byte offsets of the visible text.
    s.breakAt.assign(visible.size() + 1, 0);
    icu::BreakIterator* breaker = visible.empty() ? nullptr : s.Breaker(style.language);
    if (breaker) {
        UErrorCode status = U_ZERO_ERROR;
        // Reopening the same UText reuses its storage; a fresh one would allocate every layout.
        utext_openUTF8(&s.text, visible.data(), int64_t(visible.size()), &status);
        if (U_SUCCESS(status)) breaker->setText(&s.text, status);
        if (U_SUCCESS(status)) {
            for (int32_t p = breaker->first(); p != icu::BreakIterator::DONE; p = breaker->next())
                if (p >= 0 && size_t(p) <= visible.size()) s.breakAt[size_t(p)] = 1;
        }
    } else {
        for (size_t i = 1; i < visible.size(); ++i)
            if (visible[i - 1] == ' ' && visible[i] != ' ') s.breakAt[i] = 1;
    }

    auto& items = s.filler.Items();
    items.clear();
    char32_t previous = 0;
    for (const State::Cluster& c : s.clusters) {
        TextLineFiller::Item item;
        const float size = ClampSize(spans[c.span].size);
        for (uint32_t g = c.firstGlyph; g < c.firstGlyph + c.glyphCount; ++g)
            item.advance += s.glyphs[g].advance;
        item.ascent = emAscent * size;
        item.descent = emDescent * size;
        size_t at = c.begin;
        const char32_t ch = TextMarkup::DecodeUtf8(visible, at);
        item.space = IsSpace(ch);
        item.hardBreak = ch == '\n';
        item.breakBefore = c.begin < s.breakAt.size() && s.breakAt[c.begin] != 0;
        item.glueBefore = IsGlued(s.ufuncs, ch, previous);
        previous = ch;
        items.push_back(item);
    }
    s.filler.Fill(request.width, style.wrap, emAscent * baseSize, emDescent * baseSize);
    s.filler.Place(request, out);

    // Quads, rasterising glyphs the atlas does not hold yet.
    const auto& lines = s.filler.Lines();
    const float page = float(atlas_.PageSize());
    for (size_t k = 0; k < lines.size(); ++k) {
        TextLine& line = out.lines[k];
        line.firstGlyph = uint32_t(out.glyphs.size());
        const auto sourceOf = [&](uint32_t item) {
            return item < s.clusters.size() ? sources[s.clusters[item].begin]
                                            : uint32_t(request.text.size());
        };
        line.sourceBegin = sourceOf(lines[k].begin);
        line.sourceEnd = sourceOf(lines[k].end);
        float pen = line.x;
        for (uint32_t it = lines[k].begin; it < lines[k].end; ++it) {
            const State::Cluster& c = s.clusters[it];
            const float size = ClampSize(spans[c.span].size);
            const int pixels = std::clamp(int(std::lround(size * pixelScale)), 1, 1024);
            const float unitsPerPixel = size / float(pixels);
            FontFace* face = primaryFace ? fonts_.Face(c.slot) : nullptr;
            for (uint32_t g = c.firstGlyph; g < c.firstGlyph + c.glyphCount; ++g) {
                const State::Glyph& glyph = s.glyphs[g];
                if (face && !items[it].space && !items[it].hardBreak) {
                    const uint64_t key =
                        GlyphAtlas::Key(uint32_t(c.slot), uint32_t(pixels), glyph.id);
                    const GlyphAtlas::Entry* entry = atlas_.Find(key);
                    if (!entry) {
                        if (!face->Rasterize(glyph.id, pixels, s.bitmap)) s.bitmap.width = 0;
                        entry = &atlas_.Insert(key, s.bitmap.width, s.bitmap.height, s.bitmap.left,
                                               s.bitmap.top, s.bitmap.pixels.data());
                    }
                    if (entry->width > 0 && entry->height > 0) {
                        TextGlyphQuad q;
                        q.x0 = pen + glyph.xOffset + float(entry->left) * unitsPerPixel;
                        q.y0 = line.baseline - glyph.yOffset - float(entry->top) * unitsPerPixel;
                        q.x1 = q.x0 + float(entry->width) * unitsPerPixel;
                        q.y1 = q.y0 + float(entry->height) * unitsPerPixel;
                        q.u0 = float(entry->x) / page;
                        q.v0 = float(entry->y) / page;
                        q.u1 = float(entry->x + entry->width) / page;
                        q.v1 = float(entry->y + entry->height) / page;
                        q.color = spans[c.span].color;
                        q.atlasPage = entry->page;
                        q.line = uint16_t(std::min<size_t>(k, UINT16_MAX));
                        q.sourceIndex = sources[std::min<size_t>(glyph.cluster, visible.size())];
                        out.glyphs.push_back(q);
                        s.outSlots.push_back(c.slot);
                    }
                }
                pen += glyph.advance;
            }
        }
        line.glyphCount = uint32_t(out.glyphs.size()) - line.firstGlyph;
    }
}

}  // namespace eng
