// An open window that is idle costs no heap allocation per frame.
#include "tests/ui/framework/WindowFixture.h"

#include "tests/support/AllocationCounter.h"

namespace wintest {
namespace {

using Idle = WindowFixture;

TEST_F(Idle, FramesWithOpenWindowsAndTheirMasksAllocateNothing) {
    WindowMgr& mgr = WindowMgr::Instance();
    mgr.OpenWindow<PlainWindow>();
    mgr.OpenWindow<TestWindow>();
    mgr.OpenWindow<TipWindow>();
    // Warm up: the open animation ends, layout and hit tests have run with the pointer moving.
    Seconds(1.0f);
    platform->Drag({400, 850}, {700, 1050}, 30);  // on the panel: no close
    Frames(40);
    long allocations = 0;
    {
        gg::test::AllocationScope counter;
        Frames(300);
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_TRUE(TestWindow::Instance()->hasOpen);
    EXPECT_EQ(CountOf("TestWindow.OnOpen"), 1);
}

}  // namespace
}  // namespace wintest
