#pragma once
// The checks of each game table: its columns with the kind of value each holds, and the
// rules between rows and tables that the game relies on (worlds numbered on from 100 with
// level steps, lines and upgrades of worlds that exist, times and factors above 0).
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "tools/content-check/CheckContext.h"
#include "tools/content-check/TableText.h"

namespace contentcheck {

// The loaded tables by name; a table whose file is missing is absent.
using Tables = std::map<std::string, std::unique_ptr<TableText>, std::less<>>;

void CheckShop(const TableText& table, CheckContext& context);
void CheckLanguage(const TableText& table, CheckContext& context);
void CheckUnits(const TableText& table, CheckContext& context);
// World, upgrade and product tables are checked together: lines and upgrades name worlds
// and products of the other tables. Any of the three may be missing.
void CheckEconomy(const Tables& tables, CheckContext& context);

}  // namespace contentcheck
