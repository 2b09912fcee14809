#pragma once
// Loads whole tables into their row maps: the table "refdata/<name>" of row class TValue
// (name = the class name without "Ref", lower case) is read, parsed by D2TableMgr and stored
// in `_table`. A missing table logs "Failed Load_RefData from refdata/<name>" and leaves the
// map as it was; its end log then reports the rows already there (0 at start-up).
//
// pendings counts table loads started and not yet completed. Resources load synchronously,
// so a load completes before LoadGeneric returns and Co_LoadGeneric normally ends in its
// first step; the routine form waits frame by frame while any load is pending.
#include <string>
#include <string_view>

#include "engine/log/Log.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Waits.h"
#include "framework/LocalAssetMgr.h"
#include "framework/Singleton.h"
#include "refdata/D2TableMgr.h"
#include "refdata/RefMap.h"

// The routine behind Co_LoadGeneric, one for every table type. It is a member of an object with
// no state rather than a coroutine template or a static function: clang 14 puts the function-type
// check data of -fsanitize=function before free and static functions only, and for a coroutine it
// copies that data into the split-off parts in other sections, where it cannot be assembled.
class TableLoadRoutine {
public:
    // Runs `start(table)` on the routine's first step, then waits frame by frame while
    // `pendings` is above zero.
    eng::Routine Run(void (*start)(void*), void* table, const int& pendings) const;
};

template <class T>
class BaseRefDataMgr : public Singleton<T> {
public:
    static inline int pendings = 0;

    // Loads TValue's table into `_table`, logging "LoadTable:<name> start ..." first.
    template <class TKey, class TValue>
    static void LoadGeneric(RefMap<TKey, TValue>& _table) {
        const std::string name = D2TableMgr::TableName(TValue::kClassName);
        ++pendings;
        eng::Log::Infof("LoadTable:<{}> start ...", name);
        LoadInto(_table, name);
    }

    // The same as a routine, which ends once no table load is pending. The load starts when
    // the routine first runs, not when it is made.
    template <class TKey, class TValue>
    static eng::Routine Co_LoadGeneric(RefMap<TKey, TValue>& _table) {
        return tableLoads_.Run(&StartLoad<TKey, TValue>, &_table, pendings);
    }

protected:
    BaseRefDataMgr() = default;

private:
    static constexpr TableLoadRoutine tableLoads_{};

    template <class TKey, class TValue>
    static void StartLoad(void* table) {
        auto& _table = *static_cast<RefMap<TKey, TValue>*>(table);
        const std::string name = D2TableMgr::TableName(TValue::kClassName);
        ++pendings;
        LoadInto(_table, name);
    }

    template <class TKey, class TValue>
    static void LoadInto(RefMap<TKey, TValue>& _table, const std::string& name) {
        // The asset loader calls back at once, with the text or with none when it is missing.
        LocalAssetMgr::Instance().Load_RefData(name, [&](const std::string* text) {
            const TableInfo info = D2TableMgr::LoadTable(text, name, 2, 3);
            if (D2TableMgr::LoadByTable(_table, info)) --pendings;
        });
    }
};
