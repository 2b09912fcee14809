/*
 * Counts wall time in whole ticks and carries over what rounding leaves.
 */
#include "engine/platform/FakeClock.h"

#include <cmath>

namespace eng {

void FakeClock::SetSeconds(double unixSeconds) {
    ticks_ = std::llround(unixSeconds * kTicksPerSecond);
    remainder_ = 0;
}

void FakeClock::Advance(double seconds) {
    if (!std::isfinite(seconds)) return;
    const double exact = seconds * kTicksPerSecond + remainder_;
    const double whole = std::round(exact);
    // Three steps of 1/60 s move 166667, 166666 and 166667 ticks, together 500000.
    remainder_ = exact - whole;
    ticks_ += static_cast<int64_t>(whole);
}

}  // namespace eng
