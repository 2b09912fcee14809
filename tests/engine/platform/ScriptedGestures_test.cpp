// Gestures scripted on the headless platform reach the game through the app's input phase:
// a pinch becomes two touches with their phases and the fingers' spread, a drag scrolls a
// scroll view.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/PointerSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/ColliderPicker.h"
#include "engine/platform/App.h"
#include "engine/platform/EngineSystems.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace eng {
namespace {

// Runs an App on a headless platform with all engine systems installed, so a gesture passes
// through the same frame phases as real input. Tests queue a gesture, then call Frame() and look
// at Input or the interface after each step.
class GestureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These are shared by the whole process, so touches or presses left by an earlier test
        // would otherwise show up in this one.
        Input::Reset();
        EventSystem::Instance().Reset();
        ColliderPicker::Instance().Reset();
        AppConfig config;
        config.headless = true;
        config.seed = 1;
        auto platform = std::make_unique<HeadlessPlatform>(Vector2{1080, 1920});
        // Taken before the move, because the App owns the platform afterwards. The pointer is good
        // only as long as app lives.
        headless = platform.get();
        app = std::make_unique<App>(config, std::move(platform));
        InstallEngineSystems(*app);
    }
    void TearDown() override {
        // A script set by a test is a local of its body and is gone by now, so the pointer to it
        // is cleared first.
        PointerSystem::Instance().SetScript(nullptr);
        // Uninstalling needs a living App, so it comes before the reset.
        UninstallEngineSystems(*app);
        app.reset();
        Input::Reset();
        EventSystem::Instance().Reset();
    }
    // The distance between touches 0 and 1 this frame (-1 unless both are down).
    static float Spread() {
        const Touch* a = Input::FindTouch(0);
        const Touch* b = Input::FindTouch(1);
        if (!a || !b) return -1.0f;
        return glm::length(a->position - b->position);
    }
    std::unique_ptr<App> app;
    HeadlessPlatform* headless = nullptr;
};

TEST_F(GestureTest, PinchIsTwoTouchesSpreadingFromTheirStartToTheirEndDistance) {
    headless->Pinch({540, 960}, 200, 600, 4);
    app->Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::FindTouch(0)->phase, TouchPhase::Began);
    EXPECT_EQ(Input::FindTouch(1)->phase, TouchPhase::Began);
    EXPECT_NEAR(Spread(), 200, 1e-3);
    // Centred on the pinch point.
    EXPECT_NEAR((Input::FindTouch(0)->position.x + Input::FindTouch(1)->position.x) / 2, 540, 1e-3);
    // The first frame only presses, at distance 200. The remaining 400 is split over 4 steps, so
    // each later frame adds 100.
    const float spreads[] = {300, 400, 500, 600};
    for (float s : spreads) {
        app->Frame();
        ASSERT_EQ(Input::touchCount(), 2);
        EXPECT_EQ(Input::FindTouch(0)->phase, TouchPhase::Moved);
        EXPECT_NEAR(Spread(), s, 1e-3);
    }
    // The release takes a frame of its own after the last move. Ended touches can still be found
    // during that frame and are gone in the next.
    app->Frame();
    EXPECT_EQ(Input::FindTouch(0)->phase, TouchPhase::Ended);
    EXPECT_EQ(Input::FindTouch(1)->phase, TouchPhase::Ended);
    app->Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(GestureTest, PinchFromAGestureScriptReachesTheTouchesThroughTheApp) {
    ScriptedInput script;
    // The numbers are the centre, the start and end distances and the steps, so the spread should
    // go 600, 400, 200.
    ASSERT_EQ(script.Parse("pinch 540 960 600 200 2\n"), 0);
    PointerSystem::Instance().SetScript(&script);
    float first = -1, last = -1;
    int framesWithTwo = 0;
    for (int i = 0; i < 6; ++i) {
        app->Frame();
        if (Input::touchCount() == 2 && Spread() > 0) {
            // A negative value means that no spread has been seen yet, so first is set once while
            // last follows every frame.
            if (first < 0) first = Spread();
            last = Spread();
            ++framesWithTwo;
        }
    }
    // Two steps and the press make three frames. It is a lower bound because the release frame can
    // still list both touches.
    EXPECT_GE(framesWithTwo, 3);
    EXPECT_NEAR(first, 600, 1e-3);
    EXPECT_NEAR(last, 200, 1e-3);
    EXPECT_EQ(Input::touchCount(), 0);
}

// A 900 x 1200 scroll view over a 3000-unit list on a full-screen overlay canvas.
struct ScrollFixture {
    // The objects belong to the scene and stay there when this struct goes out of scope; scroll
    // and content only point at them.
    explicit ScrollFixture(Scene& scene) {
        GameObject* canvasGo = scene.CreateGameObject("Canvas", std::make_unique<RectTransform>());
        canvasGo->AddComponent<Canvas>();
        canvasGo->AddComponent<GraphicRaycaster>();
        GameObject* view = scene.CreateGameObject("Scroll", std::make_unique<RectTransform>(),
                                                  canvasGo->transform());
        view->transform()->As<RectTransform>()->SetSizeDelta({900, 1200});
        view->AddComponent<Image>();
        scroll = view->AddComponent<ScrollRect>();
        GameObject* list =
            scene.CreateGameObject("List", std::make_unique<RectTransform>(), view->transform());
        content = list->transform()->As<RectTransform>();
        // Anchored along the view's top edge with the pivot at the list's own top, so an anchored
        // y of 0 shows the start of the list and y grows by the distance scrolled.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 3000});
        content->SetAnchoredPosition({0, 0});
        scroll->content = content;
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(GestureTest, DragOnTheHeadlessPlatformScrollsAScrollView) {
    // Both passes use the same App and scene, so the second also shows that the first left no
    // pointer state that disturbs it.
    for (bool asTouch : {false, true}) {
        SCOPED_TRACE(asTouch ? "finger" : "mouse");
        ScrollFixture f(app->scene());
        app->Frame();
        ASSERT_NEAR(f.scroll->verticalNormalizedPosition(), 1.0f, 1e-4);
        // Up 400 pixels over 20 frames, then a rest so the release does not fling.
        headless->Drag({540, 700}, {540, 1100}, 20, asTouch);
        for (int i = 0; i < 21; ++i) app->Frame();
        // The list follows the pointer from where it went down: 400 units up (1 unit a pixel).
        EXPECT_NEAR(f.content->anchoredPosition().y, 400.0f, 1.0f);
        EXPECT_LT(f.scroll->verticalNormalizedPosition(), 1.0f);
        for (int i = 0; i < 120; ++i) app->Frame();
        // Inside its bounds once it has settled.
        const float y = f.content->anchoredPosition().y;
        // The list must not spring back from 400, and it cannot pass 1800, the 3000 of the list
        // less the 1200 of the view.
        EXPECT_GE(y, 399.0f);
        EXPECT_LE(y, 3000.0f - 1200.0f);
        // Hides this pass's whole canvas, the view's parent. It stays in the scene and would
        // otherwise cover the same screen area as the next pass's canvas.
        f.scroll->gameObject()->transform()->parent()->gameObject()->SetActive(false);
    }
}

}  // namespace
}  // namespace eng
