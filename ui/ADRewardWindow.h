#pragma once
// The reward offer window: free coins, the speed boost and the offline earnings, claimed by
// watching a rewarded advertisement (offline earnings also plainly). The reward-window work
// fills it in; until then opening it shows nothing.
#include "model/ADRewardType.h"

class ADRewardWindow {
public:
    static constexpr const char* kWindowName = "ADRewardWindow";

    // The window; never null.
    static ADRewardWindow* Instance();

    // Opens the offer of `type` for `reward` coins (coin offers). Does nothing yet.
    void OpenWindow(ADRewardType type, double reward = 0) {
        (void)type;
        (void)reward;
    }
};
