// Cost of loading the reference tables at start-up: the game's real tables the way start-up
// loads them (read, parse, build rows), and a generated 10,000-row product table parsed and
// built from memory. items_per_second is rows per second. Also the per-frame lookups:
// a language text and a product line by world and product id. And the production model built
// at start-up from a generated 100,000-row product table, all lines of one world (items are
// lines).
#include <string>

#include <benchmark/benchmark.h>

#include "engine/log/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/store/KeyValueStore.h"
#include "framework/LocalSave.h"
#include "model/ProductionMgr.h"
#include "refdata/D2TableMgr.h"
#include "refdata/LanguageMgr.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefLanguage.h"
#include "refdata/RefProduct.h"
#include "refdata/RefShop.h"
#include "refdata/RefUnits.h"
#include "refdata/RefUpgrade.h"
#include "refdata/RefWorld.h"

namespace {

void ClearTables() {
    RefLanguage::cacheMap.Clear();
    RefUnits::cacheMap.Clear();
    RefWorld::cacheMap.Clear();
    RefUpgrade::cacheMap.Clear();
    RefProduct::cacheMap.Clear();
    RefShop::cacheMap.Clear();
}

size_t RowCount() {
    return RefLanguage::cacheMap.size() + RefUnits::cacheMap.size() + RefWorld::cacheMap.size() +
           RefUpgrade::cacheMap.size() + RefProduct::cacheMap.size() + RefShop::cacheMap.size();
}

// Keeps the table logs out of the measurement and off the console.
struct QuietLog {
    QuietLog() : previous(eng::Log::GetLevel()) { eng::Log::SetLevel(eng::LogLevel::Error); }
    ~QuietLog() { eng::Log::SetLevel(previous); }
    eng::LogLevel previous;
};

// `linesPerWorld` consecutive rows share a world (product ids 1, 2, ... within it).
std::string GeneratedProductTable(int rows, int linesPerWorld = 8) {
    std::string text =
        "Generated product table\nIndex\tWorldID\tProductID\tName\tIconStr\tModelStep\t"
        "ProductTime\tGrindRate\tBaseCost\tCostMul\tGainMul\n";
    for (int i = 1; i <= rows; ++i) {
        const int world = 100 + (i - 1) / linesPerWorld;
        const int product = (i - 1) % linesPerWorld + 1;
        text += std::to_string(i) + '\t' + std::to_string(world) + '\t' + std::to_string(product) +
                "\tGrilled Line " + std::to_string(product) + "\tproduct_icon_" +
                std::to_string(product) + "\t10,25,50\t" + std::to_string(1.5 + product * 0.5) +
                '\t' + std::to_string(product * 40) + '\t' +
                std::to_string(3LL * product * product) + "\t1.265\t1.2\n";
    }
    return text;
}

void BM_LoadRealTables(benchmark::State& state) {
    QuietLog quiet;
    size_t rows = 0;
    for (auto _ : state) {
        ClearTables();
        RefDataMgr::Instance().InitBasic();
        eng::RoutineScheduler::Instance().Start(nullptr, RefDataMgr::Instance().Init());
        rows = RowCount();
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * rows));
    state.counters["rows"] = static_cast<double>(rows);
    ClearTables();
}
BENCHMARK(BM_LoadRealTables)->Unit(benchmark::kMillisecond);

void BM_LoadGeneratedProductTable(benchmark::State& state) {
    QuietLog quiet;
    const int rows = static_cast<int>(state.range(0));
    const std::string text = GeneratedProductTable(rows);
    RefMap<int, RefProduct> table;
    for (auto _ : state) {
        table.Clear();
        const TableInfo info = D2TableMgr::LoadTableByText("product", text);
        D2TableMgr::LoadByTable(table, info);
        benchmark::DoNotOptimize(table.size());
    }
    if (table.size() != static_cast<size_t>(rows)) state.SkipWithError("rows were lost");
    state.SetItemsProcessed(state.iterations() * rows);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadGeneratedProductTable)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ParseGeneratedProductTableOnly(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const std::string text = GeneratedProductTable(rows);
    for (auto _ : state) {
        const TableInfo info = D2TableMgr::LoadTableByText("product", text);
        benchmark::DoNotOptimize(info.size());
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_ParseGeneratedProductTableOnly)->Arg(10000)->Unit(benchmark::kMillisecond);

// ProductionMgr.Init over a product table of `range(0)` rows that all belong to world 100:
// one group receives every line, each added after the check that its product id is new.
void BM_ProductionModelOfOneLargeWorld(benchmark::State& state) {
    QuietLog quiet;
    const int rows = static_cast<int>(state.range(0));
    ClearTables();
    D2TableMgr::LoadByTable(RefWorld::cacheMap,
                            D2TableMgr::LoadTableByText(
                                "world",
                                "worlds\nIndex\tWorldName\tIcon\tDesc\tGrindRate\tPrefab\tLvStep\t"
                                "UnlockCost\n100\tA\ta\tda\t1\tWorld_100\t10,25,50\t0\n"));
    D2TableMgr::LoadByTable(
        RefProduct::cacheMap,
        D2TableMgr::LoadTableByText("product", GeneratedProductTable(rows, rows)));
    eng::KeyValueStore store;
    LocalSave::Bind(&store);
    for (auto _ : state) {
        ProductionMgr::Instance().Init();
        benchmark::DoNotOptimize(ProductionMgr::Instance().GetGroup(100));
    }
    const ProductionGroup* group = ProductionMgr::Instance().GetGroup(100);
    if (!group || group->infoDic.size() != static_cast<size_t>(rows))
        state.SkipWithError("lines were lost");
    state.SetItemsProcessed(state.iterations() * rows);
    ProductionMgr::Instance().Clear();
    LocalSave::Bind(nullptr);
    ClearTables();
}
BENCHMARK(BM_ProductionModelOfOneLargeWorld)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LanguageLookup(benchmark::State& state) {
    QuietLog quiet;
    ClearTables();
    eng::RoutineScheduler::Instance().Start(nullptr, RefDataMgr::Instance().Init());
    LanguageMgr::Instance().SetCurLang(15);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            RefLanguage::GetValueView("Upgrade all grill to level {0} first!"));
        benchmark::DoNotOptimize(RefLanguage::GetValueView("not in the table"));
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_LanguageLookup);

void BM_ProductByWorldAndLine(benchmark::State& state) {
    QuietLog quiet;
    ClearTables();
    eng::RoutineScheduler::Instance().Start(nullptr, RefDataMgr::Instance().Init());
    for (auto _ : state) benchmark::DoNotOptimize(RefProduct::GetRef(104, 6));
}
BENCHMARK(BM_ProductByWorldAndLine);

}  // namespace

BENCHMARK_MAIN();
