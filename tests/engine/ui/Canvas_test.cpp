// Canvas geometry: where the camera-space, overlay and world canvases put their units, the
// scaler's factor, draw order between canvases and what the draw list carries.
#include <cmath>

#include "UiFixture.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiDrawList.h"

namespace uitest {
namespace {

using CanvasTest = UiFixture;

TEST_F(CanvasTest, CameraSpaceCanvasUnitsLandOnTheInterfaceCameraPlane) {
    // Orthographic size 5 shows 10 world units over 1920 canvas units, at distance 100.
    GameObject* go = MakeRect("Marker", {768, 0}, {10, 10});
    UiSystem::UpdateCanvases();
    // One canvas unit is 10 / 1920 of a world unit here, so the marker at 768 lands 768 x 10 /
    // 1920 = 4 world units to the right of the camera's axis.
    const Vector3 p = go->transform()->position();
    EXPECT_NEAR(p.x, 4.0f, 1e-4f);
    EXPECT_NEAR(p.y, 0.0f, 1e-4f);
    EXPECT_NEAR(p.z, 100.0f, 1e-3f);
    // Going back through the camera checks the same placement in pixels: at 1080 x 1920 one canvas
    // unit is one pixel, counted from the screen centre (540, 960). The marker ends up past the
    // right edge at 1308, which does no harm because the projection does not clamp.
    const Vector3 s = uiCamera->WorldToScreenPoint(p);
    EXPECT_NEAR(s.x, 540 + 768, 1e-2f);
    EXPECT_NEAR(s.y, 960, 1e-2f);
}

// Both ratios are equal here, 540 / 1080 = 960 / 1920 = 0.5, so the width/height match cannot
// influence the result. The canvas then measures 540 / 0.5 by 960 / 0.5 units, which is the
// reference size again.
TEST_F(CanvasTest, RootCanvasMeasuresTheReferenceResolutionAtAnyScreenOfThatShape) {
    Screen::SetSize(540, 960);
    UiSystem::UpdateCanvases();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    EXPECT_EQ(Rt(canvasGo)->size(), Vector2(1080, 1920));
}

// A match of 0 takes the width ratio alone and 1 the height ratio alone; the expected factors are
// relative to a 1080 x 1920 reference.
struct ScalerCase {
    int width, height;
    float match;
    float expected;
};
// Geometric blend of the width and height ratios.
const ScalerCase kScalerCases[] = {
    {1080, 1920, 0.0f, 1.0f},      {2160, 3840, 0.5f, 2.0f},        {2160, 1920, 0.0f, 2.0f},
    {2160, 1920, 1.0f, 1.0f},      {2160, 1920, 0.5f, 1.41421356f}, {720, 1920, 1.0f, 1.0f},
    {720, 1920, 0.0f, 0.6666667f},
};

// Needs no scene or canvas, since ComputeScaleFactor works from the size passed in and the
// scaler's own fields. The case of 2160 x 1920 at match 0.5 tells the geometric blend from a plain
// average: the ratios 2 and 1 give sqrt(2 x 1) = 1.414, not 1.5.
TEST(CanvasScalerRule, ScaleFactorBlendsWidthAndHeightRatios) {
    eng::CanvasScaler s;
    for (const ScalerCase& c : kScalerCases) {
        s.matchWidthOrHeight = c.match;
        EXPECT_NEAR(s.ComputeScaleFactor(c.width, c.height), c.expected, 1e-5f)
            << c.width << "x" << c.height << " match " << c.match;
    }
}

// World positions on an overlay canvas are screen pixels. With a factor of 0.5 the centre is (270,
// 480), and the offset (100, -200) shrinks to (50, -100).
TEST_F(CanvasTest, OverlayCanvasUnitsAreScreenPixelsOverTheScaleFactor) {
    Screen::SetSize(540, 960);
    GameObject* overlay = MakeCanvas("Overlay", RenderMode::ScreenSpaceOverlay);
    GameObject* go = MakeRect("Marker", {100, -200}, {10, 10}, overlay);
    UiSystem::UpdateCanvases();
    const Vector3 p = go->transform()->position();
    EXPECT_FLOAT_EQ(p.x, 270 + 50);
    EXPECT_FLOAT_EQ(p.y, 480 - 100);
}

// The nested canvas is created after Top yet must come before it, because it is placed right
// behind its parent and not by creation order. Top comes later through its sorting order of 5.
TEST_F(CanvasTest, LaterSortingOrderDrawsLaterAndNestedCanvasesFollowTheirParent) {
    GameObject* top = MakeCanvas("Top", RenderMode::ScreenSpaceCamera, uiCamera);
    top->GetComponent<Canvas>()->sortingOrder = 5;
    GameObject* nestedGo = MakeRect("Nested", {0, 0}, {10, 10});
    Canvas* nested = nestedGo->AddComponent<Canvas>();
    GameObject* overlay = MakeCanvas("Overlay", RenderMode::ScreenSpaceOverlay);
    overlay->GetComponent<Canvas>()->sortingOrder = -100;
    UiSystem::UpdateCanvases();
    const auto& order = UiSystem::canvasesInDrawOrder();
    // Stops the test here if the count is off, since the lines below index the list.
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], canvas);
    EXPECT_EQ(order[1], nested);
    EXPECT_EQ(order[2], top->GetComponent<Canvas>());
    // Overlays draw over every camera canvas whatever their order.
    EXPECT_EQ(order[3], overlay->GetComponent<Canvas>());
}

