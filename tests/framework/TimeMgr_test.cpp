/*
 * Checks how clock ticks become time stamps and how stamp arithmetic behaves near the limits of
 * int64_t. StampFromTicks is tested directly with a table of ticks, then GetTimeStamp is read
 * through a FakeClock set as the engine clock. AddSeconds and SecondsBetween stop at the smallest
 * or largest value instead of wrapping.
 */
#include "framework/TimeMgr.h"

#include "engine/platform/Clock.h"
#include "engine/platform/FakeClock.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr int64_t kTick = eng::Clock::kTicksPerSecond;

struct StampCase {
    const char* label;
    int64_t ticks;
    // True asks for whole seconds, false for milliseconds.
    bool seconds;
    int64_t expected;
};

TEST(TimeMgr, StampRoundsToTheNearestUnitAndAnExactHalfToEven) {
    // Inputs are built from kTick so that halves are exact tick counts. An exact half goes to the
    // even neighbour: 0.5 gives 0, 1.5 gives 2 and -1.5 gives -2, while one tick either side of a
    // half goes to the nearer unit. The 4'000 ticks in the plain row must stay below half a
    // millisecond.
    const StampCase cases[] = {
        {"even n + 0.5 s", 1'700'000'000 * kTick + kTick / 2, true, 1'700'000'000},
        {"odd n + 0.5 s", 1'700'000'001 * kTick + kTick / 2, true, 1'700'000'002},
        {"just below half", 1'700'000'001 * kTick + kTick / 2 - 1, true, 1'700'000'001},
        {"just above half", 1'700'000'000 * kTick + kTick / 2 + 1, true, 1'700'000'001},
        {"whole second", 42 * kTick, true, 42},
        {"0.5 s at the epoch", kTick / 2, true, 0},
        {"1.5 s", kTick + kTick / 2, true, 2},
        {"ms: even half", 1'234 * (kTick / 1000) + kTick / 2000, false, 1'234},
        {"ms: odd half", 1'235 * (kTick / 1000) + kTick / 2000, false, 1'236},
        {"ms: plain", 1'700'000'000'123 * (kTick / 1000) + 4'000, false, 1'700'000'000'123},
        {"before 1970: -0.5 s", -kTick / 2, true, 0},
        {"before 1970: -1.5 s", -kTick - kTick / 2, true, -2},
    };
    for (const StampCase& c : cases) {
        EXPECT_EQ(TimeMgr::StampFromTicks(c.ticks, c.seconds), c.expected) << c.label;
    }
}

TEST(TimeMgr, GetTimeStampReadsTheEngineClock) {
    eng::FakeClock clock;
    eng::Clock::SetInstance(&clock);
    // A double holds .5 exactly at this size, so the clock really lands on the tie.
    clock.SetSeconds(1'000'000'000.5);  // even n: stays n
    EXPECT_EQ(TimeMgr::GetTimeStamp(true), 1'000'000'000);
    clock.SetSeconds(1'000'000'001.5);  // odd n: goes up
    EXPECT_EQ(TimeMgr::GetTimeStamp(true), 1'000'000'002);
    // Without an argument the stamp is in milliseconds, so the half second is kept as 500.
    EXPECT_EQ(TimeMgr::GetTimeStamp(), 1'000'000'001'500);
    eng::Clock::SetInstance(nullptr);
}

}  // namespace

namespace {

TEST(TimeMgr, StampArithmeticStopsAtTheEndsOfTheRange) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    EXPECT_EQ(TimeMgr::AddSeconds(1'800'000'000, 300), 1'800'000'300);
    EXPECT_EQ(TimeMgr::AddSeconds(-100, 300), 200);
    // The true sum is 200 past the largest value, and signed overflow is undefined in C++, so the
    // limit has to be tested for before adding.
    EXPECT_EQ(TimeMgr::AddSeconds(kMax - 100, 300), kMax);
    EXPECT_EQ(TimeMgr::AddSeconds(kMin + 100, -300), kMin);
    EXPECT_EQ(TimeMgr::SecondsBetween(1'800'000'000, 1'800'000'060), 60);
    // The result is the second argument minus the first; here that is kMax + 100, which does not
    // fit.
    EXPECT_EQ(TimeMgr::SecondsBetween(-100, kMax), kMax);  // end far ahead, clock before 1970
    EXPECT_EQ(TimeMgr::SecondsBetween(kMax, -100), kMin);  // stamp far ahead of the clock
    EXPECT_EQ(TimeMgr::SecondsBetween(kMin, kMax), kMax);
}

}  // namespace
