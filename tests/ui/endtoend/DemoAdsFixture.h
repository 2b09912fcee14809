#pragma once
// The real game started headless as the desktop build runs it, with the demo advertisements:
// its ads come from the demo provider and show in the overlay the start-up installed. Helpers
// start an ad from an offer's button and watch it to the end or skip it, all through taps
// where the controls are drawn.
//
// While an ad is on screen the restaurant is held still (game time scale 0: the overlay, the
// ad layer and the windows run on unscaled time), so the balance moves only by the reward.
#include <memory>
#include <string_view>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "model/ADRewardInfo.h"
#include "model/ADRewardMgr.h"
#include "model/CurrencyMgr.h"
#include "sdk/AdManager.h"
#include "sdk/DemoAdProvider.h"
#include "tests/ui/main/MainScreenFixture.h"
#include "ui/DemoAdWindow.h"

namespace maintest {

class DemoAdsFixture : public MainScreenFixture {
protected:
    void TearDown() override {
        eng::Time::SetTimeScale(1);
        MainScreenFixture::TearDown();
        DemoAdWindow::Uninstall();
    }
    // The game as the desktop build runs it: its ads come from the demo provider, shown in
    // the overlay the start-up installed.
    void BootWithDemoAds(std::string_view start) {
        Boot(start);
        auto p = std::make_unique<DemoAdProvider>();
        demo = p.get();
        AdManager::Instance()->SetProvider(std::move(p));
    }
    static double Coins() { return CurrencyMgr::Instance().Coin(); }
    static ADRewardInfo& Boost(ADRewardType type) { return *ADRewardMgr::Instance().GetInfo(type); }
    DemoAdWindow* Overlay() const { return DemoAdWindow::Instance(); }

    // Taps the ad button of the offer and checks the overlay opened counting down.
    void StartTheAd(eng::Button* adButton) {
        eng::Time::SetTimeScale(0);
        TapOn(adButton);
        DemoAdWindow* overlay = Overlay();
        ASSERT_NE(overlay, nullptr);
        ASSERT_TRUE(overlay->hasOpen);
        EXPECT_EQ(demo->showing(), DemoAdProvider::Showing::Rewarded);
        EXPECT_TRUE(Shown(overlay->txtLabel));
        EXPECT_EQ(overlay->txtTime->text(), "5");
        EXPECT_TRUE(Shown(overlay->btnSkip));
        EXPECT_FALSE(Shown(overlay->btnClose));
    }
    // Waits out the countdown and taps the close button it then offers.
    void WatchToTheEndAndClose() {
        DemoAdWindow* overlay = Overlay();
        Seconds(DemoAdProvider::kRewardedSeconds + 0.2f);
        ASSERT_TRUE(Shown(overlay->btnClose)) << "no close button after the countdown";
        EXPECT_FALSE(Shown(overlay->btnSkip));
        TapOn(overlay->btnClose);
        Seconds(0.5f);  // the ad layer's short delay before it pays
        EXPECT_FALSE(overlay->hasOpen);
    }
    // Taps the skip button while the countdown still runs.
    void SkipEarly() {
        DemoAdWindow* overlay = Overlay();
        Seconds(2.0f);
        ASSERT_TRUE(Shown(overlay->btnSkip));
        TapOn(overlay->btnSkip);
        Seconds(0.5f);
        EXPECT_FALSE(overlay->hasOpen);
        EXPECT_EQ(demo->showing(), DemoAdProvider::Showing::None);
    }

    DemoAdProvider* demo = nullptr;
};

}  // namespace maintest
