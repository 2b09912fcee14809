// A steady game frame through the App, with every engine system in its phase (tweens,
// animators, agents, particles and trails, a 200-element interface dragged by a script, and
// every draw list built), must not touch the heap once warmed up. Under AddressSanitizer every
// malloc is counted; without it, operator new is.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

#include "FullFrame.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

#if defined(__SANITIZE_ADDRESS__)
void OnMalloc(const volatile void*, size_t) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1);
}
void OnFree(const volatile void*) {}
const int g_hooked = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
constexpr bool kCountInNew = false;
#else
constexpr bool kCountInNew = true;
#endif
}  // namespace

// Every form of operator new and delete is replaced, so none of them mixes with the
// sanitizer's own allocator.
namespace {
void* Take(std::size_t n) {
    if (kCountInNew && g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1);
    return std::malloc(n ? n : 1);
}
void* TakeAligned(std::size_t n, std::align_val_t a) {
    if (kCountInNew && g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1);
    const std::size_t al = static_cast<std::size_t>(a);
    const std::size_t size = (n + al - 1) / al * al;
    return std::aligned_alloc(al, size ? size : al);
}
}  // namespace

void* operator new(std::size_t n) {
    if (void* p = Take(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = Take(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return Take(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return Take(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
    if (void* p = TakeAligned(n, a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
    if (void* p = TakeAligned(n, a)) return p;
    throw std::bad_alloc();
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

namespace {

TEST(FrameAllocation, SteadyFramesWithEveryEngineSystemAllocateNothing) {
    fullframe::FullFrame world;
    EXPECT_GE(world.interfaceElements(), 200);
    // Warm-up: ten seconds of game time, longer than a script pass (both drag directions),
    // a particle cycle and an agent's first legs, so every buffer has its size.
    for (int i = 0; i < 600; ++i) world.Frame();
    // The frame does its work: pop-ins complete, every
    // draw list is full.
    EXPECT_GT(world.completedPopIns(), 100);
    EXPECT_GT(world.drawing().ui().lastList().quads.size(), 100u);
    EXPECT_GT(world.drawing().effects().lastBillboardCount(), 100);
    EXPECT_GT(world.drawing().effects().lastTrailQuadCount(), 0);
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 600; ++i) world.Frame();
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
}

}  // namespace
