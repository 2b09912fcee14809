// A fresh game on the shipped content, in World_100: the first customer, the first line, its
// crate and the first worker's whole service cycle, each checked against the tables.
#include <cmath>
#include <string>

#include "engine/log/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "model/ADRewardInfo.h"
#include "model/ADRewardMgr.h"
#include "scene/FxEarnProxy.h"
#include "tests/scene/realplay/RealPlayFixture.h"

namespace {

using realplay::kFrame;
using realplay::Mark;

// Two frames of the fixed headless step: a timer ends on the first frame at or past its time.
constexpr float kTolerance = 2 * kFrame + 1e-4f;

void ExpectNearXZ(const eng::Vector3& a, float x, float z, float tol, const char* what) {
    EXPECT_NEAR(a.x, x, tol) << what;
    EXPECT_NEAR(a.z, z, tol) << what;
}

class FreshGame : public realplay::RealPlayFixture {};

TEST_F(FreshGame, TheFirstCustomerWalksInFromTheEntranceAndWaitsAtTheCounterPoint) {
    eng::LogCapture cap;
    Start();
    // No customer upgrade bought: one customer at a time. The counter line has a place for
    // each of world 100's four customer upgrades plus one, 0.75 apart and centred on "points"
    // at (0, 0, 5.6); the first customer takes the lowest x, -1.5.
    EXPECT_EQ(Customers().maxCustomer, 1);
    ASSERT_EQ(Customers().pointList.size(), 5u);
    ExpectNearXZ(Customers().pointList[0]->worldPos, -1.5f, 5.6f, 1e-4f, "counter point");
    ASSERT_TRUE(UntilFirstCustomerWaits());

    ASSERT_FALSE(customerTracks.empty());
    const std::vector<Mark>& m = customerTracks.front().marks;
    ASSERT_GE(m.size(), 2u);
    ASSERT_EQ(m[0].state, static_cast<int>(CustomerState::Walk));
    ASSERT_EQ(m[1].state, static_cast<int>(CustomerState::Wait));
    // Seen first on the frame it was born, at "CustomerArea/Spawn" (-5.1, 0, 7.6), one frame of
    // walking (1.25 / 60) along the first leg towards (-1, 0, 7.6) at most.
    ExpectNearXZ(m[0].position, -5.1f, 7.6f, 1.25f * kFrame + 1e-3f, "entrance");
    // It waits on its counter point.
    ExpectNearXZ(m[1].position, -1.5f, 5.6f, 1e-3f, "counter point");
    // The arriving path: (-5.1, 7.6) -> (-2.5, 7.6) -> (-1.75, 6.5) -> (-1.5, 6.1) ->
    // (-1.5, 5.6), legs 2.6 + sqrt(0.75^2 + 1.1^2) + sqrt(0.25^2 + 0.4^2) + 0.5 = 4.90305,
    // walked at 1.25 units per second: 3.92244 s.
    EXPECT_NEAR(m[1].time - m[0].time, 3.92244f, kTolerance);
    // It orders product 1 (the only orderable line: the locked first one), one of it.
    const CustomerView* c = Customers().customerViews.front();
    ASSERT_EQ(c->orderDic.size(), 1u);
    EXPECT_EQ(c->orderDic[0].first, 1);
    EXPECT_EQ(c->orderDic[0].second, 1);
    EXPECT_TRUE(c->targetPoint == Customers().pointList[0].get() && c->targetPoint->inUse);
    EXPECT_EQ(Customers().customerViews.size(), 1u);
    EXPECT_EQ(cap.ErrorCount(), 0);
}

TEST_F(FreshGame, UnlockingLineOneShowsItsGrillAndACrateThatATapWhereItIsDrawnOpens) {
    eng::LogCapture cap;
    Start();
    ASSERT_TRUE(UntilFirstCustomerWaits());
    ProductionView& station = Station(0);
    // Locked: no grill, no table point, no crate.
    EXPECT_FALSE(station.grillTr->gameObject()->activeSelf());
    for (auto& p : station.pointList) {
        EXPECT_FALSE(Active(p->pointModel));
        EXPECT_EQ(p->boxOpen, nullptr);
    }
    const double before = Coin();
    EXPECT_EQ(before, 6);  // the balance of a fresh game

    UnlockFirstLine();
    EXPECT_EQ(Coin(), 1);  // 6 - the unlock price 5 x GrindRate 1
    EXPECT_TRUE(station.grillTr->gameObject()->activeSelf());
    // The fx follows after the grill's "bovines grill" clip, 0.6 s long.
    EXPECT_FALSE(station.fxTr->gameObject()->activeSelf());
    Run(0.6f + 2 * kFrame);
    EXPECT_TRUE(station.fxTr->gameObject()->activeSelf());
    // Level 1 is model step 0 (steps 10, 25, 50): the first table point, revealed during play,
    // shows its crate over the still hidden table; the others stay hidden.
    ProductionPoint& first = Point(0, 0);
    ASSERT_NE(first.boxOpen, nullptr);
    EXPECT_TRUE(Active(first.boxOpen->gameObject()));
    EXPECT_FALSE(Active(first.pointModel));
    // The first table point, "Root/point_1" at (0.95, 0, 0) of the station at (-2.75, 0, 2.4).
    ExpectNearXZ(first.boxOpen->transform()->position(), -1.8f, 2.4f, 1e-4f, "crate");
    for (size_t i = 1; i < station.pointList.size(); ++i) {
        EXPECT_EQ(station.pointList[i]->boxOpen, nullptr);
        EXPECT_FALSE(Active(station.pointList[i]->pointModel));
    }
    // In the tutorial the tip points at the crate 0.5 s after it appeared, at + (0.5, 0, -0.5).
    EXPECT_EQ(GuideMgr::Instance().GuideID(), 1);
    ASSERT_TRUE(TipShown());
    ExpectNearXZ(WorldViewMgr::Instance()->guideTipTr->position(), -1.3f, 1.9f, 1e-3f, "tip");

    const int lockIdle = ObjectPool::Instance().IdleCount("Production_lock(Clone)");
    TapFirstCrate();
    EXPECT_TRUE(Active(first.pointModel)) << "the table shows";
    EXPECT_EQ(first.boxOpen, nullptr);
    EXPECT_EQ(ObjectPool::Instance().IdleCount("Production_lock(Clone)"), lockIdle + 1);
    EXPECT_TRUE(first.CanUse() || first.inUse) << "the table point serves orders";
    // In the tutorial the tap hides the tip instead of asking for an interstitial.
    EXPECT_FALSE(TipShown());
    EXPECT_EQ(provider->interstitialShows, 0);
    EXPECT_EQ(Coin(), 1);
    EXPECT_EQ(cap.ErrorCount(), 0);
}

}  // namespace

