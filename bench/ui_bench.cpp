// Cost of the interface per frame on a 200-element screen (coin bar, button bar, a window with
// a 37-row scroll list being dragged): the whole frame (input, hit testing and dispatch, the
// toolkit's tick, a label change, layout and the draw list), and its parts on their own.
// "allocs/frame" counts heap allocations through a replaced operator new; it should read 0.
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>

#include "tests/engine/ui/BigInterface.h"

static std::atomic<long> g_allocations{0};
void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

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
    const long before = g_allocations;
    for (auto _ : state) ui.Frame();
    Report(state, g_allocations - before, ui);
}
BENCHMARK(BM_InterfaceFrame)->Unit(benchmark::kMicrosecond);

void BM_LayoutAndCollect(benchmark::State& state) {
    uibench::BigInterface ui;
    Warm(ui);
    const long before = g_allocations;
    for (auto _ : state) eng::UiSystem::UpdateCanvases();
    Report(state, g_allocations - before, ui);
}
BENCHMARK(BM_LayoutAndCollect)->Unit(benchmark::kMicrosecond);

void BM_RaycastAtAPoint(benchmark::State& state) {
    uibench::BigInterface ui;
    Warm(ui);
    std::vector<eng::RaycastResult> hits;
    hits.reserve(64);
    const long before = g_allocations;
    for (auto _ : state) {
        auto top = eng::EventSystem::current().RaycastAll({700, 900}, hits);
        benchmark::DoNotOptimize(top);
    }
    Report(state, g_allocations - before, ui);
}
BENCHMARK(BM_RaycastAtAPoint)->Unit(benchmark::kMicrosecond);

void BM_DrawListBuild(benchmark::State& state) {
    uibench::BigInterface ui;
    Warm(ui);
    eng::UiDrawList list;
    eng::UiSystem::BuildDrawList(list, nullptr);
    const long before = g_allocations;
    for (auto _ : state) eng::UiSystem::BuildDrawList(list, nullptr);
    Report(state, g_allocations - before, ui);
}
BENCHMARK(BM_DrawListBuild)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
