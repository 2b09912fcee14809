/*
 * Judges a table against its column rules, collects what is wrong as findings and hands back the
 * rows that later rules can build on. CheckLayout drives the work: it looks at encoding and column
 * names first, then leaves out lines the game skips or whose key is taken, and passes the cells
 * present in a kept row to CheckCell. Numbers are tried with the game's typed readers, enum names
 * with the rule's enum description, and level steps are split and compared by CheckSteps. The
 * findings list is shared by these calls and grows in the order they run, not in line order.
 */
#include "tools/content-check/CheckContext.h"

#include <cmath>
#include <string>

#include "engine/log/Log.h"
#include "engine/text/NumberParse.h"
#include "refdata/RefBase.h"

namespace contentcheck {

namespace {

// Reads cells with the game's typed readers, outside any row class.
class CellReader : public RefBase {
public:
    std::string_view GetClassName() const override { return "ContentCheck"; }
};

// The result is a view into the caller's text, so it must not outlive it. Text of blanks alone
// gives an empty view.
std::string_view Trim(std::string_view s) {
    const char* blanks = " \t\r\n\v\f";
    const size_t a = s.find_first_not_of(blanks);
    if (a == std::string_view::npos) return {};
    return s.substr(a, s.find_last_not_of(blanks) - a + 1);
}

// Decodes each sequence by hand: the lead byte gives the number of bytes to follow and the
// smallest code that needs that length. Empty text passes.
bool IsUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int more = 0;
        unsigned min = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            more = 1;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3;
            min = 0x10000;
        } else {
            return false;
        }
        // The last byte of the sequence stands at i + more and must lie inside the text, or the
        // loop below would read past the end.
        if (i + static_cast<size_t>(more) >= s.size()) return false;
        // The shifted mask strips the length bits from the lead byte: with more = 2 it is 0x0F,
        // which leaves the four payload bits of a three-byte sequence.
        unsigned code = c & (0x3F >> more);
        for (int k = 1; k <= more; ++k) {
            const auto d = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((d & 0xC0) != 0x80) return false;
            code = (code << 6) | (d & 0x3F);
        }
        // Rejects codes written longer than needed, beyond the Unicode range, or in the surrogate
        // range. The bytes C0 80 decode to 0, which is below the 0x80 that two bytes must reach.
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += static_cast<size_t>(more) + 1;
    }
    return true;
}

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

}  // namespace

void CheckContext::Add(const TableText& table, int fileLine, std::string_view column,
                       std::string reason) {
    findings.push_back(Finding{table.name(), fileLine, std::string(column), std::move(reason)});
}

// The count comes from the line in the file, so a row with 3 cells has the columns at index 0 to 2
// and fails for index 3.
bool CheckContext::Has(const TableText& table, const CheckedRow& row, std::string_view column) {
    const int index = table.info().ColumnIndex(column);
    return index >= 0 && index < row.cellCount;
}

std::string_view CheckContext::Cell(const CheckedRow& row, std::string_view column) {
    const std::string_view* cell = row.row.Cell(column);
    return cell ? *cell : std::string_view{};
}

std::vector<CheckedRow> CheckContext::CheckLayout(const TableText& table,
                                                  std::span<const ColumnRule> columns) {
    std::vector<CheckedRow> rows;
    // Covers the lines above the column line and the blank ones too, since this pass runs before
    // anything is skipped.
    for (int line = 1; line <= table.lineCount(); ++line) {
        if (!IsUtf8(table.Line(line)))
            Add(table, line, {},
                "is not valid UTF-8 text; was the file cut short or saved in another encoding?");
    }
    const TableInfo& info = table.info();
    const int columnLine = table.columnLine();
    if (info.columns().empty()) {
        Add(table, columnLine, {},
            "has no column names (they belong on line 2); the table loads empty");
        return rows;
    }
    // Counts how often the rule's name stands in the column line. Columns of the table that have
    // no rule are not reported.
    for (const ColumnRule& rule : columns) {
        int seen = 0;
        for (std::string_view name : info.columns()) seen += name == rule.name;
        if (seen == 0)
            Add(table, columnLine, rule.name,
                "the column is missing from the column line; every row reads it as empty");
        if (seen > 1)
            Add(table, columnLine, rule.name,
                "the column appears twice; the game reads only the later one");
    }
    const size_t columnCount = info.columns().size();
    for (int line = columnLine + 1; line <= table.lineCount(); ++line) {
        const int loaderLine = table.LoaderLineOf(line);
        // LoaderLineOf gives 0 for an empty line, which is below kContentLine, so the same test
        // drops empty lines and lines ahead of the content. A line of nothing but tabs or spaces
        // is caught by Trim.
        if (loaderLine < TableText::kContentLine || Trim(table.Line(line)).empty()) continue;
        const std::vector<std::string_view> cells = table.Cells(line);
        // A lone cell is an error only when more columns are expected; a table with one column
        // passes here.
        if (cells.size() <= 1 && cells.size() < columnCount) {
            Add(table, line, {}, "has no tab between its cells; the game skips the line");
            continue;
        }
        const TableInfo::Row kept = info.Find(cells[0]);
        if (!kept.valid() || kept.fileLine() != loaderLine) {
            const int first = kept.valid() ? table.FileLineOf(kept.fileLine()) : 0;
            Add(table, line, info.columns()[0],
                "repeats the key " + Quoted(cells[0]) + " of line " + std::to_string(first) +
                    "; the game drops this row");
            continue;
        }
        // The cell count is also the index of the first column without a cell: 3 cells for 5
        // columns point at columns()[3], the fourth. The row is still kept and checked.
        if (cells.size() < columnCount) {
            Add(table, line, info.columns()[cells.size()],
                "the row has " + std::to_string(cells.size()) + " of its " +
                    std::to_string(columnCount) +
                    " cells; this column and the ones after it read as empty");
        } else if (cells.size() > columnCount) {
            // Surplus cells count only when they hold something besides blanks, so trailing tabs
            // give no finding.
            bool extraText = false;
            for (size_t i = columnCount; i < cells.size(); ++i)
                extraText |= !Trim(cells[i]).empty();
            if (extraText)
                Add(table, line, {},
                    "the row has " + std::to_string(cells.size()) + " cells for " +
                        std::to_string(columnCount) +
                        " columns; the cells past the last column are ignored");
        }
        CheckedRow row{kept, line, loaderLine, static_cast<int>(cells.size())};
        // Cells that are absent are passed over, so a short row yields the one finding above and
        // not another for each column it lacks.
        for (const ColumnRule& rule : columns)
            if (Has(table, row, rule.name)) CheckCell(table, row, rule);
        rows.push_back(row);
    }
    return rows;
}

