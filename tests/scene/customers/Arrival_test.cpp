// Spawning and the walk in: when customers come, where they stand, how they get there, what
// they order and what they announce.
#include <ostream>
#include <set>

#include "engine/anim/Animator.h"
#include "framework/Util.h"
#include "model/ADRewardMgr.h"
#include "model/UpgradeInfo.h"
#include "tests/scene/customers/CustomerScene.h"

namespace {

using customers::CustomerScene;
using customers::ExpectNear;
using customers::kArrivalLength;
using customers::kWalkSpeed;

using CustomerArrival = CustomerScene;

TEST_F(CustomerArrival, TheFirstCustomerComesOnTheFirstFrameOrdersLineOneAndWaitsAtTheFirstPoint) {
    CustomerAreaView* a = Start();
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->pointList.size(), 3u) << "world 100 can hold three customers";
    EXPECT_EQ(a->maxCustomer, 1) << "no customer upgrade bought";

    Frame();
    ASSERT_EQ(a->customerViews.size(), 1u);
    CustomerView* c = a->customerViews[0];
    EXPECT_EQ(c->state, CustomerState::Walk);
    EXPECT_EQ(c->targetPoint, a->pointList[0].get());
    EXPECT_TRUE(a->pointList[0]->inUse);
    ExpectNear(a->pointList[0]->worldPos, eng::Vector3(2, 0, 5), 1e-4f, "lowest place");
    ASSERT_EQ(c->orderDic.size(), 1u);
    EXPECT_EQ(c->orderDic[0], std::make_pair(1, 1)) << "line 1 is orderable while locked";
    EXPECT_EQ(c->transform()->parent(), a->ItemGO->transform());
    ASSERT_NE(c->m_anim, nullptr);
    EXPECT_TRUE(c->m_anim->GetBool("Walk"));
    EXPECT_FALSE(c->uiGo->activeSelf()) << "no bubble before the order is taken";
    EXPECT_EQ(Sent(SendType::CustomerWait), 0);

    const double walk = kArrivalLength / kWalkSpeed;
    Run(walk - 0.05);
    EXPECT_EQ(c->state, CustomerState::Walk);
    EXPECT_EQ(Sent(SendType::CustomerWait), 0);
    Run(0.1);
    EXPECT_EQ(c->state, CustomerState::Wait);
    ExpectNear(c->transform()->position(), eng::Vector3(2, 0, 5), 1e-3f, "at the counter");
    EXPECT_FALSE(c->m_anim->GetBool("Walk"));
    EXPECT_EQ(Sent(SendType::CustomerWait), 1);

    Run(5);
    EXPECT_EQ(a->customerViews.size(), 1u) << "the limit of one holds";
    EXPECT_EQ(c->state, CustomerState::Wait) << "waits until served";
    EXPECT_EQ(Sent(SendType::CustomerWait), 1);
}

TEST_F(CustomerArrival, TheWalkInFollowsTheBentPathAtConstantSpeed) {
    CustomerAreaView* a = Start();
    Frame();
    CustomerView* c = a->customerViews.at(0);
    ExpectNear(c->transform()->position(), eng::Vector3(kWalkSpeed / 60, 0, -3), 1e-4f,
               "one frame in");
    // Distance walked along the path -> where the customer is.
    struct Case {
        double along;
        eng::Vector3 at;
    };
    const double leg2 = std::hypot(0.75, 8.9);
    const Case cases[] = {
        {1.0, {1, 0, -3}},
        {1.0 + leg2 / 2, {1.375f, 0, 1.45f}},
        {1.0 + leg2, {1.75f, 0, 5.9f}},
        {1.0 + leg2 + std::hypot(0.25, 0.4), {2, 0, 5.5f}},
    };
    // The walk began with the first frame: at game time T it has gone T x 1.25 (one frame of
    // 1/60 s late at most).
    EXPECT_LT(c->transform()->forward().z, -0.99f) << "faces -z at the entrance";
    for (const Case& k : cases) {
        RunTo(k.along / kWalkSpeed);
        ExpectNear(c->transform()->position(), k.at, 0.025f, "on the path");
        if (&k == &cases[1]) {
            // Halfway up the long leg it has turned to walk along it (towards +z).
            const eng::Vector3 leg = glm::normalize(eng::Vector3(0.75f, 0, 8.9f));
            EXPECT_GT(glm::dot(c->transform()->forward(), leg), 0.99f);
        }
    }
    EXPECT_EQ(c->state, CustomerState::Walk);
}

