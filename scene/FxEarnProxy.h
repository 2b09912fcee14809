#pragma once
// The floating income text over a worker who has just been paid: a pooled "Particle/FxEarn"
// object with a world-space label "Canvas/Root/Text" and its currency icon
// "Canvas/Root/Text/Image". It shows for `waitTime` seconds of game time, then goes back to
// the pool and tells its owner through `action`. The label is rewritten only when the shown
// value changes.
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Delegate.h"

namespace eng {
class Text;
class Image;
}  // namespace eng

class FxEarnProxy : public eng::Behaviour {
    ENG_OBJECT(FxEarnProxy, eng::Behaviour)
public:
    using RecycleAction = eng::Delegate<void(FxEarnProxy*)>;

    // Stores the recycle callback; on the first call also finds the label and the icon
    // (missing ones are skipped when written).
    void Init(const RecycleAction& action);
    // Shows `gain` in the rounded big-number form, followed by "<size=40>x{0}</size>" with
    // `mul` truncated when `mul` > 1; sets the icon `iconStr` of the atlas "UI" unless the
    // current sprite's name already contains it; restarts the countdown and shows the object.
    void Use(double gain, std::string_view iconStr, float mul = 1);
    // Back to the pool, under the pool root.
    void Recycle();

    eng::Text* txtEarn = nullptr;
    eng::Image* imgIcon = nullptr;
    bool canUse = true;
    double lastShow = 0;
    float curTime = 0;
    float waitTime = 2;
    RecycleAction action;

protected:
    // While shown: counts game time; at waitTime: canUse, Recycle(), then action(this).
    void Update() override;

private:
    bool found_ = false;
    std::string text_;  // reused label text: a delivery allocates nothing once warm
};
