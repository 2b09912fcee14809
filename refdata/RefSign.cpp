/*
 * Fills sign-in rows from their table cells and looks them up by Day, logging a miss.
 */
#include "refdata/RefSign.h"

#include "engine/log/Log.h"

RefMap<int, RefSign> RefSign::cacheMap;

const RefSign* RefSign::GetRef(int day) {
    const RefSign* row = cacheMap.Find(day);
    if (!row) eng::Log::Errorf("error RefSign key:{}", day);
    return row;
}

bool RefSign::LoadByLine(const TableInfo::Row& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Day = GetInt("Day");
    // Without the leading :: the name would mean the member RewardType.
    RewardType = GetEnum<::RewardType>("RewardType");
    RewardNum = GetInt("RewardNum");
    return true;
}
