#pragma once
// How a shop item of the template shop is unlocked: free (None), bought with coins (Gold) or
// earned by a task (Task).
#include <string_view>

#include "refdata/EnumDesc.h"

enum class UnLockType : int {
    None = 0,
    Gold = 1,
    Task = 2,
};

inline const EnumDesc& DescribeEnum(UnLockType) {
    static constexpr EnumDescEntry kEntries[] = {
        {"None", 0},
        {"Gold", 1},
        {"Task", 2},
    };
    static const EnumDesc kDesc{"UnLockType", kEntries};
    return kDesc;
}

// The value's name ("None", ...), or an empty view for an undeclared value.
inline std::string_view EnumName(UnLockType value) {
    return DescribeEnum(value).NameOf(static_cast<int>(value));
}
