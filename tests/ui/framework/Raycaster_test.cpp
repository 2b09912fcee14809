// The layer canvases' hit tester: one graphic per canvas, the topmost, through its camera.
#include "tests/ui/framework/WindowFixture.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/ZunGraphicRaycaster.h"

namespace wintest {
namespace {

// The fixture works on the Normal layer's own canvas and hit tester rather than on ones built for
// the test, so SetUp must first have some window created. Images are added straight under that
// canvas, and pointers are cast at it in screen pixels.
class Raycaster : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        PlainWindow::Instance();  // builds the interface root
        ASSERT_NE(Layer(WindowType::Normal), nullptr);
        layer = Layer(WindowType::Normal)->gameObject();
        hitTester = layer->GetComponent<ZunGraphicRaycaster>();
        ASSERT_NE(hitTester, nullptr);
    }
    // Each image becomes the last child of the layer, so one made later is drawn over one made
    // earlier. The tests rely on this order to decide which image is on top.
    eng::Image* MakeImage(const char* name, eng::Vector2 pos, eng::Vector2 size) {
        eng::GameObject* go = app->scene().CreateGameObject(
            name, std::make_unique<eng::RectTransform>(), layer->transform());
        auto* rt = go->transform()->As<eng::RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return go->AddComponent<eng::Image>();
    }
    // Canvases are brought up to date first, because a test may have just added, hidden or resized
    // an image without running a frame.
    std::vector<eng::RaycastResult> Hits(eng::Vector2 screen) {
        eng::Canvas::ForceUpdateCanvases();
        std::vector<eng::RaycastResult> out;
        hitTester->Raycast(screen, out);
        return out;
    }

    eng::GameObject* layer = nullptr;
    ZunGraphicRaycaster* hitTester = nullptr;
};

TEST_F(Raycaster, OnlyTheTopmostGraphicUnderThePointerIsReported) {
    eng::Image* below = MakeImage("below", {0, 0}, {400, 400});
    eng::Image* above = MakeImage("above", {100, 0}, {400, 400});
    // Both lie under (640, 960); the later one is drawn on top.
    std::vector<eng::RaycastResult> all;
    eng::Canvas::ForceUpdateCanvases();
    // Switched off for one cast to prove that both images really lie under the point. With the
    // flag back on, a single hit then comes from the topmost rule and not from a miss.
    hitTester->GraphicRaycaster::topmostOnly = false;
    hitTester->Raycast({640, 960}, all);
    hitTester->topmostOnly = true;
    EXPECT_EQ(all.size(), 2u);
    auto hits = Hits({640, 960});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].graphic, above);
    // Where only the lower one lies, it is the one.
    hits = Hits({360, 960});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].graphic, below);
}

TEST_F(Raycaster, GraphicsThatTakeNoHitsAreLookedPast) {
    eng::Image* below = MakeImage("below", {0, 0}, {400, 400});
    eng::Image* label = MakeImage("label", {0, 0}, {400, 400});
    label->SetRaycastTarget(false);
    auto hits = Hits({540, 960});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].graphic, below);
    // With the lower image inactive only the label is left under the pointer, and it must not be
    // reported as a fallback.
    below->gameObject()->SetActive(false);
    EXPECT_TRUE(Hits({540, 960}).empty());
}

TEST_F(Raycaster, PointersOffTheScreenHitNothing) {
    // Centred on (540, 960), the image reaches from -1460 to 2540 across and from -1040 to 2960
    // up. Both outside points lie within it, so only the screen bounds can reject them.
    MakeImage("everywhere", {0, 0}, {4000, 4000});
    EXPECT_EQ(Hits({540, 960}).size(), 1u);
    EXPECT_TRUE(Hits({-5, 960}).empty());
    EXPECT_TRUE(Hits({540, 1925}).empty());
}

TEST_F(Raycaster, WithoutATargetCameraTheCanvasCameraIsTakenAndKept) {
    eng::Camera* canvasCamera = layer->GetComponent<eng::Canvas>()->eventCamera();
    ASSERT_NE(canvasCamera, nullptr);
    hitTester->TargetCamera = nullptr;
    // Asking for the camera is what fills the empty TargetCamera, so this call has to come before
    // the check of the field.
    EXPECT_EQ(hitTester->eventCamera(), canvasCamera);
    EXPECT_EQ(hitTester->TargetCamera.Get(), canvasCamera);
    // A camera set on it is the one pointers are mapped through.
    eng::GameObject* other = app->scene().CreateGameObject("OtherCamera");
    auto* cam = other->AddComponent<eng::Camera>();
    hitTester->TargetCamera = cam;
    EXPECT_EQ(hitTester->eventCamera(), cam);
}

}  // namespace
}  // namespace wintest
