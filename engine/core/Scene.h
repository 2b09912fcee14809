#pragma once
// Owns every GameObject of one scene and drives their behaviours' lifecycle. The app calls
// the Run* phases once per frame; game code creates, clones, finds and destroys objects.
//
// Iteration during callbacks is designed, not accidental:
//  - behaviours live in one list in creation order; a destroyed behaviour leaves a hole
//    that is compacted only between phases, so indices stay valid while a phase walks;
//  - a phase walks the behaviours that existed when it began; behaviours added during it
//    get Awake/OnEnable at once and Start/Update from the next frame on;
//  - Destroy() is deferred to RunDestroy(); DestroyImmediate() inside activation or
//    destruction callbacks is turned into Destroy() (logged), since those walk the hierarchy.
// A scene made with runsLifecycle = false only stores objects (loaded templates): nothing
// in it gets callbacks and Destroy is immediate.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"

namespace eng {

class Scene {
public:
    explicit Scene(bool runsLifecycle = true);
    // Destroys every object (OnDisable/OnDestroy run for a lifecycle scene).
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene the game plays in (set by the app; tests set their own). May be null.
    static Scene* Instance();
    static void SetInstance(Scene* scene);

    bool runsLifecycle() const { return runsLifecycle_; }

    // A new object with a plain Transform (or the given one), as the last child of `parent`
    // (null: a scene root) with local position 0, no rotation and scale 1.
    GameObject* CreateGameObject(std::string_view name, Transform* parent = nullptr);
    GameObject* CreateGameObject(std::string_view name, std::unique_ptr<Transform> transform,
                                 Transform* parent = nullptr);

    // Deep copy of `original` (from any scene) and its descendants with their components,
    // as the last child of `parent`; the copy keeps the original's local position, rotation
    // and scale and is named after it plus "(Clone)". Registered fields are copied and
    // references into the original hierarchy point at the matching parts of the copy.
    // Lifecycle callbacks run after the whole copy is wired. Null original: null (logged).
    GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
    // The same, placed at world `position` and `rotation` before any callback runs.
    GameObject* Instantiate(const GameObject* original, const Vector3& position,
                            const Quaternion& rotation, Transform* parent = nullptr);
    template <class T>
    T* Instantiate(const T* original, Transform* parent = nullptr) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(InstantiateComponent(original, parent));
    }

    // Destroys an object (with its descendants) or a component at the end of the frame.
    // Destroying the Transform is refused (logged). Repeats are ignored.
    void Destroy(Object* object);
    // Destroys at once (unless inside activation/destruction callbacks, see above). The
    // caller must not touch the object afterwards.
    void DestroyImmediate(Object* object);

    // First T (in creation order) on an active object that is not being destroyed.
    template <class T>
    T* FindObjectOfType() const {
        static_assert(detail::DeclaresOwnType<T>, "T lacks ENG_OBJECT(T, Base)");
        return static_cast<T*>(FindObjectOfType(T::StaticType()));
    }
    Component* FindObjectOfType(const TypeInfo& type) const;
    // Replaces `out` with every such T.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out) const {
        out.clear();
        ForEachComponent(T::StaticType(), [&](Component* c) { out.push_back(static_cast<T*>(c)); });
    }
    // Every component of `type` (or a type derived from it) on this scene's objects, active or
    // not: a registry for walkers that visit every one each frame (the scene's draw source)
    // instead of scanning every object. The first call for a type scans the scene once; from
    // then on an added component joins the end of the list and a destroyed one leaves it at
    // once, so hiding, showing, re-parenting and pooling change nothing in it. Callers skip the
    // entries whose object is inactive or being destroyed. The list keeps its address for the
    // scene's life. Transforms cannot be tracked (an empty list, logged).
    const std::vector<Component*>& TrackedComponents(const TypeInfo& type);
    template <class T>
    const std::vector<Component*>& TrackedComponents() {
        static_assert(detail::DeclaresOwnType<T>, "T lacks ENG_OBJECT(T, Base)");
        return TrackedComponents(T::StaticType());
    }
    // An active object by name among the roots, or by path "Root/child/child" from a root.
    GameObject* Find(std::string_view nameOrPath) const;

    int rootCount() const { return static_cast<int>(roots_.size()); }
    GameObject* GetRoot(int index) const;
    int objectCount() const { return static_cast<int>(objects_.size()); }
    int behaviourCount() const { return static_cast<int>(behaviours_.size() - holes_); }

    // --- frame phases, called by the app in this order ---
    void RunStart();
    void RunUpdate();
    void RunLateUpdate();
    void RunDestroy();  // deferred destruction
    void SendApplicationFocus(bool focus);
    void SendApplicationQuit();

