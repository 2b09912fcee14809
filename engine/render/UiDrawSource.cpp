/*
 * Rebuilds the interface's quads each frame, brings the glyph textures up to date and only then
 * submits the canvases, so the textures already hold what the quads refer to.
 */
#include "engine/render/UiDrawSource.h"

#include "engine/render/EffectDrawSource.h"
#include "engine/render/GlyphSource.h"
#include "engine/ui/UiSystem.h"

namespace eng {

UiDrawSource::UiDrawSource(Renderer& renderer, GlyphSource* text)
    : textures_(renderer), text_(text) {
    if (text_) textures_.BindGlyphs(&text_->Atlas());
}

void UiDrawSource::Submit(Renderer& renderer, const Viewport&) {
    UiSystem::BuildDrawList(list_, &textures_);
    // Glyphs rasterised while the list was built reach their textures before drawing.
    if (text_) textures_.SyncGlyphs(text_->Atlas());
    if (!effects_) {
        list_.Submit(renderer);
    } else {
        for (const UiCanvasBatch& b : list_.batches) {
            effectQuads_.clear();
            if (b.canvas) effects_->AppendCanvasEffects(renderer, *b.canvas, effectQuads_);
            // The effects are asked before an empty canvas is skipped, since trails or particles
            // alone are reason enough to open it.
            if (b.quadCount == 0 && effectQuads_.empty()) continue;
            renderer.BeginCanvas(b.desc);
            renderer.SubmitQuads(list_.QuadsOf(b));
            renderer.SubmitQuads(effectQuads_);
            renderer.EndCanvas();
        }
    }
    if (text_) text_->EndFrame();
}

}  // namespace eng
