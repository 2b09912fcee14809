/*
 * Calls the crash callbacks directly, without a real crash, and checks what they leave behind. Two
 * of them must flush the save store to disk and log one line; the creation and init steps are
 * checked for their log line only.
 */
#include "framework/CrashCallBack.h"

#include "engine/log/Log.h"
#include "engine/store/KeyValueStore.h"
#include "framework/LocalSave.h"
#include "tests/framework/launch/AppFixture.h"
#include "tests/support/StoreOnDisk.h"

namespace {

using CrashCallBackTest = AppFixture;

TEST_F(CrashCallBackTest, CreationLogsTheInstallAttempt) {
    eng::LogCapture cap;
    app->scene().CreateGameObject("Crash")->AddComponent<CrashCallBack>();
    EXPECT_EQ(cap.Count("【CrashCallBack :Try InitCarshCallBack"), 1);
}

TEST_F(CrashCallBackTest, CaughtCrashFlushesTheStoreBeforeLogging) {
    gg::test::StoreOnDisk disk("gg-crash");
    eng::KeyValueStore& store = disk.store;
    auto* crash = app->scene().CreateGameObject("Crash")->AddComponent<CrashCallBack>();

    struct Row {
        void (CrashCallBack::*call)();
        const char* log;
    } rows[] = {{&CrashCallBack::CarshCallBack, "【CrashCallBack :CarshCallBack"},
                {&CrashCallBack::CarshHandle, "【CrashCallBack :CarshHandle"}};
    int n = 0;
    for (const Row& r : rows) {
        // A new value for each callback, 1 and then 2, so the second cannot pass on what the first
        // one saved.
        LocalSave::SetInt("Coinish", ++n);
        // Without a pending write, the zero count after the call would prove nothing.
        ASSERT_GT(store.PendingCount(), 0u);
        eng::LogCapture cap;
        (crash->*r.call)();
        EXPECT_EQ(store.PendingCount(), 0u) << r.log;
        EXPECT_EQ(cap.Count(r.log), 1);
        // Reads the committed data, since the store in memory would show the value even without a
        // flush.
        EXPECT_EQ(disk.Committed()->GetInt("Coinish"), n) << r.log;
    }
    eng::LogCapture cap;
    crash->CarshInitCallBack();
    EXPECT_EQ(cap.Count("【CrashCallBack :InitCarshCallBack"), 1);
}

}  // namespace
