#pragma once
// Turns table text into rows. Stage one (LoadTable / LoadTableByText) reads the text format:
// line 1 is free text, line `fieldLine` (2) holds the tab-separated column names, every line
// from `contentLine` (3) on is one row, cells separated by tabs and trimmed. Stage two
// (LoadByTable) builds one row object per row and stores it in the row class's map under the
// value of its key column, then logs "LoadTable:<world> end !!! cnt:N".
//
// Nothing here stops loading: a table without a column line, a line without tabs, a repeated
// first cell or a row that cannot be read is logged and skipped, and everything else is kept.
// Line feeds separate lines; a carriage return before one is trimmed away with the cell, so
// Windows line endings read the same as plain ones.
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/log/Log.h"
#include "engine/text/NumberParse.h"
#include "refdata/RefBase.h"
#include "refdata/RefMap.h"
#include "refdata/TableInfo.h"

class D2TableMgr {
public:
    // Stage one on a loaded text resource; none (a missing resource) gives an empty table.
    static TableInfo LoadTable(const std::string* tableText, std::string_view tableName,
                               int fieldLine = 2, int contentLine = 3);
    // Stage one on `tableText`; `tableName` is used only in log texts.
    static TableInfo LoadTableByText(std::string_view tableName, std::string tableText,
                                     int fieldLine = 2, int contentLine = 3);

    // Stage two: one TValue per row of `tableInfo`, in order, stored in `_table`. Rows that
    // cannot be read are logged and left out. Always returns true.
    template <class TKey, class TValue>
    static bool LoadByTable(RefMap<TKey, TValue>& _table, const TableInfo& tableInfo);

    // Builds one row object from `_value` and stores it under its key, replacing a row stored
    // under the same key. False (logged) when the row cannot be read.
    template <class TKey, class TValue>
    static bool LoadGenericLineBySelf(RefMap<TKey, TValue>& _table, const TableInfo::Row& _value,
                                      int _line);

    // The table name of a row class: its class name without the first three characters, in
    // lower case ("RefWorld" -> "world").
    static std::string TableName(std::string_view className);

private:
    static void LogRowFailure(std::string_view tableName, int line);
    static void LogLoaded(std::string_view tableName, size_t count);
    static void LogException(std::string_view className, const char* what);
    static void LogMissingKeyColumn(std::string_view className, std::string_view column);
};

template <class TKey, class TValue>
bool D2TableMgr::LoadByTable(RefMap<TKey, TValue>& _table, const TableInfo& tableInfo) {
    const std::string name = TableName(TValue::kClassName);
    _table.Reserve(_table.size() + tableInfo.size());
    int line = 3;
    for (size_t i = 0; i < tableInfo.size(); ++i) {
        if (!LoadGenericLineBySelf(_table, tableInfo.row(i), line)) LogRowFailure(name, line);
        ++line;
    }
    LogLoaded(name, _table.size());
    return true;
}

template <class TKey, class TValue>
bool D2TableMgr::LoadGenericLineBySelf(RefMap<TKey, TValue>& _table, const TableInfo::Row& _value,
                                       int _line) {
    static_assert(std::is_base_of_v<RefBase, TValue>, "row classes derive from RefBase");
    auto row = std::make_unique<TValue>();
    const std::string_view* keyText = _value.Cell(row->GetFirstKeyName());
    TKey key{};
    if constexpr (std::is_same_v<TKey, int>) {
        int32_t v = 0;
        if (keyText && eng::text::ParseInt32(*keyText, v)) key = v;
    } else if constexpr (std::is_same_v<TKey, std::string>) {
        // A text key must exist: an absent key column leaves nothing to store the row under.
        if (!keyText) {
            LogMissingKeyColumn(TValue::kClassName, row->GetFirstKeyName());
            return false;
        }
        key = std::string(*keyText);
    } else if constexpr (TableEnum<TKey>) {
        int v = 0;
        if (keyText && DescribeEnum(TKey{}).Parse(*keyText, v)) key = static_cast<TKey>(v);
    }
    bool ok = false;
    try {
        ok = row->LoadByLine(_value, _line);
    } catch (const std::exception& e) {
        LogException(TValue::kClassName, e.what());
        ok = false;
    }
    row->ClearData();
    if (!ok) return false;
    _table.Set(std::move(key), std::move(row));
    return true;
}
