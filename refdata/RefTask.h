#pragma once
// One task of the template task list: its goal and the amount that completes it. The game
// never loads this table; the class exists so that the template feature can.
#include <string_view>

#include "refdata/RefBase.h"
#include "refdata/RefMap.h"
#include "refdata/TaskType.h"

class RefTask : public RefBase {
public:
    static constexpr std::string_view kClassName = "RefTask";

    int TaskId = 0;
    ::TaskType TaskType = ::TaskType::None;
    int Condition = 0;

    static RefMap<int, RefTask> cacheMap;

    // The task `taskId`, or null after logging "error RefTask key:<id>".
    static const RefTask* GetRef(int taskId);

    std::string_view GetFirstKeyName() const override { return "TaskId"; }
    std::string_view GetClassName() const override { return kClassName; }
    bool LoadByLine(const TableInfo::Row& _value, int _line) override;
};
