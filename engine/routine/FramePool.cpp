#include "engine/routine/FramePool.h"

#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// Pooled blocks are poisoned while free, so a step resumed after its routine was destroyed
// is still reported by AddressSanitizer although the memory never went back to the heap.
#define GG_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define GG_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define GG_POISON(p, n) ((void)(p), (void)(n))
#define GG_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace eng {
namespace {

constexpr size_t kClasses = FramePool::kMaxPooled / FramePool::kGranule;

// Free blocks are kept in stacks outside the blocks themselves, so a free block holds no
// live data (it can be poisoned whole, and the leak checker still sees every block).
struct PoolState {
    std::vector<void*> free[kClasses];
    uint64_t heap = 0;
    uint64_t inUse = 0;
};

// Never destroyed: frames may be freed during static destruction, and the blocks must stay
// reachable for the leak checker until the process ends.
PoolState& State() {
    static PoolState* s = new PoolState;
    return *s;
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
    std::vector<void*>& list = s.free[c];
    if (!list.empty()) {
        void* b = list.back();
        list.pop_back();
        GG_UNPOISON(b, (c + 1) * kGranule);
        return b;
    }
    ++s.heap;
    // Room for one more free entry is made now, while a heap allocation happens anyway, so
    // handing the block back later never allocates.
    list.reserve(list.size() + 1 + s.inUse);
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
    s.free[c].push_back(block);
    GG_POISON(block, (c + 1) * kGranule);
}

uint64_t FramePool::heapAllocations() {
    return State().heap;
}
uint64_t FramePool::inUse() {
    return State().inUse;
}

}  // namespace eng
