/*
 * Turns a folder or a set of texts into one sorted list of findings. CheckFolder reads the files
 * and hands them to CheckTables, which loads each text as a TableText, runs the table rules over
 * them with one shared CheckContext and sorts the result.
 */
#include "tools/content-check/ContentCheck.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "tools/content-check/CheckContext.h"
#include "tools/content-check/TableRules.h"

namespace contentcheck {

std::string Finding::Text() const {
    std::string s = table + ".txt";
    if (line > 0) s += ":" + std::to_string(line);
    s += ": ";
    if (!column.empty()) s += column + ": ";
    return s + reason;
}

std::vector<Finding> CheckFolder(const std::filesystem::path& folder) {
    std::map<std::string, std::string, std::less<>> texts;
    for (std::string_view name : kTableNames) {
        std::ifstream in(folder / (std::string(name) + ".txt"), std::ios::binary);
        // A file that cannot be opened stays out of the map, which is how CheckTables learns that
        // it is missing. An empty file that opens does go in.
        if (in) texts.emplace(name, std::string(std::istreambuf_iterator<char>(in), {}));
    }
    return CheckTables(texts);
}

std::vector<Finding> CheckTables(const std::map<std::string, std::string, std::less<>>& texts) {
    CheckContext context;
    Tables tables;
    for (std::string_view name : kTableNames) {
        auto it = texts.find(name);
        if (it == texts.end()) {
            context.findings.push_back(
                Finding{std::string(name), 0, {}, "the file is missing; the table loads empty"});
            continue;
        }
        tables.emplace(name, std::make_unique<TableText>(std::string(name), it->second));
    }
    if (auto it = tables.find("shop"); it != tables.end()) CheckShop(*it->second, context);
    if (auto it = tables.find("language"); it != tables.end()) CheckLanguage(*it->second, context);
    if (auto it = tables.find("units"); it != tables.end()) CheckUnits(*it->second, context);
    CheckEconomy(tables, context);

    auto order = [](const Finding& f) {
        return std::find(std::begin(kTableNames), std::end(kTableNames), f.table) -
               std::begin(kTableNames);
    };
    std::stable_sort(context.findings.begin(), context.findings.end(),
                     [&](const Finding& a, const Finding& b) {
                         if (order(a) != order(b)) return order(a) < order(b);
                         return a.line < b.line;
                     });
    return context.findings;
}

}  // namespace contentcheck
