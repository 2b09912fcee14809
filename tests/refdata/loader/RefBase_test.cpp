/*
 * Checks the readers with which RefBase turns the text of a cell into numbers, booleans,
 * enumerations and lists. A small row class puts one given text into column "v" and makes that row
 * the current one, and a test then calls a reader on it. The common rule is that empty text gives
 * the type's default silently, while unreadable text gives the default and an error that names the
 * place. The current row is shared between RefBase objects, so the tests let one row object end
 * before they build the next.
 */
#include "refdata/RefBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "refdata/D2TableMgr.h"
#include "refdata/UpgradeType.h"

namespace {

// A row reader over one given cell: the column "v" holds `cell`; the row's line is 7.
class CellRow : public RefBase {
public:
    // This name appears in the cell errors that the tests look for.
    std::string_view GetClassName() const override { return "RefCell"; }

    // The cell text is exactly `cell`: it is not trimmed the way table lines are.
    explicit CellRow(std::string_view cell) {
        // The table keeps its cells as views. Adopt gives the text an owner that lives as long as
        // the table, whatever happens to the caller's text.
        const std::string& text = table_.Adopt(std::string(cell));
        table_.SetColumns({"k", "v"});
        const std::string_view cells[] = {"key", text};
        table_.AddRow("key", 3, cells, 2);
        // 7 is the line that the error messages quote; the 3 passed to AddRow doesn't appear in
        // them.
        RefBase::LoadByLine(table_.row(0), 7);
    }
    // The destructor body runs before table_ is destroyed, so the shared current row is cleared
    // while its cells still exist.
    ~CellRow() override { ClearData(); }

private:
    TableInfo table_;
};

TEST(RefBaseReaders, IntegersAllowSignAndBlanksEmptyIsZeroWithoutLog) {
    eng::LogCapture log;
    EXPECT_EQ(CellRow("-42").GetInt("v"), -42);
    EXPECT_EQ(CellRow("+7").GetInt("v"), 7);
    EXPECT_EQ(CellRow("").GetInt("v"), 0);
    // The largest 32-bit value still reads as a number. A longer one such as 99999999999 is an
    // error in the test of unreadable numbers below.
    EXPECT_EQ(CellRow("2147483647").GetInt("v"), 2147483647);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(RefBaseReaders, NumbersUseThePointAndThousandsCommas) {
    eng::LogCapture log;
    // Commas are taken as separators between thousands and dropped, so "1,500.25" is 1500.25
    // whatever the locale.
    EXPECT_DOUBLE_EQ(CellRow("1,500.25").GetDouble("v"), 1500.25);
    EXPECT_DOUBLE_EQ(CellRow("2e10").GetDouble("v"), 2e10);
    EXPECT_FLOAT_EQ(CellRow("1.265").GetFloat("v"), 1.265f);
    EXPECT_EQ(CellRow("").GetFloat("v"), 0.0f);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(RefBaseReaders, UnreadableNumberGivesZeroAndNamesRowColumnAndText) {
    struct Case {
        const char* cell;
        const char* reader;
    };
    // Each text fails as a whole, and no leading part of it is used: "12%" doesn't become 12, and
    // "3.5" isn't cut to 3 for an int. "1O0" contains the letter O.
    for (const Case& c : {Case{"1,5.0x", "double"}, Case{"12%", "float"}, Case{"3.5", "int"},
                          Case{"99999999999", "int"}, Case{"1O0", "double"}}) {
        // A new capture for each case keeps the errors of one case out of the next count.
        eng::LogCapture log;
        CellRow row(c.cell);
        // Starting at -1 shows that the 0 comes from the reader and not from the variable.
        double v = -1;
        const std::string reader = c.reader;
        if (reader == "double") v = row.GetDouble("v");
        if (reader == "float") v = row.GetFloat("v");
        if (reader == "int") v = row.GetInt("v");
        EXPECT_EQ(v, 0) << c.cell;
        EXPECT_EQ(log.Count(eng::LogLevel::Error,
                            std::string("表\"RefCell\"：第7行第v列数据填写错误: ") + c.cell),
                  1)
            << c.cell;
    }
}

TEST(RefBaseReaders, AbsentColumnLogsTheCellErrorWithEmptyTextAndGivesDefaults) {
    eng::LogCapture log;
    CellRow row("x");
    EXPECT_EQ(row.GetInt("Nope"), 0);
    EXPECT_EQ(row.GetDouble("Nope"), 0.0);
    EXPECT_EQ(row.GetString("Nope"), "");
    EXPECT_FALSE(row.GetBool("Nope"));
    // One error for each of the four reads. The part after the colon is empty, as an absent column
    // has no text to quote.
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "表\"RefCell\"：第7行第Nope列数据填写错误: "), 4);
}

TEST(RefBaseReaders, BooleansAreTrueOrFalseInAnyCaseOtherTextLogs) {
    struct Case {
        const char* cell;
        bool value;
        int errors;
    };
    // Only the two words count as booleans. "1" and "yes" give false just as an empty cell does,
    // but with an error.
    for (const Case& c : {Case{"TRUE", true, 0}, Case{"false", false, 0}, Case{"True", true, 0},
                          Case{"", false, 0}, Case{"1", false, 1}, Case{"yes", false, 1}}) {
        eng::LogCapture log;
        EXPECT_EQ(CellRow(c.cell).GetBool("v"), c.value) << c.cell;
        EXPECT_EQ(log.ErrorCount(), c.errors) << c.cell;
    }
}

TEST(RefBaseReaders, BooleanCellWithSurroundingBlanksIsValid) {
    eng::LogCapture log;
    // The cell reaches the reader with its blanks, so this shows that the reader trims by itself
    // and doesn't rely on the table having done so.
    EXPECT_FALSE(CellRow(" false ").GetBool("v"));
    EXPECT_TRUE(CellRow("\ttrue\n").GetBool("v"));
    EXPECT_EQ(CellRow(" 12 ").GetInt("v"), 12);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(RefBaseReaders, EnumerationsByNameInAnyCaseOrByDeclaredNumber) {
    struct Case {
        const char* cell;
        UpgradeType value;
        int errors;
    };
    // Names are compared without regard to case. A number must belong to a declared value: "3"
    // does, while "7" and "-1" fall back to Cashier with an error.
    for (const Case& c :
         {Case{"Customer", UpgradeType::Customer, 0},
          Case{"productionprofit", UpgradeType::ProductionProfit, 0},
          Case{"3", UpgradeType::ProductionSpeed, 0}, Case{"", UpgradeType::Cashier, 0},
          Case{"Cook", UpgradeType::Cashier, 1}, Case{"7", UpgradeType::Cashier, 1},
          Case{"-1", UpgradeType::Cashier, 1}}) {
        eng::LogCapture log;
        EXPECT_EQ(CellRow(c.cell).GetEnum<UpgradeType>("v"), c.value) << c.cell;
        EXPECT_EQ(log.ErrorCount(), c.errors) << c.cell;
    }
}

TEST(RefBaseReaders, UnknownEnumerationNameLogsColumnEnumerationAndText) {
    eng::LogCapture log;
    EXPECT_EQ(CellRow("Cook").GetEnum<UpgradeType>("v"), UpgradeType::Cashier);
    EXPECT_EQ(log.Count(eng::LogLevel::Error,
                        "字段名v:填写错误 UpgradeType枚举不存在Cook这个值, 将返回一个默认值"),
              1);
}

TEST(RefBaseReaders, AbsentEnumerationColumnLogsCellErrorThenEnumerationError) {
    eng::LogCapture log;
    // An absent column isn't treated like an empty cell, which would give Cashier silently. The
    // lookup logs its own error first, then the enumeration reader logs one with nothing in the
    // place of the value.
    EXPECT_EQ(CellRow("x").GetEnum<UpgradeType>("UpgradeType"), UpgradeType::Cashier);
    ASSERT_EQ(log.ErrorCount(), 2);
    EXPECT_NE(log.records()[0].text.find("第UpgradeType列数据填写错误"), std::string::npos);
    EXPECT_NE(log.records()[1].text.find("UpgradeType枚举不存在这个值"), std::string::npos);
}

TEST(RefBaseReaders, ListCellSplitsAtSemicolonsAndKeepsDefaultsForBadPieces) {
    {
        eng::LogCapture log;
        EXPECT_EQ(CellRow("1;2;3").GetList<int>("v"), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(CellRow("").GetList<int>("v"), std::vector<int>{});
        // The blank piece counts as 0 and keeps its place, so the positions of the later items
        // don't shift.
        EXPECT_EQ(CellRow("1; ;3").GetList<int>("v"), (std::vector<int>{1, 0, 3}));
        EXPECT_EQ(log.ErrorCount(), 0);
    }
    {
        eng::LogCapture log;
        // A bad piece also leaves 0 in its place. It is logged twice: once for the piece "x" and
        // once for the whole cell.
        EXPECT_EQ(CellRow("1;x;3").GetList<int>("v"), (std::vector<int>{1, 0, 3}));
        EXPECT_EQ(log.Count("ParseValue type:int, value:x, failed: "), 1);
        EXPECT_EQ(log.Count("表\"RefCell\"：第7行第v列数据填写错误: 1;x;3"), 1);
    }
    {
        eng::LogCapture log;
        EXPECT_TRUE(CellRow("x").GetList<int>("none").empty());
        EXPECT_EQ(log.Count("第none列数据填写错误"), 1);
    }
}

TEST(RefBaseReaders, ListOfTextWithSeparatorLogsEmptySourceAndBadPieces) {
    eng::LogCapture log;
    CellRow row("x");
    // With a separator as second argument, the first one is the text to split and not a column
    // name.
    EXPECT_TRUE(row.GetList<int>(std::string_view(), ',').empty());
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "原字符串：为空"), 1);
    // The bad piece becomes 0.0 and the error quotes the whole source text, not just "abc".
    EXPECT_EQ(row.GetList<float>("1.5,abc", ','), (std::vector<float>{1.5f, 0.0f}));
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "字符串转换失败,原字符串为1.5,abc"), 1);
    EXPECT_EQ(row.GetList<UpgradeType>("Cashier|customer", '|'),
              (std::vector<UpgradeType>{UpgradeType::Cashier, UpgradeType::Customer}));
    // Pieces are trimmed, so " b" becomes "b".
    EXPECT_EQ(row.GetList<std::string>("a; b", ';'), (std::vector<std::string>{"a", "b"}));
}