private:
    friend class GameObject;
    friend class Transform;
    friend class Behaviour;

    template <class Fn>
    void ForEachComponent(const TypeInfo& type, Fn&& fn) const;

    Component* InstantiateComponent(const Component* original, Transform* parent);
    GameObject* NewObject(std::string_view name, std::unique_ptr<Transform> transform);
    GameObject* InstantiateImpl(const GameObject* original, Transform* parent,
                                const Component* wanted, Component** found,
                                const Vector3* position = nullptr,
                                const Quaternion* rotation = nullptr);
    GameObject* CopyTree(const GameObject* original, Transform* parent);
    static void CopyFields(const Component& from, Component& to);
    void Repoint(Component& c);
    void SetActiveFlagsQuietly(GameObject* go, bool parentActive);

    // The tracked lists follow components as they are attached and freed.
    void ComponentAdded(Component* c);
    void ComponentRemoved(Component* c);

    void RegisterBehaviour(Behaviour* b);
    void UnregisterBehaviour(Behaviour* b);
    // Delivers Awake/OnEnable/OnDisable so the behaviour matches its object's state.
    void RefreshBehaviour(Behaviour* b);
    void RefreshComponents(GameObject* go);
    // Recomputes activeInHierarchy below (and including) `go` and runs the transitions.
    void PropagateActive(GameObject* go);
    void CollectActiveChanges(GameObject* go, bool parentActive);
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void MarkDestroying(GameObject* go);
    void FreeTree(GameObject* go);
    void Compact();

    bool runsLifecycle_;
    int lock_ = 0;       // > 0 while activation or destruction callbacks walk the hierarchy
    int iterating_ = 0;  // > 0 while a phase walks the behaviour list
    std::vector<std::unique_ptr<GameObject>> objects_;  // unordered; GameObject::sceneIndex_
    std::vector<GameObject*> roots_;
    std::vector<Behaviour*> behaviours_;  // creation order, null holes
    size_t holes_ = 0;
    std::vector<Ref<Behaviour>> startQueue_;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<GameObject*> activeChanges_;  // stack of pending activation transitions
    std::vector<GameObject*> scratch_;
    CloneMap cloneMap_;
    std::vector<std::pair<const Component*, Component*>> clonePairs_;
    struct TrackedType {
        const TypeInfo* type;
        std::vector<Component*> components;
    };
    std::vector<std::unique_ptr<TrackedType>> tracked_;  // lists keep their address
};

// The same calls on the object's own scene.
void Destroy(Object* object);
void DestroyImmediate(Object* object);

template <class Fn>
void Scene::ForEachComponent(const TypeInfo& type, Fn&& fn) const {
    if (type.IsA(Behaviour::StaticType())) {
        for (Behaviour* b : behaviours_)
            if (b && b->GetType().IsA(type) && b->gameObject()->activeInHierarchy() &&
                !b->gameObject()->isDestroying())
                fn(b);
        return;
    }
    for (const auto& o : objects_) {
        if (!o->activeInHierarchy() || o->isDestroying()) continue;
        for (int i = 0; i < o->componentCount(); ++i)
            if (o->GetComponentAt(i)->GetType().IsA(type)) fn(o->GetComponentAt(i));
    }
}

}  // namespace eng
