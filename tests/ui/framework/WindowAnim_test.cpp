// The open and close lifecycle: the order of the calls, the animations on unscaled time,
// interrupted animations, reopening an open window and window groups.
#include "tests/ui/framework/WindowFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace wintest {
namespace {

using Lifecycle = WindowFixture;
using Calls = std::vector<std::string>;

// No frame runs between opening and the checks, so every handler must have finished inside the
// call itself. The window is created beforehand and the journal cleared, which keeps InitCtrl out
// of the compared lists.
TEST_F(Lifecycle, WithoutAnimationOpenAndCloseRunTheirCallsInOrderAtOnce) {
    PlainWindow* w = PlainWindow::Instance();
    Journal().clear();
    WindowMgr::Instance().OpenWindow<PlainWindow>();
    EXPECT_EQ(CallsOf("PlainWindow"), (Calls{"OnPreOpen", "InitMsg", "OnOpen"}));
    EXPECT_TRUE(w->gameObject()->activeSelf());
    Journal().clear();
    WindowMgr::Instance().CloseWindow<PlainWindow>();
    EXPECT_EQ(CallsOf("PlainWindow"), (Calls{"ClearMsg", "OnPreClose", "OnClose"}));
    EXPECT_FALSE(w->gameObject()->activeSelf());
}

// Opening without an animation runs OnOpen inside OpenWindow, before the mask is assigned. An
// OnOpen handler therefore can't count on mask() being set, although it is by the time the call
// returns.
TEST_F(Lifecycle, WithoutAnimationOnOpenRunsBeforeTheMaskIsLent) {
    WindowMgr::Instance().OpenWindow<SecondModal>();
    EXPECT_FALSE(SecondModal::Instance()->maskHeldAtOnOpen);
    EXPECT_NE(SecondModal::Instance()->mask(), nullptr);
    // With an animation the mask is already there when it ends.
    WindowMgr::Instance().OpenWindow<TestWindow>();
    Seconds(0.5f);
    EXPECT_TRUE(TestWindow::Instance()->maskHeldAtOnOpen);
}

TEST_F(Lifecycle, ScaleAnimationsEndAfterTheirTimeThenCallBack) {
    TestWindow* w = TestWindow::Instance();  // 0.25 s
    Journal().clear();
    WindowMgr::Instance().OpenWindow<TestWindow>();
    EXPECT_EQ(CallsOf("TestWindow"), (Calls{"OnPreOpen", "InitMsg"}));
    EXPECT_FLOAT_EQ(w->transform()->localScale().x, 0.0f);
    Seconds(0.2f);
    EXPECT_EQ(CountOf("TestWindow.OnOpen"), 0);
    EXPECT_GT(w->transform()->localScale().x, 0.0f);
    Seconds(0.1f);
    EXPECT_EQ(CountOf("TestWindow.OnOpen"), 1);
    EXPECT_FLOAT_EQ(w->transform()->localScale().x, 1.0f);
    Journal().clear();
    WindowMgr::Instance().CloseWindow<TestWindow>();
    EXPECT_EQ(CallsOf("TestWindow"), (Calls{"ClearMsg", "OnPreClose"}));
    Seconds(0.2f);
    EXPECT_TRUE(w->gameObject()->activeSelf());  // still shown while it shrinks
    Seconds(0.1f);
    EXPECT_EQ(CallsOf("TestWindow"), (Calls{"ClearMsg", "OnPreClose", "OnClose"}));
    EXPECT_FALSE(w->gameObject()->activeSelf());
}

TEST_F(Lifecycle, AnimationsPlayOnUnscaledTime) {
    eng::Time::SetTimeScale(0.0f);
    WindowMgr::Instance().OpenWindow<TestWindow>();
    Seconds(0.3f);
    // The scale is set through a static call and not on an object of this test, so it is put back
    // to 1 as soon as the wait is over.
    eng::Time::SetTimeScale(1.0f);
    EXPECT_EQ(CountOf("TestWindow.OnOpen"), 1);
}

TEST_F(Lifecycle, EveryAnimationKindEndsWhereItShouldAndCallsBackOnce) {
    struct Case {
        BaseWindow* window;
        // The local position where the window rests once open. Only the moving window has one away
        // from zero.
        eng::Vector3 openPos;
    };
    const Case cases[] = {{MoveWindow::Instance(), {0, 100, 0}},
                          {AlphaWindow::Instance(), {0, 0, 0}},
                          {BothWindow::Instance(), {0, 0, 0}}};
    for (const Case& c : cases) {
        const std::string name = c.window->windowName();
        WindowMgr::Instance().OpenWindow(name);
        Frames(1);
        // Under way: not yet where it ends.
        const bool underWay = c.window->transform()->localPosition() != c.openPos ||
                              c.window->canvasGroup()->alpha() < 1.0f;
        // Position or alpha may differ, since the kinds don't all change the same property. Scale
        // isn't consulted, so a kind that changed scale alone would fail here.
        EXPECT_TRUE(underWay) << name;
        Seconds(0.6f);
        // The journal isn't cleared between cases. The count covers the whole test so far, and a
        // callback fired twice would show up as 2.
        EXPECT_EQ(CountOf(name + ".OnOpen"), 1) << name;
        EXPECT_EQ(c.window->transform()->localPosition(), c.openPos) << name;
        // Scale and alpha are checked for every kind, so a property that the animation doesn't
        // touch must also be at its full value when the window is open.
        EXPECT_FLOAT_EQ(c.window->transform()->localScale().x, 1.0f) << name;
        EXPECT_FLOAT_EQ(c.window->canvasGroup()->alpha(), 1.0f) << name;
        WindowMgr::Instance().CloseWindow(name);
        Seconds(0.6f);
        EXPECT_EQ(CountOf(name + ".OnClose"), 1) << name;
        EXPECT_FALSE(c.window->gameObject()->activeSelf()) << name;
    }
    // The move ends at its start position.
    EXPECT_EQ(MoveWindow::Instance()->transform()->localPosition(), eng::Vector3(0, -2000, 0));
    // Closing leaves the animated property at its closed end and doesn't reset it when the object
    // is hidden.
    EXPECT_FLOAT_EQ(AlphaWindow::Instance()->canvasGroup()->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(BothWindow::Instance()->transform()->localScale().x, 0.0f);
}

// The error is logged once for opening and once for closing, which gives the 2. No frame runs in
// the test, so the missing animation must not hold back OnOpen or OnClose.
TEST_F(Lifecycle, CustomAnimationLogsAndOpensAndClosesAtOnce) {
    eng::LogCapture log;
    WindowMgr::Instance().OpenWindow<CustomWindow>();
    EXPECT_EQ(CountOf("CustomWindow.OnOpen"), 1);
    WindowMgr::Instance().CloseWindow<CustomWindow>();
    EXPECT_EQ(CountOf("CustomWindow.OnClose"), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "未实现"), 2);
}

TEST_F(Lifecycle, ClosingDuringTheOpenAnimationDropsItsOnOpen) {
    TestWindow* w = TestWindow::Instance();
    WindowMgr::Instance().OpenWindow<TestWindow>();
    Seconds(0.1f);
    // Read just before closing and compared just after, with no frame in between, so a jump to
    // full size at the start of the close would be caught.
    const float scaleThen = w->transform()->localScale().x;
    WindowMgr::Instance().CloseWindow<TestWindow>();
    EXPECT_FLOAT_EQ(w->transform()->localScale().x, scaleThen);  // shrinks from where it was
    // Long enough for both the rest of the opening and the whole close, so an OnOpen that was
    // still pending would have fired by now.
    Seconds(0.5f);
    EXPECT_EQ(CountOf("TestWindow.OnOpen"), 0);
    EXPECT_EQ(CountOf("TestWindow.OnClose"), 1);
    EXPECT_FALSE(w->gameObject()->activeSelf());
}

// Unlike the scale animation, which closes from its current size, a move interrupted at 0.1 s is
// set to its open position (0, 100, 0) before it travels back. The check runs before the next
// frame, so it sees the starting point of the close.
TEST_F(Lifecycle, ClosingAMoveDuringItsOpeningFirstPutsItAtTheOpenPosition) {
    MoveWindow* w = MoveWindow::Instance();
    WindowMgr::Instance().OpenWindow<MoveWindow>();
    Seconds(0.1f);
    WindowMgr::Instance().CloseWindow<MoveWindow>();
    EXPECT_EQ(w->transform()->localPosition(), eng::Vector3(0, 100, 0));
}

TEST_F(Lifecycle, ReopeningDuringTheCloseAnimationDropsItsOnCloseAndKeepsOneMask) {
    TestWindow* w = TestWindow::Instance();
    WindowMgr::Instance().OpenWindow<TestWindow>();
    Seconds(0.5f);
    WindowMgr::Instance().CloseWindow<TestWindow>();
    // Only 0.1 s of the 0.25 s close has played, so its OnClose is still pending when the window
    // is opened again.
    Seconds(0.1f);
    WindowMgr::Instance().OpenWindow<TestWindow>();
    Seconds(0.5f);
    EXPECT_EQ(CountOf("TestWindow.OnClose"), 0);
    // One from the first opening, which ran to its end, and one from the reopening.
    EXPECT_EQ(CountOf("TestWindow.OnOpen"), 2);
    EXPECT_TRUE(w->gameObject()->activeSelf());
    ASSERT_NE(w->mask(), nullptr);
    // Counts the masks in use across the manager's whole list. Looking only at the window's own
    // mask would miss one left lent out by the interrupted close.
    int lent = 0;
    for (const auto& m : WindowMgr::Instance().maskItemViewList())
        lent += m->State == UIMaskState::Use;
    EXPECT_EQ(lent, 1);
}

TEST_F(Lifecycle, AWindowThatClosesInItsOnOpenCanBeReopenedDuringThatClose) {
    TestWindow* w = TestWindow::Instance();
    w->closeInOnOpen = true;
    WindowMgr::Instance().OpenWindow<TestWindow>();
    Seconds(0.3f);  // OnOpen ran and started the close animation
    ASSERT_EQ(CountOf("TestWindow.OnOpen"), 1);
    EXPECT_FALSE(w->hasOpen);
    // Must be cleared before the reopening, or the second OnOpen would close the window again.
    w->closeInOnOpen = false;
    WindowMgr::Instance().OpenWindow<TestWindow>();
    Seconds(0.6f);
    // The close animation was stopped by the reopening: its OnClose never hides the window.
    EXPECT_EQ(CountOf("TestWindow.OnClose"), 0);
    EXPECT_TRUE(w->hasOpen);
    EXPECT_TRUE(w->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(w->transform()->localScale().x, 1.0f);
}

TEST_F(Lifecycle, OpeningAnOpenWindowChangesNothing) {
    WindowMgr& mgr = WindowMgr::Instance();
    mgr.OpenWindow<TestWindow>();
    // Stops the opening part way, so that a restarted animation would show as a changed scale.
    Seconds(0.1f);
    mgr.OpenWindow<SecondModal>();  // now above TestWindow
    const int index = TestWindow::Instance()->transform()->GetSiblingIndex();
    const float scale = TestWindow::Instance()->transform()->localScale().x;
    MaskItemView* mask = TestWindow::Instance()->mask();
    // Cleared after both windows are open, so anything recorded from here on comes from the
    // repeated OpenWindow.
    Journal().clear();
    mgr.OpenWindow<TestWindow>();
    EXPECT_TRUE(Journal().empty());  // no refresh, no handlers again
    EXPECT_EQ(TestWindow::Instance()->transform()->GetSiblingIndex(), index);     // no re-layering
    EXPECT_FLOAT_EQ(TestWindow::Instance()->transform()->localScale().x, scale);  // no restart
    EXPECT_EQ(TestWindow::Instance()->mask(), mask);
    // TestWindow keeps its first place in the list; opening it again doesn't move it to the end.
    EXPECT_EQ(mgr.openList(), (std::vector<std::string>{"TestWindow", "SecondModal"}));
}

TEST_F(Lifecycle, OpeningAGroupWindowFirstClosesTheOpenWindowsOfItsGroup) {
    WindowMgr& mgr = WindowMgr::Instance();
    mgr.OpenWindow<GroupA1>();
    mgr.OpenWindow<PlainWindow>();
    mgr.OpenWindow<GroupB>();
    // Created ahead of time so that its InitCtrl falls before the journal is cleared.
    GroupA2::Instance();
    Journal().clear();
    mgr.OpenWindow<GroupA2>();
    // The old window's close calls all come before the first call of the new one, so a new
    // window's OnPreOpen already finds the other group member closed. GroupB belongs to another
    // group and gets no call.
    EXPECT_EQ(Journal(), (Calls{"GroupA1.ClearMsg", "GroupA1.OnPreClose", "GroupA1.OnClose",
                                "GroupA2.OnPreOpen", "GroupA2.InitMsg", "GroupA2.OnOpen"}));
    EXPECT_EQ(mgr.openList(), (std::vector<std::string>{"PlainWindow", "GroupB", "GroupA2"}));
    // Group 0 windows never close each other this way.
    mgr.OpenWindow<SecondModal>();
    EXPECT_TRUE(PlainWindow::Instance()->hasOpen);
}

// Opening a group window closes the others of its group, so the two are put in group 0 while they
// open and given group 2 afterwards. This works because CloseGroupWindow goes by the group a
// window has at the time of the call.
TEST_F(Lifecycle, ClosingAGroupClosesEachOfItsOpenWindowsInOpeningOrder) {
    WindowMgr& mgr = WindowMgr::Instance();
    // Two windows of group 2 open together (opened while outside the group).
    GroupA1::Instance()->windowInfo()->group = 0;
    GroupA2::Instance()->windowInfo()->group = 0;
    mgr.OpenWindow<GroupA2>();
    mgr.OpenWindow<GroupB>();
    mgr.OpenWindow<GroupA1>();
    GroupA1::Instance()->windowInfo()->group = 2;
    GroupA2::Instance()->windowInfo()->group = 2;
    Journal().clear();
    mgr.CloseGroupWindow(2);
    // GroupA2 was opened first and so closes first, even though GroupA1 was created before it.
    EXPECT_EQ(Journal(), (Calls{"GroupA2.ClearMsg", "GroupA2.OnPreClose", "GroupA2.OnClose",
                                "GroupA1.ClearMsg", "GroupA1.OnPreClose", "GroupA1.OnClose"}));
    EXPECT_EQ(mgr.openList(), std::vector<std::string>{"GroupB"});
}

}  // namespace
}  // namespace wintest
