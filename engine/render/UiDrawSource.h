#pragma once
#include "engine/render/AtlasTextures.h"
#include "engine/render/DrawSource.h"
#include "engine/ui/UiDrawList.h"

namespace eng {

class EffectDrawSource;
class GlyphSource;

// Hands the interface to the renderer each frame: builds the toolkit's draw list (every
// canvas as quads, screen canvases in layer order, world canvases for the world camera),
// resolving sprite atlases and glyph pages to textures through its AtlasTextures, uploads
// what the text engine rasterised, and submits the canvases. Add it after the scene's draw
// source so the interface draws over the world. With SetEffects, trails and particles that
// live inside a canvas are drawn with that canvas, over its graphics.
class UiDrawSource final : public DrawSource {
public:
    // `text` (optional, not owned): the text engine whose glyph atlas the labels use; its
    // EndFrame runs after each submission so a full atlas resets between frames.
    UiDrawSource(Renderer& renderer, GlyphSource* text);

    void Submit(Renderer& renderer, const Viewport& viewport) override;

    AtlasTextures& textures() { return textures_; }
    // The effects whose canvas-hosted trails and particles join their canvas (not owned;
    // null: none).
    void SetEffects(EffectDrawSource* effects) { effects_ = effects; }
    const UiDrawList& lastList() const { return list_; }

private:
    AtlasTextures textures_;
    GlyphSource* text_;
    UiDrawList list_;
    EffectDrawSource* effects_ = nullptr;
    std::vector<CanvasQuad> effectQuads_;
};

}  // namespace eng
