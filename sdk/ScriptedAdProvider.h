#pragma once
// A provider whose readiness and events are set by a test: it records what was shown and
// raises an event only when told to.
#include <string>

#include "sdk/AdProvider.h"

class ScriptedAdProvider : public AdProvider {
public:
    const char* Name() const override { return "scripted"; }
    bool IsRewardedReady() const override { return rewardedReady; }
    bool IsInterstitialReady() const override { return interstitialReady; }
    void ShowRewarded(std::string_view placement) override;
    void ShowInterstitial() override { ++interstitialShows; }

    void EmitRewardEarned();
    void EmitRewardFailedToShow();
    void EmitRewardClosed();
    void EmitInterstitialClosed();

    bool rewardedReady = false;
    bool interstitialReady = false;
    int rewardedShows = 0;
    int interstitialShows = 0;
    std::string lastPlacement;
};
