#pragma once
// One unit suffix of the unit table "refdata/units": row UnitsID k holds the suffix shown
// after numbers shortened by 1000^(k+1) ("K", "M", "B", "T", "aa", ...). The big-number
// texts reach the table through AcNumMgr's unit hook, which InstallUnitHook sets.
// Rows are read once at start-up into cacheMap (in table order) and never changed.
#include <string>
#include <string_view>

#include "refdata/RefBase.h"
#include "refdata/RefMap.h"

class RefUnits : public RefBase {
public:
    static constexpr std::string_view kClassName = "RefUnits";

    int UnitsID = 0;   // 0, 1, 2, ...: the suffix of 1000^(UnitsID+1)
    std::string Part;  // the suffix text

    static RefMap<int, RefUnits> cacheMap;

    // The row with "UnitsID" `taskId`, or null after logging "error RefUnits key:<id>".
    static const RefUnits* GetRef(int taskId);

    // Points AcNumMgr's unit suffixes at this table (its rows as loaded at the time of each
    // lookup, so installing before the table is loaded is fine).
    static void InstallUnitHook();

    std::string_view GetFirstKeyName() const override { return "UnitsID"; }
    std::string_view GetClassName() const override { return kClassName; }
    bool LoadByLine(const TableInfo::Row& _value, int _line) override;
};