namespace {

using S = CashierState;

class WorkerCycle : public realplay::RealPlayFixture {
protected:
    // The index of the first worker mark at or after `from` with this state, product and job.
    int Next(size_t from, S state, int product, bool job) const {
        for (size_t i = from; i < workerMarks.size(); ++i) {
            const Mark& m = workerMarks[i];
            if (m.state == static_cast<int>(state) && m.product == product && m.job == job)
                return static_cast<int>(i);
        }
        return -1;
    }
    float Duration(int i) const {
        return workerMarks.at(static_cast<size_t>(i) + 1).time - workerMarks.at(i).time;
    }
    // A walk takes its length at 1.25 units per second (worker speed factor 1, no boost), then
    // the turn in place of 0.25 s; the distance misses the walk's first frame of 1.25 / 60.
    void ExpectWalkTime(int i, const char* what) const {
        const float walked = WalkDistanceOf(static_cast<size_t>(i)) + 1.25f * kFrame;
        EXPECT_GT(walked, 0.5f) << what;
        EXPECT_NEAR(Duration(i), walked / 1.25f + 0.25f, 3 * kFrame + 1e-4f) << what;
    }
};

TEST_F(WorkerCycle, TheWorkerTakesTheOrderCutsCooksAndDeliversInTheTimesOfTheTables) {
    eng::LogCapture cap;
    Start();
    OpenTheRestaurant();
    CashierView* worker = Worker();
    ASSERT_NE(worker, nullptr);
    ASSERT_EQ(Cashiers().cashierViews.size(), 1u) << "no worker bought: one worker";

    // Cooking: the cut product lies on the reserved table point.
    ASSERT_TRUE(
        RunUntil([&] { return worker->state == S::Work && worker->curProductID == 1; }, 60));
    EXPECT_TRUE(Point(0, 0).inUse);
    EXPECT_TRUE(Active(Point(0, 0).productGo));
    // The order taken, the customer's bubble shows line 1's icon (IconStr of product.txt).
    CustomerView* customer = Customers().customerViews.at(0);
    EXPECT_TRUE(Active(customer->uiGo));
    ASSERT_NE(customer->imgOrder, nullptr);
    ASSERT_NE(customer->imgOrder->sprite(), nullptr);
    EXPECT_EQ(customer->imgOrder->sprite()->name, "product_sausage");
    // Carrying: the box in hand, the gain label shows the pay, the table point is free again.
    ASSERT_TRUE(
        RunUntil([&] { return worker->state == S::Walk && worker->curProductID == 1; }, 10));
    EXPECT_TRUE(Active(worker->steakBoxTr));
    EXPECT_FALSE(Point(0, 0).inUse);
    EXPECT_TRUE(Point(0, 0).CanUse());
    // Line 1 at level 1: BaseCost 3, no growth and no step factor below level 2, no profit
    // upgrade, times the constant 2: 6.
    EXPECT_EQ(worker->gain, 6);
    ASSERT_NE(worker->txtGain, nullptr);
    EXPECT_EQ(worker->txtGain->text(), "6");
    ASSERT_TRUE(RunUntil([&] { return !payments.empty(); }, 30));
    EXPECT_FALSE(Active(customer->uiGo)) << "the bubble goes at the hand-over";
    Run(0.5f);

    // The marks: born in place for 1 s, then idle; the customer waits before the 3 s of
    // idling that would put the worker to sleep are over, so its walk follows at once.
    ASSERT_GE(workerMarks.size(), 3u);
    EXPECT_EQ(workerMarks[0].state, static_cast<int>(S::Born));
    EXPECT_EQ(workerMarks[1].state, static_cast<int>(S::Idle));
    EXPECT_EQ(workerMarks[2].state, static_cast<int>(S::Walk));
    EXPECT_NEAR(Duration(0), 1.0f, kTolerance);
    EXPECT_LT(Duration(1), 3.0f);

    const int toCustomer = Next(0, S::Walk, 0, true);
    ASSERT_GE(toCustomer, 0);
    // The order of one fetch job, each step the next mark.
    const struct {
        S state;
        int product;
        bool job;
        const char* what;
    } order[] = {
        {S::Walk, 0, true, "to the customer"},
        {S::Wait, 0, true, "taking the order"},
        {S::Walk, 0, true, "to the station"},
        {S::Work, 0, true, "cutting"},
        {S::Wait, 0, true, "pause after cutting"},
        {S::Walk, 1, true, "to the table point"},
        {S::Work, 1, true, "cooking"},
        {S::Wait, 1, true, "pause after cooking"},
        {S::Walk, 1, true, "to the customer with the box"},
    };
    const size_t n = std::size(order);
    ASSERT_GT(workerMarks.size(), toCustomer + n);
    for (size_t k = 0; k < n; ++k) {
        const Mark& m = workerMarks[toCustomer + k];
        EXPECT_EQ(m.state, static_cast<int>(order[k].state)) << order[k].what;
        EXPECT_EQ(m.product, order[k].product) << order[k].what;
        EXPECT_EQ(m.job, order[k].job) << order[k].what;
    }
    const int i = toCustomer;
    // It starts out when the customer starts waiting (the take-order dispatch).
    const std::vector<Mark>& cm = customerTracks.front().marks;
    ASSERT_GE(cm.size(), 2u);
    EXPECT_NEAR(workerMarks[i].time, cm[1].time, kTolerance);
    // Taking the order: 2 s of talk, 1.5 in front of the customer at (-1.5, 0, 5.6), that is
    // at (-1.5, 0, 4.1) or the floor's nearest point to it (the counter's edge is close).
    EXPECT_NEAR(Duration(i + 1), 2.0f, kTolerance);
    eng::NavMeshHit stand;
    ASSERT_TRUE(eng::NavMesh::SamplePosition(eng::Vector3(-1.5f, 0, 4.1f), 1.0f, stand));
    EXPECT_LE(std::abs(stand.position.z - 4.1f), 0.2f);
    ExpectNearXZ(workerMarks[i + 1].position, stand.position.x, stand.position.z, 0.06f,
                 "in front of the customer");
    // Cutting and cooking: ProductTime 1.5 of line 1 (no speed upgrade), each followed by the
    // 0.75 s pause.
    EXPECT_NEAR(Duration(i + 3), 1.5f, kTolerance);
    EXPECT_NEAR(Duration(i + 4), 0.75f, kTolerance);
    EXPECT_NEAR(Duration(i + 6), 1.5f, kTolerance);
    EXPECT_NEAR(Duration(i + 7), 0.75f, kTolerance);
    // Cutting stands 1.0 in front of the station at (-2.75, 0, 2.4), up to 0.5 to either side;
    // cooking 0.75 in front of the table point at (-1.8, 0, 2.4).
    EXPECT_NEAR(workerMarks[i + 3].position.z, 3.4f, 0.06f);
    EXPECT_GE(workerMarks[i + 3].position.x, -3.25f - 0.06f);
    EXPECT_LE(workerMarks[i + 3].position.x, -2.25f + 0.06f);
    ExpectNearXZ(workerMarks[i + 6].position, -1.8f, 3.15f, 0.06f, "at the table point");
    // Every walk with its turn at the speed of the tables.
    ExpectWalkTime(i, "to the customer");
    ExpectWalkTime(i + 2, "to the station");
    ExpectWalkTime(i + 5, "to the table point");
    ExpectWalkTime(i + 8, "back to the customer");

    // Handing over: the next mark has nothing in hand and no job; paid once, exactly 6, then.
    ASSERT_GT(workerMarks.size(), static_cast<size_t>(i) + n);
    const Mark& paid = workerMarks[i + n];
    EXPECT_EQ(paid.product, 0);
    EXPECT_FALSE(paid.job);
    ExpectNearXZ(paid.position, stand.position.x, stand.position.z, 0.06f, "handing over");
    ASSERT_EQ(payments.size(), 1u);
    EXPECT_EQ(payments[0].delta, 6);
    EXPECT_NEAR(payments[0].time, paid.time, kTolerance);
    EXPECT_EQ(Coin(), 7);  // 1 left after the unlock + 6
    // The customer frees its place at once and walks out 0.25 s later.
    ASSERT_GE(cm.size(), 3u);
    EXPECT_EQ(cm[2].state, static_cast<int>(CustomerState::Leave));
    EXPECT_NEAR(cm[2].time - paid.time, 0.25f, kTolerance);
    EXPECT_EQ(cap.ErrorCount(), 0);
}

}  // namespace

