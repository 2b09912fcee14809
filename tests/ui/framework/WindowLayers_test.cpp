// Drawing order inside a layer and the masks lent to open windows.
#include "tests/ui/framework/WindowFixture.h"

#include "engine/core/GameObject.h"

namespace wintest {
namespace {

using Layers = WindowFixture;

// A later sibling is drawn over an earlier one, so the last child of the layer canvas is its top
// window.
TEST_F(Layers, AnOpenedWindowIsDrawnAboveTheOthersOfItsLayer) {
    WindowMgr& mgr = WindowMgr::Instance();
    mgr.OpenWindow<GroupA1>();
    mgr.OpenWindow<GroupB>();
    mgr.OpenWindow<PlainWindow>();
    eng::Transform* normal = Layer(WindowType::Normal);
    EXPECT_EQ(normal->GetChild(normal->childCount() - 1), PlainWindow::Instance()->transform());
    mgr.CloseWindow<GroupB>();
    // Reopening moves GroupB from the middle to the end: GroupA1, GroupB, PlainWindow becomes
    // GroupA1, PlainWindow, GroupB. It has no close animation, so no frame is needed between the
    // two calls.
    mgr.OpenWindow<GroupB>();
    EXPECT_EQ(normal->GetChild(normal->childCount() - 1), GroupB::Instance()->transform());
    EXPECT_EQ(mgr.openList(), (std::vector<std::string>{"GroupA1", "PlainWindow", "GroupB"}));
}

TEST_F(Layers, AMaskLiesDirectlyBehindItsWindowAndEachMaskedWindowGetsItsOwn) {
    WindowMgr& mgr = WindowMgr::Instance();
    mgr.OpenWindow<SecondModal>();
    mgr.OpenWindow<OfferWindow>();
    MaskItemView* first = SecondModal::Instance()->mask();
    MaskItemView* second = OfferWindow::Instance()->mask();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    eng::Transform* modal = Layer(WindowType::Modal);
    // Both pairs are checked with both windows open, so opening the second must not have pushed
    // anything between the first window and its mask.
    for (BaseWindow* w : {static_cast<BaseWindow*>(SecondModal::Instance()),
                          static_cast<BaseWindow*>(OfferWindow::Instance())}) {
        eng::GameObject* m = w->mask()->ItemGO();
        EXPECT_EQ(m->transform()->parent(), modal);
        EXPECT_EQ(m->name(), "Mask");
        EXPECT_TRUE(m->activeSelf());
        EXPECT_EQ(m->transform()->GetSiblingIndex() + 1, w->transform()->GetSiblingIndex())
            << w->windowName();
        EXPECT_EQ(m->layer(), w->gameObject()->layer());
    }
    // The later window and its mask both lie above the earlier window.
    EXPECT_GT(second->ItemGO()->transform()->GetSiblingIndex(),
              SecondModal::Instance()->transform()->GetSiblingIndex());
    EXPECT_EQ(mgr.maskItemViewList().size(), 2u);
}

TEST_F(Layers, MaskStatesFollowTheWindowAndFreedMasksAreLentAgain) {
    WindowMgr& mgr = WindowMgr::Instance();
    mgr.OpenWindow<SecondModal>();
    // The pointer is kept because the window's own mask() turns null on closing, while the mask
    // object itself lives on in the manager's list.
    MaskItemView* m = SecondModal::Instance()->mask();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->State, UIMaskState::Use);
    mgr.CloseWindow<SecondModal>();
    // SecondModal closes without an animation, so its mask is already back when CloseWindow
    // returns.
    EXPECT_EQ(SecondModal::Instance()->mask(), nullptr);
    EXPECT_EQ(m->State, UIMaskState::None);
    EXPECT_FALSE(m->ItemGO()->activeSelf());
    // Stays under the canvas where it was used.
    EXPECT_EQ(m->ItemGO()->transform()->parent(), Layer(WindowType::Modal));
    // The free mask serves the next masked window, in whatever layer it lives.
    mgr.OpenWindow<OfferWindow>();
    EXPECT_EQ(OfferWindow::Instance()->mask(), m);
    EXPECT_EQ(m->State, UIMaskState::Use);
    // The list counts masks in use and free ones alike; it stays at one because the freed mask was
    // lent instead of a new one being made.
    EXPECT_EQ(mgr.maskItemViewList().size(), 1u);
    // Unmasked windows take none.
    mgr.OpenWindow<PlainWindow>();
    EXPECT_EQ(PlainWindow::Instance()->mask(), nullptr);
    EXPECT_EQ(mgr.maskItemViewList().size(), 1u);
}

TEST_F(Layers, AMaskIsHeldUntilTheCloseAnimationEnds) {
    WindowMgr& mgr = WindowMgr::Instance();
    mgr.OpenWindow<TestWindow>();
    // Half a second is 30 frames, well past the 0.25 s opening animation, so the close starts from
    // a window at rest.
    Seconds(0.5f);
    MaskItemView* m = TestWindow::Instance()->mask();
    ASSERT_NE(m, nullptr);
    mgr.CloseWindow<TestWindow>();
    // Six frames into a 0.25 s close animation, the window is still visible and must keep its
    // mask.
    Seconds(0.1f);
    EXPECT_EQ(m->State, UIMaskState::Use);
    EXPECT_TRUE(m->ItemGO()->activeSelf());
    // Now 0.4 s after the close began, so the animation is over and the mask is free.
    Seconds(0.3f);
    EXPECT_EQ(m->State, UIMaskState::None);
    EXPECT_FALSE(m->ItemGO()->activeSelf());
}

TEST_F(Layers, TipsWindowsAreListedWhileOpen) {
    WindowMgr& mgr = WindowMgr::Instance();
    // Bound once and called at each stage, so the answer has to come from the current list and not
    // from the moment of binding.
    const eng::Delegate<bool()> blocker(&mgr, &WindowMgr::IsTipOpen);
    mgr.OpenWindow<PlainWindow>();
    mgr.OpenWindow<SecondModal>();
    EXPECT_TRUE(mgr.openTipList().empty());
    EXPECT_FALSE(blocker());
    mgr.OpenWindow<TipWindow>();
    EXPECT_EQ(mgr.openTipList(), std::vector<std::string>{"TipWindow"});
    EXPECT_TRUE(blocker());
    mgr.CloseWindow<TipWindow>();
    EXPECT_TRUE(mgr.openTipList().empty());
    EXPECT_FALSE(blocker());
}

TEST_F(Layers, ATipsWindowThatClosesWhileOpeningLeavesNoEntryBehind) {
    WindowMgr& mgr = WindowMgr::Instance();
    // Set before OpenWindow because OnOpen reads it during that call; the close then runs nested
    // inside the open.
    TipWindow::Instance()->closeInOnOpen = true;
    mgr.OpenWindow<TipWindow>();
    EXPECT_FALSE(TipWindow::Instance()->hasOpen);
    EXPECT_TRUE(mgr.openList().empty());
    EXPECT_TRUE(mgr.openTipList().empty());  // else the camera would stay blocked for good
}

}  // namespace
}  // namespace wintest
