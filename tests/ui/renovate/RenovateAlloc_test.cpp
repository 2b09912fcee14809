// Frames with the renovate window open, and during the masked transition, allocate nothing
// once warm.
#include "tests/ui/renovate/RenovateFixture.h"

#include "tests/support/AllocationCounter.h"
#include "ui/RenovateWindow.h"
#include "ui/WorldMaskWindow.h"

namespace renovate {
namespace {

using RenovateAlloc = GameFixture;

TEST_F(RenovateAlloc, FramesWithTheRenovateWindowOpenAllocateNothingOnceWarm) {
    Boot();
    MaxAllLines();
    SetCoin(kWorld101Price - 1e6);
    WindowMgr::Instance().OpenWindow<RenovateWindow>();
    RenovateWindow* w = RenovateWindow::Instance();
    ASSERT_TRUE(w && w->hasOpen);
    // Warm up: the open animation ends, the pointer moves over the panel, the balance changes.
    Seconds(1.0f);
    platform->Drag({300, 800}, {700, 1000}, 30);
    for (int i = 0; i < 5; ++i) {
        CurrencyMgr::Instance().AddCoin(1);
        Frames(10);
    }
    long allocations = 0;
    {
        gg::test::AllocationScope counter;
        for (int i = 0; i < 60; ++i) {
            CurrencyMgr::Instance().AddCoin(1);  // GoldChange: the button is re-checked
            Frames(5);
        }
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_TRUE(w->hasOpen);
}

}  // namespace
}  // namespace renovate
