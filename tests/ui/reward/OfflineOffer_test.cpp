// The offline offer reaches the player through the reward window: closing it pays the
// earnings once, the advertisement twice.
#include "engine/ui/Text.h"
#include "framework/TimeMgr.h"
#include "model/BattleMgr.h"
#include "model/GuideMgr.h"
#include "model/OfflineMgr.h"
#include "tests/ui/reward/RewardFixture.h"
#include "ui/ADRewardWindow.h"

namespace rewardtest {
namespace {

class OfflineOffer : public RewardFixture {
protected:
    void SetUp() override {
        RewardFixture::SetUp();
        GuideMgr::Instance().SetGuideID(GuideMgr::kFinished);
        BattleMgr::Instance().state = BattleState::Game;
        BattleMgr::Instance().secondIncome = 2;
    }
    void TearDown() override {
        BattleMgr::Instance().state = BattleState::Wait;
        BattleMgr::Instance().secondIncome = 0;
        GuideMgr::Instance().SetGuideID(0);
        RewardFixture::TearDown();
    }
    // The player comes back after `seconds` away.
    ADRewardWindow* ReturnAfter(int64_t seconds) {
        OfflineMgr& offline = OfflineMgr::Instance();
        offline.SetOfflineDate(TimeMgr::GetTimeStamp(true) - seconds);
        {
            eng::LogCapture quiet;  // "OffTime :..."
            offline.CheckOfflineTime();
        }
        Seconds(0.4f);
        return ADRewardWindow::Instance();
    }
    // 2 coins a second of estimate, 120 s away, a tenth (the single-precision 0.1) a second.
    static constexpr double kEarnings = 2 * 120 * static_cast<double>(0.1f);
};

TEST_F(OfflineOffer, ClosingPaysTheEarningsOnce) {
    ADRewardWindow* w = ReturnAfter(120);
    ASSERT_TRUE(w->hasOpen);
    EXPECT_EQ(w->curRewardType, ADRewardType::Offline);
    EXPECT_EQ(w->txtTitle->text(), "Offline Income");
    EXPECT_EQ(w->txtReward->text(), "24");
    TapOn(w->btnClose);
    Seconds(1);
    EXPECT_DOUBLE_EQ(Coins(), kStartCoins + kEarnings);
    EXPECT_FALSE(w->hasOpen);
}

TEST_F(OfflineOffer, TheAdPaysTheEarningsTwice) {
    ADRewardWindow* w = ReturnAfter(120);
    ASSERT_TRUE(w->hasOpen);
    TapOn(w->btnAD);
    EXPECT_EQ(provider->lastPlacement, "Offline");
    EarnReward();
    Seconds(1);
    EXPECT_DOUBLE_EQ(Coins(), kStartCoins + 2 * kEarnings);
    EXPECT_FALSE(w->hasOpen);
}

TEST_F(OfflineOffer, ShortAbsencesOpenNoOffer) {
    ADRewardWindow* w = ReturnAfter(59);
    EXPECT_FALSE(w->hasOpen);
    EXPECT_DOUBLE_EQ(Coins(), kStartCoins);
}

}  // namespace
}  // namespace rewardtest
