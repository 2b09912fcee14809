// Counts heap allocations made through operator new while a test asks for it, to show that
// steady-state writes, reads and periodic commits of existing keys allocate nothing.
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "tests/engine/store/StoreTestUtil.h"

namespace {
bool g_counting = false;
long g_allocations = 0;

void* CountedAlloc(std::size_t n) {
    if (g_counting) ++g_allocations;
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace

void* operator new(std::size_t n) {
    return CountedAlloc(n);
}
void* operator new[](std::size_t n) {
    return CountedAlloc(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (g_counting) ++g_allocations;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    if (g_counting) ++g_allocations;
    return std::malloc(n ? n : 1);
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

namespace {

TEST(KeyValueStoreAllocations, SteadyStateWritesReadsAndCommitsAllocateNothing) {
    storetest::TempDir dir;
    eng::KeyValueStore s;
    ASSERT_TRUE(s.Open(dir.File("save.db")));
    s.SetCommitInterval(0.05);
    char key[32];
    char text[64];
    for (int k = 0; k < 50; ++k) {
        std::snprintf(key, sizeof key, "100_%d_LV", k);
        s.SetInt(key, 0);
    }
    s.SetFloat("volume", 0.0f);
    s.SetString("Coin", "123456789012345678901234567890");
    ASSERT_TRUE(s.Flush());
    s.Tick(0.0);

    g_allocations = 0;
    g_counting = true;
    long sum = 0;
    for (int frame = 1; frame <= 600; ++frame) {
        std::snprintf(key, sizeof key, "100_%d_LV", frame % 50);
        s.SetInt(key, frame);
        s.SetFloat("volume", static_cast<float>(frame) * 0.25f);
        // Coin texts of changing length, never longer than the first one.
        std::snprintf(text, sizeof text, "%d.5", frame * 977);
        s.SetString("Coin", text);
        sum += s.GetInt(key) + static_cast<long>(s.GetStringView("Coin").size());
        s.Tick(frame / 60.0);  // commits every few frames
    }
    g_counting = false;
    EXPECT_EQ(g_allocations, 0);
    EXPECT_GT(sum, 0);
    // The loop did commit: the file holds a Coin text from late in the run.
    auto onDisk = storetest::OnDisk(dir.File("save.db"), "Coin");
    ASSERT_TRUE(onDisk.has_value());
    EXPECT_NE(*onDisk, "2:123456789012345678901234567890");
}

}  // namespace
