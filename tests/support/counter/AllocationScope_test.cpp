// The zero that every "steady frames allocate nothing" test expects is only worth something if
// the counter sees the allocations it promises to see, exactly once each.
#include "tests/support/AllocationCounter.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

namespace {

using gg::test::AllocationScope;

// Stores through this keep the compiler from dropping an allocation whose result goes unused.
void* volatile g_sink = nullptr;

// The 64-byte alignment is above what plain operator new guarantees on common platforms (16 bytes
// on 64-bit ones), so new Wide goes to the overloads that take std::align_val_t.
struct alignas(64) Wide {
    char bytes[64];
};

TEST(AllocationScope, EveryFormOfOperatorNewCountsOnce) {
    // Each form brings its own release because delete has to match the new that made the pointer:
    // arrays need delete[], and a Wide must be deleted as a Wide to reach the aligned operator
    // delete.
    struct Case {
        const char* form;
        void* (*allocate)();
        void (*release)(void*);
    };
    const Case cases[] = {
        {"new", [] { return static_cast<void*>(new int(1)); },
         [](void* p) { delete static_cast<int*>(p); }},
        {"new[]", [] { return static_cast<void*>(new int[40]); },
         [](void* p) { delete[] static_cast<int*>(p); }},
        {"nothrow new", [] { return static_cast<void*>(new (std::nothrow) int(2)); },
         [](void* p) { delete static_cast<int*>(p); }},
        {"nothrow new[]", [] { return static_cast<void*>(new (std::nothrow) int[40]); },
         [](void* p) { delete[] static_cast<int*>(p); }},
        {"aligned new", [] { return static_cast<void*>(new Wide); },
         [](void* p) { delete static_cast<Wide*>(p); }},
        {"aligned new[]", [] { return static_cast<void*>(new Wide[3]); },
         [](void* p) { delete[] static_cast<Wide*>(p); }},
        {"aligned nothrow new", [] { return static_cast<void*>(new (std::nothrow) Wide); },
         [](void* p) { delete static_cast<Wide*>(p); }},
        {"operator new", [] { return ::operator new(24); }, [](void* p) { ::operator delete(p); }},
    };
    for (const Case& c : cases) {
        AllocationScope scope;
        void* p = c.allocate();
        g_sink = p;
        // Both counts are read into locals before the release and the EXPECTs, so nothing those do
        // can add to the figures.
        const long counted = scope.count();
        const long newCalls = scope.newCount();
        c.release(p);
        EXPECT_EQ(counted, 1) << c.form;
        EXPECT_EQ(newCalls, 1) << c.form;
    }
}

TEST(AllocationScope, AlignedNewHonoursTheAlignment) {
    Wide* wide = new Wide[5];
    g_sink = wide;
    // One address is enough: sizeof(Wide) is 64, so if the first element is aligned the other four
    // are too.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide) % alignof(Wide), 0u);
    delete[] wide;
}

TEST(AllocationScope, MallocCountsOnlyWhereTheSanitizerHookSeesItAndNeverAsNew) {
    AllocationScope scope;
    void* a = std::malloc(32);
    g_sink = a;
    void* b = std::calloc(4, 8);
    g_sink = b;
    // The block may move, so a takes the new address at once and the old one is not used again.
    // The realloc is expected to count as an allocation of its own, the third after malloc and
    // calloc.
    a = std::realloc(a, 4096);
    g_sink = a;
    const long counted = scope.count();
    const long newCalls = scope.newCount();
    std::free(a);
    std::free(b);
    EXPECT_EQ(counted, AllocationScope::seesMalloc() ? 3 : 0);
    EXPECT_EQ(newCalls, 0);
}

TEST(AllocationScope, FreesAndPlainWorkCountNothing) {
    // Allocated before the scope opens, so only its delete falls inside the counted stretch.
    int* early = new int[64];
    std::memset(early, 0, 64 * sizeof(int));
    AllocationScope scope;
    long sum = 0;
    for (int i = 0; i < 64; ++i) sum += early[i] + i;
    delete[] early;
    EXPECT_EQ(scope.count(), 0);
    EXPECT_EQ(scope.newCount(), 0);
    // 0 + 1 + ... + 63 = 2016. Checking the sum also gives the loop a result that is used.
    EXPECT_EQ(sum, 64 * 63 / 2);
}

TEST(AllocationScope, NestedScopesAndResetCountTheirOwnStretch) {
    AllocationScope outer;
    g_sink = new int(1);
    delete static_cast<int*>(g_sink);
    {
        AllocationScope inner;
        g_sink = new int(2);
        delete static_cast<int*>(g_sink);
        g_sink = new int(3);
        delete static_cast<int*>(g_sink);
        EXPECT_EQ(inner.count(), 2);
        EXPECT_EQ(inner.newCount(), 2);
        // Restarts only the inner scope. The outer one keeps its running total: 1 before the
        // block, 2 before this reset and 1 after it make the 4 expected at the end.
        inner.reset();
        EXPECT_EQ(inner.count(), 0);
        EXPECT_EQ(inner.newCount(), 0);
        g_sink = new int(4);
        delete static_cast<int*>(g_sink);
        EXPECT_EQ(inner.count(), 1);
    }
    EXPECT_EQ(outer.count(), 4);
    EXPECT_EQ(outer.newCount(), 4);
}

TEST(AllocationScope, AllocationsOnOtherThreadsAreCounted) {
    // The handshake: 1 means the worker has warmed up, 2 that the scope is open, 3 that the
    // worker's counted allocation is done. Each side waits for the other's value, so exactly one
    // new falls inside the scope.
    std::atomic<int> step{0};
    std::thread worker([&] {
        // A thread's first steps (its stack guard, thread-local storage) may allocate; they
        // happen before the scope opens.
        g_sink = new int(4);
        delete static_cast<int*>(g_sink);
        step.store(1);
        while (step.load() != 2) std::this_thread::yield();
        g_sink = new int(5);
        delete static_cast<int*>(g_sink);
        step.store(3);
    });
    while (step.load() != 1) std::this_thread::yield();
    long counted = 0;
    long newCalls = 0;
    {
        AllocationScope scope;
        step.store(2);
        while (step.load() != 3) std::this_thread::yield();
        counted = scope.count();
        newCalls = scope.newCount();
    }
    // Joined only after the counts were taken, so whatever the thread does while ending stays out
    // of them.
    worker.join();
    EXPECT_EQ(counted, 1);
    EXPECT_EQ(newCalls, 1);
}

// Where the program's operator new comes from: the counting replacement sits in the program
// itself, the runtime's in a shared library (libstdc++, or the sanitizer's runtime).
bool OperatorNewIsInTheProgram() {
    Dl_info program{};
    Dl_info allocator{};
    // operator new is overloaded, so the cast is needed to pick the form that takes only a size.
    const auto plainNew = static_cast<void* (*)(std::size_t)>(&::operator new);
    // dladdr returns 0 when it cannot match an address to a loaded object. That gives false here,
    // so a failed lookup fails the test instead of passing it.
    if (dladdr(reinterpret_cast<void*>(&OperatorNewIsInTheProgram), &program) == 0) return false;
    if (dladdr(reinterpret_cast<void*>(plainNew), &allocator) == 0) return false;
    // dli_fname is the path of the object that holds the address; equal paths mean both functions
    // live in the same one.
    return std::strcmp(program.dli_fname, allocator.dli_fname) == 0;
}

TEST(AllocationScope, CountingProgramUsesTheCountingOperatorNew) {
    EXPECT_TRUE(OperatorNewIsInTheProgram());
}

}  // namespace
