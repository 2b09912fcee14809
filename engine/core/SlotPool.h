#pragma once
// A pool of items addressed by generation-checked handles, for resources that outlive the
// code holding their handle (tweens, GPU meshes, textures). A handle packs a slot index and
// the slot's generation; destroying an item bumps its slot's generation, so a handle kept
// past the destroy finds nothing instead of the next item created in that slot.
//
// Handle layout (32 bits): low 16 bits the slot index starting at one, so that zero can
// represent "none"; high 16 bits the generation. A slot whose generation would wrap back to
// a value old handles may still hold is retired instead of reused.
//
// Items live in one vector; Create may grow it (and so move items): keep handles, not
// pointers, across a Create. Free slots are reused first-freed first, so every slot ages at
// the same pace: with N slots in use a slot is retired only after about N x 65,535 creates.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace eng {

using SlotHandle = uint32_t;
inline constexpr SlotHandle kNoSlot = 0;

template <class T>
class SlotPool {
public:
    static constexpr uint32_t kMaxSlots = 0xFFFFu;

    // Reserves room for `count` items so that the first `count` creates never allocate.
    void Reserve(uint32_t count) {
        slots_.reserve(count);
        if (count > free_.size()) Relayout(count);
    }

    // Stores `item` and returns its handle; kNoSlot when every slot index is in use.
    SlotHandle Create(T item) {
        uint32_t index;
        if (freeCount_ > 0) {
            index = free_[freeHead_];
            freeHead_ = (freeHead_ + 1) % static_cast<uint32_t>(free_.size());
            --freeCount_;
        } else {
            if (slots_.size() >= kMaxSlots) return kNoSlot;
            slots_.emplace_back();
            index = static_cast<uint32_t>(slots_.size());
        }
        Slot& s = slots_[index - 1];
        s.item = std::move(item);
        s.alive = true;
        ++count_;
        return Pack(index, s.generation);
    }

    // Destroys the item of `h` (its slot is reset to a default T). Returns false, changing
    // nothing, when `h` is none or stale.
    bool Destroy(SlotHandle h) {
        Slot* s = Find(h);
        if (!s) return false;
        s->item = T{};
        s->alive = false;
        --count_;
        if (s->generation == 0xFFFFu) return true;  // retired: never handed out again
        ++s->generation;
        PushFree(Index(h));
        return true;
    }

    // The item of `h`, or null when `h` is none or stale.
    T* Get(SlotHandle h) {
        Slot* s = Find(h);
        return s ? &s->item : nullptr;
    }
    const T* Get(SlotHandle h) const { return const_cast<SlotPool*>(this)->Get(h); }
    bool IsValid(SlotHandle h) const { return Get(h) != nullptr; }

    // Number of live items; capacity of the slot vector.
    uint32_t count() const { return count_; }
    uint32_t capacity() const { return static_cast<uint32_t>(slots_.capacity()); }

    // Calls fn(handle, item) for every live item in slot order. fn may destroy the item it
    // is given (the walk reads each slot once) but must not create items.
    template <class Fn>
    void ForEach(Fn&& fn) {
        for (uint32_t i = 0; i < slots_.size(); ++i) {
            Slot& s = slots_[i];
            if (s.alive) fn(Pack(i + 1, s.generation), s.item);
        }
    }

    // Destroys every item; outstanding handles all go stale.
    void Clear() {
        for (uint32_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i].alive) Destroy(Pack(i + 1, slots_[i].generation));
        }
    }

    static uint32_t Index(SlotHandle h) { return h & 0xFFFFu; }
    static uint32_t Generation(SlotHandle h) { return h >> 16; }

private:
    struct Slot {
        T item{};
        uint16_t generation = 0;
        bool alive = false;
    };

    static SlotHandle Pack(uint32_t index, uint32_t generation) {
        return (generation << 16) | index;
    }

    Slot* Find(SlotHandle h) {
        const uint32_t index = Index(h);
        if (index == 0 || index > slots_.size()) return nullptr;
        Slot& s = slots_[index - 1];
        if (!s.alive || s.generation != Generation(h)) return nullptr;
        return &s;
    }

    // The free indices are a ring buffer (oldest at freeHead_); it never holds more indices
    // than there are slots, so it grows only when the slot vector has grown.
    void PushFree(uint32_t index) {
        if (freeCount_ == free_.size()) Relayout(std::max<uint32_t>(16, freeCount_ * 2));
        free_[(freeHead_ + freeCount_) % static_cast<uint32_t>(free_.size())] = index;
        ++freeCount_;
    }

    void Relayout(uint32_t size) {
        std::vector<uint32_t> ring(size);
        for (uint32_t i = 0; i < freeCount_; ++i) {
            ring[i] = free_[(freeHead_ + i) % static_cast<uint32_t>(free_.size())];
        }
        free_.swap(ring);
        freeHead_ = 0;
    }

    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    uint32_t freeHead_ = 0;
    uint32_t freeCount_ = 0;
    uint32_t count_ = 0;
};

}  // namespace eng
