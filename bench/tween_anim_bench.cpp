// One steady-state frame of the motion systems as a busy restaurant drives them: about 300
// tweens (looping moves, scales, turns, path walks and value tweens, plus pop-in sequences
// made and finished every frame), 60 animators with parameters, transitions and events,
// 20 particle systems and 5 trails, and the renderer's billboard and quad lists. The
// counters give microseconds per frame for each system and the heap allocations per frame
// (operator new calls; they should read 0).
#include <chrono>

#include <benchmark/benchmark.h>

#include "tests/engine/anim/MotionScene.h"
#include "tests/support/AllocationCounter.h"

namespace {

using Clock = std::chrono::steady_clock;

double Micros(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

void BM_MotionFrame(benchmark::State& state) {
    motion::MotionScene scene;
    constexpr float kDt = 1.0f / 60.0f;
    for (int i = 0; i < 600; ++i) scene.Frame(kDt);
    double game = 0, tweens = 0, animators = 0, effects = 0, lists = 0;
    long allocs = 0;
    gg::test::AllocationScope allocations;
    for (auto _ : state) {
        allocations.reset();
        const auto t0 = Clock::now();
        scene.GameSide();
        const auto t1 = Clock::now();
        scene.StepTweens(kDt);
        const auto t2 = Clock::now();
        scene.StepAnimators(kDt);
        const auto t3 = Clock::now();
        scene.StepEffects(kDt);
        const auto t4 = Clock::now();
        scene.FillDrawLists();
        const auto t5 = Clock::now();
        allocs += allocations.count();
        game += Micros(t0, t1);
        tweens += Micros(t1, t2);
        animators += Micros(t2, t3);
        effects += Micros(t3, t4);
        lists += Micros(t4, t5);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["tweens_us"] = tweens / n;
    state.counters["animators_us"] = animators / n;
    state.counters["effects_us"] = effects / n;
    state.counters["drawlists_us"] = lists / n;
    state.counters["gamecalls_us"] = game / n;
    state.counters["tweens_live"] = scene.tweens().activeCount();
    state.counters["billboards"] = static_cast<double>(scene.billboardCount());
    state.counters["allocs/frame"] = static_cast<double>(allocs) / n;
}
BENCHMARK(BM_MotionFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
