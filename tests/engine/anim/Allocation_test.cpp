// After warm-up, frames full of tweens (made and finished every frame too), animators with
// transitions and events, particles and trails must not touch the heap. Under
// AddressSanitizer every malloc is counted; without it, operator new is.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

#include "tests/engine/anim/MotionScene.h"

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

void* operator new(std::size_t size) {
    if (kCountInNew && g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
// std::stable_sort's buffer comes from the nothrow forms; they must pair with the deletes here.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (kCountInNew && g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept {
    return operator new(size, t);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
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

namespace eng {
namespace {

TEST(MotionAllocation, SteadyFramesAllocateNothing) {
    motion::MotionScene scene;
    for (int i = 0; i < 600; ++i) scene.Frame(1.0f / 60.0f);  // ten seconds of warm-up
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 600; ++i) scene.Frame(1.0f / 60.0f);
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    // The frames did real work.
    EXPECT_GT(scene.billboardCount(), 100u);
    EXPECT_GT(scene.quadCount(), 10u);
    EXPECT_GT(scene.completedPopIns(), 1000);
    EXPECT_GT(scene.tweens().activeCount(), 250);
}

TEST(MotionAllocation, CounterSeesAllocations) {
    // Proves the counter is live, so the zero above means something.
    g_allocations = 0;
    g_counting = true;
    auto* p = new std::vector<int>(100);
    void* raw = std::malloc(64);
    g_counting = false;
    delete p;
    std::free(raw);
    EXPECT_GE(g_allocations.load(), kCountInNew ? 1 : 2);
}

}  // namespace
}  // namespace eng
