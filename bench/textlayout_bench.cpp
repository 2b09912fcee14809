// Text layout cost of typical interface labels with their glyphs already cached (the steady
// state: a coin counter re-laid out when its value changes), plus the cost of a cold label whose
// glyphs must be rasterised. "allocs/layout" counts operator new calls during the timed loop;
// the test suite counts malloc as well, under AddressSanitizer.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/render/text/FontTextEngine.h"
#include "tests/support/AllocationCounter.h"

namespace {

struct Label {
    const char* name;
    const char* text;
    eng::TextLanguage language;
    float width;
};
const Label kLabels[] = {
    {"coin counter", "1.25K", eng::TextLanguage::English, 300},
    {"income with rich text", "12.5M<size=40>x2</size>", eng::TextLanguage::English, 300},
    {"hint, English", "Upgrade all grill to level 10 first!", eng::TextLanguage::English, 400},
    {"hint, Chinese", "请先将所有烤架升级到10级！", eng::TextLanguage::ChineseSimplified, 400},
    {"hint, Thai", "อัปเกรดเตาย่างทั้งหมดเป็นเลเวล 10 ก่อน!", eng::TextLanguage::Thai, 400},
    {"hint, Vietnamese", "Hãy nâng cấp tất cả bếp nướng lên cấp 10 trước!",
     eng::TextLanguage::Vietnamese, 400},
};

eng::FontTextEngine& Engine() {
    static eng::FontTextEngine engine;
    return engine;
}

eng::TextRequest RequestFor(const Label& label) {
    eng::TextRequest r;
    r.text = label.text;
    r.width = label.width;
    r.height = 200;
    r.style.fontSize = 48;
    r.style.language = label.language;
    r.style.alignment = eng::TextAnchor::MiddleCenter;
    return r;
}

void BM_LayoutCachedLabel(benchmark::State& state) {
    const Label& label = kLabels[state.range(0)];
    state.SetLabel(label.name);
    eng::FontTextEngine& engine = Engine();
    eng::TextLayout layout;
    const eng::TextRequest request = RequestFor(label);
    engine.Layout(request, layout);
    engine.Layout(request, layout);
    gg::test::AllocationScope allocations;
    for (auto _ : state) {
        engine.Layout(request, layout);
        benchmark::DoNotOptimize(layout.glyphs.data());
    }
    const long allocs = allocations.count();
    state.counters["allocs/layout"] =
        benchmark::Counter(double(allocs) / double(state.iterations()));
    state.counters["glyphs"] = double(layout.glyphs.size());
    state.counters["lines"] = double(layout.lines.size());
}
BENCHMARK(BM_LayoutCachedLabel)
    ->DenseRange(0, int(std::size(kLabels)) - 1)
    ->Unit(benchmark::kMicrosecond);

// A label at a size never seen before: every glyph is rasterised and packed.
void BM_LayoutColdLabel(benchmark::State& state) {
    const Label& label = kLabels[2];
    int size = 20;
    eng::FontTextEngine engine;
    eng::TextLayout layout;
    for (auto _ : state) {
        eng::TextRequest request = RequestFor(label);
        request.style.fontSize = float(size);
        size = size >= 120 ? 20 : size + 1;
        engine.Layout(request, layout);
        benchmark::DoNotOptimize(layout.glyphs.data());
    }
}
BENCHMARK(BM_LayoutColdLabel)->Unit(benchmark::kMicrosecond)->Iterations(100);

}  // namespace

BENCHMARK_MAIN();
