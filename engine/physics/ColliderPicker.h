#pragma once
// Pointer notifications for scene objects with colliders (the game's tap detectors). Once per
// frame, in the pointer phase after the EventSystem, the primary pointer's ray from the
// picking camera (Camera::main() unless one is set) selects the nearest enabled BoxCollider
// on a layer the camera sees, and the behaviours on that collider's object that implement
// IColliderPointerHandler hear:
//   OnColliderDown          the frame the pointer goes down over the collider;
//   OnColliderUp            the frame the pointer that pressed it comes up (wherever it is);
//   OnColliderUpAsButton    that same frame, when the pointer is still over the same collider.
// A press that lands on the interface (EventSystem::IsPointerOverGameObject) never reaches the
// scene, and a release over the interface is no UpAsButton.
#include "engine/camera/Camera.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/BoxCollider.h"

namespace eng {

class IColliderPointerHandler {
public:
    virtual ~IColliderPointerHandler() = default;
    virtual void OnColliderDown() {}
    virtual void OnColliderUp() {}
    virtual void OnColliderUpAsButton() {}
};

class ColliderPicker {
public:
    static ColliderPicker& Instance();

    // The camera whose view picks (null: Camera::main()).
    void SetCamera(Camera* camera) { camera_ = camera; }
    Camera* camera() const;

    // The frame's collider dispatch (after EventSystem::Process).
    void Process();
    // The nearest collider under a screen point, or null.
    BoxCollider* Pick(Vector2 screenPosition) const;
    // The collider pressed by the primary pointer, or null.
    BoxCollider* pressed() const { return pressed_.Get(); }
    void Reset() { pressed_ = nullptr; }

private:
    Ref<Camera> camera_;
    Ref<BoxCollider> pressed_;
};

}  // namespace eng
