/*
 * Replaces the global new and delete operators so that requests bump one shared atomic counter
 * before going to the C allocator. Count() reads that total, and a caller learns what a stretch of
 * code allocated by subtracting two readings. Deletes leave the counter alone, so the total does
 * not fall when memory is returned.
 */
#include "AllocCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> g_count{0};

void* Take(std::size_t n) {
    g_count.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like failure below; new must return a non-null
    // pointer even for 0 bytes.
    if (n == 0) n = 1;
    if (void* p = std::malloc(n)) return p;
    throw std::bad_alloc();
}

void* TakeAligned(std::size_t n, std::align_val_t a) {
    g_count.fetch_add(1, std::memory_order_relaxed);
    const std::size_t al = static_cast<std::size_t>(a);
    // aligned_alloc expects a multiple of the alignment: 40 bytes at 32 become 71 / 32 * 32 = 64.
    // A request for 0 stays 0 and takes one full unit below.
    const std::size_t size = (n + al - 1) / al * al;
    if (void* p = std::aligned_alloc(al, size ? size : al)) return p;
    throw std::bad_alloc();
}
}  // namespace

namespace alloc {
uint64_t Count() {
    return g_count.load(std::memory_order_relaxed);
}
}  // namespace alloc

void* operator new(std::size_t n) {
    return Take(n);
}
void* operator new[](std::size_t n) {
    return Take(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    g_count.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    g_count.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return TakeAligned(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return TakeAligned(n, a);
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