// Corner 0 is the lower left and corner 2 the upper right, both measured from the canvas centre.
// Back spans -100 to 100 by -50 to 50; Front, 20 wide and centred at x = 50, starts at 40. Back is
// the earlier sibling, so its quad comes first and lies underneath.
TEST_F(CanvasTest, DrawListHasOneBatchPerCanvasWithQuadsInCanvasUnits) {
    GameObject* back = MakeImage("Back", {0, 0}, {200, 100});
    back->GetComponent<Image>()->SetColor({1, 0, 0, 1});
    MakeImage("Front", {50, 0}, {20, 20});
    UiDrawList list;
    UiSystem::BuildDrawList(list, nullptr);
    ASSERT_EQ(list.batches.size(), 1u);
    const auto quads = list.QuadsOf(list.batches[0]);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_NEAR(quads[0].corners[0].x, -100, 1e-3f);
    EXPECT_NEAR(quads[0].corners[0].y, -50, 1e-3f);
    EXPECT_NEAR(quads[0].corners[2].x, 100, 1e-3f);
    EXPECT_NEAR(quads[0].corners[2].y, 50, 1e-3f);
    EXPECT_EQ(quads[0].color, Color(1, 0, 0, 1));
    EXPECT_NEAR(quads[1].corners[0].x, 40, 1e-3f);
    EXPECT_NEAR(quads[1].corners[0].y, -10, 1e-3f);
    EXPECT_EQ(list.batches[0].desc.space, CanvasSpace::Screen);
    // The batch matrix takes canvas units to clip space: the canvas's top edge is y = 1.
    const Vector4 top = list.batches[0].desc.transform * Vector4(0, 960, 0, 1);
    // Dividing by w keeps the check valid for any projection; 960 is half the canvas height of
    // 1920.
    EXPECT_NEAR(top.y / top.w, 1.0f, 1e-4f);
    EXPECT_NEAR(top.x / top.w, 0.0f, 1e-4f);
}

// The panels have no graphic of their own, so the image gives the only quad. Its alpha is its own
// 0.8 times both groups, 0.5 x 0.5 = 0.25, which makes 0.2.
TEST_F(CanvasTest, GroupAlphaMultipliesDownTheTree) {
    GameObject* panel = MakeRect("Panel", {0, 0}, {100, 100});
    panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    GameObject* inner = MakeRect("Inner", {0, 0}, {50, 50}, panel);
    inner->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    GameObject* img = MakeImage("Img", {0, 0}, {10, 10}, inner);
    img->GetComponent<Image>()->SetColor({1, 1, 1, 0.8f});
    UiDrawList list;
    UiSystem::BuildDrawList(list, nullptr);
    ASSERT_EQ(list.quads.size(), 1u);
    EXPECT_FLOAT_EQ(list.quads[0].color.a, 0.8f * 0.25f);
}

// Covers both ways to hide a graphic: switching off its whole object (A) and disabling just the
// component (B). Only C is left to draw.
TEST_F(CanvasTest, InactiveAndDisabledGraphicsAreNotDrawn) {
    GameObject* a = MakeImage("A", {0, 0}, {10, 10});
    GameObject* b = MakeImage("B", {0, 0}, {10, 10});
    MakeImage("C", {0, 0}, {10, 10});
    a->SetActive(false);
    b->GetComponent<Image>()->SetEnabled(false);
    UiDrawList list;
    UiSystem::BuildDrawList(list, nullptr);
    EXPECT_EQ(list.quads.size(), 1u);
}

