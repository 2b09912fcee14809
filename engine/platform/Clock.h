#pragma once
// The wall clock: current UTC time as Unix time. Ticks are 100 ns since 1970-01-01 00:00:00
// UTC, so callers can round to whole seconds themselves (the game rounds half to even).
// The app installs one clock as Instance(): the system clock in a window, a FakeClock that
// follows game frames in headless runs.
#include <cstdint>

namespace eng {

class Clock {
public:
    static constexpr int64_t kTicksPerSecond = 10'000'000;

    virtual ~Clock() = default;
    virtual int64_t UnixTicks() const = 0;
    double UnixSeconds() const { return static_cast<double>(UnixTicks()) / kTicksPerSecond; }

    // The clock in use; never null (the system clock until something else is installed).
    static Clock& Instance();
    // Installs `clock` (not owned); null restores the system clock.
    static void SetInstance(Clock* clock);
};

}  // namespace eng
