// The rewards the player earns by watching an advertisement, end to end on the real game
// started headless with the desktop's demo advertisements: the bonus chest flies in after a
// minute of play, a tap where it is drawn opens its offer, the offer's ad button shows the
// demo overlay with its countdown, and only closing the overlay after the countdown pays
// (exactly the chest's coins, or the speed boost); skipping it pays nothing. The boost button
// on the main screen goes the same way for the income boost.
#include <memory>

#include "engine/core/Time.h"
#include "framework/TimeMgr.h"
#include "model/ADRewardInfo.h"
#include "model/ADRewardMgr.h"
#include "model/BattleMgr.h"
#include "model/CurrencyMgr.h"
#include "sdk/DemoAdProvider.h"
#include "tests/ui/endtoend/DemoAdsFixture.h"
#include "ui/ADRewardWindow.h"
#include "ui/DemoAdWindow.h"
#include "ui/FlyRewardProxy.h"

namespace maintest {
namespace {

// A player past the tutorial with every line of the first world bought: a good income.
constexpr const char* kEarning = "guide=done,levels=max";

class RewardAds : public DemoAdsFixture {
protected:
    // Plays until the chest flies in (it must come after a minute of play, not before), gives
    // it the offer `type` (the chest draws its offer at random; drawing again is what the next
    // chest would do), and taps it where it hovers.
    ADRewardWindow* TapAChestOffering(ADRewardType type) {
        FlyRewardProxy* chest = main->flyReward;
        Seconds(58.0f);
        EXPECT_FALSE(chest->inFly) << "the chest came before a minute of play";
        Seconds(2.5f);
        EXPECT_TRUE(chest->inFly) << "no chest after a minute of play";
        for (int i = 0; i < 200 && chest->curRewardType != type; ++i) {
            chest->Recycle(false);
            chest->Show();
        }
        EXPECT_EQ(chest->curRewardType, type);
        Seconds(2.5f);  // its entry onto the screen
        offered = chest->reward;
        TapOn(chest->btnReward);
        Seconds(0.5f);  // the window's opening
        ADRewardWindow* w = ADRewardWindow::Instance();
        EXPECT_NE(w, nullptr);
        if (!w) return nullptr;
        EXPECT_TRUE(w->hasOpen);
        EXPECT_EQ(w->curRewardType, type);
        return w;
    }
    double offered = 0;
};

TEST_F(RewardAds, AFreeCoinChestWatchedToTheEndPaysExactlyItsOfferOnce) {
    BootWithDemoAds(kEarning);
    const double income = BattleMgr::Instance().secondIncome;
    ASSERT_GT(income, 0);
    ADRewardWindow* w = TapAChestOffering(ADRewardType::FreeCoin);
    ASSERT_NE(w, nullptr);
    // The offer is the chest's: 300 seconds of the income estimate, shown on the window.
    EXPECT_DOUBLE_EQ(offered, income * 300);
    EXPECT_DOUBLE_EQ(w->curRewardValue, offered);
    StartTheAd(w->btnAD);
    const double before = Coins();
    WatchToTheEndAndClose();
    EXPECT_DOUBLE_EQ(Coins(), before + offered);
    EXPECT_FALSE(w->hasOpen);
    // Nothing more comes of it later.
    Seconds(3.0f);
    EXPECT_DOUBLE_EQ(Coins(), before + offered);
}

TEST_F(RewardAds, AChestAdSkippedDuringItsCountdownPaysNothingAndItsCloseButtonNeither) {
    for (ADRewardType type : {ADRewardType::FreeCoin, ADRewardType::SpeedBoost}) {
        SCOPED_TRACE(static_cast<int>(type));
        BootWithDemoAds(kEarning);
        ADRewardWindow* w = TapAChestOffering(type);
        ASSERT_NE(w, nullptr);
        StartTheAd(w->btnAD);
        const double before = Coins();
        SkipEarly();
        EXPECT_DOUBLE_EQ(Coins(), before);
        EXPECT_EQ(Boost(ADRewardType::SpeedBoost).state, ADRewardState::Ready);
        // The offer stays for another try; its close button gives it up for nothing.
        ASSERT_TRUE(w->hasOpen);
        TapOn(w->btnClose);
        Seconds(0.5f);
        EXPECT_FALSE(w->hasOpen);
        EXPECT_DOUBLE_EQ(Coins(), before);
        EXPECT_EQ(Boost(ADRewardType::SpeedBoost).state, ADRewardState::Ready);
        TearDown();
    }
}

TEST_F(RewardAds, ASpeedChestWatchedToTheEndStartsTheSpeedBoostAndPaysNoCoins) {
    BootWithDemoAds(kEarning);
    ADRewardWindow* w = TapAChestOffering(ADRewardType::SpeedBoost);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(Boost(ADRewardType::SpeedBoost).state, ADRewardState::Ready);
    StartTheAd(w->btnAD);
    const double before = Coins();
    WatchToTheEndAndClose();
    EXPECT_DOUBLE_EQ(Coins(), before);
    EXPECT_FALSE(w->hasOpen);
    EXPECT_EQ(Boost(ADRewardType::SpeedBoost).state, ADRewardState::InUse);
    EXPECT_FLOAT_EQ(ADRewardMgr::Instance().GetMul(ADRewardType::SpeedBoost), 2.0f);
    // One advertisement's worth: 180 s from now on the wall clock.
    EXPECT_NEAR(static_cast<double>(Boost(ADRewardType::SpeedBoost).RewardTime()),
                static_cast<double>(TimeMgr::GetTimeStamp(true)) + 180, 1.0);
}

TEST_F(RewardAds, TheBoostButtonsAdStartsTheIncomeBoostOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* label;
        bool watched;
        ADRewardState after;
    };
    const Case cases[] = {
        {"skipped", false, ADRewardState::Ready},
        {"watched", true, ADRewardState::InUse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BootWithDemoAds(kEarning);
        Seconds(DemoAdProvider::kLoadSeconds + 0.5f);  // the first ad loaded
        ASSERT_TRUE(Shown(main->btnBoost));
        ASSERT_EQ(Boost(ADRewardType::IncomeBoost).state, ADRewardState::Ready);
        StartTheAd(main->btnBoost);
        const double before = Coins();
        if (c.watched) {
            WatchToTheEndAndClose();
        } else {
            SkipEarly();
        }
        EXPECT_DOUBLE_EQ(Coins(), before);
        EXPECT_EQ(Boost(ADRewardType::IncomeBoost).state, c.after);
        if (c.watched) {
            EXPECT_FLOAT_EQ(ADRewardMgr::Instance().GetMul(ADRewardType::IncomeBoost), 2.0f);
            EXPECT_NEAR(static_cast<double>(Boost(ADRewardType::IncomeBoost).RewardTime()),
                        static_cast<double>(TimeMgr::GetTimeStamp(true)) + 300, 1.0);
        } else {
            EXPECT_FLOAT_EQ(ADRewardMgr::Instance().GetMul(ADRewardType::IncomeBoost), 1.0f);
        }
        TearDown();
    }
}

}  // namespace
}  // namespace maintest
