#include "framework/Launch.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/EngineSystems.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/store/KeyValueStore.h"
#include "framework/CoDelegator.h"
#include "framework/GameStateMgr.h"
#include "framework/LocalSave.h"
#include "framework/SoundMgr.h"
#include "framework/TimeMgr.h"
#include "model/GuideMgr.h"
#include "model/OfflineMgr.h"
#include "tests/support/StoreOnDisk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The headless platform, remembering the device settings asked for.
class SettingsPlatform : public eng::HeadlessPlatform {
public:
    void SetKeepScreenOn(bool keepOn) override { keepScreenOn = keepOn; }
    void SetVSyncCount(int count) override { vsyncCount = count; }
    bool keepScreenOn = false;
    int vsyncCount = 0;
};

// A headless app with a save store in a fresh folder, bound to the game's save facade.
struct LaunchFixture : ::testing::Test {
    gg::test::StoreOnDisk disk{"gg-launch"};
    eng::KeyValueStore& store = disk.store;
    const fs::path dir = disk.folder.Path();
    SettingsPlatform* platform = nullptr;
    std::unique_ptr<eng::App> app;

    void TearDown() override { app.reset(); }

    Launch* Boot(int frames = 3) {
        eng::AppConfig config;
        config.headless = true;
        config.clockStart = 1'700'000'000.25;
        auto p = std::make_unique<SettingsPlatform>();
        platform = p.get();
        app = std::make_unique<eng::App>(config, std::move(p));
        // As the game's start-up does: the world templates name the engine's components.
        eng::RegisterEngineComponentTypes();
        Launch* launch = app->scene().CreateGameObject("Launch")->AddComponent<Launch>();
        Frames(frames);
        return launch;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame();
    }
};

TEST_F(LaunchFixture, StartUpLogsItsFixedLinesInOrderAndEndsInMain) {
    eng::LogCapture cap;
    Launch* launch = Boot();
    const std::vector<std::string> expected = {
        " Launch Awake Begin......", " ZunFrameWork Version:0.2.7", "RefDataMgr Init Start!!!",
        "RefDataMgr Init End!!!"};
    size_t next = 0;
    for (const auto& r : cap.records()) {
        if (next < expected.size() && r.text == expected[next]) ++next;
    }
    EXPECT_EQ(next, expected.size()) << "start-up lines missing or out of order";
    EXPECT_TRUE(launch->IsStarted());
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
    EXPECT_EQ(GameStateMgr::Instance().PreState(), GameState::Loading);
    EXPECT_EQ(cap.ErrorCount(), 0);
}

TEST_F(LaunchFixture, CreationPutsTheRoutineHostAndSoundPlayerOnItsOwnObject) {
    Launch* launch = Boot();
    eng::GameObject* go = launch->gameObject();
    ASSERT_NE(go->GetComponent<CoDelegator>(), nullptr);
    ASSERT_NE(go->GetComponent<SoundMgr>(), nullptr);
    EXPECT_EQ(CoDelegator::Instance(), go->GetComponent<CoDelegator>());
    EXPECT_NE(launch->transform()->Find("musicBg"), nullptr);
    EXPECT_NE(launch->transform()->Find("soundGo"), nullptr);
    EXPECT_NE(app->scene().Find("Pool"), nullptr);  // the pool root made by the start-up
}

TEST_F(LaunchFixture, LanguageBindingsAreKnownToTemplatesBeforeTheFirstWindowOpens) {
    // Creation alone, no frame yet: the loading window opened by the start-up routine is
    // built from a template whose labels may carry a language binding.
    Launch* launch = Boot(0);
    ASSERT_NE(launch, nullptr);
    EXPECT_NE(eng::ComponentRegistry::Find("LangProxy"), nullptr);
}

TEST_F(LaunchFixture, CreationKeepsTheScreenOnAndSyncsToEveryRefresh) {
    Boot(0);
    EXPECT_TRUE(platform->keepScreenOn);
    EXPECT_EQ(platform->vsyncCount, 1);
}

TEST_F(LaunchFixture, SecondLaunchRunsNoDuplicateCheckOfItsOwn) {
    Launch* first = Boot(1);
    eng::LogCapture cap;
    eng::GameObject* second = app->scene().CreateGameObject("Launch2");
    second->AddComponent<Launch>();
    app->Frame();
    // Launch itself never logs the check; the routine host and sound player it adds to its
    // object are duplicates, and their own checks take that object away.
    EXPECT_EQ(cap.Count("has instance destory Launch"), 0);
    EXPECT_EQ(cap.Count("has instance destory CoDelegator"), 1);
    EXPECT_EQ(Launch::Instance(), first);
    EXPECT_EQ(CoDelegator::Instance(), first->gameObject()->GetComponent<CoDelegator>());
    EXPECT_EQ(cap.Count("RefDataMgr Init Start!!!"), 0);  // start-up ran once only
}

