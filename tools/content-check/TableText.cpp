#include "tools/content-check/TableText.h"

#include "engine/log/Log.h"
#include "refdata/D2TableMgr.h"

namespace contentcheck {

TableText::TableText(std::string name, std::string text)
    : name_(std::move(name)), text_(std::move(text)) {
    // The same split as the loader's, keeping the empty pieces so that every line of the
    // file is counted; a final line feed ends the last line and opens none.
    size_t start = 0;
    int loaderLine = 0;
    while (start < text_.size()) {
        size_t end = text_.find('\n', start);
        if (end == std::string::npos) end = text_.size();
        std::string_view piece(text_.data() + start, end - start);
        lines_.push_back(piece);
        if (piece.empty()) {
            loaderLineOfFileLine_.push_back(0);
        } else {
            loaderLineOfFileLine_.push_back(++loaderLine);
            fileLineOfLoaderLine_.push_back(static_cast<int>(lines_.size()));
        }
        start = end + 1;
    }
    eng::LogCapture quiet;  // the loader's own error lines; the checks report them better
    info_ = D2TableMgr::LoadTableByText(name_, text_, kFieldLine, kContentLine);
}

std::string_view TableText::Line(int fileLine) const {
    if (fileLine < 1 || fileLine > lineCount()) return {};
    return lines_[static_cast<size_t>(fileLine - 1)];
}

int TableText::FileLineOf(int loaderLine) const {
    if (loaderLine < 1 || loaderLine > static_cast<int>(fileLineOfLoaderLine_.size())) return 0;
    return fileLineOfLoaderLine_[static_cast<size_t>(loaderLine - 1)];
}

int TableText::LoaderLineOf(int fileLine) const {
    if (fileLine < 1 || fileLine > lineCount()) return 0;
    return loaderLineOfFileLine_[static_cast<size_t>(fileLine - 1)];
}

std::vector<std::string_view> TableText::Cells(int fileLine) const {
    std::vector<std::string_view> cells;
    std::string_view line = Line(fileLine);
    size_t start = 0;
    while (true) {
        size_t end = line.find('\t', start);
        if (end == std::string_view::npos) {
            cells.push_back(line.substr(start));
            break;
        }
        cells.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return cells;
}

}  // namespace contentcheck
