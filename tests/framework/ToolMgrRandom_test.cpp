/*
 * Checks the integer draws of ToolMgr: Range leaves the upper bound out and RangeWithMax includes
 * it. Both draw from eng::Random::Shared(), so seeding that generator makes a test repeatable.
 */
#include "framework/ToolMgr.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace {

TEST(ToolMgrRandom, RangeExcludesTheUpperBoundAndRangeWithMaxIncludesIt) {
    // With a fixed seed, whether 3000 draws reach every value is the same on each run.
    eng::Random::Shared().InitState(12345);
    std::set<int> range, withMax;
    for (int i = 0; i < 3000; ++i) {
        int r = ToolMgr::Instance().Range(2, 12);
        int m = ToolMgr::Instance().RangeWithMax(2, 12);
        ASSERT_GE(r, 2);
        ASSERT_LT(r, 12);
        ASSERT_GE(m, 2);
        ASSERT_LE(m, 12);
        range.insert(r);
        withMax.insert(m);
    }
    EXPECT_EQ(range.size(), 10u);    // 2..11, every value reached
    EXPECT_EQ(withMax.size(), 11u);  // 2..12
    EXPECT_EQ(withMax.count(12), 1u);
    EXPECT_EQ(range.count(12), 0u);
}

TEST(ToolMgrRandom, EmptyAndExtremeRangesStayInBounds) {
    EXPECT_EQ(ToolMgr::Instance().Range(5, 5), 5);
    EXPECT_EQ(ToolMgr::Instance().RangeWithMax(5, 5), 5);
    // A maximum below the minimum gives the minimum.
    EXPECT_EQ(ToolMgr::Instance().RangeWithMax(5, 4), 5);
    for (int i = 0; i < 200; ++i) {
        // Adding 1 to INT_MAX to include the bound would overflow an int, so this range needs
        // wider arithmetic.
        EXPECT_GE(ToolMgr::Instance().RangeWithMax(INT_MAX - 1, INT_MAX), INT_MAX - 1);
    }
}

TEST(ToolMgrRandom, SameSeedRepeatsTheSequence) {
    eng::Random::Shared().InitState(99);
    int a[8];
    for (int& v : a) v = ToolMgr::Instance().RangeWithMax(0, 1000);
    eng::Random::Shared().InitState(99);
    for (int v : a) EXPECT_EQ(ToolMgr::Instance().RangeWithMax(0, 1000), v);
}

}  // namespace
