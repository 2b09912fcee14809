#pragma once
// The tap detector of a scene object: a behaviour on an object with a BoxCollider that calls
// its callbacks when the collider is pressed, released, or released where it was pressed,
// according to `type`. Taps that land on a window never fire it: if a touch is active and the
// first touch is over an interface element, nothing happens. Used by the world ground, the
// stations and the crates.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/physics/ColliderPicker.h"
#include "scene/CheckClickType.h"

class CheckClickProxy : public eng::Behaviour, public eng::IColliderPointerHandler {
    ENG_OBJECT(CheckClickProxy, eng::Behaviour)
public:
    using Action = eng::Delegate<void()>;

    // Adds `action` to the callbacks (an equal one already there is not added twice) and sets
    // the release type for all of them.
    void SetData(const Action& action, CheckClickType type = CheckClickType::UpAsButton);
    // Removes `action`; an action that is not there is ignored.
    void ClearData(const Action& action);

    void OnColliderDown() override;
    void OnColliderUp() override;
    void OnColliderUpAsButton() override;

    eng::Event<> action;
    CheckClickType type = CheckClickType::UpAsButton;

private:
    // Calls every callback unless the first touch is over the interface.
    void Fire();
};
