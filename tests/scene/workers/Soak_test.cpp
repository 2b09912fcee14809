// Ten minutes of a busy restaurant on the fixture world: three workers, both lines, four
// counter places kept full, the boosts switched on and off. A watchdog checks every frame
// that no worker stays in one working state longer than its longest legitimate stay, that the
// balance only rises and only by a product's gain times the income boost, and that every
// customer is served exactly once.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "model/CurrencyMgr.h"
#include "model/ProductionInfo.h"
#include "tests/scene/workers/WorkerScene.h"

namespace {

using workers::kDt;
using workers::WorkerScene;

// The longest walk on the 30 x 30 floor at 1.25 units per second, with room for a turn.
constexpr float kLongestStay = 36.0f;
// A customer waits at most for every other place to be served first.
constexpr float kLongestWait = 150.0f;

struct Soak : WorkerScene {
    struct Place {
        eng::Vector3 pos;
        CustomerView* customer = nullptr;
        float since = 0;
    };
    struct Watch {
        CashierState state = CashierState::Idle;
        float since = 0;
        CustomerView* target = nullptr;
        int product = 0;
    };
    std::array<Place, 4> places{{{{-3, 0, -4}}, {{-1, 0, -4}}, {{1, 0, -4}}, {{3, 0, -4}}}};
    std::vector<Watch> watch;
    int spawned = 0;
    int served = 0;
    int pays = 0;

    void SetUp() override {
        WorkerScene::SetUp();
        FinishTutorial();
        Upgrade(100, 6).Upgrade(true);  // three workers
        BuildWorld();
    }
    void KeepPlacesFull(float now) {
        for (Place& p : places) {
            if (p.customer) continue;
            p.customer = Customer(p.pos, 1 + spawned % 2);
            p.since = now;
            ++spawned;
        }
    }
    // Open orders that nobody fetches get the fetch the dispatch would make (this build's
    // customers keep no order books; with them the dispatch has already sent someone).
    void FetchOpenOrders() {
        for (auto& [customer, open] : cashiers()->orderCanUseDic) {
            if (!open) continue;
            const int product = customer->orderDic.front().first;
            ProductionPoint* point = view()->ProductionAreaView->GetCanUsePoint(product);
            if (!point || !cashiers()->GetClosestCashier(point->GetPoint())) continue;
            Fetch(customer, point);
            return;  // the list may change; one per frame is plenty
        }
    }
    double Gain(int product) { return Line(100, product).GetGain(); }
};

TEST_F(Soak, TenBusyMinutesLeaveNoWorkerStuckAndPayEveryDeliveryOnce) {
    watch.resize(cashiers()->cashierViews.size());
    double balance = coins().Coin();
    const int frames = static_cast<int>(600 / kDt);
    for (int f = 0; f < frames; ++f) {
        const float now = Now();
        if (f % static_cast<int>(90 / kDt) == 0) {
            const bool on = (f / static_cast<int>(90 / kDt)) % 2 == 1;
            if (on) {
                UseBoost(ADRewardType::SpeedBoost);
                UseBoost(ADRewardType::IncomeBoost);
            } else {
                EndBoost(ADRewardType::SpeedBoost);
                EndBoost(ADRewardType::IncomeBoost);
            }
        }
        KeepPlacesFull(now);
        FetchOpenOrders();
        const float mul = ADRewardMgr::Instance().GetMul(ADRewardType::IncomeBoost);
        app->Frame();

        const double paid = coins().Coin() - balance;
        ASSERT_GE(paid, 0.0) << "the balance fell at " << now;
        balance = coins().Coin();
        int delivered = 0;
        for (size_t i = 0; i < watch.size(); ++i) {
            CashierView* w = cashiers()->cashierViews[i];
            Watch& k = watch[i];
            // A hand-over: the product and the customer are gone together.
            if (k.target && k.product > 0 && w->curProductID == 0 &&
                w->targetCustomer.Get() != k.target) {
                ++delivered;
                EXPECT_DOUBLE_EQ(paid, Gain(k.product) * mul) << "at " << now;
                for (Place& p : places) {
                    if (p.customer == k.target) p.customer = nullptr;
                }
                Served(k.target);
                ++served;
            }
            if (w->state != k.state) {
                k.state = w->state;
                k.since = Now();
            }
            const bool working = w->state == CashierState::Walk || w->state == CashierState::Wait ||
                                 w->state == CashierState::Work;
            ASSERT_FALSE(working && Now() - k.since > kLongestStay)
                << "worker " << i << " stuck in state " << static_cast<int>(w->state) << " at "
                << Now();
            k.target = w->targetCustomer.Get();
            k.product = w->curProductID;
        }
        ASSERT_LE(delivered, 1) << "two hand-overs in one frame: the pay check cannot tell";
        if (paid > 0) {
            ++pays;
            ASSERT_EQ(delivered, 1) << "coins without a hand-over at " << now;
        }
        for (const Place& p : places) {
            ASSERT_FALSE(p.customer && Now() - p.since > kLongestWait)
                << "a customer waited since " << p.since;
        }
    }
    EXPECT_EQ(pays, served);
    EXPECT_GT(served, 60) << "three workers serve a customer every few seconds";
    EXPECT_LE(spawned - served, static_cast<int>(places.size()));
}

}  // namespace
