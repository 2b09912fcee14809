#pragma once
// A behaviour of which the game keeps one instance, reached through T::Instance(): the first
// active T found in the active scene, or else a new scene object named after the class (for
// example "TimeDelayCtrl") carrying a new T. An instance whose object was destroyed counts as
// none, so the next access finds or creates another one.
//
// Every T runs a duplicate check when it is created (Awake): a T that is not the instance
// logs the warning "has instance destory <T>" and destroys itself with its object. A derived
// class that overrides Awake without calling this one (Launch) skips the check.
//
// `Base` is the engine behaviour class the singleton extends (a routine host, for example).
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"

template <class T, class Base = eng::Behaviour>
class SingletonMonoBehavior : public Base {
    // No type declaration of its own: T declares ENG_OBJECT(T, SingletonMonoBehavior<T>) and
    // its type chain goes straight to Base.
public:
    // The instance; null only when there is no active scene to look in (logged).
    static T* Instance() {
        if (T* inst = _Instance.Get()) return inst;
        eng::Scene* scene = eng::Scene::Instance();
        if (!scene) {
            eng::Log::Errorf("{} Instance: no active scene", T::StaticType().name());
            return nullptr;
        }
        T* inst = scene->template FindObjectOfType<T>();
        if (!inst) {
            eng::GameObject* go = scene->CreateGameObject(T::StaticType().name());
            // Awake runs inside AddComponent and claims the slot (see ClaimOrDestroy).
            inst = go->template AddComponent<T>();
        }
        _Instance = inst;
        return inst;
    }

    // Whether a live instance exists, without finding or creating one.
    static bool HasInstance() { return _Instance.Get() != nullptr; }

protected:
    SingletonMonoBehavior() = default;

    void Awake() override { ClaimOrDestroy(); }

    // The duplicate check. The first T to be created claims the slot even while Instance()
    // is still creating it; any later one goes away.
    void ClaimOrDestroy() {
        T* self = static_cast<T*>(this);
        T* inst = _Instance.Get();
        if (!inst) {
            eng::Scene* scene = this->gameObject()->scene();
            inst = scene ? scene->template FindObjectOfType<T>() : nullptr;
            if (!inst) inst = self;
            _Instance = inst;
        }
        if (inst == self) return;
        eng::Log::Warning(std::string("has instance destory ") + T::StaticType().name());
        eng::Destroy(this->gameObject());
    }

private:
    static inline eng::Ref<T> _Instance;
};
