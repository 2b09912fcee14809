// Steady-state writes, reads and periodic commits of existing keys make no operator new call.
// SQLite's own malloc (its page cache and statement memory) is not counted here.
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/engine/store/StoreTestUtil.h"
#include "tests/support/AllocationCounter.h"

namespace {

TEST(KeyValueStoreAllocations, SteadyStateWritesReadsAndCommitsAllocateNothing) {
    storetest::TempDir dir;
    eng::KeyValueStore s;
    ASSERT_TRUE(s.Open(dir.File("save.db")));
    s.SetCommitInterval(0.05);
    char key[32];
    char text[64];
    for (int k = 0; k < 50; ++k) {
        std::snprintf(key, sizeof key, "100_%d_LV", k);
        s.SetInt(key, 0);
    }
    s.SetFloat("volume", 0.0f);
    s.SetString("Coin", "123456789012345678901234567890");
    ASSERT_TRUE(s.Flush());
    s.Tick(0.0);

    gg::test::AllocationScope allocations;
    long sum = 0;
    for (int frame = 1; frame <= 600; ++frame) {
        std::snprintf(key, sizeof key, "100_%d_LV", frame % 50);
        s.SetInt(key, frame);
        s.SetFloat("volume", static_cast<float>(frame) * 0.25f);
        // Coin texts of changing length, never longer than the first one.
        std::snprintf(text, sizeof text, "%d.5", frame * 977);
        s.SetString("Coin", text);
        sum += s.GetInt(key) + static_cast<long>(s.GetStringView("Coin").size());
        s.Tick(frame / 60.0);  // commits every few frames
    }
    EXPECT_EQ(allocations.newCount(), 0);
    EXPECT_GT(sum, 0);
    // The loop did commit: the file holds a Coin text from late in the run.
    auto onDisk = storetest::OnDisk(dir.File("save.db"), "Coin");
    ASSERT_TRUE(onDisk.has_value());
    EXPECT_NE(*onDisk, "2:123456789012345678901234567890");
}

}  // namespace
