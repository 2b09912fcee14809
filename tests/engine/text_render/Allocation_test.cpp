// Labels are laid out again whenever their text changes (a coin counter: every frame). After a
// warm-up that fills the glyph cache and sizes the buffers, a layout must not touch the heap.
// Under AddressSanitizer every malloc is counted (HarfBuzz and ICU allocate with malloc, not
// new); without it, operator new is.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime's allocator interface (g++ ships the runtime, not the header).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

#include "engine/render/text/FontTextEngine.h"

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

namespace eng {
namespace {

struct Label {
    const char* text;
    TextLanguage language;
    float width;
};
const Label kLabels[] = {
    {"Upgrade all grill to level 10 first!", TextLanguage::English, 300},
    {"1.25K<size=40>x2</size> <color=#FFD447>Coins</color>", TextLanguage::English, 400},
    {"请先将所有烤架升级到10级！", TextLanguage::ChineseSimplified, 200},
    {"まずすべてのグリルをレベル10にアップグレードしよう！", TextLanguage::Japanese, 250},
    {"먼저 모든 그릴을 레벨 10으로 업그레이드하세요!", TextLanguage::Korean, 250},
    {"อัปเกรดเตาย่างทั้งหมดเป็นเลเวล 10 ก่อน!", TextLanguage::Thai, 200},
    {"Hãy nâng cấp tất cả bếp nướng lên cấp 10 trước!", TextLanguage::Vietnamese, 300},
    {"Сначала улучшите все грили до уровня 10!", TextLanguage::Russian, 300},
};

TEST(TextAllocation, LayoutAfterWarmUpAllocatesNothing) {
    FontTextEngine engine;
    TextLayout layout;
    auto layoutAll = [&] {
        for (const Label& label : kLabels) {
            TextRequest r;
            r.text = label.text;
            r.width = label.width;
            r.height = 200;
            r.style.fontSize = 36;
            r.style.language = label.language;
            engine.Layout(r, layout);
        }
    };
    layoutAll();
    layoutAll();
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 20; ++i) layoutAll();
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
}

TEST(TextAllocation, CounterSeesAllocations) {
    // Proves the counter above is live, so a zero there means something.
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