void CheckContext::CheckCell(const TableText& table, const CheckedRow& row,
                             const ColumnRule& rule) {
    const std::string_view text = Cell(row, rule.name);
    // Must stay alive while the reader is used, as it captures the log for its whole scope.
    eng::LogCapture quiet;  // the readers' own error lines
    CellReader reader;
    reader.LoadByLine(row.row, row.loaderLine);
    switch (rule.kind) {
        case CellKind::Text:
            break;
        case CellKind::Name:
            if (text.empty()) Add(table, row.fileLine, rule.name, "is empty");
            break;
        case CellKind::Int: {
            // An empty cell is how a table leaves a value at 0; only text that fails counts.
            int value = 0;
            if (!text.empty() && !reader.TryGetInt(rule.name, value))
                Add(table, row.fileLine, rule.name,
                    Quoted(text) + " is not a whole number; it reads as 0");
            break;
        }
        case CellKind::Float:
        case CellKind::Double: {
            double value = 0;
            float single = 0;
            const bool read = rule.kind == CellKind::Float ? reader.TryGetFloat(rule.name, single)
                                                           : reader.TryGetDouble(rule.name, value);
            // The float is widened after reading, and an infinity or NaN stays one in the double,
            // so a single finite test below serves both kinds.
            if (rule.kind == CellKind::Float) value = single;
            if (text.empty()) break;
            if (!read)
                Add(table, row.fileLine, rule.name,
                    Quoted(text) + " is not a number; it reads as 0");
            else if (!std::isfinite(value))
                Add(table, row.fileLine, rule.name,
                    Quoted(text) + " is not a finite number; prices and times made from it break");
            break;
        }
        case CellKind::Enum: {
            int value = 0;
            // The description is used before the text is looked at, so an Enum rule needs a
            // non-null enumDesc even where the cell is empty.
            const std::string zero(rule.enumDesc->NameOf(0));
            if (!text.empty() && !rule.enumDesc->Parse(text, value))
                Add(table, row.fileLine, rule.name,
                    Quoted(text) + " names no " + std::string(rule.enumDesc->typeName) +
                        " value; it reads as " + zero);
            break;
        }
        case CellKind::Steps:
        case CellKind::OptionalSteps:
            CheckSteps(table, row, rule);
            break;
    }
    reader.ClearData();
}

// Walks the pieces between commas and compares each usable level with the usable one before it. In
// "10,25,,20" the hole is reported, and then 20 because it does not rise above 25.
void CheckContext::CheckSteps(const TableText& table, const CheckedRow& row,
                              const ColumnRule& rule) {
    const std::string_view text = Cell(row, rule.name);
    if (text.empty()) return;
    bool havePrevious = false;
    int previous = 0;
    size_t start = 0;
    // The bound includes text.size() so that a trailing comma still yields its empty last piece.
    // After the last piece start becomes size + 1, which ends the loop.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        const bool last = end == std::string_view::npos;
        if (last) end = text.size();
        const std::string_view piece = text.substr(start, end - start);
        int32_t value = 0;
        // In "10," the empty piece is the last and starts at 3, so it passes. In ",10" it starts
        // at 0 and is reported, as is a cell of spaces alone.
        if (Trim(piece).empty()) {
            // A single trailing comma is harmless; a hole anywhere else is a lost step.
            if (!last || start == 0)
                Add(table, row.fileLine, rule.name,
                    "has an empty piece between commas; it is left out");
        } else if (!eng::text::ParseInt32(piece, value)) {
            Add(table, row.fileLine, rule.name,
                "piece " + Quoted(Trim(piece)) + " is not a whole number; it is left out");
        } else if (value < 1) {
            Add(table, row.fileLine, rule.name,
                "level " + std::to_string(value) + " is below 1, so every level counts as past it");
        } else {
            // Pieces that were reported as unreadable or below 1 never become the previous level.
            // A level that fails to rise does, so "10,5,7" gives one finding, for 5.
            if (havePrevious && value <= previous)
                Add(table, row.fileLine, rule.name,
                    "level " + std::to_string(value) + " does not rise above the step before it (" +
                        std::to_string(previous) + "); the steps must go up");
            havePrevious = true;
            previous = value;
        }
        start = end + 1;
    }
}

}  // namespace contentcheck
