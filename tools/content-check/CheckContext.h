#pragma once
// What the table checks share: the column rules of a table, the layout check that every
// table gets (column line, short and long rows, repeated keys, UTF-8, cells that do not read
// as their kind), and the list the findings go to.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "refdata/EnumDesc.h"
#include "tools/content-check/Finding.h"
#include "tools/content-check/TableText.h"

namespace contentcheck {

enum class CellKind {
    Text,           // any text, also empty
    Name,           // a text that must not be empty (a key, a template or sprite name)
    Int,            // GetInt
    Float,          // GetFloat
    Double,         // GetDouble
    Enum,           // GetEnum with `enumDesc`
    Steps,          // comma-separated ascending levels, at least one
    OptionalSteps,  // the same, may be empty
};

struct ColumnRule {
    std::string_view name;
    CellKind kind = CellKind::Text;
    const EnumDesc* enumDesc = nullptr;
};

// A row the game will read, where it stands in the file, and how many cells it really has.
struct CheckedRow {
    TableInfo::Row row;
    int fileLine = 0;
    int loaderLine = 0;
    int cellCount = 0;
};

class CheckContext {
public:
    void Add(const TableText& table, int fileLine, std::string_view column, std::string reason);

    // The checks every table gets; returns the rows the game keeps, in table order.
    std::vector<CheckedRow> CheckLayout(const TableText& table,
                                        std::span<const ColumnRule> columns);
    // The row has a cell of its own for `column` (it is not one the loader padded in).
    static bool Has(const TableText& table, const CheckedRow& row, std::string_view column);
    // The cell text of `column` in the row (empty when absent).
    static std::string_view Cell(const CheckedRow& row, std::string_view column);

    std::vector<Finding> findings;

private:
    void CheckCell(const TableText& table, const CheckedRow& row, const ColumnRule& rule);
    void CheckSteps(const TableText& table, const CheckedRow& row, const ColumnRule& rule);
};

}  // namespace contentcheck
