/*
 * Hands out scene objects by template name and takes them back for reuse. A request first looks
 * for an idle clone under the clone name, and only when none is left does it load the template and
 * instantiate it. Recycle files an object under the name it carries at that moment, so the name
 * set on the way out decides where it returns. PlayFx joins both halves, with a timer that gives
 * the effect back.
 */
#include "framework/ObjectPool.h"

#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "framework/LocalAssetMgr.h"
#include "framework/TimeDelayCtrl.h"

void ObjectPool::IdleList::PushBack(eng::GameObject* o) {
    // Also true for a ring with no slots yet, so the modulo below never divides by zero.
    if (count_ == static_cast<int>(ring_.size())) {
        // Grow by unrolling the ring into a larger one; this happens only while the number of
        // idle clones of one name reaches a new maximum.
        std::vector<eng::Ref<eng::GameObject>> grown(ring_.empty() ? 4 : ring_.size() * 2);
        // Copies oldest first, so the order survives. With 4 slots and head_ 2, old slots 2, 3, 0,
        // 1 become 0, 1, 2, 3 of the new 8.
        for (int i = 0; i < count_; ++i) grown[i] = ring_[(head_ + i) % ring_.size()];
        ring_.swap(grown);
        head_ = 0;
    }
    // The first free slot after the newest clone, wrapping round: with 4 slots, head_ 3 and count_
    // 2 it is (3 + 2) % 4 = 1.
    ring_[(head_ + count_) % ring_.size()] = o;
    ++count_;
}

eng::GameObject* ObjectPool::IdleList::PopFront() {
    while (count_ > 0) {
        eng::GameObject* o = ring_[head_].Get();
        // Cleared so the ring keeps no reference to a clone that is in use.
        ring_[head_] = nullptr;
        head_ = (head_ + 1) % static_cast<int>(ring_.size());
        --count_;
        // A clone destroyed while idle (its scene went away) is dropped, not handed out.
        if (o && !o->isDestroying()) return o;
    }
    return nullptr;
}

// Compares identity, not names, and walks the idle clones one by one, so its cost grows with their
// number.
bool ObjectPool::IdleList::Contains(const eng::GameObject* o) const {
    for (int i = 0; i < count_; ++i) {
        if (ring_[(head_ + i) % ring_.size()].Get() == o) return true;
    }
    return false;
}

void ObjectPool::Init() {
    if (poolTrans) return;
    eng::Scene* scene = eng::Scene::Instance();
    if (!scene) {
        eng::Log::Error("ObjectPool Init: no active scene");
        return;
    }
    poolTrans = scene->CreateGameObject("Pool")->transform();
}

eng::GameObject* ObjectPool::Get(std::string_view prefabName, eng::Transform* parentTrans,
                                 bool isResetPos) {
    return GetGO({}, prefabName, parentTrans, isResetPos);
}

eng::GameObject* ObjectPool::Get(std::string_view path, std::string_view prefabName,
                                 eng::Transform* parentTrans, bool isResetPos) {
    return GetGO(path, prefabName, parentTrans, isResetPos);
}

// The reference stays valid when other names are added later, since an unordered_map does not move
// its elements. A key string is built only for a name seen for the first time.
ObjectPool::IdleList& ObjectPool::ListFor(std::string_view cloneName) {
    auto it = poolDic.find(cloneName);
    if (it == poolDic.end()) it = poolDic.emplace(std::string(cloneName), IdleList{}).first;
    return it->second;
}

const eng::GameObject* ObjectPool::LoadTemplate(std::string_view path, std::string_view key) {
    auto it = GODic.find(key);
    if (it != GODic.end()) {
        if (const eng::GameObject* cached = it->second.Get()) return cached;
    }
    const eng::GameObject* tpl = nullptr;
    if (path.empty()) {
        tpl = LocalAssetMgr::Instance().Load_Prefab(key);
    } else {
        loadPath_.assign(path);
        loadPath_ += '/';
        loadPath_.append(key);
        tpl = LocalAssetMgr::Instance().Load_Prefab(loadPath_);
    }
    if (!tpl) return nullptr;
    // The name is known but its cached template is gone, so the entry is refilled in place.
    if (it != GODic.end()) {
        it->second = tpl;
    } else {
        GODic.emplace(std::string(key), tpl);
    }
    return tpl;
}

