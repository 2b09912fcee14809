// Dismissing windows: the empty-area catcher, and the back event (Escape on desktop).
#include "tests/ui/framework/WindowFixture.h"

#include "engine/core/GameObject.h"

namespace wintest {
namespace {

using Dismiss = WindowFixture;

// Outside the 800 x 600 panel in the middle of the test window, and on it.
constexpr eng::Vector2 kEmptyArea{540, 200};
constexpr eng::Vector2 kOnPanel{540, 960};

TEST_F(Dismiss, ATapOnTheEmptyAreaClosesAWindowThatClosesOnIt) {
    WindowMgr& mgr = WindowMgr::Instance();
    mgr.OpenWindow<TestWindow>();
    Seconds(0.5f);
    Tap(kOnPanel);
    EXPECT_TRUE(TestWindow::Instance()->hasOpen);
    Tap(kEmptyArea);
    EXPECT_FALSE(TestWindow::Instance()->hasOpen);
    EXPECT_TRUE(mgr.openList().empty());
    Seconds(0.5f);
    EXPECT_FALSE(TestWindow::Instance()->gameObject()->activeSelf());
    EXPECT_EQ(CountOf("TestWindow.OnClose"), 1);
}

TEST_F(Dismiss, ATapOnTheEmptyAreaLeavesAWindowWhoseInfoSaysNo) {
    WindowMgr& mgr = WindowMgr::Instance();
    mgr.OpenWindow<SecondModal>();
    mgr.OpenWindow<OfferWindow>();
    EXPECT_EQ(OfferWindow::Instance()->emptyClose(), nullptr);
    Tap(kEmptyArea);
    Tap(kEmptyArea);
    // Neither the offer nor the closable window under its mask closes.
    EXPECT_TRUE(OfferWindow::Instance()->hasOpen);
    EXPECT_TRUE(SecondModal::Instance()->hasOpen);
    EXPECT_EQ(CountOf("OfferWindow.OnPreClose") + CountOf("SecondModal.OnPreClose"), 0);
    // Once the offer is answered, the tap reaches the window below again.
    mgr.CloseWindow<OfferWindow>();
    Tap(kEmptyArea);
    EXPECT_FALSE(SecondModal::Instance()->hasOpen);
}

TEST_F(Dismiss, BackDoesNothingWhileOnlyTheMainScreenIsOpen) {
    WindowMgr::Instance().OpenWindow<PlainWindow>();
    Back();
    Back();
    EXPECT_TRUE(PlainWindow::Instance()->hasOpen);
    EXPECT_EQ(WindowMgr::Instance().openList(), std::vector<std::string>{"PlainWindow"});
}

TEST_F(Dismiss, BackClosesTheTopmostClosableWindowOneAtATime) {
    WindowMgr& mgr = WindowMgr::Instance();
    mgr.OpenWindow<PlainWindow>();
    mgr.OpenWindow<TipWindow>();    // Tips layer: drawn above the modal ones
    mgr.OpenWindow<TestWindow>();   // Modal
    mgr.OpenWindow<SecondModal>();  // Modal, above TestWindow
    Seconds(0.5f);
    Back();
    EXPECT_FALSE(TipWindow::Instance()->hasOpen);
    EXPECT_TRUE(SecondModal::Instance()->hasOpen);
    Back();
    EXPECT_FALSE(SecondModal::Instance()->hasOpen);
    EXPECT_TRUE(TestWindow::Instance()->hasOpen);
    Back();
    EXPECT_FALSE(TestWindow::Instance()->hasOpen);
    Back();
    EXPECT_EQ(mgr.openList(), std::vector<std::string>{"PlainWindow"});
}

TEST_F(Dismiss, BackNeverReachesPastAWindowThatMustBeAnswered) {
    WindowMgr& mgr = WindowMgr::Instance();
    mgr.OpenWindow<PlainWindow>();
    mgr.OpenWindow<SecondModal>();
    mgr.OpenWindow<OfferWindow>();
    Back();
    EXPECT_TRUE(OfferWindow::Instance()->hasOpen);
    EXPECT_TRUE(SecondModal::Instance()->hasOpen);
    // A closable window above the offer still goes.
    mgr.OpenWindow<TipWindow>();
    Back();
    EXPECT_FALSE(TipWindow::Instance()->hasOpen);
    EXPECT_TRUE(OfferWindow::Instance()->hasOpen);
}

}  // namespace
}  // namespace wintest