TEST_F(CanvasTest, TextOnAWorldCanvasIsRasterisedForItsSizeOnScreen) {
    GameObject* camGo = scene.CreateGameObject("WorldCamera");
    Camera* world = camGo->AddComponent<Camera>();
    world->fieldOfView = 90;  // at distance 10 the view is 20 world units high: 96 px each
    GameObject* panel = MakeCanvas("Panel", RenderMode::WorldSpace, world);
    panel->transform()->SetLocalPosition({0, 0, 10});
    panel->transform()->SetLocalScale({0.05f, 0.05f, 0.05f});  // 4.8 px per canvas unit
    UiSystem::UpdateCanvases();
    // 4.8 px rounded to quarter octaves: log2 4.8 = 2.26 -> 9 quarters.
    EXPECT_NEAR(panel->GetComponent<Canvas>()->textPixelScale(), std::exp2(9.0f / 4), 1e-4f);
    // At 10.2 the view is 20.4 units high, which gives about 4.71 px per canvas unit. Four times
    // its log2 is 8.94, which still rounds to 9 quarters, so text keeps its raster size.
    panel->transform()->SetLocalPosition({0, 0, 10.2f});  // a small move keeps the step
    UiSystem::UpdateCanvases();
    EXPECT_NEAR(panel->GetComponent<Canvas>()->textPixelScale(), std::exp2(9.0f / 4), 1e-4f);
    Screen::SetSize(540, 960);
    UiSystem::UpdateCanvases();
    // This reads the fixture's camera canvas, not the panel: on the half-size screen its units are
    // 0.5 px, and log2 0.5 = -1 is already a whole step, so rounding leaves it exact.
    EXPECT_FLOAT_EQ(canvas->textPixelScale(), 0.5f);
}

TEST_F(CanvasTest, CameraSpaceCanvasWithoutCameraFallsBackToOverlayWithALogLine) {
    // Capturing starts before the canvas exists, so the line is counted whenever it is written.
    // The second update below proves that it is not repeated on each pass.
    LogCapture log;
    GameObject* go = MakeCanvas("Lost", RenderMode::ScreenSpaceCamera, nullptr);
    UiSystem::UpdateCanvases();
    UiSystem::UpdateCanvases();
    EXPECT_EQ(go->GetComponent<Canvas>()->effectiveRenderMode(), RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(log.Count("without a camera"), 1);
}

}  // namespace
// The root is remembered between calls; every change that gives a nested canvas another root
// must be seen at once, and its mode and camera follow the new root.
TEST_F(CanvasTest, NestedCanvasFollowsItsRootWhenMovedOrWhenACanvasAboveTurnsOff) {
    GameObject* overlayGo = MakeCanvas("Overlay", RenderMode::ScreenSpaceOverlay);
    Canvas* overlay = overlayGo->GetComponent<Canvas>();
    GameObject* nestedGo = MakeRect("Nested", {0, 0}, {10, 10});
    Canvas* nested = nestedGo->AddComponent<Canvas>();
    // No UpdateCanvases call stands between the changes and the checks in this test: the root has
    // to be right as soon as it is asked for.
    EXPECT_EQ(nested->rootCanvas(), canvas);
    EXPECT_FALSE(nested->isRootCanvas());
    EXPECT_EQ(nested->effectiveRenderMode(), RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(nested->eventCamera(), uiCamera);

    nestedGo->transform()->SetParent(overlayGo->transform(), false);
    EXPECT_EQ(nested->rootCanvas(), overlay);
    EXPECT_EQ(nested->effectiveRenderMode(), RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(nested->eventCamera(), nullptr);

    // A disabled canvas does not count as a root, so the nested one becomes its own root until the
    // overlay is enabled again.
    overlay->SetEnabled(false);
    EXPECT_EQ(nested->rootCanvas(), nested);
    EXPECT_TRUE(nested->isRootCanvas());
    overlay->SetEnabled(true);
    EXPECT_EQ(nested->rootCanvas(), overlay);

    // A canvas in between stays nested: the topmost live canvas is the root.
    nestedGo->transform()->SetParent(canvasGo->transform(), false);
    EXPECT_EQ(nested->rootCanvas(), canvas);
    nestedGo->transform()->SetParent(overlayGo->transform(), false);
    GameObject* mid = MakeRect("Mid", {0, 0}, {10, 10});
    mid->transform()->SetParent(overlayGo->transform(), false);
    nestedGo->transform()->SetParent(mid->transform(), false);
    EXPECT_EQ(nested->rootCanvas(), overlay);
    mid->AddComponent<Canvas>();
    EXPECT_EQ(nested->rootCanvas(), overlay) << "the topmost canvas is the root";
    // Destroys only the Canvas component. The object and its children stay, so Mid's canvas is now
    // the topmost one above the nested canvas.
    scene.DestroyImmediate(overlay);
    EXPECT_EQ(nested->rootCanvas(), mid->GetComponent<Canvas>());
}

}  // namespace uitest
