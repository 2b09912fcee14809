// The target index: every place filed under a key is found through it, replaced or removed
// places are not, and the open-addressed key table keeps finding keys after removals in the
// middle of a probe run.
#include "engine/tween/TweenTargetIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "tests/support/AllocationCounter.h"

namespace eng {
namespace {

const void* Key(uintptr_t i) {
    return reinterpret_cast<const void*>((i + 1) * 16);
}

std::vector<SlotHandle> Filed(const TweenTargetIndex& index, const void* key) {
    std::vector<SlotHandle> out;
    index.ForEach(key, [&](SlotHandle h) { out.push_back(h); });
    std::sort(out.begin(), out.end());
    return out;
}

TEST(TweenTargetIndex, PlacesAreFoundUnderTheirKeyUntilReplacedOrRemoved) {
    TweenTargetIndex index;
    index.Reserve(8);
    index.Set(1, 0, Key(1), 101);
    index.Set(2, 0, Key(1), 102);
    index.Set(2, 1, Key(2), 102);
    index.Set(3, 2, Key(1), 103);
    EXPECT_EQ(Filed(index, Key(1)), (std::vector<SlotHandle>{101, 102, 103}));
    EXPECT_EQ(Filed(index, Key(2)), (std::vector<SlotHandle>{102}));
    EXPECT_TRUE(Filed(index, Key(3)).empty());
    EXPECT_TRUE(Filed(index, nullptr).empty());
    index.Set(2, 0, Key(3), 102);  // replaced: leaves Key(1)
    EXPECT_EQ(Filed(index, Key(1)), (std::vector<SlotHandle>{101, 103}));
    EXPECT_EQ(Filed(index, Key(3)), (std::vector<SlotHandle>{102}));
    index.Remove(2);
    EXPECT_TRUE(Filed(index, Key(2)).empty());
    EXPECT_TRUE(Filed(index, Key(3)).empty());
    index.Set(1, 0, nullptr, 101);
    index.Remove(3);
    EXPECT_TRUE(Filed(index, Key(1)).empty());
    EXPECT_EQ(index.keyCount(), 0u);
}

TEST(TweenTargetIndex, KeysSurviveRemovalsOfOthersInTheirProbeRun) {
    // Many keys in a small table crowd into shared probe runs; removing every third one
    // must leave each of the others findable.
    TweenTargetIndex index;
    constexpr uint32_t kSlots = 300;
    for (uint32_t s = 1; s <= kSlots; ++s) index.Set(s, 0, Key(s), s);
    for (uint32_t s = 1; s <= kSlots; s += 3) index.Remove(s);
    for (uint32_t s = 1; s <= kSlots; ++s) {
        const std::vector<SlotHandle> found = Filed(index, Key(s));
        if (s % 3 == 1)
            EXPECT_TRUE(found.empty()) << s;
        else
            EXPECT_EQ(found, std::vector<SlotHandle>{s}) << s;
    }
    EXPECT_EQ(index.keyCount(), kSlots - 100);
    for (uint32_t s = 1; s <= kSlots; s += 3) index.Set(s, 1, Key(s), s);
    for (uint32_t s = 1; s <= kSlots; ++s) EXPECT_EQ(Filed(index, Key(s)).size(), 1u) << s;
}

TEST(TweenTargetIndex, ReservedIndexFilesAndRemovesWithoutAllocating) {
    TweenTargetIndex index;
    index.Reserve(256);
    gg::test::AllocationScope allocations;
    for (int round = 0; round < 4; ++round) {
        for (uint32_t s = 1; s <= 256; ++s) {
            index.Set(s, 0, Key(s % 64), s);
            index.Set(s, 2, Key(1000 + s % 128), s);
        }
        for (uint32_t s = 1; s <= 256; ++s) index.Remove(s);
    }
    EXPECT_EQ(allocations.count(), 0);
}

}  // namespace
}  // namespace eng
