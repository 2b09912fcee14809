// Being served: talking, the order bubble and its icon, the order filled piece by piece, the
// completion (once), the bag and the walk out to the pool.
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Image.h"
#include "tests/scene/customers/CustomerScene.h"

namespace {

using customers::CustomerScene;
using customers::ExpectNear;
using customers::kArrivalLength;
using customers::kLeavingLength;
using customers::kWalkSpeed;

struct CustomerServing : CustomerScene {
    CustomerAreaView* a = nullptr;
    CustomerView* c = nullptr;
    int madeBefore = 0;  // customers cloned by the tests before this one

    // The first customer, waiting at (2, 0, 5).
    void Waiting() {
        madeBefore = ObjectPool::Instance().CreatedCount("Customer(Clone)");
        a = Start();
        Frame();
        c = a->customerViews.at(0);
        Run(kArrivalLength / kWalkSpeed + 0.05);
        ASSERT_EQ(c->state, CustomerState::Wait);
    }
    eng::Transform* Bubble() const { return c->uiGo->transform(); }
};

TEST_F(CustomerServing, TalkingAndTheBubbleWithTheOrderedProductsIcon) {
    Waiting();
    c->TalkOrder(true);
    EXPECT_TRUE(c->m_anim->GetBool("Talking"));
    c->TalkOrder(false);
    EXPECT_FALSE(c->m_anim->GetBool("Talking"));

    struct Case {
        int product;
        const char* icon;
    };
    const Case cases[] = {{1, "p1"}, {2, "p2"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.icon);
        c->orderDic = {{k.product, 1}};
        c->OpenOrder();
        ASSERT_NE(c->imgOrder, nullptr);
        ASSERT_NE(c->imgOrder->sprite(), nullptr);
        EXPECT_EQ(c->imgOrder->sprite()->name, k.icon);
        EXPECT_TRUE(c->uiGo->activeSelf());
        ExpectNear(Bubble()->localPosition(), eng::Vector3(0, 2, 0), 1e-5f, "template place");
        ExpectNear(Bubble()->forward(), CameraViewMgr::Instance()->GetCameraForward(), 1e-4f,
                   "faces the camera");
        EXPECT_GT(std::abs(Bubble()->forward().y), 0.5f) << "the world camera looks down";
        // The bubble pops from 0 to 1.1 in 0.25 s and settles at 1 in 0.1 s, of its own 0.01.
        EXPECT_FLOAT_EQ(Bubble()->localScale().x, 0.0f);
        Run(0.25);
        EXPECT_NEAR(Bubble()->localScale().x, 0.011f, 0.0003f);
        Run(0.1);
        EXPECT_NEAR(Bubble()->localScale().x, 0.01f, 1e-5f);
        Run(1);
        EXPECT_NEAR(Bubble()->localScale().x, 0.01f, 1e-5f);
    }
}

TEST_F(CustomerServing, AnOrderIsFilledPieceByPieceAndCompletesExactlyOnce) {
    Waiting();
    c->orderDic = {{1, 2}};
    c->OpenOrder();
    CustomerPoint* place = c->targetPoint;
    ASSERT_NE(place, nullptr);

    int count = -1;
    EXPECT_EQ(c->GetCanAddProdut(count), 1);
    EXPECT_EQ(count, 2);
    c->WaitAddOrder(1, 1);
    EXPECT_EQ(c->GetCanAddProdut(count), 1);
    EXPECT_EQ(count, 1);
    c->WaitAddOrder(1, 1);
    EXPECT_EQ(c->GetCanAddProdut(count), 0) << "both pieces are being fetched";
    EXPECT_EQ(count, 0);

    c->AddOrder(1, 1);
    EXPECT_EQ(Sent(SendType::CustomerComplete), 0) << "one piece still to come";
    EXPECT_TRUE(place->inUse);
    EXPECT_EQ(a->customerViews.size(), 1u);
    EXPECT_EQ(c->GetCanAddProdut(count), 0) << "the other piece is on its way";
    c->AddOrder(2, 1);  // not ordered: changes nothing
    EXPECT_EQ(Sent(SendType::CustomerComplete), 0);

    c->AddOrder(1, 1);
    EXPECT_EQ(CompletesOf(c), 1);
    EXPECT_FALSE(c->uiGo->activeSelf()) << "the bubble goes at once";
    EXPECT_FALSE(place->inUse);
    EXPECT_TRUE(a->customerViews.empty());
    ASSERT_EQ(a->leaveViews.size(), 1u);
    EXPECT_EQ(a->leaveViews[0], c);
    EXPECT_TRUE(c->waitAddDic.empty());
    EXPECT_TRUE(c->coDelayLoadItem.running());
}

// A hand-over after the order is complete (a second worker arriving late, say) must not free
// the place again, announce again or send the customer out twice.
TEST_F(CustomerServing, ASecondHandOverChangesNothing) {
    Waiting();
    c->OpenOrder();
    c->WaitAddOrder(1, 1);
    c->AddOrder(1, 1);
    ASSERT_EQ(CompletesOf(c), 1);
    // The place is taken by the next customer.
    Run(1.01);
    ASSERT_EQ(a->customerViews.size(), 1u);
    CustomerView* next = a->customerViews[0];
    ASSERT_NE(next, c);
    CustomerPoint* place = next->targetPoint;
    ASSERT_TRUE(place->inUse);

    c->AddOrder(1, 1);
    EXPECT_EQ(CompletesOf(c), 1);
    EXPECT_TRUE(place->inUse) << "the newcomer keeps its place";
    EXPECT_EQ(a->leaveViews.size(), 1u);
    EXPECT_EQ(a->customerViews.size(), 1u);
    EXPECT_EQ(logs.Count("handed to a customer already served"), 1);
}

TEST_F(CustomerServing, TheServedCustomerTakesItsBagWalksOutAndGoesBackToThePool) {
    Waiting();
    Serve(c);
    eng::Transform* bag = c->itemList.at(0);
    eng::Transform* other = c->itemList.at(1);
    EXPECT_TRUE(c->m_anim->GetBool("Carry"));
    EXPECT_TRUE(bag->gameObject()->activeSelf());
    EXPECT_FALSE(other->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(bag->localScale().x, 0.0f) << "the bag pops in";
    Run(0.25 - 2 * customers::kDt);
    EXPECT_EQ(c->state, CustomerState::Wait) << "0.25 s before walking away";
    EXPECT_LT(bag->localScale().x, 0.8f);
    Run(3 * customers::kDt);
    EXPECT_EQ(c->state, CustomerState::Leave);
    EXPECT_NEAR(bag->localScale().x, 0.8f, 1e-5f) << "back to the template's scale";
    EXPECT_TRUE(c->m_anim->GetBool("Walk"));

    const double out = kLeavingLength / kWalkSpeed;
    Run(out / 2);
    EXPECT_EQ(c->state, CustomerState::Leave);
    EXPECT_FALSE(c->coDelayLoadItem.running()) << "the routine ends 2 s after the walk began";
    Run(out / 2 - 0.1);
    EXPECT_EQ(c->state, CustomerState::Leave);
    EXPECT_FALSE(InPool(c));
    // Every customer ever made is idle in the pool or out in the area, each once.
    const int made = ObjectPool::Instance().CreatedCount("Customer(Clone)") - madeBefore;
    EXPECT_EQ(IdleCustomers() + static_cast<int>(a->customerViews.size() + a->leaveViews.size()),
              made);
    Run(0.15);
    EXPECT_TRUE(a->leaveViews.empty());
    EXPECT_EQ(c->state, CustomerState::Idle);
    EXPECT_FALSE(c->gameObject()->activeSelf());
    EXPECT_TRUE(c->orderDic.empty());
    // It is in the pool or already the next customer (taken from the pool).
    const bool reused = !a->customerViews.empty() && a->customerViews[0] == c;
    EXPECT_TRUE(reused || InPool(c));
    EXPECT_EQ(IdleCustomers() + static_cast<int>(a->customerViews.size()), made);
}

TEST_F(CustomerServing, TheLeavingWalkGoesPastTheCounterToTheExit) {
    Waiting();
    Serve(c);
    Run(0.25);
    ASSERT_EQ(c->state, CustomerState::Leave);
    struct Case {
        double along;
        eng::Vector3 at;
    };
    const double leg3 = std::hypot(0.75, 8.9);
    const Case cases[] = {
        {0.5, {2, 0, 5.5f}},
        {0.5 + std::hypot(0.25, 0.4), {2.25f, 0, 5.9f}},
        {0.5 + std::hypot(0.25, 0.4) + leg3, {3, 0, -3}},
        {kLeavingLength - 1, {-3, 0, -3}},
    };
    double walked = 0;
    for (const Case& k : cases) {
        Run((k.along - walked) / kWalkSpeed);
        walked = k.along;
        ExpectNear(c->transform()->position(), k.at, 0.05f, "on the way out");
    }
}

// Carried items: item k stands for product k + 1; ids beyond the list use the last item.
TEST_F(CustomerServing, ExactlyTheItemOfTheProductIsCarried) {
    Waiting();
    struct Case {
        int product;
        bool first, second;
    };
    const Case cases[] = {{0, false, false}, {1, true, false}, {2, false, true},
                          {3, false, true},  {9, false, true}, {-1, false, false}};
    for (const Case& k : cases) {
        c->ShowItem(k.product);
        EXPECT_EQ(c->itemList[0]->gameObject()->activeSelf(), k.first) << k.product;
        EXPECT_EQ(c->itemList[1]->gameObject()->activeSelf(), k.second) << k.product;
    }
}

// A bag pop cut short (the customer recycled by a world change) must not shrink the bag the
// next time it pops: it grows back to the template's scale, not to where the cut left it.
TEST_F(CustomerServing, ABagPopCutShortLeavesNoSmallerBagForTheNextCustomer) {
    Waiting();
    a->canUseProdutList.clear();  // nobody else comes to take the customer from the pool
    Serve(c);
    Run(0.1);
    eng::Transform* bag = c->itemList.at(0);
    ASSERT_GT(bag->localScale().x, 0.05f);
    ASSERT_LT(bag->localScale().x, 0.7f);
    c->Recycle();
    a->leaveViews.clear();

    c->Init(a);
    EXPECT_FALSE(bag->gameObject()->activeSelf());
    c->ShowItem(1, 0.25f);
    Run(0.3);
    EXPECT_NEAR(bag->localScale().x, 0.8f, 1e-5f);
}

}  // namespace
