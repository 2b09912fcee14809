#pragma once
// A component with a lifecycle, driven by its Scene:
//   Awake       once, when its object is first active in the hierarchy (even if disabled);
//   OnEnable    whenever it becomes enabled on an active object (after Awake);
//   Start       once, in the frame's start phase before its first Update;
//   Update / LateUpdate   every frame while enabled on an active object, in creation order;
//   OnDisable   when it stops being enabled or its object stops being active;
//   OnDestroy   when destroyed, if Awake ran;
//   OnApplicationFocus(bool) / OnApplicationQuit   delivered by the app to enabled
//               behaviours on active objects.
// Behaviours created during a frame's start or update phase are first updated in the next
// frame (their Start runs in that frame's start phase).
#include "engine/core/Component.h"

namespace eng {

class Behaviour : public Component {
    ENG_OBJECT(Behaviour, Component)
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled, and its object is active in the hierarchy.
    bool isActiveAndEnabled() const { return live_; }

    static void Reflect(TypeBuilder<Behaviour>& t) { t.Field("enabled", &Behaviour::enabled_); }

protected:
    Behaviour() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*focus*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Scene;
    friend class GameObject;

    bool enabled_ = true;
    bool awoken_ = false;        // Awake has run
    bool live_ = false;          // OnEnable delivered and OnDisable not yet
    bool started_ = false;       // Start has run
    bool inStartQueue_ = false;  // waiting for the start phase
    uint32_t sceneIndex_ = 0;    // slot in the scene's behaviour list
};

}  // namespace eng
