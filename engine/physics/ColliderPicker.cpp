/*
 * Turns presses and releases of the primary pointer into calls on handlers attached to scene
 * objects. Process picks a collider on a press, remembers it in pressed_ and notifies its object
 * through Send. The release goes to that remembered collider, and a second Pick decides whether it
 * also counts as a button click.
 */
#include "engine/physics/ColliderPicker.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/EventSystem.h"

namespace eng {

namespace {
using Notify = void (IColliderPointerHandler::*)();

void Send(BoxCollider* c, Notify what) {
    GameObject* go = c->gameObject();
    // Tested before go is used on each pass, so the loop ends if a handler's call leaves this
    // reference null.
    const Ref<GameObject> keep(go);
    // By index, re-reading the count: a handler may add or remove components.
    for (int i = 1; keep && i < go->componentCount(); ++i) {
        Component* comp = go->GetComponentAt(i);
        auto* b = comp->As<Behaviour>();
        if (!b || !b->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<IColliderPointerHandler*>(comp)) (h->*what)();
    }
}
}  // namespace

ColliderPicker& ColliderPicker::Instance() {
    static ColliderPicker picker;
    return picker;
}

Camera* ColliderPicker::camera() const {
    Camera* c = camera_.Get();
    return c ? c : Camera::main();
}

BoxCollider* ColliderPicker::Pick(Vector2 screen) const {
    const Camera* cam = camera();
    if (!cam) return nullptr;
    const Ray ray = cam->ScreenPointToRay(screen);
    const float maxDistance = cam->farClipPlane;
    BoxCollider* best = nullptr;
    float bestDistance = maxDistance;
    // bestDistance also caps each ray: after a hit at 30, a box at 50 already fails in Raycast. At
    // equal distances the collider enabled first wins.
    for (BoxCollider* c : BoxCollider::all()) {
        const int layer = c->gameObject()->layer();
        // Layers outside 0 to 31 have no bit in the mask and skip this test, so they stay
        // pickable.
        if (layer >= 0 && layer < 32 && !(cam->cullingMask & (1 << layer))) continue;
        float d;
        if (c->Raycast(ray, bestDistance, d) && (!best || d < bestDistance)) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

void ColliderPicker::Process() {
    const Vector3 m = Input::mousePosition();
    const Vector2 p(m.x, m.y);
    EventSystem& es = EventSystem::Instance();
    if (Input::GetMouseButtonDown(0)) {
        pressed_ = nullptr;
        if (!es.IsPointerOverGameObject()) {
            if (BoxCollider* c = Pick(p)) {
                pressed_ = c;
                Send(c, &IColliderPointerHandler::OnColliderDown);
            }
        }
    }
    if (Input::GetMouseButtonUp(0)) {
        BoxCollider* c = pressed_.Get();
        // Cleared before the handlers run, so pressed() is already null for them.
        pressed_ = nullptr;
        if (c) {
            Send(c, &IColliderPointerHandler::OnColliderUp);
            if (c->isActiveAndEnabled() && !es.IsPointerOverGameObject() && Pick(p) == c)
                Send(c, &IColliderPointerHandler::OnColliderUpAsButton);
        }
    }
}

}  // namespace eng
