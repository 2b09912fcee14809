#pragma once
// Finding where a player would tap. An interface control is drawn where its laid-out rectangle
// lands through the camera of its canvas: the interface camera for the windows, the world
// camera for the station panels that float in the scene. A world object (a station, a crate,
// a grave) takes taps on its box collider, drawn where the collider's centre lands through
// the world camera. Before a tap, WhyNotTappable tells whether the point really reaches the
// target: on screen, the target shown, and nothing drawn or standing in front of it. Screen
// points are pixels from the lower-left corner, as the engine's input reports them.
#include <string>
#include <vector>

#include <fmt/core.h>

#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ColliderPicker.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIRootTwoD.h"

namespace playthrough {

using eng::Vector2;
using eng::Vector3;

// The interface root's orthographic camera, or null before the root exists.
inline eng::Camera* InterfaceCamera() {
    UIRootTwoD* root = UIRootTwoD::Instance();
    eng::Transform* cam = root ? root->transform()->Find("UICamera") : nullptr;
    return cam ? cam->gameObject()->GetComponent<eng::Camera>() : nullptr;
}

// The camera that draws the current world (and picks its colliders).
inline eng::Camera* WorldCamera() {
    return eng::ColliderPicker::Instance().camera();
}

// Where the centre of `rt`'s rectangle is drawn by `camera`.
inline Vector2 RectCentreOn(const eng::RectTransform& rt, const eng::Camera& camera) {
    Vector3 corners[4];
    rt.GetWorldCorners(corners);
    const Vector3 s = camera.WorldToScreenPoint((corners[0] + corners[2]) * 0.5f);
    return {s.x, s.y};
}

// The camera that maps taps onto the canvas `target` lies on: the world camera for a canvas
// in the world (a station panel), the interface camera for the windows.
inline eng::Camera* CameraDrawing(const eng::Component& target) {
    eng::Canvas* canvas = target.gameObject()->GetComponentInParent<eng::Canvas>();
    return canvas ? canvas->eventCamera() : nullptr;
}

// Where an interface control is drawn: its rectangle's centre through its canvas's camera.
inline bool ControlPoint(const eng::Component* target, Vector2& out) {
    if (!target) return false;
    auto* rt = target->transform()->As<eng::RectTransform>();
    eng::Camera* camera = CameraDrawing(*target);
    if (!rt || !camera) return false;
    out = RectCentreOn(*rt, *camera);
    return true;
}

// Where a world object is drawn for taps: its collider's centre through the world camera.
inline bool ObjectPoint(const eng::GameObject* object, Vector2& out) {
    const eng::BoxCollider* box = object ? object->GetComponent<eng::BoxCollider>() : nullptr;
    eng::Camera* camera = WorldCamera();
    if (!box || !camera) return false;
    const Vector3 s = camera->WorldToScreenPoint(object->transform()->TransformPoint(box->center));
    if (s.z <= 0) return false;  // behind the camera
    out = {s.x, s.y};
    return true;
}

inline bool IsUnder(const eng::Transform* t, const eng::Transform* ancestor) {
    for (; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

inline std::string PathOf(const eng::Transform* t) {
    std::string path;
    for (; t; t = t->parent()) path = t->gameObject()->name() + (path.empty() ? "" : "/") + path;
    return path;
}

inline bool OnScreen(Vector2 p, Vector2 screen) {
    return p.x >= 0 && p.y >= 0 && p.x < screen.x && p.y < screen.y;
}

// Empty when a tap at `p` reaches the interface control `target` (the topmost graphic there
// is the control or one of its children); else what is wrong.
inline std::string WhyControlNotTappable(const eng::Component* target, Vector2 p, Vector2 screen) {
    if (!target) return "no such control";
    if (!target->gameObject()->activeInHierarchy())
        return "not shown: " + PathOf(target->transform());
    if (!OnScreen(p, screen))
        return fmt::format("off screen at ({}, {}): {}", p.x, p.y, PathOf(target->transform()));
    static std::vector<eng::RaycastResult> hits;
    const eng::RaycastResult top = eng::EventSystem::Instance().RaycastAll(p, hits);
    if (!top.graphic) return "nothing takes taps over " + PathOf(target->transform());
    if (!IsUnder(top.graphic->transform(), target->transform()))
        return "covered by " + PathOf(top.graphic->transform());
    return {};
}

// Empty when a tap at `p` reaches the world object `object`: no interface graphic over the
// point and its collider the nearest one there; else what is wrong.
inline std::string WhyObjectNotTappable(const eng::GameObject* object, Vector2 p, Vector2 screen) {
    if (!object) return "no such object";
    if (!object->activeInHierarchy()) return "not shown: " + PathOf(object->transform());
    if (!OnScreen(p, screen))
        return fmt::format("off screen at ({}, {}): {}", p.x, p.y, PathOf(object->transform()));
    static std::vector<eng::RaycastResult> hits;
    const eng::RaycastResult top = eng::EventSystem::Instance().RaycastAll(p, hits);
    if (top.graphic) return "the interface covers it: " + PathOf(top.graphic->transform());
    const eng::BoxCollider* picked = eng::ColliderPicker::Instance().Pick(p);
    if (!picked) return "no collider under " + PathOf(object->transform());
    if (picked->gameObject() != object)
        return "in front of " + PathOf(object->transform()) + ": " + PathOf(picked->transform());
    return {};
}

}  // namespace playthrough
