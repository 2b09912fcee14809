// One hour of game time in every world at full load: every line at its maximum level, every
// upgrade bought, the most workers and customers the tables allow, the headless step ten times
// 1/60 s (as --speed 10 runs the game). A watchdog checks every frame that no worker and no
// customer stays in one state away from its idle place longer than its longest legitimate
// stay, that the balance never falls, that deliveries keep coming, and, sampled every game
// minute, that neither the pools nor the timer list grow once the restaurant has warmed up
// and that no customer is ever cloned once the world is set up.
//
// The bounds, all in seconds of game time (no boost is used, so nothing runs faster than at
// speed factor 1 except what the bought upgrades shorten):
// - The floor is 11.8 wide and 9.5 + 2.4 x (rows - 1) deep, one row per two lines: 14.3 for
//   three rows (worlds 100 to 102), 16.7 for four (103, 104). No walk on it is longer than
//   its half perimeter (width + depth), so a worker, at 1.25 units a second before any speed
//   upgrade, walks at most (11.8 + depth) / 1.25 and then turns for 0.25:
//   W = 26.1 / 1.25 + 0.25 = 21.13 or 28.5 / 1.25 + 0.25 = 23.05.
// - A worker works (cuts or cooks) for the line's product time at most: the longest product
//   time of the world's lines (T = 7, 8, 7, 7, 9); speed upgrades only shorten it.
// - A worker waits 2 (talking) or 0.75 (after work).
// - A customer's walk in runs from the entrance at x -5.1 to its point and its walk out from
//   its point to the exit at x 5.1; with every point on the floor (|x| <= 5.9) either is at
//   most 10 along x plus the bend of 1.33 + 0.47 + 0.5: 12.3 / 1.25 = 9.84.
// - One service (take an order, fetch, cut, cook, carry it back) is at most four walks, two
//   works, the talk and two pauses: S = 4 W + 2 T + 2 + 1.5. A customer at the counter waits
//   at most for every customer ahead of it and itself, even were they served one at a time:
//   M x S with M counter places, plus the 0.25 it stands there holding its bag.
// - Between two deliveries at most one service passes, plus a new customer's spawn check (1)
//   and walk in (9.84), in case every waiting customer was just served.
// Every bound gets one frame (1/6 s) of slack, since the watchdog looks once a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "engine/log/Log.h"
#include "framework/ObjectPool.h"
#include "framework/TimeDelayCtrl.h"
#include "model/CurrencyMgr.h"
#include "scene/CashierAreaView.h"
#include "scene/CashierView.h"
#include "scene/CustomerAreaView.h"
#include "scene/CustomerView.h"
#include "tests/scene/frame/FullLoadGame.h"

