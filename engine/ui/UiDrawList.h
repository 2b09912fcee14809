#pragma once
// What the interface gives the renderer each frame: every canvas as one batch of quads in
// draw order (later quads over earlier ones), with the CanvasDesc that places the canvas's
// units. Screen batches come already in layer order (their sortingOrder is their rank), world
// batches are for the world camera. The renderer draws it with Submit():
//
//     ui::UiSystem::BuildDrawList(list, resolver);   // after LateUpdate, before drawing
//     list.Submit(renderer);                          // BeginCanvas / SubmitQuads / EndCanvas
//
// Quad contract (on top of CanvasQuad's): draw each quad as the triangles (0, 1, 2) and
// (0, 2, 3), without face culling (mirrored objects flip the winding). Radial fills send
// right triangles as quads whose corner 3 repeats corner 0; with that split the second
// triangle is empty and the first carries exact texture coordinates.
//
// The toolkit does not own GPU textures: a UiTextureResolver, supplied by whoever owns the
// renderer, turns sprite atlases and glyph atlas pages into texture handles. Without one
// every quad is untextured (flat colour), which is what headless tests inspect.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/RenderTypes.h"

namespace eng {

class Renderer;
class SpriteAtlas;
class Canvas;

class UiTextureResolver {
public:
    virtual ~UiTextureResolver() = default;
    // The texture of an atlas page (uploaded from atlas.pixels(); re-upload when its
    // Revision() changes). kNoTexture draws flat colour.
    virtual TextureHandle SpriteAtlasTexture(const SpriteAtlas& atlas) = 0;
    // The R8 texture of page `page` of the text engine's glyph atlas.
    virtual TextureHandle GlyphPageTexture(uint16_t page) = 0;
};

struct UiCanvasBatch {
    CanvasDesc desc;
    uint32_t firstQuad = 0;
    uint32_t quadCount = 0;
    const Canvas* canvas = nullptr;  // the canvas drawn (valid during the frame)
};

class UiDrawList {
public:
    std::vector<CanvasQuad> quads;
    std::vector<UiCanvasBatch> batches;

    // Empties the list, keeping capacity.
    void Clear() {
        quads.clear();
        batches.clear();
    }
    std::span<const CanvasQuad> QuadsOf(const UiCanvasBatch& b) const {
        return {quads.data() + b.firstQuad, b.quadCount};
    }
    // Every batch, in order, as BeginCanvas / SubmitQuads / EndCanvas. Empty batches are
    // skipped.
    void Submit(Renderer& renderer) const;
};

}  // namespace eng
