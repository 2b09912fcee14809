#pragma once
// Holds the coarse game state. Every switch closes the window groups and opens the window of
// the new state; entering Main also starts the income loop. Main thread only.
#include "framework/GameState.h"
#include "framework/Singleton.h"

class GameStateMgr : public Singleton<GameStateMgr> {
public:
    GameState curState = GameState::None;

    void Init() {}
    void Clear() {}

    // Switches to `state`. Switching to the current state logs "The Same State, Please Check
    // Code" and still performs the switch (groups closed, the state's window opened again). A
    // value outside the enumeration logs "Undefined:" with its number and opens no window.
    void SwitchState(GameState state);

    GameState PreState() const { return preState; }

private:
    GameState preState = GameState::None;
};