namespace {

constexpr double kSpeed = 10;
constexpr float kStep = static_cast<float>(kSpeed / 60);
constexpr float kHour = 3600;
constexpr float kMinute = 60;
// The restaurant fills within seconds; by then every pool holds what a full world needs.
constexpr float kWarmUp = 5 * kMinute;

constexpr float kFloorWidth = 11.8f;
constexpr float kWorkerSpeed = 1.25f;
constexpr float kTurn = 0.25f;
constexpr float kTalk = 2;
constexpr float kPause = 0.75f;
constexpr float kCustomerWalk = 12.3f / 1.25f;
constexpr float kBagPause = 0.25f;
constexpr float kSpawnCheck = 1;
// A worker or customer is at its idle place within this distance of it.
constexpr float kAtHome = 1.0f;

struct WorldCase {
    int id;
    int rows;                  // station rows: ceil(lines / 2)
    float longestProductTime;  // the longest ProductTime among the world's lines
};
constexpr std::array<WorldCase, 5> kWorlds{{
    {100, 3, 7},
    {101, 3, 8},
    {102, 3, 7},
    {103, 4, 7},
    {104, 4, 9},
}};

void PrintTo(const WorldCase& w, std::ostream* os) {
    *os << "world " << w.id;
}

struct Bounds {
    float walk, work, wait, customerWalk, customerWait, deliveryGap;
};

Bounds BoundsFor(const WorldCase& w, int counterPlaces) {
    const float depth = 9.5f + 2.4f * static_cast<float>(w.rows - 1);
    const float walk = (kFloorWidth + depth) / kWorkerSpeed + kTurn;
    const float service = 4 * walk + 2 * w.longestProductTime + kTalk + 2 * kPause;
    Bounds b;
    b.walk = walk + kStep;
    b.work = w.longestProductTime + kStep;
    b.wait = kTalk + kStep;
    b.customerWalk = kCustomerWalk + kStep;
    b.customerWait = static_cast<float>(counterPlaces) * service + kBagPause + kStep;
    b.deliveryGap = service + kSpawnCheck + kCustomerWalk + kStep;
    return b;
}

const char* Name(CashierState s) {
    switch (s) {
        case CashierState::InGrave:
            return "InGrave";
        case CashierState::Born:
            return "Born";
        case CashierState::Idle:
            return "Idle";
        case CashierState::Walk:
            return "Walk";
        case CashierState::Wait:
            return "Wait";
        case CashierState::Work:
            return "Work";
        case CashierState::Sleep:
            return "Sleep";
    }
    return "?";
}
const char* Name(CustomerState s) {
    switch (s) {
        case CustomerState::Idle:
            return "Idle";
        case CustomerState::Walk:
            return "Walk";
        case CustomerState::Wait:
            return "Wait";
        case CustomerState::Leave:
            return "Leave";
    }
    return "?";
}

template <class State>
struct Watch {
    State state{};
    float since = 0;
    bool seen = false;
};

// The names the restaurant takes from the pool during play, customers aside; anything else
// made after the warm-up still shows in the total.
std::vector<std::string> PlayCloneNames(int worldId) {
    std::vector<std::string> names = {"box(Clone)",
                                      "RoundSmoke(Clone)",
                                      "FX_gold(Clone)",
                                      "FxEarn(Clone)",
                                      "FxFly(Clone)",
                                      "Cashier(Clone)",
                                      fmt::format("Table_{}(Clone)", worldId)};
    for (int id = 1; id <= 8; ++id) names.push_back(fmt::format("Product_{}(Clone)", id));
    return names;
}

class FullLoadSoak : public ::testing::TestWithParam<WorldCase> {};

TEST_P(FullLoadSoak, AnHourAtTenfoldSpeedLeavesNobodyStuckAndNoPoolGrowing) {
    const WorldCase& wc = GetParam();
    eng::LogCapture quiet;
    fullload::FullLoadGame game(wc.id, nullptr, kSpeed);
    ASSERT_TRUE(game.startParsed());
    ASSERT_NEAR(game.app().step(), kSpeed / 60, 1e-12);

    std::vector<Watch<CashierState>> workers;
    std::map<const CustomerView*, Watch<CustomerState>> customers;
    double balance = CurrencyMgr::Instance().Coin();
    float lastDelivery = 0;
    int deliveries = 0;
    int poolAtWarmUp = -1;
    size_t timersAtWarmUp = 0;
    std::map<std::string, int> namedAtWarmUp;
    const std::vector<std::string> names = PlayCloneNames(wc.id);
    Bounds bounds{};
    bool started = false;
    // The set-up fills the customers' pool with the most that are ever out at once: from the
    // frame the world is built, no customer is cloned.
    const std::string customerName = "Customer(Clone)";
    int customersAtSetUp = 0;

    const int frames = static_cast<int>(kHour / kStep);
    const int perMinute = static_cast<int>(kMinute / kStep);
    for (int f = 1; f <= frames; ++f) {
        game.Frame();
        const float now = static_cast<float>(f) * kStep;
        WorldView* view = game.world();
        if (!started) {
            // The start-up runs in the first frames; the clocks start once the world is built.
            if (!view || !view->CashierAreaView || !view->CustomerAreaView) {
                ASSERT_LT(now, kMinute) << "world " << wc.id << " was never built";
                continue;
            }
            started = true;
            const int places = static_cast<int>(view->CustomerAreaView->pointList.size());
            ASSERT_GT(places, 1);
            bounds = BoundsFor(wc, places);
            customersAtSetUp = ObjectPool::Instance().CreatedCount(customerName);
            ASSERT_GT(customersAtSetUp, places) << "the set-up filled no customers";
            lastDelivery = now;
            balance = CurrencyMgr::Instance().Coin();
        }

        const double coins = CurrencyMgr::Instance().Coin();
        ASSERT_GE(coins, balance) << "the balance fell at " << now << " s";
        if (coins > balance) {
            ++deliveries;
            lastDelivery = now;
        }
        balance = coins;
        ASSERT_LE(now - lastDelivery, bounds.deliveryGap)
            << "no delivery since " << lastDelivery << " s in world " << wc.id;

        const auto& cooks = view->CashierAreaView->cashierViews;
        workers.resize(cooks.size());
        for (size_t i = 0; i < cooks.size(); ++i) {
            const CashierView* w = cooks[i];
            Watch<CashierState>& k = workers[i];
            if (!k.seen || w->state != k.state) {
                k = {w->state, now, true};
                continue;
            }
            const float stay = now - k.since;
            float bound = 0;
            switch (w->state) {
                case CashierState::Walk:
                    bound = bounds.walk;
                    break;
                case CashierState::Work:
                    bound = bounds.work;
                    break;
                case CashierState::Wait:
                    bound = bounds.wait;
                    break;
                case CashierState::Born:
                    bound = 1 + kStep;
                    break;
                case CashierState::Idle:
                case CashierState::Sleep:
                    // At home a worker may idle and sleep for ever; anywhere else it decides
                    // at once to walk home.
                    bound = glm::distance(w->transform()->position(), w->spawnPos) <= kAtHome
                                ? kHour
                                : kStep;
                    break;
                case CashierState::InGrave:
                    bound = kHour;
                    break;  // waits for a tap
            }
            ASSERT_LE(stay, bound)
                << "worker " << i << " of world " << wc.id << " stayed in " << Name(w->state)
                << " from " << k.since << " s to " << now << " s";
        }

        const CustomerAreaView* area = view->CustomerAreaView.get();
        for (const auto* list : {&area->customerViews, &area->leaveViews}) {
            for (const CustomerView* c : *list) {
                Watch<CustomerState>& k = customers[c];
                if (!k.seen || c->state != k.state) {
                    k = {c->state, now, true};
                    continue;
                }
                const float stay = now - k.since;
                float bound = kStep;  // Idle: only on the frame it reaches the exit
                if (c->state == CustomerState::Walk || c->state == CustomerState::Leave)
                    bound = bounds.customerWalk;
                if (c->state == CustomerState::Wait) bound = bounds.customerWait;
                ASSERT_LE(stay, bound)
                    << "a customer of world " << wc.id << " stayed in " << Name(c->state)
                    << " from " << k.since << " s to " << now << " s";
            }
        }
        // A recycled customer starts afresh when it comes back.
        for (auto it = customers.begin(); it != customers.end();) {
            const auto& in = area->customerViews;
            const auto& out = area->leaveViews;
            const bool present = std::find(in.begin(), in.end(), it->first) != in.end() ||
                                 std::find(out.begin(), out.end(), it->first) != out.end();
            it = present ? std::next(it) : customers.erase(it);
        }

        if (f % perMinute != 0) continue;
        ASSERT_EQ(ObjectPool::Instance().CreatedCount(customerName), customersAtSetUp)
            << "a customer was cloned in world " << wc.id << " by " << now << " s";
        const int pool = ObjectPool::Instance().CreatedTotal();
        const size_t timers = TimeDelayCtrl::Instance()->RecordCount();
        if (now < kWarmUp) continue;
        if (poolAtWarmUp < 0) {
            poolAtWarmUp = pool;
            timersAtWarmUp = timers;
            for (const std::string& n : names)
                namedAtWarmUp[n] = ObjectPool::Instance().CreatedCount(n);
            continue;
        }
        for (const std::string& n : names) {
            EXPECT_EQ(ObjectPool::Instance().CreatedCount(n), namedAtWarmUp[n])
                << n << " grew in world " << wc.id << " by minute " << now / kMinute;
        }
        ASSERT_EQ(pool, poolAtWarmUp)
            << "the pools grew in world " << wc.id << " by minute " << now / kMinute;
        ASSERT_EQ(timers, timersAtWarmUp)
            << "the timer list grew in world " << wc.id << " by minute " << now / kMinute;
    }
    ASSERT_TRUE(started);
    ASSERT_GE(poolAtWarmUp, 0);
    EXPECT_GT(game.workers(), 1);
    std::printf("world %d: %d deliveries by %d workers in an hour\n", wc.id, deliveries,
                game.workers());
}

INSTANTIATE_TEST_SUITE_P(EveryWorld, FullLoadSoak, ::testing::ValuesIn(kWorlds),
                         [](const ::testing::TestParamInfo<WorldCase>& info) {
                             return fmt::format("World_{}", info.param.id);
                         });

}  // namespace
