#pragma once
// Pooled scene objects: clones of templates are taken with Get and given back with Recycle
// instead of being created and destroyed. Idle clones are kept per clone name (template name
// + "(Clone)") and reused oldest first; loaded templates are cached by template name. After
// warm-up, taking and recycling only move objects between lists, show, hide and re-parent:
// no allocation. The pool never destroys anything. Main thread only.
//
// Templates are found through LocalAssetMgr::Load_Prefab ("Prefab/" + [path + "/"] + name).
// A template that cannot be loaded is logged by the loader and Get returns null, caching
// nothing (the next request tries again). The template cache is keyed by name alone, so two
// templates of one name in different folders share one entry: the first loaded wins.
#include <concepts>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "framework/Singleton.h"

class ObjectPool : public Singleton<ObjectPool> {
public:
    // Creates the scene object "Pool" in the active scene; its transform is the parent of
    // idle clones and of clones taken without a parent. Calling it again replaces a root
    // that has been destroyed and otherwise does nothing.
    void Init();

    // The pool root, or null before Init (or once its object is destroyed).
    eng::Transform* PoolTrans() const { return poolTrans.Get(); }

    // A clone of the template `prefabName` under "Prefab/" (or "Prefab/<path>/" when a path is
    // given), parented under `parentTrans` (the pool root when none is given), shown, named
    // "<prefabName>(Clone)". A reused clone keeps its world position when re-parented; a new
    // clone takes the template's local position, rotation and scale. With `isResetPos` the
    // local position and rotation become zero. Null when the template cannot be loaded.
    // The forms without a parent take `isResetPos` as exactly a bool, so that a text or a
    // pointer argument never converts to it and picks the wrong form.
    eng::GameObject* Get(std::string_view prefabName, eng::Transform* parentTrans,
                         bool isResetPos = false);
    template <std::same_as<bool> B = bool>
    eng::GameObject* Get(std::string_view prefabName, B isResetPos = false) {
        return GetGO({}, prefabName, poolTrans.Get(), isResetPos);
    }
    eng::GameObject* Get(std::string_view path, std::string_view prefabName,
                         eng::Transform* parentTrans, bool isResetPos = false);
    template <std::same_as<bool> B = bool>
    eng::GameObject* Get(std::string_view path, std::string_view prefabName, B isResetPos = false) {
        return GetGO(path, prefabName, poolTrans.Get(), isResetPos);
    }
    // `path` empty means the template lies directly under "Prefab/".
    eng::GameObject* GetGO(std::string_view path, std::string_view prefabName,
                           eng::Transform* parentTrans, bool isResetPos);

    // Gives `o` back under its current name and hides it; with `isResetParent` it moves under
    // the pool root, otherwise it stays where it is, hidden, until taken again. Returns `o`.
    // Recycling an object that is already idle in the pool is ignored (logged), so one object
    // is never handed out twice. Null is ignored.
    eng::GameObject* Recycle(eng::GameObject* o, bool isResetParent = false);

    // Plays the effect "Prefab/Particle/<fxName>" for `time` seconds: a pooled clone under the
    // pool root at world position `pos` with local scale `scale`, recycled by a one-shot timer
    // (TimeDelayCtrl). A missing effect is logged by the loader and nothing plays.
    void PlayFx(std::string_view fxName, float time, const eng::Vector3& pos,
                const eng::Vector3& scale);

    // Number of idle clones kept under a clone name ("FxEarn(Clone)"); for tools and tests.
    int IdleCount(std::string_view cloneName) const;
    // Number of clones ever made under a clone name, and of every name together: a pool that
    // has reached its largest size makes no more. For tools and tests.
    int CreatedCount(std::string_view cloneName) const;
    int CreatedTotal() const { return createdTotal_; }

private:
    // Idle clones of one name, first in, first out, in a ring that only grows.
    class IdleList {
    public:
        bool Empty() const { return count_ == 0; }
        int Count() const { return count_; }
        void PushBack(eng::GameObject* o);
        eng::GameObject* PopFront();  // null entries (destroyed clones) are skipped
        bool Contains(const eng::GameObject* o) const;
        int created = 0;  // clones made under this name

    private:
        std::vector<eng::Ref<eng::GameObject>> ring_;
        int head_ = 0;
        int count_ = 0;
    };

    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <class V>
    using NameMap = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;

    IdleList& ListFor(std::string_view cloneName);
    void SetCloneName(std::string_view prefabName);  // cloneName_ = prefabName + "(Clone)"
    const eng::GameObject* LoadTemplate(std::string_view path, std::string_view key);

    NameMap<IdleList> poolDic;
    NameMap<eng::Ref<const eng::GameObject>> GODic;
    eng::Ref<eng::Transform> poolTrans;
    // Reused buffer for "<name>(Clone)". A nested Get (from a behaviour created by a clone)
    // overwrites it, so it is only read before cloning or after building it again.
    std::string cloneName_;
    std::string loadPath_;  // reused buffer for "<path>/<name>"
    int createdTotal_ = 0;
};
