#pragma once
// The whole game started headless on the real content, the way a player starts it: a fresh
// save folder (or a given start state), the start-up behaviour, the engine's systems, a
// 1080 x 1920 screen, and a scripted ad provider in place of the demo one. Taps land where a
// control is drawn: its rectangle's centre mapped through the interface camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/ColliderPicker.h"
#include "engine/platform/App.h"
#include "engine/platform/EngineSystems.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/GameStateMgr.h"
#include "framework/Launch.h"
#include "framework/StartState.h"
#include "model/ADRewardInfo.h"
#include "model/ADRewardMgr.h"
#include "sdk/AdManager.h"
#include "sdk/AnalyticsSink.h"
#include "sdk/SDKBundle.h"
#include "sdk/ScriptedAdProvider.h"
#include "tests/support/StoreOnDisk.h"
#include "tests/ui/main/HeadlessGameStart.h"
#include "ui/MainWindow.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowMgr.h"

namespace maintest {

struct NoAnalytics : AnalyticsSink {
    void Record(int64_t, std::string_view) override {}
};

class MainScreenFixture : public ::testing::Test {
protected:
    static constexpr int64_t kClockStart = 1'700'000'000;

    void TearDown() override {
        WindowMgr::Instance().Clear();
        if (app) eng::UninstallEngineSystems(*app);
        app.reset();
        SDKBundle::Instance().SetSink(nullptr);
        StartState::SetPending({});
        eng::Input::Reset();
        eng::EventSystem::Instance().Reset();
    }

    // Starts the game in `start` (the --start text; empty: a fresh installation) and runs a
    // few frames, until the main screen is open.
    void Boot(std::string_view start = {}) {
        eng::AppConfig config;
        config.clockStart = clockStart;
        // The restaurant behind the screen draws its customers' orders at random: one seed
        // makes every run of a test the same run.
        config.seed = 20261225u;
        ASSERT_TRUE(
            StartHeadlessGame(start, config, {1080, 1920}, analytics, app, platform, provider));
        Frames(5);
        ASSERT_EQ(GameStateMgr::Instance().curState, GameState::Main);
        main = MainWindow::Instance();
        ASSERT_NE(main, nullptr);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame();
    }
    // Frames covering `seconds` of game time at the headless step.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    static bool IsOpen(std::string_view name) {
        const auto& open = WindowMgr::Instance().openList();
        return std::find(open.begin(), open.end(), name) != open.end();
    }
    static bool Shown(const eng::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
    static bool Shown(const eng::Transform* t) { return t && t->gameObject()->activeInHierarchy(); }

    // Where `target` is drawn: the centre of its rectangle in screen pixels (lower-left
    // origin), through the interface camera.
    static eng::Vector2 ScreenPointOf(const eng::Component* target) {
        UIRootTwoD* root = UIRootTwoD::Instance();
        eng::Transform* camTr = root ? root->transform()->Find("UICamera") : nullptr;
        eng::Camera* cam = camTr ? camTr->gameObject()->GetComponent<eng::Camera>() : nullptr;
        auto* rt = target ? target->transform()->As<eng::RectTransform>() : nullptr;
        if (!cam || !rt) {
            ADD_FAILURE() << "no interface camera or no rectangle";
            return {-1, -1};
        }
        eng::Vector3 corners[4];
        rt->GetWorldCorners(corners);
        const eng::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
        const eng::Vector3 s = cam->WorldToScreenPoint(centre);
        return {s.x, s.y};
    }
    // A mouse tap where `target` is drawn, carried until the click has been dispatched.
    void TapOn(const eng::Component* target) {
        platform->Tap(ScreenPointOf(target));
        Frames(3);
    }

    // The wall clock's time at the start of the next Boot (Unix seconds).
    double clockStart = static_cast<double>(kClockStart);
    gg::test::StoreOnDisk disk{"gg-mainscreen"};
    NoAnalytics analytics;
    eng::HeadlessPlatform* platform = nullptr;
    std::unique_ptr<eng::App> app;
    ScriptedAdProvider* provider = nullptr;
    MainWindow* main = nullptr;
};

}  // namespace maintest
