#pragma once
// The upgrade interface over a small economy: a headless app on a 1080 x 1920 screen with the
// engine's systems, the real interface content (window and panel templates, the atlas), an
// in-memory save store and fixture tables whose keys and icons are the real ones. World 100
// has two lines (level steps 10, 25, 50) and `kUpgradeRows` upgrades in table order; world 101
// one line and one upgrade. Taps go through the platform at the screen point where the target
// is drawn.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/ColliderPicker.h"
#include "engine/platform/App.h"
#include "engine/platform/EngineSystems.h"
#include "engine/platform/FakeClock.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/res/Resources.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "framework/LocalAssetMgr.h"
#include "framework/LocalSave.h"
#include "model/CurrencyMgr.h"
#include "model/GuideMgr.h"
#include "model/ProductionMgr.h"
#include "model/UpgradeMgr.h"
#include "refdata/LangProxy.h"
#include "refdata/LanguageMgr.h"
#include "refdata/RefLanguage.h"
#include "refdata/RefProduct.h"
#include "refdata/RefUpgrade.h"
#include "refdata/RefWorld.h"
#include "refdata/SystemLanguage.h"
#include "sdk/SDKBundle.h"
#include "tests/model/EconomyFixture.h"
#include "ui/UIRootTwoD.h"
#include "ui/UpgradeWindow.h"
#include "ui/WindowMgr.h"

namespace upgradeui {

using eng::Vector2;
using eng::Vector3;

inline const char* kWorlds =
    "worlds\n"
    "Index\tWorldName\tIcon\tDesc\tGrindRate\tPrefab\tLvStep\tUnlockCost\n"
    "100\tGraveside Grill\ta\tda\t1\tWorld_100\t10,25,50\t0\n"
    "101\tCrypt Steakhouse\tb\tdb\t0\tWorld_101\t10,25,50,75\t1000\n";

// Line 1 of world 100: unlock 5, level L costs nearest-even(3 x 1.15^(L-1)), pays 10 grown by
// 1.1 per level (made whole each step) x 2 per reached step x 2, 2 s a product, model steps
// 10 and 25.
inline const char* kProducts =
    "products\n"
    "Index\tWorldID\tProductID\tName\tIconStr\tModelStep\tProductTime\tGrindRate\tBaseCost\tCostMul"
    "\tGainMul\n"
    "1\t100\t1\tSausage\tproduct_sausage\t10,25\t2\t1\t10\t1.15\t1.1\n"
    "2\t100\t2\tBurger Patty\tproduct_burger_patty\t10,25\t4.5\t8\t100\t1.2\t1.15\n"
    "3\t101\t1\tHot Dog\tproduct_hot_dog\t10,25\t2\t1\t10\t1.15\t1.1\n";

inline constexpr int kUpgradeRows = 40;

// Row i (from 1) of world 100 costs 10 x i; every third one (1, 4, 7, ...) is a customer
// upgrade, the others alternate cooks and grill profit. Titles are numbered so every row can
// be told apart.
inline std::string UpgradeTable() {
    std::string t =
        "upgrades\n"
        "Index\tTitle\tWorldID\tUpgradeType\tIconStr\tDesc\tCost\tTargetID\tProfit\n";
    for (int i = 1; i <= kUpgradeRows; ++i) {
        const char* type = i % 3 == 1 ? "Customer" : (i % 3 == 2 ? "Cashier" : "ProductionProfit");
        const char* icon =
            i % 3 == 1 ? "upgrade_customer" : (i % 3 == 2 ? "upgrade_worker" : "upgrade_profit");
        const char* desc = i % 3 == 1 ? "+{0} customer" : (i % 3 == 2 ? "+{0} cook" : "Earns x{0}");
        const char* profit = i % 3 == 0 ? "2" : "1";
        t += std::to_string(i) + "\tUpgrade " + std::to_string(i) + "\t100\t" + type + "\t" + icon +
             "\t" + desc + "\t" + std::to_string(10 * i) + "\t0\t" + profit + "\n";
    }
    t += "100\tExtra Seat\t101\tCustomer\tupgrade_customer\t+{0} customer\t10\t0\t1\n";
    return t;
}

// The title the table gives upgrade row `i` (from 1) of world 100.
inline std::string TitleOf(int i) {
    return "Upgrade " + std::to_string(i);
}

class UpgradeUiFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    void SetUp() override {
        store.ResetInMemory();
        LocalSave::Bind(&store);
        eng::Input::Reset();
        eng::EventSystem::Instance().Reset();
        eng::ColliderPicker::Instance().Reset();
        eng::AppConfig config;
        config.headless = true;
        config.seed = 1;
        std::unique_ptr<eng::Platform> p = MakePlatform();
        if (!p) {
            auto headless = std::make_unique<eng::HeadlessPlatform>(Vector2{1080, 1920});
            platform = headless.get();
            p = std::move(headless);
        }
        app = std::make_unique<eng::App>(config, std::move(p));
        eng::InstallEngineSystems(*app);
        eng::Clock::SetInstance(&clock);
        SDKBundle::Instance().SetSink(&events);
        eng::Resources::SetContentRoot(GG_CONTENT_DIR);
        LocalAssetMgr::Instance().ClearCache();
        LocalAssetMgr::Instance().LoadAtlas("UI");
        WindowMgr::Instance().Clear();
        WindowMgr::RegisterComponents();
        LangProxy::RegisterComponent();
        UpgradeWindow::RegisterComponents();
        econ::LoadFixture(RefWorld::cacheMap, kWorlds);
        econ::LoadFixture(RefProduct::cacheMap, kProducts);
        const std::string upgrades = UpgradeTable();
        econ::LoadFixture(RefUpgrade::cacheMap, upgrades.c_str());
        econ::InitModels();
    }

