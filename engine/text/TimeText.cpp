#include "engine/text/TimeText.h"

#include <cmath>

#include "engine/log/Log.h"

namespace eng::text {
namespace {

// The largest duration in milliseconds that a 64-bit count of 100-ns ticks can hold.
constexpr double kMaxMillis = 922337203685477.0;

void AppendTwoDigits(std::string& out, long long v) {
    out += static_cast<char>('0' + v / 10);
    out += static_cast<char>('0' + v % 10);
}

}  // namespace

void AppendTimeSpanMmSs(std::string& out, double seconds) {
    if (std::isnan(seconds)) {
        Log::Error("TimeSpanMmSs: duration is NaN, showing 00:00");
        out += "00:00";
        return;
    }
    // Same arithmetic as the millisecond rounding of the duration type the timers were
    // designed with: scale, add half away from zero, truncate.
    double millis = seconds * 1000.0 + (seconds >= 0 ? 0.5 : -0.5);
    if (std::fabs(millis) > kMaxMillis) {
        Log::Errorf("TimeSpanMmSs: duration {} s out of range, clamped", seconds);
        millis = millis < 0 ? -kMaxMillis : kMaxMillis;
    }
    long long ms = static_cast<long long>(millis);
    if (ms < 0) ms = -ms;
    const long long total = ms / 1000;
    AppendTwoDigits(out, (total / 60) % 60);
    out += ':';
    AppendTwoDigits(out, total % 60);
}

std::string TimeSpanMmSs(double seconds) {
    std::string s;
    AppendTimeSpanMmSs(s, seconds);
    return s;
}

}  // namespace eng::text
