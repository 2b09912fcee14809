// The content check on a small fixture of broken tables (data/broken): every row a designer
// most likely got wrong is listed once, at its file line and column, and nothing else is;
// the shipped tables give no finding.
#include "tools/content-check/ContentCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using contentcheck::Finding;

struct Expected {
    const char* table;
    int line;
    const char* column;
    const char* reasonPart;  // a phrase the reason must contain
};

// Worked out by reading the fixture files line by line (line 1 is the description, line 2
// the column names).
const Expected kBrokenFindings[] = {
    {"shop", 0, "", "the file is missing"},
    {"language", 4, "", "not valid UTF-8"},
    {"language", 4, "DE", "2 of its 15 cells"},
    {"units", 5, "UnitsID", "2 expected here"},
    {"world", 4, "LvStep", "empty piece between commas"},
    {"world", 4, "LvStep", "piece \"abc\" is not a whole number"},
    {"world", 4, "LvStep", "level -5 is below 1"},
    {"world", 4, "UnlockCost", "\"NaN\" is not a finite number"},
    {"world", 5, "Desc", "3 of its 8 cells"},
    {"world", 5, "LvStep", "no level steps"},
    {"world", 6, "Index", "103 expected here"},
    {"upgrade", 4, "UpgradeType", "\"Cook\" names no UpgradeType value; it reads as Cashier"},
    {"upgrade", 5, "TargetID", "targets product 9, which world 100 does not have"},
    {"upgrade", 6, "TargetID", "worker speed applies only with TargetID 0"},
    {"upgrade", 7, "Profit", "a Profit below 1 counts as 0"},
    {"upgrade", 8, "Index", "repeats the key \"2\" of line 4"},
    {"product", 4, "ProductTime", "production time of 0"},
    {"product", 5, "Name", "3 of its 11 cells"},
    {"product", 6, "ProductID", "product 2 of world 100 is already line 4"},
    {"product", 6, "BaseCost", "\"NaN\" is not a finite number"},
    {"product", 7, "WorldID", "world 99 has no row in world.txt"},
    {"product", 9, "Index", "reads as the key 1 of line 3"},
    {"product", 10, "", "has no tab"},
};

// Puts every finding on a line of its own for failure messages, so a wrong count shows at once
// which finding is extra or absent.
std::string Listing(const std::vector<Finding>& findings) {
    std::string s;
    for (const Finding& f : findings) s += f.Text() + "\n";
    return s;
}

TEST(ContentCheck, BrokenFixtureListsEveryLikelyMistakeOnceAtItsLineAndColumn) {
    const std::vector<Finding> found =
        contentcheck::CheckFolder(std::filesystem::path(GG_TEST_DATA_DIR) / "broken");
    // The count is half of the proof: with as many findings as entries, and each entry matched by
    // a finding of its own, there is no room for an unexpected one. A new mistake in the fixture
    // therefore needs a new entry in the table.
    ASSERT_EQ(found.size(), std::size(kBrokenFindings)) << Listing(found);
    for (const Expected& e : kBrokenFindings) {
        // Searches the whole list for each entry, so order plays no part here; the next test looks
        // at that.
        bool match = false;
        for (const Finding& f : found)
            match |= f.table == e.table && f.line == e.line && f.column == e.column &&
                     f.reason.find(e.reasonPart) != std::string::npos;
        EXPECT_TRUE(match) << "missing " << e.table << ".txt:" << e.line << ": " << e.column
                           << ": ..." << e.reasonPart << "...\n"
                           << Listing(found);
    }
}

TEST(ContentCheck, FindingsComeTableByTableInLoadOrderThenByLine) {
    const std::vector<Finding> found =
        contentcheck::CheckFolder(std::filesystem::path(GG_TEST_DATA_DIR) / "broken");
    ASSERT_FALSE(found.empty());
    // Only the first and last findings are compared, with their full text. A finding for a whole
    // file has no line number in its text, and one without a column goes straight from the line to
    // the reason.
    EXPECT_EQ(found.front().Text(), "shop.txt: the file is missing; the table loads empty");
    EXPECT_EQ(found.back().Text(),
              "product.txt:10: has no tab between its cells; the game skips the line");
}

TEST(ContentCheck, ShippedTablesHaveNoFindings) {
    // This reads the real content folder, not a fixture, so a bad edit to a shipped table fails
    // here with the findings listed.
    const std::vector<Finding> found =
        contentcheck::CheckFolder(std::filesystem::path(GG_CONTENT_DIR) / "refdata");
    EXPECT_TRUE(found.empty()) << Listing(found);
}

// Small tables, one mistake each, checked in isolation from the other tables' files.
struct Case {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores, as GoogleTest demands.
    const char* name;
    // Must be one of the keys of the map in the test below; another name would add a table instead
    // of replacing one.
    const char* table;
    const char* text;
    const char* expected;  // the one finding's text; empty for none
};

