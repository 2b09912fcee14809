#include "engine/platform/AppConfig.h"

#include <CLI/CLI.hpp>

namespace eng {

const std::string& AppConfig::Extra(std::string_view name, const std::string& fallback) const {
    for (const ExtraOption& e : extras)
        if (e.name == name) return e.value;
    return fallback;
}

bool AppConfig::ExtraGiven(std::string_view name) const {
    for (const ExtraOption& e : extras)
        if (e.name == name) return e.given;
    return false;
}

AppConfig::ParseResult AppConfig::Parse(int argc, const char* const* argv) {
    CLI::App cli{"Gravegrill"};
    cli.add_flag("--headless", headless, "Run without a window (fixed step, fake wall clock)");
    int64_t framesValue = 0;
    double secondsValue = 0;
    uint32_t seedValue = 0;
    double clockValue = 0;
    auto* framesOpt = cli.add_option("--frames", framesValue, "Stop after N frames")
                          ->check(CLI::NonNegativeNumber);
    auto* secondsOpt =
        cli.add_option("--seconds", secondsValue, "Stop after S seconds of (simulated) real time")
            ->check(CLI::NonNegativeNumber);
    cli.add_option("--speed", speed, "Multiplies the headless frame step")
        ->check(CLI::PositiveNumber);
    auto* seedOpt = cli.add_option("--seed", seedValue, "Seed of the random generator");
    cli.add_option("--save-dir", saveDir, "Folder of the save store");
    cli.add_flag("--print-save", printSave, "Print every stored key and exit");
    cli.add_flag("--stats", stats, "Log frame times, draw calls and heap allocations each second");
    auto* clockOpt = cli.add_option("--clock-start", clockValue,
                                    "Unix seconds the headless wall clock starts at");
    std::vector<CLI::Option*> extraOpts;
    for (ExtraOption& e : extras) {
        const std::string flag = "--" + e.name;
        if (e.isFlag)
            extraOpts.push_back(cli.add_flag(flag, e.help));
        else
            extraOpts.push_back(cli.add_option(flag, e.value, e.help));
    }
    ParseResult result;
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        result.message = cli.help();
        return result;
    } catch (const CLI::ParseError& e) {
        result.exitCode = 2;
        result.message = e.what();
        return result;
    }
    if (*framesOpt) frames = framesValue;
    if (*secondsOpt) seconds = secondsValue;
    if (*seedOpt) seed = seedValue;
    if (*clockOpt) clockStart = clockValue;
    for (size_t i = 0; i < extras.size(); ++i) {
        extras[i].given = static_cast<bool>(*extraOpts[i]);
        if (extras[i].isFlag && extras[i].given) extras[i].value = "1";
    }
    result.ok = true;
    return result;
}

}  // namespace eng
