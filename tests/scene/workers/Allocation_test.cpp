// Once warm, whole service cycles (dispatch, walks, turns, cutting, cooking, the hand-over,
// the pay with its income text, walking home and sleeping) allocate nothing.
#include <gtest/gtest.h>

#include "model/CurrencyMgr.h"
#include "tests/scene/workers/WorkerScene.h"
#include "tests/support/AllocationCounter.h"

namespace {

using workers::WorkerScene;

struct Allocation : WorkerScene {
    int failedStep = -1;
    bool Step(int step) {
        failedStep = step;
        return false;
    }
    void SetUp() override {
        WorkerScene::SetUp();
        FinishTutorial();
        Upgrade(100, 2).Upgrade(true);  // two workers
        BuildWorld();
        UseBoost(ADRewardType::IncomeBoost);
        Seconds(1.1f);
    }
    // One customer served start to end, then left to go; false if a step never came.
    bool Cycle(float x) {
        const double before = coins().Coin();
        CustomerView* c = Customer({x, 0, -4}, 1);
        CashierView* w = nullptr;
        for (CashierView* v : cashiers()->cashierViews) {
            if (v->targetCustomer.Get() == c) w = v;
        }
        if (!w) return Step(0);
        if (!Until([&] { return w->state == CashierState::Wait; })) return Step(1);
        if (!Until([&] { return w->state != CashierState::Wait; })) return Step(2);
        Fetch(c, table(0, 0));
        if (!Until([&] { return coins().Coin() != before; })) return Step(3);
        Served(c);
        return Until([&] { return w->state == CashierState::Sleep; }) || Step(4);
    }
};

TEST_F(Allocation, WarmServiceCyclesAllocateNothing) {
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(Cycle(i % 2 ? 1.0f : -1.0f)) << "warm-up " << i << " step " << failedStep;
    long allocations = 0;
    bool done = true;
    {
        gg::test::AllocationScope counter;
        for (int i = 0; i < 4; ++i) done = Cycle(i % 2 ? 1.0f : -1.0f) && done;
        allocations = counter.count();
    }
    EXPECT_TRUE(done) << "step " << failedStep;
    EXPECT_EQ(allocations, 0);
}

}  // namespace
