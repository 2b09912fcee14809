#pragma once
// The goal of a task of the template task list: sign in on a number of days, level grill
// lines, buy upgrades, or watch rewarded advertisements.
#include <string_view>

#include "refdata/EnumDesc.h"

enum class TaskType : int {
    None = 0,
    Login = 1,
    LevelUp = 2,
    Upgrade = 3,
    WatchAd = 4,
};

inline const EnumDesc& DescribeEnum(TaskType) {
    static constexpr EnumDescEntry kEntries[] = {
        {"None", 0}, {"Login", 1}, {"LevelUp", 2}, {"Upgrade", 3}, {"WatchAd", 4},
    };
    static const EnumDesc kDesc{"TaskType", kEntries};
    return kDesc;
}

// The value's name ("None", ...), or an empty view for an undeclared value.
inline std::string_view EnumName(TaskType value) {
    return DescribeEnum(value).NameOf(static_cast<int>(value));
}
