#include "framework/TimeMgr.h"

#include <limits>

#include "engine/platform/Clock.h"
#include "framework/Send.h"

int64_t TimeMgr::StampFromTicks(int64_t unixTicks, bool bflag) {
    // Exact integer rounding, so no stamp depends on how a double happens to round.
    const int64_t unit = bflag ? eng::Clock::kTicksPerSecond : eng::Clock::kTicksPerSecond / 1000;
    int64_t q = unixTicks / unit;
    int64_t r = unixTicks % unit;
    if (r < 0) {  // floor division for times before 1970
        r += unit;
        --q;
    }
    if (2 * r > unit || (2 * r == unit && (q & 1) != 0)) ++q;
    return q;
}

int64_t TimeMgr::AddSeconds(int64_t stamp, int64_t seconds) {
    int64_t sum;
    if (!__builtin_add_overflow(stamp, seconds, &sum)) return sum;
    return seconds > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int64_t TimeMgr::SecondsBetween(int64_t from, int64_t to) {
    int64_t diff;
    if (!__builtin_sub_overflow(to, from, &diff)) return diff;
    return to > from ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int64_t TimeMgr::GetTimeStamp(bool bflag) {
    return StampFromTicks(eng::Clock::Instance().UnixTicks(), bflag);
}

void TimeMgr::Init() {
    Send::RegisterMsg(SendType::TimeUpdate, BroadcastCallBack::From<&TimeMgr::OnTimeUpdate>(this));
}

void TimeMgr::Clear() {
    Send::UnregisterMsg(SendType::TimeUpdate,
                        BroadcastCallBack::From<&TimeMgr::OnTimeUpdate>(this));
}

// Nothing sends TimeUpdate; the handler only completes the registration pair.
void TimeMgr::OnTimeUpdate(std::span<const eng::Value> /*objs*/) {}
