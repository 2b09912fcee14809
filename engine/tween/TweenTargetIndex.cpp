/*
 * Keeps, for each key address, a doubly linked list of the tweens filed under it. Lists run
 * through nodes_ by index and their heads sit in the linearly probed table_, so either vector can
 * grow without breaking a link. Set empties a place before refiling it, and Unlink drops a key's
 * bucket with its last node, so a key in the table has at least one tween.
 */
#include "engine/tween/TweenTargetIndex.h"

#include <algorithm>
#include <bit>
#include <cstddef>

namespace eng {

void TweenTargetIndex::Reserve(uint32_t slots) {
    const size_t places = static_cast<size_t>(slots) * kKeysPerTween;
    if (nodes_.size() < places) nodes_.resize(places);
    // 100 slots give bit_ceil(200) = 256 buckets, which hold 128 keys before FindOrAdd grows the
    // table.
    const uint32_t buckets = std::bit_ceil(std::max<uint32_t>(slots, 8u) * 2u);
    if (table_.size() < buckets) Rehash(buckets);
}

uint32_t TweenTargetIndex::Home(const void* key) const {
    // Fibonacci hashing of the address: objects sit at aligned addresses, so the low bits
    // alone would crowd a few buckets.
    const uint64_t x = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key));
    const uint64_t h = (x ^ (x >> 29)) * 0x9E3779B97F4A7C15ull;
    return static_cast<uint32_t>(h >> 32) & static_cast<uint32_t>(table_.size() - 1);
}

uint32_t TweenTargetIndex::Find(const void* key) const {
    // Null marks an empty bucket, so a null key would match one. The probe ends because at least
    // half the buckets are empty.
    if (table_.empty() || !key) return kEnd;
    const uint32_t mask = static_cast<uint32_t>(table_.size() - 1);
    for (uint32_t b = Home(key);; b = (b + 1) & mask) {
        if (table_[b].key == key) return b;
        if (!table_[b].key) return kEnd;
    }
}

uint32_t TweenTargetIndex::FindOrAdd(const void* key) {
    // Growing comes before probing because Rehash moves the buckets; 16 buckets take 8 keys and
    // the ninth doubles them.
    if ((keys_ + 1) * 2 > table_.size()) Rehash(table_.empty() ? 16u : 2u * table_.size());
    const uint32_t mask = static_cast<uint32_t>(table_.size() - 1);
    for (uint32_t b = Home(key);; b = (b + 1) & mask) {
        if (table_[b].key == key) return b;
        if (!table_[b].key) {
            table_[b].key = key;
            table_[b].head = kEnd;
            ++keys_;
            return b;
        }
    }
}

void TweenTargetIndex::EraseBucket(uint32_t b) {
    // Backward-shift deletion: later entries of the probe run move up so no search stops
    // early at the hole.
    const uint32_t mask = static_cast<uint32_t>(table_.size() - 1);
    uint32_t hole = b;
    for (uint32_t i = (b + 1) & mask; table_[i].key; i = (i + 1) & mask) {
        const uint32_t home = Home(table_[i].key);
        // Entry i may fill the hole when its home is not inside (hole, i] cyclically.
        const bool homeAfterHole =
            hole <= i ? (home > hole && home <= i) : (home > hole || home <= i);
        // With hole 14 and i 1 in 16 buckets, an entry whose home is 15 stays, while one with home
        // 13 moves into the hole.
        if (homeAfterHole) continue;
        table_[hole] = table_[i];
        hole = i;
    }
    table_[hole] = Bucket{};
    --keys_;
}

void TweenTargetIndex::Rehash(uint32_t buckets) {
    std::vector<Bucket> old;
    // keys_ stays as it is: every entry is carried over with its list head, and the nodes are not
    // touched.
    old.swap(table_);
    table_.assign(buckets, Bucket{});
    const uint32_t mask = buckets - 1;
    for (const Bucket& e : old) {
        if (!e.key) continue;
        uint32_t b = Home(e.key);
        while (table_[b].key) b = (b + 1) & mask;
        table_[b] = e;
    }
}

void TweenTargetIndex::Unlink(uint32_t node) {
    Node& n = nodes_[node];
    if (!n.key) return;
    if (n.prev != kEnd) {
        nodes_[n.prev].next = n.next;
    } else {
        // The first node has no prev, so the head in the table must change instead.
        const uint32_t b = Find(n.key);
        table_[b].head = n.next;
        if (n.next == kEnd) EraseBucket(b);
    }
    if (n.next != kEnd) nodes_[n.next].prev = n.prev;
    n = Node{};
}

void TweenTargetIndex::Set(uint32_t slot, int place, const void* key, SlotHandle tween) {
    // Slots count from one: slot 2, place 1 is node 4.
    const size_t node = static_cast<size_t>(slot - 1) * kKeysPerTween + static_cast<size_t>(place);
    if (node >= nodes_.size()) {
        if (!key) return;
        // The pool grew past what was reserved (logged there): room for twice as many.
        nodes_.resize(std::max(node + 1, nodes_.size() * 2));
    }
    // Must precede FindOrAdd, since erasing a bucket can shift others and make a bucket index
    // stale.
    Unlink(static_cast<uint32_t>(node));
    if (!key) return;
    const uint32_t b = FindOrAdd(key);
    Node& n = nodes_[node];
    n.key = key;
    n.tween = tween;
    n.prev = kEnd;
    n.next = table_[b].head;
    if (n.next != kEnd) nodes_[n.next].prev = static_cast<uint32_t>(node);
    table_[b].head = static_cast<uint32_t>(node);
}

void TweenTargetIndex::Remove(uint32_t slot) {
    for (int p = 0; p < kKeysPerTween; ++p) {
        const size_t node = static_cast<size_t>(slot - 1) * kKeysPerTween + static_cast<size_t>(p);
        if (node < nodes_.size()) Unlink(static_cast<uint32_t>(node));
    }
}

}  // namespace eng
