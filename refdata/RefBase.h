#pragma once
// Base of every table row class. The loader hands a row object one row of the table (column
// name -> cell text) through LoadByLine; the row class stores it with the base operation and
// then reads its own columns by name with the typed readers below, in its column order.
// Rows are read strictly one at a time: the row being read is held in the shared lineValue
// until ClearData.
//
// Readers never fail: an absent column, an empty cell or a bad cell gives the reader's
// default, and every absent column and bad cell logs the cell error
//     表"RefWorld"：第3行第GrindRate列数据填写错误: abc
// naming the row class, the row's line number, the column and the cell text. An empty cell
// is not an error (it is how a table leaves a value out). Enumeration cells that name no
// value also log
//     字段名UpgradeType:填写错误 UpgradeType枚举不存在Cook这个值, 将返回一个默认值
// Numbers use "." as the decimal point and may have thousands commas ("1,500.5").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "refdata/EnumDesc.h"
#include "refdata/TableInfo.h"

class RefBase {
public:
    RefBase() = default;
    virtual ~RefBase() = default;
    RefBase(const RefBase&) = delete;
    RefBase& operator=(const RefBase&) = delete;

    // The name of the key column ("refbase" for the base; each row class names its own).
    virtual std::string_view GetFirstKeyName() const { return "refbase"; }
    // The class name used in the cell error ("RefWorld").
    virtual std::string_view GetClassName() const { return "RefBase"; }
    // Stores the row and its line number; row classes call it first and then read their
    // columns. Returns false when the row cannot be used (the row class logs why); the
    // loader then drops the row.
    virtual bool LoadByLine(const TableInfo::Row& _value, int _line);

    // The row currently being read (invalid when none).
    static const TableInfo::Row& lineValue() { return s_lineValue; }
    // Forgets the current row.
    void ClearData();

    // The row's line number as counted by the loader (3 for the first row), for error texts.
    int line = 0;

    // Typed readers of the current row's cells (see the class comment for the defaults).
    int GetInt(std::string_view key);
    int64_t GetLong(std::string_view key);
    float GetFloat(std::string_view key);
    double GetDouble(std::string_view key);
    bool GetBool(std::string_view key);
    std::string GetString(std::string_view key);
    template <TableEnum E>
    E GetEnum(std::string_view key) {
        return static_cast<E>(GetEnumValue(key, DescribeEnum(E{})));
    }
    int GetEnumValue(std::string_view key, const EnumDesc& desc);

    // The same readers telling whether the cell held a valid value: false for an absent
    // column, an empty cell or a bad cell (then `out` is the default and the reader's log has
    // been written, except for the empty cell).
    bool TryGetInt(std::string_view key, int& out);
    bool TryGetLong(std::string_view key, int64_t& out);
    bool TryGetFloat(std::string_view key, float& out);
    bool TryGetDouble(std::string_view key, double& out);
    bool TryGetBool(std::string_view key, bool& out);

    // A ";"-separated list cell. An absent column logs the cell error and gives an empty
    // list, an empty cell gives an empty list; a piece that does not convert logs the cell
    // error (with the whole cell) and adds the element type's default.
    template <class T>
    std::vector<T> GetList(std::string_view key);
    // The same on a given text and separator; an empty text logs "原字符串{0}：为空" and
    // gives an empty list, a piece that does not convert logs "字符串转换失败,原字符串为{0}".
    template <class T>
    std::vector<T> GetList(std::string_view orgi, char separator);

    // One text converted to T (int, int64_t, float, double, bool, std::string or a table
    // enumeration): the empty text gives the empty text for std::string, else T's default;
    // other texts are trimmed and parsed, where a text of blanks reads as 0 for int and
    // float (as the empty text does) and fails for the other types. A failed parse logs
    // "ParseValue type:{0}, value:{1}, failed: {2}" and gives none.
    template <class T>
    static std::optional<T> ParseValue(std::string_view _value);

    // Appends every ","-separated piece of `text` that is a decimal integer (surrounding
    // blanks allowed) to `out`, in order; other pieces (also the empty piece of a trailing
    // comma) are left out without a log.
    static void AppendCommaInts(std::string_view text, std::vector<int>& out);

    // White space at both ends removed: ASCII blanks and the Unicode spaces (U+00A0, U+2000 to
    // U+200A, U+3000, ...).
    static std::string_view Trim(std::string_view text);

protected:
    // The current row's cell of `key`; when the column is absent, logs the cell error and
    // returns null.
    const std::string_view* CellOrLog(std::string_view key);
    void LogCellError(std::string_view key, std::string_view cellText);

private:
    static std::optional<int> ParseIntValue(std::string_view v);
    static std::optional<int64_t> ParseLongValue(std::string_view v);
    static std::optional<float> ParseFloatValue(std::string_view v);
    static std::optional<double> ParseDoubleValue(std::string_view v);
    static std::optional<bool> ParseBoolValue(std::string_view v);
    static void LogParseFailure(std::string_view type, std::string_view text, std::string_view why);
    static void LogListError(const char* pattern, std::string_view orgi);
    static inline TableInfo::Row s_lineValue;
};

template <class T>
std::optional<T> RefBase::ParseValue(std::string_view _value) {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, int64_t> ||
                      std::is_same_v<T, float> || std::is_same_v<T, double> ||
                      std::is_same_v<T, bool> || std::is_same_v<T, std::string> || TableEnum<T>,
                  "ParseValue reads int, int64_t, float, double, bool, std::string and "
                  "table enumerations");
    if (_value.empty()) return T{};
    const std::string_view v = Trim(_value);
    if constexpr (std::is_same_v<T, std::string>) {
        return std::string(v);
    } else if constexpr (TableEnum<T>) {
        const EnumDesc& desc = DescribeEnum(T{});
        int n = 0;
        if (desc.Parse(v, n)) return static_cast<T>(n);
        LogParseFailure(desc.typeName, v, "no such value");
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, int>) {
        if (v.empty()) return 0;
        return ParseIntValue(v);
    } else if constexpr (std::is_same_v<T, int64_t>) {
        return ParseLongValue(v);
    } else if constexpr (std::is_same_v<T, float>) {
        if (v.empty()) return 0.0f;
        return ParseFloatValue(v);
    } else if constexpr (std::is_same_v<T, double>) {
        return ParseDoubleValue(v);
    } else {
        return ParseBoolValue(v);
    }
}

template <class T>
std::vector<T> RefBase::GetList(std::string_view key) {
    std::vector<T> result;
    const std::string_view* cell = CellOrLog(key);
    if (!cell || cell->empty()) return result;
    const std::string_view text = *cell;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(';', start);
        const std::string_view piece = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        std::optional<T> v = ParseValue<T>(piece);
        if (!v) {
            LogCellError(key, text);
            result.push_back(T{});
        } else {
            result.push_back(std::move(*v));
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return result;
}

template <class T>
std::vector<T> RefBase::GetList(std::string_view orgi, char separator) {
    std::vector<T> result;
    if (orgi.empty()) {
        LogListError("原字符串{0}：为空", orgi);
        return result;
    }
    size_t start = 0;
    while (true) {
        const size_t end = orgi.find(separator, start);
        const std::string_view piece = orgi.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        std::optional<T> v = ParseValue<T>(piece);
        if (!v) {
            LogListError("字符串转换失败,原字符串为{0}", orgi);
            result.push_back(T{});
        } else {
            result.push_back(std::move(*v));
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return result;
}
