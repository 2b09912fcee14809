// Renovating through the model on the shipped content: the busy first world is torn down and
// the second one built, and every pooled object of the old restaurant goes back to the pool
// (or straight into the new one) instead of being left behind or made again.
#include <algorithm>
#include <string>
#include <string_view>

#include "engine/log/Log.h"
#include "model/WorldInfo.h"
#include "model/WorldMgr.h"
#include "tests/scene/realplay/RealPlayFixture.h"

namespace {

class Renovation : public realplay::RealPlayFixture {
protected:
    // Pooled clones under `root` still shown (a recycled one is hidden).
    static int ShownClonesUnder(const eng::Transform* root) {
        int n = 0;
        const std::string_view name = root->gameObject()->name();
        if (name.ends_with("(Clone)") && root->gameObject()->activeSelf()) ++n;
        for (int i = 0; i < root->childCount(); ++i) n += ShownClonesUnder(root->GetChild(i));
        return n;
    }
    static int Idle(std::string_view clone) { return ObjectPool::Instance().IdleCount(clone); }
};

TEST_F(Renovation, TheOldWorldIsTornDownAndItsPooledObjectsAreRecycledForTheNext) {
    eng::LogCapture cap;
    Start("world=100,levels=max,upgrades=all,guide=done");
    // Every worker and customer upgrade of world 100: 4 "Cashier" and 4 "Customer" rows of
    // upgrade.txt, so 5 workers and 5 customers at the 5 counter places.
    ASSERT_EQ(Cashiers().cashierViews.size(), 5u);
    ASSERT_EQ(Customers().maxCustomer, 5);
    ASSERT_TRUE(RunUntil([] { return Customers().customerViews.size() == 5; }, 120));
    Run(30);  // in full service: orders cooking, customers leaving, income texts rising

    WorldView* old = World();
    const int workers = CountNamed("Cashier(Clone)");
    const int customers = CountNamed("Customer(Clone)");
    const int tables = CountNamed("Table_100(Clone)");
    const int texts = CountNamed("FxEarn(Clone)");
    EXPECT_EQ(workers, 5);
    EXPECT_GE(customers, 5);
    // World 100's five lines at their maximum level 50: model step 3 (steps 10, 25, 50), four
    // table points each.
    EXPECT_EQ(tables, 5 * 4);
    EXPECT_GE(texts, 1);
    EXPECT_GT(ShownClonesUnder(old->Trans()), 0);

    WorldInfo* next = WorldMgr::Instance().GetWorldInfo(101);
    ASSERT_NE(next, nullptr);
    CurrencyMgr::Instance().SetCoin(next->GetUnlockCost());
    next->Unlock();
    Step();

    ASSERT_EQ(WorldMgr::Instance().CurWorldID(), 101);
    WorldView* now = World();
    ASSERT_NE(now, nullptr);
    ASSERT_NE(now, old);
    EXPECT_EQ(WorldViewMgr::Instance()->worldViewDic.at(101).get(), now);
    EXPECT_EQ(now->ItemGO()->name(), "World_101(Clone)");
    EXPECT_FALSE(old->ItemGO()->activeSelf());
    EXPECT_TRUE(now->ItemGO()->activeSelf());
    EXPECT_EQ(CameraViewMgr::Instance()->cameraRoot, now->cameraRoot);
    // The old restaurant holds nothing: no agent, no shown pooled object.
    EXPECT_TRUE(old->CashierAreaView->cashierViews.empty());
    EXPECT_TRUE(old->CustomerAreaView->customerViews.empty());
    EXPECT_TRUE(old->CustomerAreaView->leaveViews.empty());
    EXPECT_EQ(ShownClonesUnder(old->Trans()), 0);
    EXPECT_TRUE(WorldViewMgr::Instance()->fxEarnList.empty());

    // Pool counts: nothing was made again, everything not in use is idle in the pool. World
    // 101 starts fresh: one worker, one customer at a time, no line unlocked (no table).
    EXPECT_EQ(CountNamed("Cashier(Clone)"), workers);
    EXPECT_EQ(Idle("Cashier(Clone)"), workers - 1);
    EXPECT_EQ(CountNamed("Table_100(Clone)"), tables);
    EXPECT_EQ(Idle("Table_100(Clone)"), tables);
    // The new world's set-up fills the income texts up to two for each of its most workers:
    // 1 + the Cashier rows of world 101 in upgrade.txt (1 + 1 + 1 + 2) = 6, so 12.
    const int textsNow = std::max(texts, 2 * 6);
    EXPECT_EQ(CountNamed("FxEarn(Clone)"), textsNow);
    EXPECT_EQ(Idle("FxEarn(Clone)"), textsNow);
    EXPECT_EQ(CountNamed("Customer(Clone)"), customers);
    EXPECT_EQ(
        Idle("Customer(Clone)") + static_cast<int>(now->CustomerAreaView->customerViews.size()),
        customers);

    // The new world serves from the recycled objects and makes no more of them.
    ASSERT_TRUE(RunUntil(
        [&] {
            auto& list = now->CustomerAreaView->customerViews;
            return !list.empty() && list.front()->state == CustomerState::Wait;
        },
        20));
    Run(10);
    EXPECT_EQ(now->CashierAreaView->cashierViews.size(), 1u);
    EXPECT_EQ(CountNamed("Cashier(Clone)"), workers);
    EXPECT_EQ(CountNamed("Customer(Clone)"), customers);
    EXPECT_EQ(cap.ErrorCount(), 0);
}

}  // namespace
