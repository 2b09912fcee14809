/*
 * Fills shop rows from their table cells and looks them up by ItemId, logging a miss.
 */
#include "refdata/RefShop.h"

#include "engine/log/Log.h"

RefMap<int, RefShop> RefShop::cacheMap;

const RefShop* RefShop::GetRef(int itemID) {
    const RefShop* row = cacheMap.Find(itemID);
    if (!row) eng::Log::Errorf("error RefShop key:{}", itemID);
    return row;
}

bool RefShop::LoadByLine(const TableInfo::Row& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    ItemId = GetInt("ItemId");
    // The leading :: is needed because the member UnLockType hides the enumeration here.
    UnLockType = GetEnum<::UnLockType>("UnLockType");
    Param = GetInt("Param");
    Desc = GetString("Desc");
    return true;
}
