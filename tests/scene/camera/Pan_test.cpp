// Dragging one finger or the mouse pans the camera root against the drag, measured from where
// the drag began, inside the pan limits in x and z.
#include <algorithm>
#include <cmath>

#include "tests/scene/camera/CameraRig.h"

namespace cameratest {
namespace {

using eng::Input;
using eng::PointerKind;
using eng::ScriptedInput;

constexpr float kSpeed = 10.0f / 1080.0f;  // (max.x - min.x) / screen width

struct DragCase {
    const char* name;
    PointerKind kind;
    Vector2 from, to;
    Vector3 expected;  // root after the drag, from the rig's numbers
};

class PanTest : public CameraRig, public ::testing::WithParamInterface<DragCase> {};

TEST_P(PanTest, RootFollowsTheDragFromItsStartPointEveryFrame) {
    const DragCase& c = GetParam();
    ScriptedInput drag;
    drag.Drag(c.from, c.to, 6, c.kind, 2);
    int heldFrames = 0;
    Play(drag, [&] {
        if (!Input::GetMouseButton(0)) return;
        ++heldFrames;
        // The floor follows the pointer: x against screen x, z against screen y, always
        // from the press point and the root's place at the press.
        const Vector2 moved = (Vector2(Input::mousePosition()) - c.from) * kSpeed;
        ExpectPos(RootPos(),
                  {std::clamp(-moved.x, kMin.x, kMax.x), 0, std::clamp(-moved.y, kMin.z, kMax.z)});
    });
    EXPECT_GE(heldFrames, 7);
    ExpectPos(RootPos(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, PanTest,
    ::testing::Values(
        DragCase{"MouseLeftAndUp", PointerKind::Mouse, {540, 960}, {324, 1176}, {2, 0, -2}},
        DragCase{"FingerLeftAndUp", PointerKind::Finger, {540, 960}, {324, 1176}, {2, 0, -2}},
        DragCase{"MouseRightAndDown", PointerKind::Mouse, {200, 900}, {308, 684}, {-1, 0, 2}},
        DragCase{"PastTheLowerCorner", PointerKind::Mouse, {0, 0}, {1080, 1920}, {-5, 0, -3}},
        DragCase{"PastTheUpperCorner", PointerKind::Finger, {1080, 1920}, {0, 0}, {5, 0, 7}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraRig, DragAcrossTheFullScreenWidthPansTheWholeRangeBetweenTheLimits) {
    ScriptedInput toMin;
    toMin.Drag({540, 960}, {1080, 960}, 5);
    Play(toMin);
    ExpectPos(RootPos(), {kMin.x, 0, 0});
    ScriptedInput across;
    across.Drag({1080, 960}, {0, 960}, 10);
    Play(across);
    ExpectPos(RootPos(), {kMax.x, 0, 0});
}

TEST_F(CameraRig, ANewDragStartsFromWhereTheLastOneLeftTheRoot) {
    ScriptedInput twice;
    twice.Drag({540, 960}, {324, 744}, 4).Wait(2).Drag({800, 1400}, {584, 1184}, 4);
    Play(twice);
    ExpectPos(RootPos(), {4, 0, 4});
}

TEST_F(CameraRig, DraggingBackAfterHittingALimitReturnsAsFarAsThePointerDoes) {
    // Held past the limit and back: measured from the press, not from the clamped place.
    ScriptedInput s;
    s.Press({540, 960}).MoveTo({1080, 960}, 4).MoveTo({432, 960}, 4).Release();
    Play(s);
    ExpectPos(RootPos(), {1, 0, 0});
}

TEST_F(CameraRig, PanKeepsTheRootsHeight) {
    mgr->SetTarget({0, 1.5f, 0});
    Frames(kGlideFrames);
    ScriptedInput drag;
    drag.Drag({540, 960}, {324, 960}, 4);
    Play(drag);
    ExpectPos(RootPos(), {2, 1.5f, 0});
}

TEST_F(CameraRig, ADragLongerThanOneWorldUnitCallsTheDragHintOnEachSuchFrame) {
    int calls = 0;
    struct Counter {
        int* n;
        void Hit() { ++*n; }
    } counter{&calls};
    mgr->SetDragHint({&counter, &Counter::Hit});

    ScriptedInput shortDrag;
    shortDrag.Drag({540, 960}, {590, 1000}, 4, PointerKind::Mouse, 3);  // under 108 pixels
    Play(shortDrag);
    EXPECT_EQ(calls, 0);

    ScriptedInput longDrag;
    const Vector2 from{540, 960};
    longDrag.Drag(from, {840, 960}, 3, PointerKind::Mouse, 2);
    int framesBeyond = 0;
    Play(longDrag, [&] {
        const float offset = glm::length(Vector2(Input::mousePosition()) - from) * kSpeed;
        if (Input::GetMouseButton(0) && offset > 1.0f) ++framesBeyond;
    });
    EXPECT_GE(framesBeyond, 3);
    EXPECT_EQ(calls, framesBeyond);
}

TEST_F(CameraRig, ReversedLimitsAreLoggedAndPanTheRectangleTheySpan) {
    eng::LogCapture log;
    mgr->SetCamera(root, camera, kMax, kMin);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "pan limits reversed"), 1);
    ScriptedInput s;
    s.Drag({540, 960}, {1080, 1920}, 5).Drag({1080, 1920}, {0, 0}, 5);
    Vector3 lo{1e9f}, hi{-1e9f};
    Play(s, [&] {
        lo = glm::min(lo, RootPos());
        hi = glm::max(hi, RootPos());
    });
    ExpectPos(lo, {kMin.x, 0, kMin.z});
    ExpectPos(hi, {kMax.x, 0, kMax.z});
}

}  // namespace
}  // namespace cameratest
