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
#include <array>
#include <span>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Value.h"
#include "framework/BroadcastCallBack.h"
#include "framework/Singleton.h"

template <class TKey, class K>
class BaseSend : public Singleton<K> {
public:
    BaseSend() = default;
    // The direct table points into this bus's own map: a copy would share it.
    BaseSend(const BaseSend&) = delete;
    BaseSend& operator=(const BaseSend&) = delete;

    // Appends `_callback` under `_type` unless an equal handler is already there (so one
    // handler registered twice under one type is called once). A null handler is ignored.
    void BaseRegisterMsg(TKey _type, const BroadcastCallBack& _callback) {
        if (!_callback.bound()) return;
        std::vector<BroadcastCallBack>& list = broadcastTable[_type];
        if (int slot = DenseSlot(_type); slot >= 0) dense_[slot] = &list;
        for (const BroadcastCallBack& h : list) {
            if (h == _callback) return;
        }
        list.push_back(_callback);
    }

    // Removes the first handler equal to `_callback` under `_type`; nothing when absent.
    void BaseUnregisterMsg(TKey _type, const BroadcastCallBack& _callback) {
        std::vector<BroadcastCallBack>* found = Find(_type);
        if (!found) return;
        std::vector<BroadcastCallBack>& list = *found;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i] == _callback) {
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
        // The map's nodes never move, so `list` stays valid even when a handler registers
        // under a new key. The handler is copied out before the call because registering
        // during the call may reallocate the list's storage.
        std::vector<BroadcastCallBack>& list = *found;
        for (size_t i = 0; i < list.size(); ++i) {
            BroadcastCallBack handler = list[i];
            handler(_objs);
        }
    }

    // Number of handlers under `_type` (0 when none was ever registered).
    size_t HandlerCount(TKey _type) const {
        auto it = broadcastTable.find(_type);
        return it == broadcastTable.end() ? 0 : it->second.size();
    }

protected:
    std::unordered_map<TKey, std::vector<BroadcastCallBack>> broadcastTable;

private:
    // Small enumeration keys (every message type) skip hashing: their lists are also reached
    // through a direct table of pointers into the map's nodes.
    static constexpr int kDenseKeys = 64;
    static int DenseSlot(TKey key) {
        if constexpr (std::is_enum_v<TKey> || std::is_integral_v<TKey>) {
            const auto v = static_cast<long long>(key);
            return v >= 0 && v < kDenseKeys ? static_cast<int>(v) : -1;
        } else {
            return -1;
        }
    }
    std::vector<BroadcastCallBack>* Find(TKey key) {
        if (int slot = DenseSlot(key); slot >= 0) return dense_[slot];
        auto it = broadcastTable.find(key);
        return it == broadcastTable.end() ? nullptr : &it->second;
    }

    std::array<std::vector<BroadcastCallBack>*, kDenseKeys> dense_{};
};
