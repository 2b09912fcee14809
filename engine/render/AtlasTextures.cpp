#include "engine/render/AtlasTextures.h"

#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/text/GlyphAtlas.h"
#include "engine/sprite/SpriteAtlas.h"

namespace eng {

AtlasTextures::~AtlasTextures() {
    renderer_.DestroyTexture(spriteTexture_);
    for (TextureHandle t : glyphPages_) renderer_.DestroyTexture(t);
}

TextureHandle AtlasTextures::Sprites(const SpriteAtlas& atlas) {
    if (spriteAtlas_ == &atlas && spriteRevision_ == atlas.Revision()) return spriteTexture_;
    if (atlas.Width() <= 0 || atlas.Height() <= 0) return spriteTexture_ = kNoTexture;
    if (atlas.Pixels().size() != static_cast<size_t>(atlas.Width()) * atlas.Height() * 4) {
        Log::Warningf("Render: sprite atlas '{}' has no pixels to upload", atlas.Name());
        return kNoTexture;
    }
    renderer_.DestroyTexture(spriteTexture_);
    spriteTexture_ = renderer_.CreateTexture(TextureFormat::RGBA8, atlas.Width(), atlas.Height(),
                                             atlas.Pixels().data());
    spriteAtlas_ = &atlas;
    spriteRevision_ = atlas.Revision();
    return spriteTexture_;
}

void AtlasTextures::SyncGlyphs(GlyphAtlas& atlas) {
    if (atlas.Version() == glyphVersion_) return;
    const int size = atlas.PageSize();
    for (int p = 0; p < atlas.PageCount(); ++p) {
        GlyphAtlas::DirtyRect r;
        if (!atlas.TakeDirty(p, r)) continue;
        if (p >= static_cast<int>(glyphPages_.size())) glyphPages_.resize(p + 1, kNoTexture);
        if (glyphPages_[p] == kNoTexture) {
            // A new page is dirty over its whole area: create it with its pixels at once.
            glyphPages_[p] =
                renderer_.CreateTexture(TextureFormat::R8, size, size, atlas.PagePixels(p));
            continue;
        }
        if (r.Empty()) continue;
        renderer_.UpdateTexture(glyphPages_[p], r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0,
                                atlas.PagePixels(p) + static_cast<size_t>(r.y0) * size + r.x0,
                                size);
    }
    glyphVersion_ = atlas.Version();
}

TextureHandle AtlasTextures::GlyphPage(int page) const {
    return page >= 0 && page < static_cast<int>(glyphPages_.size()) ? glyphPages_[page]
                                                                    : kNoTexture;
}

}  // namespace eng
