// The game's own tables, loaded the way start-up loads them.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/log/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "framework/AcNumMgr.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefLanguage.h"
#include "refdata/RefProduct.h"
#include "refdata/RefShop.h"
#include "refdata/RefUnits.h"
#include "refdata/RefUpgrade.h"
#include "refdata/RefWorld.h"

namespace {

// Rows of a table file counted independently of the loader: lines after the column line
// that hold a tab.
int RowLines(const std::string& table) {
    std::ifstream in(std::string(GG_CONTENT_DIR) + "/refdata/" + table + ".txt");
    std::string line;
    int n = 0, rows = 0;
    while (std::getline(in, line)) {
        // Counting straight from the file gives the expected number without relying on the loader
        // under test. A blank line holds no tab and adds nothing.
        if (++n > 2 && line.find('\t') != std::string::npos) ++rows;
    }
    return rows;
}

class RealTables : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The capture has to exist before Init runs, otherwise the load messages that the first
        // test reads would be missed.
        log = new eng::LogCapture();
        RefDataMgr::Instance().InitBasic();
        // Init hands its routine to the scheduler. No test here advances the scheduler afterwards,
        // so they all rely on the tables being filled once Start returns.
        eng::RoutineScheduler::Instance().Start(nullptr, RefDataMgr::Instance().Init());
    }
    static void TearDownTestSuite() {
        delete log;
        log = nullptr;
    }
    // Static because the tables are loaded once for the suite and each test gets a fresh fixture
    // object.
    static inline eng::LogCapture* log = nullptr;
};

TEST_F(RealTables, LoadWithoutAnyErrorAndReportTheirRowCounts) {
    for (const auto& r : log->records()) {
        EXPECT_NE(r.level, eng::LogLevel::Error) << r.text;
        EXPECT_NE(r.level, eng::LogLevel::Warning) << r.text;
    }
    for (const char* table : {"shop", "language", "units", "world", "upgrade", "product"}) {
        const std::string end =
            "LoadTable:<" + std::string(table) + "> end !!! cnt:" + std::to_string(RowLines(table));
        // Exactly one match is required, so a table that is loaded twice fails just like one that
        // is missing or has the wrong count.
        EXPECT_EQ(log->Count(eng::LogLevel::Info, end), 1) << end;
    }
}

TEST_F(RealTables, WorldsAreConsecutiveFromOneHundredWithOneStartWorld) {
    ASSERT_GE(RefWorld::cacheMap.size(), 1u);
    int expected = 100, starts = 0;
    for (const RefWorld& w : RefWorld::cacheMap) {
        // The expected value moves on with each row: the first must be 100, the second 101. A gap,
        // a duplicate or rows out of order all fail here.
        EXPECT_EQ(w.Index, expected++);
        starts += w.GrindRate == 1;
        EXPECT_FALSE(w.Prefab.empty());
        // The loop below starts at the second step and would pass silently on an empty list, so
        // emptiness is ruled out first. Steps must strictly rise: 10, 25, 50 passes, 10, 25, 25
        // doesn't.
        ASSERT_FALSE(w.LvStepList.empty()) << w.Index;
        for (size_t i = 1; i < w.LvStepList.size(); ++i)
            EXPECT_LT(w.LvStepList[i - 1], w.LvStepList[i]) << w.Index;
    }
    EXPECT_EQ(starts, 1);
    // Together with the count of one above, this fixes world 100 as the only world with a rate of
    // 1.
    EXPECT_EQ(RefWorld::cacheMap.Find(100)->GrindRate, 1);
}

