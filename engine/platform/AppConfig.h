#pragma once
// Command-line settings of the app. The engine knows its own flags; the game (or a
// backend) declares further ones as ExtraOption entries and reads their values back.
//   --headless        no window; fixed 1/60 s step, fake wall clock, as fast as possible
//   --frames N        stop after N frames (a whole number, 0 or more)
//   --seconds S       stop once S seconds of (simulated) real time have passed (S >= 0)
//   --speed X         multiplies the headless step (X > 0)
//   --seed N          seed of Random::Shared() (0..4294967295; default: from the clock, logged)
//   --save-dir DIR    folder of the save store
//   --print-save      print the save store and exit
//   --clock-start T   Unix seconds the fake wall clock starts at (default: real now)
//   --stats           log frame times, draw calls and heap allocations once a second
// Values follow their option as the next argument or after "=" ("--frames=10").
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct AppConfig {
    // The game's name, shown by --help and used as the window title. The game sets it
    // before parsing; the engine has no name of its own for it.
    std::string appName;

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
        std::string valueName = "VALUE";  // what --help shows after the option: "CODE", "FILE"
        // When set, a value it refuses stops the parse with an error that says the option
        // accepts `accepts` (e.g. "WxH with each side 64 to 16384, such as 540x960").
        bool (*check)(std::string_view value) = nullptr;
        std::string accepts;
    };
    std::vector<ExtraOption> extras;

    // The extra option's value, or `fallback` when it was not declared.
    const std::string& Extra(std::string_view name, const std::string& fallback = {}) const;
    bool ExtraGiven(std::string_view name) const;

    struct ParseResult {
        bool ok = false;      // false: do not run; exit with exitCode after printing message
        int exitCode = 0;     // 0 for --help, 2 for bad arguments
        std::string message;  // help text, or the error as one line ending in "; see --help"
    };
    // Parses argv into this config (extras declared beforehand are filled). Unknown options,
    // stray arguments, missing and bad values are errors naming the option and what it
    // accepts. A repeated option keeps its last value.
    ParseResult Parse(int argc, const char* const* argv);
    // The text --help prints: the usage line and one line per option.
    std::string HelpText(std::string_view program) const;
};

}  // namespace eng
