/*
 * Checks the product lines of a world: what a level earns and costs, which messages a purchase
 * sends, and how groups are built from the table. Gain and time are cached per line, so an upgrade
 * bought for the world reaches a line when a refresh message recomputes it. SetLv puts a line at a
 * level without paying, while Upgrade pays and announces. Two derived fixtures replace the product
 * table so that faulty or unordered rows reach the group building in Boot.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "tests/model/EconomyFixture.h"

namespace {

using econ::EconomyFixture;
using Production = EconomyFixture;

TEST_F(Production, GainFollowsTheGrowthStepsAndTheDoublingAtEachLevelStep) {
    // BaseCost 10, GainMul 1.1, level steps 10 and 25, no upgrades. Level 7 grows 15 by the
    // single-precision 1.1 to slightly above 16.5, which becomes 17, not the even 16.
    struct Case {
        int level;
        double gain;
    };
    // The base is rounded to a whole number after each level and then doubled: 10, 11, 12, 13, 14,
    // 15, 17 makes 34 at level 7. Level 10 has grown to 23 and doubles once more for the step it
    // reaches, 23 * 2 * 2 = 92; level 25 has reached both steps, 98 * 2 * 2 * 2 = 784.
    const Case cases[] = {{0, 20}, {1, 20}, {2, 22},  {3, 24},
                          {7, 34}, {9, 42}, {10, 92}, {25, 784}};
    for (const Case& c : cases) {
        SavedLevel("100_1_LV", c.level);
        Restart();
        EXPECT_EQ(Line(100, 1).GetGain(), c.gain) << "level " << c.level;
    }
}

TEST(ProductionGain, LevelsZeroAndOneTakeNeitherTheGrowthNorALevelStepAtOne) {
    // Level steps 1, 2 and 3: a step at level 1 must not double the gain of a line that was
    // only just unlocked (or is still locked); from level 2 on the steps count.
    struct Case {
        int level;
        double gain;
    };
    const std::vector<int> steps = {1, 2, 3};
    // From level 2 on, the step at level 1 counts too: 2.5 * 1.5 = 3.75 becomes 4, and doubling it
    // once for the basic gain and twice for steps 1 and 2 gives 32. By level 7 the base has run
    // through 4, 6, 9, 14, 21 and 32, and with three steps 32 * 16 = 512.
    const Case cases[] = {{0, 5}, {1, 5}, {2, 32}, {7, 512}};
    for (const Case& c : cases) {
        EXPECT_EQ(ProductionInfo::GainFor(2.5, 1.5f, steps, c.level), c.gain)
            << "level " << c.level;
    }
}

TEST_F(Production, UnlockAndUpgradePricesFollowGrindRateAndCostMul) {
    Boot();
    ProductionInfo& line = Line(100, 1);  // GrindRate 5, CostMul 1.15
    EXPECT_EQ(line.GetUnlockCost(), 25);
    const std::pair<int, double> cases[] = {{1, 15}, {2, 17}, {3, 20}, {10, 53}};
    for (auto [level, cost] : cases) {
        line.SetLv(level);
        EXPECT_EQ(line.GetUpgradeCost(), cost) << "level " << level;
    }
}

TEST_F(Production, MaximumIsTheWorldsLastLevelStepAndAGroupAllAtMaximumIsAllMax) {
    Boot();
    ProductionGroup* g = ProductionMgr::Instance().GetGroup(100);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(Line(100, 1).maxLv, 25);
    EXPECT_FALSE(g->IsAllMax());
    Line(100, 1).SetLv(25);
    EXPECT_FALSE(g->IsAllMax());
    Line(100, 2).SetLv(25);
    EXPECT_TRUE(g->IsAllMax());
    EXPECT_EQ(Line(100, 2).GetCost(), 0);
}

TEST_F(Production, UnlockListHoldsTheFirstLineEvenLockedAndEveryUnlockedLine) {
    Boot();
    ProductionGroup* g = ProductionMgr::Instance().GetGroup(100);
    std::vector<ProductionInfo*> list = g->GetUnlockList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->productID(), 1);
    Line(100, 2).SetLv(1);
    // The overload that fills a caller's list has to empty it first; otherwise the entry left from
    // the call above would make the size three.
    g->GetUnlockList(list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]->productID(), 2);
}

TEST_F(Production, TablePointsAreTheModelStepPlusOneOfEveryUnlockedLine) {
    Boot();
    ProductionGroup* g = ProductionMgr::Instance().GetGroup(100);
    // Starting at -1 shows that the call writes the point count even when no line is unlocked.
    int points = -1;
    g->GetSecondIncome(points);
    EXPECT_EQ(points, 0);
    Line(100, 1).SetLv(1);
    g->GetSecondIncome(points);
    EXPECT_EQ(points, 1);
    Line(100, 1).SetLv(10);  // first model step reached
    Line(100, 2).SetLv(3);
    g->GetSecondIncome(points);
    EXPECT_EQ(points, 3);
    EXPECT_EQ(Line(100, 1).GetModelStep(), 1);
    EXPECT_EQ(Line(100, 2).GetModelStep(), 0);
}

TEST_F(Production, StepOfALockedLineIsMinusOneAndProgressRunsBetweenSteps) {
    Boot();
    ProductionInfo& line = Line(100, 1);
    EXPECT_EQ(line.GetLvStep(), -1);
    // Progress is measured from the last step reached to the next one: level 20 lies (20 - 10) /
    // (25 - 10) of the way. Level 10 begins a new stretch at 0, and level 25, with no step left,
    // shows as full.
    const std::pair<int, float> cases[] = {{5, 0.5f}, {10, 0.0f}, {20, 10.0f / 15}, {25, 1.0f}};
    for (auto [level, progress] : cases) {
        line.SetLv(level);
        EXPECT_FLOAT_EQ(line.GetStepProgress(), progress) << "level " << level;
    }
}

TEST_F(Production, UnlockingSendsProductionUnlockAndLevelsSendProductionUpgradeWithTheId) {
    Boot();
    coins().SetCoin(1000);
    bus.log.clear();
    Line(100, 2).Upgrade();
    Line(100, 2).Upgrade();
    const std::vector<std::string> expected = {"GoldChange", "ProductionUnlock", "GoldChange",
                                               "ProductionUpgrade:2"};
    std::vector<std::string> got;
    // The unlock also moves the tutorial on from its first step, and that message would otherwise
    // appear among those of the purchase.
    for (const auto& m : bus.log)
        if (m != "GuideChange") got.push_back(m);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(LocalSave::GetInt("100_2_LV"), 2);
}

TEST_F(Production, BuyingAnyUpgradeRefreshesGainAndTimeOfTheCurrentWorld) {
    Boot();
    ProductionInfo& line = Line(100, 1);
    line.SetLv(1);
    EXPECT_EQ(line.GetGain(), 20);
    EXPECT_FLOAT_EQ(line.GetTime(), 2.0f);
    // Passing true buys without paying, so the test sets no coins. The refresh that follows takes
    // the gain from 20 to 20 * 2 = 40, and the speed upgrade later halves the 2 s.
    Upgrade(100, 3).Upgrade(true);  // profit x2 on every line
    EXPECT_EQ(line.GetGain(), 40);
    Upgrade(100, 5).Upgrade(true);  // speed x2 on every line
    EXPECT_FLOAT_EQ(line.GetTime(), 1.0f);
    EXPECT_DOUBLE_EQ(line.GetSecondIncome(), 40.0);
}

TEST_F(Production, BuyingALevelOfOneLineLeavesTheOtherLinesCacheAlone) {
    Boot();
    coins().SetCoin(10000);
    Line(100, 1).SetLv(1);
    Line(100, 2).SetLv(1);
    EXPECT_EQ(Line(100, 2).GetGain(), 200);
    // A profit upgrade marked bought without its message: only a refresh may show it.
    Upgrade(100, 3).SetLv(1);
    Line(100, 1).Upgrade();
    EXPECT_EQ(Line(100, 2).GetGain(), 200);
    EXPECT_EQ(Line(100, 1).GetGain(), 2 * 22);
    Send::SendMsg(SendType::ProductionRefreshData);
    EXPECT_EQ(Line(100, 2).GetGain(), 400);
}

TEST_F(Production, RatingPromptOpensAtLevelTenInTheFirstWorldOnly) {
    Boot();
    coins().SetCoin(1e9);
    ProductionInfo& line = Line(100, 1);
    // Starting from 8 lets the purchases pass through 9, 10 and 11, which ties the prompt to the
    // one that reaches 10.
    line.SetLv(8);
    eng::LogCapture cap;
    line.Upgrade();  // 9
    EXPECT_EQ(cap.Count("rating prompt"), 0);
    line.Upgrade();  // 10
    EXPECT_EQ(cap.Count("rating prompt"), 1);
    line.Upgrade();  // 11
    EXPECT_EQ(cap.Count("rating prompt"), 1);
    ProductionInfo& other = Line(101, 1);
    other.SetLv(9);
    other.Upgrade();
    EXPECT_EQ(cap.Count("rating prompt"), 1);
}

// The description and column lines of a product table, for fixtures that bring their rows.
constexpr const char* kProductColumns =
    "products\n"
    "Index\tWorldID\tProductID\tName\tIconStr\tModelStep\tProductTime\tGrindRate\tBaseCost\t"
    "CostMul\tGainMul\n";

// Row 2 repeats product 1 of world 100 with other numbers, and row 3 names a world that does not
// exist; both are to be dropped while row 1 is kept.
struct BrokenProducts : EconomyFixture {
    void LoadTables() override {
        EconomyFixture::LoadTables();
        econ::LoadFixture(
            RefProduct::cacheMap,
            (std::string(kProductColumns) + "1\t100\t1\tP1\tp1\t10\t2\t5\t10\t1.15\t1.1\n"
                                            "2\t100\t1\tDup\tp1\t10\t9\t5\t99\t1.15\t1.1\n"
                                            "3\t999\t1\tNoWorld\tp1\t10\t2\t5\t10\t1.15\t1.1\n")
                .c_str());
    }
};

TEST_F(BrokenProducts, RepeatedProductIdAndUnknownWorldAreLoggedAndLeftOut) {
    eng::LogCapture cap;
    Boot();
    ProductionGroup* g = ProductionMgr::Instance().GetGroup(100);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->infoDic.size(), 1u);
    EXPECT_EQ(g->GetInfo(1)->refProduct.Index, 1);
    EXPECT_EQ(ProductionMgr::Instance().GetGroup(999), nullptr);
    EXPECT_EQ(cap.Count("repeats"), 1);
    EXPECT_EQ(cap.Count(eng::LogLevel::Error, "world 999"), 1);
}

// The ids of world 100 come as 3, 1, 2, with a row of world 101 in between and a second 3 at the
// end, so a lookup that took a position for an id, or mixed the worlds, would return the wrong
// row.
struct ShuffledProducts : EconomyFixture {
    void LoadTables() override {
        EconomyFixture::LoadTables();
        econ::LoadFixture(RefProduct::cacheMap, (std::string(kProductColumns) +
                                                 "1\t100\t3\tP3\tp3\t10\t2\t5\t10\t1.15\t1.1\n"
                                                 "2\t100\t1\tP1\tp1\t10\t2\t5\t10\t1.15\t1.1\n"
                                                 "3\t101\t3\tQ3\tq3\t10\t2\t5\t10\t1.15\t1.1\n"
                                                 "4\t100\t2\tP2\tp2\t10\t2\t5\t10\t1.15\t1.1\n"
                                                 "5\t100\t3\tLate\tp3\t10\t2\t5\t10\t1.15\t1.1\n")
                                                    .c_str());
    }
};

TEST_F(ShuffledProducts, LinesKeepTableOrderAndEachIdFindsItsFirstRowInItsOwnWorld) {
    eng::LogCapture cap;
    Boot();
    ProductionGroup* g = ProductionMgr::Instance().GetGroup(100);
    ASSERT_NE(g, nullptr);
    std::vector<int> order;
    for (const auto& info : g->infoDic) order.push_back(info->refProduct.Index);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(g->GetInfo(3)->refProduct.Index, 1);
    EXPECT_EQ(g->GetInfo(1)->refProduct.Index, 2);
    EXPECT_EQ(g->GetInfo(2)->refProduct.Index, 4);
    // 4 is a row's Index here and not a ProductID, so the lookup by id finds nothing.
    EXPECT_EQ(g->GetInfo(4), nullptr);
    EXPECT_EQ(ProductionMgr::Instance().GetGroup(101)->GetInfo(3)->refProduct.Index, 3);
    EXPECT_EQ(cap.Count("repeats"), 1);
}

}  // namespace
