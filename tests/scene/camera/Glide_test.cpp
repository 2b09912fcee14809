// SetTarget glides the root to a point clamped to the pan limits in half a second; input does
// nothing while it runs, and a drag held through it pans on from where the glide left the root.
#include "tests/scene/camera/CameraRig.h"

namespace cameratest {
namespace {

using eng::ScriptedInput;

struct GlideCase {
    const char* name;
    Vector3 target;
    Vector3 expected;
};

class GlideTest : public CameraRig, public ::testing::WithParamInterface<GlideCase> {};

TEST_P(GlideTest, GlideReachesItsClampedTargetWithinHalfASecond) {
    const GlideCase& c = GetParam();
    mgr->SetTarget(c.target);
    Frames(15);  // a quarter second: on the way
    EXPECT_TRUE(mgr->IsGliding());
    EXPECT_GT(glm::length(RootPos() - c.expected), 1e-3f);
    EXPECT_GT(glm::length(RootPos()), 1e-3f);
    Frames(kGlideFrames - 15);
    EXPECT_FALSE(mgr->IsGliding());
    ExpectPos(RootPos(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, GlideTest,
    ::testing::Values(GlideCase{"Inside", {2, 0, 3}, {2, 0, 3}},
                      GlideCase{"PastTheUpperLimits", {20, 0.5f, 30}, {5, 0.5f, 7}},
                      GlideCase{"PastTheLowerLimits", {-9, 0, -9}, {-5, 0, -3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraRig, GlideTargetIsAWorldPointTakenIntoTheRigsSpace) {
    // The world placed at (10, 0, 20): the station at world (12, 0, 23) is (2, 0, 3) beside the
    // rig's root.
    world->transform()->SetPosition({10, 0, 20});
    mgr->SetTarget({12, 0, 23});
    Frames(kGlideFrames);
    ExpectPos(RootPos(), {2, 0, 3});
}

TEST_F(CameraRig, DragsPinchesAndTheWheelDuringAGlideDoNothing) {
    mgr->SetTarget({2, 0, 3});
    ScriptedInput input;
    input.Drag({540, 960}, {100, 200}, 6).Pinch({540, 960}, 200, 800, 6);
    Play(input);
    Wheel(-1);
    ASSERT_TRUE(mgr->IsGliding());
    Frames(kGlideFrames);
    ExpectPos(RootPos(), {2, 0, 3});
    EXPECT_FLOAT_EQ(camera->fieldOfView, kFov);
}

TEST_F(CameraRig, InputWorksAgainOnceTheGlideHasEnded) {
    mgr->SetTarget({2, 0, 3});
    Frames(kGlideFrames);
    ScriptedInput drag;
    drag.Drag({540, 960}, {648, 852}, 4);
    Play(drag);
    ExpectPos(RootPos(), {1, 0, 4});
}

TEST_F(CameraRig, ADragHeldThroughAGlidePansFromWhereTheGlideLeftTheRoot) {
    // Pressed and moved during the glide, held past its end, then moved 108 pixels right and
    // 108 down: the root moves 1 unit from the glide's target, without a jump.
    mgr->SetTarget({2, 0, 3});
    ScriptedInput s;
    s.Press({300, 300}).MoveTo({540, 960}, 5).MoveTo({540, 960}, kGlideFrames);
    eng::PointerSystem::Instance().SetScript(&s);
    while (!s.done()) app->Frame();
    ASSERT_FALSE(mgr->IsGliding());
    ExpectPos(RootPos(), {2, 0, 3});
    s.MoveTo({648, 852}, 4).Release();
    while (!s.done()) app->Frame();
    eng::PointerSystem::Instance().SetScript(nullptr);
    ExpectPos(RootPos(), {1, 0, 4});
}

TEST_F(CameraRig, ANewGlideReplacesARunningOne) {
    mgr->SetTarget({5, 0, 7});
    Frames(10);
    mgr->SetTarget({-2, 0, 1});
    Frames(kGlideFrames);
    EXPECT_FALSE(mgr->IsGliding());
    ExpectPos(RootPos(), {-2, 0, 1});
}

TEST_F(CameraRig, BindingANewWorldStopsTheOldGlide) {
    mgr->SetTarget({5, 0, 7});
    Frames(10);
    Bind();
    EXPECT_FALSE(mgr->IsGliding());
    Frames(kGlideFrames);
    ExpectPos(RootPos(), {0, 0, 0});
    ScriptedInput drag;
    drag.Drag({540, 960}, {324, 960}, 4);
    Play(drag);
    ExpectPos(RootPos(), {2, 0, 0});
}

}  // namespace
}  // namespace cameratest
