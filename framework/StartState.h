#pragma once
// A state to start the game in, given on the command line, so that any world and stage of
// play can be reached directly for tests, screenshots and bug reports:
//
//   --start world=102,levels=max,upgrades=all,coins=1e12,guide=done
//
// Keys (each optional, any order, comma separated):
//   world=ID     renovate up to world ID: every world from the current one to ID is paid for
//                and unlocked in turn, as the player would, so its events and saves are real
//   levels=N|max every line of the (new) current world bought up to level N (capped at its
//                maximum), free of charge
//   upgrades=N|all the first N not yet bought upgrades of the current world, or all of them
//   coins=X      the balance (a number, "1e12" allowed)
//   guide=done|N the tutorial step (done: finished)
//
// Applied once, after the models are initialised and before the scene is built, through the
// models' own operations (free upgrades, world unlocks), so what it writes is what play would
// have written. The state is written into the save like any other progress.
#include <optional>
#include <string>
#include <string_view>

struct StartState {
    std::optional<int> world;
    std::optional<int> levels;    // -1: every line at its maximum
    std::optional<int> upgrades;  // -1: all
    std::optional<double> coins;
    std::optional<int> guide;

    // Parses the text above; false with `error` set ("levels: expected a whole number or max,
    // got 'x'") on a bad key or value. An empty text is an empty state.
    static bool Parse(std::string_view text, StartState& out, std::string& error);
    // Whether Parse accepts `text` (the command line's check).
    static bool IsValid(std::string_view text);

    // The state start-up applies (set by the game's main before the start-up runs).
    static void SetPending(const StartState& state);
    // Applies the pending state once (later calls do nothing) and logs what it did.
    static void ApplyPending();
    void Apply() const;
};
