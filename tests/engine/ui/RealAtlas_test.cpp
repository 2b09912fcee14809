// The interface drawn from the game's real sprite atlas ("Atlas/UI" built from the SVG art):
// images named by path find their sprites, nine-slice borders come from the atlas, and the
// renderer's atlas textures give the quads their texture.
#include "UiFixture.h"
#include "engine/render/AtlasTextures.h"
#include "engine/render/NullRenderer.h"
#include "engine/sprite/SpriteAtlas.h"
#include "engine/ui/AtlasTextureResolver.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSprites.h"

namespace uitest {
namespace {

class RealAtlasTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        ASSERT_TRUE(atlas.Load(std::string(GG_CONTENT_DIR) + "/Atlas/UI"));
        UiSprites::Register("UI", &atlas);
    }
    void TearDown() override {
        UiSprites::Unregister(&atlas);
        UiFixture::TearDown();
    }
    SpriteAtlas atlas;
};

TEST_F(RealAtlasTest, ImagesByPathDrawTheirSpritesWithTheAtlasTexture) {
    const Sprite* coin = atlas.Find("coin");
    const Sprite* panel = atlas.Find("panel_cream");
    ASSERT_NE(coin, nullptr);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->IsSliced());
    GameObject* a = MakeImage("Coin", {0, 0}, {100, 100});
    EXPECT_TRUE(a->GetComponent<Image>()->SetSprite("Atlas/UI/coin"));
    GameObject* b = MakeImage("Panel", {0, 300}, {600, 400});
    auto* img = b->GetComponent<Image>();
    img->SetSprite("UI/panel_cream");
    img->type = ImageType::Sliced;

    NullRenderer renderer;
    AtlasTextures textures(renderer);
    AtlasTextureResolver resolver(textures);
    UiDrawList list;
    UiSystem::BuildDrawList(list, &resolver);
    ASSERT_EQ(list.quads.size(), 1u + 9u);
    const CanvasQuad& q = list.quads[0];
    EXPECT_NE(q.texture, kNoTexture);
    EXPECT_FLOAT_EQ(q.uvMin.x, coin->uv.u0);
    EXPECT_FLOAT_EQ(q.uvMax.y, coin->uv.v0);
    for (size_t i = 1; i < list.quads.size(); ++i) EXPECT_EQ(list.quads[i].texture, q.texture);
    // The lower-left cell of the panel is its border, at the atlas's scale (reference pixels).
    const float k = 100.0f / panel->pixelsPerUnit;
    EXPECT_NEAR(list.quads[1].corners[2].x - list.quads[1].corners[0].x, panel->border.left * k,
                1e-3f);
    EXPECT_NEAR(list.quads[1].corners[2].y - list.quads[1].corners[0].y, panel->border.bottom * k,
                1e-3f);
}

TEST_F(RealAtlasTest, ReloadedAtlasIsFollowedBySpriteName) {
    GameObject* a = MakeImage("Coin", {0, 0}, {100, 100});
    auto* img = a->GetComponent<Image>();
    img->SetSprite("Atlas/UI/coin");
    ASSERT_NE(img->sprite(), nullptr);
    ASSERT_TRUE(atlas.Load(std::string(GG_CONTENT_DIR) + "/Atlas/UI"));
    const Sprite* s = img->sprite();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s, atlas.Find("coin"));
}

}  // namespace
}  // namespace uitest
