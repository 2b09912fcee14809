/*
 * Checks how the clock clamps, scales and rejects its input, and that the random generator is
 * repeatable and keeps to its ranges. Time is static state shared between tests, so its tests
 * reset it at both ends; each Random is an independent object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"

namespace {

using eng::Random;
using eng::Time;

TEST(Time, AdvanceClampsScalesAndCounts) {
    Time::Reset();
    EXPECT_EQ(Time::frameCount(), 0);
    Time::Advance(0.1);
    EXPECT_EQ(Time::frameCount(), 1);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
    // One step is capped at a third of a second for game time, while real time takes it in full:
    // 0.1 + 2.0 = 2.1.
    Time::Advance(2.0);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3);
    EXPECT_NEAR(Time::time(), 0.1 + 1.0 / 3, 1e-6);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 2.1, 1e-12);
    Time::SetTimeScale(0);
    Time::Advance(0.1);
    EXPECT_EQ(Time::deltaTime(), 0);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    // Negative and NaN steps count as zero, so real time stays at 2.1 + 0.1 = 2.2.
    Time::Advance(-1);
    Time::Advance(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(Time::unscaledDeltaTime(), 0);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 2.2, 1e-12);
    Time::Reset();
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST(Time, BadTimeScaleIsRefused) {
    eng::LogCapture log;
    Time::Reset();
    Time::SetTimeScale(2);
    Time::SetTimeScale(-1);
    Time::SetTimeScale(std::numeric_limits<float>::infinity());
    EXPECT_EQ(Time::timeScale(), 2);
    EXPECT_EQ(log.ErrorCount(), 2);
    Time::Reset();
}

TEST(Random, SameSeedSameSequenceOtherSeedOtherSequence) {
    Random a(123), b(123), c(124);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const uint32_t x = a.NextUInt();
        EXPECT_EQ(x, b.NextUInt());
        differs |= x != c.NextUInt();
    }
    EXPECT_TRUE(differs);
    Random zero(0);
    // A zero seed must not leave the generator stuck at zero.
    EXPECT_NE(zero.NextUInt() | zero.NextUInt(), 0u);
}

TEST(Random, IntegerRangeExcludesTheMaximumAndCoversTheRest) {
    Random r(9);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(r.Range(4, 4), 4);
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(r.Range(5, 1), 5);
    // The width of this range does not fit in an int.
    const int big = r.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(big, std::numeric_limits<int>::max());
}

TEST(Random, FloatRangeStaysWithinBothEnds) {
    Random r(5);
    // Each starts at the opposite end, so the draws must move both.
    float lo = 1, hi = 0;
    for (int i = 0; i < 5000; ++i) {
        const float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        const float w = r.Range(2.0f, 3.0f);
        ASSERT_GE(w, 2.0f);
        ASSERT_LE(w, 3.0f);
    }
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
}

}  // namespace
