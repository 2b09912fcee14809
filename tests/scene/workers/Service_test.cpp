// One worker serving one customer from start to end on the fixture world: the walk, the 2-s
// talk, cutting and cooking for the line's time, the pauses, the hand-over and the pay, with
// and without the boosts; the sleep after idling.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/nav/NavMeshAgent.h"
#include "model/CurrencyMgr.h"
#include "model/ProductionInfo.h"
#include "scene/FxEarnProxy.h"
#include "tests/scene/workers/WorkerScene.h"

namespace {

using workers::kDt;
using workers::StateLog;
using workers::WorkerScene;

constexpr float kFrame = 1.5f * kDt;  // timers end on the first frame past their time

struct Boosts {
    const char* name;
    bool income;
    bool speed;
    bool lineSpeedUpgrade;  // the line's time halved by a production speed upgrade
};

struct Service : WorkerScene, ::testing::WithParamInterface<Boosts> {
    StateLog states;

    void SetUp() override {
        WorkerScene::SetUp();
        FinishTutorial();
        const Boosts& b = GetParam();
        if (b.lineSpeedUpgrade) Upgrade(100, 5).Upgrade(true);
        BuildWorld();
        if (b.income) UseBoost(ADRewardType::IncomeBoost);
        if (b.speed) UseBoost(ADRewardType::SpeedBoost);
        Seconds(1.1f);  // born
    }
    float speed() const { return GetParam().speed ? 2.0f : 1.0f; }
    // Frames until `done`, sampling the worker's state after each.
    template <class Done>
    bool Follow(CashierView* w, const Done& done, float maxSeconds = 60) {
        return Until(
            [&] {
                states.Sample(w, Now());
                return done();
            },
            maxSeconds);
    }
};

TEST_P(Service, AWorkerTakesTheOrderCutsCooksDeliversAndIsPaidGainTimesTheIncomeBoost) {
    CashierView* w = worker(0);
    ProductionInfo& line = Line(100, 1);
    ProductionPoint* point = table(0, 0);
    const double before = coins().Coin();
    const double mul = GetParam().income ? 2.0 : 1.0;

    CustomerView* c = Customer({-1, 0, -4}, 1);
    ASSERT_EQ(w->targetCustomer.Get(), c);
    // The talk, then the order is open for fetching.
    ASSERT_TRUE(Follow(w, [&] { return w->state == CashierState::Wait; }));
    ASSERT_TRUE(Follow(w, [&] { return w->state != CashierState::Wait; }));
    ASSERT_FALSE(cashiers()->orderCanUseDic.empty());
    if (!w->productionPoint) {
        EXPECT_TRUE(cashiers()->orderCanUseDic[0].second) << "open once the order is taken";
        EXPECT_EQ(w->targetCustomer.Get(), nullptr);
        ASSERT_EQ(Fetch(c, point), w);
    }
    EXPECT_TRUE(point->inUse);
    EXPECT_FALSE(cashiers()->orderCanUseDic[0].second) << "closed while fetched";
    const double gain = line.GetGain();

    // Cut, pause, cook, pause, carry, hand over.
    ASSERT_TRUE(Follow(w, [&] { return coins().Coin() != before; }));
    EXPECT_DOUBLE_EQ(coins().Coin() - before, gain * mul);
    EXPECT_EQ(w->gain, gain);
    EXPECT_EQ(w->curProductID, 0);
    EXPECT_EQ(w->targetCustomer.Get(), nullptr);
    EXPECT_FALSE(point->inUse) << "freed when the box was taken";
    EXPECT_EQ(point->productGo, nullptr);
    ASSERT_EQ(WorldViewMgr::Instance()->fxEarnList.size(), 1u) << "the income text rises";

    const float time = line.GetTime();
    EXPECT_FLOAT_EQ(time, GetParam().lineSpeedUpgrade ? 1.0f : 2.0f);
    EXPECT_NEAR(states.Stay(CashierState::Wait, 0), 2.0f / speed(), kFrame) << "talk";
    EXPECT_NEAR(states.Stay(CashierState::Work, 0), time / speed(), kFrame) << "cut";
    EXPECT_NEAR(states.Stay(CashierState::Wait, 1), 0.75f / speed(), kFrame) << "pause";
    EXPECT_NEAR(states.Stay(CashierState::Work, 1), time / speed(), kFrame) << "cook";
    EXPECT_NEAR(states.Stay(CashierState::Wait, 2), 0.75f / speed(), kFrame) << "pause";

    // Nothing more is paid for the same product, whatever the worker does next.
    Seconds(10);
    EXPECT_DOUBLE_EQ(coins().Coin() - before, gain * mul);
}

TEST_P(Service, WalkingAndTheBodyAnimationRunAtTheWorkerSpeedTimesTheBoost) {
    CashierView* w = worker(0);
    EXPECT_FLOAT_EQ(w->m_agent->speed, 1.25f * speed());
    EXPECT_FLOAT_EQ(w->m_anim->speed(), 1.25f * speed());
    EXPECT_FLOAT_EQ(w->m_anim->GetFloat("WalkSpeed"), speed());
    // Home (-1, 0, 1) to 1.5 in front of the customer: 6.5 units straight, then a 0.25-s turn.
    Customer({-1, 0, -4}, 1);
    ASSERT_TRUE(Follow(w, [&] { return w->state == CashierState::Wait; }));
    EXPECT_NEAR(states.Stay(CashierState::Walk, 0), (6.5f / 1.25f + 0.25f) / speed(), 3 * kDt);
    EXPECT_NEAR(w->transform()->position().z, -5.5f, 0.05f);
    EXPECT_NEAR(w->transform()->forward().z, 1.0f, 1e-3f) << "faces the customer (+z)";
}

TEST_P(Service, TheCuttingAnimationRunsAtTheLinesWorkSpeed) {
    CashierView* w = worker(0);
    CustomerView* c = Customer({-1, 0, -4}, 1);
    ASSERT_TRUE(Until([&] { return w->state == CashierState::Wait; }));
    ASSERT_TRUE(Until([&] { return w->state != CashierState::Wait; }));
    Fetch(c, table(0, 0));
    ASSERT_TRUE(Until([&] { return w->state == CashierState::Work; }));
    const float workSpeed = GetParam().lineSpeedUpgrade ? 2.0f : 1.0f;
    EXPECT_FLOAT_EQ(w->workSpeed, workSpeed);
    EXPECT_FLOAT_EQ(w->m_anim->GetFloat("WorkSpeed"), workSpeed);
    EXPECT_TRUE(w->m_anim->GetBool("Cutting"));
    EXPECT_TRUE(w->knifeTr->gameObject()->activeSelf());
    EXPECT_TRUE(w->uiGo->activeSelf()) << "the bar shows while working";
    // The "cut" clips (0.5 + 0.25 s) at the body's base speed 1.25.
    EXPECT_FLOAT_EQ(w->animCutTime, 0.75f / 1.25f);
}

TEST_P(Service, AnIdleWorkerFallsAsleepThreeSecondsAfterComingHomeAndAJobWakesIt) {
    CashierView* w = worker(0);
    // Sent away and back: it walks home, stands, then sleeps 3 s of game time later,
    // boost or not.
    w->transform()->SetPosition({4, 0, -2});
    w->ChangeState(CashierState::Wait);
    w->ChangeState(CashierState::Idle);
    ASSERT_TRUE(Follow(
        w, [&] { return w->state == CashierState::Sleep; }, 30));
    EXPECT_NEAR(states.Stay(CashierState::Idle, 0), 3.0f, kFrame);
    EXPECT_NEAR(glm::distance(w->transform()->position(), eng::Vector3(-1, 0, 1)), 0.0f, 0.1f);
    EXPECT_TRUE(w->psSleep->gameObject()->activeSelf());
    EXPECT_EQ(w->animEye->GetInteger("idleNum"), 12);
    Seconds(5);
    EXPECT_EQ(w->state, CashierState::Sleep) << "asleep until a job comes";
    CustomerView* c = Customer({-1, 0, -4}, 1);
    EXPECT_EQ(w->targetCustomer.Get(), c);
    EXPECT_EQ(w->state, CashierState::Walk);
    EXPECT_FALSE(w->psSleep->gameObject()->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Boosts, Service,
                         ::testing::Values(Boosts{"NoBoost", false, false, false},
                                           Boosts{"IncomeBoost", true, false, false},
                                           Boosts{"SpeedBoost", false, true, false},
                                           Boosts{"LineSpeedUpgrade", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
