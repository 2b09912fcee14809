#include "engine/render/AtlasTextures.h"

#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/render/text/GlyphAtlas.h"

namespace eng {
namespace {

class AtlasTexturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowOptions o;
        o.width = o.height = 64;
        o.allowOffscreen = o.hidden = true;
        window_ = SdlWindow::Open(o);
        if (!window_) GTEST_SKIP() << "no GLES 3.0 context can be created on this machine";
        renderer_ = GlesRenderer::Create();
        ASSERT_TRUE(renderer_);
    }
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
    EXPECT_EQ(textures.GlyphPage(1), kNoTexture);
    EXPECT_EQ(textures.GlyphPage(-1), kNoTexture);
}

}  // namespace
}  // namespace eng
