#pragma once
// Simulated advertisements for desktop builds and headless runs: each kind becomes ready
// after a short load; a shown ad counts down for a few seconds. Once the countdown is over a
// rewarded ad has earned its reward, which is handed out when the ad is closed; closing it
// before the end (the overlay's skip button) gives nothing. After every show the next ad of
// that kind loads again. All times are real seconds.
//
// Who sees the ad: the interface installs a screen (SetScreen) that draws a full-screen
// overlay and calls Close when the player presses its close button; the ad then waits for
// that press after its countdown, as a real one waits on its end card. Without a screen
// nobody could press anything, so an ad ends by itself when its countdown is over.
#include <string>

#include "sdk/AdProvider.h"

class DemoAdProvider : public AdProvider {
public:
    static constexpr float kLoadSeconds = 2;
    static constexpr float kRewardedSeconds = 5;
    static constexpr float kInterstitialSeconds = 3;

    enum class Showing { None, Rewarded, Interstitial };

    // Called when an ad starts to show; null removes the screen. One per process.
    using Screen = void (*)();
    static void SetScreen(Screen screen) { screen_ = screen; }
    static bool HasScreen() { return screen_ != nullptr; }

    const char* Name() const override { return "demo"; }
    void Update(float unscaledDeltaTime) override;
    bool IsRewardedReady() const override;
    bool IsInterstitialReady() const override;
    void ShowRewarded(std::string_view placement) override;
    void ShowInterstitial() override;

    // The overlay's close: after the countdown a rewarded ad pays, before it nothing does.
    void Close();
    // Closes the ad on screen before its time: a rewarded ad closes without the reward.
    void CloseEarly();

    // What is on screen, for the overlay that draws it.
    Showing showing() const { return showing_; }
    float secondsLeft() const { return showLeft_; }
    // The countdown of the ad on screen is over (it waits for its close).
    bool countdownDone() const { return showing_ != Showing::None && showLeft_ <= 0; }
    const std::string& placement() const { return placement_; }

private:
    void Begin(Showing what, float seconds);
    void EndShow(bool earned);

    static inline Screen screen_ = nullptr;
    float rewardedLoadLeft_ = kLoadSeconds;
    float interstitialLoadLeft_ = kLoadSeconds;
    Showing showing_ = Showing::None;
    float showLeft_ = 0;
    std::string placement_;
};
