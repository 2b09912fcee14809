#pragma once
// Simulated advertisements for desktop builds and headless runs: each kind becomes ready
// after a short load; a rewarded ad shows for a few seconds, then the reward is earned and
// the ad closes; an interstitial shows for a few seconds and closes. Either can be closed
// early (the overlay's close button), a rewarded one then without its reward. After every
// show the next ad of that kind loads again. All times are real seconds.
#include <string>

#include "sdk/AdProvider.h"

class DemoAdProvider : public AdProvider {
public:
    static constexpr float kLoadSeconds = 2;
    static constexpr float kRewardedSeconds = 5;
    static constexpr float kInterstitialSeconds = 3;

    enum class Showing { None, Rewarded, Interstitial };

    const char* Name() const override { return "demo"; }
    void Update(float unscaledDeltaTime) override;
    bool IsRewardedReady() const override;
    bool IsInterstitialReady() const override;
    void ShowRewarded(std::string_view placement) override;
    void ShowInterstitial() override;

    // Closes the ad on screen before its time: a rewarded ad closes without the reward.
    void CloseEarly();

    // What is on screen, for the overlay that draws it.
    Showing showing() const { return showing_; }
    float secondsLeft() const { return showLeft_; }
    const std::string& placement() const { return placement_; }

private:
    void EndShow(bool earned);

    float rewardedLoadLeft_ = kLoadSeconds;
    float interstitialLoadLeft_ = kLoadSeconds;
    Showing showing_ = Showing::None;
    float showLeft_ = 0;
    std::string placement_;
};
