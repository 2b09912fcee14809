#include <string>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "model/UpgradeGroup.h"
#include "scene/CashierAreaView.h"
#include "scene/CashierView.h"
#include "scene/CustomerAreaView.h"
#include "scene/CustomerPoint.h"
#include "scene/FxEarnProxy.h"
#include "scene/ProductionAreaView.h"
#include "scene/ProductionView.h"
#include "tests/scene/world/SceneFixture.h"

namespace {

void ExpectNear(eng::Vector3 a, eng::Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

using WorldViewStart = SceneFixture;

TEST_F(WorldViewStart, BuildsTheCurrentWorldFromItsTemplateAndSetsUpEveryArea) {
    eng::LogCapture cap;
    WorldViewMgr* mgr = Build();
    WorldView* view = mgr->curWorldView;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(mgr->worldViewDic.at(100).get(), view);
    EXPECT_EQ(view->ItemGO()->name(), "World_100(Clone)");
    EXPECT_TRUE(view->ItemGO()->activeSelf());
    EXPECT_TRUE(eng::NavMesh::Instance() && eng::NavMesh::Instance()->IsBuilt());

    // The camera rig is bound: root at its origin, field of view 33, pan speed over the width.
    CameraViewMgr* cam = CameraViewMgr::Instance();
    EXPECT_EQ(cam->cameraRoot, view->cameraRoot);
    ASSERT_NE(cam->m_camera, nullptr);
    EXPECT_FLOAT_EQ(cam->m_camera->fieldOfView, 33.0f);
    EXPECT_FLOAT_EQ(cam->speed, 4.0f / static_cast<float>(eng::Screen::width()));

    // Lines in table order on the stations; the third station has no line and stays hidden.
    auto& stations = view->ProductionAreaView->productionViews;
    ASSERT_EQ(stations.size(), 3u);
    ASSERT_NE(stations[0]->info, nullptr);
    ASSERT_NE(stations[1]->info, nullptr);
    EXPECT_EQ(stations[0]->info->productID(), 1);
    EXPECT_EQ(stations[1]->info->productID(), 2);
    EXPECT_EQ(stations[2]->info, nullptr);
    EXPECT_TRUE(stations[0]->ItemGO->activeSelf());
    EXPECT_FALSE(stations[2]->ItemGO->activeSelf());
    EXPECT_FALSE(stations[0]->grillTr->gameObject()->activeSelf()) << "grill hidden until unlocked";
    EXPECT_EQ(stations[0]->animalModelList.size(), 3u);
    EXPECT_EQ(stations[0]->pointList.size(), 2u);
    EXPECT_EQ(stations[0]->productionUI, nullptr) << "no panel factory installed";

    // No worker bought: one worker, on the layout's start marker.
    auto& workers = view->CashierAreaView->cashierViews;
    ASSERT_EQ(workers.size(), 1u);
    ExpectNear(workers[0]->transform()->localPosition(), eng::Vector3(-1, 0, 0), "worker 0");

    // One counter place per possible customer, 0.75 apart and centred on "points".
    const int m = UpgradeMgr::Instance().GetCurGroup()->maxCustomer;
    auto& places = view->CustomerAreaView->pointList;
    ASSERT_EQ(static_cast<int>(places.size()), m);
    for (int i = 0; i < m; ++i) {
        const float x = (static_cast<float>(i) - static_cast<float>(m - 1) / 2.0f) * 0.75f;
        ExpectNear(places[i]->worldPos, eng::Vector3(x, 0, 2), "counter place");
    }
    EXPECT_EQ(cap.ErrorCount(), 0);
}

TEST_F(WorldViewStart, AWorldChangeHidesTheOldWorldAndItsAgentsServeTheNextOne) {
    WorldViewMgr* mgr = Build();
    WorldView* first = mgr->curWorldView;
    ASSERT_NE(first, nullptr);
    eng::GameObject* worker = first->CashierAreaView->cashierViews.at(0)->gameObject();
    const int idleTexts = ObjectPool::Instance().IdleCount("FxEarn(Clone)");
    mgr->SpawnFxEarn(eng::Vector3(0, 1, 0), 100, "coin", 1);
    EXPECT_EQ(ObjectPool::Instance().IdleCount("FxEarn(Clone)"), idleTexts - 1);
    ASSERT_EQ(mgr->fxEarnList.size(), 1u);

    coins().SetCoin(1000);
    WorldMgr::Instance().GetWorldInfo(101)->Unlock();

    WorldView* next = mgr->curWorldView;
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, first);
    EXPECT_EQ(mgr->worldViewDic.at(101).get(), next);
    EXPECT_FALSE(first->ItemGO()->activeSelf());
    EXPECT_TRUE(next->ItemGO()->activeSelf());
    EXPECT_TRUE(first->CashierAreaView->cashierViews.empty());
    EXPECT_TRUE(mgr->fxEarnList.empty());
    // The income text shown went back: the pool holds as many idle ones as the set-up left.
    EXPECT_EQ(ObjectPool::Instance().IdleCount("FxEarn(Clone)"), idleTexts);
    // The old world's worker went back to the pool and is the one the new world took.
    ASSERT_EQ(next->CashierAreaView->cashierViews.size(), 1u);
    EXPECT_EQ(next->CashierAreaView->cashierViews[0]->gameObject(), worker);
    EXPECT_EQ(ObjectPool::Instance().IdleCount("Cashier(Clone)"), 0);
    EXPECT_EQ(CameraViewMgr::Instance()->cameraRoot, next->cameraRoot);
}

TEST_F(WorldViewStart, IncomeTextShowsTheAmountAndASmallMultiplierAboveOne) {
    WorldViewMgr* mgr = Build();
    struct Case {
        float mul;
        const char* text;
    };
    const Case cases[] = {{1, "100"}, {2, "100<size=40>x2</size>"}};
    for (const Case& c : cases) {
        mgr->SpawnFxEarn(eng::Vector3(0, 1, 0), 100, "coin", c.mul);
        FxEarnProxy* fx = mgr->fxEarnList.back();
        ASSERT_NE(fx->txtEarn, nullptr);
        EXPECT_EQ(fx->txtEarn->text(), c.text) << c.mul;
        EXPECT_FALSE(fx->canUse);
    }
    EXPECT_EQ(mgr->fxEarnList.size(), 2u) << "two texts at once are independent";
}

struct MissingWorld : SceneFixture {
    void LoadTables() override {
        econ::LoadFixture(RefWorld::cacheMap,
                          "worlds\n"
                          "Index\tWorldName\tIcon\tDesc\tGrindRate\tPrefab\tLvStep\tUnlockCost\n"
                          "100\tA\ta\tda\t1\tNowhere\t10,25\t0\n"
                          "101\tB\tb\tdb\t0\tWorld_101\t10,25\t1000\n");
        econ::LoadFixture(RefProduct::cacheMap, econ::kProductTable);
        econ::LoadFixture(RefUpgrade::cacheMap, econ::kUpgradeTable);
    }
};

TEST_F(MissingWorld, AWorldWithoutItsTemplateLeavesTheSceneEmptyWithOneLine) {
    eng::LogCapture cap;
    WorldViewMgr* mgr = Build();
    EXPECT_EQ(mgr->curWorldView, nullptr);
    EXPECT_TRUE(mgr->worldViewDic.empty());
    EXPECT_EQ(cap.Count("WorldViewMgr CreateView: no world template Prefab/World/Nowhere; the "
                        "world stays empty"),
              1);
    for (const auto& r : cap.records()) {
        EXPECT_NE(r.level, eng::LogLevel::Error) << r.text;
    }
    mgr->OnUpdate();
    mgr->CheckGuide();
    mgr->WorldChange({});
    EXPECT_EQ(mgr->curWorldView, nullptr);
}

}  // namespace

namespace {

using DroppedView = SceneFixture;

// The bus keeps plain pointers to the views' handlers: a view dropped while still set up (its
// scene torn down under it) takes its handlers, and its areas', off the bus.
TEST_F(DroppedView, AViewDroppedWhileSetUpReceivesNoMoreMessages) {
    WorldViewMgr* mgr = Build();
    ASSERT_NE(mgr->curWorldView, nullptr);
    mgr->curWorldView = nullptr;
    mgr->worldViewDic.clear();
    Send::SendMsg(SendType::GoldChange);
    Send::SendMsg(SendType::UpgradeRefresh);
    Send::SendMsg(SendType::ProductionUnlock);
    const eng::Value one[] = {eng::Value(1)};
    Send::SendMsg(SendType::ADRewardStateChange, one);
    Send::SendMsg(SendType::ProductionUpgrade, one);
    SUCCEED();  // under the address sanitizer a handler left behind reads freed memory
}

}  // namespace
