/*
 * Pins the number and the name of each of the five states, so that reordering or renaming one
 * fails here, and checks that a value outside the enumeration is named by its number.
 */
#include "framework/GameState.h"

#include <gtest/gtest.h>

namespace {

TEST(GameState, ValuesAndNames) {
    struct Row {
        GameState s;
        int v;
        const char* name;
    } rows[] = {{GameState::None, 0, "None"},
                {GameState::Loading, 1, "Loading"},
                {GameState::Main, 2, "Main"},
                {GameState::Battle, 3, "Battle"},
                {GameState::GameOver, 4, "GameOver"}};
    for (const Row& r : rows) {
        EXPECT_EQ(static_cast<int>(r.s), r.v);
        EXPECT_EQ(GameStateName(r.s), r.name);
    }
    EXPECT_EQ(kGameStateCount, 5);
    EXPECT_EQ(GameStateName(static_cast<GameState>(9)), "9");
}

}  // namespace
