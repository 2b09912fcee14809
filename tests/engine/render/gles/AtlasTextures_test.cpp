/*
 * Counts how often glyph pages and sprite atlases are sent to a real GLES renderer, by comparing
 * its TextureUploads counter with a base value read just before the step under test. Glyph pages
 * are created on the first sync or request and then updated only when the atlas changes, while a
 * sprite atlas is sent again after a reload. Tests are skipped where no GLES context can be
 * created.
 */
#include "engine/render/AtlasTextures.h"

#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/sprite/SpriteAtlas.h"
#include "tests/engine/render/gles/OffscreenWindow.h"

// Encodes pixels as a PNG in memory; the caller owns the returned buffer and must free it, and
// outLength receives its size in bytes.
extern "C" unsigned char* stbi_write_png_to_mem(const unsigned char* pixels, int stride, int x,
                                                int y, int n, int* outLength);

namespace eng {
namespace {

class AtlasTexturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = test::OpenOffscreenWindow(64, 64);
        // Skipping in SetUp also keeps the test body from running, so no test sees a null
        // renderer_.
        if (!window_) GTEST_SKIP() << "no GLES 3.0 context can be created on this machine";
        renderer_ = GlesRenderer::Create();
        ASSERT_TRUE(renderer_);
    }
    // Declared before the renderer so that it is destroyed after it, while the context is still
    // there for the renderer's cleanup.
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<GlesRenderer> renderer_;
};

TEST_F(AtlasTexturesTest, GlyphPagesUploadOnceThenOnlyWhatChanged) {
    GlyphAtlas atlas(64, 2);
    AtlasTextures textures(*renderer_);
    const std::vector<uint8_t> ink(8 * 8, 255);
    atlas.Insert(GlyphAtlas::Key(0, 16, 1), 8, 8, 0, 8, ink.data());
    const int base = renderer_->TextureUploads();
    textures.SyncGlyphs(atlas);
    ASSERT_NE(textures.GlyphPage(0), kNoTexture);
    EXPECT_EQ(renderer_->TextureUploads(), base + 1);  // the new page, created with its pixels
    for (int frame = 0; frame < 10; ++frame) textures.SyncGlyphs(atlas);
    EXPECT_EQ(renderer_->TextureUploads(), base + 1);  // nothing changed: nothing sent
    atlas.Insert(GlyphAtlas::Key(0, 16, 2), 8, 8, 0, 8, ink.data());
    textures.SyncGlyphs(atlas);
    EXPECT_EQ(renderer_->TextureUploads(), base + 2);  // one dirty rectangle
    // Both glyphs fit on page 0, so page 1 does not exist; an index out of range, even a negative
    // one, yields kNoTexture.
    EXPECT_EQ(textures.GlyphPage(1), kNoTexture);
    EXPECT_EQ(textures.GlyphPage(-1), kNoTexture);
}

TEST_F(AtlasTexturesTest, GlyphPageAskedForBeforeTheSyncIsCreatedOnceFromTheAtlas) {
    GlyphAtlas atlas(64, 2);
    AtlasTextures textures(*renderer_);
    // Binding lets GlyphPage read the atlas and create a page on demand, without waiting for
    // SyncGlyphs.
    textures.BindGlyphs(&atlas);
    EXPECT_EQ(textures.GlyphPage(0), kNoTexture);  // no page yet
    const std::vector<uint8_t> ink(4 * 4, 255);
    atlas.Insert(GlyphAtlas::Key(0, 12, 7), 4, 4, 0, 4, ink.data());
    const int base = renderer_->TextureUploads();
    const TextureHandle page = textures.GlyphPage(0);  // asked for while a label is built
    ASSERT_NE(page, kNoTexture);
    textures.SyncGlyphs(atlas);  // the page's pixels are already on the GPU
    EXPECT_EQ(textures.GlyphPage(0), page);
    EXPECT_EQ(renderer_->TextureUploads(), base + 1);
}

TEST_F(AtlasTexturesTest, EachSpriteAtlasUploadsOncePerRevision) {
    // Two 2x2 atlases made in memory.
    const uint8_t px[2 * 2 * 4] = {255, 0, 0,   255, 0,   255, 0,   255,
                                   0,   0, 255, 255, 255, 255, 255, 255};
    int len = 0;
    // The stride is 8 bytes: 2 pixels of 4 channels.
    unsigned char* png = stbi_write_png_to_mem(px, 8, 2, 2, 4, &len);
    ASSERT_NE(png, nullptr);
    const std::string index =
        R"({"image":"t.png","width":2,"height":2,"scale":1,"padding":0,)"
        R"("sprites":[{"name":"dot","x":0,"y":0,"w":1,"h":1,"ppu":100,"size":[1,1]}]})";
    SpriteAtlas a, b;
    ASSERT_TRUE(a.LoadFromMemory("a", index, png, static_cast<size_t>(len)));
    // The same bytes are loaded twice, yet the handles must differ: textures belong to the atlas
    // object, not to its content.
    ASSERT_TRUE(b.LoadFromMemory("b", index, png, static_cast<size_t>(len)));
    AtlasTextures textures(*renderer_);
    const int base = renderer_->TextureUploads();
    const TextureHandle ta = textures.Sprites(a);
    const TextureHandle tb = textures.SpriteAtlasTexture(b);
    ASSERT_NE(ta, kNoTexture);
    ASSERT_NE(tb, kNoTexture);
    EXPECT_NE(ta, tb);
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_EQ(textures.Sprites(a), ta);
        EXPECT_EQ(textures.Sprites(b), tb);
    }
    EXPECT_EQ(renderer_->TextureUploads(), base + 2);
    // Reloading an atlas bumps its revision: exactly one new upload for it.
    ASSERT_TRUE(a.LoadFromMemory("a", index, png, static_cast<size_t>(len)));
    // Only validity is checked, not whether the handle changed; the upload count below proves the
    // reload.
    EXPECT_NE(textures.Sprites(a), kNoTexture);
    EXPECT_EQ(textures.Sprites(b), tb);
    EXPECT_EQ(renderer_->TextureUploads(), base + 3);
    std::free(png);
}

}  // namespace
}  // namespace eng
