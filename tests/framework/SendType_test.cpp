/*
 * Pins the number and printed name of the SendType values through one table, kRows, which the
 * first test walks row by row. The second test covers numbers that belong to no enumerator, where
 * SendTypeName falls back to the number written as decimal text.
 */
#include "framework/SendType.h"

#include <gtest/gtest.h>

namespace {

struct Row {
    SendType type;
    int value;
    const char* name;
};

// Every message type with the number it is known by; the numbering is never compacted.
const Row kRows[] = {
    {SendType::TimeUpdate, 1, "TimeUpdate"},
    {SendType::LoadingProgress, 2, "LoadingProgress"},
    {SendType::SignChane, 3, "SignChane"},
    {SendType::GradeChange, 4, "GradeChange"},
    {SendType::ExpChange, 5, "ExpChange"},
    {SendType::GoldChange, 6, "GoldChange"},
    {SendType::ScoreChange, 7, "ScoreChange"},
    {SendType::RoleChange, 8, "RoleChange"},
    {SendType::SignDayChange, 9, "SignDayChange"},
    {SendType::TryUnLockItem, 10, "TryUnLockItem"},
    {SendType::UnLockItemSuccess, 11, "UnLockItemSuccess"},
    {SendType::UseItemChange, 12, "UseItemChange"},
    {SendType::TaskComplete, 13, "TaskComplete"},
    {SendType::TaskValueChange, 14, "TaskValueChange"},
    {SendType::LangChange, 15, "LangChange"},
    {SendType::WorldUnlock, 16, "WorldUnlock"},
    {SendType::WorldChange, 17, "WorldChange"},
    {SendType::ProductionUnlock, 18, "ProductionUnlock"},
    {SendType::ProductionUpgrade, 19, "ProductionUpgrade"},
    {SendType::ProductionRefreshData, 20, "ProductionRefreshData"},
    {SendType::CustomerWait, 21, "CustomerWait"},
    {SendType::CustomerComplete, 22, "CustomerComplete"},
    {SendType::UpgradeRefresh, 23, "UpgradeRefresh"},
    {SendType::ADRewardStateChange, 24, "ADRewardStateChange"},
    {SendType::GuideChange, 25, "GuideChange"},
};

TEST(SendType, EveryTypeKeepsItsNumberAndName) {
    // The walk below can only check types that have a row, so a table whose size differs from
    // kSendTypeCount ends the test here.
    ASSERT_EQ(std::size(kRows), static_cast<size_t>(kSendTypeCount));
    for (const Row& r : kRows) {
        // A failure prints the other half of the row: the name when the number is wrong, the
        // number when the name is wrong.
        EXPECT_EQ(static_cast<int>(r.type), r.value) << r.name;
        EXPECT_EQ(SendTypeName(r.type), r.name) << r.value;
    }
}

TEST(SendType, ValueOutsideTheEnumerationIsNamedByItsNumber) {
    EXPECT_EQ(SendTypeName(static_cast<SendType>(0)), "0");
    // The table runs from 1 to 25, so 0 and 26 are the nearest values outside it; -3 shows that
    // the sign is kept.
    EXPECT_EQ(SendTypeName(static_cast<SendType>(26)), "26");
    EXPECT_EQ(SendTypeName(static_cast<SendType>(-3)), "-3");
}

}  // namespace
