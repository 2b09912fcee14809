// Heap allocations for --stats: the game's global operator new, counted while --stats is on
// (FrameStats::Current() set) and handed to FrameStats. Only operator new is seen; memory the
// C libraries take with malloc themselves (HarfBuzz, SQLite, the GL driver) is not. Every
// form of new and delete is replaced, so each pair is malloc and free (which is also what the
// runtime's own operator new does), and AddressSanitizer builds see matching pairs.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "engine/platform/FrameStats.h"

namespace {

std::atomic<int64_t> g_newCalls{0};

int64_t NewCalls() {
    return g_newCalls.load(std::memory_order_relaxed);
}

// Installed before main runs; FrameStats asks for the count only with --stats.
[[maybe_unused]] const bool g_installed = (eng::FrameStats::SetAllocationCounter(&NewCalls), true);

void Count() {
    if (eng::FrameStats::Current()) g_newCalls.fetch_add(1, std::memory_order_relaxed);
}

void* AllocateNoThrow(std::size_t size, std::size_t alignment = 0) noexcept {
    Count();
    if (size == 0) size = 1;
    for (;;) {
        void* p = alignment ? std::aligned_alloc(alignment,
                                                 (size + alignment - 1) / alignment * alignment)
                            : std::malloc(size);
        if (p) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) return nullptr;
        try {
            handler();
        } catch (...) {
            return nullptr;
        }
    }
}

void* Allocate(std::size_t size, std::size_t alignment = 0) {
    if (void* p = AllocateNoThrow(size, alignment)) return p;
    throw std::bad_alloc();
}

std::size_t Align(std::align_val_t a) {
    return static_cast<std::size_t>(a);
}

}  // namespace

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
void* operator new(std::size_t size, std::align_val_t a) {
    return Allocate(size, Align(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return Allocate(size, Align(a));
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocateNoThrow(size, Align(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocateNoThrow(size, Align(a));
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
