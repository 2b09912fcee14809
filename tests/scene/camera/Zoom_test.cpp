// Zoom steps the field of view by 2 degrees within 18..40, tweened over a quarter second; a
// pinch steps it every frame the two fingers move or rest (fingers closer than at the pinch's
// start widen the view, as far or farther narrow it); the mouse wheel steps it on desktop.
#include "tests/scene/camera/CameraRig.h"

namespace cameratest {
namespace {

using eng::ScriptedInput;

// Both halves need a fresh rig: the first checks the state right after set-up, the second disturbs
// root and view and then binds again.
TEST_F(CameraRig, BindingARigResetsTheRootAndTheFieldOfView) {
    EXPECT_FLOAT_EQ(camera->fieldOfView, kFov);
    ExpectPos(RootPos(), {0, 0, 0});
    // A zoom still running on the old rig does not overwrite the fresh view later.
    root->SetLocalPosition({3, 0, 3});
    mgr->ChangeOrthSize(true);
    // Three frames leave the quarter-second zoom unfinished, so the new bind meets a tween that is
    // still running.
    Frames(3);
    Bind();
    // A whole zoom's length passes before the check; a surviving tween would have carried the view
    // towards 35 by then.
    Frames(kZoomFrames);
    EXPECT_FLOAT_EQ(camera->fieldOfView, kFov);
    ExpectPos(RootPos(), {0, 0, 0});
}

// One step from a given view: add widens by 2 degrees, otherwise it narrows by 2, and expected is
// the clamped result, so 39 gives 40 rather than 41.
struct StepCase {
    float from;
    bool add;
    float expected;
};

class ZoomStepTest : public CameraRig, public ::testing::WithParamInterface<StepCase> {};

TEST_P(ZoomStepTest, OneStepMovesTheViewTwoDegreesWithinTheLimitsInAQuarterSecond) {
    const StepCase& c = GetParam();
    camera->fieldOfView = c.from;
    mgr->ChangeOrthSize(c.add);
    Frames(7);  // about 0.12 s: under way
    // The cases that start at 40 or 18 and push outwards have no way to go, so there is no halfway
    // state to check.
    if (c.from != c.expected) {
        EXPECT_GT(std::abs(camera->fieldOfView - c.from), 0.0f);
        EXPECT_GT(std::abs(camera->fieldOfView - c.expected), 0.0f);
    }
    Frames(kZoomFrames - 7);
    EXPECT_FLOAT_EQ(camera->fieldOfView, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Steps, ZoomStepTest,
                         ::testing::Values(StepCase{33, true, 35}, StepCase{33, false, 31},
                                           StepCase{39, true, 40}, StepCase{19, false, 18},
                                           StepCase{40, true, 40}, StepCase{18, false, 18}));

// From 33 the view goes 35, 37, 39, 40 and the last two steps press against the limit. Down from
// 40 takes eleven steps to 18, and the twelfth presses again. Each step is left to finish, because
// a new one counts from the current view.
TEST_F(CameraRig, RepeatedStepsStopAtFortyAndEighteenDegrees) {
    for (int i = 0; i < 6; ++i) {
        mgr->ChangeOrthSize(true);
        Frames(kZoomFrames);
    }
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40);
    for (int i = 0; i < 12; ++i) {
        mgr->ChangeOrthSize(false);
        Frames(kZoomFrames);
    }
    EXPECT_FLOAT_EQ(camera->fieldOfView, 18);
}

TEST_F(CameraRig, ANewStepReplacesTheLastOneFromWhereTheViewIsNow) {
    mgr->ChangeOrthSize(true);
    Frames(5);
    const float midway = camera->fieldOfView;
    // The first zoom must be strictly under way, or the final value could not tell a step from the
    // current view from one that starts at 33 or 35.
    ASSERT_GT(midway, kFov);
    ASSERT_LT(midway, kFov + 2);
    mgr->ChangeOrthSize(true);
    Frames(kZoomFrames);
    EXPECT_FLOAT_EQ(camera->fieldOfView, midway + 2);
}

struct PinchCase {
    const char* name;
    float fromDistance, toDistance;
    float expected;  // one step: the pinch has exactly one frame with both fingers moving
};

class PinchTest : public CameraRig, public ::testing::WithParamInterface<PinchCase> {};

TEST_P(PinchTest, EachFrameOfAPinchStepsTheViewByItsSpreadSinceThePinchBegan) {
    const PinchCase& c = GetParam();
    ScriptedInput pinch;
    pinch.Pinch({540, 960}, c.fromDistance, c.toDistance, 1);
    Play(pinch);
    Frames(kZoomFrames);
    EXPECT_FLOAT_EQ(camera->fieldOfView, c.expected);
}

// Starting at 33, the one step narrows to 31 or widens to 35. The 300 to 300 case pins the tie: an
// unchanged distance counts as narrowing.
INSTANTIATE_TEST_SUITE_P(Pinches, PinchTest,
                         ::testing::Values(PinchCase{"Spread", 200, 400, 31},
                                           PinchCase{"Squeeze", 400, 200, 35},
                                           PinchCase{"SameDistanceNarrows", 300, 300, 31}),
                         [](const auto& info) { return std::string(info.param.name); });

// The pinch is long because each frame's step replaces the one before, which has run for just a
// moment. The squeeze then starts from the 18 that the spread left, and has to cross the whole
// range.
TEST_F(CameraRig, ALongPinchStopsAtTheLimits) {
    ScriptedInput spread;
    spread.Pinch({540, 960}, 200, 900, 120);
    Play(spread);
    Frames(kZoomFrames);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 18);
    ScriptedInput squeeze;
    squeeze.Pinch({540, 960}, 900, 200, 120);
    Play(squeeze);
    Frames(kZoomFrames);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40);
}

TEST_F(CameraRig, OneFingerNeverZooms) {
    ScriptedInput drag;
    drag.Drag({540, 960}, {600, 1000}, 10, eng::PointerKind::Finger, 10);
    Play(drag);
    // Lets a zoom started as late as the last frame of the drag show itself.
    Frames(kZoomFrames);
    EXPECT_FLOAT_EQ(camera->fieldOfView, kFov);
}

// Negative notches widen and positive ones narrow. Zero leaves the view alone, unlike a pinch at
// rest, which narrows it.
struct WheelCase {
    const char* name;
    float notches;
    float expected;
};

class WheelTest : public CameraRig, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(WheelTest, TheWheelStepsTheView) {
    Wheel(GetParam().notches);
    Frames(kZoomFrames);
    EXPECT_FLOAT_EQ(camera->fieldOfView, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Notches, WheelTest,
                         ::testing::Values(WheelCase{"TowardsTheUserWidens", -1, 35},
                                           WheelCase{"AwayNarrows", 1, 31},
                                           WheelCase{"StillDoesNothing", 0, kFov}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraRig, TheWheelOverTheInterfaceDoesNotZoom) {
    AddInterfaceBar();
    MoveMouse({540, 150});
    // Makes sure the bar really lies under the pointer; otherwise an unchanged view would say
    // nothing about the interface blocking the wheel.
    ASSERT_TRUE(eng::EventSystem::Instance().IsPointerOverGameObject());
    Wheel(-1);
    Frames(kZoomFrames);
    EXPECT_FLOAT_EQ(camera->fieldOfView, kFov);
    // The same notch away from the bar does zoom, which shows that the bar, not a dead wheel, held
    // the view before.
    MoveMouse({540, 960});
    Wheel(-1);
    Frames(kZoomFrames);
    EXPECT_FLOAT_EQ(camera->fieldOfView, kFov + 2);
}

}  // namespace
}  // namespace cameratest
