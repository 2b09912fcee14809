/*
 * Drives the ad manager through a provider whose events the tests raise by hand, and moves time on
 * with Play or Tick. A rewarded ad goes from the click event to the show, then to the reward,
 * which is counted and saved at once, while the done callback follows after a short delay.
 * Interstitials run on the same manager and share its timing, so a rewarded ad holds them back
 * too. StartAds begins a new run over the values already saved.
 */
#include <gtest/gtest.h>

#include <limits>

#include "sdk/DemoAdProvider.h"
#include "tests/sdk/SdkFixture.h"

namespace {

using sdktest::CallCounter;
using sdktest::SdkFixture;
using RewardedAds = SdkFixture;
using Interstitials = SdkFixture;

TEST_F(RewardedAds, WatchedToTheEndCallsDoneOnceAboutATenthOfASecondAfterTheReward) {
    provider->rewardedReady = true;
    CallCounter done;
    ads->ShowRewardAD("IncomeBoost", done.cb());
    EXPECT_TRUE(ads->IsPlayingAD);
    EXPECT_EQ(provider->rewardedShows, 1);
    EXPECT_EQ(provider->lastPlacement, "IncomeBoost");
    EXPECT_EQ(events.names, (std::vector<std::string>{
                                "ad_IncomeBoost_Reward_BtnClick", "ad_IncomeBoost_Reward_Showed",
                                "ad_aa_Reward_Showed:ad_IncomeBoost_Reward_Showed"}));
    provider->EmitRewardEarned();
    // The event and the saved count come with the reward itself; only the callback waits.
    EXPECT_EQ(events.Count("ad_IncomeBoost_Reward_Done"), 1);
    EXPECT_EQ(LocalSave::GetInt("PLAYER_AD_COUNT"), 1);
    // 0.08 s is still short of the tenth of a second; the next 0.04 s bring it to 0.12.
    Play(0.08f);
    EXPECT_EQ(done.calls, 0);
    Play(0.04f);
    EXPECT_EQ(done.calls, 1);
    // Closing after the callback has run ends the ad but must not call done again.
    provider->EmitRewardClosed();
    EXPECT_FALSE(ads->IsPlayingAD);
    Play(1.0f);
    EXPECT_EQ(done.calls, 1);
}

TEST_F(RewardedAds, RewardsOwnFrameDoesNotCountTowardsTheDelayOfDone) {
    // The provider raises the reward inside a long frame of the ad layer: the done callback
    // still waits a tenth of a second of the frames that follow.
    auto demo = std::make_unique<DemoAdProvider>();
    // From here the demo provider raises the events from within Tick, so this test makes no Emit
    // calls.
    ads->SetProvider(std::move(demo));
    ads->Tick(DemoAdProvider::kLoadSeconds);
    ASSERT_TRUE(ads->IsRewardADReady());
    CallCounter done;
    ads->ShowRewardAD("IncomeBoost", done.cb());
    // Stops right after the frame that brought the reward. The limit of 100 frames, 25 s in all,
    // keeps a reward that never comes from hanging the test.
    for (int i = 0; i < 100 && events.Count("ad_IncomeBoost_Reward_Done") == 0; ++i)
        ads->Tick(0.25f);
    ASSERT_EQ(events.Count("ad_IncomeBoost_Reward_Done"), 1);
    // The reward's frame lasted 0.25 s, more than the whole delay, so counting it would already
    // have called done. The frames after it add up to 0.05 and then 0.11.
    EXPECT_EQ(done.calls, 0);
    ads->Tick(0.05f);
    EXPECT_EQ(done.calls, 0);
    ads->Tick(0.06f);
    EXPECT_EQ(done.calls, 1);
}

TEST_F(RewardedAds, RepeatedRewardEventStillCallsDoneOnce) {
    // Some advertising SDKs report the reward twice for one ad.
    provider->rewardedReady = true;
    CallCounter done;
    ads->ShowRewardAD("FreeCoin", done.cb());
    provider->EmitRewardEarned();
    Play(0.04f);
    // The repeat arrives 0.04 s after the first reward, while done is still pending, and must not
    // queue a second call.
    provider->EmitRewardEarned();
    Play(0.5f);
    EXPECT_EQ(done.calls, 1);
}

TEST_F(RewardedAds, ClosedEarlyCallsNothing) {
    provider->rewardedReady = true;
    CallCounter done;
    ads->ShowRewardAD("SpeedBoost", done.cb());
    // Closing without an earned reward ends the ad with no callback and no count.
    provider->EmitRewardClosed();
    Play(1.0f);
    EXPECT_EQ(done.calls, 0);
    EXPECT_FALSE(ads->IsPlayingAD);
    EXPECT_EQ(LocalSave::GetInt("PLAYER_AD_COUNT"), 0);
}

TEST_F(RewardedAds, FailedToShowRecordsItCallsTheFailedCallbackOnlyAndEndsTheAd) {
    provider->rewardedReady = true;
    CallCounter done, failed;
    ads->ShowRewardAD("FreeCoin", done.cb(), failed.cb());
    // No close event follows, so the failure itself has to clear IsPlayingAD.
    provider->EmitRewardFailedToShow();
    Play(1.0f);
    EXPECT_EQ(events.Count("ad_FreeCoin_Reward_FailedShow"), 1);
    EXPECT_EQ(failed.calls, 1);
    EXPECT_EQ(done.calls, 0);
    EXPECT_FALSE(ads->IsPlayingAD);
}

TEST_F(RewardedAds, NotLoadedIsRecordedAtMostOncePerFiveSeconds) {
    CallCounter done;
    ads->ShowRewardAD("Offline", done.cb());
    ads->ShowRewardAD("Offline", done.cb());
    // Each click is recorded, even when no ad can be shown; only the not-loaded events are
    // limited.
    EXPECT_EQ(events.Count("ad_Offline_Reward_BtnClick"), 2);
    EXPECT_EQ(events.Count("ad_Total_Reward_Not_Load"), 1);
    EXPECT_EQ(events.Count("ad_Offline_Reward_Not_Load"), 1);
    // The attempt at 4.9 s is too early to be recorded and does not restart the five seconds: the
    // one at 5.1 s, only 0.2 s later, is recorded again.
    Play(4.9f);
    ads->ShowRewardAD("Offline", done.cb());
    EXPECT_EQ(events.Count("ad_Total_Reward_Not_Load"), 1);
    Play(0.2f);
    ads->ShowRewardAD("Offline", done.cb());
    EXPECT_EQ(events.Count("ad_Total_Reward_Not_Load"), 2);
    EXPECT_EQ(provider->rewardedShows, 0);
    EXPECT_EQ(done.calls, 0);
}

TEST_F(RewardedAds, CountersSurviveARestart) {
    provider->rewardedReady = true;
    provider->interstitialReady = true;
    CallCounter done;
    ads->ShowRewardAD("IncomeBoost", done.cb());
    provider->EmitRewardEarned();
    ads->ShowRewardAD("IncomeBoost", done.cb());
    provider->EmitRewardEarned();
    StartAds();
    provider->interstitialReady = true;
    // The first opportunity of a run is due at once, so no time has to pass here.
    ads->ShowInterstitialAD();
    // Another start makes the counters below come from the saved values, not from what the last
    // run held in memory.
    StartAds();
    EXPECT_EQ(ads->RewardAdCount, 2);
    EXPECT_EQ(ads->InterstitialAdCount, 1);
    EXPECT_EQ(LocalSave::GetInt("PLAYER_INTERSTITIAL_AD_COUNT"), 1);
}

TEST_F(RewardedAds, CountersAtTheLargestSavedValueStayThere) {
    // Saved before StartAds so that the new run picks the values up. One more ad would overflow a
    // signed int, so the counters have to stop at the maximum.
    LocalSave::SetInt("PLAYER_AD_COUNT", std::numeric_limits<int>::max());
    LocalSave::SetInt("PLAYER_INTERSTITIAL_AD_COUNT", std::numeric_limits<int>::max());
    StartAds();
    provider->rewardedReady = true;
    provider->interstitialReady = true;
    CallCounter done;
    ads->ShowRewardAD("IncomeBoost", done.cb());
    provider->EmitRewardEarned();
    ads->ShowInterstitialAD();
    EXPECT_EQ(LocalSave::GetInt("PLAYER_AD_COUNT"), std::numeric_limits<int>::max());
    EXPECT_EQ(LocalSave::GetInt("PLAYER_INTERSTITIAL_AD_COUNT"), std::numeric_limits<int>::max());
}

TEST_F(Interstitials, FirstOpportunityOfARunShowsThenNotAgainWithinTheInterval) {
    provider->interstitialReady = true;
    ads->ShowInterstitialAD();
    EXPECT_EQ(provider->interstitialShows, 1);
    EXPECT_TRUE(ads->IsPlayingAD);
    provider->EmitInterstitialClosed();
    EXPECT_FALSE(ads->IsPlayingAD);
    // Refused at 29.9 s and shown at 30.1 s, so the interval is 30 s, and a refused attempt does
    // not start it afresh.
    Play(29.9f, 0.1f);
    ads->ShowInterstitialAD();
    EXPECT_EQ(provider->interstitialShows, 1);
    Play(0.2f, 0.1f);
    ads->ShowInterstitialAD();
    EXPECT_EQ(provider->interstitialShows, 2);
    EXPECT_EQ(LocalSave::GetInt("PLAYER_INTERSTITIAL_AD_COUNT"), 2);
}

TEST_F(Interstitials, NoneRightAfterARewardedAd) {
    provider->rewardedReady = true;
    provider->interstitialReady = true;
    CallCounter done;
    ads->ShowRewardAD("IncomeBoost", done.cb());
    provider->EmitRewardEarned();
    provider->EmitRewardClosed();
    // A fresh run would show its first interstitial at once; the rewarded ad takes that turn away
    // and the full interval has to pass, here 30.2 s in all.
    Play(0.2f);
    ads->ShowInterstitialAD();
    EXPECT_EQ(provider->interstitialShows, 0);
    Play(30.0f, 0.1f);
    ads->ShowInterstitialAD();
    EXPECT_EQ(provider->interstitialShows, 1);
}

TEST_F(Interstitials, NotLoadedStaysDueAndIsRecordedAtMostOncePerFiveSeconds) {
    ads->ShowInterstitialAD();
    ads->ShowInterstitialAD();
    EXPECT_EQ(events.Count("ad_Total_Interstitial_Not_Load"), 1);
    // A miss does not use up the turn. The ad is shown 5.1 s later, long before a new interval of
    // 30 s could have ended.
    EXPECT_TRUE(ads->isReadyInterTime);
    Play(5.1f, 0.1f);
    provider->interstitialReady = true;
    ads->ShowInterstitialAD();
    EXPECT_EQ(provider->interstitialShows, 1);
    EXPECT_EQ(events.Count("ad_Total_Interstitial_Not_Load"), 1);
}

}  // namespace
