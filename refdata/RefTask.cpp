/*
 * Copies one table row into a task's fields by column name and looks loaded tasks up by id in the
 * shared map, logging each miss.
 */
#include "refdata/RefTask.h"

#include "engine/log/Log.h"

RefMap<int, RefTask> RefTask::cacheMap;

const RefTask* RefTask::GetRef(int taskId) {
    const RefTask* row = cacheMap.Find(taskId);
    if (!row) eng::Log::Errorf("error RefTask key:{}", taskId);
    return row;
}

bool RefTask::LoadByLine(const TableInfo::Row& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    TaskId = GetInt("TaskId");
    TaskType = GetEnum<::TaskType>("TaskType");
    Condition = GetInt("Condition");
    return true;
}
