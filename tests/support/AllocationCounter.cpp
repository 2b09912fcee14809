/*
 * Gets each count by subtracting the totals saved at the last reset from the program's running
 * totals, so a scope only reads the counters and never changes them.
 */
#include "tests/support/AllocationCounter.h"

#include "engine/core/HeapAllocations.h"

namespace gg::test {

AllocationScope::AllocationScope() noexcept {
    reset();
}

long AllocationScope::count() const noexcept {
    return static_cast<long>(eng::HeapAllocations::All() - start_);
}

long AllocationScope::newCount() const noexcept {
    return static_cast<long>(eng::HeapAllocations::NewCalls() - newStart_);
}

void AllocationScope::reset() noexcept {
    start_ = eng::HeapAllocations::All();
    newStart_ = eng::HeapAllocations::NewCalls();
}

bool AllocationScope::seesMalloc() noexcept {
    return eng::HeapAllocations::SeesMalloc();
}

}  // namespace gg::test
