#pragma once
// The four rewards an advertisement can buy, and the states of a timed boost.
#include <cstdint>
#include <string_view>

enum class ADRewardType : int32_t {
    FreeCoin = 0,     // one-off coins: 300 times the income estimate
    IncomeBoost = 1,  // timed: every delivery pays twice (300 s per ad, stackable)
    SpeedBoost = 2,   // timed: workers and customers twice as fast (180 s per ad)
    Offline = 3,      // doubles the offline payout
};

enum class ADRewardState : int32_t {
    Ready = 0,
    InUse = 1,
    CoolDown = 2,
};

// The value's name ("IncomeBoost"), which is also its save-key part and its ad placement; an
// empty view for a value outside the enumeration.
std::string_view EnumName(ADRewardType type);
std::string_view EnumName(ADRewardState state);
