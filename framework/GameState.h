#pragma once
// The coarse state of the game. The game itself only enters Loading and Main; Battle and
// GameOver belong to the template features.
#include <cstdint>
#include <string_view>

enum class GameState : int32_t {
    None = 0,
    Loading = 1,
    Main = 2,
    Battle = 3,
    GameOver = 4,
};

// Number of GameState values; also the number of window groups closed on a state switch.
inline constexpr int kGameStateCount = 5;

// The value's name ("Main"); the decimal number for a value outside the enumeration. The
// view points at static text, or at a per-thread buffer overwritten by the next call.
std::string_view GameStateName(GameState state);
