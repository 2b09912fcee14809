#pragma once
// The advertising SDK as the ad layer sees it: a readiness test for rewarded and
// interstitial advertisements, show operations for both, and the events they raise (reward
// earned, failed to show, rewarded closed, interstitial closed). Events are delivered to the
// listener on the main thread, from Update or from a show call itself.
// Implementations: DemoAdProvider (simulated ads), NoAdProvider (never ready),
// ScriptedAdProvider (tests decide everything).
#include <string_view>

class AdProviderListener {
public:
    virtual void OnRewardEarned() = 0;
    virtual void OnRewardFailedToShow() = 0;
    virtual void OnRewardClosed() = 0;
    virtual void OnInterstitialClosed() = 0;

protected:
    ~AdProviderListener() = default;
};

class AdProvider {
public:
    virtual ~AdProvider() = default;

    // The provider's name as the settings and the command line spell it ("demo", "none").
    virtual const char* Name() const = 0;
    // `listener` (not owned, may be null) receives the events from now on.
    void SetListener(AdProviderListener* listener) { listener_ = listener; }

    // Advances loading and showing by `unscaledDeltaTime` real seconds (once per frame).
    virtual void Update(float unscaledDeltaTime) { (void)unscaledDeltaTime; }
    virtual bool IsRewardedReady() const = 0;
    virtual bool IsInterstitialReady() const = 0;
    // Shows a rewarded advertisement for `placement`. When none can be shown the provider
    // raises OnRewardFailedToShow.
    virtual void ShowRewarded(std::string_view placement) = 0;
    // Shows an interstitial; does nothing when none is loaded.
    virtual void ShowInterstitial() = 0;

protected:
    AdProviderListener* listener_ = nullptr;
};
