/*
 * Cuts table text into lines and trimmed cells, and holds the log texts of both loading stages.
 * LoadTable passes a present text on to LoadTableByText, which first moves it into the result and
 * then works on views of it: the column names once, then row after row. A bad row is logged and
 * parsing goes on, while a blank or nameless column line ends it with no rows.
 */
#include "refdata/D2TableMgr.h"

#include <algorithm>
#include <vector>

#include "engine/text/Format.h"

namespace {

// N tabs give N + 1 cells, empty ones included: "a", tab, tab, "b" gives "a", "" and "b". `out` is
// cleared first, so one vector can serve every line.
void SplitTabs(std::string_view line, std::vector<std::string_view>& out) {
    out.clear();
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            out.push_back(line.substr(start));
            return;
        }
        out.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

}  // namespace

TableInfo D2TableMgr::LoadTable(const std::string* tableText, std::string_view tableName,
                                int fieldLine, int contentLine) {
    if (!tableText) return TableInfo();
    return LoadTableByText(tableName, *tableText, fieldLine, contentLine);
}

TableInfo D2TableMgr::LoadTableByText(std::string_view tableName, std::string tableText,
                                      int fieldLine, int contentLine) {
    TableInfo result;
    // The text moves into the result before any view is cut, because the parameter itself ends
    // with this call.
    const std::string& text = result.Adopt(std::move(tableText));
    std::vector<std::string_view> cells;
    cells.reserve(32);
    bool haveColumns = false;
    int n = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        const std::string_view piece(text.data() + pos, end - pos);
        // After a last line without a line feed this is size + 1, which ends the loop.
        pos = end + 1;
        // Empty pieces between line feeds are dropped before numbering; blank lines count.
        if (piece.empty()) continue;
        // With Windows line endings a blank line still holds a carriage return, so it takes a
        // number here and is skipped below.
        ++n;
        if (RefBase::Trim(piece).empty()) continue;
        if (n == fieldLine) {
            SplitTabs(piece, cells);
            std::vector<std::string_view> names;
            names.reserve(cells.size());
            bool anyName = false;
            for (std::string_view c : cells) {
                names.push_back(RefBase::Trim(c));
                anyName = anyName || !names.back().empty();
            }
            if (!anyName) {
                const eng::text::FormatArg args[] = {tableName};
                eng::Log::Error(eng::text::Format("ParseTable fieldCnt <= 0, name:{0}", args));
                return result;
            }
            result.SetColumns(std::move(names));
            // The text has at most one line more than it has line feeds, and the heading lines are
            // not rows, so at the default positions this covers every row.
            result.Reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')));
            haveColumns = true;
            continue;
        }
        if (n < contentLine) continue;
        if (!haveColumns) {
            const eng::text::FormatArg args[] = {fieldLine, tableName};
            eng::Log::Error(
                eng::text::Format("ParseTable fieldCnt null(fieldLine: {0}), name: {1}", args));
            return result;
        }
        SplitTabs(piece, cells);
        const size_t columnCount = result.columns().size();
        // A single cell is an error only when the table has more columns; in a one-column table it
        // is a complete row. Short rows of two or more cells go on with their own cell count.
        if (cells.size() <= 1 && cells.size() < columnCount) {
            const eng::text::FormatArg args[] = {tableName, n};
            eng::Log::Error(eng::text::Format("这是一个空行,表:{0} , 行:{1}", args));
            continue;
        }
        // Taken before the loop trims the cells, so AddRow gets the first cell with its blanks as
        // the key and without them as cell 0.
        const std::string_view key = cells[0];
        for (std::string_view& c : cells) c = RefBase::Trim(c);
        if (!result.AddRow(key, n, cells.data(), cells.size())) {
            const eng::text::FormatArg args[] = {tableName, key, n};
            eng::Log::Error(
                eng::text::Format("ParseTable repeated key, name:{0}, key:{1}, line:{2}", args));
        }
    }
    return result;
}

std::string D2TableMgr::TableName(std::string_view className) {
    // The length test gives a short name an empty result; substr(3) would throw on fewer than
    // three characters.
    std::string name(className.size() > 3 ? className.substr(3) : std::string_view());
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return name;
}

void D2TableMgr::LogRowFailure(std::string_view tableName, int line) {
    const eng::text::FormatArg args[] = {tableName, line};
    eng::Log::Error(
        eng::text::Format("{0}表第{1}行解析错误 字段填写错误或是枚举不存在或是存在空行", args));
}

void D2TableMgr::LogLoaded(std::string_view tableName, size_t count) {
    const eng::text::FormatArg args[] = {tableName, count};
    eng::Log::Info(eng::text::Format("LoadTable:<{0}> end !!! cnt:{1}", args));
}

void D2TableMgr::LogException(std::string_view className, const char* what) {
    const eng::text::FormatArg args[] = {className, what};
    eng::Log::Error(eng::text::Format("{0}.LoadByLine failed: {1}", args));
}

void D2TableMgr::LogMissingKeyColumn(std::string_view className, std::string_view column) {
    const eng::text::FormatArg args[] = {className, column};
    eng::Log::Error(eng::text::Format("{0}: the key column {1} is missing", args));
}
