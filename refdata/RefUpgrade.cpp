/*
 * Turns one row of the upgrade table into typed fields and finds loaded upgrades by id, logging a
 * miss.
 */
#include "refdata/RefUpgrade.h"

#include "engine/log/Log.h"

RefMap<int, RefUpgrade> RefUpgrade::cacheMap;

const RefUpgrade* RefUpgrade::GetRef(int itemID) {
    const RefUpgrade* row = cacheMap.Find(itemID);
    if (!row) eng::Log::Errorf("error RefUpgrade key:{}", itemID);
    return row;
}

bool RefUpgrade::LoadByLine(const TableInfo::Row& _value, int _line) {
    // The getters below take only a column name, so the row has to reach them through this call.
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    Title = GetString("Title");
    WorldID = GetInt("WorldID");
    UpgradeType = GetEnum<::UpgradeType>("UpgradeType");
    IconStr = GetString("IconStr");
    Desc = GetString("Desc");
    Cost = GetDouble("Cost");
    TargetID = GetInt("TargetID");
    Profit = GetFloat("Profit");
    return true;
}
