#pragma once
// What a day of the template sign-in calendar gives: coins or an item.
#include <string_view>

#include "refdata/EnumDesc.h"

enum class RewardType : int {
    Coin = 0,
    Item = 1,
};

inline const EnumDesc& DescribeEnum(RewardType) {
    static constexpr EnumDescEntry kEntries[] = {
        {"Coin", 0},
        {"Item", 1},
    };
    static const EnumDesc kDesc{"RewardType", kEntries};
    return kDesc;
}

// The value's name ("Coin", ...), or an empty view for an undeclared value.
inline std::string_view EnumName(RewardType value) {
    return DescribeEnum(value).NameOf(static_cast<int>(value));
}
