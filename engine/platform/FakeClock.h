#pragma once
// A wall clock that moves only when told: headless runs advance it by each frame's step, and
// tests set it anywhere, backwards included (a player changing the phone's date).
#include "engine/platform/Clock.h"

namespace eng {

class FakeClock : public Clock {
public:
    explicit FakeClock(int64_t startTicks = 0) : ticks_(startTicks) {}

    int64_t UnixTicks() const override { return ticks_; }
    void SetTicks(int64_t ticks) { ticks_ = ticks; }
    void SetSeconds(double unixSeconds);
    // Moves by `seconds` (may be negative), rounded to the nearest tick.
    void Advance(double seconds);

private:
    int64_t ticks_;
    double remainder_ = 0;  // sub-tick part of past advances, so tiny steps do not drift
};

}  // namespace eng
