#pragma once
// A player at the real game: the whole game started headless from a fresh save folder on the
// shipped content, a 1080 x 1920 screen, a scripted ad provider, and the headless step
// multiplied by `kSpeed` as the game's --speed does, so the restaurant earns in minutes of
// game time what a player earns in them. The player acts only by taps (and camera drags)
// through the platform's input, at the points where the targets are drawn (TapTargets.h);
// the models are only read, to decide what to do next and to check what happened.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/EngineSystems.h"
#include "engine/ui/Button.h"
#include "framework/AcNumMgr.h"
#include "framework/GameStateMgr.h"
#include "framework/Launch.h"
#include "framework/StartState.h"
#include "model/ADRewardInfo.h"
#include "model/ADRewardMgr.h"
#include "model/CurrencyMgr.h"
#include "sdk/AdManager.h"
#include "sdk/AnalyticsSink.h"
#include "sdk/SDKBundle.h"
#include "sdk/ScriptedAdProvider.h"
#include "tests/support/StoreOnDisk.h"
#include "tests/ui/main/HeadlessGameStart.h"
#include "tests/ui/playthrough/TapTargets.h"
#include "ui/MainWindow.h"
#include "ui/WindowMgr.h"

namespace playthrough {

struct NoAnalytics : AnalyticsSink {
    void Record(int64_t, std::string_view) override {}
};

class PlayerFixture : public ::testing::Test {
protected:
    static constexpr int64_t kClockStart = 1'700'000'000;
    static constexpr Vector2 kScreen{1080, 1920};

    explicit PlayerFixture(double speed = 1.0) : speed_(speed) {}

    void TearDown() override {
        WindowMgr::Instance().Clear();
        if (app) eng::UninstallEngineSystems(*app);
        app.reset();
        SDKBundle::Instance().SetSink(nullptr);
        StartState::SetPending({});
        eng::Input::Reset();
        eng::EventSystem::Instance().Reset();
    }

    // Starts the game on a fresh save and runs frames until the main screen is open.
    void Boot() {
        eng::AppConfig config;
        config.clockStart = static_cast<double>(kClockStart);
        config.speed = speed_;
        // Customers order at random: one seed makes every run the same run.
        config.seed = 20261226u;
        ASSERT_TRUE(
            maintest::StartHeadlessGame({}, config, kScreen, analytics, app, platform, provider));
        for (int i = 0; i < 600 && !MainWindow::Instance(); ++i) Frame();
        Frames(5);
        ASSERT_EQ(GameStateMgr::Instance().curState, GameState::Main);
        main = MainWindow::Instance();
        ASSERT_NE(main, nullptr);
    }

