#pragma once
// Command-line settings of the app. The engine knows its own flags; the game (or a
// backend) declares further ones as ExtraOption entries and reads their values back.
//   --headless        no window; fixed 1/60 s step, fake wall clock, as fast as possible
//   --frames N        stop after N frames
//   --seconds S       stop once S seconds of (simulated) real time have passed
//   --speed X         multiplies the headless step (X > 0)
//   --seed N          seed of Random::Shared() (default: from the clock, logged)
//   --save-dir DIR    folder of the save store
//   --print-save      print the save store and exit
//   --clock-start T   Unix seconds the fake wall clock starts at (default: real now)
//   --stats           log frame times, draw calls and heap allocations once a second
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace eng {

struct AppConfig {
    bool headless = false;
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    double speed = 1.0;
    std::optional<uint32_t> seed;
    std::string saveDir;
    bool printSave = false;
    std::optional<double> clockStart;
    bool stats = false;

    // An option declared by the game: a value option ("--lang CODE") when `isFlag` is
    // false, else a flag. Parsed values land in `value` ("1" for a given flag).
    struct ExtraOption {
        std::string name;  // without dashes: "lang"
        std::string help;
        bool isFlag = false;
        std::string value;  // default in, parsed value out
        bool given = false;
    };
    std::vector<ExtraOption> extras;

    // The extra option's value, or `fallback` when it was not declared.
    const std::string& Extra(std::string_view name, const std::string& fallback = {}) const;
    bool ExtraGiven(std::string_view name) const;

    struct ParseResult {
        bool ok = false;      // false: do not run; exit with exitCode after printing message
        int exitCode = 0;     // 0 for --help, 2 for bad arguments
        std::string message;  // help text or the error
    };
    // Parses argv into this config (extras declared beforehand are filled). Unknown options
    // and bad values are errors.
    ParseResult Parse(int argc, const char* const* argv);
};

}  // namespace eng
