// The cashier area's roster and dispatch on the fixture world: who is sent to take an order,
// who fetches a product and to which table point.
#include <gtest/gtest.h>

#include "model/UpgradeGroup.h"
#include "model/UpgradeMgr.h"
#include "tests/scene/workers/WorkerScene.h"

namespace {

using workers::WorkerScene;

void ExpectAt(const eng::Vector3& a, const eng::Vector3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// Whether the customer area's order bookkeeping runs in this build (the dispatch of fetches
// asks the customer which product is missing).
bool CustomersKeepOrders(CustomerView* c) {
    int count = 0;
    return c->GetCanAddProdut(count) != 0;
}

struct Dispatch : WorkerScene {
    void SetUp() override {
        WorkerScene::SetUp();
        FinishTutorial();
    }
    // Workers bought in an earlier run: all born in place at set-up.
    void BuyWorkers(int index) { Upgrade(100, index).Upgrade(true); }
};

TEST_F(Dispatch, AWorldWithoutWorkerUpgradesHasOneWorkerBornOnTheStartMarker) {
    BuildWorld();
    ASSERT_EQ(cashiers()->cashierViews.size(), 1u);
    ExpectAt(worker(0)->transform()->position(), {-1, 0, 1}, "worker 0");
    EXPECT_EQ(worker(0)->state, CashierState::Born);
    EXPECT_FALSE(worker(0)->CanUse());
    Seconds(1.0f + 2 * workers::kDt);
    EXPECT_EQ(worker(0)->state, CashierState::Idle);
    EXPECT_TRUE(worker(0)->CanUse());
}

TEST_F(Dispatch, WorkersBoughtEarlierAreBornInPlaceAndANewOneWaitsInItsGrave) {
    BuyWorkers(2);  // +1
    BuildWorld();
    ASSERT_EQ(cashiers()->cashierViews.size(), 2u);
    ExpectAt(worker(1)->transform()->position(), {0, 0, 1}, "worker 1");
    EXPECT_EQ(worker(1)->state, CashierState::Born);
    // Bought during play: the next grid place, in its grave, with a crate on it.
    Upgrade(100, 6).Upgrade(true);  // +2 (profit 2.9 counts 2)
    ASSERT_EQ(cashiers()->cashierViews.size(), 4u);
    ExpectAt(worker(2)->transform()->position(), {1, 0, 1}, "worker 2: end of the first row");
    ExpectAt(worker(3)->transform()->position(), {-1, 0, 0}, "worker 3: next row towards -z");
    for (int i : {2, 3}) {
        EXPECT_EQ(worker(i)->state, CashierState::InGrave);
        EXPECT_FALSE(worker(i)->gameObject()->activeSelf());
        ASSERT_NE(worker(i)->boxOpen.Get(), nullptr);
        ExpectAt(worker(i)->boxOpen->transform()->position(), worker(i)->transform()->position(),
                 "grave under the worker");
        EXPECT_FALSE(worker(i)->CanUse());
    }
}

TEST_F(Dispatch, TheClosestFreeWorkerTakesTheOrderAndTheFirstCreatedWinsATie) {
    BuyWorkers(6);  // three workers at x = -1, 0, 1
    BuildWorld();
    Seconds(1.1f);
    // Straight-line distance to the customer: worker 2 (x = 1) is nearest.
    CustomerView* right = Customer({2, 0, -4}, 1);
    EXPECT_EQ(worker(2)->targetCustomer.Get(), right);
    EXPECT_EQ(worker(2)->state, CashierState::Walk);
    // Workers 0 (x = -1) and 1 (x = 0) are as far from x = -0.5: the first created goes.
    CustomerView* middle = Customer({-0.5f, 0, -4}, 1);
    EXPECT_EQ(worker(0)->targetCustomer.Get(), middle);
    EXPECT_EQ(worker(1)->targetCustomer.Get(), nullptr);
    ASSERT_EQ(cashiers()->orderCanUseDic.size(), 2u);
    EXPECT_EQ(cashiers()->orderCanUseDic[0].first, right);
    EXPECT_FALSE(cashiers()->orderCanUseDic[0].second);
}

TEST_F(Dispatch, NobodyIsSentToACustomerStillWalkingInOrWhileEveryWorkerIsBusyOrUnborn) {
    BuildWorld();
    // Being born: not free.
    CustomerView* first = Customer({0, 0, -4}, 1);
    EXPECT_EQ(worker(0)->targetCustomer.Get(), nullptr);
    EXPECT_TRUE(cashiers()->orderCanUseDic.empty());
    // Born and idle: the idle decision finds the waiting customer by itself.
    Seconds(1.1f);
    EXPECT_EQ(worker(0)->targetCustomer.Get(), first);
    // Still walking to the counter: not served even when announced.
    CustomerView* walking = Customer({1, 0, -4}, 1);
    walking->state = CustomerState::Walk;
    EXPECT_FALSE(cashiers()->CheckWaitCustomer());
    EXPECT_EQ(cashiers()->orderCanUseDic.size(), 1u);
}

TEST_F(Dispatch, AWorkerWalkingHomeOrAsleepCountsAsFree) {
    BuildWorld();
    Seconds(1.1f);
    worker(0)->transform()->SetPosition({5, 0, -2});  // away from home
    worker(0)->ChangeState(CashierState::Wait);
    worker(0)->ChangeState(CashierState::Idle);  // no job: walks home
    ASSERT_EQ(worker(0)->state, CashierState::Walk);
    EXPECT_TRUE(worker(0)->CanUse());
    CustomerView* c = Customer({0, 0, -4}, 1);
    EXPECT_EQ(worker(0)->targetCustomer.Get(), c);
}

TEST_F(Dispatch, AnOpenOrderGetsTheClosestFreeWorkerAndAFreeTablePointOfItsStation) {
    BuyWorkers(6);
    BuildWorld();
    Seconds(1.1f);
    CustomerView* c = Customer({-3, 0, -4}, 2, false);
    if (!CustomersKeepOrders(c)) GTEST_SKIP() << "the customers' order bookkeeping is not built";
    cashiers()->orderCanUseDic.emplace_back(c, true);  // order taken and open
    cashiers()->CheckProductionPoint();
    // Line 2's only table point (2, 0, 4), measured from (2, 0, 5): worker 2 (1, 0, 1).
    ProductionPoint* point = table(1, 0);
    EXPECT_TRUE(point->inUse);
    EXPECT_EQ(worker(2)->productionPoint, point);
    EXPECT_EQ(worker(2)->targetCustomer.Get(), c);
    EXPECT_FALSE(cashiers()->orderCanUseDic[0].second);
    int count = 0;
    EXPECT_EQ(c->GetCanAddProdut(count), 0) << "the product is being fetched";
}

TEST_F(Dispatch, TwoOpenOrdersForOneFreeTablePointServeTheEarlierOneFirst) {
    BuyWorkers(6);
    BuildWorld();
    Seconds(1.1f);
    CustomerView* a = Customer({-3, 0, -4}, 2, false);
    CustomerView* b = Customer({3, 0, -4}, 2, false);
    if (!CustomersKeepOrders(a)) GTEST_SKIP() << "the customers' order bookkeeping is not built";
    cashiers()->orderCanUseDic.emplace_back(a, true);
    cashiers()->orderCanUseDic.emplace_back(b, true);
    cashiers()->CheckProductionPoint();
    cashiers()->CheckProductionPoint();
    EXPECT_FALSE(cashiers()->orderCanUseDic[0].second) << "the earlier order is fetched";
    EXPECT_TRUE(cashiers()->orderCanUseDic[1].second) << "no second table point for line 2";
    int busy = 0;
    for (CashierView* w : cashiers()->cashierViews) busy += w->targetCustomer.Get() != nullptr;
    EXPECT_EQ(busy, 1);
}

TEST_F(Dispatch, CustomerCompleteRemovesOnlyThatCustomersEntry) {
    BuildWorld();
    CustomerView* a = Customer({-3, 0, -4}, 1, false);
    CustomerView* b = Customer({3, 0, -4}, 1, false);
    cashiers()->orderCanUseDic.emplace_back(a, true);
    cashiers()->orderCanUseDic.emplace_back(b, false);
    eng::Value args[] = {eng::Value(b)};
    Send::SendMsg(SendType::CustomerComplete, args);
    ASSERT_EQ(cashiers()->orderCanUseDic.size(), 1u);
    EXPECT_EQ(cashiers()->orderCanUseDic[0].first, a);
    Send::SendMsg(SendType::CustomerComplete, args);  // not listed: nothing
    EXPECT_EQ(cashiers()->orderCanUseDic.size(), 1u);
}

TEST_F(Dispatch, TheSpeedBoostDoublesEveryWorkersMultiplierUntilItEnds) {
    BuyWorkers(2);
    BuildWorld();
    UseBoost(ADRewardType::SpeedBoost);
    EXPECT_EQ(cashiers()->speedMul, 2.0f);
    for (CashierView* w : cashiers()->cashierViews) EXPECT_EQ(w->speedMul, 2.0f);
    EndBoost(ADRewardType::SpeedBoost);
    for (CashierView* w : cashiers()->cashierViews) EXPECT_EQ(w->speedMul, 1.0f);
}

}  // namespace
