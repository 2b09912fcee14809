// Cost of the key-value store's operations: in-memory writes (value update plus dirty
// marking), reads, and committing 100 or 10,000 dirty keys to the SQLite file, both as the
// synced Flush and as the periodic commit that Tick makes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

class ScratchFile {
public:
    ScratchFile() {
        std::string tmpl = (fs::temp_directory_path() / "gg-store-bench-XXXXXX").string();
        if (mkdtemp(tmpl.data())) dir_ = tmpl;
    }
    ~ScratchFile() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string Path() const { return (dir_ / "save.db").string(); }

private:
    fs::path dir_;
};

std::vector<std::string> Keys(int n) {
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) keys.push_back("100_Upgrade_" + std::to_string(i) + "_LV");
    return keys;
}

// Writes to existing keys, each write changing the value so it marks the key dirty. The
// store is file-backed but never committed inside the loop: this is the per-write cost the
// game pays on every coin change.
void BM_StoreSetInt(benchmark::State& state) {
    ScratchFile file;
    eng::KeyValueStore s;
    s.Open(file.Path());
    const std::vector<std::string> keys = Keys(static_cast<int>(state.range(0)));
    for (const auto& k : keys) s.SetInt(k, 0);
    s.Flush();
    int v = 1;
    std::size_t i = 0;
    for (auto _ : state) {
        s.SetInt(keys[i], v++);
        if (++i == keys.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreSetInt)->Arg(16)->Arg(1000);

void BM_StoreSetStringCoin(benchmark::State& state) {
    eng::KeyValueStore s;
    char text[32];
    s.SetString("Coin", "0");
    long long coins = 0;
    for (auto _ : state) {
        int n = std::snprintf(text, sizeof text, "%lld.5", coins += 977);
        s.SetString("Coin", std::string_view(text, n));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreSetStringCoin);

void BM_StoreGetInt(benchmark::State& state) {
    eng::KeyValueStore s;
    const std::vector<std::string> keys = Keys(static_cast<int>(state.range(0)));
    for (const auto& k : keys) s.SetInt(k, 1);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.GetInt(keys[i]));
        if (++i == keys.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreGetInt)->Arg(16)->Arg(1000);

void BM_StoreGetStringView(benchmark::State& state) {
    eng::KeyValueStore s;
    s.SetString("Coin", "123456789.5");
    for (auto _ : state) benchmark::DoNotOptimize(s.GetStringView("Coin"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreGetStringView);

// Commit of `range(0)` dirty keys in a store of 10,000 keys. `durable` selects Flush (synced
// to the device) or the periodic commit made by Tick.
void StoreCommit(benchmark::State& state, bool durable) {
    ScratchFile file;
    eng::KeyValueStore s;
    s.Open(file.Path());
    s.SetCommitInterval(0.0);
    const std::vector<std::string> keys = Keys(10000);
    for (const auto& k : keys) s.SetInt(k, 0);
    s.Flush();
    const int dirty = static_cast<int>(state.range(0));
    int v = 1;
    double now = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < dirty; ++i) s.SetInt(keys[i], v);
        ++v;
        state.ResumeTiming();
        if (durable) {
            s.Flush();
        } else {
            s.Tick(now += 1.0);
        }
    }
    state.SetItemsProcessed(state.iterations() * dirty);
}

void BM_StoreFlush(benchmark::State& state) {
    StoreCommit(state, true);
}
void BM_StoreTickCommit(benchmark::State& state) {
    StoreCommit(state, false);
}
BENCHMARK(BM_StoreFlush)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreTickCommit)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// A frame's Tick when nothing is due.
void BM_StoreTickIdle(benchmark::State& state) {
    eng::KeyValueStore s;
    s.SetInt("a", 1);
    double now = 0.0;
    for (auto _ : state) s.Tick(now += 1e-6);
}
BENCHMARK(BM_StoreTickIdle);

}  // namespace

BENCHMARK_MAIN();
