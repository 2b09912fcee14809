#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/RenderTypes.h"

namespace eng {

class GlyphAtlas;
class Renderer;
class SpriteAtlas;

// Keeps GPU textures in step with the CPU atlases: the sprite atlas page is uploaded when
// its revision changes (once per load), glyph atlas pages get their texture on first sight
// and afterwards only their dirty rectangles. Call Sync once per frame before drawing; when
// nothing changed it costs an integer compare per atlas and allocates nothing.
class AtlasTextures {
public:
    explicit AtlasTextures(Renderer& renderer) : renderer_(renderer) {}
    ~AtlasTextures();
    AtlasTextures(const AtlasTextures&) = delete;
    AtlasTextures& operator=(const AtlasTextures&) = delete;

    // The texture of `atlas`' page, uploading it if its revision is new; kNoTexture for an
    // empty atlas. Pixels may be released (SpriteAtlas::ReleasePixels) after the first call.
    TextureHandle Sprites(const SpriteAtlas& atlas);
    // Uploads what changed in the glyph atlas since the last call.
    void SyncGlyphs(GlyphAtlas& atlas);
    // The texture of glyph atlas page `page` (after SyncGlyphs), kNoTexture if unknown.
    TextureHandle GlyphPage(int page) const;

private:
    Renderer& renderer_;
    const SpriteAtlas* spriteAtlas_ = nullptr;
    uint32_t spriteRevision_ = 0;
    TextureHandle spriteTexture_ = kNoTexture;
    uint64_t glyphVersion_ = ~0ull;
    std::vector<TextureHandle> glyphPages_;
};

}  // namespace eng
