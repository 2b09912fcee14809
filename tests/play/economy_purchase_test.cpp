// A scripted purchase run on the real content through the models only: from a fresh save,
// coins are given, the first line unlocked and levelled, a customer upgrade bought, every
// line and upgrade of the first world taken to its maximum, and the second world entered.
// Every step checks the balance, the saved keys, the messages in order and the tutorial.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/FakeClock.h"
#include "engine/store/KeyValueStore.h"
#include "framework/LocalSave.h"
#include "framework/Send.h"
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

namespace {

struct EventRecorder : AnalyticsSink {
    std::vector<std::string> names;
    void Record(int64_t, std::string_view name) override { names.emplace_back(name); }
};

// Every message of the bus by name, in order.
struct BusLog {
    struct Probe {
        BusLog* owner = nullptr;
        SendType type{};
        void On(std::span<const eng::Value>) { owner->log.emplace_back(SendTypeName(type)); }
    };
    Probe probes[kSendTypeCount];
    std::vector<std::string> log;
    void Start() {
        for (int i = 0; i < kSendTypeCount; ++i) {
            probes[i] = Probe{this, static_cast<SendType>(i + 1)};
            Send::RegisterMsg(probes[i].type, BroadcastCallBack(&probes[i], &Probe::On));
        }
    }
    void Stop() {
        for (auto& p : probes)
            if (p.owner) Send::UnregisterMsg(p.type, BroadcastCallBack(&p, &Probe::On));
    }
    // The log since the last call.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }
};

// The upgrade price rule on the row's values: CostMul^(level-1) x (GrindRate x 3 in single
// precision), made whole with ties to even.
double UpgradePrice(const RefProduct& row, int level) {
    const double x = std::pow(static_cast<double>(row.CostMul), level - 1) *
                     static_cast<double>(row.GrindRate * 3.0f);
    return std::nearbyint(x);
}

struct EconomyRun : ::testing::Test {
    eng::KeyValueStore store;
    eng::FakeClock clock{static_cast<int64_t>(1'800'000'000) * eng::Clock::kTicksPerSecond};
    EventRecorder events;
    BusLog bus;

    static void SetUpTestSuite() {
        RefDataMgr::LoadGeneric<int, RefWorld>(RefWorld::cacheMap);
        RefDataMgr::LoadGeneric<int, RefUpgrade>(RefUpgrade::cacheMap);
        RefDataMgr::LoadGeneric<int, RefProduct>(RefProduct::cacheMap);
    }
    void SetUp() override {
        store.ResetInMemory();
        LocalSave::Bind(&store);
        eng::Clock::SetCurrent(&clock);
        SDKBundle::Instance().SetSink(&events);
    }
    void TearDown() override {
        bus.Stop();
        StopModels();
        SDKBundle::Instance().SetSink(nullptr);
        eng::Clock::SetCurrent(nullptr);
        LocalSave::Bind(nullptr);
    }
    // The models' part of the start-up, in the game's order, then the main state.
    void StartModels() {
        BattleMgr::Instance().state = BattleState::Wait;
        BattleMgr::Instance().Init();
        CurrencyMgr::Instance().Init();
        WorldMgr::Instance().Init();
        UpgradeMgr::Instance().Init();
        ProductionMgr::Instance().Init();
        GuideMgr::Instance().Init();
        ADRewardMgr::Instance().Init();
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
    const RefProduct& p1 = first->refProduct;

    // Give coins.
    CurrencyMgr::Instance().AddCoin(1000);
    EXPECT_EQ(Coin(), 1006);
    EXPECT_EQ(SavedCoin(), "1006");
    EXPECT_EQ(bus.Take(), std::vector<std::string>{"GoldChange"});

    // Unlock the first line: 5 x GrindRate.
    const double unlock = static_cast<double>(p1.GrindRate * 5.0f);
    ASSERT_TRUE(first->CanUnlock());
    first->Upgrade();
    EXPECT_EQ(Coin(), 1006 - unlock);
    EXPECT_EQ(LocalSave::GetInt("100_1_LV"), 1);
    EXPECT_EQ(Guide(), 1);
    EXPECT_EQ(bus.Take(),
              (std::vector<std::string>{"GoldChange", "ProductionUnlock", "GuideChange"}));
    EXPECT_GT(BattleMgr::Instance().secondIncome, 0);

    // Level it: a level in the customer step does not advance the tutorial.
    double balance = Coin();
    const double level2 = UpgradePrice(p1, 1);
    first->Upgrade();
    EXPECT_EQ(Coin(), balance - level2);
    EXPECT_EQ(LocalSave::GetInt("100_1_LV"), 2);
    EXPECT_EQ(Guide(), 1);
    EXPECT_EQ(bus.Take(), (std::vector<std::string>{"GoldChange", "ProductionUpgrade"}));

    // Buy the first customer upgrade.
    UpgradeInfo* customer = nullptr;
    for (auto& u : ups->infoList)
        if (u->refUpgrade.UpgradeType == UpgradeType::Customer) {
            customer = u.get();
            break;
        }
    ASSERT_NE(customer, nullptr);
    ASSERT_TRUE(customer->CanUpgrade());
    balance = Coin();
    customer->Upgrade();
    EXPECT_EQ(Coin(), balance - customer->refUpgrade.Cost);
    EXPECT_EQ(
        LocalSave::GetInt("100_Upgrade_" + std::to_string(customer->refUpgrade.Index) + "_LV"), 1);
    EXPECT_EQ(Guide(), 2);
    EXPECT_EQ(bus.Take(), (std::vector<std::string>{"GoldChange", "ProductionRefreshData",
                                                    "UpgradeRefresh", "GuideChange"}));
    EXPECT_EQ(ups->curCustomer, 2);

    // A further level finishes the station step; the renovate button the last one.
    balance = Coin();
    const double level3 = UpgradePrice(p1, 2);
    first->Upgrade();
    EXPECT_EQ(Coin(), balance - level3);
    EXPECT_EQ(Guide(), 3);
    GuideMgr::Instance().NextGuide(GuideType::NextWorld);
    EXPECT_EQ(Guide(), 4);
    EXPECT_FALSE(GuideMgr::Instance().InGuide());
    bus.Take();

    // Every maximum: the coins for every remaining price are given, then everything bought.
    double rest = 0;
    for (auto& line : lines->infoDic) {
        const int from = line->Lv();
        if (from == 0) rest += static_cast<double>(line->refProduct.GrindRate * 5.0f);
        for (int lv = std::max(from, 1); lv < maxLv; ++lv)
            rest += UpgradePrice(line->refProduct, lv);
    }
    for (auto& u : ups->infoList)
        if (!u->IsMax()) rest += u->refUpgrade.Cost;
    balance = Coin();
    CurrencyMgr::Instance().AddCoin(rest);
    bus.Take();
    int workers = ups->curCashier;
    for (auto& u : ups->infoList) {
        if (u->IsMax()) continue;
        ASSERT_TRUE(u->CanUpgrade()) << u->refUpgrade.Index;
        u->Upgrade();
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
    for (auto& line : lines->infoDic) {
        while (!line->IsMax()) {
            ASSERT_TRUE(line->IsUnlock() ? line->CanUpgrade() : line->CanUnlock());
            line->Upgrade();
        }
        EXPECT_EQ(LocalSave::GetInt("100_" + std::to_string(line->productID()) + "_LV"), maxLv);
    }
    EXPECT_DOUBLE_EQ(Coin(), balance);
    EXPECT_TRUE(lines->IsAllMax());
    EXPECT_EQ(ups->CheckCanUpgrade(), 0);
    EXPECT_TRUE(ups->GetCanUseList().empty());
    EXPECT_EQ(ups->curCashier, ups->maxCashier);
    EXPECT_EQ(ups->curCustomer, ups->maxCustomer);

    // Renovate into the next world.
    WorldInfo* next = WorldMgr::Instance().GetWorldInfo(WorldMgr::Instance().CurWorldID() + 1);
    ASSERT_NE(next, nullptr);
    CurrencyMgr::Instance().AddCoin(w101->UnlockCost);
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
