/*
 * Checks how a cashier area sends workers to waiting customers and how a customer area lays
 * walking paths between its markers. Workers and customers go straight into the two areas' lists
 * with hand-set states, and the tests step no frames, so each result comes from the call just
 * made. CheckWaitCustomer adds an entry to orderCanUseDic, UseOrder opens or closes that entry,
 * and CustomerComplete removes it. The path test builds a customer area of its own over marker
 * objects.
 */
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "scene/CashierAreaView.h"
#include "scene/CashierView.h"
#include "scene/CustomerAreaView.h"
#include "scene/CustomerView.h"
#include "tests/scene/world/SceneFixture.h"

namespace {

// A cashier area and a customer area without a world object, with workers and customers made
// by hand at chosen places and states.
struct Dispatch : SceneFixture {
    CashierAreaView cashiers{nullptr, nullptr};
    CustomerAreaView customers{nullptr, nullptr};

    void SetUp() override {
        SceneFixture::SetUp();
        // The dispatch looks for waiting customers in this area's list, so the link has to stand
        // before CheckWaitCustomer is called.
        cashiers.customerAreaView = &customers;
    }
    // The order of the calls matters: workers are appended to the list, and a tie in distance goes
    // to the earlier one. The state is written directly, without the steps that would lead to it
    // in play.
    CashierView* Worker(eng::Vector3 pos, CashierState state) {
        eng::GameObject* go = scene.CreateGameObject("worker");
        go->transform()->SetPosition(pos);
        CashierView* w = go->AddComponent<CashierView>();
        w->state = state;
        cashiers.cashierViews.push_back(w);
        return w;
    }
    // Appended like the workers, so customers are taken in the order in which a test makes them.
    CustomerView* Customer(eng::Vector3 pos, CustomerState state) {
        eng::GameObject* go = scene.CreateGameObject("customer");
        go->transform()->SetPosition(pos);
        CustomerView* c = go->AddComponent<CustomerView>();
        c->state = state;
        customers.customerViews.push_back(c);
        return c;
    }
};

TEST_F(Dispatch, TheClosestFreeWorkerIsChosenAndOnATieTheEarlierOne) {
    CashierView* grave = Worker({0, 0, 0}, CashierState::InGrave);
    CashierView* born = Worker({0, 0, 0.5f}, CashierState::Born);
    CashierView* far = Worker({5, 0, 0}, CashierState::Sleep);
    CashierView* tieA = Worker({0, 0, 2}, CashierState::Walk);
    CashierView* tieB = Worker({0, 0, -2}, CashierState::Idle);
    (void)grave;
    (void)born;
    (void)far;
    // From the origin the distances are 0 (grave), 0.5 (born), 2 (tieA and tieB) and 5 (far). The
    // two nearest are passed over for their state, and the tie at 2 goes to tieA, made first.
    EXPECT_EQ(cashiers.GetClosestCashier({0, 0, 0}), tieA)
        << "in the grave or being born is not free";
    // Here tieB is 0.1 away and tieA 3.9, so list order no longer decides.
    EXPECT_EQ(cashiers.GetClosestCashier({0, 0, -1.9f}), tieB);
    EXPECT_EQ(cashiers.GetClosestCashier({6, 0, 0}), far) << "asleep counts as free";
}

TEST_F(Dispatch, NoFreeWorkerMeansNobodyIsSent) {
    Worker({0, 0, 0}, CashierState::InGrave);
    Customer({0, 0, 1}, CustomerState::Wait);
    EXPECT_EQ(cashiers.GetClosestCashier({0, 0, 0}), nullptr);
    EXPECT_FALSE(cashiers.CheckWaitCustomer());
    // A call that finds no worker must leave no entry behind, since an entry marks the order as
    // taken.
    EXPECT_TRUE(cashiers.orderCanUseDic.empty());
}

TEST_F(Dispatch, OnlyAWaitingCustomerWhoseOrderNobodyTookIsServedOncePerCall) {
    // A sent worker is busy from then on: one worker per waiting customer.
    Worker({0, 0, 0}, CashierState::Idle);
    Worker({0, 0, 0}, CashierState::Idle);
    // First in the list but still walking, so it has to be skipped for its state.
    CustomerView* walking = Customer({0, 0, 1}, CustomerState::Walk);
    CustomerView* first = Customer({1, 0, 1}, CustomerState::Wait);
    CustomerView* second = Customer({2, 0, 1}, CustomerState::Wait);
    (void)walking;

    EXPECT_TRUE(cashiers.CheckWaitCustomer());
    ASSERT_EQ(cashiers.orderCanUseDic.size(), 1u);
    EXPECT_EQ(cashiers.orderCanUseDic[0].first, first);
    EXPECT_FALSE(cashiers.orderCanUseDic[0].second) << "closed while the order is being taken";

    EXPECT_TRUE(cashiers.CheckWaitCustomer());
    ASSERT_EQ(cashiers.orderCanUseDic.size(), 2u);
    EXPECT_EQ(cashiers.orderCanUseDic[1].first, second);
    EXPECT_FALSE(cashiers.CheckWaitCustomer()) << "every waiting order is taken";
}

TEST_F(Dispatch, AnOrderOpensAndClosesForFetchingAndLeavesOnCompletion) {
    Worker({0, 0, 0}, CashierState::Idle);
    CustomerView* a = Customer({1, 0, 1}, CustomerState::Wait);
    CustomerView* stranger = Customer({2, 0, 1}, CustomerState::Walk);
    ASSERT_TRUE(cashiers.CheckWaitCustomer());

    // The argument says whether the order is in use, while the stored flag says whether it can be
    // used, so the two are opposite: false opens the entry, true closes it.
    cashiers.UseOrder(a, false);
    EXPECT_TRUE(cashiers.orderCanUseDic[0].second);
    cashiers.UseOrder(a, true);
    EXPECT_FALSE(cashiers.orderCanUseDic[0].second);
    cashiers.UseOrder(stranger, false);
    EXPECT_EQ(cashiers.orderCanUseDic.size(), 1u) << "a customer without an entry is left out";

    // The customer travels as the first message argument. One without an entry, or an empty
    // argument list, must leave the other orders alone.
    eng::Value unknown[] = {stranger};
    cashiers.CustomerComplete(unknown);
    EXPECT_EQ(cashiers.orderCanUseDic.size(), 1u);
    cashiers.CustomerComplete({});
    EXPECT_EQ(cashiers.orderCanUseDic.size(), 1u);
    eng::Value served[] = {a};
    cashiers.CustomerComplete(served);
    EXPECT_TRUE(cashiers.orderCanUseDic.empty());
}

void ExpectPath(const CustomerAreaView::Path& path, const std::vector<eng::Vector3>& expected) {
    // A failed ASSERT leaves this helper only, which keeps the loop from reading past the shorter
    // list; the calling test goes on.
    ASSERT_EQ(path.size(), expected.size());
    for (size_t i = 0; i < path.size(); ++i) {
        EXPECT_NEAR(path[i].x, expected[i].x, 1e-5f) << i;
        EXPECT_NEAR(path[i].y, expected[i].y, 1e-5f) << i;
        EXPECT_NEAR(path[i].z, expected[i].z, 1e-5f) << i;
    }
}

TEST_F(Dispatch, CustomersWalkInAndOutAlongBentPathsBetweenTheMarkers) {
    eng::GameObject* area = scene.CreateGameObject("CustomerArea");
    scene.CreateGameObject("Spawn", area->transform())->transform()->SetPosition({0, 0, -3});
    scene.CreateGameObject("End", area->transform())->transform()->SetPosition({-4, 0, -3});
    scene.CreateGameObject("points", area->transform());
    CustomerAreaView view(nullptr, area);

    float dis = 0;
    // Walking in, x trails the target by 1 and then by 0.25 (1 and 1.75 for a target at 2), while
    // z overshoots to 5.9 and comes back through 5.5 to 5. The way out mirrors this with x at 2.25
    // and 3.
    ExpectPath(view.GetPath({2, 0, 5}, false, dis),
               {{0, 0, -3}, {1, 0, -3}, {1.75f, 0, 5.9f}, {2, 0, 5.5f}, {2, 0, 5}});
    // 1 + sqrt(0.75^2 + 8.9^2) + sqrt(0.25^2 + 0.4^2) + 0.5
    EXPECT_NEAR(dis, 1.0f + 8.931545f + 0.471699f + 0.5f, 1e-4f);

    // dis still holds about 10.90 from the first call. The 16.90 expected below holds only if
    // GetPath sets the length afresh instead of adding to it.
    ExpectPath(view.GetPath({2, 0, 5}, true, dis),
               {{2, 0, 5}, {2, 0, 5.5f}, {2.25f, 0, 5.9f}, {3, 0, -3}, {-4, 0, -3}});
    // 0.5 + sqrt(0.25^2 + 0.4^2) + sqrt(0.75^2 + 8.9^2) + 7
    EXPECT_NEAR(dis, 0.5f + 0.471699f + 8.931545f + 7.0f, 1e-4f);
}

}  // namespace
