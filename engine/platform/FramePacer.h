#pragma once
// Paces a frame loop by deadlines: frame k should start at start + k * interval, so the time a
// frame spends working is part of its slot instead of being added to a fixed wait (a loop that
// sleeps 1/60 s after every frame runs slower than 60 a second). After each frame the caller
// asks when the next one should start and sleeps until then:
//     const double wake = pacer.AfterFrame(clock.Now(), vsyncOn);
//     if (wake > now) sleep until wake;
// A frame that ends late starts the next one at once and keeps the schedule; one that ends more
// than a whole interval late starts the schedule afresh from now rather than running a burst
// of catch-up frames (after a stall, a debugger, a hidden window).
//
// Vertical sync paces the loop by itself only when presenting really waits for the display:
// some drivers (a virtual X server, some compositors) accept the swap interval and return at
// once, and displays faster than the interval would run ahead of it. While vsync is claimed
// the pacer watches the time between frames; when most frames of a window of kProbeFrames come
// faster than three quarters of the interval, it stops trusting vsync and sleeps to its own
// deadlines until vsync is claimed anew.
//
// It keeps no clock of its own (times are seconds on any monotonic clock), so it is tested
// with made-up times.
#include <cstdint>

namespace eng {

class FramePacer {
public:
    static constexpr double kDefaultInterval = 1.0 / 60.0;
    static constexpr int kProbeFrames = 30;

    explicit FramePacer(double intervalSeconds = kDefaultInterval);

    // Seconds between frame starts (1/60; the idle rate when nothing moves). Non-positive or
    // non-finite values are ignored. The next deadline follows the new interval.
    void SetInterval(double seconds);
    double interval() const { return interval_; }

    // Called when a frame has been presented at `now`. Returns when the next frame should
    // start: `now` or earlier means at once.
    double AfterFrame(double now, bool vsyncClaimed);

    // Forgets the schedule (the next AfterFrame starts a new one), e.g. after a hidden spell.
    void Restart();

    // Whether the last AfterFrame left the pacing to vsync (no sleep).
    bool trustsVsync() const { return trustsVsync_; }

private:
    double interval_;
    double deadline_ = 0.0;  // when the frame now running was due to start
    bool scheduled_ = false;
    // Vsync watch: frames of the current window and how many of them came too fast.
    bool vsyncWasClaimed_ = false;
    bool vsyncRefuted_ = false;
    bool trustsVsync_ = false;
    double lastPresent_ = 0.0;
    bool hasLastPresent_ = false;
    int probeFrames_ = 0;
    int fastFrames_ = 0;
};

}  // namespace eng
