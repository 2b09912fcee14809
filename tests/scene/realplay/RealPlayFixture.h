#pragma once
// The whole game started headless on the shipped content the way its main starts it (the
// main-screen fixture: a save folder on disk, the start-up behaviour, the engine's systems, a
// 1080 x 1920 screen, a scripted ad provider), driven frame by frame while a recorder notes the
// game time of every state change of the first worker and of the customers. Taps on the
// restaurant go through the platform's input and the real picking path: the world point is
// projected through the world camera to the screen pixel where it is drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "framework/ObjectPool.h"
#include "model/CurrencyMgr.h"
#include "model/GuideMgr.h"
#include "model/ProductionGroup.h"
#include "model/ProductionInfo.h"
#include "model/ProductionMgr.h"
#include "scene/BoxOpenProxy.h"
#include "scene/CameraViewMgr.h"
#include "scene/CashierAreaView.h"
#include "scene/CashierView.h"
#include "scene/CustomerAreaView.h"
#include "scene/CustomerPoint.h"
#include "scene/CustomerView.h"
#include "scene/ProductionAreaView.h"
#include "scene/ProductionPoint.h"
#include "scene/ProductionView.h"
#include "scene/WorldView.h"
#include "scene/WorldViewMgr.h"
#include "tests/ui/main/MainScreenFixture.h"

namespace realplay {

inline constexpr float kFrame = 1.0f / 60.0f;

// One observed state of an agent: the state and the game time of the frame it was first seen.
// For a worker also what it carries (curProductID) and whether it has a job (a target
// customer), so a walk with the product and the walk home that follows are two marks.
struct Mark {
    int state;
    float time;
    eng::Vector3 position;
    int product = 0;
    bool job = false;
};

class RealPlayFixture : public maintest::MainScreenFixture {
protected:
    // Starts the game as the main-screen fixture's Boot does, but watches from the very first
    // frame, so the first customer is seen at the entrance.
    void Start(std::string_view start = {}) {
        eng::AppConfig config;
        config.clockStart = static_cast<double>(kClockStart);
        config.seed = 20261225u;
        ASSERT_TRUE(
            StartHeadlessGame(start, config, {1080, 1920}, analytics, app, platform, provider));
        lastCoin_ = -1;
        for (int i = 0; i < 5; ++i) Step();
        ASSERT_EQ(GameStateMgr::Instance().curState, GameState::Main);
        main = MainWindow::Instance();
        ASSERT_NE(World(), nullptr);
    }

    void Step() {
        app->Frame();
        Observe();
    }
    void Run(float seconds) {
        const int n = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < n; ++i) Step();
    }
    // Frames until `done` holds, at most `limit` seconds of game time; false if it never did.
    bool RunUntil(const std::function<bool()>& done, float limit) {
        const int n = static_cast<int>(limit * 60.0f);
        for (int i = 0; i < n && !done(); ++i) Step();
        return done();
    }

    // --- the restaurant ---
    static WorldView* World() {
        return WorldViewMgr::HasInstance() ? WorldViewMgr::Instance()->curWorldView : nullptr;
    }
    static CustomerAreaView& Customers() { return *World()->CustomerAreaView; }
    static CashierAreaView& Cashiers() { return *World()->CashierAreaView; }
    static ProductionAreaView& Stations() { return *World()->ProductionAreaView; }
    static ProductionView& Station(int i) {
        return *Stations().productionViews.at(static_cast<size_t>(i));
    }
    static ProductionPoint& Point(int station, int i) {
        return *Station(station).pointList.at(static_cast<size_t>(i));
    }
    static CashierView* Worker() {
        auto& list = Cashiers().cashierViews;
        return list.empty() ? nullptr : list.front();
    }
    static ProductionInfo* Line(int productID) {
        return ProductionMgr::Instance().GetCurGroup()->GetInfo(productID);
    }
    static double Coin() { return CurrencyMgr::Instance().Coin(); }
    static bool Active(const eng::GameObject* go) { return go && go->activeInHierarchy(); }
    static bool Active(const eng::Transform* t) {
        return t && t->gameObject()->activeInHierarchy();
    }
    static bool TipShown() {
        const eng::Transform* tip = WorldViewMgr::Instance()->guideTipTr;
        return tip && tip->gameObject()->activeSelf();
    }

    // Scene objects (active or not) named `name`, anywhere under the scene's roots.
    int CountNamed(std::string_view name) const {
        int n = 0;
        const eng::Scene& scene = app->scene();
        for (int i = 0; i < scene.rootCount(); ++i)
            CountUnder(scene.GetRoot(i)->transform(), name, n);
        return n;
    }

    // --- taps on the restaurant ---
    static eng::Vector2 ScreenOfWorld(const eng::Vector3& p) {
        eng::Camera* cam = CameraViewMgr::Instance()->m_camera.Get();
        if (!cam) {
            ADD_FAILURE() << "no world camera";
            return {-1, -1};
        }
        const eng::Vector3 s = cam->WorldToScreenPoint(p);
        return {s.x, s.y};
    }
    // A mouse tap where the world point `p` is drawn, carried until it has been dispatched.
    void TapWorld(const eng::Vector3& p) {
        const eng::Vector2 at = ScreenOfWorld(p);
        ASSERT_TRUE(at.x > 0 && at.y > 0 && at.x < 1080 && at.y < 1920) << "off screen";
        platform->Tap(at);
        for (int i = 0; i < 3; ++i) Step();
    }

