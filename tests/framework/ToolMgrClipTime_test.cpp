/*
 * Checks that GetAnimatorClipTime adds up the lengths of the clips with a given name, or of all
 * clips when no name is given. The function is a template, so FakeAnimator can stand in with just
 * the three clip queries and test the sums without a scene. The last test repeats the check on the
 * engine's own Animator.
 */
#include "framework/ToolMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace {

// The three clip queries of an animator, over a fixed clip list.
struct FakeAnimator {
    struct Clip {
        std::string name;
        float length;
    };
    std::vector<Clip> clips;
    int ClipCount() const { return static_cast<int>(clips.size()); }
    // There is no range check, so the index must lie between 0 and ClipCount() - 1.
    const std::string& ClipName(int i) const { return clips[static_cast<size_t>(i)].name; }
    float ClipLength(int i) const { return clips[static_cast<size_t>(i)].length; }
};

TEST(ToolMgrClipTime, SumsTheClipsOfTheNameOrAllClipsWhenTheNameIsEmpty) {
    FakeAnimator anim{{{"cut", 1.5f}, {"cook", 2.0f}, {"cut", 0.25f}}};
    // Both clips named "cut" count: 1.5 + 0.25 = 1.75.
    EXPECT_FLOAT_EQ(ToolMgr::GetAnimatorClipTime(&anim, "cut"), 1.75f);
    EXPECT_FLOAT_EQ(ToolMgr::GetAnimatorClipTime(&anim, "cook"), 2.0f);
    EXPECT_FLOAT_EQ(ToolMgr::GetAnimatorClipTime(&anim), 3.75f);
    // A name that matches no clip gives 0, not an error.
    EXPECT_EQ(ToolMgr::GetAnimatorClipTime(&anim, "bovines grill"), 0.0f);
}

TEST(ToolMgrClipTime, NoClipsOrNoAnimatorIsZero) {
    FakeAnimator empty;
    EXPECT_EQ(ToolMgr::GetAnimatorClipTime(&empty), 0.0f);
    // The cast gives the template a type to deduce, which a bare nullptr could not.
    EXPECT_EQ(ToolMgr::GetAnimatorClipTime(static_cast<const FakeAnimator*>(nullptr), "cut"), 0.0f);
}

// The engine's animator answers from its controller's clips: what the mask window's cover
// time and the grill's fx delay are read from.
TEST(ToolMgrClipTime, TheEnginesAnimatorIsMeasuredFromItsControllersClips) {
    eng::Scene scene;
    auto* anim = scene.CreateGameObject("worldMask")->AddComponent<eng::Animator>();
    // Only "idle" is used by a state, yet the other clips count too: the time comes from the clip
    // list, not from the states. The repeated name gives 0.75 + 0.5 = 1.25, and all three give
    // 3.25.
    anim->SetController(eng::AnimatorController::Parse(R"({
        "clips": [ { "name": "worldMaskUI_appear", "length": 0.75 },
                   { "name": "idle", "length": 2.0 },
                   { "name": "worldMaskUI_appear", "length": 0.5 } ],
        "states": [ { "name": "Idle", "clip": "idle" } ],
        "defaultState": "Idle" })",
                                                       "mask"));
    EXPECT_FLOAT_EQ(ToolMgr::GetAnimatorClipTime(anim, "worldMaskUI_appear"), 1.25f);
    EXPECT_FLOAT_EQ(ToolMgr::GetAnimatorClipTime(anim), 3.25f);
    EXPECT_EQ(ToolMgr::GetAnimatorClipTime(anim, "bovines grill"), 0.0f);
    EXPECT_EQ(ToolMgr::GetAnimatorClipTime(static_cast<const eng::Animator*>(nullptr), "cut"),
              0.0f);
}

}  // namespace
