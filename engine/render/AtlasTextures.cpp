/*
 * Mirrors CPU atlases into renderer textures and uploads only on a change. Sprite atlases are
 * found by address and compared by revision; glyph pages are indexed by page number and follow the
 * atlas version. SyncGlyphs and GlyphPage share one page table, and whichever meets a page first
 * creates its texture. The renderer must outlive this object, since the destructor hands the
 * textures back to it.
 */
#include "engine/render/AtlasTextures.h"

#include "engine/log/Log.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Renderer.h"
#include "engine/sprite/SpriteAtlas.h"

namespace eng {

AtlasTextures::~AtlasTextures() {
    for (const SpriteEntry& e : sprites_) renderer_.DestroyTexture(e.texture);
    for (TextureHandle t : glyphPages_) renderer_.DestroyTexture(t);
}

TextureHandle AtlasTextures::Sprites(const SpriteAtlas& atlas) {
    SpriteEntry* entry = nullptr;
    for (SpriteEntry& e : sprites_)
        if (e.atlas == &atlas) entry = &e;
    if (entry && entry->revision == atlas.revision()) return entry->texture;
    if (!entry) {
        sprites_.push_back({&atlas, 0, kNoTexture});
        entry = &sprites_.back();
    }
    // Recorded before the checks below, so an atlas without pixels is tried, and warned about,
    // once per revision instead of on each call.
    entry->revision = atlas.revision();
    renderer_.DestroyTexture(entry->texture);
    entry->texture = kNoTexture;
    if (atlas.width() <= 0 || atlas.height() <= 0) return kNoTexture;
    if (atlas.pixels().size() != static_cast<size_t>(atlas.width()) * atlas.height() * 4) {
        Log::Warningf("Render: sprite atlas '{}' has no pixels to upload", atlas.Name());
        return kNoTexture;
    }
    entry->texture = renderer_.CreateTexture(TextureFormat::RGBA8, atlas.width(), atlas.height(),
                                             atlas.pixels().data());
    return entry->texture;
}

void AtlasTextures::SyncGlyphs(GlyphAtlas& atlas) {
    glyphs_ = &atlas;
    if (atlas.version() == glyphVersion_) return;
    const int size = atlas.PageSize();
    for (int p = 0; p < atlas.PageCount(); ++p) {
        GlyphAtlas::DirtyRect r;
        if (!atlas.TakeDirty(p, r)) continue;
        if (p >= static_cast<int>(glyphPages_.size())) glyphPages_.resize(p + 1, kNoTexture);
        if (glyphPages_[p] == kNoTexture) {
            // A new page: created with all its pixels at once.
            glyphPages_[p] =
                renderer_.CreateTexture(TextureFormat::R8, size, size, atlas.PagePixels(p));
            continue;
        }
        if (r.Empty()) continue;
        // Glyph pages hold one byte per pixel, and `size` is passed as the row length because the
        // rectangle can be narrower than its page. With a 512 page and a rectangle from (10, 20)
        // to (30, 25), this sends 20 by 5 pixels starting at byte 20 * 512 + 10 = 10250.
        renderer_.UpdateTexture(glyphPages_[p], r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0,
                                atlas.PagePixels(p) + static_cast<size_t>(r.y0) * size + r.x0,
                                size);
    }
    glyphVersion_ = atlas.version();
}

TextureHandle AtlasTextures::GlyphPage(int page) {
    if (page < 0) return kNoTexture;
    if (page < static_cast<int>(glyphPages_.size()) && glyphPages_[page] != kNoTexture)
        return glyphPages_[page];
    if (!glyphs_ || page >= glyphs_->PageCount()) return kNoTexture;
    // Asked for before the next sync (the interface lays text out while building its draw
    // list): create the page now; SyncGlyphs sends later changes as dirty rectangles.
    if (page >= static_cast<int>(glyphPages_.size())) glyphPages_.resize(page + 1, kNoTexture);
    GlyphAtlas::DirtyRect r;
    // The upload below covers the whole page, so the pending rectangle is taken and dropped.
    glyphs_->TakeDirty(page, r);
    const int size = glyphs_->PageSize();
    glyphPages_[page] =
        renderer_.CreateTexture(TextureFormat::R8, size, size, glyphs_->PagePixels(page));
    return glyphPages_[page];
}

}  // namespace eng
