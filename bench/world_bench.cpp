// Cost of one frame of the real game in its heaviest world (World_104) at full load: every line
// at its maximum level, every upgrade bought, so the most workers and counter places the tables
// allow, the tutorial done, and every counter place taken before timing starts.
// BM_WorldFrameLogic is the headless game (nothing drawn); BM_WorldFrameDrawn adds the render
// phase with every draw list built for a null renderer, wired as the windowed game wires it.
// Counters: microseconds per frame of each phase (its app step and systems together),
// Logic_us (every phase but the render phase), operator new calls per frame
// (gg::test::AllocationScope; should read 0), the workers and customers on the floor, and the
// meshes drawn and culled by the scene's draw source, and the render phase's time in each draw
// source (SceneDraw_us, EffectDraw_us, InterfaceDraw_us).
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "tests/scene/frame/FullLoadGame.h"
#include "tests/scene/frame/NullDrawing.h"
#include "tests/support/AllocationCounter.h"

namespace {

constexpr int kHeaviestWorld = 104;

using fullload::FullLoadGame;
using fullload::PhaseTimer;

void WorldFrame(benchmark::State& state, bool drawn) {
    std::unique_ptr<fullload::NullDrawing> drawing;
    if (drawn) drawing = std::make_unique<fullload::NullDrawing>();
    FullLoadGame game(kHeaviestWorld, drawing.get());
    if (!game.startParsed() || !game.WarmUp()) {
        state.SkipWithError("the restaurant never filled up");
        return;
    }
    game.timer().Reset();
    if (drawing) drawing->ResetTimes();
    gg::test::AllocationScope allocations;
    for (auto _ : state) game.Frame();
    const long allocs = allocations.newCount();
    const double n = static_cast<double>(state.iterations());
    double logic = 0;
    for (int p = 0; p < PhaseTimer::kPhases; ++p) {
        const auto phase = static_cast<eng::FramePhase>(p);
        const double us = static_cast<double>(game.timer().nanos[p]) / 1000.0 / n;
        state.counters[std::string(eng::FramePhaseName(phase)) + "_us"] = us;
        if (phase != eng::FramePhase::Render) logic += us;
    }
    state.counters["Logic_us"] = logic;
    state.counters["allocs/frame"] = static_cast<double>(allocs) / n;
    state.counters["workers"] = game.workers();
    state.counters["customers"] = game.customers();
    state.counters["objects"] = game.app().scene().objectCount();
    if (fullload::NullDrawing* d = drawing.get()) {
        state.counters["meshes_drawn"] = d->scene.lastDrawn();
        state.counters["meshes_culled"] = d->scene.lastCulled();
        state.counters["SceneDraw_us"] = static_cast<double>(d->sceneNanos) / 1000.0 / n;
        state.counters["EffectDraw_us"] = static_cast<double>(d->effectNanos) / 1000.0 / n;
        state.counters["InterfaceDraw_us"] = static_cast<double>(d->uiNanos) / 1000.0 / n;
    }
}

void BM_WorldFrameLogic(benchmark::State& state) {
    WorldFrame(state, false);
}
BENCHMARK(BM_WorldFrameLogic)->Unit(benchmark::kMicrosecond);

void BM_WorldFrameDrawn(benchmark::State& state) {
    WorldFrame(state, true);
}
BENCHMARK(BM_WorldFrameDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
