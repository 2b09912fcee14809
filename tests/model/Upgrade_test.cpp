/*
 * Checks the upgrades of a world: what their profits add up to and what buying one sets off.
 * Bought rows feed multipliers that start at 1 and counts that start at 0, while curCustomer and
 * curCashier start at 1. A purchase pays, saves and sends its messages, and after a restart the
 * totals are rebuilt from the save; Upgrade(true) skips the payment. A second fixture brings
 * amounts that do not fit an integer.
 */
#include <gtest/gtest.h>

#include <limits>

#include "tests/model/EconomyFixture.h"

namespace {

using econ::EconomyFixture;
using Upgrades = EconomyFixture;

TEST_F(Upgrades, WorldWithoutPurchasesCountsNothingAndMultipliesByOne) {
    Boot();
    UpgradeGroup* g = UpgradeMgr::Instance().GetGroup(100);
    ASSERT_NE(g, nullptr);
    for (UpgradeType t : {UpgradeType::Cashier, UpgradeType::CashierSpeed, UpgradeType::Customer,
                          UpgradeType::ProductionSpeed, UpgradeType::ProductionProfit}) {
        EXPECT_EQ(g->GetUpgradeCount(t), 0);
        EXPECT_EQ(g->GetUpgradeProfit(t), 1.0f);
        EXPECT_EQ(g->GetUpgradeProfit(t, 1), 1.0f);
    }
    EXPECT_EQ(g->maxCustomer, 3);  // 1 + two customer rows
    EXPECT_EQ(g->maxCashier, 3);
    EXPECT_EQ(g->curCustomer, 1);
    EXPECT_EQ(g->curCashier, 1);
}

TEST_F(Upgrades, ProfitOfALineMultipliesItsOwnAndTheAllLinesRows) {
    Boot();
    Upgrade(100, 3).Upgrade(true);  // x2, all lines
    Upgrade(100, 4).Upgrade(true);  // x1.5, line 1
    UpgradeGroup* g = UpgradeMgr::Instance().GetCurGroup();
    EXPECT_FLOAT_EQ(g->GetUpgradeProfit(UpgradeType::ProductionProfit, 1), 3.0f);
    EXPECT_FLOAT_EQ(g->GetUpgradeProfit(UpgradeType::ProductionProfit, 2), 2.0f);
    EXPECT_FLOAT_EQ(g->GetUpgradeProfit(UpgradeType::ProductionProfit), 2.0f);
}

TEST_F(Upgrades, WorkerSpeedCountsOnlyRowsForAllLines) {
    Boot();
    Upgrade(100, 7).Upgrade(true);  // CashierSpeed x1.5 with a target
    UpgradeGroup* g = UpgradeMgr::Instance().GetCurGroup();
    EXPECT_EQ(g->GetUpgradeProfit(UpgradeType::CashierSpeed), 1.0f);
    Upgrade(100, 8).Upgrade(true);  // x1.25, all
    EXPECT_EQ(g->GetUpgradeProfit(UpgradeType::CashierSpeed), 1.25f);
}

TEST_F(Upgrades, CountsTruncateEachProfitBeforeAdding) {
    Boot();
    Upgrade(100, 6).Upgrade(true);  // Cashier 2.9
    Upgrade(100, 2).Upgrade(true);  // Cashier 1
    Upgrade(100, 9).Upgrade(true);  // Customer 0
    UpgradeGroup* g = UpgradeMgr::Instance().GetCurGroup();
    // 2.9 counts as 2 and makes 3 together with the 1; rounding to the nearest would give 4.
    EXPECT_EQ(g->GetUpgradeCount(UpgradeType::Cashier), 3);
    EXPECT_EQ(g->GetUpgradeCount(UpgradeType::Customer), 0);
}

TEST_F(Upgrades, AffordableCountIgnoresBoughtUpgrades) {
    Boot();
    UpgradeGroup* g = UpgradeMgr::Instance().GetCurGroup();
    coins().SetCoin(40);
    // Each row is held against the full balance on its own: the two together cost 50, yet both
    // count as affordable with 40 coins.
    EXPECT_EQ(g->CheckCanUpgrade(), 2);  // costs 10 and 40
    Upgrade(100, 1).Upgrade();
    coins().SetCoin(40);
    EXPECT_EQ(g->CheckCanUpgrade(), 1);
    EXPECT_EQ(g->GetCanUseList().size(), 8u);
}

TEST_F(Upgrades, PurchasePaysSavesThenRefreshesProductionBeforeEveryoneElse) {
    Boot();
    coins().SetCoin(200);
    bus.log.clear();
    Upgrade(100, 3).Upgrade();
    // The lines recompute on ProductionRefreshData, so a listener of UpgradeRefresh, which is sent
    // last, already reads the new gains.
    const std::vector<std::string> expected = {"GoldChange", "ProductionRefreshData",
                                               "UpgradeRefresh"};
    EXPECT_EQ(bus.log, expected);
    EXPECT_EQ(coins().Coin(), 50);
    EXPECT_EQ(LocalSave::GetInt("100_Upgrade_3_LV"), 1);
    EXPECT_TRUE(Upgrade(100, 3).IsMax());
    EXPECT_EQ(Upgrade(100, 3).GetCost(), 150);
}

TEST_F(Upgrades, EveryWorkerBoughtLogsTheWorldAndTheNewWorkerCount) {
    Boot();
    Upgrade(100, 2).Upgrade(true);
    Upgrade(100, 6).Upgrade(true);
    EXPECT_EQ(events.Count("CashierUnlock_100_2"), 1);
    EXPECT_EQ(events.Count("CashierUnlock_100_3"), 1);
    // The worker number rises by one per row bought, whatever the row's profit: row 6 carries 2.9
    // and still adds a single worker, giving 1 + 1 + 1 = 3.
    EXPECT_EQ(UpgradeMgr::Instance().GetCurGroup()->curCashier, 3);
}

TEST_F(Upgrades, BoughtRowsAreCountedAgainAfterARestart) {
    Boot();
    Upgrade(100, 1).Upgrade(true);
    Upgrade(100, 2).Upgrade(true);
    // The counters are not saved themselves; they are built up again from the saved upgrade
    // levels, so one bought row of each kind gives 1 + 1 = 2.
    Restart();
    UpgradeGroup* g = UpgradeMgr::Instance().GetCurGroup();
    EXPECT_EQ(g->curCustomer, 2);
    EXPECT_EQ(g->curCashier, 2);
    EXPECT_TRUE(Upgrade(100, 1).IsUnlock());
    EXPECT_EQ(g->GetCanUseList().size(), 7u);
}

}  // namespace

