// Cost of the interface per frame on a 200-element screen (coin bar, button bar, a window with
// a 37-row scroll list being dragged): the whole frame (input, hit testing and dispatch, the
// toolkit's tick, a label change, layout and the draw list), and its parts on their own.
// "allocs/frame" counts operator new calls (gg::test::AllocationScope); it should read 0.
#include <vector>

#include <benchmark/benchmark.h>

#include "tests/engine/ui/BigInterface.h"
#include "tests/support/AllocationCounter.h"

namespace {

void Report(benchmark::State& state, long allocs, const uibench::BigInterface& ui) {
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
    state.counters["quads"] = static_cast<double>(ui.list().quads.size());
    state.counters["elements"] = ui.elementCount();
}

void Warm(uibench::BigInterface& ui) {
    for (int i = 0; i < 300; ++i) ui.Frame();
}

void BM_InterfaceFrame(benchmark::State& state) {
    uibench::BigInterface ui;
    Warm(ui);
    gg::test::AllocationScope allocations;
    for (auto _ : state) ui.Frame();
    Report(state, allocations.count(), ui);
}
BENCHMARK(BM_InterfaceFrame)->Unit(benchmark::kMicrosecond);

void BM_LayoutAndCollect(benchmark::State& state) {
    uibench::BigInterface ui;
    Warm(ui);
    gg::test::AllocationScope allocations;
    for (auto _ : state) eng::UiSystem::UpdateCanvases();
    Report(state, allocations.count(), ui);
}
BENCHMARK(BM_LayoutAndCollect)->Unit(benchmark::kMicrosecond);

void BM_RaycastAtAPoint(benchmark::State& state) {
    uibench::BigInterface ui;
    Warm(ui);
    std::vector<eng::RaycastResult> hits;
    hits.reserve(64);
    gg::test::AllocationScope allocations;
    for (auto _ : state) {
        auto top = eng::EventSystem::Instance().RaycastAll({700, 900}, hits);
        benchmark::DoNotOptimize(top);
    }
    Report(state, allocations.count(), ui);
}
BENCHMARK(BM_RaycastAtAPoint)->Unit(benchmark::kMicrosecond);

void BM_DrawListBuild(benchmark::State& state) {
    uibench::BigInterface ui;
    Warm(ui);
    eng::UiDrawList list;
    eng::UiSystem::BuildDrawList(list, nullptr);
    gg::test::AllocationScope allocations;
    for (auto _ : state) eng::UiSystem::BuildDrawList(list, nullptr);
    Report(state, allocations.count(), ui);
}
BENCHMARK(BM_DrawListBuild)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
