#include "engine/routine/FramePool.h"

#include <new>

namespace eng {
namespace {

struct FreeBlock {
    FreeBlock* next;
};

constexpr size_t kClasses = FramePool::kMaxPooled / FramePool::kGranule;

struct PoolState {
    FreeBlock* heads[kClasses] = {};
    uint64_t heap = 0;
    uint64_t inUse = 0;
};

PoolState& State() {
    static PoolState s;
    return s;
}

size_t ClassOf(size_t size) {
    return (size + FramePool::kGranule - 1) / FramePool::kGranule - 1;
}

}  // namespace

void* FramePool::Allocate(size_t size) {
    PoolState& s = State();
    ++s.inUse;
    if (size == 0) size = 1;
    if (size > kMaxPooled) {
        ++s.heap;
        return ::operator new(size);
    }
    const size_t c = ClassOf(size);
    if (FreeBlock* b = s.heads[c]) {
        s.heads[c] = b->next;
        return b;
    }
    ++s.heap;
    return ::operator new((c + 1) * kGranule);
}

void FramePool::Free(void* block, size_t size) {
    if (!block) return;
    PoolState& s = State();
    --s.inUse;
    if (size == 0) size = 1;
    if (size > kMaxPooled) {
        ::operator delete(block);
        return;
    }
    const size_t c = ClassOf(size);
    auto* b = static_cast<FreeBlock*>(block);
    b->next = s.heads[c];
    s.heads[c] = b;
}

uint64_t FramePool::heapAllocations() {
    return State().heap;
}
uint64_t FramePool::inUse() {
    return State().inUse;
}

}  // namespace eng
