#pragma once
// A headless app with the small economy of the model tests and this folder's fixture world
// "World/World_100" (a 30 x 30 floor, two stations with three table points, the counter and
// the worker grid), built by WorldViewMgr as the game does. Nothing drives the spawner: the
// tests put customers at the counter themselves, in the state the customer area leaves them
// in when they send CustomerWait, and step the frames (1/60 s each).
//
// Worker homes: (-1, 0, 1), (0, 0, 1), (1, 0, 1), then (-1, 0, 0) ... Station 1 (line 1) at
// (-4, 0, 4) with table points at (-2, 0, 4) and (-6, 0, 4); station 2 (line 2) at (4, 0, 4)
// with one table point at (2, 0, 4).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/EngineSystems.h"
#include "engine/res/Resources.h"
#include "framework/FrameworkComponents.h"
#include "framework/LocalAssetMgr.h"
#include "framework/ObjectPool.h"
#include "framework/Send.h"
#include "framework/Util.h"
#include "model/ADRewardInfo.h"
#include "model/ADRewardMgr.h"
#include "model/GuideMgr.h"
#include "scene/BoxOpenProxy.h"
#include "scene/CashierAreaView.h"
#include "scene/CashierView.h"
#include "scene/CustomerAreaView.h"
#include "scene/CustomerView.h"
#include "scene/ProductionAreaView.h"
#include "scene/ProductionPoint.h"
#include "scene/ProductionView.h"
#include "scene/SceneComponents.h"
#include "scene/WorldView.h"
#include "scene/WorldViewMgr.h"
#include "sdk/AdManager.h"
#include "sdk/AdProvider.h"
#include "tests/model/EconomyFixture.h"

namespace workers {

constexpr float kDt = 1.0f / 60.0f;

// Counts the interstitials the game asks for; always has one loaded.
struct CountingAds : AdProvider {
    int* shown = nullptr;
    const char* Name() const override { return "count"; }
    bool IsRewardedReady() const override { return false; }
    bool IsInterstitialReady() const override { return true; }
    void ShowRewarded(std::string_view) override {}
    void ShowInterstitial() override { ++*shown; }
};

struct WorkerScene : econ::EconomyFixture {
    eng::LogCapture log;  // the SDK's and the loaders' start-up lines
    std::unique_ptr<eng::App> app;
    int interstitials = 0;

    void SetUp() override {
        eng::Resources::SetContentRoot(GG_TEST_DATA_DIR);
        LocalAssetMgr::Instance().ClearCache();
        eng::AppConfig config;
        config.headless = true;
        config.seed = 3;
        app = std::make_unique<eng::App>(config);
        eng::InstallEngineSystems(*app);
        RegisterFrameworkComponents();
        RegisterSceneComponents();
        EconomyFixture::SetUp();
        // The app's scene holds the pool, the world and the agents.
        eng::Scene::SetInstance(&app->scene());
        Boot();
        bus.Stop();
        // The boost manager lives for the process: a boost of an earlier test ends here.
        EndBoost(ADRewardType::IncomeBoost);
        EndBoost(ADRewardType::SpeedBoost);
        AdManager* ads = AdManager::Instance();
        SDKSettings settings;
        ads->Init(settings);
        auto provider = std::make_unique<CountingAds>();
        provider->shown = &interstitials;
        ads->SetProvider(std::move(provider));
        coins().SetCoin(1000);
        Line(100, 1).Upgrade();
        Line(100, 2).Upgrade();
    }
    void TearDown() override {
        // Nothing went wrong on the way but the missing SDK settings of this content root.
        EXPECT_EQ(log.ErrorCount() - log.Count(eng::LogLevel::Error, "SDKBundle"), 0);
        if (WorldViewMgr::HasInstance()) {
            WorldViewMgr* mgr = WorldViewMgr::Instance();
            for (auto& [id, view] : mgr->worldViewDic) view->ClearData();
            mgr->ClearMsg();
        }
        eng::UninstallEngineSystems(*app);
        app.reset();
        EconomyFixture::TearDown();
        eng::Resources::SetContentRoot(GG_CONTENT_DIR);
        LocalAssetMgr::Instance().ClearCache();
    }

    // The world view built as at start-up; the table points of the unlocked lines shown as
    // the stations show them at set-up.
    void BuildWorld() {
        WorldViewMgr::Instance()->Init();
        ASSERT_NE(view(), nullptr);
        ShowTablePoints();
    }
    void ShowTablePoints() {
        for (auto& station : view()->ProductionAreaView->productionViews) {
            for (auto& point : station->pointList) {
                if (point->pointModel) Util::SetExpandActive(point->pointModel, true);
            }
        }
    }
    void FinishTutorial() { GuideMgr::Instance().SetGuideID(GuideMgr::kFinished); }

