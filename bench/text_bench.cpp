// Cost of the texts rebuilt while playing: the coin balance and prices (ACNum) and composite
// labels (AppendFormat), each written into one reused buffer. The "allocs/op" counter
// counts operator new calls per call (gg::test::AllocationScope); it should read 0.
#include <map>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/text/Format.h"
#include "engine/text/NumberParse.h"
#include "engine/text/NumberText.h"
#include "framework/AcNumMgr.h"
#include "tests/support/AllocationCounter.h"

namespace {

// The map is built on the first call and not changed afterwards, so the pointers UnitPart hands
// out stay valid for the whole run. Ids run from 0 without gaps.
std::map<int, std::string>& Units() {
    static std::map<int, std::string> rows = {{0, "K"}, {1, "M"}, {2, "B"}, {3, "T"}, {4, "aa"}};
    return rows;
}
int UnitRows() {
    return static_cast<int>(Units().size());
}
// Returns null for an id outside the table, here anything but 0 to 4.
const std::string* UnitPart(int id) {
    auto it = Units().find(id);
    return it == Units().end() ? nullptr : &it->second;
}

// Amounts spread over the magnitudes a play session goes through.
double Amount(int i) {
    static const double kAmounts[] = {0,          12.5,  999.5,         1540,  999960,
                                      1250000.25, 3.7e9, 1.23456789e12, -2500, 0.4};
    // The two cycles, 10 amounts and 7 factors, repeat together only after 70 calls. For i = 13
    // the result is 1540 * 1.006 = 1549.24. A negative i would index before the array.
    return kAmounts[i % 10] * (1 + (i % 7) * 0.001);
}

void Report(benchmark::State& state, long allocs) {
    // kAvgIterations makes the library divide the total by the iteration count, so callers pass
    // the raw sum.
    state.counters["allocs/op"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
}

void BM_ACNumIntoReusedBuffer(benchmark::State& state) {
    AcNumMgr::SetUnitTable({&UnitRows, &UnitPart});
    std::string out;
    // Reserved before the allocation scope opens, so the buffer's own allocation is not counted.
    out.reserve(64);
    int i = 0;
    gg::test::AllocationScope allocations;
    for (auto _ : state) {
        out.clear();
        AcNumMgr::AppendACNum(out, Amount(i++));
        benchmark::DoNotOptimize(out.data());
    }
    // The count is read before Report runs, which keeps the allocation for the counter's entry out
    // of it.
    Report(state, allocations.count());
    // The unit table outlives this function, so it is replaced with an empty one before other
    // benchmarks run.
    AcNumMgr::SetUnitTable({});
}
BENCHMARK(BM_ACNumIntoReusedBuffer);

// Each pass creates and destroys its own string, so an allocation for a result too long for the
// small-string buffer shows up in the counter.
void BM_ACNumReturningString(benchmark::State& state) {
    AcNumMgr::SetUnitTable({&UnitRows, &UnitPart});
    int i = 0;
    gg::test::AllocationScope allocations;
    for (auto _ : state) {
        std::string s = AcNumMgr::ACNum(Amount(i++));
        benchmark::DoNotOptimize(s.data());
    }
    Report(state, allocations.count());
    AcNumMgr::SetUnitTable({});
}
BENCHMARK(BM_ACNumReturningString);

void BM_FormatIntoReusedBuffer(benchmark::State& state) {
    std::string out;
    out.reserve(128);
    const std::string name = "Table";
    int i = 0;
    gg::test::AllocationScope allocations;
    for (auto _ : state) {
        out.clear();
        // The arguments change on each pass: i = 9 gives 9, 2.5 and 21.345.
        eng::text::AppendFormat(out, "{0}_{1} x{2} {3:#0.0}s",
                                {name, i, 1.5f + (i & 7), 12.345 + i});
        ++i;
        benchmark::DoNotOptimize(out.data());
    }
    Report(state, allocations.count());
}
BENCHMARK(BM_FormatIntoReusedBuffer);

void BM_DoubleText(benchmark::State& state) {
    std::string out;
    out.reserve(64);
    int i = 0;
    for (auto _ : state) {
        out.clear();
        // The factor cycles through 1 to 16, so the digits vary while the magnitude stays in the
        // millions.
        eng::text::AppendDouble(out, 2154704.152109555 * (1 + (i++ & 15)));
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_DoubleText);

void BM_ParseDouble(benchmark::State& state) {
    const char* texts[] = {"1,234,567.891", " 6 ", "0.30000000000000004", "1.5e20", "12.5"};
    int i = 0;
    gg::test::AllocationScope allocations;
    for (auto _ : state) {
        double v = 0;
        // Both the return value and v are kept alive, or the optimiser could drop the parse.
        benchmark::DoNotOptimize(eng::text::ParseDouble(texts[i++ % 5], v));
        benchmark::DoNotOptimize(v);
    }
    Report(state, allocations.count());
}
BENCHMARK(BM_ParseDouble);

}  // namespace

BENCHMARK_MAIN();
