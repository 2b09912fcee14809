// The desktop's demo advertisement: a full-screen overlay that counts down, then offers its
// close button; the reward window pays only for an ad closed after its countdown.
#include <memory>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/DemoAdProvider.h"
#include "tests/ui/reward/RewardFixture.h"
#include "ui/ADRewardWindow.h"
#include "ui/DemoAdWindow.h"
#include "ui/WindowInfo.h"

namespace rewardtest {
namespace {

// Plays demo ads from start to finish, with the demo provider in place of the fixture's scripted
// one. A test starts an ad from the offer or straight from the ad layer, steps frames to run the
// countdown, then taps the overlay's buttons. The outcome is read from coins, bursts, open windows
// and the provider's state. The inherited provider pointer does not refer to the active provider
// here, so tests go through demo.
class DemoAd : public RewardFixture {
protected:
    void SetUp() override {
        RewardFixture::SetUp();
        DemoAdWindow::Install();
        auto p = std::make_unique<DemoAdProvider>();
        // Taken before the move, which leaves p null. The ad layer owns the provider from then on.
        demo = p.get();
        ads->SetProvider(std::move(p));
        // The extra 0.1 s is six frames of margin over the load time. If the assertion fails, the
        // test body is skipped.
        Seconds(DemoAdProvider::kLoadSeconds + 0.1f);
        ASSERT_TRUE(demo->IsRewardedReady());
    }
    // Undoes SetUp in reverse: the base TearDown destroys the app, so the overlay is uninstalled
    // first.
    void TearDown() override {
        DemoAdWindow::Uninstall();
        RewardFixture::TearDown();
    }
    // Opens a free-coin offer of 7 and starts its ad.
    ADRewardWindow* WatchChestAd() {
        ADRewardWindow* w = ADRewardWindow::Instance();
        w->OpenWindow(ADRewardType::FreeCoin, 7);
        Seconds(0.4f);
        TapOn(w->btnAD);
        return w;
    }
    DemoAdProvider* demo = nullptr;
};

TEST_F(DemoAd, TheOverlayCountsDownThenOffersItsCloseButton) {
    WatchChestAd();
    DemoAdWindow* overlay = DemoAdWindow::Instance();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->hasOpen);
    EXPECT_EQ(overlay->windowInfo()->windowType, WindowType::System);
    eng::Text* label = overlay->txtLabel;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Demo advertisement");
    EXPECT_TRUE(label->gameObject()->activeInHierarchy());
    EXPECT_EQ(overlay->txtTime->text(), "5");
    EXPECT_FALSE(overlay->btnClose->gameObject()->activeInHierarchy());
    EXPECT_TRUE(overlay->btnSkip->gameObject()->activeInHierarchy());
    // The tap's own frames have used up to 0.05 s, so about 2.95 s remain and the label rounds up
    // to 3. Three seconds later the 5 s are over.
    Seconds(2.0f);
    EXPECT_EQ(overlay->txtTime->text(), "3");
    Seconds(3.0f);
    EXPECT_TRUE(overlay->btnClose->gameObject()->activeInHierarchy());
    EXPECT_FALSE(overlay->btnSkip->gameObject()->activeInHierarchy());
    // The ad waits for the player: nothing is paid until it is closed.
    Seconds(10.0f);
    EXPECT_TRUE(overlay->hasOpen);
    EXPECT_DOUBLE_EQ(Coins(), kStartCoins);
}

TEST_F(DemoAd, ClosingAfterTheCountdownPaysOnce) {
    ADRewardWindow* w = WatchChestAd();
    DemoAdWindow* overlay = DemoAdWindow::Instance();
    Seconds(DemoAdProvider::kRewardedSeconds + 0.2f);
    TapOn(overlay->btnClose);
    // Outlasts the ad layer's 0.1 s reward delay. The longer wait further down would expose a
    // second payment.
    Seconds(0.5f);
    EXPECT_DOUBLE_EQ(Coins(), kStartCoins + 7);
    EXPECT_EQ(Bursts(), std::vector<int>{7});
    EXPECT_FALSE(overlay->hasOpen);
    EXPECT_FALSE(w->hasOpen);
    Seconds(3);
    EXPECT_DOUBLE_EQ(Coins(), kStartCoins + 7);
    EXPECT_EQ(ads->RewardAdCount, 1);
}

TEST_F(DemoAd, SkippingDuringTheCountdownPaysNothingAndKeepsTheOffer) {
    ADRewardWindow* w = WatchChestAd();
    DemoAdWindow* overlay = DemoAdWindow::Instance();
    Seconds(2.0f);
    TapOn(overlay->btnSkip);
    Seconds(1.0f);
    EXPECT_FALSE(overlay->hasOpen);
    EXPECT_EQ(demo->showing(), DemoAdProvider::Showing::None);
    EXPECT_DOUBLE_EQ(Coins(), kStartCoins);
    EXPECT_TRUE(w->hasOpen);
    EXPECT_EQ(ads->RewardAdCount, 0);
}

TEST_F(DemoAd, TheOverlayTakesTheTapsMeantForTheWindowsBelow) {
    ADRewardWindow* w = WatchChestAd();
    const eng::Vector2 adButton = ScreenCentre(w->btnAD);
    const eng::Vector2 closeButton = ScreenCentre(w->btnClose);
    // Raw taps at points measured beforehand. They must also miss the overlay's skip button, since
    // hitting it would close the ad and fail the test.
    Tap(adButton);
    Tap(closeButton);
    EXPECT_TRUE(w->hasOpen);
    EXPECT_TRUE(DemoAdWindow::Instance()->hasOpen);
    EXPECT_EQ(demo->showing(), DemoAdProvider::Showing::Rewarded);
}

TEST_F(DemoAd, AnInterstitialShowsTheOverlayAndPaysNothing) {
    ads->ShowInterstitialAD();
    DemoAdWindow* overlay = DemoAdWindow::Instance();
    // No frame has run since the call, so the overlay has to open within it.
    ASSERT_TRUE(overlay->hasOpen);
    Seconds(DemoAdProvider::kInterstitialSeconds + 0.2f);
    TapOn(overlay->btnClose);
    Seconds(0.5f);
    EXPECT_FALSE(overlay->hasOpen);
    EXPECT_FALSE(ads->IsPlayingAD);
    EXPECT_DOUBLE_EQ(Coins(), kStartCoins);
}

}  // namespace
}  // namespace rewardtest
