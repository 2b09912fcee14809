#pragma once
// The whole game started headless on the real content (the start-up object on a 1080 x 1920
// screen, a save store in a fresh folder), with helpers to put the save into a state before
// the start, to find where an interface object is drawn and to tap there, and to step game
// time. The renovate, mask and rating windows are reached through the window manager as the
// game reaches them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/ColliderPicker.h"
#include "engine/platform/App.h"
#include "engine/platform/EngineSystems.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "framework/Launch.h"
#include "framework/LocalAssetMgr.h"
#include "framework/LocalSave.h"
#include "model/CurrencyMgr.h"
#include "model/ProductionGroup.h"
#include "model/ProductionInfo.h"
#include "model/ProductionMgr.h"
#include "model/WorldMgr.h"
#include "refdata/RefWorld.h"
#include "scene/WorldView.h"
#include "scene/WorldViewMgr.h"
#include "tests/support/StoreOnDisk.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowInfo.h"
#include "ui/WindowMgr.h"

namespace renovate {

// The shipped world table: worlds 100 to 104; world 100's grills end at level 50, the
// renovation into world 101 costs 20,000,000,000 coins ("20B" as big-number text).
constexpr int kFirstWorld = 100;
constexpr int kLastWorld = 104;
constexpr int kFirstWorldMaxLv = 50;
constexpr double kWorld101Price = 20'000'000'000.0;
// The mask's cover clip "worldMaskUI_appear" in content/anim/WorldMask.json.
constexpr float kCoverSeconds = 1.0f;

class GameFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    void TearDown() override {
        // The scene's world views are plain objects on the bus: unbind them before their
        // scene goes, so the next start in this process sends nothing to them.
        if (app && WorldViewMgr::HasInstance()) {
            WorldViewMgr* views = WorldViewMgr::Instance();
            for (auto& [id, view] : views->worldViewDic) view->ClearData();
            views->ClearMsg();
        }
        WindowMgr::Instance().Clear();
        if (app) eng::UninstallEngineSystems(*app);
        app.reset();
        eng::Input::Reset();
        eng::EventSystem::Instance().Reset();
    }

    // Starts the game on the save as it stands; the start-up has ended when this returns.
    void Boot() {
        eng::Input::Reset();
        eng::EventSystem::Instance().Reset();
        eng::ColliderPicker::Instance().Reset();
        WindowMgr::Instance().Clear();
        eng::AppConfig config;
        config.headless = true;
        config.seed = 1;
        auto p = std::make_unique<eng::HeadlessPlatform>(eng::Vector2{1080, 1920});
        platform = p.get();
        app = std::make_unique<eng::App>(config, std::move(p));
        eng::InstallEngineSystems(*app);
        launch = app->scene().CreateGameObject("Launch")->AddComponent<Launch>();
        for (int i = 0; i < 10 && !launch->IsStarted(); ++i) app->Frame();
        ASSERT_TRUE(launch->IsStarted());
    }

    // Every grill of the current world at its maximum level (the save, through the model).
    static void MaxAllLines() {
        ProductionGroup* group = ProductionMgr::Instance().GetCurGroup();
        ASSERT_NE(group, nullptr);
        for (auto& info : group->infoDic) info->SetLv(info->maxLv);
    }
    static void SetCoin(double coins) { CurrencyMgr::Instance().SetCoin(coins); }
    static double Coin() { return CurrencyMgr::Instance().Coin(); }
    static int CurWorld() { return WorldMgr::Instance().CurWorldID(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame();
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kStep + 0.5f)); }

    // Where the centre of an interface object is drawn, in screen pixels (origin lower left,
    // as the pointer reports it), from its laid-out rectangle and the interface camera.
    static eng::Vector2 ScreenCentre(eng::Transform* tr) {
        auto* rt = tr ? tr->As<eng::RectTransform>() : nullptr;
        UIRootTwoD* root = UIRootTwoD::Instance();
        eng::Transform* camTr = root ? root->transform()->Find("UICamera") : nullptr;
        auto* cam = camTr ? camTr->gameObject()->GetComponent<eng::Camera>() : nullptr;
        if (!rt || !cam) {
            ADD_FAILURE() << "no laid-out rectangle or no interface camera";
            return {-1, -1};
        }
        eng::Vector3 c[4];
        rt->GetWorldCorners(c);
        const eng::Vector3 s = cam->WorldToScreenPoint((c[0] + c[2]) * 0.5f);
        return {s.x, s.y};
    }
    // A mouse tap where `tr` is drawn, carried through until the click has been dispatched.
    void TapOn(eng::Transform* tr) {
        Frames(1);  // the interface is laid out for the current contents
        platform->Tap(ScreenCentre(tr));
        Frames(3);
    }

    eng::HeadlessPlatform* platform = nullptr;
    std::unique_ptr<eng::App> app;
    Launch* launch = nullptr;
    gg::test::StoreOnDisk disk{"gg-renovate"};
};

}  // namespace renovate
