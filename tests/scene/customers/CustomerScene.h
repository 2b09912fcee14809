#pragma once
// The customer side of the restaurant on a small world (this folder's data): the counter line
// "points" at (2.75, 0, 5), so its lowest place is (2, 0, 5), the entrance at (0, 0, -3) and
// the exit at (-4, 0, -3); a customer template with a body and an eye animator, two carried
// bags (scales 0.8 and 0.6) and a bubble scaled 0.01; an atlas "UI" with the icons "p1", "p2"
// and "q1". The world has no worker template, so no worker joins in: the tests play the worker
// through the customer's own operations, in the order a worker calls them.
//
// Frame() runs the parts of one frame the customers live on, in the engine's order: time,
// Start, the world view's update (the spawner), behaviours' Update, routines, tweens,
// LateUpdate, deferred destruction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/TweenManager.h"
#include "framework/ObjectPool.h"
#include "model/ADRewardInfo.h"
#include "model/ADRewardMgr.h"
#include "scene/CustomerAreaView.h"
#include "scene/CustomerPoint.h"
#include "scene/CustomerView.h"
#include "tests/scene/world/SceneFixture.h"

namespace customers {

constexpr float kDt = 1.0f / 60.0f;
// The arrival at (2, 0, 5): (0,0,-3) -> (1,0,-3) -> (1.75,0,5.9) -> (2,0,5.5) -> (2,0,5).
inline const double kArrivalLength = 1.0 + std::hypot(0.75, 8.9) + std::hypot(0.25, 0.4) + 0.5;
// Leaving from (2, 0, 5): -> (2,0,5.5) -> (2.25,0,5.9) -> (3,0,-3) -> (-4,0,-3).
inline const double kLeavingLength = 0.5 + std::hypot(0.25, 0.4) + std::hypot(0.75, 8.9) + 7.0;
constexpr double kWalkSpeed = 1.25;

struct CustomerScene : SceneFixture {
    eng::LogCapture logs;  // the pool's line for the missing worker template, among others
    WorldViewMgr* mgr = nullptr;

    // The fixture's tables, with the second customer upgrade of world 100 adding a customer, so
    // that world 100 reaches three.
    void LoadTables() override {
        std::string upgrades = econ::kUpgradeTable;
        const std::string from = "9\tT\t100\tCustomer\ti\td\t700\t0\t0\n";
        const size_t at = upgrades.find(from);
        if (at != std::string::npos) {
            upgrades.replace(at, from.size(), "9\tT\t100\tCustomer\ti\td\t700\t0\t1\n");
        } else {
            ADD_FAILURE() << "the fixture's upgrade table changed";
        }
        econ::LoadFixture(RefWorld::cacheMap, econ::kWorldTable);
        econ::LoadFixture(RefProduct::cacheMap, econ::kProductTable);
        econ::LoadFixture(RefUpgrade::cacheMap, upgrades.c_str());
    }
    void SetUp() override {
        SceneFixture::SetUp();
        eng::Tweens().KillAll();
        eng::Time::Reset();
    }
    void TearDown() override {
        // The world views go with the scene; their bus handlers must go first.
        if (WorldViewMgr::HasInstance()) {
            for (auto& [id, view] : WorldViewMgr::Instance()->worldViewDic) view->ClearData();
        }
        eng::Tweens().KillAll();
        eng::RoutineScheduler::Instance().StopEverything();
        SceneFixture::TearDown();
    }

    // The boosts are process-wide: none runs when a test begins.
    static void NoBoosts() {
        ADRewardMgr::Instance().Init();
        for (ADRewardType type : {ADRewardType::IncomeBoost, ADRewardType::SpeedBoost}) {
            ADRewardInfo* info = ADRewardMgr::Instance().GetInfo(type);
            info->SetRewardTime(0);
            info->CheckState(true);
        }
    }

    CustomerAreaView* Start() {
        NoBoosts();
        mgr = Build();
        return area();
    }
    CustomerAreaView* area() {
        return mgr && mgr->curWorldView ? mgr->curWorldView->CustomerAreaView.get() : nullptr;
    }

    void Frame(float dt = kDt) {
        eng::Time::Advance(dt);
        clock.Advance(dt);
        scene.RunStart();
        if (mgr) mgr->OnUpdate();
        scene.RunUpdate();
        eng::RoutineScheduler::Instance().ResumeFrame();
        eng::Tweens().Update(eng::Time::deltaTime(), eng::Time::unscaledDeltaTime());
        scene.RunLateUpdate();
        scene.RunDestroy();
    }
    // Frames of kDt until `seconds` more have passed.
    void Run(double seconds) {
        const double end = eng::Time::timeAsDouble() + seconds - 1e-9;
        while (eng::Time::timeAsDouble() < end) Frame();
    }

    // Frames of kDt until the game time reaches `time` (at most one frame past it).
    void RunTo(double time) {
        while (eng::Time::timeAsDouble() < time - 1e-9) Frame();
    }

    // What a worker does with a waiting customer: talks, opens the order, fetches the missing
    // product and hands it over.
    static void Serve(CustomerView* c) {
        c->TalkOrder(true);
        c->TalkOrder(false);
        c->OpenOrder();
        int count = 0;
        const int id = c->GetCanAddProdut(count);
        c->WaitAddOrder(id, 1);
        c->AddOrder(id, 1);
    }

    int Sent(SendType type) const {
        int n = 0;
        for (const auto& m : bus.messages) n += m.type == type;
        return n;
    }
    // How many CustomerComplete messages named `view`.
    int CompletesOf(const CustomerView* view) const {
        int n = 0;
        for (const auto& m : bus.messages) {
            CustomerView* v = nullptr;
            if (m.type == SendType::CustomerComplete && m.args.size() == 1 && m.args[0].TryGet(v) &&
                v == view)
                ++n;
        }
        return n;
    }
    static int IdleCustomers() { return ObjectPool::Instance().IdleCount("Customer(Clone)"); }
    // Takes every idle customer out of the pool, oldest first.
    static std::vector<eng::GameObject*> TakeIdleCustomers() {
        std::vector<eng::GameObject*> taken;
        for (int n = IdleCustomers(); n > 0; --n)
            taken.push_back(ObjectPool::Instance().Get("Customer", "Customer", false));
        return taken;
    }
    static void GiveBack(const std::vector<eng::GameObject*>& customers) {
        for (eng::GameObject* go : customers) ObjectPool::Instance().Recycle(go, true);
    }
    // Whether `view`'s object is idle in the pool; the pool's order stays as it was.
    static bool InPool(const CustomerView* view) {
        const std::vector<eng::GameObject*> idle = TakeIdleCustomers();
        GiveBack(idle);
        return std::find(idle.begin(), idle.end(), view->gameObject()) != idle.end();
    }
};

inline void ExpectNear(eng::Vector3 a, eng::Vector3 b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

}  // namespace customers
