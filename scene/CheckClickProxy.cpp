#include "scene/CheckClickProxy.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

void CheckClickProxy::SetData(const Action& _action, CheckClickType _type) {
    action.Add(_action);
    type = _type;
}

void CheckClickProxy::ClearData(const Action& _action) {
    action.Remove(_action);
}

void CheckClickProxy::OnColliderDown() {
    if (type == CheckClickType::Down) Fire();
}

void CheckClickProxy::OnColliderUp() {
    if (type == CheckClickType::Up) Fire();
}

void CheckClickProxy::OnColliderUpAsButton() {
    if (type == CheckClickType::UpAsButton) Fire();
}

void CheckClickProxy::Fire() {
    // The collider dispatch already drops presses on the interface; a release of the first
    // touch over a window must not reach the scene either.
    if (eng::Input::touchCount() > 0 &&
        eng::EventSystem::Instance().IsPointerOverGameObject(eng::Input::GetTouch(0).fingerId)) {
        return;
    }
    action.Invoke();
}