TEST_F(LaunchFixture, FreshInstallStartsTheTutorialAtStepZero) {
    Boot();
    EXPECT_EQ(GuideMgr::Instance().GuideID(), 0);
}

TEST_F(LaunchFixture, TutorialStepIsReadFromTheStore) {
    LocalSave::SetInt("GUIDE_ID", 2);
    Boot();
    EXPECT_EQ(GuideMgr::Instance().GuideID(), 2);
}

TEST_F(LaunchFixture, FocusLossFlushesThenStampsAndFocusGainDoesNotFlush) {
    Boot();
    OfflineMgr::Instance().Init();
    LocalSave::SetInt("BeforeLoss", 1);
    ASSERT_GT(store.PendingCount(), 0u);
    platform->Focus(false);
    platform->Focus(true);
    app->Frame();
    const int64_t now = TimeMgr::GetTimeStamp(true);
    // The stamp was written after the flush, and the gain flushed nothing more.
    EXPECT_EQ(store.PendingCount(), 1u);
    EXPECT_EQ(OfflineMgr::Instance().OfflineDate(), now);
    EXPECT_EQ(LocalSave::GetString("OfflineDate"), std::to_string(now));
    auto onDisk = disk.Committed();
    EXPECT_EQ(onDisk->GetInt("BeforeLoss"), 1);
    EXPECT_FALSE(onDisk->HasKey("OfflineDate"));
}

TEST_F(LaunchFixture, FocusLossStampsAfterTheFlushAndFocusGainSettlesFromThatStamp) {
    LocalSave::SetInt("GUIDE_ID", 4);  // tutorial done: returns are settled
    Boot();
    const int64_t bootStamp = OfflineMgr::Instance().OfflineDate();
    ASSERT_NE(bootStamp, 0);
    Frames(120);  // two seconds of play
    LocalSave::SetInt("BeforeLoss", 1);
    platform->Focus(false);
    platform->Focus(true, 120);  // back two seconds later
    eng::LogCapture cap;
    Frames(1);
    const int64_t lossStamp = TimeMgr::GetTimeStamp(true);
    EXPECT_EQ(OfflineMgr::Instance().OfflineDate(), lossStamp);
    EXPECT_EQ(lossStamp, bootStamp + 2);
    Frames(120);
    // The return counts the time since the loss stamp, not since the start.
    EXPECT_EQ(cap.Count("OffTime :2"), 1);
    EXPECT_EQ(cap.Count("OffTime :"), 1);
    // On disk: what was written before the loss, with the start's stamp; the loss stamp came
    // after the flush and the return flushed nothing.
    auto onDisk = disk.Committed();
    EXPECT_EQ(onDisk->GetInt("BeforeLoss"), 1);
    EXPECT_EQ(onDisk->GetString("OfflineDate"), std::to_string(bootStamp));
}

TEST_F(LaunchFixture, QuitFlushesTheStore) {
    Boot();
    LocalSave::SetInt("BeforeQuit", 7);
    app->DeliverQuit();
    EXPECT_EQ(store.PendingCount(), 0u);
    EXPECT_EQ(disk.Committed()->GetInt("BeforeQuit"), 7);
}

// The files a run killed now would leave: the store commits only in Flush, so what sits in
// its folder (the database with its write-ahead log, the analytics file) is exactly what
// the run has made durable.
void CopyFolderAsKilled(const fs::path& from, const fs::path& to) {
    for (const auto& entry : fs::directory_iterator(from))
        if (entry.path().extension() != ".db-shm")
            fs::copy_file(entry.path(), to / entry.path().filename());
}

int CountLines(const fs::path& file, const std::string& text) {
    std::ifstream in(file);
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.find(text) != std::string::npos;
    return n;
}

TEST_F(LaunchFixture, StartUpCommitsWhatItWritesOnceBeforeAnyPeriodicCommit) {
    Launch* launch = Boot();
    ASSERT_TRUE(launch->IsStarted());
    // Three frames are far below the store's own commit interval.
    auto onDisk = disk.Committed();
    EXPECT_EQ(onDisk->GetInt("WORLD_UNLOCK_100"), 1);
}

TEST_F(LaunchFixture, RunKilledRightAfterStartUpDoesNotLogTheFirstWorldAgain) {
    Boot();
    ASSERT_EQ(CountLines(dir / "analytics.jsonl", R"("name":"WorldUnloc_100")"), 1);
    gg::test::TempSaveFolder after("gg-launch-killed");
    CopyFolderAsKilled(dir, after.Path());
    app.reset();

    // The next run starts from the killed run's files.
    eng::KeyValueStore next;
    next.Open(after.File("save.db"));
    LocalSave::Bind(&next);
    Boot();
    app.reset();
    LocalSave::Bind(&store);
    next.Close();
    EXPECT_EQ(CountLines(after.Path() / "analytics.jsonl", R"("name":"WorldUnloc_100")"), 1);
    EXPECT_EQ(CountLines(after.Path() / "analytics.jsonl", R"("name":"CashierUnlock_100_1")"), 1);
}

}  // namespace
