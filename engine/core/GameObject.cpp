/*
 * Keeps a game object's component list and the rules for changing it: slot 0 holds the transform
 * from construction on, and later components follow in the order they were added. The AddComponent
 * overloads check a request and pass it to Attach, which stores the component before telling the
 * scene about it. The lookups scan that list and follow the transform links to reach children and
 * ancestors.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"
#include "engine/log/Log.h"

namespace eng {

namespace detail {
GameObject* ObjectAsGameObject(Object* o) {
    return o ? o->As<GameObject>() : nullptr;
}
Component* ObjectAsComponent(Object* o) {
    return o ? o->As<Component>() : nullptr;
}
const TypeInfo& GameObjectType() {
    return GameObject::StaticType();
}
}  // namespace detail

// The transform must not be null and goes in first, because transform() casts components_[0]
// without checking it.
GameObject::GameObject(Scene* scene, std::string_view name, std::unique_ptr<Transform> transform)
    : scene_(scene), name_(name) {
    transform->gameObject_ = this;
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

// The flag is stored before the scene propagates it. Setting the current value again does nothing,
// and a change during destruction is ignored.
void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    if (destroying_) return;
    activeSelf_ = value;
    scene_->PropagateActive(this);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.IsA(Component::StaticType()) || !type.creatable()) {
        Log::Errorf("AddComponent: type '{}' cannot be created on '{}'", type.name(), name_);
        return nullptr;
    }
    if (type.IsA(Transform::StaticType())) {
        Log::Errorf("AddComponent: '{}' already has its transform; '{}' is not added", name_,
                    type.name());
        return nullptr;
    }
    return AddComponent(std::unique_ptr<Component>(type.Create()));
}

// A refused component is freed on return, since the parameter owns it.
Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    if (destroying_) {
        Log::Errorf("AddComponent: '{}' is being destroyed; '{}' is not added", name_,
                    component->GetType().name());
        return nullptr;
    }
    if (component->As<Transform>()) {
        Log::Errorf("AddComponent: '{}' already has its transform", name_);
        return nullptr;
    }
    return Attach(std::move(component), true);
}

// With runLifecycle false a behaviour is registered but not refreshed, which leaves that step to
// the caller.
Component* GameObject::Attach(std::unique_ptr<Component> component, bool runLifecycle) {
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    Transform::NoteStructureChange();
    scene_->ComponentAdded(c);
    if (auto* b = c->As<Behaviour>()) {
        scene_->RegisterBehaviour(b);
        if (runLifecycle) scene_->RefreshBehaviour(b);
    }
    return c;
}

// Everything is taken from the old transform before slot 0 is overwritten, because that assignment
// frees it. Children and parent must point at the new one by then.
Transform* GameObject::ReplaceTransform(std::unique_ptr<Transform> replacement) {
    if (!replacement) return nullptr;
    if (destroying_) {
        Log::Errorf("ReplaceTransform: '{}' is being destroyed; the transform stays", name_);
        return nullptr;
    }
    Transform* old = transform();
    Transform* t = replacement.get();
    t->gameObject_ = this;
    t->localPosition_ = old->localPosition_;
    t->localRotation_ = old->localRotation_;
    t->localScale_ = old->localScale_;
    t->parent_ = old->parent_;
    t->children_ = std::move(old->children_);
    for (Transform* c : t->children_) c->parent_ = t;
    // The object keeps its place among its siblings; a root stays in the scene's root
    // list, which holds objects rather than transforms.
    if (t->parent_) {
        // Overwriting the matching entry keeps the sibling index: if old was child 2, t becomes
        // child 2.
        for (Transform*& sibling : t->parent_->children_)
            if (sibling == old) sibling = t;
    }
    components_[0] = std::move(replacement);  // frees the old transform
    // Cleared first so that MarkDirty runs from the same state whatever flag the replacement
    // arrived with.
    t->dirty_ = false;
    t->MarkDirty();
    t->OnParentChanged();
    return t;
}

// IsA also matches subclasses, so asking for Transform returns slot 0 even when it holds a
// RectTransform.
Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (c->GetType().IsA(type)) return c.get();
    return nullptr;
}

// An inactive object ends the search of its whole branch unless includeInactive is set. The
// object's own components are tried before its children.
Component* GameObject::GetComponentInChildren(const TypeInfo& type, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (Component* c = GetComponent(type)) return c;
    const Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (Component* c =
                t->GetChild(i)->gameObject()->GetComponentInChildren(type, includeInactive))
            return c;
    return nullptr;
}

// Starts at this object and ignores active flags on the way up.
Component* GameObject::GetComponentInParent(const TypeInfo& type) const {
    for (const Transform* t = transform(); t; t = t->parent())
        if (Component* c = t->gameObject()->GetComponent(type)) return c;
    return nullptr;
}

// Gives -1 for null or for a component of another object; the transform is 0.
int GameObject::IndexOfComponent(const Component* c) const {
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i].get() == c) return static_cast<int>(i);
    return -1;
}

}  // namespace eng