TEST(RefBaseReaders, ParseValueGivesDefaultsForEmptyTextAndNoneForBadText) {
    eng::LogCapture log;
    // ParseValue returns an optional. Comparing it with a plain value also fails when it is empty,
    // so these lines check for success as well.
    EXPECT_EQ(RefBase::ParseValue<int>(""), 0);
    EXPECT_EQ(RefBase::ParseValue<std::string>(""), "");
    // Blanks trim to the empty text, which the number types read as 0.
    EXPECT_EQ(RefBase::ParseValue<int>("  "), 0);
    EXPECT_EQ(RefBase::ParseValue<float>(" \t"), 0.0f);
    EXPECT_EQ(RefBase::ParseValue<std::string>("  "), "");
    EXPECT_EQ(RefBase::ParseValue<float>(" 2.5 "), 2.5f);
    // Too large for 32 bits, so the wide type must not be read through int.
    EXPECT_EQ(RefBase::ParseValue<int64_t>("9000000000"), 9000000000LL);
    EXPECT_EQ(RefBase::ParseValue<bool>("False"), false);
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_FALSE(RefBase::ParseValue<bool>("1").has_value());
    EXPECT_FALSE(RefBase::ParseValue<UpgradeType>("Cook").has_value());
    EXPECT_EQ(log.Count("ParseValue type:bool, value:1, failed: "), 1);
    EXPECT_EQ(log.Count("ParseValue type:UpgradeType, value:Cook, failed: "), 1);
}