    void Frame() {
        app->Frame();
        ++frames_;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Frames covering `seconds` of game time.
    void Seconds(double seconds) {
        Frames(std::max(1, static_cast<int>(seconds / app->step() + 0.5)));
    }
    double GameSeconds() const { return static_cast<double>(frames_) * app->step(); }
    int64_t framesRun() const { return frames_; }

    static bool IsOpen(std::string_view name) {
        const auto& open = WindowMgr::Instance().openList();
        return std::find(open.begin(), open.end(), name) != open.end();
    }
    static bool Shown(const eng::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
    static bool Shown(const eng::Transform* t) { return t && t->gameObject()->activeInHierarchy(); }

    // A mouse tap at `p`, carried until the click has been dispatched and the frame after.
    void TapAt(Vector2 p) {
        platform->Tap(p);
        Frames(3);
    }
    // Taps an interface control where it is drawn; a failure (and no tap) when the tap could
    // not reach it.
    bool TapControl(const eng::Component* target) {
        Vector2 p;
        if (!ControlPoint(target, p)) {
            ADD_FAILURE() << "no drawn rectangle for "
                          << (target ? PathOf(target->transform()) : "nothing");
            return false;
        }
        std::string why = WhyControlNotTappable(target, p, kScreen);
        // A window still opening, or the bonus chest flying past, is waited out.
        for (int wait = 0; !why.empty() && wait < 20; ++wait) {
            Seconds(0.5);
            if (!ControlPoint(target, p)) break;
            why = WhyControlNotTappable(target, p, kScreen);
        }
        if (!why.empty()) {
            ADD_FAILURE() << "cannot tap: " << why;
            return false;
        }
        TapAt(p);
        return true;
    }
    // Taps a world object on its collider, first dragging the camera when it lies off screen.
    bool TapObject(const eng::GameObject* object) {
        Vector2 p;
        if (!BringIntoView(object, p)) {
            ADD_FAILURE() << "cannot bring into view: "
                          << (object ? PathOf(object->transform()) : "nothing");
            return false;
        }
        std::string why = WhyObjectNotTappable(object, p, kScreen);
        // Something passing in front (the bonus chest flies across the screen) is waited out.
        for (int wait = 0; !why.empty() && wait < 20; ++wait) {
            Seconds(0.5);
            if (!ObjectPoint(object, p)) break;
            why = WhyObjectNotTappable(object, p, kScreen);
        }
        if (!why.empty()) {
            ADD_FAILURE() << "cannot tap: " << why;
            return false;
        }
        TapAt(p);
        return true;
    }
    // A camera drag of the scene from `from` to `to` over a few frames.
    void DragScene(Vector2 from, Vector2 to) {
        platform->Drag(from, to, 10);
        Frames(13);
    }
    static bool InMiddleBand(Vector2 p) {
        return p.x > 100 && p.x < kScreen.x - 100 && p.y > 450 && p.y < kScreen.y - 450;
    }
    // Drags the camera until `object`'s tap point lies in the middle band of the screen
    // (clear of the main screen's top and bottom bars). False when it never gets there.
    bool BringIntoView(const eng::GameObject* object, Vector2& p) {
        return BringIntoView([object](Vector2& out) { return ObjectPoint(object, out); }, p);
    }
    // The same for any point the world camera draws, found again after each drag by `where`.
    template <class Where>
    bool BringIntoView(Where where, Vector2& p) {
        const Vector2 centre = kScreen * 0.5f;
        for (int attempt = 0; attempt < 8; ++attempt) {
            if (!where(p)) return false;
            if (InMiddleBand(p)) return true;
            // The world follows the finger: dragging from the centre by (centre - p) brings
            // the point towards the centre (the pan's scale is not the projection's, so it
            // may take a few drags).
            const Vector2 d = glm::clamp(centre - p, Vector2(-450, -800), Vector2(450, 800));
            DragScene(centre - d * 0.5f, centre + d * 0.5f);
        }
        return where(p) && OnScreen(p, kScreen);
    }
    // A tap on bare ground of the world (nothing of the interface and no other collider
    // there), which closes an open station panel.
    bool TapGround(const eng::GameObject* ground) {
        for (float y = 500; y < kScreen.y - 500; y += 60) {
            for (float x = 100; x < kScreen.x - 100; x += 60) {
                if (WhyObjectNotTappable(ground, {x, y}, kScreen).empty()) {
                    TapAt({x, y});
                    return true;
                }
            }
        }
        ADD_FAILURE() << "no bare ground to tap";
        return false;
    }

    // The main screen's balance as the game shows amounts: big-number text, no decimals
    // below a thousand, three units.
    static std::string CoinTextOfBalance() {
        return AcNumMgr::ACNum(CurrencyMgr::Instance().Coin(), false, 3);
    }

    gg::test::StoreOnDisk disk{"gg-playthrough"};
    NoAnalytics analytics;
    eng::HeadlessPlatform* platform = nullptr;
    std::unique_ptr<eng::App> app;
    ScriptedAdProvider* provider = nullptr;
    MainWindow* main = nullptr;

private:
    double speed_;
    int64_t frames_ = 0;
};

}  // namespace playthrough
