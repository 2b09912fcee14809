#include "engine/platform/SystemClock.h"

#include <chrono>

namespace eng {

int64_t SystemClock::UnixTicks() const {
    using namespace std::chrono;
    // system_clock counts from the Unix epoch on every platform we build for (C++20).
    return duration_cast<duration<int64_t, std::ratio<1, kTicksPerSecond>>>(
               system_clock::now().time_since_epoch())
        .count();
}

SystemClock& SystemClock::Instance() {
    static SystemClock clock;
    return clock;
}

namespace {
Clock* g_current = nullptr;
}

Clock& Clock::Instance() {
    return g_current ? *g_current : SystemClock::Instance();
}
void Clock::SetInstance(Clock* clock) {
    g_current = clock;
}

}  // namespace eng
