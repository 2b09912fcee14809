#pragma once
// What an upgrade changes: the number of cooks (Cashier), their speed (CashierSpeed), the
// number of customers (Customer), the speed (ProductionSpeed) or the pay (ProductionProfit)
// of one grill line or of all lines of a world. Read from the upgrade table by name or number.
#include <string_view>

#include "refdata/EnumDesc.h"

enum class UpgradeType : int {
    Cashier = 0,
    CashierSpeed = 1,
    Customer = 2,
    ProductionSpeed = 3,
    ProductionProfit = 4,
};

inline const EnumDesc& DescribeEnum(UpgradeType) {
    static constexpr EnumDescEntry kEntries[] = {
        {"Cashier", 0},         {"CashierSpeed", 1},     {"Customer", 2},
        {"ProductionSpeed", 3}, {"ProductionProfit", 4},
    };
    static const EnumDesc kDesc{"UpgradeType", kEntries};
    return kDesc;
}

// The value's name ("Cashier", ...), or an empty view for an undeclared value.
inline std::string_view EnumName(UpgradeType value) {
    return DescribeEnum(value).NameOf(static_cast<int>(value));
}
