// Customers across a world change and over long runs: everyone back to the pool, nothing left
// running on a recycled object, and no allocation per frame once warm.
#include "engine/anim/Animator.h"
#include "model/UpgradeInfo.h"
#include "model/WorldInfo.h"
#include "model/WorldMgr.h"
#include "tests/scene/customers/CustomerScene.h"
#include "tests/support/AllocationCounter.h"

namespace {

using customers::CustomerScene;
using customers::kArrivalLength;
using customers::kWalkSpeed;

using CustomerLifecycle = CustomerScene;

void Renovate(CustomerScene& s) {
    s.coins().SetCoin(1000);
    WorldMgr::Instance().GetWorldInfo(101)->Unlock();
}

TEST_F(CustomerLifecycle, AWorldChangeMidWalkRecyclesEveryCustomer) {
    CustomerAreaView* old = Start();
    Upgrade(100, 1).Upgrade(true);
    Upgrade(100, 9).Upgrade(true);
    Frame();
    Run(2.05);
    ASSERT_EQ(old->customerViews.size(), 3u);
    // The first one is served and walks out; the others are still walking in.
    CustomerView* first = old->customerViews[0];
    Run(kArrivalLength / kWalkSpeed - 2);
    ASSERT_EQ(first->state, CustomerState::Wait);
    Serve(first);
    Run(0.5);
    ASSERT_EQ(first->state, CustomerState::Leave);
    const size_t arriving = old->customerViews.size();
    const size_t leaving = old->leaveViews.size();
    ASSERT_EQ(leaving, 1u);
    ASSERT_GE(arriving, 2u);
    const int idleBefore = IdleCustomers();

    Renovate(*this);
    ASSERT_NE(area(), old);
    EXPECT_TRUE(old->customerViews.empty());
    EXPECT_TRUE(old->leaveViews.empty());
    for (auto& p : old->pointList) EXPECT_FALSE(p->inUse);
    EXPECT_EQ(IdleCustomers(), idleBefore + static_cast<int>(arriving + leaving));
    EXPECT_FALSE(first->coDelayLoadItem.running());

    // The new world takes its first customer from the pool, and nothing of the old walks,
    // bubbles or routines reaches the objects afterwards.
    Frame();
    ASSERT_EQ(area()->customerViews.size(), 1u);
    EXPECT_EQ(IdleCustomers(), idleBefore + static_cast<int>(arriving + leaving) - 1);
    Run(5);
    for (CustomerView* c : area()->customerViews) {
        EXPECT_EQ(c->areaView, area());
        EXPECT_NE(c->state, CustomerState::Leave);
    }
    EXPECT_TRUE(area()->leaveViews.empty());
}

// Recycled between the hand-over and the walk out (the 0.25 s of the bag), then reused by the
// next world: the stopped routine must not send the new customer out.
TEST_F(CustomerLifecycle, ACustomerRecycledBeforeItWalksOutIsNotSentOutWhenReused) {
    CustomerAreaView* old = Start();
    Frame();
    CustomerView* c = old->customerViews.at(0);
    Run(kArrivalLength / kWalkSpeed + 0.05);
    Serve(c);
    Run(0.1);
    ASSERT_EQ(c->state, CustomerState::Wait);
    EXPECT_FALSE(InPool(c));

    Renovate(*this);
    // The pool holds other idle customers too: every one but `c` is held out, so that the
    // next world's first customer is the very object recycled mid-routine.
    std::vector<eng::GameObject*> others = TakeIdleCustomers();
    const auto at = std::find(others.begin(), others.end(), c->gameObject());
    ASSERT_NE(at, others.end()) << "the world change gives the customer back to the pool";
    others.erase(at);
    GiveBack({c->gameObject()});
    Frame();
    ASSERT_EQ(area()->customerViews.size(), 1u);
    CustomerView* reused = area()->customerViews[0];
    EXPECT_EQ(reused, c) << "the pool hands the same object out again";
    GiveBack(others);
    Run(3);
    EXPECT_EQ(reused->state, CustomerState::Walk);
    EXPECT_FALSE(reused->m_anim->GetBool("Carry"));
    EXPECT_FALSE(reused->itemList[0]->gameObject()->activeSelf());
    EXPECT_EQ(reused->targetPoint, area()->pointList[0].get());
    ASSERT_EQ(reused->orderDic.size(), 1u);
    EXPECT_EQ(reused->orderDic[0], std::make_pair(1, 1));
}

TEST_F(CustomerLifecycle, ServingCustomersForAMinuteAllocatesNothingOnceWarm) {
    CustomerAreaView* a = Start();
    Upgrade(100, 1).Upgrade(true);
    Upgrade(100, 9).Upgrade(true);
    bus.Stop();  // the recorder keeps texts
    // Each waiting customer is served three seconds after it arrives.
    auto serveWaiting = [&] {
        for (size_t i = 0; i < a->customerViews.size(); ++i) {
            CustomerView* c = a->customerViews[i];
            if (c->state == CustomerState::Wait && c->uiGo->activeSelf() == false) {
                c->OpenOrder();
            } else if (c->state == CustomerState::Wait) {
                int count = 0;
                if (const int id = c->GetCanAddProdut(count)) {
                    c->WaitAddOrder(id, 1);
                    c->AddOrder(id, 1);
                    return;  // the lists changed
                }
            }
        }
    };
    int served = 0;
    auto minute = [&] {
        for (int f = 0; f < 60 * 60; ++f) {
            Frame();
            if (f % 180 == 0) {
                const size_t before = a->leaveViews.size();
                serveWaiting();
                served += a->leaveViews.size() > before;
            }
        }
    };
    minute();  // warm-up: pool, tween and routine frames grown
    const int warmServed = served;
    long allocations = 0;
    {
        gg::test::AllocationScope counter;
        minute();
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(served - warmServed, 5) << "customers kept coming and going";
}

}  // namespace
