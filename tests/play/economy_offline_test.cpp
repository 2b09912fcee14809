// Offline income and the timed boosts through the real frame loop of a headless game on the
// real content, driven by its fake wall clock: focus losses stamp, focus gains settle the time
// away, and a boost ends within a second of frames after its end time.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/log/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/store/KeyValueStore.h"
#include "framework/Launch.h"
#include "framework/LocalSave.h"
#include "framework/TimeMgr.h"
#include "model/ADRewardMgr.h"
#include "model/BattleMgr.h"
#include "model/GuideMgr.h"
#include "model/OfflineMgr.h"
#include "model/ProductionMgr.h"
#include "tests/support/StoreOnDisk.h"

namespace {

struct HeadlessGame : ::testing::Test {
    gg::test::StoreOnDisk disk{"gg-offline"};
    eng::HeadlessPlatform* platform = nullptr;
    std::unique_ptr<eng::App> app;
    double now = 1'800'000'000;

    void TearDown() override {
        app.reset();
        BattleMgr::Instance().ClearMsg();
        ProductionMgr::Instance().ClearMsg();
        GuideMgr::Instance().ClearMsg();
    }
    // A player past the tutorial with two lines at their maximum.
    void Boot() {
        LocalSave::SetInt("GUIDE_ID", 4);
        LocalSave::SetInt("100_1_LV", 50);
        LocalSave::SetInt("100_2_LV", 50);
        eng::AppConfig config;
        config.headless = true;
        auto p = std::make_unique<eng::HeadlessPlatform>();
        platform = p.get();
        app = std::make_unique<eng::App>(config, std::move(p));
        app->fakeClock()->SetSeconds(now);
        app->scene().CreateGameObject("Launch")->AddComponent<Launch>();
        Frames(5);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame();
    }
    // Loses focus at a whole second, comes back `away` seconds later.
    void Away(double away) {
        app->fakeClock()->SetSeconds(now);
        platform->Focus(false);
        Frames(1);
        now += away;
        app->fakeClock()->SetSeconds(now);
        platform->Focus(true);
        Frames(1);
        now += 1;
    }
};

TEST_F(HeadlessGame, TimeAwayIsPaidFromSixtySecondsCappedAtFiveMinutes) {
    eng::LogCapture cap;
    Boot();
    EXPECT_EQ(cap.Count("OffTime :0"), 1);
    const double estimate = BattleMgr::Instance().secondIncome;
    ASSERT_GE(estimate * 60 * static_cast<double>(0.1f), 10.0) << "the fixture earns too little";
    struct Case {
        const char* label;
        double away;
        const char* log;
        double counted;  // 0: no offer
    };
    const Case cases[] = {
        {"59 s", 59, "OffTime :59", 0},
        {"60 s", 60, "OffTime :60", 60},
        {"two days", 2 * 86400, "OffTime :300", 300},
        {"clock moved back", -3600, "OffTime :-3600", 0},
    };
    for (const Case& c : cases) {
        Away(c.away);
        EXPECT_EQ(cap.Count(c.log), 1) << c.label;
        EXPECT_EQ(OfflineMgr::Instance().LastOffer(),
                  c.counted == 0 ? 0 : estimate * c.counted * static_cast<double>(0.1f))
            << c.label;
        EXPECT_EQ(LocalSave::GetString("OfflineDate"), std::to_string(TimeMgr::GetTimeStamp(true)))
            << c.label;
    }
}

TEST_F(HeadlessGame, FocusLossFlushesTheStampToTheSaveFile) {
    Boot();
    Away(10);
    EXPECT_EQ(disk.Committed()->GetString("OfflineDate"),
              std::to_string(static_cast<int64_t>(now - 11)));
}

TEST_F(HeadlessGame, BoostEndsWithinASecondOfFramesAfterItsEndTime) {
    Boot();
    ADRewardMgr& boosts = ADRewardMgr::Instance();
    ADRewardInfo* income = boosts.GetInfo(ADRewardType::IncomeBoost);
    ASSERT_NE(income, nullptr);
    income->Use();
    income->Use();
    EXPECT_EQ(boosts.GetMul(ADRewardType::IncomeBoost), 2.0f);
    const int64_t end = income->RewardTime();
    app->fakeClock()->SetSeconds(static_cast<double>(end) - 1);
    Frames(60);
    EXPECT_EQ(income->state, ADRewardState::InUse);
    app->fakeClock()->SetSeconds(static_cast<double>(end));
    Frames(61);  // one second of frames at the fixed step
    EXPECT_EQ(income->state, ADRewardState::Ready);
    EXPECT_EQ(boosts.GetMul(ADRewardType::IncomeBoost), 1.0f);
    EXPECT_EQ(LocalSave::GetString("AD_IncomeBoost_RewardTime"), "0");
}

}  // namespace
