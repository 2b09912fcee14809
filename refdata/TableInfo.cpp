/*
 * Keeps all cells in one flat array, row after row, beside parallel arrays of keys and line
 * numbers and a hash index from key to row number. Columns must be set before rows are reserved or
 * added, because both steps use the column count.
 */
#include "refdata/TableInfo.h"

TableInfo::TableInfo() = default;
// A Row holds the address of its table, so rows taken before a move do not follow the contents to
// the new object.
TableInfo::TableInfo(TableInfo&&) noexcept = default;
TableInfo& TableInfo::operator=(TableInfo&&) noexcept = default;
TableInfo::~TableInfo() = default;

const std::string_view* TableInfo::Row::Cell(std::string_view column) const {
    if (!table_) return nullptr;
    const int c = table_->ColumnIndex(column);
    if (c < 0) return nullptr;
    // With 3 columns, column 1 of row 2 is cell 2 * 3 + 1 = 7.
    return &table_->cells_[index_ * table_->columns_.size() + static_cast<size_t>(c)];
}

std::string_view TableInfo::Row::key() const {
    return table_ ? table_->keys_[index_] : std::string_view();
}

int TableInfo::Row::fileLine() const {
    return table_ ? table_->lines_[index_] : 0;
}

TableInfo::Row TableInfo::Find(std::string_view key) const {
    auto it = keyIndex_.find(key);
    return it == keyIndex_.end() ? Row() : Row(this, it->second);
}

int TableInfo::ColumnIndex(std::string_view name) const {
    // Tables have a handful of columns, so a backwards scan beats hashing, and walking from
    // the end makes the later of two equally named columns win.
    for (size_t i = columns_.size(); i-- > 0;) {
        if (columns_[i] == name) return static_cast<int>(i);
    }
    return -1;
}

const std::string& TableInfo::Adopt(std::string text) {
    // Held on the heap because a short string may keep its characters inside the string object,
    // where a move would leave the views dangling.
    text_ = std::make_unique<std::string>(std::move(text));
    return *text_;
}

void TableInfo::SetColumns(std::vector<std::string_view> names) {
    columns_ = std::move(names);
}

bool TableInfo::AddRow(std::string_view key, int fileLine, const std::string_view* cells,
                       size_t count) {
    // keys_.size() is the index the new row is about to get, so this comes before the push.
    if (!keyIndex_.emplace(key, keys_.size()).second) return false;
    keys_.push_back(key);
    lines_.push_back(fileLine);
    // Each row stores exactly one cell per column, as the index arithmetic in Cell requires;
    // surplus cells are dropped.
    for (size_t i = 0; i < columns_.size(); ++i) {
        cells_.push_back(i < count ? cells[i] : std::string_view());
    }
    return true;
}

void TableInfo::Reserve(size_t rows) {
    keys_.reserve(rows);
    lines_.reserve(rows);
    cells_.reserve(rows * columns_.size());
    keyIndex_.reserve(rows);
}