TEST_F(CustomerArrival, CustomersNeverExceedTheLimitAndTakeFreePointsFromTheLowestX) {
    CustomerAreaView* a = Start();
    Upgrade(100, 1).Upgrade(true);
    Upgrade(100, 9).Upgrade(true);
    EXPECT_EQ(a->maxCustomer, 3);

    // One check per second: the first on the first frame, then at 1 s and 2 s (the frame that
    // completes the second, or the next one as the frame times add up).
    Frame();
    EXPECT_EQ(a->customerViews.size(), 1u);
    Run(1 - 2 * customers::kDt);
    EXPECT_EQ(a->customerViews.size(), 1u);
    Run(3 * customers::kDt);
    EXPECT_EQ(a->customerViews.size(), 2u);
    Run(1);
    ASSERT_EQ(a->customerViews.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(a->customerViews[i]->targetPoint, a->pointList[i].get()) << i;
    }
    Run(20);
    EXPECT_EQ(a->customerViews.size(), 3u) << "three waiting: nobody else comes";
    EXPECT_EQ(Sent(SendType::CustomerWait), 3);

    // The middle one is served: its place is free, a newcomer takes it while it is still there.
    CustomerView* served = a->customerViews[1];
    Serve(served);
    Run(1.01);
    ASSERT_EQ(a->customerViews.size(), 3u);
    CustomerView* newcomer = a->customerViews[2];
    EXPECT_NE(newcomer, served);
    EXPECT_EQ(newcomer->targetPoint, a->pointList[1].get());
    std::set<CustomerPoint*> taken;
    for (CustomerView* c : a->customerViews) {
        EXPECT_TRUE(taken.insert(c->targetPoint).second) << "two customers on one place";
        EXPECT_TRUE(c->targetPoint->inUse);
    }
}

TEST_F(CustomerArrival, WithTheSpeedBoostCustomersComeEveryHalfSecond) {
    CustomerAreaView* a = Start();
    Upgrade(100, 1).Upgrade(true);
    Upgrade(100, 9).Upgrade(true);
    ADRewardMgr::Instance().GetInfo(ADRewardType::SpeedBoost)->Use();
    EXPECT_FLOAT_EQ(a->speedMul, 2);
    Frame();
    Run(0.5 - 2 * customers::kDt);
    EXPECT_EQ(a->customerViews.size(), 1u);
    Run(3 * customers::kDt);
    EXPECT_EQ(a->customerViews.size(), 2u);
    Run(0.5);
    EXPECT_EQ(a->customerViews.size(), 3u);
}

TEST_F(CustomerArrival, NothingOrderableMeansNobodyComes) {
    CustomerAreaView* a = Start();
    a->canUseProdutList.clear();
    Run(3);
    EXPECT_TRUE(a->customerViews.empty());
    int count = -1;
    EXPECT_EQ(a->GetProductID(count), 0);
    EXPECT_EQ(count, 0);
}

TEST_F(CustomerArrival, OrdersAreDrawnAmongTheUnlockedLines) {
    CustomerAreaView* a = Start();
    coins().SetCoin(1e6);
    Line(100, 1).Upgrade();
    Line(100, 2).Upgrade();
    ASSERT_EQ(a->canUseProdutList.size(), 2u);
    int seen[3] = {};
    for (int i = 0; i < 400; ++i) {
        int count = 0;
        const int id = a->GetProductID(count);
        ASSERT_TRUE(id == 1 || id == 2) << id;
        EXPECT_EQ(count, 1);
        ++seen[id];
    }
    EXPECT_GT(seen[1], 120);
    EXPECT_GT(seen[2], 120);
}