    WorldView* view() const { return WorldViewMgr::Instance()->curWorldView; }
    CashierAreaView* cashiers() const { return view()->CashierAreaView.get(); }
    CustomerAreaView* customersArea() const { return view()->CustomerAreaView.get(); }
    CashierView* worker(int i) const { return cashiers()->cashierViews.at(i); }
    ProductionView* station(int i) const {
        return view()->ProductionAreaView->productionViews.at(i).get();
    }
    ProductionPoint* table(int stationIndex, int i) const {
        return station(stationIndex)->pointList.at(i).get();
    }

    // A customer standing at `pos` who ordered one `productID` and has just stopped at the
    // counter; CustomerWait sent.
    CustomerView* Customer(eng::Vector3 pos, int productID, bool announce = true) {
        CustomerAreaView* area = customersArea();
        eng::GameObject* go =
            ObjectPool::Instance().Get("Customer", "Customer", area->ItemGO->transform());
        EXPECT_NE(go, nullptr);
        CustomerView* c = Util::AddMissingComponent<CustomerView>(go);
        c->Init(area);
        go->transform()->SetPosition(pos);
        c->orderDic.assign(1, {productID, 1});
        c->state = CustomerState::Wait;
        area->customerViews.push_back(c);
        if (announce) Send::SendMsg(SendType::CustomerWait);
        return c;
    }
    // The customer goes away without being served, the way the customer area lets go of it.
    void CustomerGone(CustomerView* c) {
        auto& list = customersArea()->customerViews;
        std::erase(list, c);
        c->Recycle();
    }

    // After the hand-over: a customer still at the counter (this build's customers keep no
    // order books) completes and goes, as a served customer does.
    void Served(CustomerView* c) {
        auto& list = customersArea()->customerViews;
        if (std::find(list.begin(), list.end(), c) == list.end()) return;  // left by itself
        eng::Value args[] = {eng::Value(c)};
        Send::SendMsg(SendType::CustomerComplete, args);
        CustomerGone(c);
    }

    // The fetch the dispatch makes for an open order when it finds a free table point, done
    // here for whichever order is still open (the customer's order bookkeeping is the customer
    // area's). Returns the worker sent, or null when the dispatch already sent one.
    CashierView* Fetch(CustomerView* c, ProductionPoint* point) {
        for (CashierView* w : cashiers()->cashierViews) {
            if (w->targetCustomer.Get() == c) return nullptr;
        }
        CashierView* w = cashiers()->GetClosestCashier(point->GetPoint());
        EXPECT_NE(w, nullptr);
        if (!w) return nullptr;
        c->WaitAddOrder(c->orderDic.front().first, 1);
        cashiers()->UseOrder(c, true);
        point->Use();
        w->ToProduction(c, point);
        return w;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame();
    }
    void Seconds(float s) { Frames(static_cast<int>(std::ceil(s / kDt - 1e-3f))); }
    // Frames until `done` holds; false after `maxSeconds`.
    template <class Done>
    bool Until(const Done& done, float maxSeconds = 60) {
        for (int i = 0; i < static_cast<int>(maxSeconds / kDt); ++i) {
            if (done()) return true;
            app->Frame();
        }
        return done();
    }
    float Now() const { return eng::Time::time(); }
    void UseBoost(ADRewardType type) { ADRewardMgr::Instance().GetInfo(type)->Use(); }
    void EndBoost(ADRewardType type) {
        ADRewardInfo* info = ADRewardMgr::Instance().GetInfo(type);
        info->SetRewardTime(0);
        info->CheckState();
    }
};

// The states a worker went through, with the game time each began.
struct StateLog {
    struct Entry {
        CashierState state;
        float at;
    };
    std::vector<Entry> entries;
    void Sample(const CashierView* w, float now) {
        if (entries.empty() || entries.back().state != w->state) entries.push_back({w->state, now});
    }
    // Length of the n-th stay (from 0) in `state`; -1 if there is none.
    float Stay(CashierState state, int n) const {
        for (size_t i = 0; i + 1 < entries.size(); ++i) {
            if (entries[i].state == state && n-- == 0) return entries[i + 1].at - entries[i].at;
        }
        return -1;
    }
};

}  // namespace workers
