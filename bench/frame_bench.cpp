// Cost of one steady headless game frame through the App with every engine system installed:
// 300 tweens (plus two pop-in sequences made per frame), 60 animators, 40 agents walking on
// the navigation mesh, 20 particle systems and 5 trails, and a 200-element camera-space
// interface dragged by a gesture script, with every draw list built for a null renderer.
// BM_GameFrameListUntouched is the same frame with nobody touching the interface (its coin
// label still changes every frame).
// Counters: microseconds per frame of each phase (its systems and the app's own step), of the
// interface's part of the render phase (Interface_us: its draw source), and operator new calls
// per frame (gg::test::AllocationScope; should read 0).
#include <string>

#include <benchmark/benchmark.h>

#include "tests/engine/frame_alloc/FullFrame.h"
#include "tests/support/AllocationCounter.h"

namespace {

using fullframe::FullFrame;
using fullframe::PhaseTimer;

void GameFrame(benchmark::State& state, bool dragList) {
    FullFrame world(dragList);
    for (int i = 0; i < 600; ++i) world.Frame();  // past a script pass and a particle cycle
    world.timer().Reset();
    world.drawing().uiNanos = 0;
    gg::test::AllocationScope allocations;
    for (auto _ : state) world.Frame();
    const long allocs = allocations.count();
    const double n = static_cast<double>(state.iterations());
    for (int p = 0; p < PhaseTimer::kPhases; ++p) {
        const auto phase = static_cast<eng::FramePhase>(p);
        state.counters[std::string(eng::FramePhaseName(phase)) + "_us"] =
            static_cast<double>(world.timer().nanos[p]) / 1000.0 / n;
    }
    state.counters["Interface_us"] = static_cast<double>(world.drawing().uiNanos) / 1000.0 / n;
    state.counters["allocs/frame"] = static_cast<double>(allocs) / n;
    state.counters["elements"] = world.interfaceElements();
    state.counters["billboards"] = world.drawing().effects().lastBillboardCount();
    state.counters["quads"] = static_cast<double>(world.drawing().ui().lastList().quads.size());
}

void BM_GameFrame(benchmark::State& state) {
    GameFrame(state, true);
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

void BM_GameFrameListUntouched(benchmark::State& state) {
    GameFrame(state, false);
}
BENCHMARK(BM_GameFrameListUntouched)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
