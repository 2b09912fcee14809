// A scripted purchase run on the real content through the models only: from a fresh save,
// coins are given, the first line unlocked and levelled, a customer upgrade bought, every
// line and upgrade of the first world taken to its maximum, and the second world entered.
// Every step checks the balance, the saved keys, the messages in order and the tutorial.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/platform/FakeClock.h"
#include "engine/store/KeyValueStore.h"
#include "framework/LocalSave.h"
#include "framework/ModelStartup.h"
#include "model/ADRewardMgr.h"
#include "model/BattleMgr.h"
#include "model/CurrencyMgr.h"
#include "model/GuideMgr.h"
#include "model/OfflineMgr.h"
#include "model/ProductionMgr.h"
#include "model/UpgradeMgr.h"
#include "model/WorldMgr.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefProduct.h"
#include "refdata/RefUpgrade.h"
#include "refdata/RefWorld.h"
#include "sdk/AnalyticsSink.h"
#include "sdk/SDKBundle.h"
#include "tests/support/BusRecorder.h"

namespace {

struct EventRecorder : AnalyticsSink {
    std::vector<std::string> names;
    void Record(int64_t, std::string_view name) override { names.emplace_back(name); }
};

// Prices of the shipped world 100, worked out once outside the game from
// content/refdata/product.txt and upgrade.txt by a short Python calculation: unlock price =
// float32(float32(GrindRate) x 5); the price of level L -> L+1 = round-half-even(
// float32(CostMul)^(L-1) x float32(float32(GrindRate) x 3)) with the power and product in
// double; the level steps of world 100 end at 50. The same calculation gives the documented
// example (GrindRate 5, CostMul 1.15: 25, then 15, 17, 20 and 53 at level 10). When the
// tables change, these numbers must be worked out again the same way.
constexpr double kSausageUnlock = 5;          // GrindRate 1
constexpr double kSausageLevel1To2 = 3;       // 3 x 1.265^0
constexpr double kSausageLevel2To3 = 4;       // 3 x 1.265 = 3.795
constexpr double kFirstCustomerUpgrade = 10;  // upgrade row 1
// Every price of each line of world 100 up to level 50: line 1 from level 3, the others
// from locked (their unlock price included).
struct LineTotal {
    int productID;
    double coins;
};
constexpr LineTotal kLinesToMax[] = {
    {1, 1'138'426}, {2, 17'003'577}, {3, 238'605'959}, {4, 3'320'682'330}, {5, 44'416'363'111},
};
// Upgrade rows 2 to 18 of world 100, all of them.
constexpr double kRemainingUpgrades = 389'455'450;

struct EconomyRun : ::testing::Test {
    eng::KeyValueStore store;
    eng::Scene scene;  // the object pool's root
    eng::FakeClock clock{static_cast<int64_t>(1'800'000'000) * eng::Clock::kTicksPerSecond};
    EventRecorder events;
    gg::test::BusRecorder bus;

    static void SetUpTestSuite() {
        RefDataMgr::LoadGeneric<int, RefWorld>(RefWorld::cacheMap);
        RefDataMgr::LoadGeneric<int, RefUpgrade>(RefUpgrade::cacheMap);
        RefDataMgr::LoadGeneric<int, RefProduct>(RefProduct::cacheMap);
    }
    void SetUp() override {
        store.ResetInMemory();
        LocalSave::Bind(&store);
        eng::Scene::SetInstance(&scene);
        eng::Clock::SetInstance(&clock);
        SDKBundle::Instance().SetSink(&events);
    }
    void TearDown() override {
        bus.Stop();
        StopModels();
        SDKBundle::Instance().SetSink(nullptr);
        eng::Clock::SetInstance(nullptr);
        eng::Scene::SetInstance(nullptr);
        LocalSave::Bind(nullptr);
    }
    // The models' part of the start-up, in the game's order, then the main state.
    void StartModels() {
        BattleMgr::Instance().state = BattleState::Wait;
        InitModels();
        BattleMgr::Instance().StartBattle();
    }
    void StopModels() {
        BattleMgr::Instance().ClearMsg();
        ProductionMgr::Instance().ClearMsg();
        GuideMgr::Instance().ClearMsg();
    }

    double Coin() { return CurrencyMgr::Instance().Coin(); }
    std::string SavedCoin() { return LocalSave::GetString("Coin"); }
    int Guide() { return LocalSave::GetInt("GUIDE_ID", -1); }
};

TEST_F(EconomyRun, FreshSaveToTheSecondWorld) {
    const RefWorld* w100 = RefWorld::GetRef(100);
    const RefWorld* w101 = RefWorld::GetRef(101);
    ASSERT_TRUE(w100 && w101);
    ASSERT_FALSE(w100->LvStepList.empty());
    const int maxLv = w100->LvStepList.back();
    ASSERT_EQ(maxLv, 50);

    // Fresh save.
    StartModels();
    bus.Start();
    EXPECT_EQ(Coin(), 6);
    EXPECT_EQ(WorldMgr::Instance().CurWorldID(), 100);
    EXPECT_TRUE(LocalSave::GetBool("WORLD_UNLOCK_100"));
    EXPECT_EQ(GuideMgr::Instance().GuideID(), 0);
    EXPECT_EQ(events.names, (std::vector<std::string>{"WorldUnloc_100", "CashierUnlock_100_1"}));
    events.names.clear();

    ProductionGroup* lines = ProductionMgr::Instance().GetCurGroup();
    UpgradeGroup* ups = UpgradeMgr::Instance().GetCurGroup();
    ASSERT_TRUE(lines && ups);
    ProductionInfo* first = lines->GetInfo(1);
    ASSERT_NE(first, nullptr);

    // Give coins.
    CurrencyMgr::Instance().AddCoin(1000);
    EXPECT_EQ(Coin(), 1006);
    EXPECT_EQ(SavedCoin(), "1006");
    EXPECT_EQ(bus.Take(), std::vector<std::string>{"GoldChange"});

    // Unlock the first line.
    ASSERT_TRUE(first->CanUnlock());
    first->Upgrade();
    EXPECT_EQ(Coin(), 1006 - kSausageUnlock);
    EXPECT_EQ(LocalSave::GetInt("100_1_LV"), 1);
    EXPECT_EQ(Guide(), 1);
    EXPECT_EQ(bus.Take(),
              (std::vector<std::string>{"GoldChange", "ProductionUnlock", "GuideChange"}));
    EXPECT_GT(BattleMgr::Instance().secondIncome, 0);

    // Level it: a level in the customer step does not advance the tutorial.
    first->Upgrade();
    EXPECT_EQ(Coin(), 1006 - kSausageUnlock - kSausageLevel1To2);
    EXPECT_EQ(LocalSave::GetInt("100_1_LV"), 2);
    EXPECT_EQ(Guide(), 1);
    EXPECT_EQ(bus.Take(), (std::vector<std::string>{"GoldChange", "ProductionUpgrade:1"}));

    // Buy the first customer upgrade.
    UpgradeInfo* customer = nullptr;
    for (auto& u : ups->infoList)
        if (u->refUpgrade.UpgradeType == UpgradeType::Customer) {
            customer = u.get();
            break;
        }
    ASSERT_NE(customer, nullptr);
    ASSERT_EQ(customer->refUpgrade.Index, 1);
    ASSERT_TRUE(customer->CanUpgrade());
    customer->Upgrade();
    EXPECT_EQ(Coin(), 1006 - kSausageUnlock - kSausageLevel1To2 - kFirstCustomerUpgrade);
    EXPECT_EQ(LocalSave::GetInt("100_Upgrade_1_LV"), 1);
    EXPECT_EQ(Guide(), 2);
    EXPECT_EQ(bus.Take(), (std::vector<std::string>{"GoldChange", "ProductionRefreshData",
                                                    "UpgradeRefresh", "GuideChange"}));
    EXPECT_EQ(ups->curCustomer, 2);

    // A further level finishes the station step; the renovate button the last one.
    first->Upgrade();
    const double afterTutorial =
        1006 - kSausageUnlock - kSausageLevel1To2 - kFirstCustomerUpgrade - kSausageLevel2To3;
    EXPECT_EQ(afterTutorial, 984);
    EXPECT_EQ(Coin(), afterTutorial);
    EXPECT_EQ(Guide(), 3);
    GuideMgr::Instance().NextGuide(GuideType::NextWorld);
    EXPECT_EQ(Guide(), 4);
    EXPECT_FALSE(GuideMgr::Instance().InGuide());
    bus.Take();

    // Every maximum: exactly the coins for every remaining price are given, then everything
    // is bought; each purchase must be affordable and nothing may be left over.
    double rest = kRemainingUpgrades;
    for (const LineTotal& t : kLinesToMax) rest += t.coins;
    CurrencyMgr::Instance().AddCoin(rest);
    bus.Take();
    int workers = ups->curCashier;
    double spent = 0;
    for (auto& u : ups->infoList) {
        if (u->IsMax()) continue;
        ASSERT_TRUE(u->CanUpgrade()) << u->refUpgrade.Index;
        const double before = Coin();
        u->Upgrade();
        spent += before - Coin();
        const std::vector<std::string> got = bus.Take();
        ASSERT_GE(got.size(), 3u);
        EXPECT_EQ(got[0], "GoldChange");
        EXPECT_EQ(got[1], "ProductionRefreshData");
        EXPECT_EQ(got[2], "UpgradeRefresh");
        if (u->refUpgrade.UpgradeType == UpgradeType::Cashier) {
            ++workers;
            EXPECT_EQ(events.names.back(), "CashierUnlock_100_" + std::to_string(workers));
        }
    }
    EXPECT_EQ(spent, kRemainingUpgrades);
    ASSERT_EQ(lines->infoDic.size(), std::size(kLinesToMax));
    for (const LineTotal& t : kLinesToMax) {
        ProductionInfo* line = lines->GetInfo(t.productID);
        ASSERT_NE(line, nullptr) << t.productID;
        const double before = Coin();
        while (!line->IsMax()) {
            ASSERT_TRUE(line->IsUnlock() ? line->CanUpgrade() : line->CanUnlock())
                << "line " << t.productID << " level " << line->Lv();
            line->Upgrade();
        }
        EXPECT_EQ(before - Coin(), t.coins) << "line " << t.productID;
        EXPECT_EQ(LocalSave::GetInt("100_" + std::to_string(t.productID) + "_LV"), maxLv);
    }
    EXPECT_EQ(Coin(), afterTutorial);
    EXPECT_TRUE(lines->IsAllMax());
    EXPECT_EQ(ups->CheckCanUpgrade(), 0);
    EXPECT_TRUE(ups->GetCanUseList().empty());
    EXPECT_EQ(ups->curCashier, ups->maxCashier);
    EXPECT_EQ(ups->curCustomer, ups->maxCustomer);

    // Renovate into the next world.
    WorldInfo* next = WorldMgr::Instance().GetWorldInfo(WorldMgr::Instance().CurWorldID() + 1);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(w101->UnlockCost, 20'000'000'000.0);  // world.txt
    CurrencyMgr::Instance().AddCoin(20'000'000'000.0);
    ASSERT_TRUE(next->CanUnlock());
    bus.Take();
    events.names.clear();
    next->Unlock();
    EXPECT_EQ(bus.Take(),
              (std::vector<std::string>{"GoldChange", "WorldUnlock", "GoldChange", "WorldChange"}));
    EXPECT_EQ(Coin(), 6);
    EXPECT_EQ(SavedCoin(), "6");
    EXPECT_EQ(LocalSave::GetInt("CUR_WORLD_ID_KEY"), 101);
    EXPECT_TRUE(LocalSave::GetBool("WORLD_UNLOCK_101"));
    EXPECT_EQ(events.names, (std::vector<std::string>{"WorldUnloc_101", "CashierUnlock_101_1"}));
    EXPECT_EQ(BattleMgr::Instance().secondIncome, 0);
    EXPECT_EQ(ProductionMgr::Instance().GetCurGroup()->worldID, 101);
    EXPECT_FALSE(ProductionMgr::Instance().GetCurGroup()->GetInfo(1)->IsUnlock());

    // A new run reads it all back and sends no world events again.
    bus.Stop();
    StopModels();
    events.names.clear();
    StartModels();
    EXPECT_EQ(Coin(), 6);
    EXPECT_EQ(WorldMgr::Instance().CurWorldID(), 101);
    EXPECT_TRUE(ProductionMgr::Instance().GetGroup(100)->IsAllMax());
    EXPECT_EQ(GuideMgr::Instance().GuideID(), 4);
    EXPECT_TRUE(events.names.empty());
}

}  // namespace
