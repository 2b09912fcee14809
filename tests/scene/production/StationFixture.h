#pragma once
// A headless app with every engine system, the real tables, the models started from a fresh
// save, and the fixture world "World/World_100" of this folder's data: six stations under
// "ProductionArea/Productions" (three carcass pieces and three table points each, 4 units
// apart along x), a ground collider, and the table, product, crate, box, smoke and tip
// templates. The production area is built over it and bound the way the world view binds
// it: balance changes refresh the hints, an unlock closes the open panel and refreshes, an
// upgrade refresh refreshes, and a release on the ground closes the open panel. A world camera
// looks down on the stations so that scripted taps can land on them.
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/PointerSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/log/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/EngineSystems.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/res/Resources.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/TweenManager.h"
#include "framework/LocalSave.h"
#include "framework/ModelStartup.h"
#include "framework/ObjectPool.h"
#include "framework/Send.h"
#include "model/BattleMgr.h"
#include "model/CurrencyMgr.h"
#include "model/GuideMgr.h"
#include "model/ProductionGroup.h"
#include "model/ProductionInfo.h"
#include "model/ProductionMgr.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefProduct.h"
#include "refdata/RefUpgrade.h"
#include "refdata/RefWorld.h"
#include "scene/BoxOpenProxy.h"
#include "scene/CheckClickProxy.h"
#include "scene/ProductionAreaView.h"
#include "scene/ProductionPanel.h"
#include "scene/ProductionPoint.h"
#include "scene/ProductionView.h"
#include "scene/SceneComponents.h"
#include "scene/WorldViewMgr.h"
#include "tests/support/BusRecorder.h"

namespace stations {

// A stand-in for the interface's station panel: records what the station asks of it.
class RecordingPanel : public ProductionPanel {
public:
    explicit RecordingPanel(ProductionView& view) : view(&view) {}
    void SetData() override { calls.push_back("SetData"); }
    void Refresh() override { calls.push_back("Refresh"); }
    void RefreshCash() override { ++cashRefreshes; }
    void Show(bool show, bool anim, const Action& action) override {
        shown = show;
        calls.push_back(std::string(show ? "Show" : "Hide") + (anim ? "Anim" : "Now"));
        // The real panel runs the action when its animation ends; at once is enough here.
        if (action.bound()) action();
    }
    void OnUpdate() override { ++updates; }
    eng::Transform* UnlockButton() const override { return unlockButton; }
    eng::Transform* UpgradeButton() const override { return upgradeButton; }

    ProductionView* view;
    std::vector<std::string> calls;
    bool shown = false;
    int cashRefreshes = 0;
    int updates = 0;
    eng::Transform* unlockButton = nullptr;
    eng::Transform* upgradeButton = nullptr;

