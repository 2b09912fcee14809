#include "framework/LoadSceneMgr.h"

#include <string>

#include "engine/core/Value.h"
#include "engine/log/Log.h"
#include "framework/CoDelegator.h"
#include "framework/GameStateMgr.h"
#include "framework/Send.h"

bool LoadSceneMgr::Begin(std::string_view sceneName) {
    if (!loader_) {
        eng::Log::Errorf("LoadScene {}: no scene loader installed", sceneName);
        return false;
    }
    loader_->Begin(sceneName);
    return true;
}

void LoadSceneMgr::LoadScene(std::string_view sceneName, GameState nextState, bool syn) {
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    if (syn) {
        LoadSceneSyn(sceneName, nextState);
    } else {
        CoDelegator::Coroutine(LoadSceneAsyn(std::string(sceneName), nextState), "LoadSceneAsyn");
    }
}

void LoadSceneMgr::LoadSceneSyn(std::string_view sceneName, GameState nextState) {
    if (Begin(sceneName)) {
        // A synchronous load is complete when Begin returns; a loader that is still working
        // reports it, since the next state would start on a half-loaded scene.
        if (loader_->Progress() < 1.0f) {
            eng::Log::Warningf("LoadSceneSyn {}: loader not done at once", sceneName);
        }
    }
    GameStateMgr::Instance().SwitchState(nextState);
}

// The name is taken by value: the routine outlives the caller's text.
eng::Routine LoadSceneMgr::LoadSceneAsyn(std::string sceneName, GameState nextState) {
    if (Begin(sceneName)) {
        for (;;) {
            float progress = loader_ ? loader_->Progress() : 1.0f;
            if (progress >= 1.0f) break;
            eng::Value args[] = {progress};
            Send::SendMsg(SendType::LoadingProgress, args);
            co_await eng::NextFrame{};
        }
    }
    GameStateMgr::Instance().SwitchState(nextState);
}
