/*
 * Checks timed boosts that double a factor until a saved end time. Using a boost extends that end,
 * stores it as text in seconds and sends a state message; updates compare it with the wall clock
 * and finish or shorten the boost. The tests drive a fake clock to cover stacking, closing and
 * reopening the game, damaged saves, and clocks that jump or sit at the limits of their range.
 * Messages are checked through the bus recorder and saved values through LocalSave.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/log/Log.h"
#include "framework/TimeMgr.h"
#include "model/ADRewardMgr.h"
#include "tests/model/EconomyFixture.h"

namespace {

using econ::EconomyFixture;

// Adds a running recorder to the economy setup. These tests build their own ADRewardMgr and do not
// call Boot, which would otherwise start it.
struct Boosts : EconomyFixture {
    void SetUp() override {
        EconomyFixture::SetUp();
        bus.Start();
    }
    int64_t Now() const { return TimeMgr::GetTimeStamp(true); }
    // Moves the wall clock and the frame time together, one second per frame.
    void Play(ADRewardMgr& mgr, int seconds) {
        for (int i = 0; i < seconds; ++i) {
            // The clock moves before the update, so that frame already sees the elapsed second: a
            // 300 s boost ends in the 300th step.
            clock.Advance(1.0);
            mgr.OnUpdate(1.0f);
        }
    }
};

TEST_F(Boosts, FreshInstallHasBothBoostsReadyAndEveryFactorOne) {
    ADRewardMgr mgr;
    mgr.Init();
    ASSERT_NE(mgr.GetInfo(ADRewardType::IncomeBoost), nullptr);
    ASSERT_NE(mgr.GetInfo(ADRewardType::SpeedBoost), nullptr);
    // These two types have no info object, yet GetMul must still answer 1 for them.
    EXPECT_EQ(mgr.GetInfo(ADRewardType::FreeCoin), nullptr);
    EXPECT_EQ(mgr.GetInfo(ADRewardType::Offline), nullptr);
    for (ADRewardType t : {ADRewardType::FreeCoin, ADRewardType::IncomeBoost,
                           ADRewardType::SpeedBoost, ADRewardType::Offline}) {
        EXPECT_EQ(mgr.GetMul(t), 1.0f);
    }
    EXPECT_EQ(mgr.GetInfo(ADRewardType::IncomeBoost)->state, ADRewardState::Ready);
    EXPECT_TRUE(mgr.CanUseBoost());
    EXPECT_TRUE(bus.log.empty());
}

TEST_F(Boosts, IncomeBoostDoublesForFiveMinutesThenEndsWithinASecond) {
    ADRewardMgr mgr;
    mgr.Init();
    ADRewardInfo* info = mgr.GetInfo(ADRewardType::IncomeBoost);
    const int64_t start = Now();
    info->Use();
    EXPECT_EQ(LocalSave::GetString("AD_IncomeBoost_RewardTime"), std::to_string(start + 300));
    // The number after the colon is the reward type: 1 for the income boost, 2 for the speed
    // boost.
    EXPECT_EQ(bus.log, std::vector<std::string>{"ADRewardStateChange:1"});
    EXPECT_EQ(mgr.GetMul(ADRewardType::IncomeBoost), 2.0f);
    EXPECT_EQ(mgr.GetMul(ADRewardType::SpeedBoost), 1.0f);
    Play(mgr, 299);
    EXPECT_EQ(info->state, ADRewardState::InUse);
    Play(mgr, 1);  // the end has come; this frame's check sees it
    EXPECT_EQ(info->state, ADRewardState::Ready);
    EXPECT_EQ(mgr.GetMul(ADRewardType::IncomeBoost), 1.0f);
    EXPECT_EQ(LocalSave::GetString("AD_IncomeBoost_RewardTime"), "0");
    EXPECT_EQ(bus.Count("ADRewardStateChange:1"), 2);
    Play(mgr, 5);
    // One message for the start and one for the end; idle frames afterwards add none.
    EXPECT_EQ(bus.Count("ADRewardStateChange:1"), 2);
}

TEST_F(Boosts, IncomeBoostStacksToJustUnderAnHour) {
    ADRewardMgr mgr;
    mgr.Init();
    ADRewardInfo* info = mgr.GetInfo(ADRewardType::IncomeBoost);
    // Eleven uses of 300 s make 3300 s. Another is refused while eleven whole blocks remain, and
    // 3299 s counts as ten, so one second later a use is allowed and brings the total to 3599 s.
    for (int i = 0; i < 11; ++i) info->Use();
    EXPECT_EQ(info->RewardTime() - Now(), 3300);
    EXPECT_FALSE(mgr.CanUseBoost());
    Play(mgr, 1);
    EXPECT_TRUE(mgr.CanUseBoost());  // 3299 s: ten whole blocks
    info->Use();
    EXPECT_EQ(info->RewardTime() - Now(), 3599);
    EXPECT_FALSE(mgr.CanUseBoost());
    EXPECT_FLOAT_EQ(mgr.GetMaxBoostProgress(), 3599.0f / 3600.0f);
    EXPECT_FLOAT_EQ(info->GetRewardProgress(), 1.0f);
    Play(mgr, 299);  // 3300 s left
    EXPECT_FALSE(mgr.CanUseBoost());
    Play(mgr, 1);
    EXPECT_TRUE(mgr.CanUseBoost());
}

TEST_F(Boosts, RunningBoostKeepsGoingWhileTheGameIsClosed) {
    {
        ADRewardMgr first;
        first.Init();
        first.GetInfo(ADRewardType::SpeedBoost)->Use();  // 180 s
        Play(first, 80);                                 // 100 s left
    }
    clock.Advance(60);
    bus.log.clear();
    ADRewardMgr second;
    second.Init();
    ADRewardInfo* speed = second.GetInfo(ADRewardType::SpeedBoost);
    EXPECT_EQ(speed->state, ADRewardState::InUse);
    // The saved end is an absolute time, so closed time counts: 180 - 80 = 100 s left, less 60 s
    // away, leaves 40.
    EXPECT_EQ(speed->RewardTime() - Now(), 40);
    EXPECT_EQ(second.GetMul(ADRewardType::SpeedBoost), 2.0f);
    EXPECT_TRUE(bus.log.empty());
}

TEST_F(Boosts, BoostThatEndedWhileClosedLoadsReadyWithoutAMessage) {
    {
        ADRewardMgr first;
        first.Init();
        first.GetInfo(ADRewardType::SpeedBoost)->Use();
        Play(first, 80);
    }
    // Longer than the 100 s left, so the end has passed before loading. The save is reset to "0",
    // but nobody hears a state change.
    clock.Advance(200);
    bus.log.clear();
    ADRewardMgr second;
    second.Init();
    EXPECT_EQ(second.GetInfo(ADRewardType::SpeedBoost)->state, ADRewardState::Ready);
    EXPECT_EQ(LocalSave::GetString("AD_SpeedBoost_RewardTime"), "0");
    EXPECT_TRUE(bus.log.empty());
}

TEST_F(Boosts, SavedEndThatIsNotANumberOrBeforeNineteenSeventyLoadsAsNotRunningWithALog) {
    // The last text is a valid 64-bit integer, so parsing alone would accept it; its sign is what
    // rules it out.
    for (const char* bad : {"soon", "-1", "-9223372036854775808"}) {
        LocalSave::SetString("AD_IncomeBoost_RewardTime", bad);
        eng::LogCapture cap;
        ADRewardMgr mgr;
        mgr.Init();
        EXPECT_EQ(mgr.GetInfo(ADRewardType::IncomeBoost)->RewardTime(), 0) << bad;
        EXPECT_EQ(mgr.GetInfo(ADRewardType::IncomeBoost)->state, ADRewardState::Ready) << bad;
        EXPECT_EQ(cap.Count(eng::LogLevel::Error, "AD_IncomeBoost_RewardTime"), 1) << bad;
        EXPECT_TRUE(mgr.CanUseBoost()) << bad;
    }
}

TEST_F(Boosts, LatestSavedEndUnderAClockBeforeNineteenSeventyRunsTheFullStackAndNoLonger) {
    clock.SetSeconds(-100);
    // The largest 64-bit value. Taking the clock's -100 away from it would overflow, so the
    // remaining time cannot be had by plain subtraction.
    LocalSave::SetString("AD_IncomeBoost_RewardTime", "9223372036854775807");
    eng::LogCapture cap;
    ADRewardMgr mgr;
    mgr.Init();
    ADRewardInfo* info = mgr.GetInfo(ADRewardType::IncomeBoost);
    EXPECT_EQ(info->state, ADRewardState::InUse);
    EXPECT_EQ(info->RewardTime(), 3500);  // -100 + 12 * 300
    EXPECT_EQ(LocalSave::GetString("AD_IncomeBoost_RewardTime"), "3500");
    EXPECT_EQ(cap.Count(eng::LogLevel::Warning, "AD_IncomeBoost_RewardTime"), 1);
    EXPECT_FALSE(mgr.CanUseBoost());
    EXPECT_FLOAT_EQ(mgr.GetMaxBoostProgress(), 1.0f);
    EXPECT_FLOAT_EQ(info->GetRewardProgress(), 1.0f);
    // Leaves the clock at 3499, one second before the end at 3500.
    Play(mgr, 3599);
    EXPECT_EQ(info->state, ADRewardState::InUse);
    Play(mgr, 1);
    EXPECT_EQ(info->state, ADRewardState::Ready);
    // Still one warning: the shortened end was stored, so later checks find nothing to cut.
    EXPECT_EQ(cap.Count(eng::LogLevel::Warning, "AD_IncomeBoost_RewardTime"), 1);
}

TEST_F(Boosts, EndsSetUnderAClockRunAheadAreCutToTheFullStackOnceTheClockIsBack) {
    ADRewardMgr mgr;
    mgr.Init();
    ADRewardInfo* income = mgr.GetInfo(ADRewardType::IncomeBoost);
    ADRewardInfo* speed = mgr.GetInfo(ADRewardType::SpeedBoost);
    const double tenYears = 10.0 * 365 * 24 * 3600;
    clock.Advance(tenYears);
    income->Use();
    speed->Use();
    clock.Advance(-tenYears);
    eng::LogCapture cap;
    // The ends now lie ten years ahead, and the first update cuts each to twelve of its own
    // blocks, 3600 s and 2160 s, and saves them.
    Play(mgr, 1);
    EXPECT_EQ(income->RewardTime() - Now(), 12 * 300);
    EXPECT_EQ(speed->RewardTime() - Now(), 12 * 180);
    EXPECT_EQ(LocalSave::GetString("AD_SpeedBoost_RewardTime"), std::to_string(Now() + 12 * 180));
    EXPECT_EQ(cap.Count(eng::LogLevel::Warning, "AD_IncomeBoost_RewardTime"), 1);
    EXPECT_EQ(cap.Count(eng::LogLevel::Warning, "AD_SpeedBoost_RewardTime"), 1);
    Play(mgr, 12 * 180);
    EXPECT_EQ(speed->state, ADRewardState::Ready);
    EXPECT_EQ(income->state, ADRewardState::InUse);
    // Of the income boost's 3600 s, 2160 have passed, which leaves 1440 = 12 * 120.
    Play(mgr, 12 * 120);
    EXPECT_EQ(income->state, ADRewardState::Ready);
}

TEST_F(Boosts, ClockAtTheEndsOfItsRangeOverflowsNothing) {
    // The wall clock's range is that of its 100 ns ticks; a boost started or checked at
    // either end neither wraps nor aborts.
    for (int64_t ticks :
         {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()}) {
        // Removes the end saved in the previous round, which would otherwise load under the
        // opposite clock.
        LocalSave::DeleteAll();
        clock.SetTicks(ticks);
        ADRewardMgr mgr;
        mgr.Init();
        ADRewardInfo* info = mgr.GetInfo(ADRewardType::IncomeBoost);
        info->Use();
        info->Use();
        // In seconds the limits are near 9.2e11 either way, so adding 600 fits easily; turning the
        // sum back into ticks would not. At the low limit the running end is itself negative.
        EXPECT_EQ(info->RewardTime() - Now(), 600) << ticks;
        EXPECT_TRUE(mgr.CanUseBoost()) << ticks;
        mgr.OnUpdate(1.0f);  // the check, with the clock held where it is
        EXPECT_EQ(info->state, ADRewardState::InUse) << ticks;
    }
}

TEST_F(Boosts, BoostWithACoolDownCoolsBeforeItIsReadyAgain) {
    // Runs for 10 s and cools for 5 s, and is driven directly without a manager.
    ADRewardInfo info(ADRewardType::SpeedBoost, 10, 5);
    info.Use();
    for (int i = 0; i < 10; ++i) {
        clock.Advance(1);
        info.OnUpdate(1);
    }
    EXPECT_EQ(info.state, ADRewardState::CoolDown);
    info.Use();  // nothing changes during the cool-down but the message
    EXPECT_EQ(info.state, ADRewardState::CoolDown);
    for (int i = 0; i < 5; ++i) {
        clock.Advance(1);
        info.OnUpdate(1);
    }
    EXPECT_EQ(info.state, ADRewardState::Ready);
    EXPECT_EQ(info.RewardTime(), 0);
    // The four messages are the start, the end of the boost, the use during the cool-down and the
    // end of the cool-down.
    EXPECT_EQ(bus.log,
              (std::vector<std::string>{"ADRewardStateChange:2", "ADRewardStateChange:2",
                                        "ADRewardStateChange:2", "ADRewardStateChange:2"}));
}

TEST_F(Boosts, ClockMovedBackDuringABoostLengthensWhatRemains) {
    ADRewardMgr mgr;
    mgr.Init();
    ADRewardInfo* info = mgr.GetInfo(ADRewardType::IncomeBoost);
    info->Use();
    clock.Advance(-1000);
    Play(mgr, 1);
    EXPECT_EQ(info->state, ADRewardState::InUse);
    // 300 + 1000 - 1 = 1299 s, which is below the full stack of 3600, so nothing is cut.
    EXPECT_EQ(info->RewardTime() - Now(), 1299);
}

}  // namespace
