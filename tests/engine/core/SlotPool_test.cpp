// Generation-checked slot pool: handles go stale on destroy and never reach a later item.
#include "engine/core/SlotPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace eng {
namespace {

TEST(SlotPool, NoneAndForeignHandlesFindNothing) {
    SlotPool<int> pool;
    EXPECT_EQ(pool.Get(kNoSlot), nullptr);
    EXPECT_FALSE(pool.Destroy(kNoSlot));
    EXPECT_EQ(pool.Get(0x00010001u), nullptr);  // slot 1 was never created
    const SlotHandle h = pool.Create(7);
    EXPECT_NE(h, kNoSlot);
    EXPECT_EQ(SlotPool<int>::Index(h), 1u);  // index starts at one so zero stays "none"
    EXPECT_EQ(pool.Get(h + 1), nullptr);     // a slot index past the end
}

TEST(SlotPool, HandleOfDestroyedItemNeverFindsTheNextItemInItsSlot) {
    SlotPool<std::string> pool;
    const SlotHandle first = pool.Create("first");
    ASSERT_TRUE(pool.Destroy(first));
    const SlotHandle second = pool.Create("second");
    EXPECT_EQ(SlotPool<std::string>::Index(second), SlotPool<std::string>::Index(first));
    EXPECT_NE(second, first);
    EXPECT_EQ(pool.Get(first), nullptr);
    EXPECT_FALSE(pool.Destroy(first));  // a stale destroy leaves the new item alone
    ASSERT_NE(pool.Get(second), nullptr);
    EXPECT_EQ(*pool.Get(second), "second");
    EXPECT_EQ(pool.count(), 1u);
}

TEST(SlotPool, SlotWhoseGenerationWouldWrapIsRetired) {
    SlotPool<int> pool;
    SlotHandle h = pool.Create(0);
    const SlotHandle original = h;
    for (int i = 0; i < 0xFFFF; ++i) {
        ASSERT_TRUE(pool.Destroy(h));
        h = pool.Create(i);
        ASSERT_EQ(SlotPool<int>::Index(h), 1u);
    }
    EXPECT_EQ(SlotPool<int>::Generation(h), 0xFFFFu);
    ASSERT_TRUE(pool.Destroy(h));
    const SlotHandle next = pool.Create(1);
    EXPECT_EQ(SlotPool<int>::Index(next), 2u);  // slot 1 is never handed out again
    EXPECT_EQ(pool.Get(original), nullptr);
}

TEST(SlotPool, FreedSlotsAreReusedOldestFirstSoTheyAgeEvenly) {
    SlotPool<int> pool;
    SlotHandle a = pool.Create(1), b = pool.Create(2), c = pool.Create(3);
    pool.Destroy(b);
    pool.Destroy(a);
    pool.Destroy(c);
    EXPECT_EQ(SlotPool<int>::Index(pool.Create(0)), SlotPool<int>::Index(b));
    EXPECT_EQ(SlotPool<int>::Index(pool.Create(0)), SlotPool<int>::Index(a));
    EXPECT_EQ(SlotPool<int>::Index(pool.Create(0)), SlotPool<int>::Index(c));
    // After a peak of 100 items, a churn of one item at a time cycles through all 100 free
    // slots instead of wearing out one of them.
    SlotHandle peak[100];
    for (SlotHandle& h : peak) h = pool.Create(0);
    for (SlotHandle h : peak) pool.Destroy(h);
    uint32_t highest = 0;
    for (int i = 0; i < 3000; ++i) {
        const SlotHandle h = pool.Create(i);
        highest = std::max(highest, SlotPool<int>::Generation(h));
        pool.Destroy(h);
    }
    EXPECT_LE(highest, 40u);
}

TEST(SlotPool, ForEachVisitsLiveItemsAndMayDestroyTheCurrentOne) {
    SlotPool<int> pool;
    SlotHandle handles[5];
    for (int i = 0; i < 5; ++i) handles[i] = pool.Create(i);
    pool.Destroy(handles[1]);
    int sum = 0;
    pool.ForEach([&](SlotHandle h, int& v) {
        sum += v;
        if (v == 2) pool.Destroy(h);
    });
    EXPECT_EQ(sum, 0 + 2 + 3 + 4);
    EXPECT_EQ(pool.count(), 3u);
    pool.Clear();
    EXPECT_EQ(pool.count(), 0u);
    for (SlotHandle h : handles) EXPECT_EQ(pool.Get(h), nullptr);
}

TEST(SlotPool, ReservedPoolCreatesWithoutGrowing) {
    SlotPool<int> pool;
    pool.Reserve(64);
    const uint32_t cap = pool.capacity();
    for (int i = 0; i < 64; ++i) pool.Create(i);
    EXPECT_EQ(pool.capacity(), cap);
}

}  // namespace
}  // namespace eng
