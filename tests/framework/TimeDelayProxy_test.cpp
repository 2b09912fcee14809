/*
 * Tests a single timer record and the action holder it runs. SetData arms the record, m_Update
 * adds elapsed time, and on reaching the set time the action runs once and the record goes idle
 * with its count back at 0; Stop goes idle without running it. The DelayAction tests cover the
 * empty state, moves, and how long captured values live.
 */
#include "framework/TimeDelayProxy.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(TimeDelayProxy, RunsOnceWhenTheCountReachesMaxTime) {
    TimeDelayProxy p;
    int runs = 0;
    p.SetData(0.5f, [&runs] { ++runs; });
    p.m_Update(0.25f);
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(p.IsIdle());
    p.m_Update(0.25f);  // exactly 0.5: reaching the time is enough
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(p.IsIdle());
    EXPECT_EQ(p.curTime, 0.0f);
    // An idle record ignores further steps, so the action cannot run twice.
    p.m_Update(1.0f);
    EXPECT_EQ(runs, 1);
}

TEST(TimeDelayProxy, ZeroTimeRunsOnTheFirstStepNotWhenArmed) {
    TimeDelayProxy p;
    int runs = 0;
    p.SetData(0.0f, [&runs] { ++runs; });
    EXPECT_EQ(runs, 0);
    // Even a step of no length is enough, since a count of 0 has already reached a time of 0.
    p.m_Update(0.0f);
    EXPECT_EQ(runs, 1);
}

TEST(TimeDelayProxy, StopMakesItIdleWithoutRunning) {
    TimeDelayProxy p;
    int runs = 0;
    p.SetData(1.0f, [&runs] { ++runs; });
    // Half the time is counted first, so the check for 0 below shows that Stop resets the count.
    p.m_Update(0.5f);
    p.Stop();
    EXPECT_TRUE(p.IsIdle());
    EXPECT_EQ(p.curTime, 0.0f);
    p.m_Update(5.0f);
    EXPECT_EQ(runs, 0);
}

TEST(TimeDelayProxy, IsBusyWhileItsActionRuns) {
    TimeDelayProxy p;
    // Starts true so that an action that never ran would fail the check below.
    bool idleInside = true;
    p.SetData(0.0f, [&] { idleInside = p.IsIdle(); });
    p.m_Update(0.1f);
    EXPECT_FALSE(idleInside);
    EXPECT_TRUE(p.IsIdle());
}

TEST(TimeDelayProxy, ActionMayStopItsOwnRecordAndStillUseItsCaptures) {
    TimeDelayProxy p;
    std::vector<std::string> seen;
    // Text this long lives on the heap, so a capture destroyed by Stop would leave the action
    // reading freed memory.
    std::string word = "a long text that does not fit a small string buffer";
    p.SetData(0.0f, [&p, &seen, word] {
        p.Stop();
        seen.push_back(word);  // the capture must still be alive after the stop
    });
    p.m_Update(0.0f);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], word);
    EXPECT_TRUE(p.IsIdle());
}

TEST(DelayAction, EmptyAndNullFunctionPointerAreNoAction) {
    DelayAction none;
    EXPECT_FALSE(none);
    none();  // harmless
    void (*fp)() = nullptr;
    DelayAction fromNull(fp);
    EXPECT_FALSE(fromNull);
    TimeDelayProxy p;
    // A record given no action never becomes busy, so it stays free for reuse.
    p.SetData(0.0f, nullptr);
    EXPECT_TRUE(p.IsIdle());
}

TEST(DelayAction, MovingKeepsTheCapturedStateAndDestroysItOnce) {
    auto counter = std::make_shared<int>(0);
    {
        DelayAction a([counter] { ++*counter; });
        EXPECT_EQ(counter.use_count(), 2);
        DelayAction b(std::move(a));
        EXPECT_FALSE(a);
        // Still 2, the local pointer and one capture: the move neither copied the captured state
        // nor left a share behind in a.
        EXPECT_EQ(counter.use_count(), 2);
        b();
        EXPECT_EQ(*counter, 1);
        DelayAction c;
        c = std::move(b);
        c();
        EXPECT_EQ(*counter, 2);
    }
    // A capture that was never destroyed would leave the count at 2.
    EXPECT_EQ(counter.use_count(), 1);
}

}  // namespace
