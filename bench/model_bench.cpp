// Costs of the economy's hot reads on the real tables: a line's gain with and without its
// cache (the growth loop runs once per level), the world's income estimate, a delivery's coin
// payment (saved and announced), and the boosts' per-frame check.
#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/platform/FakeClock.h"
#include "engine/store/KeyValueStore.h"
#include "framework/LocalSave.h"
#include "framework/ModelStartup.h"
#include "model/ADRewardMgr.h"
#include "model/BattleMgr.h"
#include "model/CurrencyMgr.h"
#include "model/GuideMgr.h"
#include "model/ProductionMgr.h"
#include "model/UpgradeMgr.h"
#include "model/WorldMgr.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefProduct.h"
#include "refdata/RefUpgrade.h"
#include "refdata/RefWorld.h"

namespace {

// The real tables and a save with every line of the first world at its maximum.
struct Economy {
    eng::KeyValueStore store;
    eng::Scene scene;  // the object pool's root
    eng::FakeClock clock{static_cast<int64_t>(1'800'000'000) * eng::Clock::kTicksPerSecond};
    Economy() {
        eng::Log::SetLevel(eng::LogLevel::Error);
        store.ResetInMemory();
        LocalSave::Bind(&store);
        eng::Clock::SetInstance(&clock);
        RefDataMgr::LoadGeneric<int, RefWorld>(RefWorld::cacheMap);
        RefDataMgr::LoadGeneric<int, RefUpgrade>(RefUpgrade::cacheMap);
        RefDataMgr::LoadGeneric<int, RefProduct>(RefProduct::cacheMap);
        const int maxLv = RefWorld::GetRef(100)->LvStepList.back();
        for (const RefProduct& p : RefProduct::cacheMap)
            if (p.WorldID == 100)
                LocalSave::SetInt("100_" + std::to_string(p.ProductID) + "_LV", maxLv);
        eng::Scene::SetInstance(&scene);
        InitModels();
        GuideMgr::Instance().SetGuideID(4);
    }
    static Economy& Get() {
        static Economy e;
        return e;
    }
    ProductionInfo& Line() { return *ProductionMgr::Instance().GetGroup(100)->GetInfo(1); }
};

void BM_GainCached(benchmark::State& state) {
    ProductionInfo& line = Economy::Get().Line();
    for (auto _ : state) benchmark::DoNotOptimize(line.GetGain());
}
BENCHMARK(BM_GainCached);

void BM_GainUncached(benchmark::State& state) {
    ProductionInfo& line = Economy::Get().Line();
    for (auto _ : state) {
        line.RefreshData();
        benchmark::DoNotOptimize(line.GetGain());
    }
}
BENCHMARK(BM_GainUncached);

void BM_IncomeEstimateAfterAnUpgrade(benchmark::State& state) {
    Economy::Get();
    ProductionGroup* g = ProductionMgr::Instance().GetGroup(100);
    for (auto _ : state) {
        g->RefreshData();
        BattleMgr::Instance().CheckSecondIncome();
        benchmark::DoNotOptimize(BattleMgr::Instance().secondIncome);
    }
}
BENCHMARK(BM_IncomeEstimateAfterAnUpgrade);

void BM_DeliveryPayment(benchmark::State& state) {
    Economy::Get();
    CurrencyMgr& coins = CurrencyMgr::Instance();
    for (auto _ : state) coins.AddCoin(12345.0);
}
BENCHMARK(BM_DeliveryPayment);

void BM_BoostFrameWithBothRunning(benchmark::State& state) {
    Economy::Get();
    ADRewardMgr& boosts = ADRewardMgr::Instance();
    boosts.GetInfo(ADRewardType::IncomeBoost)->Use();
    boosts.GetInfo(ADRewardType::SpeedBoost)->Use();
    for (auto _ : state) boosts.OnUpdate(1.0f / 60);
}
BENCHMARK(BM_BoostFrameWithBothRunning);

}  // namespace

BENCHMARK_MAIN();
