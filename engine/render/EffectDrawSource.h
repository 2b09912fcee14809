#pragma once
#include <string>
#include <vector>

#include "engine/render/DrawSource.h"

namespace eng {

class Canvas;
class Component;
class UiTextureResolver;

// Draws the effects the animation system simulates: every live ParticleSystem as
// camera-facing billboards and every TrailRenderer as a ribbon of world quads, seen by the
// world camera (the main camera, else the enabled camera of lowest depth; without a camera
// nothing is drawn). Add it after the scene's draw source and before the interface's: the
// renderer draws effects after the opaque world and under every canvas.
//
// Effects that live inside an interface canvas (the tutorial finger's trail, a burst on a
// button) belong to that canvas instead: they are skipped here and the interface's draw
// source asks AppendCanvasEffects for them while it submits that canvas, so they sort with
// the canvas and lie in its plane. Canvas quads have no additive mode; additive particles in
// a canvas blend as alpha.
//
// Sprites: an effect's `sprite` names a sprite of the "UI" atlas ("coin", or a full path
// "Atlas/UI/coin"); its texture comes from the shared resolver so the atlas is uploaded only
// once. An empty name draws particles as a soft round dot (a small coverage texture made on
// first use) and trails as flat colour. An unknown sprite, or no resolver, logs once per name
// and draws the default. Buffers are reused: a steady frame allocates nothing.
class EffectDrawSource final : public DrawSource {
public:
    // `textures` (optional, not owned): the interface's atlas textures (UiDrawSource's).
    explicit EffectDrawSource(UiTextureResolver* textures) : textures_(textures) {}

    void Submit(Renderer& renderer, const Viewport& viewport) override;

    // Appends, in canvas units of `canvas`, the quads of every live trail and particle system
    // whose nearest enabled canvas is `canvas`. `renderer` makes the soft dot on first use.
    void AppendCanvasEffects(Renderer& renderer, const Canvas& canvas,
                             std::vector<CanvasQuad>& out);

    // The nearest enabled Canvas on `c`'s object or above it; null when it is in the world.
    static const Canvas* HostCanvas(const Component& c);

    // Billboards and trail quads submitted by the last Submit (tests and statistics).
    int lastBillboardCount() const { return lastBillboards_; }
    int lastTrailQuadCount() const { return lastTrailQuads_; }

private:
    struct Look {
        TextureHandle texture = kNoTexture;
        Vector2 uvMin{0.0f};
        Vector2 uvMax{1.0f};
    };
    // The texture and UV rectangle of `sprite`; `dot` picks the soft dot for an empty name.
    Look Resolve(Renderer& renderer, const std::string& sprite, bool dot);
    TextureHandle Dot(Renderer& renderer);
    // HostCanvas, remembered on the effect while no parent link, component or enabled flag
    // anywhere has changed: walking up for every effect in every canvas batch is costly.
    template <class Effect>
    static const Canvas* CachedHost(const Effect& effect);

    UiTextureResolver* textures_;
    TextureHandle dot_ = kNoTexture;
    bool dotFailed_ = false;
    std::vector<Billboard> billboards_;
    std::vector<WorldQuad> worldQuads_;
    std::vector<std::string> warned_;  // sprite names already logged as unknown
    int lastBillboards_ = 0;
    int lastTrailQuads_ = 0;
};

}  // namespace eng
