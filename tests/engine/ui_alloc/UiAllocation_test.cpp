// A steady interface frame (input, hit testing, dispatch, scroll inertia, a changing label,
// layout and the draw list of a 200-element screen) must not touch the heap once warmed up.
#include <gtest/gtest.h>

#include "../ui/BigInterface.h"
#include "tests/support/AllocationCounter.h"

namespace {

TEST(UiAllocation, SteadyInterfaceFramesAllocateNothing) {
    uibench::BigInterface ui;
    EXPECT_GE(ui.elementCount(), 200);
    // Warm-up: one full script pass (both drag directions) sizes every buffer.
    for (int i = 0; i < 300; ++i) ui.Frame();
    EXPECT_GT(ui.list().quads.size(), 100u);
    gg::test::AllocationScope allocations;
    for (int i = 0; i < 600; ++i) ui.Frame();
    EXPECT_EQ(allocations.count(), 0);
}

}  // namespace
