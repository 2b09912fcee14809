#pragma once
// Program-wide heap-allocation counts, for the programs that check or report them: the tests and
// benchmarks that hold steady frames to "allocates nothing", and a game's --stats line.
//
// Replacing the global operator new is a choice for the whole program, so these functions are
// not part of gg_engine: they live in the gg_heap_allocations library, in the same object file
// as the counting operator new. A program that calls one of them takes the replacement with it;
// a program that links the library without calling them keeps the runtime's allocator
// (cmake/Targets.cmake links the library after the C++ runtime for that reason).
//
// Two running counts, both starting at zero:
//  - NewCalls(): calls of a global operator new or operator new[], in every form (plain,
//    nothrow, aligned, aligned nothrow), counted once each however big.
//  - All(): every heap allocation the build can see. Under AddressSanitizer that is each
//    allocation of the sanitizer's allocator, through its malloc hook (malloc, calloc, realloc,
//    aligned_alloc, posix_memalign and operator new, including those made inside C libraries
//    that never call operator new); SeesMalloc() is true. Otherwise it equals NewCalls() and
//    SeesMalloc() is false. The hook is installed on the first call, so this count runs from
//    then.
// Frees are not counted. Allocations on every thread are counted. Reading a count allocates
// nothing. In a counting program operator new and delete are malloc and free, so the sanitizer
// still sees every block but no longer reports a new/free mismatch there.
#include <cstdint>

namespace eng {

// The running counts of the program's heap allocations (see above); static, as the allocator is.

class HeapAllocations {
public:
    static int64_t NewCalls() noexcept;
    static int64_t All() noexcept;
    static bool SeesMalloc() noexcept;
};

}  // namespace eng
