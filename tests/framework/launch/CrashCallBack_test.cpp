#include "framework/CrashCallBack.h"

#include "engine/log/Log.h"
#include "engine/store/KeyValueStore.h"
#include "framework/LocalSave.h"
#include "tests/framework/launch/AppFixture.h"

#include <unistd.h>

#include <filesystem>

namespace {

using CrashCallBackTest = AppFixture;

TEST_F(CrashCallBackTest, CreationLogsTheInstallAttempt) {
    eng::LogCapture cap;
    app->scene().CreateGameObject("Crash")->AddComponent<CrashCallBack>();
    EXPECT_EQ(cap.Count("【CrashCallBack :Try InitCarshCallBack"), 1);
}

TEST_F(CrashCallBackTest, CaughtCrashFlushesTheStoreBeforeLogging) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("gg_crash_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    eng::KeyValueStore store;
    store.Open((dir / "save.db").string());
    LocalSave::Bind(&store);
    auto* crash = app->scene().CreateGameObject("Crash")->AddComponent<CrashCallBack>();

    struct Row {
        void (CrashCallBack::*call)();
        const char* log;
    } rows[] = {{&CrashCallBack::CarshCallBack, "【CrashCallBack :CarshCallBack"},
                {&CrashCallBack::CarshHandle, "【CrashCallBack :CarshHandle"}};
    int n = 0;
    for (const Row& r : rows) {
        LocalSave::SetInt("Coinish", ++n);
        ASSERT_GT(store.PendingCount(), 0u);
        eng::LogCapture cap;
        (crash->*r.call)();
        EXPECT_EQ(store.PendingCount(), 0u) << r.log;
        EXPECT_EQ(cap.Count(r.log), 1);
        eng::KeyValueStore onDisk;
        onDisk.Open((dir / "save.db").string(), eng::KeyValueStore::OpenMode::ReadOnly);
        EXPECT_EQ(onDisk.GetInt("Coinish"), n) << r.log;
    }
    eng::LogCapture cap;
    crash->CarshInitCallBack();
    EXPECT_EQ(cap.Count("【CrashCallBack :InitCarshCallBack"), 1);
    LocalSave::Bind(nullptr);
    store.Close();
    fs::remove_all(dir);
}

}  // namespace
