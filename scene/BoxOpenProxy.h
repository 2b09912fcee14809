#pragma once
// A crate the player taps open: the closed crate over a table point that became available
// during play ("Production_lock") and a new worker's grave ("Box_Cashier"). It pops in and out
// with a scale tween, opens once per Init, and leaves its removal to its owner through the
// recycle callback (the owner returns the object to the pool).
#include "engine/core/Behaviour.h"
#include "engine/core/Delegate.h"
#include "engine/tween/Tween.h"

class CheckClickProxy;

class BoxOpenProxy : public eng::Behaviour {
    ENG_OBJECT(BoxOpenProxy, eng::Behaviour)
public:
    using Action = eng::Delegate<void()>;

    // Stores both callbacks and makes the crate tappable again. On first use it adds its own
    // tap detector (type UpAsButton) with ClickCallback.
    void Init(const Action& clickAction, const Action& recycleAction);
    // Stops the running tween; showing: scale 0 tweened to 1 in 0.25 s, hiding: scale 1
    // tweened to 0 in 0.25 s; `action` (if any) runs when the tween ends.
    void Show(bool show, const Action& action = {});
    // The tap: only while `canClick`: canClick = false, clickAction, the effect "RoundSmoke"
    // for 1 s at the crate's position with scale 0.8, then Recycle(). Later taps do nothing.
    void ClickCallback();
    // Calls recycleAction (the owner takes the crate back to the pool), then forgets both
    // callbacks. Safe to call twice.
    void Recycle();

    bool canClick = false;
    Action clickAction;
    Action recycleAction;
    CheckClickProxy* CheckClick = nullptr;
    eng::Tween tweener;
};
