#pragma once
// Finds the tweens filed under one target without walking every tween alive. Each tween
// slot of the pool owns kKeysPerTween places (its transform's object, its setter's object,
// its linked object); each place files the tween under one key in an intrusive list whose
// head sits in an open-addressed table of keys. Filing, moving and removing a tween touches
// only its own places, and nothing allocates while the slots and keys fit the reserved room.
//
// A key is any address; the index never reads through it, so keys of destroyed objects are
// harmless (the caller checks each tween it gets back against the real target).
#include <cstdint>
#include <vector>

#include "engine/core/SlotPool.h"

namespace eng {

class TweenTargetIndex {
public:
    static constexpr int kKeysPerTween = 3;

    // Room for `slots` pool slots and as many distinct keys without growing.
    void Reserve(uint32_t slots);

    // Files `tween` (whose pool slot index is `slot`, from one) under `key` in its place
    // `place`, replacing what that place held; a null key only empties the place.
    void Set(uint32_t slot, int place, const void* key, SlotHandle tween);
    // Empties every place of `slot`.
    void Remove(uint32_t slot);

    // Calls fn(tween) for every place filed under `key`. fn must not change the index.
    template <class Fn>
    void ForEach(const void* key, Fn&& fn) const {
        const uint32_t b = Find(key);
        if (b == kEnd) return;
        for (uint32_t n = table_[b].head; n != kEnd; n = nodes_[n].next) fn(nodes_[n].tween);
    }

    // Distinct keys filed at the moment.
    uint32_t keyCount() const { return keys_; }

private:
    static constexpr uint32_t kEnd = 0xFFFFFFFFu;

    struct Node {
        const void* key = nullptr;
        uint32_t prev = kEnd;
        uint32_t next = kEnd;
        SlotHandle tween = kNoSlot;
    };
    struct Bucket {
        const void* key = nullptr;  // null: empty
        uint32_t head = kEnd;
    };

    uint32_t Home(const void* key) const;
    uint32_t Find(const void* key) const;
    uint32_t FindOrAdd(const void* key);
    void EraseBucket(uint32_t b);
    void Rehash(uint32_t buckets);
    void Unlink(uint32_t node);

    std::vector<Node> nodes_;
    std::vector<Bucket> table_;  // size a power of two, at most half full
    uint32_t keys_ = 0;
};

}  // namespace eng
