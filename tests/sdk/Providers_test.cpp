/*
 * Drives the ad providers with hand-fed time and checks which listener calls come out, and in what
 * order. Listener turns each callback into a text, so a test can compare the whole sequence at
 * once. The demo provider goes from loading to ready to showing and then loads again, moved on by
 * the updates that Play sends. The no-ad provider runs through the same interface and stays
 * unready however long it is updated.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/DemoAdProvider.h"
#include "sdk/NoAdProvider.h"

namespace {

struct Listener : AdProviderListener {
    std::vector<std::string> log;
    void OnRewardEarned() override { log.push_back("earned"); }
    void OnRewardFailedToShow() override { log.push_back("failed"); }
    void OnRewardClosed() override { log.push_back("closed"); }
    void OnInterstitialClosed() override { log.push_back("interstitial closed"); }
};

// Time moves in steps of 0.1, rounded up to a whole step: 0.55 seconds plays six steps. The small
// tolerance keeps rounding error in the running sum from adding a step, so 1 second is ten updates
// and not eleven.
void Play(AdProvider& p, float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += 0.1f) p.Update(0.1f);
}

TEST(DemoAdProvider, BecomesReadyAfterAShortLoad) {
    DemoAdProvider demo;
    EXPECT_FALSE(demo.IsRewardedReady());
    EXPECT_FALSE(demo.IsInterstitialReady());
    Play(demo, DemoAdProvider::kLoadSeconds);
    EXPECT_TRUE(demo.IsRewardedReady());
    EXPECT_TRUE(demo.IsInterstitialReady());
}

TEST(DemoAdProvider, RewardedAdShowsForAFewSecondsThenEarnsAndCloses) {
    DemoAdProvider demo;
    Listener l;
    demo.SetListener(&l);
    Play(demo, DemoAdProvider::kLoadSeconds);
    demo.ShowRewarded("FreeCoin");
    EXPECT_EQ(demo.showing(), DemoAdProvider::Showing::Rewarded);
    EXPECT_EQ(demo.placement(), "FreeCoin");
    EXPECT_FALSE(demo.IsRewardedReady());
    // Stopping half a second short shows that nothing is reported early. The next 0.6 seconds
    // carry the ad about a tenth of a second past its end.
    Play(demo, DemoAdProvider::kRewardedSeconds - 0.5f);
    EXPECT_TRUE(l.log.empty());
    Play(demo, 0.6f);
    EXPECT_EQ(l.log, (std::vector<std::string>{"earned", "closed"}));
    EXPECT_FALSE(demo.IsRewardedReady());  // the next one loads
    Play(demo, DemoAdProvider::kLoadSeconds);
    EXPECT_TRUE(demo.IsRewardedReady());
}

TEST(DemoAdProvider, ClosingEarlyGivesNoReward) {
    DemoAdProvider demo;
    Listener l;
    demo.SetListener(&l);
    Play(demo, DemoAdProvider::kLoadSeconds);
    demo.ShowRewarded("SpeedBoost");
    Play(demo, 1);
    demo.CloseEarly();
    // An early close reports "closed" without "earned", so a listener cannot take the close alone
    // as a reward.
    EXPECT_EQ(l.log, std::vector<std::string>{"closed"});
    demo.ShowRewarded("SpeedBoost");  // still loading the next one
    // A refused show reports only "failed", with no "closed" after it.
    EXPECT_EQ(l.log, (std::vector<std::string>{"closed", "failed"}));
}

TEST(DemoAdProvider, InterstitialShowsAndClosesByItself) {
    DemoAdProvider demo;
    Listener l;
    demo.SetListener(&l);
    demo.ShowInterstitial();  // not loaded: nothing
    EXPECT_EQ(demo.showing(), DemoAdProvider::Showing::None);
    Play(demo, DemoAdProvider::kLoadSeconds);
    demo.ShowInterstitial();
    EXPECT_EQ(demo.showing(), DemoAdProvider::Showing::Interstitial);
    Play(demo, DemoAdProvider::kInterstitialSeconds + 0.1f);
    EXPECT_EQ(l.log, std::vector<std::string>{"interstitial closed"});
}

TEST(NoAdProvider, IsNeverReadyAndFailsEveryRewardedShow) {
    NoAdProvider none;
    Listener l;
    none.SetListener(&l);
    Play(none, 100);
    EXPECT_FALSE(none.IsRewardedReady());
    EXPECT_FALSE(none.IsInterstitialReady());
    none.ShowRewarded("FreeCoin");
    none.ShowInterstitial();
    // The single entry comes from the rewarded request. The interstitial request is dropped
    // without any callback.
    EXPECT_EQ(l.log, std::vector<std::string>{"failed"});
}

}  // namespace
