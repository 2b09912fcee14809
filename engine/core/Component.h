#pragma once
// A piece of data or behaviour attached to one GameObject. The object owns its components
// and destroys them with itself; a component never changes its object.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace eng {

class GameObject;
class Transform;
class CloneMap;

class Component : public Object {
    ENG_OBJECT(Component, Object)
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    // The name of the component's object.
    const std::string& name() const;

    // Shortcuts to the same calls on gameObject().
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Called on a clone made by Scene::Instantiate after its registered fields were copied
    // from `source` and its references re-pointed into the copied hierarchy. Override to
    // copy state that is not a registered field; use `map` to re-point references.
    virtual void OnCopied(const Component& source, const CloneMap& map);
    // Called on components built from a template once the whole template was built and
    // all its fields and references set. Override to derive state from loaded fields.
    // Clones made by Scene::Instantiate do not get it: copy derived state in OnCopied.
    virtual void OnLoaded() {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Scene;
    GameObject* gameObject_ = nullptr;
    bool destroyPending_ = false;
};

}  // namespace eng

#include "engine/core/FieldAccess.h"
