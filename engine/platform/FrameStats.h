#pragma once
// What --stats prints once a second of wall time: the frames run in that second, the frame
// time (start to start: what the player sees) and the work time (a frame's own phases, without
// the pacing sleep), each as mean and 99th percentile in milliseconds, the draw calls per
// frame, and the heap allocations made during that second when the program can count them.
//
// The app feeds it each frame's start and end; the render phase adds its draw calls and the
// window its pacing sleep through Current(). Allocations are counted from its construction. Times
// go into fixed histograms of 10 us steps (up to 100 ms, slower frames count in the last step), so
// recording a frame allocates nothing and the percentile is exact to a step. The line itself is
// written once a second (and its own allocations are left out of the next second's count).
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class FrameStats {
public:
    // Heap allocations made by the program so far, or -1 when it cannot count them.
    using AllocationCounter = int64_t (*)();

    FrameStats();
    ~FrameStats();
    FrameStats(const FrameStats&) = delete;
    FrameStats& operator=(const FrameStats&) = delete;

    // The instance the app runs with --stats (null otherwise).
    static FrameStats* Current();
    // Installed by the program before the app starts (the game binary counts its operator new
    // calls); without one the line says allocations are not counted.
    static void SetAllocationCounter(AllocationCounter counter);

    // A frame that began at `start` and whose phases ended at `end` (seconds, monotonic).
    // Returns true when a second has passed since the last line and `line` holds a new one.
    bool AddFrame(double start, double end, std::string& line);
    // After the line was written: what writing it allocated is not counted in the next one.
    void LineWritten();
    // Draw calls of the frame being run.
    void AddDrawCalls(int drawCalls) { drawCalls_ += drawCalls; }
    // Time the frame being run spent sleeping for pacing (left out of its work time).
    void AddSleep(double seconds) { sleep_ += seconds; }

    void SetCurrent(bool current);

private:
    struct Histogram {
        std::vector<uint32_t> bins;
        double sum = 0.0;
        uint32_t count = 0;
        void Add(double seconds);
        double PercentileMs(double fraction) const;
        double MeanMs() const { return count ? sum * 1000.0 / count : 0.0; }
        void Clear();
    };

    Histogram frame_;
    Histogram work_;
    double windowStart_ = 0.0;
    double lastStart_ = 0.0;
    bool started_ = false;
    int64_t drawCalls_ = 0;
    double sleep_ = 0.0;
    int64_t allocationsAtStart_ = 0;
};

}  // namespace eng
