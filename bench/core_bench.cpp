// Costs of the engine core's hot paths, each next to its obvious alternative in the same run.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/res/TemplateLoader.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Waits.h"

namespace {

// Every benchmark sets up its fixture ahead of the `for (auto _ : state)` loop, so the set-up
// stays out of the measured time. The call benchmarks all end in Target::Add, reached through a
// delegate, a std::function or an event, so their differences come from the route taken to it. The
// sum goes to DoNotOptimize after the loop, which keeps the additions from being dropped as
// unused. The routine benchmarks share RoutineScheduler::Instance() and stop what they start,
// while the scene benchmarks build scenes of their own.
struct Target {
    int sum = 0;
    void Add(int v) { sum += v; }
};

void BM_DelegateInvoke(benchmark::State& state) {
    Target t;
    eng::Delegate<void(int)> d(&t, &Target::Add);
    for (auto _ : state) d(1);
    benchmark::DoNotOptimize(t.sum);
}
BENCHMARK(BM_DelegateInvoke);

void BM_DelegateFixedInvoke(benchmark::State& state) {
    Target t;
    // The method is a template argument here, fixed at compile time; BM_DelegateInvoke hands it to
    // the constructor as a run-time value.
    auto d = eng::Delegate<void(int)>::From<&Target::Add>(&t);
    for (auto _ : state) d(1);
    benchmark::DoNotOptimize(t.sum);
}
BENCHMARK(BM_DelegateFixedInvoke);

void BM_StdFunctionInvoke(benchmark::State& state) {
    Target t;
    std::function<void(int)> f = [&t](int v) { t.Add(v); };
    for (auto _ : state) f(1);
    benchmark::DoNotOptimize(t.sum);
}
BENCHMARK(BM_StdFunctionInvoke);

void BM_EventInvoke(benchmark::State& state) {
    // Sized once, before the handlers take the address of each element; growing the vector later
    // would move the targets and leave those addresses dangling.
    std::vector<Target> targets(static_cast<size_t>(state.range(0)));
    eng::Event<int> e;
    for (Target& t : targets) e.Add(&t, &Target::Add);
    for (auto _ : state) e.Invoke(1);
    benchmark::DoNotOptimize(targets[0].sum);
}
BENCHMARK(BM_EventInvoke)->Arg(1)->Arg(5)->Arg(20);

void BM_StdFunctionVectorInvoke(benchmark::State& state) {
    std::vector<Target> targets(static_cast<size_t>(state.range(0)));
    std::vector<std::function<void(int)>> fs;
    for (Target& t : targets) fs.emplace_back([&t](int v) { t.Add(v); });
    for (auto _ : state)
        for (auto& f : fs) f(1);
    benchmark::DoNotOptimize(targets[0].sum);
}
BENCHMARK(BM_StdFunctionVectorInvoke)->Arg(1)->Arg(5)->Arg(20);

// Never finishes by itself, so whoever starts it must stop it, and `n` must stay valid until then.
// The count goes up after each wait, once per resume.
eng::Routine Forever(int* n) {
    for (;;) {
        co_await eng::NextFrame{};
        ++*n;
    }
}

// One routine phase resuming `range` routines waiting for the next frame.
void BM_RoutineResume(benchmark::State& state) {
    eng::RoutineScheduler& s = eng::RoutineScheduler::Instance();
    eng::Time::Reset();
    int n = 0;
    std::vector<eng::RoutineHandle> hs;
    for (int i = 0; i < state.range(0); ++i) hs.push_back(s.Start(nullptr, Forever(&n)));
    for (auto _ : state) {
        eng::Time::Advance(1.0 / 60);
        s.ResumeFrame();
    }
    // The routines hold a pointer to the local `n`, so they are stopped before it goes out of
    // scope; left running, they would also add to the work of later benchmarks on the same
    // scheduler.
    for (auto h : hs) s.Stop(h);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_RoutineResume)->Arg(1)->Arg(100);

eng::Routine Once() {
    co_await eng::NextFrame{};
}

void BM_RoutineStartStop(benchmark::State& state) {
    eng::RoutineScheduler& s = eng::RoutineScheduler::Instance();
    // No frame is resumed in between, so the routine is stopped while its wait is still pending.
    for (auto _ : state) s.Stop(s.Start(nullptr, Once()));
}
BENCHMARK(BM_RoutineStartStop);

void BM_FindByPath(benchmark::State& state) {
    eng::Scene scene(false);
    eng::Transform* root = scene.CreateGameObject("Root")->transform();
    // Five levels of eight children; the path takes the last child at every level.
    eng::Transform* parent = root;
    for (int level = 0; level < 5; ++level) {
        eng::Transform* last = nullptr;
        for (int i = 0; i < 8; ++i)
            last = scene.CreateGameObject("child" + std::to_string(i), parent)->transform();
        // Only the last child gets children, so the tree holds 5 x 8 = 40 objects below Root
        // instead of growing eightfold per level.
        parent = last;
    }
    for (auto _ : state) benchmark::DoNotOptimize(root->Find("child7/child7/child7/child7/child7"));
}
BENCHMARK(BM_FindByPath);

// Six objects per clone: Customer, body, head, hand, bubble and icon, with bubble switched off.
const char* kTemplate = R"({
  "name": "Customer", "position": [0, 0, 0],
  "components": [ { "type": "RoutineHost" } ],
  "children": [
    { "name": "body", "children": [ { "name": "head" }, { "name": "hand" } ] },
    { "name": "bubble", "active": false, "children": [ { "name": "icon" } ] }
  ]
})";

void BM_InstantiateSmallTemplate(benchmark::State& state) {
    eng::Scene store(false);
    eng::GameObject* t = eng::TemplateLoader::Build(kTemplate, "bench", store);
    eng::Scene scene;
    for (auto _ : state) {
        eng::GameObject* c = scene.Instantiate(t);
        // Destroyed within the same iteration, so clones do not pile up and every round starts
        // from the same scene; the measured cost covers both steps.
        scene.DestroyImmediate(c);
    }
}
BENCHMARK(BM_InstantiateSmallTemplate);

void BM_PoolStyleShowHideReparent(benchmark::State& state) {
    eng::Scene scene;
    eng::Transform* a = scene.CreateGameObject("a")->transform();
    eng::Transform* b = scene.CreateGameObject("b")->transform();
    eng::GameObject* go = scene.CreateGameObject("item", a);
    for (auto _ : state) {
        go->SetActive(false);
        // Moves the item to whichever parent it is not under, so each iteration is a real change:
        // a to b, then b to a. It happens between the two SetActive calls, while the item is
        // inactive.
        go->transform()->SetParent(go->transform()->parent() == a ? b : a, true);
        go->SetActive(true);
    }
}
BENCHMARK(BM_PoolStyleShowHideReparent);

}  // namespace

BENCHMARK_MAIN();