TEST_F(RealTables, EveryProductLineBelongsToAWorldAndHasANameText) {
    for (const RefProduct& p : RefProduct::cacheMap) {
        EXPECT_NE(RefWorld::cacheMap.Find(p.WorldID), nullptr) << p.Index;
        EXPECT_NE(RefLanguage::cacheMap.Find(p.Name), nullptr) << p.Name;
        EXPECT_GT(p.ProductTime, 0.0f) << p.Index;
        EXPECT_GT(p.BaseCost, 0.0) << p.Index;
        // Comparing addresses checks uniqueness too. The pair lookup gives the first matching row,
        // so a second row with the same world and product would get the earlier row's address and
        // fail.
        EXPECT_EQ(RefProduct::GetRef(p.WorldID, p.ProductID), &p) << p.Index;
    }
    for (const RefWorld& w : RefWorld::cacheMap) {
        // Product 1 has to exist in each world because it is the yardstick for the rates of the
        // world's other products.
        const RefProduct* first = RefProduct::GetRef(w.Index, 1);
        ASSERT_NE(first, nullptr) << w.Index;
        for (const RefProduct& p : RefProduct::cacheMap)
            if (p.WorldID == w.Index) {
                // The first product is compared with itself as well, hence greater or equal. No
                // product may have a lower rate than product 1 of its world.
                EXPECT_GE(p.GrindRate, first->GrindRate) << p.Index;
            }
    }
}

TEST_F(RealTables, UpgradesUseEveryTypeInEveryWorldAndHaveTexts) {
    for (const RefWorld& w : RefWorld::cacheMap) {
        // The set folds repeated types together, so its size is the number of different types in
        // this world, however many upgrades there are.
        std::set<UpgradeType> types;
        for (const RefUpgrade& u : RefUpgrade::cacheMap)
            if (u.WorldID == w.Index) types.insert(u.UpgradeType);
        EXPECT_EQ(types.size(), 5u) << w.Index;
    }
    for (const RefUpgrade& u : RefUpgrade::cacheMap) {
        EXPECT_NE(RefLanguage::cacheMap.Find(u.Title), nullptr) << u.Title;
        EXPECT_NE(RefLanguage::cacheMap.Find(u.Desc), nullptr) << u.Desc;
        // A target of 0 names no product and is skipped. Other values are looked up as a product
        // number within the upgrade's own world, not as the product table's Index.
        if (u.TargetID != 0) {
            EXPECT_NE(RefProduct::GetRef(u.WorldID, u.TargetID), nullptr) << u.Index;
        }
    }
}

TEST_F(RealTables, UnitSuffixesStartWithThousandsAndFeedTheBigNumbers) {
    ASSERT_GE(RefUnits::cacheMap.size(), 30u);
    EXPECT_EQ(RefUnits::GetRef(0)->Part, "K");
    EXPECT_EQ(RefUnits::GetRef(1)->Part, "M");
    // 1540 / 1000 = 1.54 is shown as 1.5, and 1250000 / 1000000 = 1.25 is shown as 1.3, so the
    // second case pins the rounding of a half upwards.
    EXPECT_EQ(AcNumMgr::ACNum(1540), "1.5K");
    EXPECT_EQ(AcNumMgr::ACNum(1250000), "1.3M");
    // Unit 0 stands for numbers without a suffix, so unit k takes its text from row k - 1: unit 1
    // is row 0, "K".
    EXPECT_EQ(AcNumMgr::GetUnit(0), "");
    // With N rows the last row is never shown.
    const int n = RefUnits::cacheMap.Count();
    // With 30 rows, unit 30 would be row 29 but gives an empty text, while unit 29 still gives row
    // 28.
    EXPECT_EQ(AcNumMgr::GetUnit(n), "");
    EXPECT_EQ(AcNumMgr::GetUnit(n - 1), RefUnits::GetRef(n - 2)->Part);
}

// The placeholders of a text, and whether every brace belongs to one.
std::set<std::string> Placeholders(const std::string& text, bool& strayBrace) {
    // Only digits between braces count as a placeholder. The pattern is static so that it is built
    // once and not for every cell of the table.
    static const std::regex kPlaceholder(R"(\{\d+\})");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kPlaceholder);
         it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    // Whatever brace survives the removal belongs to no placeholder: "Level {0}" leaves none,
    // while "Level {0" or "{name}" does.
    const std::string rest = std::regex_replace(text, kPlaceholder, "");
    strayBrace = rest.find_first_of("{}") != std::string::npos;
    // A set ignores order and repetition, so a translation may move {1} ahead of {0} as its
    // grammar needs.
    return found;
}

