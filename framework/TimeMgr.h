#pragma once
// The wall clock of the game: Unix time as a whole number, for everything that must survive
// a restart (boost end times, the offline stamp). Reads the engine's current clock, which the
// headless app replaces with a fake one that follows game frames.
#include <cstdint>
#include <span>

#include "engine/core/Value.h"
#include "framework/Singleton.h"

class TimeMgr : public Singleton<TimeMgr> {
public:
    // Unix time now: whole seconds when `bflag`, else whole milliseconds. The exact time is
    // rounded to the nearest whole unit, an exact half to the even one, so a stamp may be up
    // to half a unit ahead of the truncated time (n + 0.5 s gives n for even n, n + 1 for odd).
    static int64_t GetTimeStamp(bool bflag = false);

    // The same rounding of a Unix time given in 100 ns ticks.
    static int64_t StampFromTicks(int64_t unixTicks, bool bflag);

    // Arithmetic on stamps that may come from a save or from a clock set far off: the result
    // stops at the ends of the 64-bit range instead of wrapping.
    static int64_t AddSeconds(int64_t stamp, int64_t seconds);
    static int64_t SecondsBetween(int64_t from, int64_t to);  // to - from

    // Registers / removes OnTimeUpdate for the message TimeUpdate (the game calls neither,
    // and nothing sends it).
    void Init();
    void Clear();
    void OnTimeUpdate(std::span<const eng::Value> objs);
};