namespace {

// Worker rows whose amounts no count can hold: two of two billion and one that is not a
// number.
struct OversizedUpgrades : econ::EconomyFixture {
    void LoadTables() override {
        EconomyFixture::LoadTables();
        // Two rows of 2e9 make 4e9, beyond the 2147483647 that a 32-bit int can hold, and -1e10
        // lies below its minimum. Converting such a value or NaN to int without a range check is
        // undefined behaviour in C++.
        econ::LoadFixture(RefUpgrade::cacheMap,
                          "upgrades\n"
                          "Index\tTitle\tWorldID\tUpgradeType\tIconStr\tDesc\tCost\tTargetID\t"
                          "Profit\n"
                          "1\tT\t100\tCashier\ti\td\t10\t0\t2e9\n"
                          "2\tT\t100\tCashier\ti\td\t10\t0\t2e9\n"
                          "3\tT\t100\tCustomer\ti\td\t10\t0\tNaN\n"
                          "4\tT\t100\tCustomer\ti\td\t10\t0\t-1e10\n");
    }
};

TEST_F(OversizedUpgrades, CountsStayWithinTheIntegerRangeAndIgnoreAmountsThatAreNotNumbers) {
    Boot();
    coins().SetCoin(100);
    Line(100, 1).Upgrade();  // one table point, so the income estimate divides by the counts
    for (int index : {1, 2, 3, 4}) Upgrade(100, index).Upgrade(true);
    UpgradeGroup* g = UpgradeMgr::Instance().GetCurGroup();
    EXPECT_EQ(g->GetUpgradeCount(UpgradeType::Cashier), std::numeric_limits<int>::max());
    // NaN adds nothing, and -1e10 stops at the lowest int instead of wrapping round to some other
    // count.
    EXPECT_EQ(g->GetUpgradeCount(UpgradeType::Customer), std::numeric_limits<int>::min());
    // One point over fewer than no customers: the share is clamped to 0.
    EXPECT_EQ(BattleMgr::Instance().secondIncome, 0);
}

}  // namespace
