#pragma once
// The provider of a build without advertisements: nothing is ever ready, a rewarded show
// fails at once, an interstitial never shows.
#include "sdk/AdProvider.h"

class NoAdProvider : public AdProvider {
public:
    const char* Name() const override { return "none"; }
    bool IsRewardedReady() const override { return false; }
    bool IsInterstitialReady() const override { return false; }
    void ShowRewarded(std::string_view placement) override;
    void ShowInterstitial() override {}
};
