#include <gtest/gtest.h>

#include "tests/model/EconomyFixture.h"

namespace {

using econ::EconomyFixture;
using Income = EconomyFixture;

double Estimate() {
    return BattleMgr::Instance().secondIncome;
}

TEST_F(Income, WorldWithoutAnUnlockedLineEstimatesNothing) {
    Boot();
    BattleMgr::Instance().CheckSecondIncome();
    EXPECT_EQ(Estimate(), 0);
}

TEST_F(Income, OneLineWithOnePointAndNoUpgradesEarnsATenthOfGainOverTime) {
    // One point covers the one customer and the one worker every world starts with.
    Boot();
    coins().SetCoin(100);
    Line(100, 1).Upgrade();  // gain 20 per 2 s; the unlock message recomputes the estimate
    EXPECT_DOUBLE_EQ(Estimate(), 20.0 / 2 / 10);
}

TEST_F(Income, CustomerUpgradeWithOnePointLowersTheEstimateAndMoreLinesRaiseIt) {
    Boot();
    coins().SetCoin(1000);
    Line(100, 1).Upgrade();
    const double before = Estimate();
    Upgrade(100, 1).Upgrade();  // one more customer: one point for two customers
    EXPECT_DOUBLE_EQ(Estimate(), 10.0 * 0.5 / 10);
    EXPECT_LT(Estimate(), before);
    Upgrade(100, 2).Upgrade();  // one more worker too
    EXPECT_DOUBLE_EQ(Estimate(), 10.0 * 0.5 * 0.5 / 10);
    Line(100, 2).Upgrade();  // two points; line 2 earns 200 per 4 s
    EXPECT_DOUBLE_EQ(Estimate(), (10.0 + 50.0) / 10);
}

TEST_F(Income, UpgradesWithZeroProfitLeaveTheCounts) {
    Boot();
    coins().SetCoin(1000);
    Line(100, 1).Upgrade();
    const double before = Estimate();
    Upgrade(100, 9).Upgrade();  // Customer with Profit 0
    EXPECT_DOUBLE_EQ(Estimate(), before);
}

TEST_F(Income, EstimateFollowsLevelsAndWorldChanges) {
    Boot();
    coins().SetCoin(1e6);
    Line(100, 1).Upgrade();
    Line(100, 1).Upgrade();  // level 2: gain 22
    EXPECT_DOUBLE_EQ(Estimate(), 22.0 / 2 / 10);
    WorldMgr::Instance().GetWorldInfo(101)->Unlock();
    EXPECT_EQ(Estimate(), 0);
}

}  // namespace
