#include "framework/ToolMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The three clip queries of an animator, over a fixed clip list.
struct FakeAnimator {
    struct Clip {
        std::string name;
        float length;
    };
    std::vector<Clip> clips;
    int ClipCount() const { return static_cast<int>(clips.size()); }
    const std::string& ClipName(int i) const { return clips[static_cast<size_t>(i)].name; }
    float ClipLength(int i) const { return clips[static_cast<size_t>(i)].length; }
};

TEST(ToolMgrClipTime, SumsTheClipsOfTheNameOrAllClipsWhenTheNameIsEmpty) {
    FakeAnimator anim{{{"cut", 1.5f}, {"cook", 2.0f}, {"cut", 0.25f}}};
    EXPECT_FLOAT_EQ(ToolMgr::GetAnimatorClipTime(&anim, "cut"), 1.75f);
    EXPECT_FLOAT_EQ(ToolMgr::GetAnimatorClipTime(&anim, "cook"), 2.0f);
    EXPECT_FLOAT_EQ(ToolMgr::GetAnimatorClipTime(&anim), 3.75f);
    EXPECT_EQ(ToolMgr::GetAnimatorClipTime(&anim, "bovines grill"), 0.0f);
}

TEST(ToolMgrClipTime, NoClipsOrNoAnimatorIsZero) {
    FakeAnimator empty;
    EXPECT_EQ(ToolMgr::GetAnimatorClipTime(&empty), 0.0f);
    EXPECT_EQ(ToolMgr::GetAnimatorClipTime(static_cast<const FakeAnimator*>(nullptr), "cut"), 0.0f);
}

}  // namespace
