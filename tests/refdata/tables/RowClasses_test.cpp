// Row classes on small tables of their own.
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "refdata/D2TableMgr.h"
#include "refdata/RefProduct.h"
#include "refdata/RefSign.h"
#include "refdata/RefTask.h"
#include "refdata/RefWorld.h"

namespace {

TEST(RefWorldRows, LevelStepsKeepParsablePiecesAndSkipEmptyOnes) {
    eng::LogCapture log;
    RefMap<int, RefWorld> worlds;
    // The text has the layout of a table file: a heading line, the column names, then
    // tab-separated rows.
    D2TableMgr::LoadByTable(
        worlds, D2TableMgr::LoadTableByText(
                    "world",
                    "d\nIndex\tWorldName\tIcon\tDesc\tGrindRate\tPrefab\tLvStep\tUnlockCost\n"
                    "100\tA\ti\td\t1\tWorld_100\t10,25,,50,\t0\n"));
    const RefWorld* w = worlds.Find(100);
    ASSERT_NE(w, nullptr);
    // Splitting "10,25,,50," at the commas leaves an empty piece in the middle and one at the end.
    // Both are dropped without becoming 0 or logging an error.
    EXPECT_EQ(w->LvStepList, (std::vector<int>{10, 25, 50}));
    // The raw cell stays as written beside the parsed list.
    EXPECT_EQ(w->LvStep, "10,25,,50,");
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(RefProductRows, LookupByWorldAndProductGivesTheFirstRowInTableOrder) {
    eng::LogCapture log;
    // This map is static and shared by the whole test program, so it is emptied before loading and
    // again at the end to leave no rows for other tests.
    RefProduct::cacheMap.Clear();
    D2TableMgr::LoadByTable(
        RefProduct::cacheMap,
        D2TableMgr::LoadTableByText(
            "product",
            "d\nIndex\tWorldID\tProductID\tName\tIconStr\tModelStep\tProductTime\tGrindRate\t"
            "BaseCost\tCostMul\tGainMul\n"
            "9\t100\t3\tFirst\ti\t10, 20\t1.5\t1\t3\t1.265\t1.2\n"
            "4\t100\t3\tSecond\ti\t\t2\t1\t3\t1\t1\n"
            "5\t101\t3\tOther\ti\t\t2\t1\t3\t1\t1\n"));
    // Rows 9 and 4 both hold world 100, product 3. Row 9 wins because it stands first in the text,
    // although its Index is larger.
    const RefProduct* p = RefProduct::GetRef(100, 3);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Name, "First");
    EXPECT_EQ(p->Index, 9);
    // The cell reads "10, 20", so a space after the comma must not spoil the number.
    EXPECT_EQ(p->modelStepList, (std::vector<int>{10, 20}));
    EXPECT_FLOAT_EQ(p->CostMul, 1.265f);
    EXPECT_EQ(RefProduct::GetRef(101, 3)->Name, "Other");
    RefProduct::cacheMap.Clear();
}

TEST(TemplateRows, SignAndTaskRowsReadTheirEnumerations) {
    eng::LogCapture log;
    RefMap<int, RefSign> signs;
    D2TableMgr::LoadByTable(
        signs, D2TableMgr::LoadTableByText(
                   "sign", "d\nDay\tRewardType\tRewardNum\n1\tCoin\t100\n2\titem\t3\n"));
    // The cell says "item" in lower case and still gives Item, so matching the name doesn't depend
    // on case.
    EXPECT_EQ(signs.Find(2)->RewardType, RewardType::Item);
    EXPECT_EQ(signs.Find(1)->RewardNum, 100);
    RefMap<int, RefTask> tasks;
    D2TableMgr::LoadByTable(tasks, D2TableMgr::LoadTableByText(
                                       "task", "d\nTaskId\tTaskType\tCondition\n7\tLevelUp\t10\n"));
    EXPECT_EQ(tasks.Find(7)->TaskType, TaskType::LevelUp);
    EXPECT_EQ(log.Count(eng::LogLevel::Info, "LoadTable:<sign> end !!! cnt:2"), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Info, "LoadTable:<task> end !!! cnt:1"), 1);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(RefMapOrder, ReplacedKeyKeepsItsFirstPositionAndNewKeysAppend) {
    RefMap<int, int> m;
    m.Set(5, std::make_unique<int>(50));
    m.Set(1, std::make_unique<int>(10));
    // Key 5 already holds the first place. Its value changes from 50 to 55 there, and key 3 is
    // added behind key 1, giving 55, 10, 30 and not key order.
    m.Set(5, std::make_unique<int>(55));
    m.Set(3, std::make_unique<int>(30));
    // Iterating the map yields the values themselves, not pairs of key and value.
    std::vector<int> values(m.begin(), m.end());
    EXPECT_EQ(values, (std::vector<int>{55, 10, 30}));
    EXPECT_EQ(*m.Find(5), 55);
    EXPECT_EQ(m.Find(2), nullptr);
    RefMap<std::string, int> texts;
    texts.Set("a b", std::make_unique<int>(1));
    // A map with string keys can be searched with a string_view.
    EXPECT_EQ(*texts.Find(std::string_view("a b")), 1);
}

}  // namespace
