#pragma once
// Null-safe helpers shared by views and windows: visibility that changes only when it
// differs (no repeated enable callbacks), adding a behaviour only when it is missing, and
// component lookup by child path. Missing objects make them do nothing, without a log.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

class Util {
public:
    // Shows or hides `go`; does nothing when it already is in that state or is null.
    static void SetExpandActive(eng::GameObject* go, bool isActive) {
        if (go && go->activeSelf() != isActive) go->SetActive(isActive);
    }

    // The T on `go`, added first when it has none; null when `go` is null.
    template <class T>
    static T* AddMissingComponent(eng::GameObject* go) {
        if (!go) return nullptr;
        if (T* t = go->GetComponent<T>()) return t;
        return go->AddComponent<T>();
    }
    // The same on the object of `_comp`.
    template <class T>
    static T* AddMissingComponent(eng::Component* _comp) {
        return _comp ? AddMissingComponent<T>(_comp->gameObject()) : nullptr;
    }

    // The T of the child found by the slash-separated path `_target` below `_obj`; null when
    // `_obj`, the child or the component is missing.
    template <class T>
    static T* GetChildControl(eng::Transform* _obj, std::string_view _target) {
        if (!_obj) return nullptr;
        eng::Transform* child = _obj->Find(_target);
        return child ? child->gameObject()->GetComponent<T>() : nullptr;
    }
    template <class T>
    static T* GetChildControl(eng::GameObject* _obj, std::string_view _target) {
        return _obj ? GetChildControl<T>(_obj->transform(), _target) : nullptr;
    }
};
