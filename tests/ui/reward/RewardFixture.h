#pragma once
// The reward offer, the tip and the settings window over the real content: a headless app
// with the engine's systems (screen 1080 x 1920) and its fake wall clock, an in-memory save, the
// real language table, the two timed boosts, the ad layer on a scripted provider and a coin
// flyer that counts the coins of each burst. Taps go to where a control is drawn, read from
// its laid-out rectangle and the interface camera.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/ColliderPicker.h"
#include "engine/platform/App.h"
#include "engine/platform/EngineSystems.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/res/Resources.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "framework/CoDelegator.h"
#include "framework/LocalAssetMgr.h"
#include "framework/LocalSave.h"
#include "framework/ObjectPool.h"
#include "model/ADRewardMgr.h"
#include "model/CurrencyMgr.h"
#include "refdata/D2TableMgr.h"
#include "refdata/LangProxy.h"
#include "refdata/LanguageMgr.h"
#include "refdata/RefLanguage.h"
#include "refdata/SystemLanguage.h"
#include "scene/GainCoinCtrl.h"
#include "sdk/AdManager.h"
#include "sdk/AnalyticsSink.h"
#include "sdk/SDKBundle.h"
#include "sdk/ScriptedAdProvider.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowMgr.h"

namespace rewardtest {

// Coins launched by the bursts, one entry per burst (its coin count).
inline std::vector<int>& Bursts() {
    static std::vector<int> bursts;
    return bursts;
}
inline int& CoinsThisFrame() {
    static int n = 0;
    return n;
}

struct NoEvents : AnalyticsSink {
    void Record(int64_t, std::string_view) override {}
};

class RewardFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;
    static constexpr int kEnglish = static_cast<int>(SystemLanguage::English);
    static constexpr int kGerman = static_cast<int>(SystemLanguage::German);

    void SetUp() override {
        store.ResetInMemory();
        LocalSave::Bind(&store);
        SDKBundle::Instance().SetSink(&events);
        SDKBundle::Instance().SetProviderOverride("");
        eng::Resources::SetContentRoot(GG_CONTENT_DIR);
        LoadLanguages();

        eng::Input::Reset();
        eng::EventSystem::Instance().Reset();
        eng::ColliderPicker::Instance().Reset();
        eng::AppConfig config;
        config.headless = true;
        config.clockStart = 1'800'000'000.0;  // the app keeps its own wall clock
        auto p = std::make_unique<eng::HeadlessPlatform>(eng::Vector2{1080, 1920});
        platform = p.get();
        app = std::make_unique<eng::App>(config, std::move(p));
        eng::InstallEngineSystems(*app);
        LangProxy::RegisterComponent();
        WindowMgr::Instance().Clear();

        ADRewardMgr& boosts = ADRewardMgr::Instance();
        boosts.Init();
        for (ADRewardType t : {ADRewardType::IncomeBoost, ADRewardType::SpeedBoost}) {
            ADRewardInfo* info = boosts.GetInfo(t);
            info->SetRewardTime(0);
            info->CheckState(true);
        }
        CurrencyMgr::Instance().SetCoin(kStartCoins);

        // The routine runner and the ad layer live on objects of the app's scene.
        eng::Scene::Instance()->CreateGameObject("Launch")->AddComponent<CoDelegator>();
        ads = AdManager::Instance();
        ASSERT_NE(ads, nullptr);
        SDKSettings settings;
        ads->Init(settings);
        StartScriptedAds();

        Bursts().clear();
        GainCoinCtrl::SetFlyer({&FlyParent, &Launch});
    }

    void TearDown() override {
        GainCoinCtrl::SetFlyer({});
        WindowMgr::Instance().Clear();
        if (app) eng::UninstallEngineSystems(*app);
        app.reset();
        eng::Input::Reset();
        eng::EventSystem::Instance().Reset();
        LanguageMgr::Instance().SetCurLang(kEnglish);
        SDKBundle::Instance().SetSink(nullptr);
        SDKBundle::Instance().SetProviderOverride("");
        LocalSave::Bind(nullptr);
    }

    void StartScriptedAds() {
        auto scripted = std::make_unique<ScriptedAdProvider>();
        scripted->rewardedReady = true;
        provider = scripted.get();
        ads->SetProvider(std::move(scripted));
    }

    static void LoadLanguages() {
        eng::LogCapture quiet;  // the loader's progress line
        RefLanguage::cacheMap.Clear();
        auto text = eng::Resources::LoadText("refdata/language");
        ASSERT_TRUE(text.has_value());
        D2TableMgr::LoadByTable(RefLanguage::cacheMap,
                                D2TableMgr::LoadTableByText("language", *text));
        LanguageMgr::Instance().InitWithSystemLanguage(kEnglish);
        LanguageMgr::Instance().SetCurLang(kEnglish);
    }

    // The flyer: counts each frame's coins into one burst and sends the coin back at once.
    static eng::Transform* FlyParent() {
        UIRootTwoD* root = UIRootTwoD::Instance();
        return root ? root->systemCanvas : nullptr;
    }
    static void Launch(eng::GameObject* coin, std::string_view icon, const eng::Vector3&,
                       const eng::Vector3&, float radius) {
        EXPECT_EQ(icon, "coin_02");
        EXPECT_FLOAT_EQ(radius, 0.75f);
        if (Bursts().empty() || CoinsThisFrame() == 0) Bursts().push_back(0);
        ++Bursts().back();
        ++CoinsThisFrame();
        ObjectPool::Instance().Recycle(coin, true);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            CoinsThisFrame() = 0;
            app->Frame();
        }
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kStep + 0.5f)); }

    // Where `c`'s rectangle is drawn, in screen pixels from the lower left.
    static eng::Vector2 ScreenCentre(const eng::Component* c) {
        auto* rt = c->transform()->As<eng::RectTransform>();
        eng::Vector3 corners[4];
        rt->GetWorldCorners(corners);
        const eng::Vector3 mid = (corners[0] + corners[2]) * 0.5f;
        eng::Transform* camTr = UIRootTwoD::Instance()->transform()->Find("UICamera");
        const eng::Vector3 p =
            camTr->gameObject()->GetComponent<eng::Camera>()->WorldToScreenPoint(mid);
        return {p.x, p.y};
    }
    // A mouse tap carried through until the click has been dispatched.
    void Tap(eng::Vector2 screen) {
        platform->Tap(screen);
        Frames(3);
    }
    void TapOn(const eng::Component* c) {
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(c->gameObject()->activeInHierarchy()) << c->gameObject()->name();
        Tap(ScreenCentre(c));
    }
    // Past the reward's delay in the ad layer (0.1 s).
    void EarnReward() {
        provider->EmitRewardEarned();
        provider->EmitRewardClosed();
        Seconds(0.3f);
    }
    static double Coins() { return CurrencyMgr::Instance().Coin(); }

    static constexpr double kStartCoins = 1000;
    eng::KeyValueStore store;
    NoEvents events;
    eng::HeadlessPlatform* platform = nullptr;
    std::unique_ptr<eng::App> app;
    AdManager* ads = nullptr;
    ScriptedAdProvider* provider = nullptr;
};

}  // namespace rewardtest
