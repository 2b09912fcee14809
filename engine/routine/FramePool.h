#pragma once
// Free-list allocator for coroutine frames. Sizes are rounded up to 64-byte classes; a freed
// block goes back to its class's list and is handed out again, so once every class in use
// has grown to its working set, starting and ending routines no longer touches the heap.
// Blocks above kMaxPooled bytes go straight to the heap. Main thread only.
#include <cstddef>
#include <cstdint>

namespace eng {

class FramePool {
public:
    static constexpr size_t kGranule = 64;
    static constexpr size_t kMaxPooled = 4096;

    static void* Allocate(size_t size);
    static void Free(void* block, size_t size);

    // Blocks ever taken from the heap (pooled classes and large blocks).
    static uint64_t heapAllocations();
    // Blocks currently handed out.
    static uint64_t inUse();
};

}  // namespace eng
