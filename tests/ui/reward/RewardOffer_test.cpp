// The reward offer window: what each offer shows and pays, taps that must pay nothing, and an
// offer arriving while another is open.
#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/TimeMgr.h"
#include "tests/ui/reward/RewardFixture.h"
#include "ui/ADRewardWindow.h"
#include "ui/ZunMsgTipWindow.h"

namespace rewardtest {
namespace {

using Offer = RewardFixture;

// Outside the offer's panel (drawn over the middle of the screen).
constexpr eng::Vector2 kEmptyArea{540, 120};

// Opens an offer on the single window instance that the tests share, so a second call changes the
// window already held by the caller. It runs no frames: tests wait 0.4 s themselves before
// tapping. A null instance is recorded as a failure and returned, because gtest's ASSERT macros
// need a function returning void.
ADRewardWindow* Open(ADRewardType type, double reward) {
    ADRewardWindow* w = ADRewardWindow::Instance();
    EXPECT_NE(w, nullptr);
    if (w) w->OpenWindow(type, reward);
    return w;
}

// A control under an inactive parent counts as hidden, and so does a null one.
bool Shown(const eng::Component* c) {
    return c && c->gameObject()->activeInHierarchy();
}

// The expected texts are the English ones, the language the fixture selects. Sprites are compared
// by address, so the lookup here and the window's own must yield the same object.
TEST_F(Offer, EachOfferShowsItsTitleIconAmountAndCaption) {
    const eng::Sprite* chest = LocalAssetMgr::Instance().Load_UISprite("UI", "flyChest");
    const eng::Sprite* speed = LocalAssetMgr::Instance().Load_UISprite("UI", "flySpeed");
    ASSERT_NE(chest, nullptr);
    ASSERT_NE(speed, nullptr);
    struct Case {
        ADRewardType type;
        double reward;
        const char* title;
        const eng::Sprite* icon;
        const char* caption;
        const char* amount;  // null: the amount is hidden
        const char* desc;    // null: the description is hidden
    };
    const Case cases[] = {
        {ADRewardType::FreeCoin, 750, "Free Cash", chest, "COLLECT", "750", nullptr},
        {ADRewardType::Offline, 420, "Offline Income", chest, "COLLECT x2", "420", nullptr},
        {ADRewardType::SpeedBoost, 0, "Speed Boost", speed, "Speed x2", nullptr,
         "Speed up for 3 min!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.type));
        ADRewardWindow* w = Open(c.type, c.reward);
        Seconds(0.4f);
        ASSERT_TRUE(w->hasOpen);
        EXPECT_EQ(w->txtTitle->text(), c.title);
        EXPECT_EQ(w->imgIcon->sprite(), c.icon);
        EXPECT_EQ(w->txtBtnDesc->text(), c.caption);
        EXPECT_EQ(Shown(w->txtReward), c.amount != nullptr);
        if (c.amount) {
            EXPECT_EQ(w->txtReward->text(), c.amount);
        }
        EXPECT_EQ(Shown(w->txtDesc), c.desc != nullptr);
        if (c.desc) {
            EXPECT_EQ(w->txtDesc->text(), c.desc);
        }
        // Closed and given time to finish, so that the next case opens from a closed window rather
        // than replacing an open offer.
        WindowMgr::Instance().CloseWindow<ADRewardWindow>();
        Seconds(0.4f);
    }
}

// Payment and burst are checked apart because they differ: an offline offer of 500 pays 1000 with
// the ad, yet launches 15 coins either way, and half a coin is paid as 0.5 with a burst of one.
// Closing pays for an offline offer but not for free coins, and a speed boost moves no coins at
// all.
TEST_F(Offer, EachButtonPaysExactlyWhatTheOfferSays) {
    enum class Press { Close, WatchAd };
    struct Case {
        ADRewardType type;
        double reward;
        Press press;
        double paid;
        std::vector<int> bursts;
    };
    const Case cases[] = {
        {ADRewardType::Offline, 500, Press::Close, 500, {15}},
        {ADRewardType::Offline, 500, Press::WatchAd, 1000, {15}},
        {ADRewardType::FreeCoin, 7, Press::WatchAd, 7, {7}},
        {ADRewardType::FreeCoin, 7, Press::Close, 0, {}},
        {ADRewardType::FreeCoin, 0.5, Press::WatchAd, 0.5, {1}},
        {ADRewardType::FreeCoin, 1'000'000, Press::WatchAd, 1'000'000, {15}},
        {ADRewardType::SpeedBoost, 0, Press::WatchAd, 0, {}},
        {ADRewardType::SpeedBoost, 0, Press::Close, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EnumName(c.type)) + (c.press == Press::Close ? " close" : " ad"));
        // The app lives through all the cases, so the balance and the recorded bursts are reset
        // for each.
        CurrencyMgr::Instance().SetCoin(kStartCoins);
        Bursts().clear();
        ADRewardWindow* w = Open(c.type, c.reward);
        Seconds(0.4f);
        if (c.press == Press::Close) {
            TapOn(w->btnClose);
        } else {
            TapOn(w->btnAD);
            EXPECT_DOUBLE_EQ(Coins(), kStartCoins);  // nothing before the ad is watched
            EarnReward();
        }
        // On the close path only the tap's three frames have passed, so that payment must come at
        // once. On the ad path the reward's delay has already been waited out.
        EXPECT_DOUBLE_EQ(Coins(), kStartCoins + c.paid);
        EXPECT_EQ(Bursts(), c.bursts);
        EXPECT_FALSE(w->hasOpen);
        Seconds(1);  // nothing arrives later
        EXPECT_DOUBLE_EQ(Coins(), kStartCoins + c.paid);
        // Paid into the saved balance too.
        EXPECT_DOUBLE_EQ(std::stod(LocalSave::GetString(CurrencyMgr::COIN_KEY, "0")),
                         kStartCoins + c.paid);
    }
}

// The fixture clears the boost's end time, so the first ad counts from now and later ones extend
// the end: about 180, 360 and 540 s after start. A pass takes 45 frames, or 0.75 s, which keeps
// the drift inside the tolerance of 3 s.
TEST_F(Offer, SpeedOfferStartsTheBoostAndEachAdAddsItsLength) {
    ADRewardInfo* speed = ADRewardMgr::Instance().GetInfo(ADRewardType::SpeedBoost);
    const int64_t start = TimeMgr::GetTimeStamp(true);
    for (int i = 1; i <= 3; ++i) {
        ADRewardWindow* w = Open(ADRewardType::SpeedBoost, 0);
        Seconds(0.4f);
        TapOn(w->btnAD);
        EarnReward();
        EXPECT_EQ(speed->state, ADRewardState::InUse);
        // Each ad adds its 180 s to the end; the few seconds the test ran do not count twice.
        EXPECT_NEAR(static_cast<double>(speed->RewardTime() - start), 180.0 * i, 3);
        EXPECT_FALSE(w->hasOpen);
    }
    EXPECT_FLOAT_EQ(ADRewardMgr::Instance().GetMul(ADRewardType::SpeedBoost), 2);
    EXPECT_DOUBLE_EQ(Coins(), kStartCoins);
    EXPECT_TRUE(Bursts().empty());
}

TEST_F(Offer, IncomeBoostStacksUpToItsLimitThenTheAdIsRefused) {
    ADRewardInfo* income = ADRewardMgr::Instance().GetInfo(ADRewardType::IncomeBoost);
    ADRewardWindow* w = Open(ADRewardType::IncomeBoost, 0);
    Seconds(0.4f);
    // Hides the fixture's ad layer of the same name within this test.
    int ads = 0;
    // The bound of 20 ends the loop should the limit never be reached; the range check below then
    // fails.
    while (ADRewardMgr::Instance().CanUseBoost() && ads < 20) {
        w->OpenWindow(ADRewardType::IncomeBoost, 0);
        Seconds(0.4f);
        TapOn(w->btnAD);
        EarnReward();
        ++ads;
    }
    // Each ad adds 300 s; the button is refused once 11 whole blocks remain, so the stack
    // ends between 3300 s and the full hour (the test's own seconds let a 12th ad in).
    EXPECT_GE(ads, 11);
    EXPECT_LE(ads, 12);
    const int64_t left = income->RewardTime() - TimeMgr::GetTimeStamp(true);
    EXPECT_GE(left, 3300);
    EXPECT_LE(left, 3600);
    w->OpenWindow(ADRewardType::IncomeBoost, 0);
    Seconds(0.4f);
    // Compared as a difference, since the ads that filled the stack were counted as well.
    const int shows = provider->rewardedShows;
    TapOn(w->btnAD);
    EXPECT_EQ(provider->rewardedShows, shows);  // no advertisement
    ZunMsgTipWindow* tip = ZunMsgTipWindow::Instance();
    EXPECT_TRUE(tip->hasOpen);
    EXPECT_EQ(tip->txtTitle->text(), "Already max time");
    EXPECT_TRUE(w->hasOpen);
}

// An offline offer is used because closing it pays: a stray close would show in the balance as
// well as in the window's state.
TEST_F(Offer, TheEmptyAreaAndTheBackKeyNeitherCloseNorPay) {
    ADRewardWindow* w = Open(ADRewardType::Offline, 300);
    Seconds(0.4f);
    EXPECT_EQ(w->emptyClose(), nullptr);
    Tap(kEmptyArea);
    // The event is only queued here; the frames that follow deliver it.
    eng::PlatformEvent back;
    back.type = eng::PlatformEventType::Back;
    platform->Enqueue(back);
    Frames(2);
    Seconds(1);
    EXPECT_TRUE(w->hasOpen);
    EXPECT_DOUBLE_EQ(Coins(), kStartCoins);
    EXPECT_TRUE(Bursts().empty());
    // The offer is still there to be answered, and pays once.
    TapOn(w->btnClose);
    EXPECT_DOUBLE_EQ(Coins(), kStartCoins + 300);
}

// The flag is checked before any frame has run, so opening has to raise it at once. After the
// close it must be down within the tap's three frames, with no wait for an animation.
TEST_F(Offer, TheOfferBlocksTheCameraWhileOpen) {
    ADRewardWindow* w = Open(ADRewardType::FreeCoin, 10);
    EXPECT_TRUE(WindowMgr::Instance().IsTipOpen());
    Seconds(0.4f);
    TapOn(w->btnClose);
    EXPECT_FALSE(WindowMgr::Instance().IsTipOpen());
}

// Two ways for an ad to fail, tried on the same open offer. The first shows an ad that closes with
// no reward earned; the second never reaches the provider, so the count of shows stays at 1.
TEST_F(Offer, AnAdClosedEarlyOrNotReadyPaysNothingAndLeavesTheOfferOpen) {
    ADRewardWindow* w = Open(ADRewardType::FreeCoin, 40);
    Seconds(0.4f);
    TapOn(w->btnAD);
    EXPECT_EQ(provider->rewardedShows, 1);
    EXPECT_EQ(provider->lastPlacement, "FreeCoin");
    provider->EmitRewardClosed();  // closed before the reward
    Seconds(1);
    EXPECT_TRUE(w->hasOpen);
    EXPECT_DOUBLE_EQ(Coins(), kStartCoins);

    provider->rewardedReady = false;
    TapOn(w->btnAD);
    EXPECT_EQ(provider->rewardedShows, 1);
    ZunMsgTipWindow* tip = ZunMsgTipWindow::Instance();
    EXPECT_TRUE(tip->hasOpen);
    EXPECT_EQ(tip->txtTitle->text(), "No Ad Ready!");
    EXPECT_TRUE(w->hasOpen);
    EXPECT_DOUBLE_EQ(Coins(), kStartCoins);
}

TEST_F(Offer, WithAdsSwitchedOffTheButtonSaysNoAdReady) {
    // Set before Init runs again, so that the ad layer starts up with it. The setting sits on a
    // singleton that outlives the test, and the fixture's TearDown clears it.
    SDKBundle::Instance().SetProviderOverride("none");
    {
        eng::LogCapture quiet;  // the provider line
        ads->Init(SDKSettings{});
    }
    ADRewardWindow* w = Open(ADRewardType::Offline, 90);
    Seconds(0.4f);
    TapOn(w->btnAD);
    Seconds(1);
    ZunMsgTipWindow* tip = ZunMsgTipWindow::Instance();
    EXPECT_TRUE(tip->hasOpen);
    EXPECT_EQ(tip->txtTitle->text(), "No Ad Ready!");
    EXPECT_DOUBLE_EQ(Coins(), kStartCoins);
    EXPECT_TRUE(w->hasOpen);
}

// The ad pays double the second offer, 2 x 500, and nothing of the first offer's 7.
TEST_F(Offer, ASecondOfferWhileOpenReplacesWhatIsShownAndWhatIsPaid) {
    ADRewardWindow* w = Open(ADRewardType::FreeCoin, 7);
    Seconds(0.4f);
    Open(ADRewardType::Offline, 500);
    Frames(1);
    EXPECT_EQ(w->txtTitle->text(), "Offline Income");
    EXPECT_EQ(w->txtBtnDesc->text(), "COLLECT x2");
    EXPECT_EQ(w->txtReward->text(), "500");
    TapOn(w->btnAD);
    EarnReward();
    EXPECT_DOUBLE_EQ(Coins(), kStartCoins + 1000);
    EXPECT_FALSE(w->hasOpen);
}

// The reward belongs to the offer whose ad was started, not to what the window shows when the ad
// ends. The balance goes from 1000 to 1007 with the ad, then to 1507 with the close. The first
// payment must also leave the window open, or the offline earnings could not be collected.
TEST_F(Offer, AnOfferArrivingDuringAnAdGetsItsOwnAnswer) {
    ADRewardWindow* w = Open(ADRewardType::FreeCoin, 7);
    Seconds(0.4f);
    TapOn(w->btnAD);
    Open(ADRewardType::Offline, 500);  // the player comes back from elsewhere mid-ad
    EarnReward();
    // The watched ad pays the chest's coins; the offline offer waits for its own answer.
    EXPECT_DOUBLE_EQ(Coins(), kStartCoins + 7);
    ASSERT_TRUE(w->hasOpen);
    EXPECT_EQ(w->txtTitle->text(), "Offline Income");
    TapOn(w->btnClose);
    EXPECT_DOUBLE_EQ(Coins(), kStartCoins + 7 + 500);
    EXPECT_FALSE(w->hasOpen);
}

// The close pays the plain 200 straight away. The reward that follows must then add nothing,
// neither another 200 nor the doubled 400.
TEST_F(Offer, OfflineClosedWhileItsAdPlaysIsPaidOnce) {
    ADRewardWindow* w = Open(ADRewardType::Offline, 200);
    Seconds(0.4f);
    TapOn(w->btnAD);
    w->OnCloseClick();  // however the close comes while the ad still plays
    EarnReward();
    EXPECT_DOUBLE_EQ(Coins(), kStartCoins + 200);
}

// The fraction is dropped, so 7.9 gives 7, and results below one are raised to one. 1e300 and NaN
// have no int value and converting them is undefined in C++, so the limits must hold for them too:
// 15 and 1.
TEST_F(Offer, BurstCountIsTheAmountAsAWholeNumberFromOneToFifteen) {
    struct Case {
        double amount;
        int coins;
    };
    const Case cases[] = {{0, 1},   {0.5, 1}, {1, 1},    {7, 7},      {7.9, 7},
                          {15, 15}, {16, 15}, {1e6, 15}, {1e300, 15}, {NAN, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(ADRewardWindow::BurstCount(c.amount), c.coins) << c.amount;
}

}  // namespace
}  // namespace rewardtest