namespace {

class Pay : public realplay::RealPlayFixture {
protected:
    // The active "FX_gold" effect objects under the pool.
    int GoldFxShown(float scale) const {
        int n = 0;
        eng::Transform* pool = ObjectPool::Instance().PoolTrans();
        for (int i = 0; pool && i < pool->childCount(); ++i) {
            const eng::Transform* t = pool->GetChild(i);
            if (t->gameObject()->name() == "FX_gold(Clone)" && t->gameObject()->activeSelf() &&
                std::abs(t->localScale().x - scale) < 1e-4f)
                ++n;
        }
        return n;
    }
};

TEST_F(Pay, EachDeliveryAddsGainTimesTheIncomeBoostOnceWithItsIncomeTextAndGoldEffect) {
    eng::LogCapture cap;
    Start();
    OpenTheRestaurant();
    // Line 1 at level 1 pays 6 a product (BaseCost 3 x 2); the income boost multiplies by 2.
    const struct {
        bool boost;
        double added;
        const char* text;
        double balance;
    } deliveries[] = {
        {false, 6, "6", 7},                     // 1 after the unlock + 6 x 1
        {true, 12, "6<size=40>x2</size>", 19},  // 7 + 6 x 2
    };
    size_t paid = 0;
    for (const auto& d : deliveries) {
        SCOPED_TRACE(d.text);
        if (d.boost) {
            ADRewardInfo* boost = ADRewardMgr::Instance().GetInfo(ADRewardType::IncomeBoost);
            ASSERT_NE(boost, nullptr);
            boost->Use();
            ASSERT_EQ(ADRewardMgr::Instance().GetMul(ADRewardType::IncomeBoost), 2.0f);
        }
        ASSERT_TRUE(RunUntil([&] { return payments.size() > paid; }, 60));
        ++paid;
        EXPECT_EQ(payments.back().delta, d.added);
        EXPECT_EQ(Coin(), d.balance);
        // The income text rises with the pay before the boost and the boost as a small suffix.
        const std::vector<FxEarnProxy*>& texts = WorldViewMgr::Instance()->fxEarnList;
        ASSERT_EQ(texts.size(), 1u);
        ASSERT_NE(texts[0]->txtEarn, nullptr);
        EXPECT_EQ(texts[0]->txtEarn->text(), d.text);
        EXPECT_TRUE(texts[0]->gameObject()->activeInHierarchy());
        const float y0 = texts[0]->txtEarn->transform()->position().y;
        // The gold burst plays at the hand-over with scale 0.29 for 1 s.
        EXPECT_EQ(GoldFxShown(0.29f), 1);
        Run(0.5f);
        EXPECT_GT(texts.empty() ? y0 : texts[0]->txtEarn->transform()->position().y, y0)
            << "the text rises";
        Run(0.6f);
        EXPECT_EQ(GoldFxShown(0.29f), 0);
        // The text is gone 2 s after it appeared.
        Run(0.95f);
        EXPECT_TRUE(WorldViewMgr::Instance()->fxEarnList.empty());
    }
    // No delivery is paid twice: one payment per customer served.
    int served = 0;
    for (const auto& t : customerTracks)
        for (const Mark& m : t.marks) served += m.state == static_cast<int>(CustomerState::Leave);
    EXPECT_EQ(served, 2);
    EXPECT_EQ(payments.size(), 2u);
    EXPECT_EQ(cap.ErrorCount(), 0);
}

}  // namespace
