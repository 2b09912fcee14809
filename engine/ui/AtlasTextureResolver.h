#pragma once
// The UiTextureResolver of a real renderer: sprite atlases and glyph pages through the
// renderer's AtlasTextures (which uploads pages when they change). Per frame, before drawing:
//     textures.SyncGlyphs(fontEngine.Atlas());
//     eng::AtlasTextureResolver resolver(textures);
//     eng::UiSystem::BuildDrawList(list, &resolver);
//     list.Submit(renderer);
// AtlasTextures keeps one sprite page at a time, so the interface should draw from one
// sprite atlas (the game's "UI").
#include "engine/render/AtlasTextures.h"
#include "engine/ui/UiDrawList.h"

namespace eng {

class AtlasTextureResolver final : public UiTextureResolver {
public:
    explicit AtlasTextureResolver(AtlasTextures& textures) : textures_(textures) {}
    TextureHandle SpriteAtlasTexture(const SpriteAtlas& atlas) override {
        return textures_.Sprites(atlas);
    }
    TextureHandle GlyphPageTexture(uint16_t page) override { return textures_.GlyphPage(page); }

private:
    AtlasTextures& textures_;
};

}  // namespace eng
