#pragma once
// One item of the template shop's table "refdata/shop": how it is unlocked (for free, for
// coins, by a task), the price or task id, and its description. The table is loaded at
// start-up (RefDataMgr::InitBasic); no screen of the game shows it.
#include <string>
#include <string_view>

#include "refdata/RefBase.h"
#include "refdata/RefMap.h"
#include "refdata/UnLockType.h"

class RefShop : public RefBase {
public:
    static constexpr std::string_view kClassName = "RefShop";

    int ItemId = 0;
    ::UnLockType UnLockType = ::UnLockType::None;
    int Param = 0;  // the price (Gold) or the task id (Task)
    std::string Desc;

    static RefMap<int, RefShop> cacheMap;

    // The item `itemID`, or null after logging "error RefShop key:<id>".
    static const RefShop* GetRef(int itemID);

    std::string_view GetFirstKeyName() const override { return "ItemId"; }
    std::string_view GetClassName() const override { return kClassName; }
    bool LoadByLine(const TableInfo::Row& _value, int _line) override;
};
