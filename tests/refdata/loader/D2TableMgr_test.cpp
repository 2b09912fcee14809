/*
 * Checks the two stages that turn table text into typed rows. LoadTableByText splits the text into
 * a TableInfo whose rows are keyed by the text of their first cell, and LoadByTable then has a row
 * class read each row and stores it in a RefMap under its typed key. The stages treat repeated
 * keys differently: the first keeps the earlier row, the second the later one. RefWorld::cacheMap
 * and RefBase's current row are shared by the whole program, so tests must leave both empty.
 */
#include "refdata/D2TableMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "refdata/RefProduct.h"
#include "refdata/RefWorld.h"

namespace {

// Collects the keys by row index, so the result also shows the order in which rows were kept.
std::vector<std::string> Keys(const TableInfo& t) {
    std::vector<std::string> keys;
    for (size_t i = 0; i < t.size(); ++i) keys.emplace_back(t.row(i).key());
    return keys;
}

std::string CellOf(const TableInfo::Row& row, std::string_view column) {
    // Cell returns null for a column the table doesn't have, and an empty text for a cell the row
    // lacks. The marker "<absent>" keeps the two apart.
    const std::string_view* c = row.Cell(column);
    return c ? std::string(*c) : std::string("<absent>");
}

class WorldTable : public ::testing::Test {
protected:
    // The map is static, so rows of an earlier test would otherwise change the sizes and positions
    // checked here.
    void SetUp() override { RefWorld::cacheMap.Clear(); }
    void TearDown() override { RefWorld::cacheMap.Clear(); }
    eng::LogCapture log;
};

TEST(D2TableMgr, FirstLineIsFreeTextSecondNamesColumnsAndCellsAreTrimmed) {
    eng::LogCapture log;
    // Column names are trimmed as well as cells: " Index " is found as "Index".
    TableInfo t = D2TableMgr::LoadTableByText(
        "t", "anything\tat all\n Index \t Name\n1\t  Sausage  \n2\tBacon\n");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(Keys(t), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(CellOf(t.row(0), "Name"), "Sausage");
    EXPECT_EQ(CellOf(t.row(0), "Index"), "1");
    EXPECT_EQ(CellOf(t.row(0), "Missing"), "<absent>");
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(D2TableMgr, WindowsLineEndingsLoadTheSameRowsAsLineFeeds) {
    eng::LogCapture log;
    const std::string lf = "desc\nIndex\tName\tCost\n1\tSausage\t3\n2\tBacon\t40\n";
    // Builds the same text with "\r\n" in place of each "\n", so any difference between the tables
    // comes from the line ends.
    std::string crlf;
    for (char c : lf) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    TableInfo a = D2TableMgr::LoadTableByText("t", lf);
    TableInfo b = D2TableMgr::LoadTableByText("t", crlf);
    ASSERT_EQ(b.size(), a.size());
    ASSERT_EQ(b.columns().size(), 3u);
    // The last column is the one at risk, since a carriage return that was kept would stick to its
    // name and its cells.
    EXPECT_EQ(b.columns()[2], "Cost");
    for (size_t i = 0; i < a.size(); ++i) {
        for (std::string_view col : {"Index", "Name", "Cost"}) {
            EXPECT_EQ(CellOf(b.row(i), col), CellOf(a.row(i), col)) << i << " " << col;
        }
    }
    EXPECT_EQ(CellOf(b.row(1), "Cost"), "40");
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(D2TableMgr, ShortRowsReadMissingCellsAsEmptyAndExtraCellsAreIgnored) {
    // Row "1" has two cells for three columns, so C reads as "" and not as absent. Row "2" has
    // five cells; C takes "q", and "r" and "s" are dropped.
    TableInfo t = D2TableMgr::LoadTableByText("t", "d\nA\tB\tC\n1\tx\n2\tp\tq\tr\ts\n");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(CellOf(t.row(0), "C"), "");
    EXPECT_EQ(CellOf(t.row(1), "C"), "q");
}

TEST(D2TableMgr, LaterOfTwoEquallyNamedColumnsWins) {
    TableInfo t = D2TableMgr::LoadTableByText("t", "d\nA\tX\tX\n1\tfirst\tsecond\n");
    EXPECT_EQ(CellOf(t.row(0), "X"), "second");
}

TEST(D2TableMgr, RepeatedFirstCellKeepsTheEarlierRowAndLogsTableKeyAndLine) {
    eng::LogCapture log;
    TableInfo t = D2TableMgr::LoadTableByText("product", "d\nA\tB\n7\tfirst\n8\tx\n7\tsecond\n");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(CellOf(t.Find("7"), "B"), "first");
    ASSERT_EQ(log.ErrorCount(), 1);
    const std::string& text = log.records().back().text;
    EXPECT_NE(text.find("product"), std::string::npos) << text;
    EXPECT_NE(text.find("key:7"), std::string::npos) << text;
    EXPECT_NE(text.find("line:5"), std::string::npos) << text;
}

TEST(D2TableMgr, LineWithoutTabsInMultiColumnTableIsSkippedWithItsLineNumber) {
    eng::LogCapture log;
    TableInfo t = D2TableMgr::LoadTableByText("world", "d\nA\tB\n1\tx\nstray\n2\ty\n");
    EXPECT_EQ(Keys(t), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "这是一个空行,表:world , 行:4"), 1);
}

TEST(D2TableMgr, SingleColumnTableKeepsLinesWithoutTabs) {
    eng::LogCapture log;
    // With a single column a row has no tab to show, so such a line is data here and not a stray
    // one.
    TableInfo t = D2TableMgr::LoadTableByText("t", "d\nKey\nHello\nBye\n");
    EXPECT_EQ(Keys(t), (std::vector<std::string>{"Hello", "Bye"}));
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(D2TableMgr, BlankColumnLineLeavesTableEmptyWithFieldCountError) {
    eng::LogCapture log;
    // The column line is blank once trimmed, which leaves no columns. Parsing ends there, so the
    // data lines below add no errors of their own.
    TableInfo t = D2TableMgr::LoadTableByText("upgrade", "d\n   \r\n1\tx\n2\ty\n");
    EXPECT_TRUE(t.empty());
    EXPECT_EQ(
        log.Count(eng::LogLevel::Error, "ParseTable fieldCnt null(fieldLine: 2), name: upgrade"),
        1);
    EXPECT_EQ(log.ErrorCount(), 1);
}

TEST(D2TableMgr, EmptyPiecesAreNotNumberedButBlankLinesAre) {
    eng::LogCapture log;
    // The doubled line feed vanishes before numbering, so "A\tB" is still line 2; the line of
    // blanks counts, so "stray" is line 5.
    TableInfo t = D2TableMgr::LoadTableByText("t", "d\n\nA\tB\n1\tx\n  \nstray\n");
    EXPECT_EQ(Keys(t), (std::vector<std::string>{"1"}));
    // The line feed that vanished isn't counted: "d" is 1, the columns are 2 and this row is 3.
    EXPECT_EQ(t.row(0).fileLine(), 3);
    EXPECT_EQ(log.Count("行:5"), 1);
}

TEST(D2TableMgr, MissingResourceGivesEmptyTable) {
    eng::LogCapture log;
    // LoadTable accepts a null resource and logs no error for it.
    EXPECT_TRUE(D2TableMgr::LoadTable(nullptr, "world").empty());
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(D2TableMgr, TableNameIsClassNameWithoutPrefixInLowerCase) {
    EXPECT_EQ(D2TableMgr::TableName("RefWorld"), "world");
    EXPECT_EQ(D2TableMgr::TableName("RefUnits"), "units");
    // A name that is nothing but the prefix gives an empty table name.
    EXPECT_EQ(D2TableMgr::TableName("Ref"), "");
}

TEST_F(WorldTable, KeysOneAndZeroOneLandOnOneIntegerKeyAndTheLaterRowWins) {
    TableInfo t = D2TableMgr::LoadTableByText("world", "d\nIndex\tPrefab\n1\tA\n2\tB\n01\tC\n");
    ASSERT_EQ(t.size(), 3u);  // both texts are distinct in stage one
    // "1" and "01" both read as the integer 1, so row C takes the place of row A and three rows
    // become two entries.
    D2TableMgr::LoadByTable(RefWorld::cacheMap, t);
    ASSERT_EQ(RefWorld::cacheMap.size(), 2u);
    EXPECT_EQ(RefWorld::cacheMap.Find(1)->Prefab, "C");
    // The replaced key keeps its first position in table order.
    EXPECT_EQ(RefWorld::cacheMap.KeyAt(0), 1);
    EXPECT_EQ(RefWorld::cacheMap.KeyAt(1), 2);
    // The count in the message is the size of the map, not the number of rows read.
    EXPECT_EQ(log.Count(eng::LogLevel::Info, "LoadTable:<world> end !!! cnt:2"), 1);
}

TEST_F(WorldTable, BlankLineShiftsFileNumbersButNotRowLineNumbers) {
    // Row "3" sits on file line 6 after a line of blanks; its loader line is the third row's, 5.
    TableInfo t =
        D2TableMgr::LoadTableByText("world", "d\nIndex\tGrindRate\n1\t1\n2\t0\n \t \n3\tbad\n");
    EXPECT_EQ(t.row(2).fileLine(), 6);
    D2TableMgr::LoadByTable(RefWorld::cacheMap, t);
    // The loader's line is the row's index plus 3, for the two heading lines and counting from 1:
    // index 2 gives 5. Error messages quote this number, so it falls behind the real file line
    // once lines are skipped.
    EXPECT_EQ(RefWorld::cacheMap.Find(3)->line, 5);
    EXPECT_EQ(log.Count("第5行第GrindRate列"), 1);
}

TEST_F(WorldTable, RowsAreStoredInTableOrder) {
    TableInfo t = D2TableMgr::LoadTableByText("world", "d\nIndex\n104\n100\n102\n");
    D2TableMgr::LoadByTable(RefWorld::cacheMap, t);
    std::vector<int> order;
    for (const RefWorld& w : RefWorld::cacheMap) order.push_back(w.Index);
    // The map iterates in the order of insertion and doesn't sort by key.
    EXPECT_EQ(order, (std::vector<int>{104, 100, 102}));
}

// A row class whose rows can fail, to show that a failing row is dropped and the next read.
class RefPicky : public RefBase {
public:
    static constexpr std::string_view kClassName = "RefPicky";
    int Id = 0;
    std::string_view GetFirstKeyName() const override { return "Id"; }
    std::string_view GetClassName() const override { return kClassName; }
    bool LoadByLine(const TableInfo::Row& _value, int _line) override {
        // Has to come first: it makes _value the current row, from which GetInt and GetString
        // read.
        RefBase::LoadByLine(_value, _line);
        Id = GetInt("Id");
        // Rows can fail in two ways, by an exception or by returning false. Id is already set by
        // then, but a failed row must not reach the map.
        if (GetString("Mode") == "throw") throw std::runtime_error("mode refused");
        return GetString("Mode") != "reject";
    }
};

TEST(D2TableMgr, FailingRowIsDroppedWithRowErrorAndLoadingGoesOn) {
    eng::LogCapture log;
    RefMap<int, RefPicky> table;
    TableInfo t =
        D2TableMgr::LoadTableByText("picky", "d\nId\tMode\n1\tok\n2\treject\n3\tthrow\n4\tok\n");
    // The result is true although two of the four rows are dropped, so it doesn't tell whether
    // each row was good.
    EXPECT_TRUE(D2TableMgr::LoadByTable(table, t));
    ASSERT_EQ(table.size(), 2u);
    EXPECT_TRUE(table.Contains(1));
    EXPECT_TRUE(table.Contains(4));
    EXPECT_EQ(log.Count("picky表第4行解析错误 字段填写错误或是枚举不存在或是存在空行"), 1);
    EXPECT_EQ(log.Count("picky表第5行解析错误"), 1);
    EXPECT_EQ(log.Count("mode refused"), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Info, "LoadTable:<picky> end !!! cnt:2"), 1);
    // The shared current row is cleared after every row, also after a thrown one.
    EXPECT_FALSE(RefBase::lineValue().valid());
}

}  // namespace
