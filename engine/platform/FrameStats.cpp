/*
 * Collects frame timings in two histograms, start-to-start time and work time without sleep, and
 * turns them into one log line once at least a second has passed. AddFrame drives this: it adds
 * each frame and, when a window ends, formats the line, clears the sums and opens the next window.
 * The allocation counter and the current instance are shared by the whole process.
 */
#include "engine/platform/FrameStats.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace eng {

namespace {

constexpr double kBinSeconds = 10e-6;
constexpr size_t kBins = 10000;  // 100 ms; slower frames land in the last bin

FrameStats* g_current = nullptr;
FrameStats::AllocationCounter g_allocations = nullptr;

int64_t Allocations() {
    return g_allocations ? g_allocations() : -1;
}

}  // namespace

void FrameStats::Histogram::Add(double seconds) {
    // Clamped on both sides before the cast, since casting an out-of-range double to size_t is
    // undefined. A 16.667 ms frame lands in bin 1666, and PercentileMs reports that bin's top,
    // 16.67 ms.
    const double bin = std::floor(std::max(0.0, seconds) / kBinSeconds);
    ++bins[static_cast<size_t>(std::min(bin, static_cast<double>(kBins - 1)))];
    sum += seconds;
    ++count;
}

double FrameStats::Histogram::PercentileMs(double fraction) const {
    if (count == 0) return 0.0;
    // The smallest time that at least `fraction` of the frames did not exceed (bin tops).
    const auto need = static_cast<uint64_t>(std::ceil(fraction * count));
    // With 60 frames and a fraction of 0.99, need is ceil(59.4) = 60, so the slowest frame
    // decides.
    uint64_t seen = 0;
    for (size_t i = 0; i < bins.size(); ++i) {
        seen += bins[i];
        if (seen >= need) return static_cast<double>(i + 1) * kBinSeconds * 1000.0;
    }
    return static_cast<double>(kBins) * kBinSeconds * 1000.0;
}

void FrameStats::Histogram::Clear() {
    std::fill(bins.begin(), bins.end(), 0u);
    sum = 0.0;
    count = 0;
}

FrameStats::FrameStats() : allocationsAtStart_(Allocations()) {
    frame_.bins.assign(kBins, 0u);
    work_.bins.assign(kBins, 0u);
}

FrameStats::~FrameStats() {
    // Keeps Current() from returning a destroyed object.
    if (g_current == this) g_current = nullptr;
}

FrameStats* FrameStats::Current() {
    return g_current;
}

void FrameStats::SetAllocationCounter(AllocationCounter counter) {
    g_allocations = counter;
}

void FrameStats::SetCurrent(bool current) {
    if (current)
        g_current = this;
    else if (g_current == this)
        g_current = nullptr;
}

bool FrameStats::AddFrame(double start, double end, std::string& line) {
    if (!started_) {
        started_ = true;
        windowStart_ = start;
    } else {
        // The very first frame has no earlier start to measure from, so frame_ holds one entry
        // less than work_ in the first window.
        frame_.Add(start - lastStart_);
    }
    lastStart_ = start;
    work_.Add(end - start - sleep_);
    sleep_ = 0.0;
    if (end - windowStart_ < 1.0) return false;

    const int64_t allocations = Allocations();
    const uint32_t frames = work_.count;
    const std::string allocText =
        allocations < 0 ? std::string("heap allocations not counted")
                        : fmt::format("{} heap allocations", allocations - allocationsAtStart_);
    line = fmt::format(
        "Stats: {} frames; frame {:.2f} ms mean, {:.2f} ms p99; work {:.2f} ms mean, {:.2f} ms "
        "p99; {} draw calls a frame; {}",
        frames, frame_.MeanMs(), frame_.PercentileMs(0.99), work_.MeanMs(),
        work_.PercentileMs(0.99), frames ? (drawCalls_ + frames / 2) / frames : 0, allocText);
    frame_.Clear();
    work_.Clear();
    drawCalls_ = 0;
    windowStart_ = end;
    // Reads the counter again after formatting, so the line's own allocations stay out of the next
    // window.
    LineWritten();
    return true;
}

void FrameStats::LineWritten() {
    allocationsAtStart_ = Allocations();
}

}  // namespace eng
