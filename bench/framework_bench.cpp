// Costs of the framework's hot paths: bus dispatch next to a plain list of std::function
// (measured in the same run, so the ratio is what matters), one-shot timers, and the pool.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/res/Resources.h"
#include "framework/BaseSend.h"
#include "framework/ObjectPool.h"
#include "framework/TimeDelayCtrl.h"

namespace {

class BenchBus : public BaseSend<int, BenchBus> {};

struct Sink {
    int64_t sum = 0;
    void Handle(std::span<const eng::Value> objs) { sum += objs.empty() ? 1 : objs[0].Get<int>(); }
};

// Handlers registered the way the game registers them, with the method fixed at compile time.
void BM_BusDispatch(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    BenchBus bus;
    std::vector<Sink> sinks(static_cast<size_t>(n));
    for (Sink& s : sinks) bus.BaseRegisterMsg(1, BroadcastCallBack::From<&Sink::Handle>(&s));
    eng::Value args[] = {3};
    for (auto _ : state) {
        bus.BaseSendMsg(1, args);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(sinks[0].sum);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BusDispatch)->Arg(1)->Arg(5)->Arg(20);

// The same with the method given at run time: one more indirect jump per handler.
void BM_BusDispatchRunTimeMethod(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    BenchBus bus;
    std::vector<Sink> sinks(static_cast<size_t>(n));
    for (Sink& s : sinks) bus.BaseRegisterMsg(1, BroadcastCallBack(&s, &Sink::Handle));
    eng::Value args[] = {3};
    for (auto _ : state) {
        bus.BaseSendMsg(1, args);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(sinks[0].sum);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BusDispatchRunTimeMethod)->Arg(1)->Arg(5)->Arg(20);

void BM_StdFunctionListDispatch(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<Sink> sinks(static_cast<size_t>(n));
    std::vector<std::function<void(std::span<const eng::Value>)>> list;
    for (Sink& s : sinks) list.emplace_back([&s](std::span<const eng::Value> o) { s.Handle(o); });
    eng::Value args[] = {3};
    for (auto _ : state) {
        for (size_t i = 0; i < list.size(); ++i) list[i](args);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(sinks[0].sum);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_StdFunctionListDispatch)->Arg(1)->Arg(5)->Arg(20);

// Arms `range(0)` timers and advances until all have fired, every iteration; records are
// reused after the first round, as in play.
void BM_TimerAddAndFire(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    eng::Scene scene;
    eng::Scene::SetInstance(&scene);
    TimeDelayCtrl* ctrl = TimeDelayCtrl::Instance();
    int fired = 0;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i)
            ctrl->AddDelay(0.05f * static_cast<float>(i % 4), [&fired] { ++fired; });
        for (int f = 0; f < 4; ++f) ctrl->Advance(0.05f);
    }
    benchmark::DoNotOptimize(fired);
    state.SetItemsProcessed(state.iterations() * n);
    eng::Scene::SetInstance(nullptr);
}
BENCHMARK(BM_TimerAddAndFire)->Arg(10)->Arg(300);

// One frame's walk over `range(0)` running timers that are not yet due.
void BM_TimerWalk(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    eng::Scene scene;
    eng::Scene::SetInstance(&scene);
    TimeDelayCtrl* ctrl = TimeDelayCtrl::Instance();
    for (int i = 0; i < n; ++i) ctrl->AddDelay(1e9f, [] {});
    for (auto _ : state) ctrl->Advance(0.016f);
    state.SetItemsProcessed(state.iterations() * n);
    eng::Scene::SetInstance(nullptr);
}
BENCHMARK(BM_TimerWalk)->Arg(300);

// A content folder of its own with one effect template, removed again at the end.
struct BenchContent {
    std::filesystem::path root;
    BenchContent() {
        root = std::filesystem::temp_directory_path() /
               ("gg_bench_framework_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Prefab" / "Particle");
        std::ofstream(root / "Prefab" / "Particle" / "FxEarn.json")
            << R"({ "name": "FxEarn", "children": [ { "name": "spark" }, { "name": "text" } ] })";
        eng::Resources::SetContentRoot(root.string());
    }
    ~BenchContent() {
        eng::Resources::SetContentRoot(GG_CONTENT_DIR);
        std::filesystem::remove_all(root);
    }
};

// Takes `range(0)` pooled clones and gives them back, every iteration, after warm-up.
void BM_PoolGetRecycle(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    BenchContent content;
    eng::Scene scene;
    eng::Scene::SetInstance(&scene);
    ObjectPool pool;
    pool.Init();
    eng::Transform* parent = scene.CreateGameObject("Parent")->transform();
    std::vector<eng::GameObject*> live(static_cast<size_t>(n));
    for (auto& o : live) o = pool.Get("Particle", "FxEarn", parent);
    for (auto* o : live) pool.Recycle(o);
    for (auto _ : state) {
        for (auto& o : live) o = pool.Get("Particle", "FxEarn", parent);
        for (auto* o : live) pool.Recycle(o, true);
    }
    state.SetItemsProcessed(state.iterations() * n);
    eng::Scene::SetInstance(nullptr);
}
BENCHMARK(BM_PoolGetRecycle)->Arg(1)->Arg(50);

}  // namespace

BENCHMARK_MAIN();
