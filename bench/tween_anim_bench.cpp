// One steady-state frame of the motion systems as a busy restaurant drives them: about 300
// tweens (looping moves, scales, turns, path walks and value tweens, plus pop-in sequences
// made and finished every frame), 60 animators with parameters, transitions and events,
// 20 particle systems and 5 trails, and the renderer's billboard and quad lists. The
// counters give microseconds per frame for each system and the heap allocations per frame
// (operator new calls; they should read 0). A second benchmark kills the tweens of one
// target among many (see below).
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"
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

// Killing the tweens of one object among many: `targets` objects with 10 tweens each (a
// move, a scale and eight value tweens on a behaviour of the object, linked to it), and one
// target's tweens killed and made again per iteration. kill_us is the KillTweensOf call alone;
// its cost should follow the tweens of that target, not every tween alive.
class KillProbe : public eng::Behaviour {
    ENG_OBJECT(KillProbe, eng::Behaviour)
public:
    void Set(float v) { value = v; }
    float value = 0.0f;
};

void MakeTweensOf(eng::TweenManager& tweens, eng::GameObject* go, KillProbe* probe) {
    tweens.Move(go->transform(), {1, 2, 3}, 5.0f);
    tweens.Scale(go->transform(), 2.0f, 5.0f);
    for (int k = 0; k < 8; ++k)
        tweens.Float(nullptr, eng::Delegate<void(float)>(probe, &KillProbe::Set), 1.0f, 5.0f)
            .SetLink(go);
}

void BM_KillTweensOfOneTarget(benchmark::State& state) {
    const int targets = static_cast<int>(state.range(0));
    constexpr int kPerTarget = 10;
    eng::Scene scene;
    eng::TweenManager tweens(targets * kPerTarget + 64);
    std::vector<eng::GameObject*> objects;
    std::vector<KillProbe*> probes;
    for (int i = 0; i < targets; ++i) {
        objects.push_back(scene.CreateGameObject("agent"));
        probes.push_back(objects.back()->AddComponent<KillProbe>());
        MakeTweensOf(tweens, objects.back(), probes.back());
    }
    tweens.Update(0.0f, 0.0f);
    double kill = 0;
    long killed = 0, allocs = 0;
    size_t next = 0;
    gg::test::AllocationScope allocations;
    for (auto _ : state) {
        const size_t i = next++ % objects.size();
        allocations.reset();
        const auto t0 = Clock::now();
        killed += tweens.KillTweensOf(objects[i]);
        const auto t1 = Clock::now();
        MakeTweensOf(tweens, objects[i], probes[i]);
        allocs += allocations.count();
        kill += Micros(t0, t1);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["kill_us"] = kill / n;
    state.counters["killed/call"] = static_cast<double>(killed) / n;
    state.counters["tweens_live"] = tweens.activeCount();
    state.counters["allocs/iter"] = static_cast<double>(allocs) / n;
}
BENCHMARK(BM_KillTweensOfOneTarget)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
