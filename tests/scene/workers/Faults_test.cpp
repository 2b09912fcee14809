// Jobs that go wrong on the way: a customer who is gone, a world change in the middle of a
// job or of a grave's shrink, animation events at the wrong moment, a destination the agent
// cannot reach, a home marker above the floor. No worker may stay stuck and nothing may be
// paid twice or for a product never handed over.
#include <gtest/gtest.h>

#include "framework/ObjectPool.h"
#include "model/CurrencyMgr.h"
#include "model/WorldMgr.h"
#include "tests/scene/workers/WorkerScene.h"

namespace {

using workers::WorkerScene;

struct Faults : WorkerScene {
    void SetUp() override {
        WorkerScene::SetUp();
        FinishTutorial();
        BuildWorld();
        Seconds(1.1f);
    }
    // Worker 0 has taken `c`'s order and is sent to fetch it on table point 0 of station 1.
    CashierView* TakeAndFetch(CustomerView* c) {
        CashierView* w = worker(0);
        EXPECT_TRUE(Until([&] { return w->state == CashierState::Wait; }));
        EXPECT_TRUE(Until([&] { return w->state != CashierState::Wait; }));
        Fetch(c, table(0, 0));
        EXPECT_EQ(w->productionPoint, table(0, 0));
        return w;
    }
    // The worker drops the job at its next step (arrival or end of work), holds nothing, and
    // ends asleep at home.
    void ExpectFreeAndHome(CashierView* w) {
        EXPECT_TRUE(Until([&] { return w->CanUse(); }, 10));
        EXPECT_EQ(w->productionPoint, nullptr);
        EXPECT_EQ(w->curProductID, 0);
        EXPECT_TRUE(Until([&] { return w->state == CashierState::Sleep; }, 30))
            << "stuck in state " << static_cast<int>(w->state);
    }
};

TEST_F(Faults, ACustomerGoneBeforeTheTalkLeavesTheWorkerFree) {
    CustomerView* c = Customer({-1, 0, -4}, 1);
    CashierView* w = worker(0);
    Seconds(1);
    ASSERT_EQ(w->state, CashierState::Walk);
    CustomerGone(c);
    ExpectFreeAndHome(w);
    EXPECT_TRUE(cashiers()->orderCanUseDic.empty()) << "the gone customer's order is dropped";
}

TEST_F(Faults, ACustomerGoneWhileItsMeatIsCutFreesTheTablePointAndPaysNothing) {
    const double before = coins().Coin();
    CustomerView* c = Customer({-1, 0, -4}, 1);
    CashierView* w = TakeAndFetch(c);
    ASSERT_TRUE(Until([&] { return w->state == CashierState::Work; }));
    CustomerGone(c);
    ExpectFreeAndHome(w);
    EXPECT_FALSE(table(0, 0)->inUse);
    EXPECT_EQ(coins().Coin(), before);
}

TEST_F(Faults, ACustomerGoneWhileTheBoxIsCarriedIsNotPaidAndTheWorkerServesTheNextOne) {
    const double before = coins().Coin();
    CustomerView* c = Customer({-1, 0, -4}, 1);
    CashierView* w = TakeAndFetch(c);
    ASSERT_TRUE(Until([&] { return w->curProductID > 0 && !w->productionPoint; }));
    ASSERT_EQ(w->state, CashierState::Walk);
    CustomerGone(c);
    ASSERT_TRUE(Until([&] { return w->CanUse(); }, 30));
    EXPECT_EQ(w->curProductID, 0);
    EXPECT_FALSE(w->steakBoxTr->gameObject()->activeSelf()) << "the box is dropped";
    EXPECT_EQ(coins().Coin(), before);
    // The next customer is served from scratch and paid once.
    CustomerView* next = Customer({1, 0, -4}, 1);
    EXPECT_EQ(w->targetCustomer.Get(), next);
    ASSERT_TRUE(Until([&] { return w->state == CashierState::Wait; }));
    ASSERT_TRUE(Until([&] { return w->state != CashierState::Wait; }));
    Fetch(next, table(0, 0));
    ASSERT_TRUE(Until([&] { return coins().Coin() != before; }, 60));
    EXPECT_DOUBLE_EQ(coins().Coin() - before, Line(100, 1).GetGain());
}

TEST_F(Faults, AWorldChangeMidJobRecyclesTheWorkersAndNothingOfTheOldWorldPaysLater) {
    CustomerView* c = Customer({-1, 0, -4}, 1);
    CashierView* w = TakeAndFetch(c);
    ASSERT_TRUE(Until([&] { return w->state == CashierState::Work; }));
    ObjectPool& pool = ObjectPool::Instance();
    const int idleBefore = pool.IdleCount("Cashier(Clone)");
    WorldMgr::Instance().ChangeWorld(101);
    ASSERT_NE(view(), nullptr);
    EXPECT_EQ(view()->worldInfo->refWorld.Index, 101);
    const double balance = coins().Coin();
    // The old worker went back to the pool and was taken again for the new world's place.
    EXPECT_EQ(pool.IdleCount("Cashier(Clone)"), idleBefore);
    ASSERT_EQ(cashiers()->cashierViews.size(), 1u);
    CashierView* fresh = worker(0);
    EXPECT_EQ(fresh, w) << "recycled, not leaked";
    EXPECT_EQ(fresh->productionPoint, nullptr);
    EXPECT_EQ(fresh->targetCustomer.Get(), nullptr);
    EXPECT_EQ(fresh->curProductID, 0);
    EXPECT_EQ(fresh->state, CashierState::Born);
    EXPECT_NEAR(fresh->transform()->position().x, 39.0f, 1e-4f) << "the new world's home";
    Seconds(20);
    EXPECT_EQ(coins().Coin(), balance);
    EXPECT_EQ(fresh->state, CashierState::Sleep);
    EXPECT_NEAR(fresh->transform()->position().x, 39.0f, 0.1f);
}

TEST_F(Faults, AGraveStillShrinkingWhenTheWorldIsClearedNeverTakesTheNextGraveWithIt) {
    Upgrade(100, 2).Upgrade(true);  // one more worker, in its grave
    ASSERT_EQ(cashiers()->cashierViews.size(), 2u);
    CashierView* grave = worker(1);
    ASSERT_EQ(grave->state, CashierState::InGrave);
    grave->boxOpen->ClickCallback();  // the tap: the worker climbs out, the crate shrinks
    EXPECT_EQ(grave->state, CashierState::Born);
    Seconds(0.1f);
    // The world is set up again before the shrink ends; a worker bought then starts in a grave.
    view()->ClearData();
    view()->SetData(view()->worldInfo);
    Upgrade(100, 6).Upgrade(true);
    ASSERT_EQ(cashiers()->cashierViews.size(), 4u);
    Seconds(0.5f);
    for (int i : {2, 3}) {
        CashierView* w = worker(i);
        ASSERT_EQ(w->state, CashierState::InGrave);
        ASSERT_NE(w->boxOpen.Get(), nullptr) << "worker " << i;
        EXPECT_TRUE(w->boxOpen->gameObject()->activeInHierarchy()) << "worker " << i;
        EXPECT_TRUE(w->boxOpen->canClick) << "worker " << i;
    }
    EXPECT_EQ(ObjectPool::Instance().IdleCount("Box_Cashier(Clone)"), 0)
        << "two graves shown, the first one returned";
}

TEST_F(Faults, CarryEventsWhileCuttingOrCookingNeitherFreeThePointNorRestartTheJob) {
    CustomerView* c = Customer({-1, 0, -4}, 1);
    CashierView* w = TakeAndFetch(c);
    ProductionPoint* point = table(0, 0);
    for (int phase = 0; phase < 2; ++phase) {  // cutting, then cooking
        ASSERT_TRUE(Until([&] { return w->state == CashierState::Work; }));
        w->AnimEvent("CarryOut");
        w->AnimEvent("CarryEnd");
        EXPECT_EQ(w->state, CashierState::Work) << "phase " << phase;
        EXPECT_EQ(w->productionPoint, point) << "phase " << phase;
        EXPECT_TRUE(point->inUse) << "phase " << phase;
        ASSERT_TRUE(Until([&] { return w->state != CashierState::Work; }));
    }
    const double before = coins().Coin();
    ASSERT_TRUE(Until([&] { return coins().Coin() != before; }));
    EXPECT_DOUBLE_EQ(coins().Coin() - before, Line(100, 1).GetGain());
}

TEST_F(Faults, ADestinationTheAgentCannotReachEndsTheWalkWhereTheAgentStops) {
    // No floor anywhere near: the walk is refused, and the job goes on from where it stands.
    CustomerView* c = Customer({-1, 0, -40}, 1);
    CashierView* w = worker(0);
    ASSERT_EQ(w->targetCustomer.Get(), c);
    EXPECT_TRUE(Until([&] { return w->state == CashierState::Wait; }, 5)) << "stuck walking";
}

TEST_F(Faults, AHomeMarkerAboveTheFloorStillLetsTheWorkerRestAndSleep) {
    CashierView* w = worker(0);
    w->transform()->SetPosition({-1, 0.5f, 1});  // a marker 0.5 above the floor
    w->Init(cashiers());
    Seconds(1.1f);
    w->transform()->SetPosition({3, 0, -2});
    w->ChangeState(CashierState::Wait);
    w->ChangeState(CashierState::Idle);
    EXPECT_TRUE(Until([&] { return w->state == CashierState::Sleep; }, 20))
        << "walking home over and over";
}

}  // namespace
