// Frames of the real game with a window open, in every window the player can open, and while
// the upgrade list is dragged, allocate nothing on the heap once warm. The windows are opened
// the way the player opens them where there is a button for it; the restaurant runs behind.
#include <algorithm>
#include <functional>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "tests/support/AllocationCounter.h"
#include "tests/ui/main/MainScreenFixture.h"
#include "ui/RateWindow.h"
#include "ui/UpgradeWindow.h"
#include "ui/WorldMaskWindow.h"
#include "ui/ZunMsgTipWindow.h"
#include "ui/ZunUILoopList.h"

namespace maintest {
namespace {

// Past the tutorial, nothing bought yet, coins for everything: every button on the main screen
// shows and the windows have rows to offer.
constexpr const char* kStart = "guide=done,coins=1e9";

class WindowFrames : public MainScreenFixture {
protected:
    long Allocations(const std::function<void()>& play) {
        gg::test::AllocationScope counter;
        play();
        return counter.count();
    }
    // Moves the pointer across the middle of the screen, as a player's finger does.
    void Wander() {
        platform->Drag({400, 900}, {700, 1000}, 30);
        Frames(10);
    }
};

// The world change a transition would carry; here it does nothing.
struct NoChange {
    void Run() {}
};

TEST_F(WindowFrames, AnOpenWindowAllocatesNothingPerFrameOnceWarm) {
    struct Case {
        const char* window;
        eng::Button* MainWindow::*button;  // the main screen's button for it; null: none
    };
    const Case cases[] = {
        {MainWindow::kUpgradeWindow, &MainWindow::btnUpgrade},
        {MainWindow::kRenovateWindow, &MainWindow::btnRenovate},
        {MainWindow::kSettingWindow, &MainWindow::btnSetting},
        {"RateWindow", nullptr},  // the prompt opens on reaching a level, not on a button
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        Boot(kStart);
        if (c.button) {
            TapOn(main->*c.button);
        } else {
            RateWindow::OpenPrompt();
        }
        Seconds(1.0f);  // past the opening
        ASSERT_TRUE(IsOpen(c.window));
        Wander();
        Frames(60);
        EXPECT_EQ(Allocations([this] {
                      Frames(240);
                      Wander();
                  }),
                  0);
        EXPECT_TRUE(IsOpen(c.window));
        TearDown();
    }
}

TEST_F(WindowFrames, ATipOnScreenAllocatesNothingPerFrameOnceWarm) {
    Boot(kStart);
    ZunMsgTipWindow* tip = ZunMsgTipWindow::Instance();
    ASSERT_NE(tip, nullptr);
    tip->ShowTip("Already max time");
    Seconds(3.0f);  // one tip shown and gone: warm
    tip->ShowTip("Already max time");
    Frames(10);
    EXPECT_EQ(Allocations([this] { Frames(60); }), 0);  // within its 1.5 s stay
    EXPECT_TRUE(IsOpen("ZunMsgTipWindow"));
}

TEST_F(WindowFrames, TheMaskedTransitionAllocatesNothingPerFrameOnceWarm) {
    Boot(kStart);
    WorldMaskWindow* mask = WorldMaskWindow::Instance();
    ASSERT_NE(mask, nullptr);
    NoChange change;
    const WorldMaskWindow::Action idle(&change, &NoChange::Run);
    mask->OpenWindow(idle);
    Seconds(4.0f);  // one whole cover and uncover: warm
    ASSERT_FALSE(mask->hasOpen);
    mask->OpenWindow(idle);
    Frames(1);
    ASSERT_TRUE(mask->hasOpen);
    EXPECT_EQ(Allocations([this] { Seconds(3.0f); }), 0);
}

TEST_F(WindowFrames, DraggingTheUpgradeListAllocatesNothingOnceWarm) {
    Boot(kStart);
    TapOn(main->btnUpgrade);
    Seconds(1.0f);
    UpgradeWindow* w = UpgradeWindow::Instance();
    ASSERT_TRUE(w && w->hasOpen);
    ZunUILoopList* list = w->ZunUILoopList;
    const eng::Vector2 c = ScreenPointOf(list);
    const float top = list->scrollRect->verticalNormalizedPosition();
    float lowest = top;
    auto drags = [&] {
        for (int i = 0; i < 6; ++i) {
            platform->Drag({c.x, c.y - 300}, {c.x, c.y + 300}, 20);  // later rows come in
            Seconds(1.0f);
        }
        lowest = std::min(lowest, list->scrollRect->verticalNormalizedPosition());
        for (int i = 0; i < 6; ++i) {
            platform->Drag({c.x, c.y + 300}, {c.x, c.y - 300}, 20);
            Seconds(1.0f);
        }
    };
    drags();  // warm: every row object has shown the items around it both ways
    drags();
    EXPECT_EQ(Allocations(drags), 0);
    // The drags did move the list far down, and brought it back up.
    EXPECT_LT(lowest, 0.05f);
    EXPECT_GT(list->scrollRect->verticalNormalizedPosition(), lowest + 0.5f);
    EXPECT_TRUE(w->hasOpen);
}

}  // namespace
}  // namespace maintest
