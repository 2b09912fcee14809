// The interface toolkit through the GLES renderer: a camera-space canvas with a sprite from
// the UI atlas and a label from the glyph atlas, drawn by the UiDrawSource.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Screenshot.h"
#include "engine/render/UiDrawSource.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/render/text/FontTextEngine.h"
#include "engine/sprite/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/gles/OffscreenWindow.h"

namespace eng {
namespace {

TEST(UiDrawing, SpriteAndLabelDrawWhereTheirRectsAreInTwoCalls) {
    // A quarter of the 1080 x 1920 reference.
    auto window = test::OpenOffscreenWindow(270, 480);
    if (!window) GTEST_SKIP() << "no GLES 3.0 context can be created on this machine";
    auto renderer = GlesRenderer::Create();
    ASSERT_TRUE(renderer);
    SpriteAtlas atlas;
    if (!atlas.Load(std::string(GG_CONTENT_DIR) + "/Atlas/UI"))
        GTEST_SKIP() << "the UI atlas is not built (target atlas_ui)";
    const Sprite* coin = atlas.Find("coin");
    ASSERT_NE(coin, nullptr);

    Screen::SetSize(270, 480);
    Scene scene;
    Scene::SetInstance(&scene);
    FontTextEngine text;
    Text::SetDefaultEngine(&text);
    auto* cam = scene.CreateGameObject("UICamera")->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 5;
    GameObject* canvasGo = scene.CreateGameObject("Canvas", std::make_unique<RectTransform>());
    auto* canvas = canvasGo->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    canvas->planeDistance = 100;
    canvasGo->AddComponent<CanvasScaler>();
    // A 300 x 300 coin 300 units left of the centre, a label on the right (reference units).
    GameObject* img =
        scene.CreateGameObject("Coin", std::make_unique<RectTransform>(), canvasGo->transform());
    img->transform()->As<RectTransform>()->SetSizeDelta({300, 300});
    img->transform()->As<RectTransform>()->SetAnchoredPosition({-300, 0});
    img->AddComponent<Image>()->SetSprite(&atlas, coin);
    GameObject* lbl =
        scene.CreateGameObject("Label", std::make_unique<RectTransform>(), canvasGo->transform());
    lbl->transform()->As<RectTransform>()->SetSizeDelta({400, 200});
    lbl->transform()->As<RectTransform>()->SetAnchoredPosition({250, 0});
    auto* label = lbl->AddComponent<Text>();
    label->SetText("1.25M");
    label->fontSize = 120;
    label->alignment = TextAnchor::MiddleCenter;
    label->SetColor(Color(1, 1, 1));

    UiDrawSource ui(*renderer, &text);
    const int uploadsBefore = renderer->TextureUploads();
    for (int frame = 0; frame < 3; ++frame) {
        renderer->BeginFrame({270, 480});
        ui.Submit(*renderer, {270, 480});
        renderer->EndFrame();
    }
    // The atlas page and the glyph page were uploaded in the first frame, nothing after.
    const int uploadsAfterThree = renderer->TextureUploads();
    renderer->BeginFrame({270, 480});
    ui.Submit(*renderer, {270, 480});
    renderer->EndFrame();
    EXPECT_EQ(renderer->TextureUploads(), uploadsAfterThree);
    EXPECT_GE(uploadsAfterThree - uploadsBefore, 2);
    EXPECT_LE(renderer->Stats().drawCalls, 2);

    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->ReadPixels(px, w, h));
    if (const char* dir = std::getenv("GG_SHOWCASE_DIR"))
        SaveScreenshot(*renderer, std::string(dir) + "/ui_drawing.png");
    auto share = [&](int x0, int y0, int x1, int y1, auto test) {
        int n = 0, hit = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++n) {
                const uint8_t* p = px.data() + (static_cast<size_t>(y) * w + x) * 4;
                hit += test(p[0], p[1], p[2]);
            }
        return double(hit) / n;
    };
    auto gold = [](int r, int g, int b) { return r > 200 && g > 150 && b < 110; };
    auto white = [](int r, int g, int b) { return r > 220 && g > 220 && b > 220; };
    // The coin: centred 75 px left of the screen centre (300 reference units / 4), 75 px wide.
    EXPECT_GT(share(135 - 75 - 25, 240 - 25, 135 - 75 + 25, 240 + 25, gold), 0.3);
    EXPECT_LT(share(135 + 20, 200, 270, 280, gold), 0.02);
    // The label's glyphs on the right of the centre, none on the coin's side.
    EXPECT_GT(share(135 + 10, 225, 135 + 115, 255, white), 0.04);
    EXPECT_LT(share(0, 0, 270, 150, white), 0.001);

    Text::SetDefaultEngine(nullptr);
    Scene::SetInstance(nullptr);
}

}  // namespace
}  // namespace eng
