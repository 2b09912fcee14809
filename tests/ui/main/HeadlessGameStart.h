#pragma once
// The whole game started headless on the shipped content the way its main starts it, for the
// fixtures that play it: the start state made pending, the process-wide boosts, input, picking
// and windows reset as a fresh process has them, the engine systems, the start-up behaviour and
// a scripted ad provider in place of the demo one. Runs no frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/input/Input.h"
#include "engine/physics/ColliderPicker.h"
#include "engine/platform/App.h"
#include "engine/platform/EngineSystems.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/ui/EventSystem.h"
#include "framework/Launch.h"
#include "framework/StartState.h"
#include "model/ADRewardInfo.h"
#include "model/ADRewardMgr.h"
#include "sdk/AdManager.h"
#include "sdk/AnalyticsSink.h"
#include "sdk/SDKBundle.h"
#include "sdk/ScriptedAdProvider.h"
#include "ui/WindowMgr.h"

namespace maintest {

// `config` brings the run's own clock start, seed and speed; it is made headless here.
// False, with the reason as a test failure, when the start text or the ad layer is wrong.
inline bool StartHeadlessGame(std::string_view start, eng::AppConfig config, eng::Vector2 screen,
                              AnalyticsSink& analytics, std::unique_ptr<eng::App>& app,
                              eng::HeadlessPlatform*& platform, ScriptedAdProvider*& provider) {
    StartState state;
    std::string error;
    if (!StartState::Parse(start, state, error)) {
        ADD_FAILURE() << error;
        return false;
    }
    StartState::SetPending(state);
    // The boosts live in a process-wide manager that keeps its infos from run to run: each
    // run starts them as its fresh save does, not running.
    for (ADRewardType type : {ADRewardType::IncomeBoost, ADRewardType::SpeedBoost}) {
        if (ADRewardInfo* info = ADRewardMgr::Instance().GetInfo(type)) {
            info->SetRewardTime(0);
            info->CheckState(true);
        }
    }
    eng::Input::Reset();
    eng::EventSystem::Instance().Reset();
    eng::ColliderPicker::Instance().Reset();
    WindowMgr::Instance().Clear();
    SDKBundle::Instance().SetSink(&analytics);
    SDKBundle::Instance().SetProviderOverride("none");
    config.headless = true;
    auto p = std::make_unique<eng::HeadlessPlatform>(screen);
    platform = p.get();
    app = std::make_unique<eng::App>(config, std::move(p));
    eng::InstallEngineSystems(*app);
    app->scene().CreateGameObject("Launch")->AddComponent<Launch>();
    AdManager* ads = AdManager::Instance();
    if (!ads) {
        ADD_FAILURE() << "the game made no ad layer";
        return false;
    }
    auto scripted = std::make_unique<ScriptedAdProvider>();
    provider = scripted.get();
    ads->SetProvider(std::move(scripted));
    return true;
}

}  // namespace maintest
