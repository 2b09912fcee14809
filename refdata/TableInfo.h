#pragma once
// The first-stage result of loading a table: the column names and, in file order, one row
// per accepted line, keyed by the line's first cell. Each row maps a column name to its cell
// text (trimmed). A TableInfo owns the table text and its cells point into it, so rows stay
// valid for as long as the TableInfo lives; it is dropped once the row objects are built.
//
// Column lookup is by name; when two columns share a name the later one wins. A row that has
// fewer cells than there are columns reads the missing ones as the empty text.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TableInfo {
public:
    // One row: column name -> cell text. Cheap to copy; valid while its TableInfo lives.
    class Row {
    public:
        Row() = default;
        // The cell of `column`, or null when the table has no such column.
        const std::string_view* Cell(std::string_view column) const;
        // The first cell of the line, untrimmed (the row's text key).
        std::string_view key() const;
        // The loader's number of the line the row came from (non-empty lines counted from 1).
        int fileLine() const;
        bool valid() const { return table_ != nullptr; }
        const TableInfo* table() const { return table_; }

    private:
        friend class TableInfo;
        Row(const TableInfo* table, size_t index) : table_(table), index_(index) {}
        const TableInfo* table_ = nullptr;
        size_t index_ = 0;
    };

    TableInfo();
    TableInfo(TableInfo&&) noexcept;
    TableInfo& operator=(TableInfo&&) noexcept;
    ~TableInfo();

    size_t size() const { return keys_.size(); }
    bool empty() const { return keys_.empty(); }
    Row row(size_t i) const { return Row(this, i); }
    // The row whose first cell is exactly `key`, or an invalid row.
    Row Find(std::string_view key) const;
    const std::vector<std::string_view>& columns() const { return columns_; }
    // Index of the column called `name` (the last one of that name), or -1.
    int ColumnIndex(std::string_view name) const;

    // Building (used by D2TableMgr). Adopt takes the text the cells will point into.
    const std::string& Adopt(std::string text);
    void SetColumns(std::vector<std::string_view> names);
    // Adds a row; false (nothing added) when a row with the same key exists already.
    bool AddRow(std::string_view key, int fileLine, const std::string_view* cells, size_t count);
    void Reserve(size_t rows);

private:
    std::unique_ptr<std::string> text_;  // stable address: cells point into it
    std::vector<std::string_view> columns_;
    std::vector<std::string_view> keys_;
    std::vector<int> lines_;
    std::vector<std::string_view> cells_;  // size() x columns_.size()
    std::unordered_map<std::string_view, size_t> keyIndex_;
};
