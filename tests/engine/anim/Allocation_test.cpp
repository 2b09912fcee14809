// After warm-up, frames full of tweens (made and finished every frame too), animators with
// transitions and events, particles and trails must not touch the heap. Under
// AddressSanitizer every malloc is counted; without it, operator new is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "tests/engine/anim/MotionScene.h"
#include "tests/support/AllocationCounter.h"

namespace eng {
namespace {

TEST(MotionAllocation, SteadyFramesAllocateNothing) {
    motion::MotionScene scene;
    for (int i = 0; i < 600; ++i) scene.Frame(1.0f / 60.0f);  // ten seconds of warm-up
    gg::test::AllocationScope allocations;
    for (int i = 0; i < 600; ++i) scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(allocations.count(), 0);
    // The frames did real work.
    EXPECT_GT(scene.billboardCount(), 100u);
    EXPECT_GT(scene.quadCount(), 10u);
    EXPECT_GT(scene.completedPopIns(), 1000);
    EXPECT_GT(scene.tweens().activeCount(), 250);
}

TEST(MotionAllocation, CounterSeesAllocations) {
    // Proves the counter is live, so the zero above means something.
    gg::test::AllocationScope allocations;
    auto* p = new std::vector<int>(100);
    void* raw = std::malloc(64);
    const long counted = allocations.count();
    delete p;
    std::free(raw);
    EXPECT_GE(counted, gg::test::AllocationScope::seesMalloc() ? 2 : 1);
}

}  // namespace
}  // namespace eng
