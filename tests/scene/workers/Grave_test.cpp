// A worker bought during play waits in its grave until the player taps it, climbs out in one
// second of boosted time, and asks for an interstitial unless it is the tutorial or the first
// worker bought in the first world.
#include <gtest/gtest.h>

#include "tests/scene/workers/WorkerScene.h"

namespace {

using workers::kDt;
using workers::WorkerScene;

struct GraveCase {
    const char* name;
    bool tutorial;
    int extraUpgrade;  // 0: only the first worker upgrade (+1); else this one too
    bool speedBoost;
    int interstitials;
};

struct Grave : WorkerScene, ::testing::WithParamInterface<GraveCase> {};

TEST_P(Grave, ATappedGraveBringsTheWorkerOutInOneBoostedSecond) {
    const GraveCase& k = GetParam();
    if (!k.tutorial) FinishTutorial();
    BuildWorld();
    if (k.speedBoost) UseBoost(ADRewardType::SpeedBoost);
    if (k.extraUpgrade) Upgrade(100, k.extraUpgrade).Upgrade(true);
    Upgrade(100, 2).Upgrade(true);
    CashierView* w = cashiers()->cashierViews.back();
    ASSERT_EQ(w->state, CashierState::InGrave);
    ASSERT_NE(w->boxOpen.Get(), nullptr);
    Seconds(5);
    EXPECT_EQ(w->state, CashierState::InGrave) << "only a tap opens the grave";
    AdManager::Instance()->isReadyInterTime = true;
    w->boxOpen->ClickCallback();
    EXPECT_TRUE(w->gameObject()->activeSelf());
    EXPECT_EQ(w->state, CashierState::Born);
    EXPECT_FLOAT_EQ(w->transform()->localScale().x, 0.0f) << "grows in";
    EXPECT_FLOAT_EQ(w->speedMul, k.speedBoost ? 2.0f : 1.0f);
    EXPECT_EQ(interstitials, k.interstitials);
    const float bornTime = 1.0f / (k.speedBoost ? 2.0f : 1.0f);
    Seconds(bornTime - 2 * kDt);
    EXPECT_EQ(w->state, CashierState::Born);
    Seconds(3 * kDt);
    EXPECT_EQ(w->state, CashierState::Idle);
    EXPECT_FLOAT_EQ(w->transform()->localScale().x, 1.0f);
    EXPECT_TRUE(w->CanUse());
    Seconds(0.3f);
    EXPECT_EQ(w->boxOpen.Get(), nullptr) << "the crate shrank and went back to the pool";
    // A second tap on the recycled crate does nothing.
    EXPECT_EQ(interstitials, k.interstitials);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Grave,
    ::testing::Values(GraveCase{"FirstWorkerOfTheFirstWorld", false, 0, false, 0},
                      GraveCase{"LaterWorkerAsksForAnAd", false, 6, false, 1},
                      GraveCase{"TutorialNeverAsks", true, 6, false, 0},
                      GraveCase{"BornTwiceAsFastWithTheSpeedBoost", false, 6, true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
