/*
 * Checks the start-up that loads the reference tables into their static maps, and the routine that
 * loads a single one. The fixture points the resources at a folder of damaged tables, runs
 * InitBasic and then Init, and the tests read the outcome from the captured log and the maps.
 * Errors in the data must be logged without stopping the load, and sound rows must be kept. The
 * maps, the content root and RefDataMgr::pendings are shared by the whole program, so each test
 * has to put back what it changes.
 */
#include "refdata/RefDataMgr.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/res/Resources.h"
#include "engine/routine/RoutineScheduler.h"
#include "framework/AcNumMgr.h"
#include "refdata/LanguageMgr.h"
#include "refdata/RefLanguage.h"
#include "refdata/RefProduct.h"
#include "refdata/RefShop.h"
#include "refdata/RefUnits.h"
#include "refdata/RefUpgrade.h"
#include "refdata/RefWorld.h"

namespace {

// Needed before and after a test, because loading replaces rows by key and doesn't empty a map
// first; rows with other keys would stay.
void ClearTables() {
    RefLanguage::cacheMap.Clear();
    RefUnits::cacheMap.Clear();
    RefWorld::cacheMap.Clear();
    RefUpgrade::cacheMap.Clear();
    RefProduct::cacheMap.Clear();
    RefShop::cacheMap.Clear();
}

// Start-up on a content folder where every table is broken in its own way (and the shop
// table is missing): everything is logged, nothing stops, the sound rows are kept.
class BrokenContent : public ::testing::Test {
protected:
    void SetUp() override {
        ClearTables();
        // Has to be set before InitBasic, so that both loading steps read the broken folder.
        eng::Resources::SetContentRoot(std::string(GG_TEST_DATA_DIR) + "/broken");
        RefDataMgr::Instance().InitBasic();
        eng::RoutineHandle h =
            eng::RoutineScheduler::Instance().Start(nullptr, RefDataMgr::Instance().Init());
        // Start runs the routine until its first wait. If it is no longer running here, it went
        // through to the end without waiting for a frame.
        ranToEnd = !h.running();
    }
    void TearDown() override {
        // Later tests expect the regular content, so the root goes back together with the emptied
        // maps and unit table.
        eng::Resources::SetContentRoot(GG_CONTENT_DIR);
        ClearTables();
        AcNumMgr::SetUnitTable({});
    }
    // Built before SetUp runs, so it holds the messages of the whole start-up.
    eng::LogCapture log;
    bool ranToEnd = false;
};

TEST_F(BrokenContent, StartUpReachesItsEndInTheFirstStep) {
    EXPECT_TRUE(ranToEnd);
    EXPECT_EQ(log.Count(eng::LogLevel::Info, "RefDataMgr Init Start!!!"), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Info, "RefDataMgr Init End!!!"), 1);
    // A counter left above zero would keep later table routines waiting.
    EXPECT_EQ(RefDataMgr::pendings, 0);
}

TEST_F(BrokenContent, TablesLoadInTheFixedOrder) {
    std::vector<std::string> ends;
    for (const auto& r : log.records()) {
        const size_t at = r.text.find("LoadTable:<");
        // Takes the name between the angle brackets of each end message. "LoadTable:<" is 11
        // characters long: with at = 0, "shop" starts at 11 and '>' is at 15, so the length is 15
        // - 11 = 4.
        if (at != std::string::npos && r.text.find("end !!!") != std::string::npos)
            ends.push_back(r.text.substr(at + 11, r.text.find('>') - at - 11));
    }
    EXPECT_EQ(ends, (std::vector<std::string>{"shop", "language", "units", "world", "upgrade",
                                              "product"}));
}

TEST_F(BrokenContent, MissingTableLogsLoaderErrorAndEndsEmpty) {
    EXPECT_EQ(log.Count(eng::LogLevel::Info, "LoadTable:<shop> start ..."), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "Failed Load_RefData from refdata/shop"), 1);
    // The load still runs to its end message with a count of 0, so the tables after it get their
    // turn.
    EXPECT_EQ(log.Count(eng::LogLevel::Info, "LoadTable:<shop> end !!! cnt:0"), 1);
    EXPECT_TRUE(RefShop::cacheMap.empty());
}

TEST_F(BrokenContent, WindowsLineEndingsReadCleanCells) {
    EXPECT_EQ(log.Count(eng::LogLevel::Info, "LoadTable:<language> end !!! cnt:3"), 1);
    const RefLanguage* row = RefLanguage::cacheMap.Find("Speed Boost");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->ZH_TW, "速度加成");  // the last cell, before the carriage return
    EXPECT_EQ(row->DE, "Tempo-Boost");
    EXPECT_NE(RefLanguage::cacheMap.Find("Level {0}"), nullptr);
    // Cell errors carry the class name, so a count of 0 means that no cell of this table was
    // refused.
    EXPECT_EQ(log.Count("RefLanguage"), 0);
}

TEST_F(BrokenContent, BlankColumnLineLeavesTheTableEmpty) {
    EXPECT_EQ(
        log.Count(eng::LogLevel::Error, "ParseTable fieldCnt null(fieldLine: 2), name: units"), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Info, "LoadTable:<units> end !!! cnt:0"), 1);
    // With no units loaded, the lookup gives an empty text.
    EXPECT_EQ(AcNumMgr::GetUnit(1), "");
}

