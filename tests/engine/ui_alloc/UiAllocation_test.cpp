// A steady interface frame (input, hit testing, dispatch, scroll inertia, a changing label,
// layout and the draw list of a 200-element screen) must not touch the heap once warmed up.
// Under AddressSanitizer every malloc is counted; without it, operator new is.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

#include "../ui/BigInterface.h"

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

namespace {

TEST(UiAllocation, SteadyInterfaceFramesAllocateNothing) {
    uibench::BigInterface ui;
    EXPECT_GE(ui.elementCount(), 200);
    // Warm-up: one full script pass (both drag directions) sizes every buffer.
    for (int i = 0; i < 300; ++i) ui.Frame();
    EXPECT_GT(ui.list().quads.size(), 100u);
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 600; ++i) ui.Frame();
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
}

}  // namespace
