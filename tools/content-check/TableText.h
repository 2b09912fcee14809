#pragma once
// A table file as the game's loader reads it, plus what the loader forgets: the file's own
// line numbers (the loader drops empty pieces before counting, so its numbers drift from an
// editor's after a blank line) and each line's raw cells (the loader pads a short row with
// empty cells, so the shortness itself is lost).
#include <string>
#include <string_view>
#include <vector>

#include "refdata/TableInfo.h"

namespace contentcheck {

class TableText {
public:
    // Loads `text` through the game's first-stage loader (D2TableMgr::LoadTableByText with
    // the game's column and content lines) and indexes its lines.
    TableText(std::string name, std::string text);

    const std::string& name() const { return name_; }
    // The loader's result: column names and the accepted rows, keyed by first cell.
    const TableInfo& info() const { return info_; }

    // The lines of the file (without the line feed), numbered from 1 like an editor.
    int lineCount() const { return static_cast<int>(lines_.size()); }
    std::string_view Line(int fileLine) const;
    // The file line of the loader's line number `loaderLine` (0 when there is none).
    int FileLineOf(int loaderLine) const;
    // The loader's line number of file line `fileLine`; 0 for a line the loader drops
    // before numbering (an empty one).
    int LoaderLineOf(int fileLine) const;
    // The file line that holds the column names (0 when there is none).
    int columnLine() const { return FileLineOf(kFieldLine); }
    // The raw cells of a file line, split at tabs, untrimmed.
    std::vector<std::string_view> Cells(int fileLine) const;

    static constexpr int kFieldLine = 2;
    static constexpr int kContentLine = 3;

private:
    std::string name_;
    std::string text_;
    std::vector<std::string_view> lines_;
    std::vector<int> loaderLineOfFileLine_;  // index: file line - 1
    std::vector<int> fileLineOfLoaderLine_;  // index: loader line - 1
    TableInfo info_;
};

}  // namespace contentcheck
