#pragma once
// The full-screen transition between two worlds: the cover closes over the scene, the action
// (the world change) runs while the scene is hidden, and the cover opens on the new scene.
// The cover is the animator on "Root/worldMask" (triggers "Close" and "Open"; one cover or
// uncover lasts the length of its clip "worldMaskUI_appear"); a full-screen catcher under it
// swallows taps for the whole transition. Opened only through OpenWindow(action); the action
// runs exactly once per opening, on game time.
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "ui/BaseWindowWrapper.h"

namespace eng {
class Animator;
}

class WorldMaskWindow : public BaseWindowWrapper<WorldMaskWindow> {
    ENG_OBJECT(WorldMaskWindow, BaseWindowWrapper<WorldMaskWindow>)
public:
    using Action = eng::Delegate<void()>;

    // Sets the action and opens the window. While a transition is running the call is
    // ignored (logged): the running one carries its own action, and a second one kept until
    // a later opening would run at the wrong time.
    void OpenWindow(Action _action);

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void InitMsg() override {}
    void ClearMsg() override {}

    // Cover, action, uncover, close; waits on game time.
    eng::Routine DelayShowMask();

    eng::Animator* animFarmMask = nullptr;
    float animMaskTime = 1.5f;
    Action action;
    eng::RoutineHandle coDelayShowMask;
};