TEST(RefBaseReaders, TrimRemovesAsciiAndUnicodeSpacesOnly) {
    EXPECT_EQ(RefBase::Trim(" \t x y \r\n"), "x y");
    // The bytes are a no-break space, the digit and an ideographic space. The literal is split
    // because a hex escape takes in each hex digit that follows: "\xA0" joined to "5" would be
    // read as one number.
    EXPECT_EQ(RefBase::Trim("\xC2\xA0"
                            "5"
                            "\xE3\x80\x80"),
              "5");
    EXPECT_EQ(RefBase::Trim("\xE2\x80\x83"
                            "a"),
              "a");
    // A CJK character whose UTF-8 form starts like an ideographic space stays.
    EXPECT_EQ(RefBase::Trim("\xE3\x80\x81"), "\xE3\x80\x81");
    EXPECT_EQ(RefBase::Trim("   "), "");
}

TEST(RefBaseReaders, CommaListKeepsOnlyParsablePiecesInOrder) {
    std::vector<int> out;
    // Empty pieces are left out instead of becoming 0, unlike in GetList, so the result can be
    // shorter than the number of pieces.
    RefBase::AppendCommaInts("10, 25,,50,", out);
    EXPECT_EQ(out, (std::vector<int>{10, 25, 50}));
    // AppendCommaInts adds to the vector it is given, so the old values have to be removed by the
    // caller.
    out.clear();
    RefBase::AppendCommaInts("", out);
    EXPECT_TRUE(out.empty());
    // "x" and "1.5" aren't integers and are skipped, which leaves 3 and -2.
    RefBase::AppendCommaInts("x,3,1.5,-2", out);
    EXPECT_EQ(out, (std::vector<int>{3, -2}));
}

}  // namespace
