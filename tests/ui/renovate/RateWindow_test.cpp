// The rating prompt: opened by the tenth level of a grill of the first world, answered by
// its buttons, and never shown again once answered.
#include "tests/ui/renovate/RenovateFixture.h"

#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "ui/RateWindow.h"

namespace renovate {
namespace {

using Rate = GameFixture;

ProductionInfo* Line(int productID) {
    ProductionGroup* group = ProductionMgr::Instance().GetCurGroup();
    return group ? group->GetInfo(productID) : nullptr;
}

bool PromptOpen() {
    RateWindow* w = RateWindow::Instance();
    return w && w->hasOpen;
}

TEST_F(Rate, OpensAtLevelTenOfTheFirstWorldAndNotAtNineOrEleven) {
    Boot();
    SetCoin(1e12);
    ProductionInfo* line = Line(1);
    ASSERT_NE(line, nullptr);
    line->SetLv(8);
    line->Upgrade();  // 9
    EXPECT_FALSE(PromptOpen());
    line->Upgrade();  // 10
    EXPECT_TRUE(PromptOpen());
    EXPECT_EQ(WindowMgr::Instance().openList().back(), "RateWindow");
    WindowMgr::Instance().CloseWindow<RateWindow>();
    line->Upgrade();  // 11
    EXPECT_FALSE(PromptOpen());
}

TEST_F(Rate, ATapOnNotNowClosesItAndNoLaterGrillOpensItAgainNorAfterARestart) {
    Boot();
    SetCoin(1e12);
    Line(1)->SetLv(9);
    Line(1)->Upgrade();
    RateWindow* w = RateWindow::Instance();
    ASSERT_TRUE(w && w->hasOpen);
    Seconds(0.5f);
    eng::LogCapture cap;
    TapOn(w->btnNo->transform());
    EXPECT_FALSE(w->hasOpen);
    EXPECT_EQ(cap.Count("Show Rate"), 0);
    EXPECT_TRUE(LocalSave::GetBool(RateWindow::RATE_ANSWERED_KEY));
    Line(2)->SetLv(9);
    Line(2)->Upgrade();
    EXPECT_FALSE(w->hasOpen);

    // The answer is in the save: a new run does not ask either.
    TearDown();
    disk.Reopen();
    Boot();
    SetCoin(1e12);
    Line(3)->SetLv(9);
    Line(3)->Upgrade();
    EXPECT_FALSE(PromptOpen());
}

TEST_F(Rate, ATapOnYesAsksForTheRatingDialogOnceAndCloses) {
    Boot();
    SetCoin(1e12);
    Line(1)->SetLv(9);
    Line(1)->Upgrade();
    RateWindow* w = RateWindow::Instance();
    ASSERT_TRUE(w && w->hasOpen);
    Seconds(0.5f);
    eng::LogCapture cap;
    TapOn(w->btnYes->transform());
    EXPECT_FALSE(w->hasOpen);
    EXPECT_EQ(cap.Count("Show Rate"), 1);
    EXPECT_TRUE(RateWindow::IsAnswered());
}

TEST_F(Rate, ItCannotBeDismissedWithoutAnAnswerAndAskesAgainUntilAnswered) {
    Boot();
    SetCoin(1e12);
    Line(1)->SetLv(9);
    Line(1)->Upgrade();
    RateWindow* w = RateWindow::Instance();
    ASSERT_TRUE(w && w->hasOpen);
    Seconds(0.5f);
    EXPECT_EQ(WindowMgr::Instance().CloseByBack(), "");
    platform->Tap({540, 100});  // the empty area below the panel
    Frames(3);
    EXPECT_TRUE(w->hasOpen);
    // Closed by the game without an answer (a state change): the next grill asks again.
    WindowMgr::Instance().CloseWindow<RateWindow>();
    EXPECT_FALSE(RateWindow::IsAnswered());
    Line(2)->SetLv(9);
    Line(2)->Upgrade();
    EXPECT_TRUE(w->hasOpen);
}

}  // namespace
}  // namespace renovate