void ObjectPool::SetCloneName(std::string_view prefabName) {
    cloneName_.assign(prefabName);
    cloneName_ += "(Clone)";
}

// Tries the idle list first and creates a clone only when that yields nothing. `path` matters only
// while the template is not cached.
eng::GameObject* ObjectPool::GetGO(std::string_view path, std::string_view prefabName,
                                   eng::Transform* parentTrans, bool isResetPos) {
    SetCloneName(prefabName);
    eng::Transform* parent = parentTrans ? parentTrans : poolTrans.Get();

    eng::GameObject* go = nullptr;
    auto it = poolDic.find(std::string_view(cloneName_));
    if (it != poolDic.end()) go = it->second.PopFront();
    if (go) {
        go->transform()->SetParent(parent, true);
    } else {
        const eng::GameObject* tpl = LoadTemplate(path, prefabName);
        if (!tpl) return nullptr;
        eng::Scene* scene = eng::Scene::Instance();
        if (!scene) {
            eng::Log::Errorf("ObjectPool Get {}: no active scene", prefabName);
            return nullptr;
        }
        go = scene->Instantiate(tpl, parent);
        if (!go) return nullptr;
        // The clone's behaviours were created inside Instantiate and may have taken objects
        // of other templates from the pool, which reuses the name buffer: build it again so
        // the clone is named after its own template.
        SetCloneName(prefabName);
        ++ListFor(cloneName_).created;
        ++createdTotal_;
    }
    // Set on reused clones too, because Recycle picks the list by this name. A caller that renames
    // a clone would send it to another list.
    go->SetName(cloneName_);
    // Scale is not reset here, so a caller that needs a certain scale sets it itself, as PlayFx
    // does.
    if (isResetPos) {
        go->transform()->SetLocalPosition(eng::Vector3(0.0f));
        go->transform()->SetLocalEulerAngles(eng::Vector3(0.0f));
    }
    // Shown last, once parent, name and any reset are in place.
    go->SetActive(true);
    return go;
}

eng::GameObject* ObjectPool::Recycle(eng::GameObject* o, bool isResetParent) {
    if (!o) return nullptr;
    IdleList& list = ListFor(o->name());
    if (list.Contains(o)) {
        eng::Log::Warningf("ObjectPool Recycle: {} is already in the pool", o->name());
        return o;
    }
    // Filed before it is hidden, so a second Recycle of the same object set off by the hiding
    // finds it in the list and is ignored.
    list.PushBack(o);
    if (isResetParent && poolTrans) o->transform()->SetParent(poolTrans.Get(), true);
    o->SetActive(false);
    return o;
}

void ObjectPool::PlayFx(std::string_view fxName, float time, const eng::Vector3& pos,
                        const eng::Vector3& scale) {
    eng::GameObject* ps = GetGO("Particle", fxName, poolTrans.Get(), false);
    if (!ps) return;
    ps->transform()->SetPosition(pos);
    ps->transform()->SetLocalScale(scale);
    TimeDelayCtrl* timers = TimeDelayCtrl::Instance();
    if (!timers) return;
    // The timer holds a Ref instead of a bare pointer, so an effect destroyed before its time is
    // up reads as null and is skipped.
    timers->AddDelay(time, [this, fx = eng::Ref<eng::GameObject>(ps)] {
        if (eng::GameObject* o = fx.Get()) Recycle(o, true);
    });
}

// Looks up without ListFor, so asking about an unknown name adds no entry.
int ObjectPool::IdleCount(std::string_view cloneName) const {
    auto it = poolDic.find(cloneName);
    return it == poolDic.end() ? 0 : it->second.Count();
}

int ObjectPool::CreatedCount(std::string_view cloneName) const {
    auto it = poolDic.find(cloneName);
    return it == poolDic.end() ? 0 : it->second.created;
}
