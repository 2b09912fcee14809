// Once warm, the camera's frames allocate nothing: drags, pinches, the wheel, zoom steps and
// glides included.
#include "tests/scene/camera/CameraRig.h"
#include "tests/support/AllocationCounter.h"

namespace cameratest {
namespace {

using eng::ScriptedInput;

TEST_F(CameraRig, CameraFramesAllocateNothingOnceWarm) {
    ScriptedInput round;
    round.Drag({540, 960}, {200, 1500}, 20, eng::PointerKind::Mouse, 5)
        .Drag({200, 1500}, {900, 300}, 20, eng::PointerKind::Finger, 5)
        .Pinch({540, 960}, 200, 700, 30)
        .Pinch({540, 960}, 700, 200, 30)
        .Wait(5);
    auto playRound = [&] {
        round.Rewind();
        Play(round);
        Wheel(-1);
        Wheel(1);
        mgr->SetTarget({3, 0, 5});
        Frames(kGlideFrames);
        mgr->SetTarget({-3, 0, -1});
        Frames(kGlideFrames);
    };
    playRound();  // warm-up
    gg::test::AllocationScope allocations;
    playRound();
    EXPECT_EQ(allocations.count(), 0);
    // The round did pan, zoom and glide.
    ExpectPos(RootPos(), {-3, 0, -1});
}

}  // namespace
}  // namespace cameratest
