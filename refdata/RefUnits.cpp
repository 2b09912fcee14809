/*
 * Fills unit rows from the table and gives AcNumMgr two plain functions, a row count and a suffix
 * lookup, that read the shared map on each call.
 */
#include "refdata/RefUnits.h"

#include "engine/log/Log.h"
#include "framework/AcNumMgr.h"

RefMap<int, RefUnits> RefUnits::cacheMap;

namespace {

int UnitRowCount() {
    return RefUnits::cacheMap.Count();
}

// Points at the row's own Part, not a copy; an id without a row gives null.
const std::string* UnitPart(int unitsId) {
    const RefUnits* row = RefUnits::GetRef(unitsId);
    return row ? &row->Part : nullptr;
}

}  // namespace

const RefUnits* RefUnits::GetRef(int taskId) {
    const RefUnits* row = cacheMap.Find(taskId);
    if (!row) eng::Log::Errorf("error RefUnits key:{}", taskId);
    return row;
}

void RefUnits::InstallUnitHook() {
    AcNumMgr::SetUnitTable({&UnitRowCount, &UnitPart});
}

bool RefUnits::LoadByLine(const TableInfo::Row& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    UnitsID = GetInt("UnitsID");
    Part = GetString("Part");
    return true;
}
