/*
 * Holds the column rules of the tables and the rules that reach across rows and tables. Each check
 * first runs CheckLayout and then works on the rows that it returns, mostly through the game's own
 * row classes. CheckEconomy ties three tables together: the world check fills a map of world ids,
 * the product check fills a map of world and product pairs, and the upgrade check looks its
 * targets up in both. A cell the row does not have is mostly left alone here, because CheckLayout
 * has already reported the short row.
 */
#include "tools/content-check/TableRules.h"

#include <cmath>
#include <utility>

#include "engine/log/Log.h"
#include "engine/text/NumberParse.h"
#include "refdata/RefLanguage.h"
#include "refdata/RefProduct.h"
#include "refdata/RefUnits.h"
#include "refdata/RefUpgrade.h"
#include "refdata/RefWorld.h"
#include "refdata/UnLockType.h"
#include "refdata/UpgradeType.h"

namespace contentcheck {

namespace {

using K = CellKind;

// A rule keeps just the address of the enum description, so DescribeEnum must return a reference
// to an object that outlives these arrays.
const ColumnRule kShopColumns[] = {{"ItemId", K::Int},
                                   {"UnLockType", K::Enum, &DescribeEnum(UnLockType{})},
                                   {"Param", K::Int},
                                   {"Desc", K::Text}};
const ColumnRule kUnitsColumns[] = {{"UnitsID", K::Int}, {"Part", K::Name}};
const ColumnRule kWorldColumns[] = {
    {"Index", K::Int},     {"WorldName", K::Text}, {"Icon", K::Text},    {"Desc", K::Text},
    {"GrindRate", K::Int}, {"Prefab", K::Name},    {"LvStep", K::Steps}, {"UnlockCost", K::Double}};
const ColumnRule kProductColumns[] = {
    {"Index", K::Int},         {"WorldID", K::Int},     {"ProductID", K::Int},
    {"Name", K::Name},         {"IconStr", K::Name},    {"ModelStep", K::Steps},
    {"ProductTime", K::Float}, {"GrindRate", K::Float}, {"BaseCost", K::Double},
    {"CostMul", K::Float},     {"GainMul", K::Float}};
const ColumnRule kUpgradeColumns[] = {
    {"Index", K::Int},    {"Title", K::Name},
    {"WorldID", K::Int},  {"UpgradeType", K::Enum, &DescribeEnum(UpgradeType{})},
    {"IconStr", K::Name}, {"Desc", K::Text},
    {"Cost", K::Double},  {"TargetID", K::Int},
    {"Profit", K::Float}};

// A row object of the game's own class, read from the row the way the loader reads it.
template <class Row>
std::unique_ptr<Row> Read(const CheckedRow& row) {
    eng::LogCapture quiet;  // the readers' error lines; the layout check reports the cells
    auto object = std::make_unique<Row>();
    object->LoadByLine(row.row, row.loaderLine);
    // The callers use the object after this call, so they rely on the fields read from the row
    // surviving ClearData.
    object->ClearData();
    return object;
}

// Integer keys: two texts ("1", "01") can read as one key, and then the later row replaces
// the earlier in the game's table.
class IntKeys {
public:
    void See(const TableText& table, const CheckedRow& row, std::string_view column, int key,
             CheckContext& context) {
        auto [it, added] = lines_.emplace(key, row.fileLine);
        if (!added)
            context.Add(table, row.fileLine, column,
                        "reads as the key " + std::to_string(key) + " of line " +
                            std::to_string(it->second) + "; this row replaces that one");
    }

private:
    // Key as a number, mapped to the file line where it was first seen.
    std::map<int, int> lines_;
};

// Ids that must run on one by one from a first id (worlds from 100, units from 0).
class IdRun {
public:
    // The noun and the consequence are kept as views, so pass string literals or text that
    // outlives the object.
    IdRun(int first, std::string_view noun, std::string_view consequence)
        : expected_(first), first_(first), noun_(noun), consequence_(consequence) {}
    void See(const TableText& table, const CheckedRow& row, std::string_view column, int id,
             CheckContext& context) {
        // Rows must come in table order, because each id is compared with the one before it.
        if (CheckContext::Has(table, row, column) && id != expected_)
            context.Add(table, row.fileLine, column,
                        std::string(noun_) + " " + std::to_string(id) +
                            " breaks the run of ids from " + std::to_string(first_) + " (" +
                            std::to_string(expected_) + " expected here)" +
                            std::string(consequence_));
        // The run goes on from the id found, so one gap gives one finding: for 100, 101, 103, 104
        // only 103 is reported.
        expected_ = id + 1;
    }

private:
    int expected_;
    int first_;
    std::string_view noun_;
    std::string_view consequence_;
};

// Fills worldSteps for the product and upgrade checks, which must therefore run after it.
void CheckWorlds(const TableText& table, CheckContext& context,
                 std::map<int, std::vector<int>>& worldSteps) {
    const std::vector<CheckedRow> rows = context.CheckLayout(table, kWorldColumns);
    IntKeys keys;
    IdRun ids(100, "world", "; renovating stops at the gap");
    int starts = 0;
    for (const CheckedRow& row : rows) {
        const auto world = Read<RefWorld>(row);
        keys.See(table, row, "Index", world->Index, context);
        ids.See(table, row, "Index", world->Index, context);
        // For a repeated Index the first entry stays. The later checks ask only whether an id is
        // present, so they do not depend on which steps were kept.
        worldSteps.emplace(world->Index, world->LvStepList);
        // The list is empty both when the cell is absent and when nothing usable was read from it;
        // the message tells the two apart.
        if (world->LvStepList.empty())
            context.Add(table, row.fileLine, "LvStep",
                        CheckContext::Has(table, row, "LvStep")
                            ? "gives no level steps; the world's production lines cannot be built"
                            : "the row has no level steps; the world's production lines cannot "
                              "be built");
        // The counter moves only for rows with GrindRate 1, and the test for exactly 2 means a
        // third start world adds no further finding.
        if (world->GrindRate == 1 && ++starts == 2)
            context.Add(table, row.fileLine, "GrindRate",
                        "a second world marked as the start (GrindRate 1); both are unlocked on a "
                        "fresh start");
        if (world->UnlockCost < 0)
            context.Add(table, row.fileLine, "UnlockCost", "the price is below 0");
    }
    // Without the test for rows, an empty table would also be blamed for having no start. No
    // single row is at fault, so the finding goes to the column line.
    if (!rows.empty() && starts == 0)
        context.Add(table, table.columnLine(), "GrindRate",
                    "no world is marked as the start (GrindRate 1); a fresh game unlocks none");
}

// Product ids of each world, with the line that defines them.
using WorldProducts = std::map<std::pair<int, int>, int>;

// Checks production lines against the worlds found earlier and records their product ids for the
// upgrade check.
void CheckProducts(const TableText& table, CheckContext& context, const Tables& tables,
                   const std::map<int, std::vector<int>>& worldSteps, WorldProducts& products) {
    const std::vector<CheckedRow> rows = context.CheckLayout(table, kProductColumns);
    // With world.txt missing, worldSteps is empty and every line would seem to name an unknown
    // world; the missing file is already a finding of its own.
    const bool haveWorlds = tables.count("world") > 0;
    IntKeys keys;
    for (const CheckedRow& row : rows) {
        const auto line = Read<RefProduct>(row);
        keys.See(table, row, "Index", line->Index, context);
        const auto world = worldSteps.find(line->WorldID);
        if (haveWorlds && CheckContext::Has(table, row, "WorldID") && world == worldSteps.end())
            context.Add(table, row.fileLine, "WorldID",
                        "world " + std::to_string(line->WorldID) +
                            " has no row in world.txt; the line is left out");
        // The pair is the key, so product 2 may stand in both world 100 and world 101. A second
        // product 2 in world 100 is reported with the line of the first.
        auto [it, added] =
            products.emplace(std::pair{line->WorldID, line->ProductID}, row.fileLine);
        if (!added)
            context.Add(table, row.fileLine, "ProductID",
                        "product " + std::to_string(line->ProductID) + " of world " +
                            std::to_string(line->WorldID) + " is already line " +
                            std::to_string(it->second) + "; this row is ignored");
        // Infinite and NaN values are left out because the Float and Double column rules report
        // them already. A cell that is there and reads as 0 is reported here, although an empty
        // cell passes the column rule.
        auto above0 = [&](std::string_view column, double value, std::string_view what) {
            if (CheckContext::Has(table, row, column) && std::isfinite(value) && value <= 0)
                context.Add(table, row.fileLine, column, std::string(what));
        };
        above0("ProductTime", line->ProductTime,
               "a production time of 0 or below: the line must take some time per product");
        above0("GrindRate", line->GrindRate,
               "the price factor is 0 or below: the line costs nothing");
        above0("BaseCost", line->BaseCost, "the line earns nothing: BaseCost must be above 0");
        above0("CostMul", line->CostMul, "the price growth must be above 0");
        above0("GainMul", line->GainMul, "the pay growth must be above 0");
    }
}

// Needs worldSteps and products complete, since an id absent from them is taken as one that does
// not exist.
void CheckUpgrades(const TableText& table, CheckContext& context, const Tables& tables,
                   const std::map<int, std::vector<int>>& worldSteps,
                   const WorldProducts& products) {
    const std::vector<CheckedRow> rows = context.CheckLayout(table, kUpgradeColumns);
    const bool haveWorlds = tables.count("world") > 0;
    const bool haveProducts = tables.count("product") > 0;
    IntKeys keys;
    for (const CheckedRow& row : rows) {
        const auto up = Read<RefUpgrade>(row);
        keys.See(table, row, "Index", up->Index, context);
        const bool worldKnown = worldSteps.count(up->WorldID) > 0;
        if (haveWorlds && CheckContext::Has(table, row, "WorldID") && !worldKnown)
            context.Add(table, row.fileLine, "WorldID",
                        "world " + std::to_string(up->WorldID) +
                            " has no row in world.txt; the upgrade is never offered");
        // Without both cells the target and the kind of upgrade are unknown, and the rules below
        // depend on them.
        if (!CheckContext::Has(table, row, "TargetID") ||
            !CheckContext::Has(table, row, "UpgradeType"))
            continue;
        // For these two kinds Profit is a head count and TargetID is not looked up among the
        // products; for the others Profit is a factor.
        const bool workers =
            up->UpgradeType == UpgradeType::Cashier || up->UpgradeType == UpgradeType::Customer;
        // Target 0 passes both branches. The product lookup is tried only when the product table
        // exists and the world is known, so an unknown world does not bring a second finding for
        // its target.
        if (up->TargetID != 0 && up->UpgradeType == UpgradeType::CashierSpeed)
            context.Add(table, row.fileLine, "TargetID",
                        "worker speed applies only with TargetID 0; this upgrade changes nothing");
        else if (up->TargetID != 0 && !workers && haveProducts && worldKnown &&
                 !products.count({up->WorldID, up->TargetID}))
            context.Add(table, row.fileLine, "TargetID",
                        "targets product " + std::to_string(up->TargetID) + ", which world " +
                            std::to_string(up->WorldID) + " does not have; it changes nothing");
        if (up->Cost < 0) context.Add(table, row.fileLine, "Cost", "the price is below 0");
        if (!CheckContext::Has(table, row, "Profit") || !std::isfinite(up->Profit)) continue;
        // The limit depends on the kind: a Profit of 0.5 is reported for Cashier, where it would
        // add nobody, but passes as a factor for ProductSpeed-like kinds that are not head counts.
        if (workers && up->Profit < 1)
            context.Add(table, row.fileLine, "Profit",
                        "adds no one: counts of cooks and customers are whole numbers, so a "
                        "Profit below 1 counts as 0");
        else if (!workers && up->Profit <= 0)
            context.Add(table, row.fileLine, "Profit",
                        "a factor of 0 or below; speed and profit factors must be above 0");
    }
}

}  // namespace

// Beyond the layout, the one rule here is that no two ItemId texts read as the same number. The
// key is parsed straight from the cell, without a row class.
void CheckShop(const TableText& table, CheckContext& context) {
    const std::vector<CheckedRow> rows = context.CheckLayout(table, kShopColumns);
    IntKeys keys;
    for (const CheckedRow& row : rows) {
        int32_t key = 0;
        eng::text::ParseInt32(CheckContext::Cell(row, "ItemId"), key);
        keys.See(table, row, "ItemId", key, context);
    }
}

void CheckLanguage(const TableText& table, CheckContext& context) {
    ColumnRule columns[RefLanguage::kColumnCount];
    // The first column is the key and must not be empty; the translations may be.
    for (int i = 0; i < RefLanguage::kColumnCount; ++i)
        columns[i] = ColumnRule{RefLanguage::kColumnNames[i], i == 0 ? K::Name : K::Text};
    const std::vector<CheckedRow> rows = context.CheckLayout(table, columns);
    // Every "{0}" of a key must stand in each translation, or the number is not shown.
    for (const CheckedRow& row : rows) {
        const std::string_view key = CheckContext::Cell(row, "Key");
        // Takes the slots one at a time: "Lv {0} of {1}" gives "{0}" and then "{1}". A slot that
        // stands twice in the key is checked twice, and so reported twice where a translation
        // lacks it.
        for (size_t open = key.find('{'); open != std::string_view::npos;
             open = key.find('{', open + 1)) {
            const size_t close = key.find('}', open);
            // With no closing brace after this point, no later opening brace can have one either,
            // so the search for slots ends.
            if (close == std::string_view::npos) break;
            const std::string_view slot = key.substr(open, close - open + 1);
            // Starts at 1 to leave out the key column itself.
            for (int i = 1; i < RefLanguage::kColumnCount; ++i) {
                const std::string_view column = RefLanguage::kColumnNames[i];
                if (!CheckContext::Has(table, row, column)) continue;
                const std::string_view text = CheckContext::Cell(row, column);
                // An empty translation is not reported. The slot may stand anywhere in the text,
                // so a translation is free to change the order.
                if (!text.empty() && text.find(slot) == std::string_view::npos)
                    context.Add(table, row.fileLine, column,
                                "the translation lacks " + std::string(slot) +
                                    " of its key; that value is not shown");
            }
        }
    }
}

void CheckUnits(const TableText& table, CheckContext& context) {
    const std::vector<CheckedRow> rows = context.CheckLayout(table, kUnitsColumns);
    IntKeys keys;
    // Unit ids run from 0, and the empty consequence makes the message end after the expected id.
    IdRun ids(0, "unit", "");
    for (const CheckedRow& row : rows) {
        const auto unit = Read<RefUnits>(row);
        keys.See(table, row, "UnitsID", unit->UnitsID, context);
        ids.See(table, row, "UnitsID", unit->UnitsID, context);
    }
}

void CheckEconomy(const Tables& tables, CheckContext& context) {
    std::map<int, std::vector<int>> worldSteps;
    WorldProducts products;
    // Worlds come first because both checks below look ids up in worldSteps; run earlier, they
    // would report existing worlds as unknown.
    if (auto it = tables.find("world"); it != tables.end())
        CheckWorlds(*it->second, context, worldSteps);
    // Products before upgrades: upgrades name the products they apply to. The findings are
    // put back in table order afterwards.
    if (auto it = tables.find("product"); it != tables.end())
        CheckProducts(*it->second, context, tables, worldSteps, products);
    if (auto it = tables.find("upgrade"); it != tables.end())
        CheckUpgrades(*it->second, context, tables, worldSteps, products);
}

}  // namespace contentcheck