TEST_F(RealTables, EveryTextIsTranslatedWithTheKeysPlaceholders) {
    ASSERT_FALSE(RefLanguage::cacheMap.empty());
    for (const RefLanguage& row : RefLanguage::cacheMap) {
        bool stray = false;
        // The key is itself a text with placeholders, so it sets what each translation must
        // contain.
        const std::set<std::string> expected = Placeholders(row.Key, stray);
        EXPECT_FALSE(stray) << row.Key;
        for (int c = RefLanguage::kCN; c < RefLanguage::kColumnCount; ++c) {
            const std::string cell(row.Text(static_cast<RefLanguage::Column>(c)));
            EXPECT_FALSE(cell.empty()) << row.Key << " " << RefLanguage::kColumnNames[c];
            // This call also overwrites the stray flag for the current cell, so it has to come
            // before the check of that flag below.
            EXPECT_EQ(Placeholders(cell, stray), expected)
                << row.Key << " " << RefLanguage::kColumnNames[c] << ": " << cell;
            EXPECT_FALSE(stray) << cell;
        }
    }
}

TEST_F(RealTables, TheScreensFixedTextsAreInTheLanguageTable) {
    for (const char* key :
         {"Speed Boost", "Level {0}", "Upgrade all grill to level {0} first!", "Coming soon",
          "Upgrade", "Free Cash", "COLLECT", "COLLECT x2", "Offline Income", "Speed x{0}",
          "Speed up for {0} min!", "Already max time", "No Ad Ready!"}) {
        // The key is the whole text, so a change of case or punctuation on either side breaks the
        // match.
        EXPECT_NE(RefLanguage::cacheMap.Find(std::string_view(key)), nullptr) << key;
    }
}

TEST_F(RealTables, ShopRowsReadTheirUnlockType) {
    ASSERT_FALSE(RefShop::cacheMap.empty());
    EXPECT_EQ(RefShop::GetRef(1)->UnLockType, UnLockType::None);
    EXPECT_EQ(RefShop::GetRef(2)->UnLockType, UnLockType::Gold);
    EXPECT_EQ(RefShop::GetRef(2)->Param, 500);
}

TEST_F(RealTables, MissingKeysLogTheirLookupErrorAndGiveNone) {
    // A capture of its own, opened before the lookups, keeps these deliberate errors countable
    // here.
    eng::LogCapture cap;
    EXPECT_EQ(RefWorld::GetRef(99), nullptr);
    EXPECT_EQ(RefProduct::GetRef(-1), nullptr);
    // The lookup by world and product words its error differently from the one by Index: it names
    // the product and then the world it was sought in.
    EXPECT_EQ(RefProduct::GetRef(100, 99), nullptr);
    EXPECT_EQ(RefUpgrade::GetRef(0), nullptr);
    EXPECT_EQ(RefUnits::GetRef(-5), nullptr);
    EXPECT_EQ(RefShop::GetRef(777), nullptr);
    EXPECT_EQ(cap.Count(eng::LogLevel::Error, "error RefWorld key:99"), 1);
    EXPECT_EQ(cap.Count(eng::LogLevel::Error, "error RefProduct key:-1"), 1);
    EXPECT_EQ(cap.Count(eng::LogLevel::Error, "error RefProduct key:99 in world_100"), 1);
    EXPECT_EQ(cap.Count(eng::LogLevel::Error, "error RefUpgrade key:0"), 1);
    EXPECT_EQ(cap.Count(eng::LogLevel::Error, "error RefUnits key:-5"), 1);
    EXPECT_EQ(cap.Count(eng::LogLevel::Error, "error RefShop key:777"), 1);
}

}  // namespace