TEST_F(BrokenContent, RepeatedKeyStrayLineAndBadCellAreLoggedAndTheRestKept) {
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "这是一个空行,表:world , 行:5"), 1);
    // The repeated key is refused in the text stage, where the earlier row stays.
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "key:100"), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "表\"RefWorld\"：第4行第GrindRate列数据填写错误: x"),
              1);
    EXPECT_EQ(log.Count(eng::LogLevel::Info, "LoadTable:<world> end !!! cnt:3"), 1);
    ASSERT_EQ(RefWorld::cacheMap.size(), 3u);
    const RefWorld* w100 = RefWorld::cacheMap.Find(100);
    ASSERT_NE(w100, nullptr);
    EXPECT_EQ(w100->Prefab, "World_100");  // the earlier of the repeated rows
    const RefWorld* w101 = RefWorld::cacheMap.Find(101);
    // The unreadable cell costs only its own value. The row is kept, and its other cells are read
    // as usual in the checks below.
    EXPECT_EQ(w101->GrindRate, 0);
    EXPECT_EQ(w101->LvStepList, (std::vector<int>{10, 25, 50}));
    EXPECT_DOUBLE_EQ(w101->UnlockCost, 2e10);
    EXPECT_DOUBLE_EQ(RefWorld::cacheMap.Find(102)->UnlockCost, 1000.0);
}

TEST_F(BrokenContent, UnknownUpgradeTypesBecomeCashierWithTheEnumerationError) {
    EXPECT_EQ(
        log.Count(eng::LogLevel::Error,
                  "字段名UpgradeType:填写错误 UpgradeType枚举不存在Cook这个值, 将返回一个默认值"),
        1);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "UpgradeType枚举不存在9这个值"), 1);
    // An unknown enumeration value doesn't drop the row; both affected rows stay, with Cashier as
    // their type.
    ASSERT_EQ(RefUpgrade::cacheMap.size(), 4u);
    EXPECT_EQ(RefUpgrade::cacheMap.Find(1)->UpgradeType, UpgradeType::Customer);
    EXPECT_EQ(RefUpgrade::cacheMap.Find(2)->UpgradeType, UpgradeType::Cashier);
    EXPECT_EQ(RefUpgrade::cacheMap.Find(3)->UpgradeType, UpgradeType::Cashier);
    EXPECT_EQ(RefUpgrade::cacheMap.Find(4)->UpgradeType, UpgradeType::ProductionProfit);
}

TEST_F(BrokenContent, ShortRowReadsMissingNumbersAsZeroWithoutLog) {
    const RefProduct* p = RefProduct::cacheMap.Find(2);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Name, "Burger Patty");
    // The row ends before these columns. Cells that are cut off read as empty, and empty numbers
    // and lists give their defaults without an error.
    EXPECT_EQ(p->ProductTime, 0.0f);
    EXPECT_EQ(p->BaseCost, 0.0);
    EXPECT_TRUE(p->modelStepList.empty());
    EXPECT_EQ(log.Count("RefProduct"), 0);
}

TEST(BaseRefDataMgr, TableRoutineWaitsWhileAnotherLoadIsPending) {
    eng::LogCapture log;
    RefWorld::cacheMap.Clear();
    // The counter is shared by all loads, so raising it by hand looks to the routine like a load
    // that is still open.
    RefDataMgr::pendings = 1;  // a load started elsewhere that has not called back yet
    eng::RoutineHandle h = eng::RoutineScheduler::Instance().Start(
        nullptr, RefDataMgr::Co_LoadGeneric<int, RefWorld>(RefWorld::cacheMap));
    // The routine loads its own table at once and then waits for the counter to reach zero.
    EXPECT_TRUE(h.running());
    EXPECT_FALSE(RefWorld::cacheMap.empty());  // its own table is already loaded
    eng::Time::Advance(1.0 / 60);
    // Advancing the time and resuming stands for one frame. The routine checks the counter again
    // and goes on waiting.
    eng::RoutineScheduler::Instance().ResumeFrame();
    EXPECT_TRUE(h.running());
    // Clearing the counter doesn't wake the routine by itself; it ends when the next frame resumes
    // it.
    RefDataMgr::pendings = 0;
    eng::Time::Advance(1.0 / 60);
    eng::RoutineScheduler::Instance().ResumeFrame();
    EXPECT_FALSE(h.running());
    RefWorld::cacheMap.Clear();
}

TEST(BaseRefDataMgr, LoadingTwiceReplacesRowsUnderTheirKeys) {
    eng::LogCapture log;
    RefWorld::cacheMap.Clear();
    RefDataMgr::LoadGeneric<int, RefWorld>(RefWorld::cacheMap);
    const size_t once = RefWorld::cacheMap.size();
    // The map isn't cleared between the loads. The second one finds the same keys and overwrites
    // their rows, so the size stays the same.
    RefDataMgr::LoadGeneric<int, RefWorld>(RefWorld::cacheMap);
    EXPECT_EQ(RefWorld::cacheMap.size(), once);
    // Two start messages show that the second call loads again and isn't skipped because the map
    // is already filled.
    EXPECT_EQ(log.Count(eng::LogLevel::Info, "LoadTable:<world> start ..."), 2);
    EXPECT_EQ(RefDataMgr::pendings, 0);
    RefWorld::cacheMap.Clear();
}

}  // namespace
