#pragma once
// A small economy for model tests: fixture world, product and upgrade tables loaded into the
// row maps, an in-memory save store, an active scene, a fake wall clock, an analytics recorder and
// a recorder of every bus message in order. Boot() runs the models' start-up in the game's order;
// Restart() does it again on the same store, the way a new run reads the save.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/platform/FakeClock.h"
#include "engine/store/KeyValueStore.h"
#include "framework/LocalSave.h"
#include "framework/ModelStartup.h"
#include "framework/Send.h"
#include "model/BattleMgr.h"
#include "model/CurrencyMgr.h"
#include "model/GuideMgr.h"
#include "model/ProductionMgr.h"
#include "model/UpgradeMgr.h"
#include "model/WorldMgr.h"
#include "refdata/D2TableMgr.h"
#include "refdata/RefProduct.h"
#include "refdata/RefUpgrade.h"
#include "refdata/RefWorld.h"
#include "sdk/AnalyticsSink.h"
#include "sdk/SDKBundle.h"
#include "tests/support/BusRecorder.h"

namespace econ {

// Worlds 100 (the start, steps 10 and 25) and 101 (unlock cost 1000).
inline const char* kWorldTable =
    "worlds\n"
    "Index\tWorldName\tIcon\tDesc\tGrindRate\tPrefab\tLvStep\tUnlockCost\n"
    "100\tA\ta\tda\t1\tWorld_100\t10,25\t0\n"
    "101\tB\tb\tdb\t0\tWorld_101\t10,25\t1000\n";

// World 100: line 1 (BaseCost 10, GainMul 1.1, GrindRate 5, CostMul 1.15, 2 s, model steps
// 10 and 25) and line 2; world 101: one line.
inline const char* kProductTable =
    "products\n"
    "Index\tWorldID\tProductID\tName\tIconStr\tModelStep\tProductTime\tGrindRate\tBaseCost\tCostMul"
    "\t"
    "GainMul\n"
    "1\t100\t1\tP1\tp1\t10,25\t2\t5\t10\t1.15\t1.1\n"
    "2\t100\t2\tP2\tp2\t10,25\t4\t40\t100\t1.2\t1.15\n"
    "3\t101\t1\tQ1\tq1\t10,25\t2\t5\t10\t1.15\t1.1\n";

// World 100's upgrades; world 101 has one customer upgrade.
inline const char* kUpgradeTable =
    "upgrades\n"
    "Index\tTitle\tWorldID\tUpgradeType\tIconStr\tDesc\tCost\tTargetID\tProfit\n"
    "1\tT\t100\tCustomer\ti\td\t10\t0\t1\n"
    "2\tT\t100\tCashier\ti\td\t40\t0\t1\n"
    "3\tT\t100\tProductionProfit\ti\td\t150\t0\t2\n"
    "4\tT\t100\tProductionProfit\ti\td\t200\t1\t1.5\n"
    "5\tT\t100\tProductionSpeed\ti\td\t300\t0\t2\n"
    "6\tT\t100\tCashier\ti\td\t400\t0\t2.9\n"
    "7\tT\t100\tCashierSpeed\ti\td\t500\t2\t1.5\n"
    "8\tT\t100\tCashierSpeed\ti\td\t600\t0\t1.25\n"
    "9\tT\t100\tCustomer\ti\td\t700\t0\t0\n"
    "10\tT\t101\tCustomer\ti\td\t10\t0\t1\n";

// Records every analytics event.
struct EventRecorder : AnalyticsSink {
    std::vector<std::string> names;
    std::vector<int64_t> times;
    void Record(int64_t t, std::string_view name) override {
        times.push_back(t);
        names.emplace_back(name);
    }
    int Count(std::string_view name) const {
        int n = 0;
        for (const auto& s : names) n += s == name;
        return n;
    }
};

// Every bus message in order, with its arguments ("ProductionUpgrade:1").
using BusRecorder = gg::test::BusRecorder;

template <class K, class V>
void LoadFixture(RefMap<K, V>& map, const char* text) {
    eng::LogCapture quiet;  // the loader's progress lines
    map.Clear();
    D2TableMgr::LoadByTable(map, D2TableMgr::LoadTableByText(V::kClassName, text));
}

inline void ClearModelMessages() {
    BattleMgr::Instance().ClearMsg();
    ProductionMgr::Instance().ClearMsg();
    GuideMgr::Instance().ClearMsg();
}

// The models' start-up, in the game's order, on whatever the row maps and the store hold,
// with the income loop back at its starting state.
inline void InitModels() {
    BattleMgr::Instance().state = BattleState::Wait;
    BattleMgr::Instance().secondIncome = 0;
    ::InitModels();
}

struct EconomyFixture : ::testing::Test {
    eng::KeyValueStore store;
    eng::Scene scene;  // the object pool's root
    eng::FakeClock clock{static_cast<int64_t>(1'800'000'000) * eng::Clock::kTicksPerSecond};
    EventRecorder events;
    BusRecorder bus;

    void SetUp() override {
        store.ResetInMemory();
        LocalSave::Bind(&store);
        eng::Scene::SetInstance(&scene);
        eng::Clock::SetInstance(&clock);
        SDKBundle::Instance().SetSink(&events);
        LoadTables();
    }
    void TearDown() override {
        bus.Stop();
        ClearModelMessages();
        SDKBundle::Instance().SetSink(nullptr);
        eng::Clock::SetInstance(nullptr);
        eng::Scene::SetInstance(nullptr);
        LocalSave::Bind(nullptr);
        RefWorld::cacheMap.Clear();
        RefProduct::cacheMap.Clear();
        RefUpgrade::cacheMap.Clear();
    }
    virtual void LoadTables() {
        LoadFixture(RefWorld::cacheMap, kWorldTable);
        LoadFixture(RefProduct::cacheMap, kProductTable);
        LoadFixture(RefUpgrade::cacheMap, kUpgradeTable);
    }
    // Starts the models and then records the bus.
    void Boot() {
        InitModels();
        bus.Start();
    }
    void Restart() {
        bus.Stop();
        ClearModelMessages();
        Boot();
    }

    CurrencyMgr& coins() { return CurrencyMgr::Instance(); }
    ProductionInfo& Line(int world, int product) {
        ProductionGroup* g = ProductionMgr::Instance().GetGroup(world);
        if (!g || !g->GetInfo(product)) {
            ADD_FAILURE() << "no line " << product << " in world " << world;
            std::abort();
        }
        return *g->GetInfo(product);
    }
    UpgradeInfo& Upgrade(int world, int index) {
        UpgradeGroup* g = UpgradeMgr::Instance().GetGroup(world);
        if (g) {
            for (auto& info : g->infoList)
                if (info->refUpgrade.Index == index) return *info;
        }
        ADD_FAILURE() << "no upgrade " << index << " in world " << world;
        std::abort();
    }
    // Sets a line's level in the save and restarts, as if bought in an earlier run.
    void SavedLevel(const std::string& key, int level) { LocalSave::SetInt(key, level); }
};

}  // namespace econ
