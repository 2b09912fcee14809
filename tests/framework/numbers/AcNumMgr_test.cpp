/*
 * Checks how large amounts become a short number plus a unit index, and how that index becomes a
 * suffix from a unit table. A number is divided by 1000 until it drops below ten to the power of
 * unitCount, and the count of divisions is the unit. The number tests look at text and index
 * without a table, while the fixture tests install one. The table is global state, so the fixture
 * removes it after each test.
 */
#include "framework/AcNumMgr.h"

#include <limits>
#include <map>

#include <gtest/gtest.h>

#include "engine/log/Log.h"

namespace {

// A unit table of a given set of rows, installed for the duration of a test.
class UnitTableFixture : public ::testing::Test {
protected:
    // Static because RowCount and Part are passed as plain function addresses and have no fixture
    // instance to read from.
    static inline std::map<int, std::string> rows;
    static int RowCount() { return static_cast<int>(rows.size()); }
    static const std::string* Part(int id) {
        auto it = rows.find(id);
        return it == rows.end() ? nullptr : &it->second;
    }
    void Install(std::map<int, std::string> r) {
        rows = std::move(r);
        AcNumMgr::SetUnitTable({&RowCount, &Part});
    }
    // The table is unset before the rows are cleared, so later tests find no suffixes left over
    // from this one.
    void TearDown() override {
        AcNumMgr::SetUnitTable({});
        rows.clear();
    }
};

struct Case {
    double num;
    bool getFloat;
    int unitCount;
    const char* text;
    int unit;
};

std::string Number(double num, bool getFloat, int unitCount, int& k) {
    std::string s;
    k = AcNumMgr::AppendACNumNumber(s, num, getFloat, unitCount);
    return s;
}

// The limit is tested on the unrounded value: 999.5 is below 1000, so it stays in unit 0 and then
// rounds to "1000". Halves round away from zero, as in 1250000 to 1.25 to "1.3". Negative amounts
// are never divided. With unitCount 2 the limit is 100, so 1.5e20 reaches 150 after six divisions
// and needs a seventh, giving 0.15, written ".2" without a leading zero.
TEST(AcNumMgr, ShortensWithTheUnitChosenBeforeRounding) {
    const Case cases[] = {
        {0, false, 3, "0", 0},
        {999, false, 3, "999", 0},
        {999.5, false, 3, "1000", 0},
        {1000, false, 3, "1", 1},
        {1540, false, 3, "1.5", 1},
        {1150, false, 3, "1.2", 1},
        {1250000, false, 3, "1.3", 2},
        {999960, false, 3, "1000", 1},
        {999999, false, 3, "1000", 1},
        {1000000, false, 3, "1", 2},
        {0.4, true, 3, "0.4", 0},
        {12.34, true, 3, "12.3", 0},
        {-2500, false, 3, "-2500", 0},
        {-0.4, false, 3, "0", 0},
        {-0.05, true, 3, "-0.1", 0},
        {1e300, false, 3, "1000", 99},
        {1.5e20, false, 2, ".2", 7},
        {10000, false, 4, "10", 1},
        {1.7976931348623157E+308, true, 3, "179.8", 102},
    };
    for (const auto& c : cases) {
        int k = -1;
        EXPECT_EQ(Number(c.num, c.getFloat, c.unitCount, k), c.text) << c.num;
        EXPECT_EQ(k, c.unit) << c.num;
    }
}

// Uses the same division rule but keeps no decimals, so a small unitCount can lose the whole
// value: 150000 with a limit of 100 goes to 150, then 0.15, and prints "0" in unit 2.
TEST(AcNumMgr, ToRoundRoundsTheShortenedNumberToAnInteger) {
    struct {
        double num;
        int unitCount;
        const char* text;
        int unit;
    } cases[] = {
        {999.6, 3, "1000", 0}, {1500, 3, "2", 1},  {0.45, 3, "0", 0},
        {-0.4, 3, "0", 0},     {-2.5, 3, "-3", 0}, {987654321, 3, "988", 2},
        {150000, 2, "0", 2},   {999, 2, "1", 1},   {9999.5, 4, "10000", 0},
    };
    for (const auto& c : cases) {
        std::string s;
        const int k = AcNumMgr::AppendACNumToRoundNumber(s, c.num, c.unitCount);
        EXPECT_EQ(s, c.text) << c.num;
        EXPECT_EQ(k, c.unit) << c.num;
    }
}

TEST_F(UnitTableFixture, GetUnitShowsRowsOneToNMinusOne) {
    Install({{0, "K"}, {1, "M"}, {2, "B"}});
    EXPECT_EQ(AcNumMgr::GetUnit(0), "");
    EXPECT_EQ(AcNumMgr::GetUnit(-1), "");
    EXPECT_EQ(AcNumMgr::GetUnit(1), "K");
    EXPECT_EQ(AcNumMgr::GetUnit(2), "M");
    EXPECT_EQ(AcNumMgr::GetUnit(3), "");  // the row with UnitsID N-1 is never shown
    EXPECT_EQ(AcNumMgr::GetUnit(4), "");
}

// Unit k reads row k-1. Four rows make units 1 to 3 valid, so unit 2 looks for the absent row 1
// and stays empty, while unit 3 still finds row 2.
TEST_F(UnitTableFixture, GetUnitOfAMissingRowIsEmpty) {
    Install({{0, "K"}, {2, "B"}, {3, "T"}, {4, "Q"}});
    EXPECT_EQ(AcNumMgr::GetUnit(2), "");
    EXPECT_EQ(AcNumMgr::GetUnit(3), "B");
}

TEST_F(UnitTableFixture, TextsCarryTheSuffix) {
    Install({{0, "K"}, {1, "M"}, {2, "B"}});
    EXPECT_EQ(AcNumMgr::ACNum(1540), "1.5K");
    EXPECT_EQ(AcNumMgr::ACNum(1250000), "1.3M");
    EXPECT_EQ(AcNumMgr::ACNum(999), "999");
    EXPECT_EQ(AcNumMgr::ACNumToRound(1500), "2K");
    // Past the table the number keeps its divided value without a unit.
    EXPECT_EQ(AcNumMgr::ACNum(1e9), "1");
    std::string s = "Coin: ";
    AcNumMgr::AppendACNum(s, 2500);
    EXPECT_EQ(s, "Coin: 2.5K");
}

TEST(AcNumMgr, WithoutAUnitTableSuffixesAreEmpty) {
    AcNumMgr::SetUnitTable({});
    EXPECT_EQ(AcNumMgr::GetUnit(1), "");
    EXPECT_EQ(AcNumMgr::ACNum(1540), "1.5");
}

// Infinity divided by 1000 is still infinity, so a loop waiting for it to fall below the limit
// would not end. The three calls together may log one error at most.
TEST(AcNumMgr, NonFiniteAmountsAreNotDividedAndLogOnce) {
    eng::LogCapture cap;
    int k = -1;
    EXPECT_EQ(Number(std::numeric_limits<double>::infinity(), false, 3, k), "Infinity");
    EXPECT_EQ(k, 0);
    EXPECT_EQ(Number(std::numeric_limits<double>::quiet_NaN(), false, 3, k), "NaN");
    EXPECT_EQ(AcNumMgr::ACNumToRound(-std::numeric_limits<double>::infinity()), "-Infinity");
    EXPECT_LE(cap.ErrorCount(), 1);
}

// Ten to the power of -400 underflows to zero in a double, a limit that no amount of dividing can
// bring a positive number below.
TEST(AcNumMgr, AVeryNegativeUnitCountStillEnds) {
    int k = -1;
    EXPECT_EQ(Number(0, false, -400, k), "0");
    EXPECT_EQ(k, 0);
    Number(5, false, -400, k);
    EXPECT_GT(k, 0);
}

}  // namespace
