// The toolkit as the game uses it: a window built from a JSON template, cloned into the
// running app's scene under a camera-space canvas, receiving a headless platform's taps
// through the app's frame phases.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/PointerSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/log/Log.h"
#include "engine/physics/ColliderPicker.h"
#include "engine/platform/App.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/res/TemplateLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"

namespace eng {
namespace {

// The interface root: camera and canvas, as a scene would carry them.
constexpr const char* kRoot = R"({
  "name": "UIRoot",
  "children": [
    { "name": "UICamera", "components": [
        { "type": "Camera", "orthographic": true, "orthographicSize": 5, "depth": 10 } ] },
    { "name": "Canvas", "rect": { "sizeDelta": [1080, 1920] },
      "components": [
        { "type": "Canvas", "renderMode": "ScreenSpaceCamera", "worldCamera": "UICamera",
          "planeDistance": 100 },
        { "type": "CanvasScaler", "referenceResolution": [1080, 1920] },
        { "type": "GraphicRaycaster" } ] }
  ]
})";

// A window with a stretched dimmer, a panel and a buy button with a label.
constexpr const char* kWindow = R"({
  "name": "Win_Shop",
  "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
  "components": [ { "type": "CanvasGroup", "alpha": 1 } ],
  "children": [
    { "name": "Root", "rect": { "sizeDelta": [800, 600], "anchoredPosition": [0, 100] },
      "components": [ { "type": "Image", "color": "#F4E9D8", "imageType": "Sliced" } ],
      "children": [
        { "name": "btnBuy",
          "rect": { "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                    "anchoredPosition": [0, 40], "sizeDelta": [300, 120] },
          "components": [ { "type": "Image", "color": "#7FB069" },
                          { "type": "Button", "transition": "Scale", "pressedScale": 0.92 } ],
          "children": [
            { "name": "txtCost", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1],
                                           "sizeDelta": [0, 0] },
              "components": [ { "type": "Text", "text": "1.25K", "fontSize": 40,
                                "alignment": "MiddleCenter", "raycastTarget": false } ] } ] } ] } ]
})";

class Buyer : public Behaviour {
    ENG_OBJECT(Buyer, Behaviour)
public:
    int bought = 0;
    void OnBuy() { ++bought; }
};

TEST(TemplateWindow, ButtonFromATemplateTakesAHeadlessTapThroughTheAppFrame) {
    RegisterUiComponents();
    Input::Reset();
    EventSystem::Instance().Reset();
    ColliderPicker::Instance().Reset();
    AppConfig config;
    config.headless = true;
    auto platform = std::make_unique<HeadlessPlatform>(Vector2{1080, 1920});
    HeadlessPlatform* headless = platform.get();
    App app(config, std::move(platform));
    PointerSystem::Instance().Install(app);

    LogCapture log;
    Scene store(false);
    GameObject* rootT = TemplateLoader::Build(kRoot, "UIRoot", store);
    GameObject* winT = TemplateLoader::Build(kWindow, "Win_Shop", store);
    ASSERT_NE(rootT, nullptr);
    ASSERT_NE(winT, nullptr);
    EXPECT_EQ(log.ErrorCount(), 0) << (log.records().empty() ? "" : log.records()[0].text);

    GameObject* root = app.scene().Instantiate(rootT);
    Transform* canvas = root->transform()->Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(canvas->gameObject()->GetComponent<Canvas>()->worldCamera.Get(), nullptr);
    GameObject* win = app.scene().Instantiate(winT, canvas);
    Transform* btn = win->transform()->Find("Root/btnBuy");
    ASSERT_NE(btn, nullptr);
    auto* button = btn->gameObject()->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    auto* buyer = btn->gameObject()->AddComponent<Buyer>();
    button->onClick.Add(buyer, &Buyer::OnBuy);
    app.Frame();

    // The button: bottom-centre of the 800 x 600 panel (centre (0, 100)), 40 up, 120 high.
    // Its pivot (bottom edge) is at 100 - 300 + 40 = -160 canvas units, 10 / 1920 world
    // units each; its centre at -100: screen (540, 860).
    const auto* rt = btn->As<RectTransform>();
    EXPECT_NEAR(rt->position().y, -160 * 10.0f / 1920, 1e-4f);
    EXPECT_NEAR(rt->position().z, 100, 1e-3f);
    headless->Tap({540, 860});
    app.Frame();
    app.Frame();
    EXPECT_EQ(buyer->bought, 1);
    headless->Tap({540, 1100});  // on the panel, off the button
    app.Frame();
    app.Frame();
    EXPECT_EQ(buyer->bought, 1);
    // A gesture script played through the app's input phase reaches it too.
    ScriptedInput script;
    ASSERT_EQ(script.Parse("wait 1\ntouchtap 540 860\n"), 0);
    PointerSystem::Instance().SetScript(&script);
    for (int i = 0; i < 4; ++i) app.Frame();
    PointerSystem::Instance().SetScript(nullptr);
    EXPECT_EQ(buyer->bought, 2);
    // The label laid out its text through the stand-in engine.
    auto* label = btn->Find("txtCost")->gameObject()->GetComponent<Text>();
    EXPECT_EQ(label->layout().glyphs.size(), 5u);
    PointerSystem::Instance().Uninstall(app);
}

}  // namespace
}  // namespace eng
