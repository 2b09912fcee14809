// The economy after a headless start-up on the real content: the five tables load with their
// row counts, every model manager is up, a fresh save has 6 coins and the first world saved
// as unlocked, and its two analytics events reach analytics.jsonl exactly once however often
// the game is started.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/App.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/store/KeyValueStore.h"
#include "framework/GameStateMgr.h"
#include "framework/Launch.h"
#include "framework/LocalSave.h"
#include "model/ADRewardMgr.h"
#include "model/BattleMgr.h"
#include "model/CurrencyMgr.h"
#include "model/GuideMgr.h"
#include "model/OfflineMgr.h"
#include "model/ProductionMgr.h"
#include "model/UpgradeMgr.h"
#include "model/WorldMgr.h"
#include "refdata/RefWorld.h"
#include "tests/support/TempSaveFolder.h"

namespace {

namespace fs = std::filesystem;

// Runs the built executable through a shell and returns stdout and stderr as one text. If the pipe
// cannot be opened, `exitCode` is left untouched, so callers set it to -1 first and their check
// for 0 then fails.
std::string RunGame(const std::string& args, int* exitCode) {
    const std::string cmd = std::string(GG_BINARY_DIR) + "/gravegrill " + args + " 2>&1";
    std::string out;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buf;
    // Reads until end of file before pclose, so a long log cannot fill the pipe and leave the game
    // blocked on a write.
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
    // pclose gives a wait status, not an exit code: a normal exit is decoded, while a game ended
    // by a signal gives -1 and so never passes as 0.
    const int status = pclose(pipe);
    *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

// A file that cannot be opened gives an empty list. getline drops the "\n" but keeps a "\r" before
// it.
std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Rows of a shipped table: every line after the comment and the column line.
int TableRows(const std::string& name) {
    std::vector<std::string> lines = Lines(fs::path(GG_CONTENT_DIR) / "refdata" / (name + ".txt"));
    int rows = 0;
    // Blank lines do not count, including the lone "\r" that a CRLF file leaves: two heading
    // lines, three rows and an empty last line give 3.
    for (size_t i = 2; i < lines.size(); ++i) rows += !lines[i].empty() && lines[i] != "\r";
    return rows;
}

// googletest builds a new fixture for each test, so runs within one test share a save folder and
// separate tests do not. `folder` must stay declared before `dir`, which is initialised from it.
struct EconomyStartup : ::testing::Test {
    gg::test::TempSaveFolder folder{"gg-econ"};
    const fs::path dir = folder.Path();
    std::string Args() const {
        return "--headless --frames 300 --ads none --save-dir '" + dir.string() + "'";
    }
};

TEST_F(EconomyStartup, TablesLoadWithTheirRowCountsInOrder) {
    int code = -1;
    const std::string out = RunGame(Args(), &code);
    ASSERT_EQ(code, 0) << out;
    // The search resumes behind the previous match, so a table logged earlier than its predecessor
    // in the list counts as missing.
    size_t at = 0;
    for (const char* table : {"language", "units", "world", "upgrade", "product"}) {
        const std::string line = "LoadTable:<" + std::string(table) +
                                 "> end !!! cnt:" + std::to_string(TableRows(table));
        const size_t pos = out.find(line, at);
        ASSERT_NE(pos, std::string::npos) << "missing or out of order: " << line << "\n" << out;
        at = pos + line.size();
    }
    EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
}

TEST_F(EconomyStartup, FirstWorldIsSavedUnlockedAndItsEventsAreWrittenOnceAcrossRestarts) {
    // All three runs use the same folder: the first finds a fresh save, the other two find what it
    // left there.
    for (int run = 0; run < 3; ++run) {
        int code = -1;
        const std::string out = RunGame(Args(), &code);
        ASSERT_EQ(code, 0) << out;
    }
    const std::vector<std::string> events = Lines(dir / "analytics.jsonl");
    // Exactly two lines after three starts: events sent on every start would give six.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_NE(events[0].find(R"("name":"WorldUnloc_100")"), std::string::npos) << events[0];
    EXPECT_NE(events[1].find(R"("name":"CashierUnlock_100_1")"), std::string::npos) << events[1];
    // rfind with position 0 can match only at the start, so this checks that the line begins with
    // the time field.
    EXPECT_EQ(events[0].rfind(R"({"time":)", 0), 0u) << events[0];

    int code = -1;
    const std::string listing = RunGame("--print-save --save-dir '" + dir.string() + "'", &code);
    ASSERT_EQ(code, 0);
    std::istringstream in(listing);
    bool unlocked = false;
    for (std::string line; std::getline(in, line);) {
        // A listing line starts with the key and ends with the value after a blank or tab. The
        // flag is stored as an int, so unlocked reads as 1.
        if (line.rfind("WORLD_UNLOCK_100", 0) == 0) {
            unlocked = line.find("int") != std::string::npos &&
                       line.substr(line.find_last_of(" \t") + 1) == "1";
        }
        // A fresh save must not hold the second world's key at all, whatever its value.
        EXPECT_NE(line.rfind("WORLD_UNLOCK_101", 0), 0u) << line;
    }
    EXPECT_TRUE(unlocked) << listing;
}

TEST_F(EconomyStartup, CommandLineChoosesTheAdProvider) {
    const std::string base = "--headless --frames 30 --save-dir '" + dir.string() + "'";
    struct Case {
        const char* option;
        const char* provider;
        bool refused;
    };
    // No option gives the demo provider. An unknown name is reported, but the game still runs with
    // demo and exits with 0.
    const Case cases[] = {
        {"", "AdManager: provider demo", false},
        {" --ads none", "AdManager: provider none", false},
        {" --ads demo", "AdManager: provider demo", false},
        {" --ads acme", "AdManager: provider demo", true},
    };
    for (const Case& c : cases) {
        int code = -1;
        const std::string out = RunGame(base + c.option, &code);
        ASSERT_EQ(code, 0) << out;
        EXPECT_NE(out.find(c.provider), std::string::npos) << c.option << "\n" << out;
        // Checked in both directions: the refusal must appear for acme and must be absent for the
        // other three.
        EXPECT_EQ(out.find("--ads acme is not a provider") != std::string::npos, c.refused)
            << c.option;
    }
}

TEST_F(EconomyStartup, EveryModelManagerIsUpAfterTheStartUp) {
    // Runs the game inside the test process, so the managers can be inspected directly. The store
    // is declared outside the inner block to outlive the app, and is bound before Launch starts
    // because the start-up reads and writes the save through LocalSave.
    eng::KeyValueStore store;
    store.Open((dir / "save.db").string());
    LocalSave::Bind(&store);
    {
        eng::AppConfig config;
        config.headless = true;
        eng::App app(config, std::make_unique<eng::HeadlessPlatform>());
        Launch* launch = app.scene().CreateGameObject("Launch")->AddComponent<Launch>();
        for (int i = 0; i < 5; ++i) app.Frame();
        // Guards the checks below: they mean something only if the five frames were enough for
        // Launch to start.
        ASSERT_TRUE(launch->IsStarted());

        EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
        EXPECT_EQ(CurrencyMgr::Instance().Coin(), 6);
        EXPECT_EQ(WorldMgr::Instance().CurWorldID(), 100);
        // One entry for each row of the world table, locked worlds included; the loop below asks
        // for their upgrade and production groups too.
        EXPECT_EQ(WorldMgr::Instance().worldInfoDic.size(), RefWorld::cacheMap.size());
        EXPECT_TRUE(WorldMgr::Instance().GetCurrentWorld()->IsUnlock());
        for (const RefWorld& w : RefWorld::cacheMap) {
            EXPECT_NE(UpgradeMgr::Instance().GetGroup(w.Index), nullptr) << w.Index;
            ProductionGroup* g = ProductionMgr::Instance().GetGroup(w.Index);
            ASSERT_NE(g, nullptr) << w.Index;
            EXPECT_GE(g->infoDic.size(), 5u) << w.Index;
            EXPECT_NE(g->GetInfo(1), nullptr) << w.Index;
        }
        EXPECT_EQ(GuideMgr::Instance().GuideID(), 0);
        EXPECT_NE(ADRewardMgr::Instance().GetInfo(ADRewardType::IncomeBoost), nullptr);
        EXPECT_NE(ADRewardMgr::Instance().GetInfo(ADRewardType::SpeedBoost), nullptr);
        EXPECT_EQ(BattleMgr::Instance().state, BattleState::Game);
        EXPECT_TRUE(OfflineMgr::Instance().HasInit());
        // The first line of the first world is the cheapest to unlock.
        ProductionGroup* first = ProductionMgr::Instance().GetGroup(100);
        for (auto& line : first->infoDic)
            EXPECT_LE(first->GetInfo(1)->GetUnlockCost(), line->GetUnlockCost());
        // A fresh player must be able to afford the first line, or no income could begin: it costs
        // 5 of the 6 starting coins.
        EXPECT_LE(first->GetInfo(1)->GetUnlockCost(), CurrencyMgr::Instance().Coin());
    }
    // The managers are singletons that outlive the app, so their message subscriptions are cleared
    // here once it is gone, and later tests in this process do not inherit them.
    BattleMgr::Instance().ClearMsg();
    ProductionMgr::Instance().ClearMsg();
    GuideMgr::Instance().ClearMsg();
    // Unbound last, while `store` still exists, so LocalSave is not left pointing at a destroyed
    // local.
    LocalSave::Bind(nullptr);
}

}  // namespace
