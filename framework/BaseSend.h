#pragma once
// A message bus keyed by TKey: any number of handlers per key, called in registration order
// with the sender's argument array. K is the concrete bus class, which is also the
// singleton. Dispatch is re-entrant and allocates nothing; only the first registration under
// a key, and growing a key's list past its largest length so far, allocate.
//
// Dispatch walks the live list by index, reading its length before every call:
//  - a handler registered during a dispatch of its key is called later in that dispatch;
//  - when a handler removes itself (or an entry at or before the current index), the entries
//    after it move down by one and the one moving into the current index is skipped in this
//    dispatch.
// The bus catches nothing: a handler must not fail.
//
// Handlers bound to engine objects leave every list the moment their object is destroyed,
// also when the receiver never unregistered: the bus watches those objects' destruction. So
// the lists hold only live targets, dispatch calls them without checking, and a new object
// that happens to take a destroyed one's address is a new receiver, not a duplicate.
#include <array>
#include <span>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Value.h"
#include "framework/BroadcastCallBack.h"
#include "framework/Singleton.h"

template <class TKey, class K>
class BaseSend : public Singleton<K>, private eng::DestroyObserver {
public:
    BaseSend() { eng::Object::AddDestroyObserver(this); }
    // The bus is watching objects on behalf of this one instance.
    BaseSend(const BaseSend&) = delete;
    BaseSend& operator=(const BaseSend&) = delete;

    // Appends `_callback` under `_type` unless an equal handler is already there (so one
    // handler registered twice under one type is called once). A null handler, or one whose
    // target object is already destroyed, is ignored.
    void BaseRegisterMsg(TKey _type, const BroadcastCallBack& _callback) {
        if (!_callback.alive()) return;
        std::vector<BroadcastCallBack>& list = ListFor(_type);
        for (const BroadcastCallBack& h : list) {
            if (h == _callback) return;
        }
        list.push_back(_callback);
        if (const eng::ObjectHandle target = _callback.targetHandle(); target.index != 0) {
            eng::Object::WatchDestroy(target);
            ++objectEntries_;
        }
    }

    // Removes the first handler equal to `_callback` under `_type`; nothing when absent.
    void BaseUnregisterMsg(TKey _type, const BroadcastCallBack& _callback) {
        std::vector<BroadcastCallBack>* found = Find(_type);
        if (!found) return;
        std::vector<BroadcastCallBack>& list = *found;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i] == _callback) {
                if (list[i].targetHandle().index != 0) --objectEntries_;
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    // Calls every handler under `_type` with the same `_objs`. A message without arguments
    // is sent with an empty span.
    void BaseSendMsg(TKey _type, std::span<const eng::Value> _objs) {
        std::vector<BroadcastCallBack>* found = Find(_type);
        if (!found) return;
        // Lists never move (a fixed array, or map nodes), so `list` stays valid even when a
        // handler registers under a new key. Every entry's target is alive (see above), so
        // the call needs no check; it reads all it needs from the entry before the handler
        // runs, so a handler may make the list reallocate. The live bound is compared as a
        // pointer, which costs no division per call.
        std::vector<BroadcastCallBack>& list = *found;
        for (size_t i = 0;; ++i) {
            const BroadcastCallBack* entry = list.data() + i;
            if (entry >= list.data() + list.size()) return;
            entry->CallUnchecked(_objs);
        }
    }

    // Number of handlers under `_type` (0 when none was ever registered).
    size_t HandlerCount(TKey _type) const {
        const std::vector<BroadcastCallBack>* list = FindIn(*this, _type);
        return list ? list->size() : 0;
    }

protected:
    ~BaseSend() { eng::Object::RemoveDestroyObserver(this); }

    // Lists of the keys outside the direct range below (every message type is inside it).
    std::unordered_map<TKey, std::vector<BroadcastCallBack>> broadcastTable;

private:
    // A watched receiver is being destroyed: its entries leave every list. During a dispatch
    // this acts like unregistering them there.
    void OnObjectDestroyed(eng::ObjectHandle h) override {
        if (objectEntries_ == 0) return;
        auto drop = [this, h](std::vector<BroadcastCallBack>& list) {
            const size_t before = list.size();
            std::erase_if(list, [h](const BroadcastCallBack& e) { return e.targetHandle() == h; });
            objectEntries_ -= before - list.size();
        };
        for (std::vector<BroadcastCallBack>& list : dense_) drop(list);
        for (auto& [key, list] : broadcastTable) drop(list);
    }

    // Small enumeration keys (every message type) skip hashing: their lists sit in a direct
    // table indexed by the key, so reaching one is no lookup at all. An empty list there is
    // the same as a key never registered.
    static constexpr int kDenseKeys = 64;
    static int DenseSlot(TKey key) {
        if constexpr (std::is_enum_v<TKey> || std::is_integral_v<TKey>) {
            const auto v = static_cast<long long>(key);
            return v >= 0 && v < kDenseKeys ? static_cast<int>(v) : -1;
        } else {
            return -1;
        }
    }
    // The list under `key` (const or not, after `self`), or null.
    template <class Self>
    static auto* FindIn(Self& self, TKey key) {
        if (int slot = DenseSlot(key); slot >= 0) return &self.dense_[static_cast<size_t>(slot)];
        auto it = self.broadcastTable.find(key);
        return it == self.broadcastTable.end() ? nullptr : &it->second;
    }
    std::vector<BroadcastCallBack>* Find(TKey key) { return FindIn(*this, key); }
    std::vector<BroadcastCallBack>& ListFor(TKey key) {
        if (int slot = DenseSlot(key); slot >= 0) return dense_[static_cast<size_t>(slot)];
        return broadcastTable[key];
    }

    std::array<std::vector<BroadcastCallBack>, kDenseKeys> dense_;
    size_t objectEntries_ = 0;  // entries whose target is an engine object
};
