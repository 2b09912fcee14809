/*
 * Checks the move from one world to the next: its price, the messages and events it causes, and
 * what the save holds afterwards. WorldInfo::Unlock carries out the whole move in one call, from
 * the payment to the switch of the current product and upgrade groups. Restarts then show that the
 * current world and the unlock flags come from the save and that first-time events are not logged
 * again.
 */
#include <gtest/gtest.h>

#include "tests/model/EconomyFixture.h"

namespace {

using econ::EconomyFixture;
using Worlds = EconomyFixture;

TEST_F(Worlds, FreshInstallStartsInTheFirstWorldMarkedUnlockedWithItsEventsOnce) {
    Boot();
    EXPECT_EQ(WorldMgr::Instance().CurWorldID(), 100);
    EXPECT_FALSE(store.HasKey("CUR_WORLD_ID_KEY"));  // read, not saved
    EXPECT_TRUE(LocalSave::GetBool("WORLD_UNLOCK_100"));
    EXPECT_FALSE(LocalSave::HasKey("WORLD_UNLOCK_101"));
    EXPECT_EQ(events.names, (std::vector<std::string>{"WorldUnloc_100", "CashierUnlock_100_1"}));
    Restart();
    EXPECT_EQ(events.names.size(), 2u);
    EXPECT_EQ(WorldMgr::Instance().lastWorldID, 101);
    EXPECT_FALSE(WorldMgr::Instance().IsLastWorld());
}

TEST_F(Worlds, RenovatingSpendsResetsToSixAndAnnouncesInOrder) {
    Boot();
    coins().SetCoin(5000);
    WorldInfo* next = WorldMgr::Instance().GetWorldInfo(101);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->CanUnlock());
    bus.log.clear();
    events.names.clear();
    next->Unlock();
    // The first GoldChange is the payment, 5000 - 1000 = 4000, and the second is the reset to 6,
    // so savings beyond the price are not carried into the new world.
    EXPECT_EQ(bus.log,
              (std::vector<std::string>{"GoldChange", "WorldUnlock", "GoldChange", "WorldChange"}));
    EXPECT_EQ(coins().Coin(), 6);
    EXPECT_EQ(LocalSave::GetString("Coin"), "6");
    EXPECT_EQ(WorldMgr::Instance().CurWorldID(), 101);
    EXPECT_EQ(LocalSave::GetInt("CUR_WORLD_ID_KEY"), 101);
    EXPECT_TRUE(LocalSave::GetBool("WORLD_UNLOCK_101"));
    EXPECT_EQ(events.names, (std::vector<std::string>{"WorldUnloc_101", "CashierUnlock_101_1"}));
    EXPECT_TRUE(WorldMgr::Instance().IsLastWorld());
    // The new world's groups are current and start from scratch.
    EXPECT_EQ(ProductionMgr::Instance().GetCurGroup()->worldID, 101);
    EXPECT_EQ(UpgradeMgr::Instance().GetCurGroup()->worldID, 101);
    EXPECT_FALSE(Line(101, 1).IsUnlock());
}

TEST_F(Worlds, RenovationCostIsTheNextWorldsAndIsPaidExactly) {
    Boot();
    WorldInfo* next = WorldMgr::Instance().GetWorldInfo(101);
    // Half a coin short is refused while the exact price is enough, so the comparison has to
    // include equality.
    coins().SetCoin(999.5);
    EXPECT_FALSE(next->CanUnlock());
    coins().SetCoin(1000);
    EXPECT_TRUE(next->CanUnlock());
    EXPECT_EQ(next->GetUnlockCost(), 1000);
}

TEST_F(Worlds, CurrentWorldAndUnlockFlagsSurviveARestart) {
    Boot();
    coins().SetCoin(1000);
    WorldMgr::Instance().GetWorldInfo(101)->Unlock();
    Restart();
    EXPECT_EQ(WorldMgr::Instance().CurWorldID(), 101);
    EXPECT_TRUE(WorldMgr::Instance().GetWorldInfo(101)->IsUnlock());
    EXPECT_EQ(coins().Coin(), 6);
}

TEST_F(Worlds, SavedWorldWithoutARowLeavesNoCurrentGroupsAndNoIncome) {
    // World 555 has no table row, so the group lookups give null, and CheckSecondIncome has to
    // cope with that and end at 0.
    LocalSave::SetInt("CUR_WORLD_ID_KEY", 555);
    Boot();
    EXPECT_EQ(WorldMgr::Instance().GetCurrentWorld(), nullptr);
    EXPECT_EQ(ProductionMgr::Instance().GetCurGroup(), nullptr);
    EXPECT_EQ(UpgradeMgr::Instance().GetCurGroup(), nullptr);
    BattleMgr::Instance().CheckSecondIncome();
    EXPECT_EQ(BattleMgr::Instance().secondIncome, 0);
}

}  // namespace
