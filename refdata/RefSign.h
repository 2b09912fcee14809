#pragma once
// One day of the template sign-in calendar: what the day gives and how much. The game never
// loads this table; the class exists so that the template feature can.
#include <string_view>

#include "refdata/RefBase.h"
#include "refdata/RefMap.h"
#include "refdata/RewardType.h"

class RefSign : public RefBase {
public:
    static constexpr std::string_view kClassName = "RefSign";

    int Day = 0;
    ::RewardType RewardType = ::RewardType::Coin;
    int RewardNum = 0;

    static RefMap<int, RefSign> cacheMap;

    // The row of day `day`, or null after logging "error RefSign key:<day>".
    static const RefSign* GetRef(int day);

    std::string_view GetFirstKeyName() const override { return "Day"; }
    std::string_view GetClassName() const override { return kClassName; }
    bool LoadByLine(const TableInfo::Row& _value, int _line) override;
};
