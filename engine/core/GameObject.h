#pragma once
// A scene object: a name, an active flag, a layer, one Transform (component 0; a subclass
// such as RectTransform for interface objects) and an ordered list of further components.
// Objects are made and destroyed by their Scene (Scene::CreateGameObject, Instantiate,
// Destroy); the scene owns them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace eng {

class Scene;

class GameObject final : public Object {
    ENG_OBJECT(GameObject, Object)
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string_view name) { name_.assign(name.data(), name.size()); }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    Scene* scene() const { return scene_; }
    Transform* transform() const { return static_cast<Transform*>(components_[0].get()); }

    bool activeSelf() const { return activeSelf_; }
    // Active itself and all its ancestors active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Runs Awake/OnEnable or OnDisable on the components of every object whose
    // activeInHierarchy changes, parents before children.
    void SetActive(bool value);
    // Destroy() was called and the end of the frame has not come yet, or destruction runs.
    bool isDestroying() const { return destroyPending_ || destroying_; }

    // Adds a new T (Awake and OnEnable run at once when the object is active). Adding a
    // Transform subclass is refused (use Scene::CreateGameObject with a transform); adding to
    // an object being destroyed is refused. Both log and return null.
    template <class T>
    T* AddComponent() {
        static_assert(detail::DeclaresOwnType<T>, "T lacks ENG_OBJECT(T, Base)");
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(AddComponent(T::StaticType()));
    }
    // Swaps the transform for a new T (a Transform subclass such as RectTransform): the new
    // one takes over the parent, the sibling position, the children and the local position,
    // rotation and scale. Pointers and Refs to the old transform go stale. Refused (logged,
    // null) while the object is being destroyed.
    template <class T>
    T* ReplaceTransform() {
        static_assert(std::is_base_of_v<Transform, T> && detail::DeclaresOwnType<T>);
        return static_cast<T*>(ReplaceTransform(std::make_unique<T>()));
    }
    Transform* ReplaceTransform(std::unique_ptr<Transform> replacement);

    // By type identity (for names from templates); null (logged) when not creatable.
    Component* AddComponent(const TypeInfo& type);
    // Takes ownership of an already constructed component.
    Component* AddComponent(std::unique_ptr<Component> component);

    // First component that is a T (the transform included), or null.
    template <class T>
    T* GetComponent() const {
        static_assert(detail::DeclaresOwnType<T>, "T lacks ENG_OBJECT(T, Base)");
        return static_cast<T*>(GetComponent(T::StaticType()));
    }
    Component* GetComponent(const TypeInfo& type) const;
    // First T on this object or its descendants (depth first, in child order); inactive
    // objects are skipped unless `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return static_cast<T*>(GetComponentInChildren(T::StaticType(), includeInactive));
    }
    Component* GetComponentInChildren(const TypeInfo& type, bool includeInactive) const;
    // First T on this object or an ancestor.
    template <class T>
    T* GetComponentInParent() const {
        return static_cast<T*>(GetComponentInParent(T::StaticType()));
    }
    Component* GetComponentInParent(const TypeInfo& type) const;
    // Replaces `out` with every T on this object, in order.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        out.clear();
        for (const auto& c : components_)
            if (c->GetType().IsA(T::StaticType())) out.push_back(static_cast<T*>(c.get()));
    }
    // Replaces `out` with every T on this object and its descendants (depth first).
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        AppendInChildren(out, includeInactive);
    }
    template <class T>
    void AppendInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (c->GetType().IsA(T::StaticType())) out.push_back(static_cast<T*>(c.get()));
        const Transform* t = transform();
        for (int i = 0; i < t->childCount(); ++i)
            t->GetChild(i)->gameObject()->AppendInChildren(out, includeInactive);
    }
    int componentCount() const { return static_cast<int>(components_.size()); }
    Component* GetComponentAt(int index) const { return components_[index].get(); }
    int IndexOfComponent(const Component* c) const;

private:
    friend class Scene;
    friend class Transform;
    GameObject(Scene* scene, std::string_view name, std::unique_ptr<Transform> transform);
    Component* Attach(std::unique_ptr<Component> component, bool runLifecycle);

    Scene* scene_;
    std::string name_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;  // Destroy() called, waiting for the end of the frame
    bool destroying_ = false;      // destruction callbacks are running
    uint32_t sceneIndex_ = 0;      // slot in the scene's object list
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

}  // namespace eng
