/*
 * Turns a state into text: the named values return static literals, and any other value leaves the
 * switch and is printed as a number.
 */
#include "framework/GameState.h"

#include <cstdio>

std::string_view GameStateName(GameState state) {
    switch (state) {
        case GameState::None:
            return "None";
        case GameState::Loading:
            return "Loading";
        case GameState::Main:
            return "Main";
        case GameState::Battle:
            return "Battle";
        case GameState::GameOver:
            return "GameOver";
    }
    // The longest 32-bit value, -2147483648, takes 11 characters plus the terminator, so 16 bytes
    // never cut it short.
    thread_local char buf[16];
    int n = std::snprintf(buf, sizeof buf, "%d", static_cast<int>(state));
    return std::string_view(buf, static_cast<size_t>(n));
}
