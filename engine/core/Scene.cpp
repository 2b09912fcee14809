/*
 * Keeps one scene's objects and behaviours in flat lists and moves them through creation, cloning,
 * activation, frame phases and destruction. Behaviour transitions meet in RefreshBehaviour, which
 * compares the wanted state with the delivered one and queues a first Start, which RunStart later
 * delivers. Two counters hold this together: lock_ turns immediate destruction into queued
 * destruction while callbacks walk the hierarchy, and iterating_ stops Compact from shifting list
 * slots under a phase. Queues hold weak references, so entries whose target has already been
 * destroyed are skipped. Each frame expects RunStart, RunUpdate, RunLateUpdate and then
 * RunDestroy.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "engine/log/Log.h"

namespace eng {
namespace {
// Not owned: SetInstance only stores the pointer, and ~Scene clears it if it still names the dying
// scene.
Scene* g_activeScene = nullptr;

// A throwing callback is logged and the walk goes on, so no exception leaves a phase and
// the scene's bookkeeping (locks, iteration depth) stays balanced.
template <class Fn>
void Guarded(const Behaviour* b, const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Errorf("{}.{} on '{}' threw '{}'", b->GetType().name(), what, b->name(), e.what());
    } catch (...) {
        Log::Errorf("{}.{} on '{}' threw", b->GetType().name(), what, b->name());
    }
}
}  // namespace

Scene::Scene(bool runsLifecycle) : runsLifecycle_(runsLifecycle) {
    behaviours_.reserve(256);
    startQueue_.reserve(64);
    destroyQueue_.reserve(64);
    activeChanges_.reserve(64);
}

Scene::~Scene() {
    // Pending destructions can be dropped because the loops below destroy every root with its
    // subtree anyway.
    destroyQueue_.clear();
    // Roots are destroyed with their callbacks; objects those callbacks create are freed
    // without any, so shutting down always ends.
    size_t withCallbacks = roots_.size();
    while (!roots_.empty() && withCallbacks-- > 0) DestroyNow(roots_.front());
    // From here DestroyNow skips its callback passes, so nothing can create further objects and
    // the second loop must run out of roots.
    runsLifecycle_ = false;
    while (!roots_.empty()) DestroyNow(roots_.front());
    // Cleared last, so OnDisable and OnDestroy callbacks run above can still reach the scene
    // through Instance().
    if (g_activeScene == this) g_activeScene = nullptr;
}

Scene* Scene::Instance() {
    return g_activeScene;
}
void Scene::SetInstance(Scene* scene) {
    g_activeScene = scene;
}

// ---------------------------------------------------------------------------------------
// creation

GameObject* Scene::NewObject(std::string_view name, std::unique_ptr<Transform> transform) {
    // The index is stored before the push, when size() equals the slot the object is about to
    // take. FreeTree relies on sceneIndex_ matching that slot.
    auto go = std::unique_ptr<GameObject>(new GameObject(this, name, std::move(transform)));
    GameObject* raw = go.get();
    raw->sceneIndex_ = static_cast<uint32_t>(objects_.size());
    objects_.push_back(std::move(go));
    return raw;
}

GameObject* Scene::CreateGameObject(std::string_view name, Transform* parent) {
    return CreateGameObject(name, std::make_unique<Transform>(), parent);
}

// An unusable parent does not make creation fail: the problem is logged and the object becomes a
// root. Attaching below an object that is being destroyed would add a child that MarkDestroying
// has already walked past, so it would not be freed with the subtree.
GameObject* Scene::CreateGameObject(std::string_view name, std::unique_ptr<Transform> transform,
                                    Transform* parent) {
    if (!transform) transform = std::make_unique<Transform>();
    if (parent && parent->gameObject()->scene_ != this) {
        Log::Errorf("CreateGameObject: parent '{}' is in another scene; '{}' becomes a root",
                    parent->name(), name);
        parent = nullptr;
    }
    if (parent && parent->gameObject()->destroying_) {
        Log::Errorf("CreateGameObject: parent '{}' is being destroyed; '{}' becomes a root",
                    parent->name(), name);
        parent = nullptr;
    }
    GameObject* go = NewObject(name, std::move(transform));
    go->transform()->AttachTo(parent);
    // The flag follows the parent directly, without PropagateActive and so without callbacks.
    go->activeInHierarchy_ = !parent || parent->gameObject()->activeInHierarchy_;
    return go;
}

// ---------------------------------------------------------------------------------------
// lifecycle

void Scene::RegisterBehaviour(Behaviour* b) {
    b->sceneIndex_ = static_cast<uint32_t>(behaviours_.size());
    behaviours_.push_back(b);
}

// Leaves a null hole instead of erasing, so a phase that is walking by index neither skips nor
// repeats a behaviour. holes_ must count these exactly, since behaviourCount() subtracts it and
// Compact uses it to decide whether there is work.
void Scene::UnregisterBehaviour(Behaviour* b) {
    assert(b->sceneIndex_ < behaviours_.size() && behaviours_[b->sceneIndex_] == b);
    behaviours_[b->sceneIndex_] = nullptr;
    ++holes_;
}

// Closes the holes in place while keeping creation order, with w as the next slot to fill. For
// example [A, null, B, null, C] becomes [A, B, C]: B moves from slot 2 to 1, C from 4 to 2, and
// the list shrinks to 3. Each moved behaviour gets its new sceneIndex_, which UnregisterBehaviour
// checks. Does nothing while a phase is walking.
void Scene::Compact() {
    if (iterating_ > 0 || holes_ == 0) return;
    size_t w = 0;
    for (size_t r = 0; r < behaviours_.size(); ++r) {
        if (!behaviours_[r]) continue;
        behaviours_[w] = behaviours_[r];
        behaviours_[w]->sceneIndex_ = static_cast<uint32_t>(w);
        ++w;
    }
    behaviours_.resize(w);
    holes_ = 0;
}

// Delivers only the difference between the state a behaviour should have and the one recorded in
// awoken_ and live_, so calling it again without a change does nothing. Each flag is set before
// its callback: a callback that toggles the object or the behaviour re-enters here, and must see
// the transition as already made or it would be delivered twice.
void Scene::RefreshBehaviour(Behaviour* b) {
    if (!runsLifecycle_) return;
    GameObject* go = b->gameObject();
    if (go->destroying_ || b->destroyPending_) return;
    // Callbacks below may create, activate or destroy objects; DestroyImmediate is
    // deferred meanwhile so nothing we hold is freed under us.
    ++lock_;
    if (go->activeInHierarchy_ && !b->awoken_) {
        b->awoken_ = true;
        Guarded(b, "Awake", [&] { b->Awake(); });
    }
    // Evaluated after Awake, because Awake may have disabled the behaviour or deactivated its
    // object, in which case OnEnable must not follow.
    const bool wanted = go->activeInHierarchy_ && b->enabled_ && !go->destroying_;
    if (wanted && !b->live_) {
        b->live_ = true;
        Transform::NoteStructureChange();
        // inStartQueue_ prevents a second entry when a behaviour is disabled and enabled again
        // before its Start has run.
        if (!b->started_ && !b->inStartQueue_) {
            b->inStartQueue_ = true;
            startQueue_.emplace_back(b);
        }
        Guarded(b, "OnEnable", [&] { b->OnEnable(); });
    } else if (!wanted && b->live_) {
        b->live_ = false;
        Transform::NoteStructureChange();
        Guarded(b, "OnDisable", [&] { b->OnDisable(); });
    }
    --lock_;
}

void Scene::RefreshComponents(GameObject* go) {
    // By index: a callback may add components to this object (they refresh themselves).
    for (size_t i = 0; i < go->components_.size(); ++i)
        if (auto* b = go->components_[i]->As<Behaviour>()) RefreshBehaviour(b);
}

// Updates the flags from the top down and records the changed objects, parents before children. A
// child that is switched off itself stays inactive when its parent is activated, so it and its
// subtree are not recorded and get no callbacks.
void Scene::CollectActiveChanges(GameObject* go, bool parentActive) {
    const bool now = go->activeSelf_ && parentActive;
    // An unchanged object leaves its whole subtree unchanged.
    if (now == go->activeInHierarchy_) return;
    go->activeInHierarchy_ = now;
    activeChanges_.push_back(go);
    for (Transform* c : go->transform()->children_) CollectActiveChanges(c->gameObject(), now);
}

// Unlike CollectActiveChanges this visits the whole subtree and records nothing. A fresh copy's
// flags do not yet reflect its place in the hierarchy, so stopping at an unchanged object could
// leave wrong flags below it.
void Scene::SetActiveFlagsQuietly(GameObject* go, bool parentActive) {
    go->activeInHierarchy_ = go->activeSelf_ && parentActive;
    for (Transform* c : go->transform()->children_)
        SetActiveFlagsQuietly(c->gameObject(), go->activeInHierarchy_);
}

void Scene::PropagateActive(GameObject* go) {
    Transform* parent = go->transform()->parent_;
    const bool parentActive = !parent || parent->gameObject()->activeInHierarchy_;
    // activeChanges_ is a stack: a callback may activate other objects, which pushes and
    // pops its own range above ours. All flags are updated before any callback runs.
    const size_t begin = activeChanges_.size();
    CollectActiveChanges(go, parentActive);
    const size_t end = activeChanges_.size();
    if (runsLifecycle_) {
        ++lock_;
        // Read by index because a nested activation may push onto the vector and reallocate it.
        // The nested call shrinks it back to its own start, which leaves the range from begin to
        // end intact.
        for (size_t i = begin; i < end; ++i) RefreshComponents(activeChanges_[i]);
        --lock_;
    }
    activeChanges_.resize(begin);
}

// ---------------------------------------------------------------------------------------
// instantiation

void Scene::CopyFields(const Component& from, Component& to) {
    from.GetType().ForEachField(
        [&](const FieldDesc& f) { f.assign(f.Address(&to), f.Address(&from)); });
}

// Sends each reference field, or each element of a reference list, through the clone map and
// writes it back only if the result differs. A field that pointed at a sibling in the original
// then points at that sibling's copy.
void Scene::Repoint(Component& c) {
    c.GetType().ForEachField([&](const FieldDesc& f) {
        if (!f.getRef) return;
        void* field = f.Address(&c);
        auto one = [&](void* element) {
            Object* o = f.getRef(element);
            Object* m = cloneMap_.Map(o);
            if (m != o) f.setRef(element, m);
        };
        if (f.isList) {
            const size_t n = f.listSize(field);
            for (size_t i = 0; i < n; ++i) one(f.listAt(field, i));
        } else {
            one(field);
        }
    });
}

// Copies one object and then recurses into its children, recording each original and copy in
// cloneMap_ and clonePairs_. References cannot be fixed during this walk, because a field may
// point at an object that is copied later. The pairs come out parents first, with an object's
// transform and components next to each other, and InstantiateImpl depends on that order.
GameObject* Scene::CopyTree(const GameObject* original, Transform* parent) {
    const Transform* ot = original->transform();
    std::unique_ptr<Transform> t(static_cast<Transform*>(ot->GetType().Create()));
    if (!t) t = std::make_unique<Transform>();
    GameObject* copy = NewObject(original->name_, std::move(t));
    copy->layer_ = original->layer_;
    copy->activeSelf_ = original->activeSelf_;
    copy->transform()->AttachTo(parent);
    cloneMap_.Add(original, copy);
    cloneMap_.Add(ot, copy->transform());
    CopyFields(*ot, *copy->transform());
    clonePairs_.emplace_back(ot, copy->transform());
    // Slot 0 is the transform, which was copied above.
    for (size_t i = 1; i < original->components_.size(); ++i) {
        const Component* oc = original->components_[i].get();
        std::unique_ptr<Component> c(oc->GetType().Create());
        if (!c) {
            Log::Errorf("Instantiate: component '{}' on '{}' cannot be created; it is left out",
                        oc->GetType().name(), original->name_);
            // The original is still entered, with null as its counterpart, so the map has an entry
            // for this component too.
            cloneMap_.Add(oc, nullptr);
            continue;
        }
        CopyFields(*oc, *c);
        Component* raw = copy->Attach(std::move(c), false);
        cloneMap_.Add(oc, raw);
        clonePairs_.emplace_back(oc, raw);
    }
    for (const Transform* child : ot->children_) CopyTree(child->gameObject(), copy->transform());
    return copy;
}

// Works in strict stages: copy the tree, attach it, rewire references, place it, set the active
// flags, then run callbacks. The clone map and pair list are members reused by each call, so they
// are read for the last time before the callbacks, which may themselves instantiate something and
// clear them.
GameObject* Scene::InstantiateImpl(const GameObject* original, Transform* parent,
                                   const Component* wanted, Component** found,
                                   const Vector3* position, const Quaternion* rotation) {
    if (!original) {
        Log::Error("Instantiate: the original object is null");
        return nullptr;
    }
    if (parent && (parent->gameObject()->scene_ != this || parent->gameObject()->destroying_)) {
        Log::Errorf(
            "Instantiate: parent '{}' is unusable (other scene or being destroyed); "
            "the copy of '{}' becomes a root",
            parent->name(), original->name_);
        parent = nullptr;
    }
    cloneMap_.Clear();
    clonePairs_.clear();
    // Built as a root and moved under `parent` afterwards: `parent` may lie inside the
    // original, and the copy must not show up among the children being copied.
    GameObject* root = CopyTree(original, nullptr);
    if (parent) {
        root->transform()->DetachFromParent();
        root->transform()->AttachTo(parent);
    }
    root->name_ += "(Clone)";
    // CopyTree has added its last pair by now, and the lookups start only after this.
    cloneMap_.Seal();
    for (auto& [from, to] : clonePairs_) {
        Repoint(*to);
        to->OnCopied(*from, cloneMap_);
    }
    // Resolved before any callback runs, because a nested Instantiate would replace the map's
    // contents.
    if (found) *found = wanted ? cloneMap_.Map(const_cast<Component*>(wanted)) : nullptr;
    // Placed after attaching to the parent, so the world position and rotation are applied with
    // the parent in effect.
    if (position) root->transform()->SetPosition(*position);
    if (rotation) root->transform()->SetRotation(*rotation);
    SetActiveFlagsQuietly(root, !parent || parent->gameObject()->activeInHierarchy_);
    if (runsLifecycle_) {
        // Callbacks run only now that every reference of the copy is wired. Lifecycle
        // order: objects in hierarchy order, components in order.
        const size_t begin = activeChanges_.size();
        // Pairs of one object are adjacent, so comparing with the last entry is enough to list it
        // once: a transform and two behaviours give three pairs but one entry. The size test keeps
        // back() from reading an entry of an outer activation, or an empty vector.
        for (auto& [from, to] : clonePairs_)
            if (to->gameObject()->activeInHierarchy_ &&
                (activeChanges_.size() == begin || activeChanges_.back() != to->gameObject()))
                activeChanges_.push_back(to->gameObject());
        const size_t end = activeChanges_.size();
        ++lock_;
        for (size_t i = begin; i < end; ++i) RefreshComponents(activeChanges_[i]);
        --lock_;
        activeChanges_.resize(begin);
    }
    return root;
}

GameObject* Scene::Instantiate(const GameObject* original, Transform* parent) {
    return InstantiateImpl(original, parent, nullptr, nullptr);
}

GameObject* Scene::Instantiate(const GameObject* original, const Vector3& position,
                               const Quaternion& rotation, Transform* parent) {
    return InstantiateImpl(original, parent, nullptr, nullptr, &position, &rotation);
}

// Copies the component's whole object with its descendants, then returns the counterpart of
// `original` within that copy.
Component* Scene::InstantiateComponent(const Component* original, Transform* parent) {
    if (!original) {
        Log::Error("Instantiate: the original component is null");
        return nullptr;
    }
    Component* found = nullptr;
    InstantiateImpl(original->gameObject(), parent, original, &found);
    return found;
}

// ---------------------------------------------------------------------------------------
// destruction

void Scene::Destroy(Object* object) {
    if (!object) return;
    if (!runsLifecycle_) {
        DestroyImmediate(object);
        return;
    }
    if (auto* go = object->As<GameObject>()) {
        if (go->destroyPending_ || go->destroying_) return;
        go->destroyPending_ = true;
    } else if (auto* c = object->As<Component>()) {
        if (c->destroyPending_) return;
        if (c == c->gameObject()->transform()) {
            Log::Errorf("Destroy: the transform of '{}' cannot be destroyed; destroy the object",
                        c->name());
            return;
        }
        c->destroyPending_ = true;
    } else {
        return;
    }
    destroyQueue_.emplace_back(object);
}

void Scene::DestroyImmediate(Object* object) {
    if (!object) return;
    // The callers that raise lock_ hold raw pointers to objects and components across callbacks,
    // and freeing one here would leave them dangling.
    if (lock_ > 0) {
        Log::Warning(
            "DestroyImmediate inside activation or destruction callbacks; "
            "destroyed at the end of the frame instead");
        Destroy(object);
        return;
    }
    if (auto* go = object->As<GameObject>())
        DestroyNow(go);
    else if (auto* c = object->As<Component>())
        DestroyComponentNow(c);
}

void Scene::RunDestroy() {
    // By index: OnDestroy may queue more destructions, which run in this same pass.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        // Reads null if an earlier entry already took this object with it, for instance a child
        // queued after its parent.
        Object* o = destroyQueue_[i].Get();
        if (!o) continue;
        if (auto* go = o->As<GameObject>())
            DestroyNow(go);
        else if (auto* c = o->As<Component>())
            DestroyComponentNow(c);
    }
    destroyQueue_.clear();
    Compact();
}

// Marks the whole subtree before any callback runs, so RefreshBehaviour refuses to enable anything
// in it from then on.
void Scene::MarkDestroying(GameObject* go) {
    go->destroying_ = true;
    scratch_.push_back(go);
    for (Transform* c : go->transform()->children_) MarkDestroying(c->gameObject());
}

// Runs every OnDisable in the subtree before the first OnDestroy. For a parent P with child C the
// order is P.OnDisable, C.OnDisable, P.OnDestroy, C.OnDestroy, then C is freed and P last.
// scratch_ can be a shared member because lock_ is raised during the callbacks, which turns a
// nested DestroyImmediate into a queued one.
void Scene::DestroyNow(GameObject* go) {
    if (go->destroying_) return;
    scratch_.clear();
    MarkDestroying(go);  // pre-order: parents before children
    if (runsLifecycle_) {
        ++lock_;
        for (size_t i = 0; i < scratch_.size(); ++i) {
            GameObject* o = scratch_[i];
            for (size_t k = 0; k < o->components_.size(); ++k) {
                auto* b = o->components_[k]->As<Behaviour>();
                if (b && b->live_) {
                    b->live_ = false;
                    Transform::NoteStructureChange();
                    Guarded(b, "OnDisable", [&] { b->OnDisable(); });
                }
            }
        }
        for (size_t i = 0; i < scratch_.size(); ++i) {
            GameObject* o = scratch_[i];
            for (size_t k = 0; k < o->components_.size(); ++k) {
                auto* b = o->components_[k]->As<Behaviour>();
                // Only behaviours that received Awake get OnDestroy; one on an object that was
                // never active gets neither.
                if (b && b->awoken_) Guarded(b, "OnDestroy", [&] { b->OnDestroy(); });
            }
        }
        --lock_;
    }
    // Detached only after the callbacks, so they still see the object in its place in the
    // hierarchy.
    go->transform()->DetachFromParent();
    // Children first, so no transform outlives its parent's bookkeeping.
    for (size_t i = scratch_.size(); i-- > 0;) FreeTree(scratch_[i]);
    scratch_.clear();
}

// Frees this one object; DestroyNow handles its descendants. The last object fills the gap: with 5
// objects and index 1, the one in slot 4 moves to slot 1 and its sceneIndex_ becomes 1. `dead`
// keeps the object alive until the function returns, when the list is consistent again.
void Scene::FreeTree(GameObject* go) {
    for (auto& c : go->components_) {
        ComponentRemoved(c.get());
        if (auto* b = c->As<Behaviour>()) UnregisterBehaviour(b);
    }
    const uint32_t index = go->sceneIndex_;
    std::unique_ptr<GameObject> dead = std::move(objects_[index]);
    if (index + 1 != objects_.size()) {
        objects_[index] = std::move(objects_.back());
        objects_[index]->sceneIndex_ = index;
    }
    objects_.pop_back();
}

void Scene::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject();
    if (c == go->transform()) {
        Log::Errorf("Destroy: the transform of '{}' cannot be destroyed; destroy the object",
                    go->name());
        return;
    }
    // DestroyNow is already handling this object and will free the component with it.
    if (go->destroying_) return;
    // Also set for immediate destruction, so that RefreshBehaviour cannot enable the behaviour
    // again from within its own callbacks and a repeated Destroy is ignored.
    c->destroyPending_ = true;
    if (auto* b = c->As<Behaviour>()) {
        if (runsLifecycle_) {
            ++lock_;
            if (b->live_) {
                b->live_ = false;
                Transform::NoteStructureChange();
                Guarded(b, "OnDisable", [&] { b->OnDisable(); });
            }
            if (b->awoken_) Guarded(b, "OnDestroy", [&] { b->OnDestroy(); });
            --lock_;
        }
        UnregisterBehaviour(b);
    }
    const int index = go->IndexOfComponent(c);
    // Slot 0 belongs to the transform, which must stay.
    if (index > 0) {
        ComponentRemoved(c);
        go->components_.erase(go->components_.begin() + index);
        Transform::NoteStructureChange();
    }
}

// ---------------------------------------------------------------------------------------
// tracked component lists

const std::vector<Component*>& Scene::TrackedComponents(const TypeInfo& type) {
    // A linear search by type identity; each type asked for adds one list that every later attach
    // and removal has to check.
    for (const auto& t : tracked_)
        if (t->type == &type) return t->components;
    static const std::vector<Component*> kNone;
    if (type.IsA(Transform::StaticType())) {
        Log::Errorf("TrackedComponents: transforms ({}) cannot be tracked", type.name());
        return kNone;
    }
    // Each list sits in its own allocation, so growing tracked_ does not move the lists that
    // callers hold references to.
    TrackedType& t = *tracked_.emplace_back(std::make_unique<TrackedType>(TrackedType{&type, {}}));
    for (const auto& o : objects_)
        for (int i = 1; i < o->componentCount(); ++i)
            if (o->GetComponentAt(i)->GetType().IsA(type))
                t.components.push_back(o->GetComponentAt(i));
    return t.components;
}

void Scene::ComponentAdded(Component* c) {
    for (const auto& t : tracked_)
        if (c->GetType().IsA(*t->type)) t->components.push_back(c);
}

void Scene::ComponentRemoved(Component* c) {
    for (const auto& t : tracked_) {
        if (!c->GetType().IsA(*t->type)) continue;
        // Erasing keeps the order of the rest but shifts later entries down, so a walker must not
        // destroy tracked components while it iterates.
        auto it = std::find(t->components.begin(), t->components.end(), c);
        if (it != t->components.end()) t->components.erase(it);
    }
}

// ---------------------------------------------------------------------------------------
// frame phases

void Scene::RunStart() {
    Compact();
    ++iterating_;
    // Behaviours queued by a Start call (objects made in Start) start next frame.
    const size_t n = startQueue_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = startQueue_[i].Get();
        if (!b) continue;
        // Cleared even when Start is not delivered: a behaviour that is disabled now leaves the
        // queue, and RefreshBehaviour queues it again when it is next enabled.
        b->inStartQueue_ = false;
        if (b->live_ && !b->started_) {
            b->started_ = true;
            Guarded(b, "Start", [&] { b->Start(); });
        }
    }
    startQueue_.erase(startQueue_.begin(), startQueue_.begin() + static_cast<ptrdiff_t>(n));
    --iterating_;
}

void Scene::RunUpdate() {
    ++iterating_;
    // Walks the behaviours that existed when the phase began; destroyed ones leave null
    // holes (skipped), new ones have not started and wait for the next frame.
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->live_ && b->started_) Guarded(b, "Update", [&] { b->Update(); });
    }
    --iterating_;
}

void Scene::RunLateUpdate() {
    ++iterating_;
    const size_t n = behaviours_.size();  // same rules as RunUpdate
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->live_ && b->started_) Guarded(b, "LateUpdate", [&] { b->LateUpdate(); });
    }
    --iterating_;
}

void Scene::SendApplicationFocus(bool focus) {
    ++iterating_;
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        // started_ is not required here, so a behaviour can receive this before its Start.
        if (b && b->live_) Guarded(b, "OnApplicationFocus", [&] { b->OnApplicationFocus(focus); });
    }
    --iterating_;
}

void Scene::SendApplicationQuit() {
    ++iterating_;
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->live_) Guarded(b, "OnApplicationQuit", [&] { b->OnApplicationQuit(); });
    }
    --iterating_;
}

// ---------------------------------------------------------------------------------------
// lookup

Component* Scene::FindObjectOfType(const TypeInfo& type) const {
    Component* first = nullptr;
    if (type.IsA(Behaviour::StaticType())) {
        for (Behaviour* b : behaviours_)
            if (b && b->GetType().IsA(type) && b->gameObject()->activeInHierarchy() &&
                !b->gameObject()->isDestroying() && !b->destroyPending_)
                return b;
        return nullptr;
    }
    ForEachComponent(type, [&](Component* c) {
        // The walk cannot be stopped early, so later matches are visited and ignored.
        if (!first) first = c;
    });
    return first;
}

GameObject* Scene::GetRoot(int index) const {
    if (index < 0 || index >= rootCount()) return nullptr;
    return roots_[index];
}

namespace {
// Depth first, an object before its children. An inactive object ends the search below it, since
// nothing under it can be active.
GameObject* FindByName(GameObject* go, std::string_view name) {
    if (!go->activeInHierarchy()) return nullptr;
    if (go->name() == name) return go;
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (GameObject* r = FindByName(t->GetChild(i)->gameObject(), name)) return r;
    return nullptr;
}
}  // namespace

// A plain name is searched through the full depth of each root, while a path, or a name with a
// leading slash, must begin at a root. "/Root/a/b" loses its slash and splits into root name
// "Root" and rest "a/b". When several roots share the name, the next one is tried if the path does
// not lead to an active object.
GameObject* Scene::Find(std::string_view nameOrPath) const {
    if (nameOrPath.empty()) return nullptr;
    const size_t slash = nameOrPath.find('/', nameOrPath[0] == '/' ? 1 : 0);
    if (nameOrPath[0] != '/' && slash == std::string_view::npos) {
        for (GameObject* r : roots_)
            if (GameObject* g = FindByName(r, nameOrPath)) return g;
        return nullptr;
    }
    if (nameOrPath[0] == '/') nameOrPath.remove_prefix(1);
    const size_t cut = nameOrPath.find('/');
    const std::string_view rootName = nameOrPath.substr(0, cut);
    const std::string_view rest =
        cut == std::string_view::npos ? std::string_view{} : nameOrPath.substr(cut + 1);
    for (GameObject* r : roots_) {
        if (r->name() != rootName || !r->activeInHierarchy()) continue;
        Transform* t = rest.empty() ? r->transform() : r->transform()->Find(rest);
        if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
}

void Destroy(Object* object) {
    if (!object) return;
    if (auto* go = object->As<GameObject>())
        go->scene()->Destroy(go);
    else if (auto* c = object->As<Component>())
        c->gameObject()->scene()->Destroy(c);
}

void DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* go = object->As<GameObject>())
        go->scene()->DestroyImmediate(go);
    else if (auto* c = object->As<Component>())
        c->gameObject()->scene()->DestroyImmediate(c);
}

}  // namespace eng
