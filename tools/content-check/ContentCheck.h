#pragma once
// The content check: reads the game's tables with the game's own loader and row readers and
// lists every row a designer most likely got wrong — a row short of cells, a number that
// does not read as one (or reads as NaN), level steps with holes or going backwards, a
// world without level steps, a line of a world that does not exist, a zero production time,
// a repeated key, text that is not UTF-8 — each with its table, line and column and a plain
// reason saying what the game does with it. The game itself loads such rows without a word;
// this is the word, for the people who edit the tables.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/content-check/Finding.h"

namespace contentcheck {

// The tables the game loads at start-up (resource names under "refdata/").
inline constexpr std::string_view kTableNames[] = {"shop",  "language", "units",
                                                   "world", "upgrade",  "product"};

// Checks <folder>/<name>.txt for every table; a missing file is a finding.
std::vector<Finding> CheckFolder(const std::filesystem::path& folder);

// The same on texts already read, by table name; a table not in `texts` is missing.
// Findings come table by table in the order above, then by line.
std::vector<Finding> CheckTables(const std::map<std::string, std::string, std::less<>>& texts);

}  // namespace contentcheck
