/*
 * Checks the coin balance and the items bought with it: how both are saved and reloaded, which
 * values are refused, and what a purchase costs and in which order it takes effect. Two aliases of
 * one fixture only give the tests separate suite names. The managers are global, so a test starts
 * them with Boot or Restart on its own store; values put in the store beforehand act as an earlier
 * run's save.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/log/Log.h"
#include "tests/model/EconomyFixture.h"

namespace {

using econ::EconomyFixture;
using Currency = EconomyFixture;
using LevelledItem = EconomyFixture;

TEST_F(Currency, FreshGameHasSixCoinsEveryLevelZeroAndInitSendsNothing) {
    Boot();
    EXPECT_EQ(coins().Coin(), 6);
    // The starting six coins are a default and are not written until the balance first changes.
    EXPECT_FALSE(store.HasKey("Coin"));
    for (auto& [id, group] : ProductionMgr::Instance().groupDic)
        for (auto& line : group->infoDic) EXPECT_EQ(line->Lv(), 0) << id;
    for (auto& [id, group] : UpgradeMgr::Instance().groupDic)
        for (auto& up : group->infoList) EXPECT_EQ(up->Lv(), 0) << id;
    EXPECT_EQ(bus.Count("GoldChange"), 0);
}

TEST_F(Currency, EveryChangeSavesTheTextAndSendsOneGoldChange) {
    Boot();
    coins().AddCoin(10.5);
    // 6 + 10.5 = 16.5, saved without padding zeros.
    EXPECT_EQ(LocalSave::GetString("Coin"), "16.5");
    coins().AddCoin(-16.5);
    EXPECT_EQ(LocalSave::GetString("Coin"), "0");
    coins().ResetCoin();
    EXPECT_EQ(LocalSave::GetString("Coin"), "6");
    EXPECT_EQ(bus.Count("GoldChange"), 3);
}

TEST_F(Currency, BalanceSurvivesARestartWithFifteenSignificantDigits) {
    struct Case {
        double value;
        const char* saved;
        double reloaded;
    };
    const Case cases[] = {
        {123456789.123456789, "123456789.123457", 123456789.123457},
        {1.5e20, "1.5E+20", 1.5e20},
        {0.1 + 0.2, "0.3", 0.3},
    };
    Boot();
    for (const Case& c : cases) {
        // Fifteen digits leave six decimals after 123456789, and 0.1 + 0.2 loses its trailing
        // error and becomes 0.3. What is reloaded may therefore differ slightly from what was set,
        // hence the separate column.
        coins().SetCoin(c.value);
        EXPECT_EQ(LocalSave::GetString("Coin"), c.saved);
        Restart();
        EXPECT_EQ(coins().Coin(), c.reloaded) << c.saved;
    }
}

TEST_F(Currency, SavedBalanceThatIsNotAFiniteNumberLoadsAsZeroWithALog) {
    // An empty text is a damaged save and gives 0, whereas an absent key gives the starting six.
    // "12 coins" is rejected whole, not read as 12.
    for (const char* bad : {"abc", "", "NaN", "Infinity", "12 coins"}) {
        LocalSave::SetString("Coin", bad);
        eng::LogCapture cap;
        Restart();
        EXPECT_EQ(coins().Coin(), 0) << bad;
        EXPECT_EQ(cap.Count(eng::LogLevel::Error, "Coin"), 1) << bad;
    }
}

TEST_F(Currency, BalanceThatIsNotFiniteIsRefusedAndKeepsTheSave) {
    Boot();
    coins().SetCoin(42);
    // Drops the message of the valid change above, so the count below covers just the two refused
    // ones.
    bus.log.clear();
    eng::LogCapture cap;
    // 42 plus NaN is NaN, so the sum has to be checked before it replaces the balance; once
    // stored, no later addition could repair it.
    coins().AddCoin(std::numeric_limits<double>::quiet_NaN());
    coins().SetCoin(std::numeric_limits<double>::infinity());
    EXPECT_EQ(coins().Coin(), 42);
    EXPECT_EQ(LocalSave::GetString("Coin"), "42");
    EXPECT_EQ(bus.Count("GoldChange"), 0);
    EXPECT_EQ(cap.Count(eng::LogLevel::Error, "refused"), 2);
}

TEST_F(LevelledItem, NegativeSavedLevelIsLoggedAndLoadsLocked) {
    // Only ever written as 0 and up; below 0 the item would charge its unlock price again
    // and again before it ever unlocks.
    LocalSave::SetInt("100_1_LV", -3);
    LocalSave::SetInt("100_Upgrade_1_LV", -1);
    eng::LogCapture cap;
    Boot();
    EXPECT_EQ(Line(100, 1).Lv(), 0);
    EXPECT_EQ(Upgrade(100, 1).Lv(), 0);
    EXPECT_EQ(cap.Count(eng::LogLevel::Error, "100_1_LV"), 1);
    EXPECT_EQ(cap.Count(eng::LogLevel::Error, "100_Upgrade_1_LV"), 1);
    coins().SetCoin(1000);
    Line(100, 1).Upgrade();
    EXPECT_EQ(Line(100, 1).Lv(), 1);
    EXPECT_EQ(bus.Count("ProductionUnlock"), 1);
    // The unlock price is taken once: the line starts from 0, so a single purchase brings it to
    // level 1.
    EXPECT_EQ(coins().Coin(), 1000 - 25);
}

TEST_F(LevelledItem, SavedLevelAboveTheMaximumIsLoggedAndLoadsAtTheMaximum) {
    // Line 1 of world 100 ends at level 25; its gain there is 784. A save beyond that would
    // run the pay growth once per saved level.
    LocalSave::SetInt("100_1_LV", 100000);
    LocalSave::SetInt("100_Upgrade_2_LV", 7);
    eng::LogCapture cap;
    Boot();
    EXPECT_EQ(Line(100, 1).Lv(), 25);
    EXPECT_TRUE(Line(100, 1).IsMax());
    EXPECT_EQ(Line(100, 1).GetGain(), 784);
    // This upgrade has a single level, so the saved 7 becomes 1.
    EXPECT_EQ(Upgrade(100, 2).Lv(), 1);
    EXPECT_EQ(cap.Count(eng::LogLevel::Error, "100_1_LV"), 1);
    EXPECT_EQ(cap.Count(eng::LogLevel::Error, "100_Upgrade_2_LV"), 1);
}

TEST_F(LevelledItem, CostIsUnlockPriceWhenLockedUpgradePriceAfterAndZeroAtTheMaximum) {
    Boot();
    ProductionInfo& line = Line(100, 1);  // GrindRate 5, CostMul 1.15, maximum 25
    EXPECT_EQ(line.GetCost(), 25);
    line.SetLv(1);
    EXPECT_EQ(line.GetCost(), 15);
    line.SetLv(25);
    EXPECT_TRUE(line.IsMax());
    // A cost of 0 marks the end of the levels and not a free one; IsMax tells the difference.
    EXPECT_EQ(line.GetCost(), 0);
}

TEST_F(LevelledItem, BalanceExactlyEqualToThePriceIsEnough) {
    Boot();
    ProductionInfo& line = Line(100, 1);
    // Just under the price of 25, so the pair of checks pins the comparison to "at least" and not
    // "more than".
    coins().SetCoin(24.999);
    EXPECT_FALSE(line.CanUnlock());
    coins().SetCoin(25);
    EXPECT_TRUE(line.CanUnlock());
    line.SetLv(1);
    coins().SetCoin(15);
    EXPECT_TRUE(line.CanUpgrade());
    coins().SetCoin(14);
    EXPECT_FALSE(line.CanUpgrade());
}

TEST_F(LevelledItem, FreeLevelTouchesNeitherTheBalanceNorTheBus) {
    Boot();
    ProductionInfo& line = Line(100, 1);
    // The argument makes the level free. The six starting coins would not cover the unlock price
    // of 25, yet the level rises and is saved.
    line.Upgrade(true);
    EXPECT_EQ(line.Lv(), 1);
    EXPECT_EQ(coins().Coin(), 6);
    EXPECT_EQ(bus.Count("GoldChange"), 0);
    EXPECT_EQ(LocalSave::GetInt("100_1_LV"), 1);
}

// Sees the level at the time of the balance change.
struct LevelSpy {
    // Borrowed, and read on each message, so it must be set before the spy is registered.
    ProductionInfo* line = nullptr;
    std::vector<int> seen;
    void On(std::span<const eng::Value>) { seen.push_back(line->Lv()); }
};

TEST_F(LevelledItem, GoldChangeDuringAPurchaseStillSeesTheOldLevel) {
    Boot();
    coins().SetCoin(100);
    LevelSpy spy{&Line(100, 1), {}};
    // The bus calls back into this local object, so it has to be unregistered before the test
    // returns. The same object and method are given both times to name the same callback.
    Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack(&spy, &LevelSpy::On));
    spy.line->Upgrade();
    spy.line->Upgrade();
    Send::UnregisterMsg(SendType::GoldChange, BroadcastCallBack(&spy, &LevelSpy::On));
    // Payment comes before the level rises: the 25 is taken at level 0 and the 15 at level 1. A
    // listener that needs the new level cannot rely on GoldChange.
    EXPECT_EQ(spy.seen, (std::vector<int>{0, 1}));
    EXPECT_EQ(coins().Coin(), 100 - 25 - 15);
}

}  // namespace
