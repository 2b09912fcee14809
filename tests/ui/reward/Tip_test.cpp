// The message tip: its schedule, its close button, tips in quick succession, and the camera
// it holds still while shown.
#include "engine/ui/Text.h"
#include "tests/ui/reward/RewardFixture.h"
#include "ui/ZunMsgTipWindow.h"

namespace rewardtest {
namespace {

using Tip = RewardFixture;

// The checks sit around both deadlines. At 1.4 s the tip is open and at 1.6 s it is closing; at
// 2.0 s, the nominal end of the close, it still counts as open, and by 2.15 s it is gone. While
// closing, hasOpen and closing() are both true.
TEST_F(Tip, StaysOneAndAHalfSecondsThenClosesHalfASecondLater) {
    ZunMsgTipWindow* tip = ZunMsgTipWindow::Instance();
    ASSERT_NE(tip, nullptr);
    tip->ShowTip("Already max time");
    EXPECT_TRUE(WindowMgr::Instance().IsTipOpen());
    Seconds(1.4f);
    EXPECT_TRUE(tip->hasOpen);
    EXPECT_FALSE(tip->closing());
    Seconds(0.2f);
    EXPECT_TRUE(tip->closing());
    EXPECT_TRUE(tip->hasOpen);
    Seconds(0.4f);
    EXPECT_TRUE(tip->hasOpen);
    Seconds(0.15f);
    EXPECT_FALSE(tip->hasOpen);
    EXPECT_FALSE(tip->closing());
    EXPECT_FALSE(WindowMgr::Instance().IsTipOpen());
}

TEST_F(Tip, TheCloseButtonSkipsTheWaitButNotTheCloseAnimation) {
    ZunMsgTipWindow* tip = ZunMsgTipWindow::Instance();
    tip->ShowTip("No Ad Ready!");
    Seconds(0.3f);
    TapOn(tip->btnClose);
    EXPECT_TRUE(tip->closing());
    EXPECT_TRUE(tip->hasOpen);
    // Pressing again during the close animation changes nothing.
    tip->OnCloseClick();
    // The half-second close still runs in full: open after 0.3 s, gone after 0.6 s, well before
    // the 1.5 s wait would have ended.
    Seconds(0.3f);
    EXPECT_TRUE(tip->hasOpen);
    Seconds(0.3f);
    EXPECT_FALSE(tip->hasOpen);
}

TEST_F(Tip, ASecondTipReplacesTheTextAndKeepsTheFirstOnesSchedule) {
    ZunMsgTipWindow* tip = ZunMsgTipWindow::Instance();
    tip->ShowTip("Already max time");
    Seconds(1.0f);
    tip->ShowNoAdTip();
    EXPECT_EQ(tip->txtTitle->text(), "No Ad Ready!");
    // 1.6 s after the first tip but 0.6 s after the second: closing by now shows that the second
    // call did not restart the wait.
    Seconds(0.6f);
    EXPECT_TRUE(tip->closing());
    Seconds(0.55f);
    EXPECT_FALSE(tip->hasOpen);
}

TEST_F(Tip, ATipAskedForDuringTheCloseIsLostWithTheClosingWindow) {
    ZunMsgTipWindow* tip = ZunMsgTipWindow::Instance();
    tip->ShowTip("Already max time");
    Seconds(1.6f);
    // If the tip had already closed, the next call would open it anew and test a different case.
    ASSERT_TRUE(tip->closing());
    tip->ShowNoAdTip();
    Seconds(0.5f);
    EXPECT_FALSE(tip->hasOpen);
}

TEST_F(Tip, ReopeningWhileAnEarlierCloseIsPendingRunsTheFullTime) {
    ZunMsgTipWindow* tip = ZunMsgTipWindow::Instance();
    tip->ShowTip("Already max time");
    Seconds(1.6f);
    ASSERT_TRUE(tip->closing());
    // Unlike in the previous test, the window is really closed before the next tip, so that tip
    // starts a fresh schedule and drops the pending close.
    WindowMgr::Instance().CloseWindow<ZunMsgTipWindow>();  // closed from elsewhere
    tip->ShowNoAdTip();
    EXPECT_FALSE(tip->closing());
    Seconds(1.4f);  // the earlier close would have come after 0.5 s
    EXPECT_TRUE(tip->hasOpen);
    Seconds(0.75f);
    EXPECT_FALSE(tip->hasOpen);
}

TEST_F(Tip, TheMessageIsShownInThePlayersLanguageWithItsArguments) {
    ZunMsgTipWindow* tip = ZunMsgTipWindow::Instance();
    LanguageMgr::Instance().SwitchLanguage(kGerman);
    tip->ShowNoAdTip();
    EXPECT_EQ(tip->txtTitle->text(), "Keine Werbung bereit!");
    const eng::text::FormatArg level[] = {12};
    tip->ShowTip("Level {0}", level);
    EXPECT_EQ(tip->txtTitle->text(), "Stufe 12");
    // The shown text is rebuilt from the key "Level {0}" and its argument 12, so the tip has to
    // hold on to both, not just to the finished "Stufe 12".
    LanguageMgr::Instance().SwitchLanguage(kEnglish);
    EXPECT_EQ(tip->txtTitle->text(), "Level 12");
}

}  // namespace
}  // namespace rewardtest