    // --- the first steps of a fresh game ---
    // Frames until the first customer waits at its counter point.
    bool UntilFirstCustomerWaits() {
        return RunUntil(
            [] {
                auto& list = Customers().customerViews;
                return !list.empty() && list.front()->state == CustomerState::Wait;
            },
            20);
    }
    // Unlocks line 1 through the model (the fresh balance of 6 covers its price of 5).
    void UnlockFirstLine() {
        ProductionInfo* line = Line(1);
        ASSERT_NE(line, nullptr);
        ASSERT_TRUE(line->CanUnlock());
        line->Upgrade();
        ASSERT_EQ(line->Lv(), 1);
        Step();
    }
    // Taps the crate over the first table point of the first station where it is drawn.
    void TapFirstCrate() {
        BoxOpenProxy* crate = Point(0, 0).boxOpen;
        ASSERT_NE(crate, nullptr);
        TapWorld(crate->transform()->position());
    }
    // A fresh game up to a free first table point: the customer waits, line 1 is unlocked and
    // its crate opened by a tap.
    void OpenTheRestaurant() {
        ASSERT_TRUE(UntilFirstCustomerWaits());
        UnlockFirstLine();
        Run(0.6f);
        TapFirstCrate();
        ASSERT_TRUE(Active(Point(0, 0).pointModel));
    }

    // --- what was seen ---
    std::vector<Mark> workerMarks;
    // One per customer served, in spawn order; a pooled customer object taken again after it
    // left starts a new track.
    struct CustomerTrack {
        const CustomerView* view;
        std::vector<Mark> marks;
        bool open = true;   // still in the area's lists
        bool seen = false;  // seen this frame
    };
    std::vector<CustomerTrack> customerTracks;
    // Every rise of the balance after the world was built: game time and amount.
    struct CoinChange {
        float time;
        double delta;
    };
    std::vector<CoinChange> payments;
    // Distance the first worker covered in each Walk, in the order of its Walk marks.
    std::vector<float> walkDistances;

    // The distance walked during the Walk mark at `markIndex` of workerMarks.
    float WalkDistanceOf(size_t markIndex) const {
        size_t k = 0;
        for (size_t i = 0; i < markIndex; ++i)
            if (workerMarks[i].state == static_cast<int>(CashierState::Walk)) ++k;
        return k < walkDistances.size() ? walkDistances[k] : -1;
    }

private:
    static void CountUnder(const eng::Transform* t, std::string_view name, int& n) {
        if (t->gameObject()->name() == name) ++n;
        for (int i = 0; i < t->childCount(); ++i) CountUnder(t->GetChild(i), name, n);
    }

    void Observe() {
        WorldView* view = World();
        if (!view) return;
        const float now = eng::Time::time();
        const double coin = Coin();
        if (coin != lastCoin_) {
            if (lastCoin_ >= 0 && coin > lastCoin_) payments.push_back({now, coin - lastCoin_});
            lastCoin_ = coin;
        }
        if (CashierView* w = Worker()) {
            const int s = static_cast<int>(w->state);
            const eng::Vector3 pos = w->transform()->position();
            const bool job = w->targetCustomer.Get() != nullptr;
            if (workerMarks.empty() || workerMarks.back().state != s ||
                workerMarks.back().product != w->curProductID || workerMarks.back().job != job) {
                workerMarks.push_back({s, now, pos, w->curProductID, job});
                if (w->state == CashierState::Walk) walkDistances.push_back(0);
            } else if (w->state == CashierState::Walk && !walkDistances.empty()) {
                const eng::Vector3 d = pos - lastWorkerPos_;
                walkDistances.back() += std::sqrt(d.x * d.x + d.z * d.z);
            }
            lastWorkerPos_ = pos;
        }
        for (auto& ct : customerTracks) ct.seen = false;
        auto track = [&](const CustomerView* c) {
            CustomerTrack* t = nullptr;
            for (auto& ct : customerTracks)
                if (ct.open && ct.view == c) t = &ct;
            if (!t) {
                customerTracks.push_back({c, {}});
                t = &customerTracks.back();
            }
            t->seen = true;
            const int s = static_cast<int>(c->state);
            if (t->marks.empty() || t->marks.back().state != s)
                t->marks.push_back({s, now, c->transform()->position()});
        };
        for (const CustomerView* c : view->CustomerAreaView->customerViews) track(c);
        for (const CustomerView* c : view->CustomerAreaView->leaveViews) track(c);
        for (auto& ct : customerTracks)
            if (!ct.seen) ct.open = false;
    }

    eng::Vector3 lastWorkerPos_{};
    double lastCoin_ = 0;
};

}  // namespace realplay
