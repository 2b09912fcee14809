#pragma once
// The real game in-process at full load, built the way the game's main builds it: the shipped
// content, a save store on disk bound to the save facade, the engine systems, the store's
// periodic commit in the last phase, the start-up object and the ad layer. Before the start-up
// runs, the start state "world=<id>,levels=max,upgrades=all,guide=done" is made pending, so the
// models renovate up to that world, buy every line to its maximum and every upgrade (the most
// workers and counter places the tables allow) and finish the tutorial before the scene is built.
//
// A `render` system given (NullDrawing.h) runs in the render phase, as the windowed game's
// renderer does; without one the app is the headless game: nothing is drawn. A `speed` above 1
// makes every headless frame that many times 1/60 s long, as the game's --speed does.
//
// A PhaseTimer at the end of every phase adds up the wall time of each phase. WarmUp() runs
// frames until the start-up has finished and every counter place holds a customer, then a
// while longer, so the restaurant is in its steady busy state.
#include <algorithm>
#include <memory>
#include <string>

#include <fmt/core.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/App.h"
#include "engine/platform/EngineSystems.h"
#include "engine/res/Resources.h"
#include "framework/Launch.h"
#include "framework/StartState.h"
#include "scene/CashierAreaView.h"
#include "scene/CustomerAreaView.h"
#include "scene/WorldView.h"
#include "scene/WorldViewMgr.h"
#include "sdk/AdManager.h"
#include "tests/engine/frame_alloc/FullFrame.h"
#include "tests/support/StoreOnDisk.h"

namespace fullload {

using fullframe::PhaseTimer;

// Commits the save store every few seconds of play, as the game's main does.
class StoreTicker final : public eng::FrameSystem {
public:
    explicit StoreTicker(eng::KeyValueStore& store) : store_(store) {}
    void RunPhase(eng::FramePhase) override { store_.Tick(eng::Time::unscaledTimeAsDouble()); }

private:
    eng::KeyValueStore& store_;
};

class FullLoadGame {
public:
    FullLoadGame(int worldId, eng::FrameSystem* render = nullptr, double speed = 1)
        : store_("gg-fullload"), ticker_(store_.store), render_(render) {
        eng::Resources::SetContentRoot(GG_CONTENT_DIR);
        StartState state;
        std::string error;
        const std::string text =
            fmt::format("world={},levels=max,upgrades=all,guide=done", worldId);
        startParsed_ = StartState::Parse(text, state, error);
        StartState::SetPending(state);
        eng::AppConfig config;
        config.appName = "Gravegrill";
        config.headless = true;
        config.seed = 11;
        config.speed = speed;
        app_ = std::make_unique<eng::App>(config);
        eng::InstallEngineSystems(*app_);
        if (render_) app_->AddSystem(eng::FramePhase::Render, render_);
        app_->AddSystem(eng::FramePhase::Destroy, &ticker_);
        for (int p = 0; p < PhaseTimer::kPhases; ++p)
            app_->AddSystem(static_cast<eng::FramePhase>(p), &timer_);
        app_->scene().CreateGameObject("Launch")->AddComponent<Launch>();
        AdManager::Instance();
    }
    ~FullLoadGame() {
        app_->RemoveSystem(&timer_);
        app_->RemoveSystem(&ticker_);
        if (render_) app_->RemoveSystem(render_);
        eng::UninstallEngineSystems(*app_);
        app_.reset();
    }
    FullLoadGame(const FullLoadGame&) = delete;
    FullLoadGame& operator=(const FullLoadGame&) = delete;

    void Frame() {
        timer_.BeginFrame();
        app_->Frame();
    }

    // Frames until the start-up is done and every counter place is taken (at most
    // `limitSeconds` of game time), then `extraSeconds` more, so the pools reach their largest
    // sizes. False if the restaurant never filled.
    bool WarmUp(float limitSeconds = 600, float extraSeconds = 2100) {
        const int limit = static_cast<int>(limitSeconds * 60);
        int f = 0;
        for (; f < limit && !Full(); ++f) Frame();
        if (!Full()) return false;
        for (int i = 0; i < static_cast<int>(extraSeconds * 60); ++i) Frame();
        return true;
    }

    bool Full() const {
        const WorldView* view = world();
        if (!Launch::Instance() || !Launch::Instance()->IsStarted() || !view) return false;
        const CustomerAreaView* customers = view->CustomerAreaView.get();
        if (!customers) return false;
        // Customers come up to the upgrades' count, but only as many as there are places.
        const int most =
            std::min(customers->maxCustomer, static_cast<int>(customers->pointList.size()));
        return most > 1 && static_cast<int>(customers->customerViews.size()) >= most;
    }

    WorldView* world() const {
        return WorldViewMgr::HasInstance() ? WorldViewMgr::Instance()->curWorldView : nullptr;
    }
    int workers() const {
        const WorldView* v = world();
        return v && v->CashierAreaView ? static_cast<int>(v->CashierAreaView->cashierViews.size())
                                       : 0;
    }
    int customers() const {
        const WorldView* v = world();
        return v && v->CustomerAreaView
                   ? static_cast<int>(v->CustomerAreaView->customerViews.size())
                   : 0;
    }

    eng::App& app() { return *app_; }
    PhaseTimer& timer() { return timer_; }
    // Whether the start state text was accepted (a world id out of range is not).
    bool startParsed() const { return startParsed_; }

private:
    gg::test::StoreOnDisk store_;
    StoreTicker ticker_;
    PhaseTimer timer_;
    eng::FrameSystem* render_;
    std::unique_ptr<eng::App> app_;
    bool startParsed_ = false;
};

}  // namespace fullload
