#pragma once
// The game's one door to advertising and analytics: show a rewarded advertisement for a
// reward type and call back once the reward is earned, show an interstitial (if the pacing
// allows), and log a named analytics event. No state of its own.
#include <string_view>

#include "framework/Singleton.h"
#include "model/ADRewardType.h"
#include "sdk/AdManager.h"

class ZunSDKMgr : public Singleton<ZunSDKMgr> {
public:
    // With no rewarded ad ready the tip "No Ad Ready!" shows and `doneCallback` is never
    // called; otherwise the ad is shown for the placement named after `type`.
    void ShowRewardAD(ADRewardType type, AdCallback doneCallback);
    void ShowInterAD();
    // One custom event named exactly `eventName`.
    void LogEvent(std::string_view eventName);
};
