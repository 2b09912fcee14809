// The boost timer rows follow the boosts: a row per running boost with its icon and the time
// left as "mm:ss", rewritten once a second, gone when the boost ends.
#include "engine/sprite/Sprite.h"
#include "model/ADRewardInfo.h"
#include "model/ADRewardMgr.h"
#include "tests/ui/main/MainScreenFixture.h"
#include "ui/ADRewardTimePanel.h"

namespace maintest {
namespace {

using Timers = MainScreenFixture;

ADRewardInfo* Boost(ADRewardType type) {
    return ADRewardMgr::Instance().GetInfo(type);
}

TEST(TimerText, RemainingTimeShowsMinutesAndSecondsWithinTheHour) {
    struct Case {
        int64_t seconds;
        const char* text;
    };
    const Case cases[] = {{300, "05:00"},  {299, "04:59"},  {9, "00:09"},
                          {0, "00:00"},    {3300, "55:00"}, {3599, "59:59"},
                          {3600, "00:00"}, {3725, "02:05"}, {-3, "00:00"}};
    for (const Case& c : cases) {
        std::string out;
        ADRewardTimeView::AppendRemaining(out, c.seconds);
        EXPECT_EQ(out, c.text) << c.seconds;
    }
}

TEST_F(Timers, NoRowIsShownWhileNoBoostRuns) {
    Boot("guide=done");
    ADRewardTimePanel* panel = main->rewardTimePanel;
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->viewPrefab, nullptr);
    EXPECT_FALSE(Shown(panel->viewPrefab));
    for (ADRewardType type : {ADRewardType::IncomeBoost, ADRewardType::SpeedBoost}) {
        ADRewardTimeView* row = panel->GetView(type);
        ASSERT_NE(row, nullptr);
        EXPECT_FALSE(row->go->activeSelf());
    }
}

TEST_F(Timers, AnIncomeBoostShowsItsRowAndCountsDownOnceASecond) {
    Boot("guide=done");
    Boost(ADRewardType::IncomeBoost)->Use();
    ADRewardTimeView* row = main->rewardTimePanel->GetView(ADRewardType::IncomeBoost);
    ASSERT_TRUE(Shown(row->go->transform()));
    EXPECT_EQ(row->txtTime->text(), "05:00");
    ASSERT_NE(row->imgIcon->sprite(), nullptr);
    EXPECT_EQ(row->imgIcon->sprite()->name, "boost");
    Seconds(1.05f);
    EXPECT_EQ(row->txtTime->text(), "04:59");
    // A rewrite comes once a full second of frames has passed since the last, so over ten
    // seconds it may fall a second behind the clock.
    Seconds(10.0f);
    const std::string& later = row->txtTime->text();
    EXPECT_TRUE(later == "04:49" || later == "04:50") << later;
}

TEST_F(Timers, AStackedIncomeBoostShowsAllItsTimeAndAnHourDropsTheHours) {
    Boot("guide=done");
    ADRewardInfo* boost = Boost(ADRewardType::IncomeBoost);
    for (int i = 0; i < 3; ++i) boost->Use();
    ADRewardTimeView* row = main->rewardTimePanel->GetView(ADRewardType::IncomeBoost);
    EXPECT_EQ(row->txtTime->text(), "15:00");
    for (int i = 0; i < 9; ++i) boost->Use();  // twelve lengths: an hour
    EXPECT_EQ(row->txtTime->text(), "00:00");
    Seconds(1.05f);
    EXPECT_EQ(row->txtTime->text(), "59:59");
}

TEST_F(Timers, TheSpeedBoostGetsARowOfItsOwnBesideTheIncomeBoost) {
    Boot("guide=done");
    Boost(ADRewardType::IncomeBoost)->Use();
    Boost(ADRewardType::SpeedBoost)->Use();
    ADRewardTimeView* income = main->rewardTimePanel->GetView(ADRewardType::IncomeBoost);
    ADRewardTimeView* speed = main->rewardTimePanel->GetView(ADRewardType::SpeedBoost);
    ASSERT_NE(income, speed);
    EXPECT_TRUE(Shown(speed->go->transform()));
    EXPECT_EQ(speed->txtTime->text(), "03:00");
    EXPECT_EQ(speed->imgIcon->sprite()->name, "flySpeed");
    EXPECT_EQ(income->txtTime->text(), "05:00");
    // Both rows sit in the panel, not on top of each other.
    Frames(1);
    EXPECT_NE(ScreenPointOf(income->txtTime).y, ScreenPointOf(speed->txtTime).y);
}

TEST_F(Timers, TheRowGoesWhenItsBoostEnds) {
    Boot("guide=done");
    Boost(ADRewardType::SpeedBoost)->Use();
    ADRewardTimeView* row = main->rewardTimePanel->GetView(ADRewardType::SpeedBoost);
    ASSERT_TRUE(row->go->activeSelf());
    Seconds(178.0f);
    EXPECT_TRUE(row->go->activeSelf());
    Seconds(4.0f);
    EXPECT_FALSE(row->go->activeSelf());
    EXPECT_EQ(Boost(ADRewardType::SpeedBoost)->state, ADRewardState::Ready);
}

}  // namespace
}  // namespace maintest
