#pragma once
// One upgrade of the upgrade table "refdata/upgrade": the world it is sold in, what it
// changes (UpgradeType) and for which line (TargetID, 0 = every line of the world), by how
// much (Profit), its price, and the language keys and icon the upgrade window shows.
// Rows are read once at start-up into cacheMap (in table order) and never changed.
#include <string>
#include <string_view>

#include "refdata/RefBase.h"
#include "refdata/RefMap.h"
#include "refdata/UpgradeType.h"

class RefUpgrade : public RefBase {
public:
    static constexpr std::string_view kClassName = "RefUpgrade";

    int Index = 0;      // unique row key, part of the upgrade's save key
    std::string Title;  // language key of the title
    int WorldID = 0;    // the world this upgrade is sold in
    ::UpgradeType UpgradeType = ::UpgradeType::Cashier;  // what the upgrade changes
    std::string IconStr;                                 // sprite name in the atlas "UI"
    std::string Desc;  // language key of the description, formatted with Profit
    double Cost = 0;   // coin price
    int TargetID = 0;  // the ProductID it applies to; 0 = every line of the world
    float Profit = 0;  // multiplier (speed, profit) or count (cooks, customers)

    static RefMap<int, RefUpgrade> cacheMap;

    // The upgrade with "Index" `itemID`, or null after logging "error RefUpgrade key:<id>".
    static const RefUpgrade* GetRef(int itemID);

    std::string_view GetFirstKeyName() const override { return "Index"; }
    std::string_view GetClassName() const override { return kClassName; }
    bool LoadByLine(const TableInfo::Row& _value, int _line) override;
};
