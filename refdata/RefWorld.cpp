/*
 * Reads one world row into typed fields, the level thresholds included, and finds loaded worlds by
 * id.
 */
#include "refdata/RefWorld.h"

#include "engine/log/Log.h"

RefMap<int, RefWorld> RefWorld::cacheMap;

const RefWorld* RefWorld::GetRef(int itemID) {
    const RefWorld* row = cacheMap.Find(itemID);
    if (!row) eng::Log::Errorf("error RefWorld key:{}", itemID);
    return row;
}

bool RefWorld::LoadByLine(const TableInfo::Row& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    WorldName = GetString("WorldName");
    Icon = GetString("Icon");
    Desc = GetString("Desc");
    GrindRate = GetInt("GrindRate");
    Prefab = GetString("Prefab");
    LvStep = GetString("LvStep");
    UnlockCost = GetDouble("UnlockCost");
    // Needs LvStep already read: a text of "10,25,50" fills LvStepList with 10, 25 and 50.
    AppendCommaInts(LvStep, LvStepList);
    return true;
}