// A speed boost re-times the walk: the time left runs at the multiplier of the moment. Another
// boost message during the boost (any boost's state change is one) must not speed it up again.
struct BoostCase {
    const char* name;
    bool boostAtSpawn;
    double boostAt;         // seconds into the walk the boost starts (< 0: never)
    double repeatAt;        // seconds into the walk another boost message comes (< 0: never)
    double arrivalInWalks;  // arrival time in unboosted walks; plus a fixed part in seconds
    double arrivalPlus;
};

void PrintTo(const BoostCase& c, std::ostream* os) {
    *os << c.name;
}

struct WalkRetiming : CustomerScene, ::testing::WithParamInterface<BoostCase> {};

TEST_P(WalkRetiming, TheSpeedBoostRetimesAWalkToTheMultiplierOfTheMoment) {
    const BoostCase& k = GetParam();
    const double walk = kArrivalLength / kWalkSpeed;
    const double arrival = k.arrivalInWalks * walk + k.arrivalPlus;
    CustomerAreaView* a = Start();
    ADRewardInfo* boost = ADRewardMgr::Instance().GetInfo(ADRewardType::SpeedBoost);
    if (k.boostAtSpawn) boost->Use();
    Frame();
    CustomerView* c = a->customerViews.at(0);
    EXPECT_FLOAT_EQ(c->m_anim->speed(), (k.boostAtSpawn ? 2.0f : 1.0f) * 1.5f);
    double t = customers::kDt;
    auto runTo = [&](double until) {
        Run(until - t);
        t = until;
    };
    if (k.boostAt >= 0) {
        runTo(k.boostAt);
        boost->Use();
        EXPECT_FLOAT_EQ(c->m_anim->speed(), 3.0f);
    }
    if (k.repeatAt >= 0) {
        runTo(k.repeatAt);
        boost->Use();
    }
    runTo(arrival - 0.05);
    EXPECT_EQ(c->state, CustomerState::Walk);
    runTo(arrival + 0.05);
    EXPECT_EQ(c->state, CustomerState::Wait);
}

INSTANTIATE_TEST_SUITE_P(
    Boosts, WalkRetiming,
    ::testing::Values(BoostCase{"NoBoost", false, -1, -1, 1, 0},
                      BoostCase{"BoostedFromTheStart", true, -1, -1, 0.5, 0},
                      // 2 s unboosted, the rest at twice the speed: 2 + (walk - 2) / 2.
                      BoostCase{"BoostStartsAfterTwoSeconds", false, 2, -1, 0.5, 1},
                      BoostCase{"ASecondBoostMessageDuringTheBoost", true, -1, 1, 0.5, 0}),
    [](const ::testing::TestParamInfo<BoostCase>& info) { return info.param.name; });

TEST_F(CustomerArrival, EveryStateChangeGivesTheEyesAnIdleLookFromTwoToSeven) {
    CustomerAreaView* a = Start();
    std::set<int> looks;
    for (int round = 0; round < 12; ++round) {
        for (int i = 0; i < 120 && a->customerViews.empty(); ++i) Frame();
        ASSERT_FALSE(a->customerViews.empty());
        CustomerView* c = a->customerViews.back();
        ASSERT_NE(c->animEye, nullptr);
        const int walking = c->animEye->GetInteger("idleNum");
        EXPECT_GE(walking, 2);
        EXPECT_LE(walking, 7);
        Run(kArrivalLength / kWalkSpeed + 0.05);
        ASSERT_EQ(c->state, CustomerState::Wait);
        const int waiting = c->animEye->GetInteger("idleNum");
        EXPECT_GE(waiting, 2);
        EXPECT_LE(waiting, 7);
        looks.insert(waiting);
        Serve(c);
        Run(0.3);
        ASSERT_EQ(c->state, CustomerState::Leave);
        const int leaving = c->animEye->GetInteger("idleNum");
        EXPECT_GE(leaving, 2);
        EXPECT_LE(leaving, 7);
        looks.insert(leaving);
    }
    EXPECT_GE(looks.size(), 3u) << "the look is drawn, not fixed";
}

}  // namespace
