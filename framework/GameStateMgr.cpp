#include "framework/GameStateMgr.h"

#include "engine/log/Log.h"
#include "model/BattleMgr.h"
#include "template/LoadingWindow.h"
#include "ui/MainWindow.h"
#include "ui/WindowMgr.h"

void GameStateMgr::SwitchState(GameState state) {
    if (state == curState) eng::Log::Error("The Same State, Please Check Code");
    preState = curState;
    curState = state;
    // Window groups are numbered like the states, so one pass over the states closes them all.
    for (int group = 0; group < kGameStateCount; ++group) {
        WindowMgr::Instance().CloseGroupWindow(group);
    }
    switch (state) {
        case GameState::None:
            break;
        case GameState::Loading:
            WindowMgr::Instance().OpenWindow<LoadingWindow>();
            break;
        case GameState::Main:
            WindowMgr::Instance().OpenWindow<MainWindow>();
            BattleMgr::Instance().StartBattle();
            break;
        // The battle and game-over windows belong to the template features, which this game
        // does not ship; entering those states opens nothing.
        case GameState::Battle:
        case GameState::GameOver:
            break;
        default:
            eng::Log::Errorf("Undefined:{}", GameStateName(state));
            break;
    }
}
