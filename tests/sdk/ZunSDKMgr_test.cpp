/*
 * Runs ZunSDKMgr on top of the scripted ad layer from SdkFixture, from the player's request down
 * to what the provider receives. The scripted provider does nothing by itself: a test sets its
 * ready flags, makes the request through the facade and emits the outcome, and Play then ticks the
 * ad manager.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "sdk/NoAdProvider.h"
#include "sdk/ZunSDKMgr.h"
#include "tests/sdk/SdkFixture.h"
#include "ui/WindowMgr.h"
#include "ui/ZunMsgTipWindow.h"

namespace {

using sdktest::CallCounter;
using sdktest::SdkFixture;
using Facade = SdkFixture;

TEST_F(Facade, RewardedAdWithoutAReadyAdShowsTheTipAndNeverCallsBack) {
    CallCounter done;
    eng::LogCapture cap;
    ZunSDKMgr::Instance().ShowRewardAD(ADRewardType::IncomeBoost, done.cb());
    Play(1.0f);
    ZunMsgTipWindow* tip = ZunMsgTipWindow::Instance();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->hasOpen);
    EXPECT_EQ(tip->txtTitle->text(), "No Ad Ready!");
    EXPECT_EQ(cap.ErrorCount(), 0);
    // The window manager is a singleton, so the open tip would otherwise remain for later tests.
    // `tip` is not used after this.
    WindowMgr::Instance().Clear();
    EXPECT_EQ(done.calls, 0);
    EXPECT_EQ(provider->rewardedShows, 0);
    EXPECT_TRUE(events.names.empty());  // the facade stops before the ad layer
}

TEST_F(Facade, PlacementIsTheRewardTypesName) {
    provider->rewardedReady = true;
    CallCounter done;
    const std::pair<ADRewardType, const char*> cases[] = {
        {ADRewardType::FreeCoin, "FreeCoin"},
        {ADRewardType::IncomeBoost, "IncomeBoost"},
        {ADRewardType::SpeedBoost, "SpeedBoost"},
        {ADRewardType::Offline, "Offline"},
    };
    for (auto [type, name] : cases) {
        ZunSDKMgr::Instance().ShowRewardAD(type, done.cb());
        EXPECT_EQ(provider->lastPlacement, name);
        // Earned followed by closed completes one show, and the ticks let the manager settle
        // before the next type is requested. Four completed shows give the four calls checked at
        // the end.
        provider->EmitRewardEarned();
        provider->EmitRewardClosed();
        Play(0.2f);
    }
    EXPECT_EQ(done.calls, 4);
}

TEST_F(Facade, InterstitialGoesThroughThePacing) {
    provider->interstitialReady = true;
    ZunSDKMgr::Instance().ShowInterAD();
    // No time passes between the two requests, so the second falls inside the fixture's interval
    // of 30 and is not shown.
    ZunSDKMgr::Instance().ShowInterAD();
    EXPECT_EQ(provider->interstitialShows, 1);
}

TEST_F(Facade, SettingsOrTheCommandLineChooseTheProvider) {
    settings.provider = "none";
    // Init installs a provider of its own in place of the scripted one, so the fixture's
    // `provider` pointer must not be used from here on.
    ads->Init(settings);
    EXPECT_STREQ(ads->provider()->Name(), "none");
    settings.provider = "demo";
    // The override beats the settings: "demo" is asked for there, yet "none" is created until the
    // override is cleared.
    SDKBundle::Instance().SetProviderOverride("none");
    ads->Init(settings);
    EXPECT_STREQ(ads->provider()->Name(), "none");
    SDKBundle::Instance().SetProviderOverride("");
    ads->Init(settings);
    EXPECT_STREQ(ads->provider()->Name(), "demo");
}

}  // namespace