    // The platform the app runs on; null: a headless one on a 1080 x 1920 screen (`platform`).
    virtual std::unique_ptr<eng::Platform> MakePlatform() { return nullptr; }

    void TearDown() override {
        if (LanguageMgr::Instance().CurLang() != static_cast<int>(SystemLanguage::English))
            LanguageMgr::Instance().SwitchLanguage(static_cast<int>(SystemLanguage::English));
        WindowMgr::Instance().Clear();
        econ::ClearModelMessages();
        eng::Tweens().KillAll();
        if (app) eng::UninstallEngineSystems(*app);
        app.reset();
        SDKBundle::Instance().SetSink(nullptr);
        eng::Clock::SetInstance(nullptr);
        eng::Input::Reset();
        eng::EventSystem::Instance().Reset();
        LocalAssetMgr::Instance().ClearCache();
        RefLanguage::cacheMap.Clear();
        LocalSave::Bind(nullptr);
        RefWorld::cacheMap.Clear();
        RefProduct::cacheMap.Clear();
        RefUpgrade::cacheMap.Clear();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame();
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kStep + 0.5f)); }
    // A mouse tap at a screen point (pixels from the lower left), carried until dispatched.
    // Headless runs only.
    void Tap(Vector2 screen) {
        platform->Tap(screen);
        Frames(3);
    }

    // Where `tr`'s rectangle centre is drawn by `camera`, in screen pixels.
    static Vector2 ScreenCentre(eng::Transform* tr, const eng::Camera* camera) {
        Vector3 c[4];
        tr->As<eng::RectTransform>()->GetWorldCorners(c);
        const Vector3 centre = (c[0] + c[2]) * 0.5f;
        const Vector3 s = camera->WorldToScreenPoint(centre);
        return {s.x, s.y};
    }
    static eng::Camera* InterfaceCamera() {
        UIRootTwoD* root = UIRootTwoD::Instance();
        eng::Transform* cam = root ? root->transform()->Find("UICamera") : nullptr;
        return cam ? cam->gameObject()->GetComponent<eng::Camera>() : nullptr;
    }

    // A language table giving each key of `rows` ({key, German}) its German text, then the
    // switch to German.
    static void SwitchToGerman(std::initializer_list<std::pair<const char*, const char*>> rows) {
        std::string t =
            "language\nKey\tCN\tDE\tES\tFR\tID\tIT\tJA\tKO\tPT\tRU\tTH\tTR\tVI\tZH_TW\n";
        for (const auto& [key, de] : rows) {
            t += std::string(key) + "\t\t" + de;
            for (int i = 0; i < 12; ++i) t += "\t";
            t += "\n";
        }
        econ::LoadFixture(RefLanguage::cacheMap, t.c_str());
        LanguageMgr::Instance().SwitchLanguage(static_cast<int>(SystemLanguage::German));
    }

    CurrencyMgr& coins() { return CurrencyMgr::Instance(); }
    UpgradeGroup& upgrades() { return *UpgradeMgr::Instance().GetGroup(100); }
    UpgradeInfo& Upgrade(int row) { return *upgrades().infoList[row - 1]; }

    eng::KeyValueStore store;
    eng::FakeClock clock{static_cast<int64_t>(1'800'000'000) * eng::Clock::kTicksPerSecond};
    econ::EventRecorder events;
    eng::HeadlessPlatform* platform = nullptr;
    std::unique_ptr<eng::App> app;
};

}  // namespace upgradeui