const Case kCases[] = {
    {"TrailingCommaIsHarmless", "world",
     "w\nIndex\tWorldName\tIcon\tDesc\tGrindRate\tPrefab\tLvStep\tUnlockCost\n"
     "100\tA\ta\td\t1\tW\t10,25,\t0\n",
     ""},
    {"WindowsLineEndsAreHarmless", "world",
     "w\r\nIndex\tWorldName\tIcon\tDesc\tGrindRate\tPrefab\tLvStep\tUnlockCost\r\n"
     "100\tA\ta\td\t1\tW\t10,25\t0\r\n",
     ""},
    {"StepsThatFall", "world",
     "w\nIndex\tWorldName\tIcon\tDesc\tGrindRate\tPrefab\tLvStep\tUnlockCost\n"
     "100\tA\ta\td\t1\tW\t10,25,20\t0\n",
     "world.txt:3: LvStep: level 20 does not rise above the step before it (25); the steps must "
     "go up"},
    {"NoStartingWorld", "world",
     "w\nIndex\tWorldName\tIcon\tDesc\tGrindRate\tPrefab\tLvStep\tUnlockCost\n"
     "100\tA\ta\td\t0\tW\t10\t0\n",
     "world.txt:2: GrindRate: no world is marked as the start (GrindRate 1); a fresh game "
     "unlocks none"},
    {"WorldCostThatIsNotANumber", "world",
     "w\nIndex\tWorldName\tIcon\tDesc\tGrindRate\tPrefab\tLvStep\tUnlockCost\n"
     "100\tA\ta\td\t1\tW\t10\tlots\n",
     "world.txt:3: UnlockCost: \"lots\" is not a number; it reads as 0"},
    {"TranslationWithoutTheKeysPlaceholder", "language",
     "l\nKey\tCN\tDE\tES\tFR\tID\tIT\tJA\tKO\tPT\tRU\tTH\tTR\tVI\tZH_TW\n"
     "Level {0}\t{0}\tStufe\t{0}\t{0}\t{0}\t{0}\t{0}\t{0}\t{0}\t{0}\t{0}\t{0}\t{0}\t\n",
     "language.txt:3: DE: the translation lacks {0} of its key; that value is not shown"},
    {"EmptyCellsAreDeliberateZeros", "world",
     "w\nIndex\tWorldName\tIcon\tDesc\tGrindRate\tPrefab\tLvStep\tUnlockCost\n"
     "100\tA\ta\td\t1\tW\t10\t\n",
     ""},
    {"MissingColumn", "units", "u\nUnitsID\n0\n",
     "units.txt:2: Part: the column is missing from the column line; every row reads it as empty"},
    {"EmptyUnitSuffix", "units", "u\nUnitsID\tPart\n0\t \n", "units.txt:3: Part: is empty"},
    {"BlankLinesKeepEditorLineNumbers", "units", "u\nUnitsID\tPart\n\n\n0\tK\n2\tB\n",
     "units.txt:6: UnitsID: unit 2 breaks the run of ids from 0 (1 expected here)"},
    {"ExtraCellsWithText", "units", "u\nUnitsID\tPart\n0\tK\tzzz\n",
     "units.txt:3: the row has 3 cells for 2 columns; the cells past the last column are ignored"},
};

// Adds nothing to the base class; it exists so that each entry of kCases runs as a test of its own
// through GetParam.
class ContentCheckCase : public ::testing::TestWithParam<Case> {};

TEST_P(ContentCheckCase, ReportsExactlyTheOneMistake) {
    const Case& c = GetParam();
    // The other tables are given empty but valid, so only the case's table speaks.
    std::map<std::string, std::string, std::less<>> texts = {
        {"shop", "s\nItemId\tUnLockType\tParam\tDesc\n"},
        {"language", "l\nKey\tCN\tDE\tES\tFR\tID\tIT\tJA\tKO\tPT\tRU\tTH\tTR\tVI\tZH_TW\n"},
        {"units", "u\nUnitsID\tPart\n0\tK\n"},
        {"world",
         "w\nIndex\tWorldName\tIcon\tDesc\tGrindRate\tPrefab\tLvStep\tUnlockCost\n"
         "100\tA\ta\td\t1\tW\t10\t0\n"},
        {"upgrade",
         "u\nIndex\tTitle\tWorldID\tUpgradeType\tIconStr\tDesc\tCost\tTargetID\tProfit\n"},
        {"product",
         "p\nIndex\tWorldID\tProductID\tName\tIconStr\tModelStep\tProductTime\tGrindRate\tBaseCost"
         "\tCostMul\tGainMul\n"},
    };
    // Replaces the valid default, leaving the other tables as they were. The default world row has
    // GrindRate 1 because a world table without a starting world is itself a finding, as
    // NoStartingWorld shows, and would add to every case on another table.
    texts[c.table] = c.text;
    const std::vector<Finding> found = contentcheck::CheckTables(texts);
    // Turned into a std::string so that the contents are tested and not the pointer, which is set
    // even for "".
    if (std::string(c.expected).empty()) {
        EXPECT_TRUE(found.empty()) << Listing(found);
    } else {
        // An ASSERT, because the next line reads found[0] and must not run on an empty list.
        ASSERT_EQ(found.size(), 1u) << Listing(found);
        // The full text is compared here, unlike the phrases for the broken fixture, so a change
        // in a message's wording has to be repeated in kCases.
        EXPECT_EQ(found[0].Text(), c.expected);
    }
}

// The lambda names each test after its case instead of its index, so a failure reads
// Tables/ContentCheckCase.ReportsExactlyTheOneMistake/StepsThatFall and can be picked out with a
// filter.
INSTANTIATE_TEST_SUITE_P(Tables, ContentCheckCase, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
