// Cost of the interface per frame on a 200-element screen (coin bar, button bar, a window with
// a 37-row scroll list): the whole frame (input, hit testing and dispatch, the toolkit's tick,
// a label change, layout and the draw list) while the list is dragged, while only the coin
// label changes, and while nothing changes; and its parts on their own, both as a steady
// frame does them (unchanged canvases reuse last frame's layout and quads) and from scratch
// (every canvas marked first, which is what every frame cost before canvases kept their
// quads).
// "allocs/frame" counts operator new calls (gg::test::AllocationScope); it should read 0.
// "relisted/frame" is the canvases whose quads were written again.
#include <vector>

#include <benchmark/benchmark.h>

#include "tests/engine/ui/BigInterface.h"
#include "tests/support/AllocationCounter.h"

namespace {

using Motion = uibench::BigInterface::Motion;

void Report(benchmark::State& state, long allocs, long relisted, const uibench::BigInterface& ui) {
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
    state.counters["relisted/frame"] =
        benchmark::Counter(static_cast<double>(relisted), benchmark::Counter::kAvgIterations);
    state.counters["quads"] = static_cast<double>(ui.list().quads.size());
    state.counters["elements"] = ui.elementCount();
}

void Warm(uibench::BigInterface& ui) {
    for (int i = 0; i < 300; ++i) ui.Frame();
}

void InterfaceFrame(benchmark::State& state, Motion motion) {
    uibench::BigInterface ui(motion);
    Warm(ui);
    long relisted = 0;
    gg::test::AllocationScope allocations;
    for (auto _ : state) {
        ui.Frame();
        relisted += static_cast<long>(eng::UiSystem::canvasesListedLastBuild().size());
    }
    Report(state, allocations.count(), relisted, ui);
}

void BM_InterfaceFrame(benchmark::State& state) {
    InterfaceFrame(state, Motion::DragAndLabel);
}
BENCHMARK(BM_InterfaceFrame)->Unit(benchmark::kMicrosecond);

void BM_InterfaceFrameLabelOnly(benchmark::State& state) {
    InterfaceFrame(state, Motion::Label);
}
BENCHMARK(BM_InterfaceFrameLabelOnly)->Unit(benchmark::kMicrosecond);

void BM_InterfaceFrameStill(benchmark::State& state) {
    InterfaceFrame(state, Motion::Still);
}
BENCHMARK(BM_InterfaceFrameStill)->Unit(benchmark::kMicrosecond);

void LayoutAndCollect(benchmark::State& state, bool fromScratch) {
    uibench::BigInterface ui(Motion::Still);
    Warm(ui);
    gg::test::AllocationScope allocations;
    for (auto _ : state) {
        if (fromScratch) eng::UiSystem::MarkAllDirty();
        eng::UiSystem::UpdateCanvases();
    }
    Report(state, allocations.count(), 0, ui);
}

void BM_LayoutAndCollectUnchanged(benchmark::State& state) {
    LayoutAndCollect(state, false);
}
BENCHMARK(BM_LayoutAndCollectUnchanged)->Unit(benchmark::kMicrosecond);

void BM_LayoutAndCollectFromScratch(benchmark::State& state) {
    LayoutAndCollect(state, true);
}
BENCHMARK(BM_LayoutAndCollectFromScratch)->Unit(benchmark::kMicrosecond);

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
    Report(state, allocations.count(), 0, ui);
}
BENCHMARK(BM_RaycastAtAPoint)->Unit(benchmark::kMicrosecond);

void DrawListBuild(benchmark::State& state, bool fromScratch) {
    uibench::BigInterface ui(Motion::Still);
    Warm(ui);
    eng::UiDrawList list;
    eng::UiSystem::BuildDrawList(list, nullptr);
    long relisted = 0;
    gg::test::AllocationScope allocations;
    for (auto _ : state) {
        if (fromScratch) eng::UiSystem::MarkAllDirty();
        eng::UiSystem::BuildDrawList(list, nullptr);
        relisted += static_cast<long>(eng::UiSystem::canvasesListedLastBuild().size());
    }
    Report(state, allocations.count(), relisted, ui);
}

void BM_DrawListBuildUnchanged(benchmark::State& state) {
    DrawListBuild(state, false);
}
BENCHMARK(BM_DrawListBuildUnchanged)->Unit(benchmark::kMicrosecond);

void BM_DrawListBuildFromScratch(benchmark::State& state) {
    DrawListBuild(state, true);
}
BENCHMARK(BM_DrawListBuildFromScratch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
