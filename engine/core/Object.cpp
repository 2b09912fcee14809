#include "engine/core/Object.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace eng {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    uint32_t nextFree = 0;
    bool watched = false;  // destruction is announced to the destroy observers
};

// Slot 0 stays empty so that the zero handle never resolves. Freed slots are reused
// last-in first-out; their generation moves on so stale handles never match again.
struct HandleTable {
    std::vector<Slot> slots = std::vector<Slot>(1);
    uint32_t freeHead = 0;
    uint32_t live = 0;
};

HandleTable& Table() {
    static HandleTable table;
    return table;
}

// Never destroyed, so an observer that outlives static tear-down can still remove itself.
std::vector<DestroyObserver*>& Observers() {
    static auto* observers = new std::vector<DestroyObserver*>();
    return *observers;
}

}  // namespace

const TypeInfo& Object::StaticType() {
    static const TypeInfo info("Object");
    return info;
}

Object::Object() {
    HandleTable& t = Table();
    uint32_t index;
    if (t.freeHead != 0) {
        index = t.freeHead;
        t.freeHead = t.slots[index].nextFree;
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    Slot& s = t.slots[index];
    s.object = this;
    s.nextFree = 0;
    handle_ = {index, s.generation};
    ++t.live;
}

Object::~Object() {
    HandleTable& t = Table();
    if (t.slots[handle_.index].watched) {
        t.slots[handle_.index].watched = false;
        // By index: an observer may add or remove observers while it is told.
        std::vector<DestroyObserver*>& observers = Observers();
        for (size_t i = 0; i < observers.size(); ++i) observers[i]->OnObjectDestroyed(handle_);
    }
    Slot& s = t.slots[handle_.index];
    assert(s.object == this);
    s.object = nullptr;
    // Generation 0 is skipped so a default handle can never match a live slot.
    if (++s.generation == 0) s.generation = 1;
    s.nextFree = t.freeHead;
    t.freeHead = handle_.index;
    --t.live;
}

Object* Object::Resolve(ObjectHandle h) {
    HandleTable& t = Table();
    if (h.index == 0 || h.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[h.index];
    return s.generation == h.generation ? s.object : nullptr;
}

uint32_t Object::LiveCount() {
    return Table().live;
}

void Object::WatchDestroy(ObjectHandle h) {
    if (Resolve(h)) Table().slots[h.index].watched = true;
}

void Object::AddDestroyObserver(DestroyObserver* observer) {
    std::vector<DestroyObserver*>& observers = Observers();
    if (std::find(observers.begin(), observers.end(), observer) == observers.end())
        observers.push_back(observer);
}

void Object::RemoveDestroyObserver(DestroyObserver* observer) {
    std::vector<DestroyObserver*>& observers = Observers();
    auto it = std::find(observers.begin(), observers.end(), observer);
    if (it != observers.end()) observers.erase(it);
}

}  // namespace eng
