// When the camera listens: never to a drag that began on the interface, never while the window
// layer blocks it, never without a rig; and what it tells others about its camera.
#include <cmath>

#include "tests/scene/camera/CameraRig.h"

namespace cameratest {
namespace {

using eng::ScriptedInput;

TEST_F(CameraRig, ADragThatStartsOnTheInterfaceNeverPans) {
    AddInterfaceBar();
    bool pressedOnUi = false;
    ScriptedInput s;
    s.Drag({540, 150}, {100, 1500}, 8, eng::PointerKind::Mouse, 3);
    Play(s, [&] {
        if (eng::Input::GetMouseButtonDown(0))
            pressedOnUi = eng::EventSystem::Instance().IsPointerOverGameObject();
    });
    ASSERT_TRUE(pressedOnUi);
    ExpectPos(RootPos(), {0, 0, 0});
}

TEST_F(CameraRig, ADragThatStartsOffTheInterfacePansOnOverIt) {
    AddInterfaceBar();
    ScriptedInput s;
    s.Drag({540, 400}, {540, 184}, 4);  // ends over the bar
    Play(s);
    ExpectPos(RootPos(), {0, 0, 2});
}

struct Blocker {
    bool on = true;
    bool IsOn() const { return on; }
};

TEST_F(CameraRig, WhileTheWindowLayerBlocksTheCameraNothingReacts) {
    Blocker blocker;
    mgr->SetInputBlocker({&blocker, &Blocker::IsOn});
    EXPECT_TRUE(mgr->IsInputBlocked());
    ScriptedInput s;
    s.Drag({540, 960}, {100, 200}, 6).Pinch({540, 960}, 200, 800, 6);
    Play(s);
    Wheel(1);
    Frames(kZoomFrames);
    ExpectPos(RootPos(), {0, 0, 0});
    EXPECT_FLOAT_EQ(camera->fieldOfView, kFov);

    blocker.on = false;
    EXPECT_FALSE(mgr->IsInputBlocked());
    Wheel(1);
    Frames(kZoomFrames);
    EXPECT_FLOAT_EQ(camera->fieldOfView, kFov - 2);
}

TEST_F(CameraRig, ADragHeldWhileABlockComesAndGoesPansOnWithoutAJump) {
    Blocker blocker;
    blocker.on = false;
    mgr->SetInputBlocker({&blocker, &Blocker::IsOn});
    ScriptedInput s;
    s.Press({540, 960}).MoveTo({324, 960}, 4);  // 2 units: root x = 2
    eng::PointerSystem::Instance().SetScript(&s);
    while (!s.done()) app->Frame();
    ExpectPos(RootPos(), {2, 0, 0});
    blocker.on = true;  // a tip opens while the finger is down
    s.MoveTo({900, 300}, 4);
    while (!s.done()) app->Frame();
    ExpectPos(RootPos(), {2, 0, 0});
    blocker.on = false;  // and closes: the drag goes on from where the finger rests
    s.MoveTo({900, 300}, 1).MoveTo({792, 300}, 2).Release();
    while (!s.done()) app->Frame();
    eng::PointerSystem::Instance().SetScript(nullptr);
    ExpectPos(RootPos(), {3, 0, 0});
}

TEST_F(CameraRig, APinchHeldThroughABlockTakesItsBaselineWhenTheBlockLifts) {
    // Two fingers go down 900 apart while blocked and rest; the block lifts; they close to 700
    // apart. Measured from where they were when input came back, that is a squeeze: the view
    // widens.
    Blocker blocker;
    mgr->SetInputBlocker({&blocker, &Blocker::IsOn});
    auto touch = [&](eng::PlatformEventType type, int id, float x) {
        eng::PlatformEvent e;
        e.type = type;
        e.id = id;
        e.x = x;
        e.y = 960;
        headless->Enqueue(e);
    };
    touch(eng::PlatformEventType::TouchBegan, 0, 90);
    touch(eng::PlatformEventType::TouchBegan, 1, 990);
    Frames(3);
    blocker.on = false;
    Frames(1);
    touch(eng::PlatformEventType::TouchMoved, 0, 190);
    touch(eng::PlatformEventType::TouchMoved, 1, 890);
    Frames(5);
    ASSERT_EQ(eng::Input::touchCount(), 2);
    touch(eng::PlatformEventType::TouchEnded, 0, 190);
    touch(eng::PlatformEventType::TouchEnded, 1, 890);
    Frames(kZoomFrames);
    EXPECT_GT(camera->fieldOfView, kFov);
}

TEST_F(CameraRig, AnEmptyBlockerNeverBlocks) {
    mgr->SetInputBlocker({});
    EXPECT_FALSE(mgr->IsInputBlocked());
    ScriptedInput s;
    s.Drag({540, 960}, {324, 960}, 4);
    Play(s);
    ExpectPos(RootPos(), {2, 0, 0});
}

TEST_F(CameraRig, WithoutARigEveryOperationIsHarmless) {
    mgr->SetCamera(nullptr, nullptr, kMin, kMax);
    ScriptedInput s;
    s.Drag({540, 960}, {100, 200}, 4).Pinch({540, 960}, 200, 800, 4);
    Play(s);
    Wheel(1);
    mgr->SetTarget({1, 0, 1});
    mgr->ChangeOrthSize(true);
    Frames(kGlideFrames);
    EXPECT_FALSE(mgr->IsGliding());
    ExpectPos(RootPos(), {0, 0, 0});
    EXPECT_FLOAT_EQ(camera->fieldOfView, kFov);
    ExpectPos(mgr->GetCameraForward(), {0, 0, 1});
    Vector2 screen{-1, -1};
    EXPECT_FALSE(mgr->WorldToScreen({0, 0, 0}, screen));
}

TEST_F(CameraRig, ADestroyedRigCountsAsNone) {
    eng::Destroy(world);
    Frames(1);
    ScriptedInput s;
    s.Drag({540, 960}, {100, 200}, 4).Pinch({540, 960}, 200, 800, 4);
    Play(s);
    mgr->SetTarget({1, 0, 1});
    Frames(kGlideFrames);
    ExpectPos(mgr->GetCameraForward(), {0, 0, 1});
}

TEST_F(CameraRig, CameraForwardIsTheRigCamerasLookingDirection) {
    // Pitched 45 degrees down, looking along +z.
    const float s = std::sqrt(0.5f);
    ExpectPos(mgr->GetCameraForward(), {0, -s, s});
}

TEST_F(CameraRig, WorldToScreenFollowsThePan) {
    // The camera, 10 up and 10 back and pitched 45 degrees down, looks at the floor's origin:
    // the screen's centre.
    Vector2 screen{-1, -1};
    ASSERT_TRUE(mgr->WorldToScreen({0, 0, 0}, screen));
    EXPECT_NEAR(screen.x, 540, 0.01);
    EXPECT_NEAR(screen.y, 960, 0.01);
    // Panned 2 units along x, that point is now the floor point under the screen's centre.
    ScriptedInput drag;
    drag.Drag({540, 960}, {324, 960}, 4);
    Play(drag);
    ASSERT_TRUE(mgr->WorldToScreen({2, 0, 0}, screen));
    EXPECT_NEAR(screen.x, 540, 0.01);
    EXPECT_NEAR(screen.y, 960, 0.01);
    // Behind the camera.
    EXPECT_FALSE(mgr->WorldToScreen({2, 20, -20}, screen));
}

}  // namespace
}  // namespace cameratest
