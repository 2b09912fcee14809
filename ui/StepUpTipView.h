#pragma once
// A pop-up badge over a station panel ("new profit step", "new grill model"): it grows in
// over 0.25 s, stays for hideTime seconds and shrinks away over 0.25 s. Showing it again at
// any point starts over from scale 0. Driven by the panel's per-frame update.
#include "engine/tween/Tween.h"

namespace eng {
class GameObject;
}

class StepUpTipView {
public:
    static constexpr float kTweenTime = 0.25f;

    // Hides the badge.
    explicit StepUpTipView(eng::GameObject* itemGO);
    ~StepUpTipView();
    StepUpTipView(const StepUpTipView&) = delete;
    StepUpTipView& operator=(const StepUpTipView&) = delete;

    // Pops the badge in from scale 0.
    void Show();
    // Counts the badge's time on screen once it has grown in; then shrinks and hides it.
    void OnUpdate();

    eng::GameObject* ItemGO = nullptr;
    eng::Tween tweener;
    float curTime = 0;
    float hideTime = 1;

private:
    void GrownIn();
    void ShrunkAway();
};
