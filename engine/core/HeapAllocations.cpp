#include "engine/core/HeapAllocations.h"

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define GG_COUNT_THROUGH_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GG_COUNT_THROUGH_SANITIZER 1
#endif
#endif

#if defined(GG_COUNT_THROUGH_SANITIZER)
// From the sanitizer runtime's allocator interface (g++ ships the runtime, not the header).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace {

// Constant-initialised, so allocations made while other objects are constructed at start-up
// already find them usable.
std::atomic<int64_t> g_newCalls{0};

#if defined(GG_COUNT_THROUGH_SANITIZER)

std::atomic<int64_t> g_allocations{0};

void OnMalloc(const volatile void*, std::size_t) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
}
void OnFree(const volatile void*) {}

// Installed on first use rather than at start-up, so the hook exists only in programs that ask
// for the count. A counter that could not hook in would report zero for anything; stop instead.
void InstallMallocHook() noexcept {
    static const bool installed = [] {
        if (__sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0) return true;
        std::fputs("HeapAllocations: the sanitizer refused the malloc hook; cannot count\n",
                   stderr);
        std::abort();
    }();
    (void)installed;
}

#endif

// Behaves as the standard library's operator new does (malloc, the new-handler loop,
// std::bad_alloc), counting each call.
void* Allocate(std::size_t size) {
    g_newCalls.fetch_add(1, std::memory_order_relaxed);
    if (size == 0) size = 1;
    for (;;) {
        if (void* p = std::malloc(size)) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    g_newCalls.fetch_add(1, std::memory_order_relaxed);
    const std::size_t align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a whole number of alignments.
    const std::size_t rounded = size == 0 ? align : (size + align - 1) / align * align;
    for (;;) {
        if (void* p = std::aligned_alloc(align, rounded)) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void* AllocateNoThrow(std::size_t size) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}

void* AllocateAlignedNoThrow(std::size_t size, std::align_val_t alignment) noexcept {
    try {
        return AllocateAligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

namespace eng {

int64_t HeapAllocations::NewCalls() noexcept {
    return g_newCalls.load(std::memory_order_relaxed);
}

int64_t HeapAllocations::All() noexcept {
#if defined(GG_COUNT_THROUGH_SANITIZER)
    InstallMallocHook();
    return g_allocations.load(std::memory_order_relaxed);
#else
    return g_newCalls.load(std::memory_order_relaxed);
#endif
}

bool HeapAllocations::SeesMalloc() noexcept {
#if defined(GG_COUNT_THROUGH_SANITIZER)
    return true;
#else
    return false;
#endif
}

}  // namespace eng

// The replacement global allocator, in this object file next to the counts so that the linker
// takes it only into programs that read them. Every form is replaced so that every new and
// delete in a counting program pairs with malloc and free.

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateNoThrow(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return AllocateNoThrow(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAlignedNoThrow(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAlignedNoThrow(size, alignment);
}

void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
