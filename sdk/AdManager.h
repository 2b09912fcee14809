#pragma once
// The ad layer: drives one AdProvider, shows rewarded advertisements with the caller's
// callbacks, paces interstitials, counts completed rewarded ads ("PLAYER_AD_COUNT") and
// shown interstitials ("PLAYER_INTERSTITIAL_AD_COUNT"), and records the ad events through
// SDKBundle. A scene singleton: created on first use, it reads "SDKBundle/Settings" and
// starts the provider they (or "--ads") name. Per frame it advances the provider, the
// interstitial interval, the 5-second throttle of the not-loaded events and the 0.1 s delay
// between an earned reward and the done callback (all in real time).
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Delegate.h"
#include "framework/SingletonMonoBehavior.h"
#include "sdk/AdProvider.h"
#include "sdk/SDKSettings.h"

using AdCallback = eng::Delegate<void()>;

class AdManager : public SingletonMonoBehavior<AdManager>, public AdProviderListener {
    ENG_OBJECT(AdManager, SingletonMonoBehavior<AdManager>)
public:
    static constexpr const char* kRewardCountKey = "PLAYER_AD_COUNT";
    static constexpr const char* kInterstitialCountKey = "PLAYER_INTERSTITIAL_AD_COUNT";
    static constexpr float kNotLoadThrottle = 5;    // seconds between two not-loaded records
    static constexpr float delayRewardTime = 0.1f;  // seconds from reward to done callback

    // Applies `settings` (the provider override of SDKBundle wins over settings.provider),
    // loads the counters and makes the first interstitial due.
    void Init(const SDKSettings& settings);
    // Replaces the provider (tests, tools); the pacing and counters stay.
    void SetProvider(std::unique_ptr<AdProvider> provider);
    AdProvider* provider() const { return provider_.get(); }

    bool IsRewardADReady() const;
    // Records the click; shows the ad when one is ready, keeping `done` (called once, 0.1 s
    // after the reward) and `failed` (called if the ad fails to show). When none is ready
    // only the throttled not-loaded events are recorded and nothing is called.
    void ShowRewardAD(std::string_view placement, AdCallback done, AdCallback failed = {});
    // Shows an interstitial if the interval has passed and one is loaded; counted and saved.
    void ShowInterstitialAD();

    // One frame of `unscaledDeltaTime` real seconds (Update calls it).
    void Tick(float unscaledDeltaTime);

    // Provider events.
    void OnRewardEarned() override;
    void OnRewardFailedToShow() override;
    void OnRewardClosed() override;
    void OnInterstitialClosed() override;

    float interval() const { return interval_; }
    float curInterTime = 0;
    bool isReadyInterTime = false;
    std::string AdName;
    int RewardAdCount = 0;
    int InterstitialAdCount = 0;
    bool IsPlayingAD = false;

protected:
    void Awake() override;
    void Update() override;

private:
    void Record(std::string_view a, std::string_view b = {}, std::string_view c = {});
    void EnsureInit();

    std::unique_ptr<AdProvider> provider_;
    bool initialised_ = false;
    float interval_ = 60;
    AdCallback rewardDoneCallBack;
    AdCallback rewardFailedCallBack;
    AdCallback pendingDone_;      // done callback waiting for its delay
    float pendingDoneLeft_ = -1;  // seconds until pendingDone_ runs; < 0 when none waits
    float rewardNotLoadLeft_ = 0;
    float interNotLoadLeft_ = 0;
    std::string eventName_;
};
