/*
 * Checks how the state manager switches and what it logs: a switch stores the new state and keeps
 * the replaced one as the previous, and a repeated or undefined target is reported as an error but
 * not refused.
 */
#include "framework/GameStateMgr.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>

namespace {

TEST(GameStateMgr, StartsInNoneAndRemembersThePreviousState) {
    GameStateMgr m;
    EXPECT_EQ(m.curState, GameState::None);
    eng::LogCapture cap;
    m.SwitchState(GameState::Loading);
    m.SwitchState(GameState::Main);
    EXPECT_EQ(m.curState, GameState::Main);
    EXPECT_EQ(m.PreState(), GameState::Loading);
    EXPECT_EQ(cap.ErrorCount(), 0);
}

TEST(GameStateMgr, SwitchingToTheCurrentStateLogsAndStillSwitches) {
    GameStateMgr m;
    eng::LogCapture cap;
    m.SwitchState(GameState::Main);
    EXPECT_EQ(cap.Count("The Same State, Please Check Code"), 0);
    m.SwitchState(GameState::Main);
    EXPECT_EQ(cap.Count(eng::LogLevel::Error, "The Same State, Please Check Code"), 1);
    EXPECT_EQ(m.curState, GameState::Main);
    // The repeat counts as a full switch, so the earlier None is lost and both states read Main.
    EXPECT_EQ(m.PreState(), GameState::Main);
}

TEST(GameStateMgr, ValueOutsideTheEnumerationLogsUndefinedWithItsNumber) {
    GameStateMgr m;
    eng::LogCapture cap;
    m.SwitchState(static_cast<GameState>(7));
    EXPECT_EQ(cap.Count(eng::LogLevel::Error, "Undefined:7"), 1);
    EXPECT_EQ(static_cast<int>(m.curState), 7);
    m.SwitchState(GameState::Loading);
    EXPECT_EQ(m.PreState(), static_cast<GameState>(7));
    // Still 1: leaving the undefined state for a defined one adds no second line.
    EXPECT_EQ(cap.Count("Undefined:"), 1);
}

}  // namespace
