// The bonus chest: it flies in once a minute outside the tutorial while there is income,
// offers free coins (300 s of the income per second as it was when it appeared) or the speed
// boost (never while that boost runs), leaves after 30 s, and is tapped where it is drawn.
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "model/ADRewardInfo.h"
#include "model/ADRewardMgr.h"
#include "model/BattleMgr.h"
#include "model/WorldInfo.h"
#include "model/WorldMgr.h"
#include "tests/ui/main/MainScreenFixture.h"
#include "ui/FlyRewardProxy.h"

namespace maintest {
namespace {

using Chest = MainScreenFixture;

// A world with every line bought: plenty of income per second.
constexpr const char* kEarning = "guide=done,levels=max";

TEST(ChestPath, WavesFromJustAboveTheStartToTheEnd) {
    std::array<eng::Vector3, 5> path;
    FlyRewardProxy::GetMovePath({2, 3, 100}, {-2, 0, 100}, path);
    EXPECT_FLOAT_EQ(path[0].x, 2.0f);
    EXPECT_FLOAT_EQ(path[0].y, 3.6f);
    EXPECT_FLOAT_EQ(path[0].z, 100.0f);
    for (int i = 1; i < 4; ++i) {
        EXPECT_NEAR(path[i].x, 2.0f - 0.8f * static_cast<float>(i), 1e-5f) << i;
        const float wave = path[i].y - 3.6f;
        if (i % 2 == 1) {
            EXPECT_GE(wave, 0.05f - 1e-5f) << i;
            EXPECT_LE(wave, 0.15f + 1e-5f) << i;
        } else {
            EXPECT_GE(wave, -0.15f - 1e-5f) << i;
            EXPECT_LE(wave, -0.05f + 1e-5f) << i;
        }
        EXPECT_FLOAT_EQ(path[i].z, 100.0f);
    }
    EXPECT_EQ(path[4], eng::Vector3(-2, 0, 100));
}

TEST_F(Chest, FliesInAfterAMinuteOfPlayAndHoversOnScreen) {
    Boot(kEarning);
    ASSERT_GT(BattleMgr::Instance().secondIncome, 0);
    FlyRewardProxy* chest = main->flyReward;
    ASSERT_NE(chest, nullptr);
    Seconds(59.0f);
    EXPECT_FALSE(chest->inFly);
    EXPECT_FALSE(Shown(chest->transform()));
    Seconds(1.5f);
    ASSERT_TRUE(chest->inFly);
    EXPECT_TRUE(Shown(chest->transform()));
    // It enters from the right edge, beyond the screen, and is on screen after its 2 s entry.
    Seconds(2.0f);
    const eng::Vector2 at = ScreenPointOf(chest->btnReward);
    EXPECT_GT(at.x, 0);
    EXPECT_LT(at.x, 1080);
    EXPECT_GT(at.y, 0);
    EXPECT_LT(at.y, 1920);
    // Exactly one chest model shows, the one of the offer.
    int models = 0;
    for (eng::Transform* m : chest->rewardModelList) {
        if (!m->gameObject()->activeSelf()) continue;
        ++models;
        EXPECT_EQ(m->gameObject()->name(),
                  chest->curRewardType == ADRewardType::FreeCoin ? "Bonus_3" : "Bonus_2");
    }
    EXPECT_EQ(models, 1);
}

TEST_F(Chest, NeverComesWithoutIncomeOrDuringTheTutorial) {
    Boot("guide=done");  // nothing bought: no income
    ASSERT_LE(BattleMgr::Instance().secondIncome, 0);
    Seconds(130.0f);
    EXPECT_FALSE(main->flyReward->inFly);
    EXPECT_FALSE(Shown(main->flyReward->transform()));
    TearDown();
    Boot("guide=2,levels=max");
    ASSERT_GT(BattleMgr::Instance().secondIncome, 0);
    Seconds(130.0f);
    EXPECT_FALSE(main->flyReward->inFly);
    EXPECT_FALSE(Shown(main->flyReward->transform()));
}

TEST_F(Chest, AFreeCoinChestPaysThreeHundredSecondsOfTheIncomeItAppearedWith) {
    Boot(kEarning);
    FlyRewardProxy* chest = main->flyReward;
    const double income = BattleMgr::Instance().secondIncome;
    bool sawCoins = false;
    bool sawSpeed = false;
    for (int i = 0; i < 40; ++i) {
        chest->Show();
        ASSERT_TRUE(chest->inFly);
        if (chest->curRewardType == ADRewardType::FreeCoin) {
            sawCoins = true;
            EXPECT_DOUBLE_EQ(chest->reward, income * 300);
        } else {
            EXPECT_EQ(chest->curRewardType, ADRewardType::SpeedBoost);
            sawSpeed = true;
        }
        chest->Recycle(false);
    }
    EXPECT_TRUE(sawCoins);
    EXPECT_TRUE(sawSpeed);
    // The amount is fixed when the chest appears: a later change of income does not move it.
    do {
        chest->Recycle(false);
        chest->Show();
    } while (chest->curRewardType != ADRewardType::FreeCoin);
    BattleMgr::Instance().secondIncome = income * 10;
    Seconds(1.0f);
    EXPECT_DOUBLE_EQ(chest->reward, income * 300);
}

TEST_F(Chest, WhileTheSpeedBoostRunsEveryChestOffersCoins) {
    Boot(kEarning);
    ADRewardMgr::Instance().GetInfo(ADRewardType::SpeedBoost)->Use();
    FlyRewardProxy* chest = main->flyReward;
    for (int i = 0; i < 30; ++i) {
        chest->Show();
        EXPECT_EQ(chest->curRewardType, ADRewardType::FreeCoin);
        chest->Recycle(false);
    }
}

TEST_F(Chest, LeavesByItselfAfterThirtySecondsAndTheNextComesAMinuteLater) {
    Boot(kEarning);
    FlyRewardProxy* chest = main->flyReward;
    Seconds(60.5f);
    ASSERT_TRUE(chest->inFly);
    Seconds(29.0f);
    EXPECT_TRUE(chest->inFly);
    EXPECT_FALSE(chest->isRecycle);
    Seconds(1.5f);
    EXPECT_FALSE(chest->inFly);
    EXPECT_TRUE(chest->isRecycle);
    EXPECT_TRUE(Shown(chest->transform()));  // on its 2 s exit path
    Seconds(2.5f);
    EXPECT_FALSE(Shown(chest->transform()));
    // The minute counts again only from when it left.
    Seconds(55.0f);
    EXPECT_FALSE(chest->inFly);
    Seconds(6.0f);
    EXPECT_TRUE(chest->inFly);
}

TEST_F(Chest, HopsBetweenMirroredHoverPointsEverySevenSeconds) {
    Boot(kEarning);
    FlyRewardProxy* chest = main->flyReward;
    chest->Show();
    Seconds(2.1f);  // the entry
    EXPECT_EQ(chest->dir, -1);
    Seconds(7.0f);  // the second hop began at 9 s
    EXPECT_EQ(chest->dir, 1);
    // After its 4 s hop it rests on the hover point, on the side of that hop.
    Seconds(4.5f);
    const eng::Vector3 at = chest->transform()->position();
    EXPECT_NEAR(at.x, chest->repePos.x * static_cast<float>(chest->dir), 1e-3f);
    EXPECT_NEAR(at.y, chest->repePos.y, 1e-3f);
    Seconds(3.0f);  // the third at 16 s
    EXPECT_EQ(chest->dir, -1);
}

TEST_F(Chest, ATapWhereItIsDrawnTakesItAwayWithItsOffer) {
    Boot(kEarning);
    FlyRewardProxy* chest = main->flyReward;
    chest->Show();
    Seconds(2.5f);
    const double offered = chest->reward;
    TapOn(chest->btnReward);
    EXPECT_FALSE(chest->inFly);
    EXPECT_FALSE(Shown(chest->transform()));
    EXPECT_FALSE(chest->moveTW.IsActive());
    EXPECT_FALSE(chest->repeTW.IsActive());
    EXPECT_FALSE(chest->coDelay.IsActive());
    EXPECT_DOUBLE_EQ(chest->reward, offered);
    // Nothing of it comes back by itself before the next minute.
    Seconds(30.0f);
    EXPECT_FALSE(Shown(chest->transform()));
}

TEST_F(Chest, AWorldChangeTakesItAwayAtOnce) {
    Boot("guide=done,levels=max,coins=1e15");
    FlyRewardProxy* chest = main->flyReward;
    chest->Show();
    Seconds(1.0f);
    WorldMgr::Instance().GetWorldInfo(101)->Unlock();
    EXPECT_FALSE(chest->inFly);
    EXPECT_FALSE(Shown(chest->transform()));
    EXPECT_FALSE(chest->moveTW.IsActive());
}

TEST_F(Chest, ClosingTheScreenSendsItOnItsExitPath) {
    Boot(kEarning);
    FlyRewardProxy* chest = main->flyReward;
    chest->Show();
    Seconds(3.0f);
    WindowMgr::Instance().CloseWindow("MainWindow");
    EXPECT_FALSE(main->hasOpen);
    EXPECT_FALSE(chest->inFly);
    EXPECT_TRUE(chest->isRecycle);
    EXPECT_TRUE(chest->repeTW.IsActive());
    Seconds(2.5f);
    EXPECT_FALSE(chest->gameObject()->activeSelf());
}

}  // namespace
}  // namespace maintest
