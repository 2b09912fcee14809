// A steady game frame through the App, with every engine system in its phase (tweens,
// animators, agents, particles and trails, a 200-element interface dragged by a script, and
// every draw list built), must not touch the heap once warmed up. Under AddressSanitizer every
// malloc is counted; without it, operator new is.
#include <gtest/gtest.h>

#include "FullFrame.h"
#include "tests/support/AllocationCounter.h"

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
    gg::test::AllocationScope allocations;
    for (int i = 0; i < 600; ++i) world.Frame();
    EXPECT_EQ(allocations.count(), 0);
}

// Nobody touches the interface: its canvas keeps its layout and only the coin label writes
// new quads; that path must not allocate either.
TEST(FrameAllocation, SteadyFramesWithAnUntouchedInterfaceAllocateNothing) {
    fullframe::FullFrame world(false);
    for (int i = 0; i < 600; ++i) world.Frame();
    gg::test::AllocationScope allocations;
    for (int i = 0; i < 600; ++i) world.Frame();
    EXPECT_EQ(allocations.count(), 0);
}

}  // namespace