    static inline std::vector<RecordingPanel*> made;
    static std::unique_ptr<ProductionPanel> Make(ProductionView& view, eng::GameObject*) {
        auto panel = std::make_unique<RecordingPanel>(view);
        made.push_back(panel.get());
        return panel;
    }
};

class StationFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RefDataMgr::LoadGeneric<int, RefWorld>(RefWorld::cacheMap);
        RefDataMgr::LoadGeneric<int, RefUpgrade>(RefUpgrade::cacheMap);
        RefDataMgr::LoadGeneric<int, RefProduct>(RefProduct::cacheMap);
    }

    // `withPanels`: the interface's panel factory is installed before the stations are built.
    void Boot(bool withPanels = false) {
        store.ResetInMemory();
        LocalSave::Bind(&store);
        eng::AppConfig config;
        config.headless = true;
        config.seed = 1;
        app = std::make_unique<eng::App>(config, std::make_unique<eng::HeadlessPlatform>());
        eng::InstallEngineSystems(*app);
        RegisterSceneComponents();
        eng::Resources::SetContentRoot(GG_TEST_DATA_DIR);
        InitModels();
        RecordingPanel::made.clear();
        ProductionPanel::SetFactory(withPanels ? &RecordingPanel::Make : nullptr);

        eng::GameObject* camGo = app->scene().CreateGameObject("WorldCamera");
        // Portrait screen: far enough back to see all six stations.
        camGo->transform()->SetLocalPosition({10, 26, -26});
        camGo->transform()->SetLocalEulerAngles({45, 0, 0});
        camera = camGo->AddComponent<eng::Camera>();
        camera->fieldOfView = 60;
        camera->isMainCamera = true;

        world = ObjectPool::Instance().Get("World", "World_100", false);
        ASSERT_NE(world, nullptr);
        eng::Transform* areaTr = world->transform()->Find("ProductionArea");
        ASSERT_NE(areaTr, nullptr);
        area = std::make_unique<ProductionAreaView>(nullptr, areaTr->gameObject());
        ground = world->transform()->Find("Ground")->gameObject()->AddComponent<CheckClickProxy>();
        BindLikeTheWorldView();
        area->SetData();
        lines = ProductionMgr::Instance().GetCurGroup();
        ASSERT_NE(lines, nullptr);
    }

    void TearDown() override {
        if (area) {
            area->ClearData();
            UnbindLikeTheWorldView();
        }
        bus.Stop();
        BattleMgr::Instance().ClearMsg();
        ProductionMgr::Instance().ClearMsg();
        GuideMgr::Instance().ClearMsg();
        ProductionPanel::SetFactory(nullptr);
        area.reset();
        if (app) {
            eng::Tweens().KillAll();
            eng::PointerSystem::Instance().SetScript(nullptr);
            eng::UninstallEngineSystems(*app);
            app.reset();
        }
        eng::Resources::SetContentRoot(GG_CONTENT_DIR);
        LocalSave::Bind(nullptr);
    }

    void BindLikeTheWorldView() {
        Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack(this, &StationFixture::OnGold));
        Send::RegisterMsg(SendType::ProductionUnlock,
                          BroadcastCallBack(this, &StationFixture::OnUnlock));
        Send::RegisterMsg(SendType::UpgradeRefresh,
                          BroadcastCallBack(this, &StationFixture::OnUpgradeRefresh));
        ground->SetData(CheckClickProxy::Action(this, &StationFixture::OnGroundTap),
                        CheckClickType::Up);
    }
    void UnbindLikeTheWorldView() {
        Send::UnregisterMsg(SendType::GoldChange, BroadcastCallBack(this, &StationFixture::OnGold));
        Send::UnregisterMsg(SendType::ProductionUnlock,
                            BroadcastCallBack(this, &StationFixture::OnUnlock));
        Send::UnregisterMsg(SendType::UpgradeRefresh,
                            BroadcastCallBack(this, &StationFixture::OnUpgradeRefresh));
        ground->ClearData(CheckClickProxy::Action(this, &StationFixture::OnGroundTap));
    }
    void OnGold(std::span<const eng::Value>) { area->RefreshCash(); }
    void OnUnlock(std::span<const eng::Value>) {
        area->HideCurProductionUI(false);
        area->Refresh();
    }
    void OnUpgradeRefresh(std::span<const eng::Value>) { area->Refresh(); }
    void OnGroundTap() { area->HideCurProductionUI(true); }

    // --- driving ---
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame();
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    eng::Vector2 ScreenAt(const eng::Vector3& p) const {
        return eng::Vector2(camera->WorldToScreenPoint(p));
    }
    void TapAt(const eng::Vector3& worldPos) {
        const eng::Vector2 at = ScreenAt(worldPos);
        ASSERT_TRUE(at.x > 0 && at.y > 0 && at.x < eng::Screen::width() &&
                    at.y < eng::Screen::height())
            << "off screen";
        eng::ScriptedInput script;
        script.Tap(ScreenAt(worldPos));
        eng::PointerSystem::Instance().SetScript(&script);
        while (!script.done()) app->Frame();
        eng::PointerSystem::Instance().SetScript(nullptr);
        Frames(1);
    }

    // --- the models ---
    ProductionInfo* Line(int productID) { return lines->GetInfo(productID); }
    void SetCoin(double c) { CurrencyMgr::Instance().SetCoin(c); }
    // Buys levels of a line until it reaches `level`, paying with given coins.
    void LevelTo(int productID, int level) {
        ProductionInfo* line = Line(productID);
        while (line->Lv() < level) {
            SetCoin(line->GetCost() + 1);
            line->Upgrade();
        }
    }
    void FinishTutorial() { GuideMgr::Instance().SetGuideID(GuideMgr::kFinished); }

    // --- the stations ---
    ProductionView& Station(int i) { return *area->productionViews[static_cast<size_t>(i)]; }
    ProductionPoint& Point(int station, int i) {
        return *Station(station).pointList[static_cast<size_t>(i)];
    }
    static bool Shown(const eng::Transform* tr) { return tr && tr->gameObject()->activeSelf(); }
    static bool Shown(const eng::GameObject* go) { return go && go->activeSelf(); }
    bool TableShown(int station, int i) { return Shown(Point(station, i).pointModel); }
    bool CrateShown(int station, int i) { return Point(station, i).boxOpen != nullptr; }
    int Idle(const char* cloneName) const { return ObjectPool::Instance().IdleCount(cloneName); }
    bool TipShown() const {
        WorldViewMgr* mgr = WorldViewMgr::Instance();
        return mgr && mgr->guideTipTr && mgr->guideTipTr->gameObject()->activeSelf();
    }
    eng::Vector3 TipPos() const { return WorldViewMgr::Instance()->guideTipTr->position(); }
    RecordingPanel* Panel(int station) {
        return static_cast<RecordingPanel*>(Station(station).productionUI.get());
    }

    eng::KeyValueStore store;
    std::unique_ptr<eng::App> app;
    eng::Camera* camera = nullptr;
    eng::GameObject* world = nullptr;
    CheckClickProxy* ground = nullptr;
    std::unique_ptr<ProductionAreaView> area;
    ProductionGroup* lines = nullptr;
    gg::test::BusRecorder bus;
};

inline void ExpectNear(const eng::Vector3& a, const eng::Vector3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

}  // namespace stations
