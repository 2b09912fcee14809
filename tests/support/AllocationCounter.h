#pragma once
// Heap-allocation counting for the tests and benchmarks that hold steady frames to "allocates
// nothing": a scope over the program-wide counts of eng::HeapAllocations
// (engine/core/HeapAllocations.h). Every test binary and benchmark links gg_test_support and
// the counter library; only a program that uses AllocationScope gets the counter and the
// replacement global operator new it needs. The others keep the runtime's allocator untouched.
//
// Two counts:
//  - count(): every heap allocation the build can see. With AddressSanitizer (the debug preset)
//    that is every allocation of the sanitizer's allocator, through its malloc hook — malloc,
//    calloc, realloc, aligned_alloc, posix_memalign and operator new, including those made
//    inside C libraries (HarfBuzz, ICU, SQLite, FreeType) that never call operator new;
//    seesMalloc() is true. Without the sanitizer (release tests, the benchmarks) it is every
//    call of a global operator new, and malloc from C code is not seen; seesMalloc() is false.
//  - newCount(): calls of a global operator new or operator new[] only, in every build — for
//    code whose C libraries are allowed their own malloc (SQLite's page cache, say).
// All forms of operator new count: plain, nothrow, aligned and aligned nothrow. A call counts
// once however big it is. Frees are not counted. Allocations on every thread are counted, so
// a worker allocating during a scope shows up in it.
//
// In a counting program operator new and delete are malloc and free (the sanitizer still sees
// every block, but no longer reports a new/free or new[]/delete mismatch there).
//
//   gg::test::AllocationScope allocations;
//   for (int i = 0; i < 600; ++i) app.Frame();
//   EXPECT_EQ(allocations.count(), 0);

#include <cstdint>

namespace gg::test {

// Counts the heap allocations made, by any thread, since it was constructed (or last reset).
// Scopes may nest and overlap: each one reads program-wide running counts, so they never
// disturb one another. Cheap enough to make and read inside a benchmark's timing loop; neither
// making nor reading one allocates.
class AllocationScope {
public:
    AllocationScope() noexcept;
    AllocationScope(const AllocationScope&) = delete;
    AllocationScope& operator=(const AllocationScope&) = delete;

    // Every allocation the build sees since construction or the last reset(); never negative.
    long count() const noexcept;
    // Global operator new calls alone since construction or the last reset(); never negative.
    long newCount() const noexcept;
    // Starts both counts afresh from now.
    void reset() noexcept;

    // True when count() includes malloc and friends (the AddressSanitizer build); false when it
    // is operator new alone, the same as newCount().
    static bool seesMalloc() noexcept;

private:
    int64_t start_ = 0;
    int64_t newStart_ = 0;
};

}  // namespace gg::test
