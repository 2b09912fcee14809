#pragma once
// The text engine the game draws with: rich-text markup, per-glyph font fallback, HarfBuzz
// shaping per run of one font, script and style, ICU line breaking in the label's language (Thai
// by dictionary, CJK between characters, others at spaces and hyphens), alignment, and FreeType
// glyphs cached in a GlyphAtlas that the renderer uploads from. Main thread only.
//
// Layout runs in stages, each of which reports how it ended (TextStageStatus): itemize (font
// and script of every code point), shape (HarfBuzz runs), find breaks (ICU), fill lines (wrap
// and align) and place glyphs (quads, rasterising glyphs the atlas lacks).
//
// Failure behaviour: a font that cannot be loaded is logged and skipped (text falls back to
// the other fonts); with no usable font at all, text is measured with fixed advances and draws
// as nothing; a code point that no font has shows the primary font's missing-glyph box.
#include <cstdint>
#include <memory>

#include "engine/render/GlyphAtlas.h"
#include "engine/render/GlyphSource.h"
#include "engine/render/text/FontCollection.h"
#include "engine/ui/TextMetrics.h"

namespace eng {

// How one stage of a layout ended.
enum class TextStageStatus : uint8_t {
    Ok,        // done as asked
    Fallback,  // done with a logged fallback: fixed advances without a font, the missing-glyph
               // box, breaks at spaces only, or a glyph drawn as nothing (atlas full)
    Skipped,   // not run: the text has nothing visible
};

// The status of every stage of the last Layout, for tests and diagnostics.
struct TextLayoutReport {
    TextStageStatus itemize = TextStageStatus::Skipped;
    TextStageStatus shape = TextStageStatus::Skipped;
    TextStageStatus findBreaks = TextStageStatus::Skipped;
    TextStageStatus fillLines = TextStageStatus::Skipped;
    TextStageStatus placeGlyphs = TextStageStatus::Skipped;
};

class FontTextEngine final : public TextLayoutEngine, public GlyphSource {
public:
    explicit FontTextEngine(FontConfig config = FontConfig::SystemDefault(),
                            int atlasPageSize = GlyphAtlas::kDefaultPageSize,
                            int atlasMaxPages = GlyphAtlas::kDefaultMaxPages);
    ~FontTextEngine() override;

    void Layout(const TextRequest& request, TextLayout& out) override;
    float LineHeight(const TextStyle& style) override;
    uint32_t Generation() const override { return atlas_.Generation(); }

    // Call once per frame after drawing. When the atlas filled up during the frame it is reset
    // here (between frames, so no drawn quad goes stale mid-frame) and Generation() changes;
    // labels then lay out again and re-rasterise only the glyphs still in use.
    void EndFrame() override;

    GlyphAtlas& Atlas() override { return atlas_; }
    const GlyphAtlas& Atlas() const { return atlas_; }
    FontCollection& Fonts() { return fonts_; }

    // Which font slot drew each glyph of the last Layout (parallel to its glyphs), for tests and
    // diagnostics.
    FontSlot GlyphSlot(size_t glyphIndex) const;
    // How each stage of the last Layout ended.
    const TextLayoutReport& LastReport() const { return report_; }

private:
    struct State;
    FontCollection fonts_;
    GlyphAtlas atlas_;
    std::unique_ptr<State> state_;
    TextLayoutReport report_;
};

}  // namespace eng
