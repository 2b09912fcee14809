// The controllers shipped in content/anim load without complaint and play the way the
// windows and stations that use them expect.
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "tests/engine/anim/AnimFixture.h"

namespace eng {
namespace {

// Uses the shipped content in place of the test data. The cache is cleared before and after, so
// controllers do not pass between tests that use different content roots.
class ContentControllers : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetContentRoot(GG_CONTENT_DIR);
        AnimatorController::ClearCache();
        go = scene.CreateGameObject("worldMask");
        anim = go->AddComponent<Animator>();
    }
    void TearDown() override { AnimatorController::ClearCache(); }
    void Run(float seconds) {
        // 1/64 s is exact in binary, so t gathers no rounding error. The time is rounded up to
        // whole steps: 0.3 s takes 20 steps, or 0.3125 s, while 0.5 s is exactly 32.
        for (float t = 0; t < seconds; t += 1.0f / 64.0f) anim->Advance(1.0f / 64.0f);
    }
    Scene scene;
    GameObject* go = nullptr;
    Animator* anim = nullptr;
};

TEST_F(ContentControllers, EveryShippedControllerLoadsWithoutAWarning) {
    LogCapture capture;
    for (const char* path : {"anim/WorldMask", "anim/MsgTip", "anim/Grill"})
        EXPECT_NE(AnimatorController::Load(path), nullptr) << path;
    // Counts all captured records, so a log line about anything other than a warning fails the
    // test as well.
    EXPECT_EQ(capture.records().size(), 0u);
}

TEST_F(ContentControllers, WorldMaskCoversOnCloseAndUncoversOnOpen) {
    anim->SetController("anim/WorldMask");
    const float cover = anim->ClipLength("worldMaskUI_appear");
    EXPECT_FLOAT_EQ(cover, 1.0f);
    anim->Rebind();
    // Rebind has already posed the mask at scale 0, before any Advance, so it cannot flash at full
    // size.
    EXPECT_EQ(go->transform()->localScale().x, 0.0f);
    anim->SetTrigger("Close");
    // The extra 0.05 s carries the animator past the clip's end, where the move to Covered takes
    // place.
    Run(cover + 0.05f);
    EXPECT_EQ(anim->currentStateName(), "Covered");
    EXPECT_EQ(go->transform()->localScale(), Vector3(1, 1, 1));
    anim->SetTrigger("Open");
    Run(cover + 0.05f);
    EXPECT_EQ(anim->currentStateName(), "Hidden");
    EXPECT_EQ(go->transform()->localScale().x, 0.0f);
}

TEST_F(ContentControllers, MessageTipPopsInAndShrinksAwayWithinItsHalfSecondClose) {
    anim->SetController("anim/MsgTip");
    Run(0.3f);
    EXPECT_EQ(anim->currentStateName(), "Shown");
    EXPECT_EQ(go->transform()->localScale().x, 1.0f);
    anim->SetTrigger("Close");
    // Exactly 0.5 s with no margin: the tip must have vanished by then.
    Run(0.5f);
    EXPECT_EQ(go->transform()->localScale().x, 0.0f);
}

TEST_F(ContentControllers, GrillAppearsForItsClipLengthAndReactsToEveryCut) {
    anim->SetController("anim/Grill");
    EXPECT_FLOAT_EQ(anim->ClipLength("bovines grill"), 0.6f);
    // 0.7 s outlasts the 0.6 s appearance, so the grill has settled in Idle before the first cut.
    Run(0.7f);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    anim->SetTrigger("Cut");
    anim->Advance(0.1f);
    EXPECT_EQ(anim->currentStateName(), "Cut");
    anim->SetTrigger("Cut");  // a second cut restarts the squash
    // A zero step lets the trigger act without moving the clip, so the restarted squash is seen at
    // its very beginning.
    anim->Advance(0.0f);
    EXPECT_NEAR(anim->normalizedTime(), 0.0f, 1e-6f);
    Run(0.4f);
    EXPECT_EQ(anim->currentStateName(), "Idle");
}

}  // namespace
}  // namespace eng
