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
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/Value.h"
#include "framework/BroadcastCallBack.h"
#include "framework/Singleton.h"

template <class TKey, class K>
class BaseSend : public Singleton<K> {
public:
    BaseSend() = default;

    // Appends `_callback` under `_type` unless an equal handler is already there (so one
    // handler registered twice under one type is called once). A null handler is ignored.
    void BaseRegisterMsg(TKey _type, const BroadcastCallBack& _callback) {
        if (!_callback.bound()) return;
        std::vector<BroadcastCallBack>& list = broadcastTable[_type];
        for (const BroadcastCallBack& h : list) {
            if (h == _callback) return;
        }
        list.push_back(_callback);
    }

    // Removes the first handler equal to `_callback` under `_type`; nothing when absent.
    void BaseUnregisterMsg(TKey _type, const BroadcastCallBack& _callback) {
        auto it = broadcastTable.find(_type);
        if (it == broadcastTable.end()) return;
        std::vector<BroadcastCallBack>& list = it->second;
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
        auto it = broadcastTable.find(_type);
        if (it == broadcastTable.end()) return;
        // The map's nodes never move, so `list` stays valid even when a handler registers
        // under a new key. The handler is copied out before the call because registering
        // during the call may reallocate the list's storage.
        std::vector<BroadcastCallBack>& list = it->second;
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
};
