#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/ui/UiDrawList.h"

namespace eng {

class GlyphAtlas;
class Renderer;
class SpriteAtlas;

// Keeps GPU textures in step with the CPU atlases, and is the interface toolkit's texture
// resolver: a sprite atlas page is uploaded when its revision changes (once per load),
// glyph atlas pages get their texture on first sight and afterwards only their dirty
// rectangles. Call SyncGlyphs once per frame after the text was laid out; when nothing
// changed it costs an integer compare and allocates nothing.
class AtlasTextures final : public UiTextureResolver {
public:
    explicit AtlasTextures(Renderer& renderer) : renderer_(renderer) {}
    ~AtlasTextures() override;
    AtlasTextures(const AtlasTextures&) = delete;
    AtlasTextures& operator=(const AtlasTextures&) = delete;

    // The texture of `atlas`' page, uploading it if its revision is new; kNoTexture for an
    // empty atlas. Pixels may be released (SpriteAtlas::ReleasePixels) after the first call.
    TextureHandle Sprites(const SpriteAtlas& atlas);
    // The glyph atlas whose pages GlyphPage serves (not owned; null: none).
    void BindGlyphs(GlyphAtlas* atlas) { glyphs_ = atlas; }
    // Uploads what changed in `atlas` (also binds it).
    void SyncGlyphs(GlyphAtlas& atlas);
    // The texture of glyph page `page`, created from the bound atlas if it is new;
    // kNoTexture if there is no such page.
    TextureHandle GlyphPage(int page);

    TextureHandle SpriteAtlasTexture(const SpriteAtlas& atlas) override { return Sprites(atlas); }
    TextureHandle GlyphPageTexture(uint16_t page) override { return GlyphPage(page); }

private:
    struct SpriteEntry {
        const SpriteAtlas* atlas;
        uint32_t revision;
        TextureHandle texture;
    };
    Renderer& renderer_;
    std::vector<SpriteEntry> sprites_;
    GlyphAtlas* glyphs_ = nullptr;
    uint64_t glyphVersion_ = ~0ull;
    std::vector<TextureHandle> glyphPages_;
};

}  // namespace eng
