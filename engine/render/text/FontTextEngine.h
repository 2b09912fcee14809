#pragma once
// The text engine the game draws with: rich-text markup, per-glyph font fallback, HarfBuzz
// shaping per run of one font, script and style, ICU line breaking in the label's language (Thai
// by dictionary, CJK between characters, others at spaces and hyphens), alignment, and FreeType
// glyphs cached in a GlyphAtlas that the renderer uploads from. Main thread only.
//
// Failure behaviour: a font that cannot be loaded is logged and skipped (text falls back to
// the other fonts); with no usable font at all, text is measured with fixed advances and draws
// as nothing; a code point that no font has shows the primary font's missing-glyph box.
#include <memory>

#include "engine/render/GlyphAtlas.h"
#include "engine/render/GlyphSource.h"
#include "engine/render/text/FontCollection.h"
#include "engine/ui/TextMetrics.h"

namespace eng {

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

private:
    struct State;
    FontCollection fonts_;
    GlyphAtlas atlas_;
    std::unique_ptr<State> state_;
};

}  // namespace eng
