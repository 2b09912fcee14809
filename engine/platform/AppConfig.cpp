/*
 * Turns the command line into AppConfig fields through one table that both parsing and the help
 * text read, so a new engine option needs only a new row. Parse walks argv once, looks each name
 * up in the table and then in the declared extras, and hands the value to the row's apply function
 * or to the extra's check. Fields are written as their options are met, so a failed parse keeps
 * what earlier arguments set. Extras must be declared before Parse, which fills existing entries
 * and adds none.
 */
#include "engine/platform/AppConfig.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

#include <fmt/core.h>

namespace eng {
namespace {

// Whole text as a number of the given type, nothing before or after it.
template <class T>
bool ReadNumber(std::string_view text, T& out) {
    // The emptiness test has to come first, because front() on an empty view is undefined.
    if (text.empty() || text.front() == '+') return false;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, out);
    // Overflow comes back as an error code, while trailing text shows only in where reading
    // stopped: "12abc" reads 12 and leaves the pointer at 'a'.
    if (r.ec != std::errc() || r.ptr != end) return false;
    // from_chars also reads "inf" and "nan" as floating-point values, and both would get past a
    // test such as s < 0.
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
    return true;
}

// One engine option: its name without dashes, what --help shows, and how a value lands in
// the config. A flag has no `valueName`; its `apply` is called with an empty value.
// `apply` returns false for a value it refuses, and `accepts` then says what it takes.
struct EngineOption {
    const char* name;
    const char* valueName;
    const char* help;
    const char* accepts;
    bool (*apply)(AppConfig& config, std::string_view value);
};

constexpr EngineOption kEngineOptions[] = {
    {"headless", nullptr, "run without a window (fixed 1/60 s step, fake wall clock)", nullptr,
     [](AppConfig& c, std::string_view) {
         c.headless = true;
         return true;
     }},
    {"frames", "N", "stop after N frames", "a whole number of frames (0 or more)",
     [](AppConfig& c, std::string_view v) {
         int64_t n = 0;
         if (!ReadNumber(v, n) || n < 0) return false;
         c.frames = n;
         return true;
     }},
    {"seconds", "S", "stop after S seconds of (simulated) real time",
     "a number of seconds (0 or more)",
     [](AppConfig& c, std::string_view v) {
         double s = 0;
         if (!ReadNumber(v, s) || s < 0) return false;
         c.seconds = s;
         return true;
     }},
    {"speed", "X", "multiply the headless frame step by X", "a number greater than 0",
     [](AppConfig& c, std::string_view v) {
         double x = 0;
         if (!ReadNumber(v, x) || !(x > 0)) return false;
         c.speed = x;
         return true;
     }},
    {"seed", "N", "seed of the random generator (default: from the clock, logged)",
     "a whole number from 0 to 4294967295",
     [](AppConfig& c, std::string_view v) {
         uint32_t n = 0;
         // The type sets the range: 4294967296 overflows uint32_t, and from_chars takes no minus
         // sign for unsigned types, so "-1" is refused too.
         if (!ReadNumber(v, n)) return false;
         c.seed = n;
         return true;
     }},
    {"save-dir", "DIR", "folder of the save store", "a folder",
     [](AppConfig& c, std::string_view v) {
         if (v.empty()) return false;
         c.saveDir = std::string(v);
         return true;
     }},
    {"print-save", nullptr, "print every stored key and exit", nullptr,
     [](AppConfig& c, std::string_view) {
         c.printSave = true;
         return true;
     }},
    {"stats", nullptr, "log frame times, draw calls and heap allocations once a second", nullptr,
     [](AppConfig& c, std::string_view) {
         c.stats = true;
         return true;
     }},
    {"clock-start", "T", "Unix seconds the headless wall clock starts at (default: now)",
     "Unix seconds (a number)",
     [](AppConfig& c, std::string_view v) {
         double t = 0;
         if (!ReadNumber(v, t)) return false;
         c.clockStart = t;
         return true;
     }},
};

std::string BadArgument(std::string_view what) {
    return fmt::format("{}; see --help\n", what);
}

std::string BadValue(std::string_view name, std::string_view accepts, std::string_view got) {
    if (got.empty())
        return BadArgument(fmt::format("--{}: expected {}, got nothing", name, accepts));
    return BadArgument(fmt::format("--{}: expected {}, got '{}'", name, accepts, got));
}

// "/usr/bin/game" gives "game"; a name without a slash comes back whole.
std::string_view ProgramName(std::string_view argv0) {
    const size_t slash = argv0.find_last_of('/');
    return slash == std::string_view::npos ? argv0 : argv0.substr(slash + 1);
}

}  // namespace

// A declared option that was not on the command line still yields its default here; ExtraGiven
// tells the two cases apart.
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

std::string AppConfig::HelpText(std::string_view program) const {
    std::string out;
    if (!appName.empty()) out += appName + "\n";
    out += fmt::format("Usage: {} [options]\n\nOptions:\n", program.empty() ? "app" : program);
    auto line = [&out](std::string_view name, std::string_view valueName, std::string_view help) {
        std::string left = fmt::format("--{}", name);
        if (!valueName.empty()) left += fmt::format(" {}", valueName);
        // Pads the option to 22 columns; a longer one is not cut, it only pushes its help text to
        // the right.
        out += fmt::format("  {:<22} {}\n", left, help);
    };
    line("help", "", "show this help and exit");
    for (const EngineOption& o : kEngineOptions)
        line(o.name, o.valueName ? o.valueName : "", o.help);
    for (const ExtraOption& e : extras) line(e.name, e.isFlag ? "" : e.valueName, e.help);
    return out;
}

AppConfig::ParseResult AppConfig::Parse(int argc, const char* const* argv) {
    ParseResult result;
    auto fail = [&result](std::string message) {
        result.exitCode = 2;
        result.message = std::move(message);
        return result;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i] ? argv[i] : "";
        // Help ends the parse where it stands, with ok false and exit code 0. An error further
        // left is reported instead, and "-h" after an option that wants a value is taken as that
        // value.
        if (arg == "--help" || arg == "-h") {
            result.message = HelpText(ProgramName(argc > 0 && argv[0] ? argv[0] : ""));
            return result;
        }
        if (arg.size() < 3 || arg.substr(0, 2) != "--") {
            return fail(
                BadArgument(fmt::format("unexpected argument '{}' (options start with --)", arg)));
        }
        std::string_view name = arg.substr(2);
        std::optional<std::string_view> inlineValue;
        // Only the first '=' splits, so "--save-dir=a=b" gives "a=b". The optional keeps
        // "--frames=" (an empty value, refused) apart from "--frames", which may take the next
        // argument.
        if (const size_t eq = name.find('='); eq != std::string_view::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        const EngineOption* engine = nullptr;
        for (const EngineOption& o : kEngineOptions)
            if (name == o.name) engine = &o;
        ExtraOption* extra = nullptr;
        // An engine option hides an extra of the same name.
        for (ExtraOption& e : extras)
            if (!engine && name == e.name) extra = &e;
        if (!engine && !extra) {
            return fail(BadArgument(fmt::format("unknown option '--{}'", name)));
        }
        const bool isFlag = engine ? engine->valueName == nullptr : extra->isFlag;
        if (isFlag) {
            if (inlineValue) {
                return fail(
                    BadArgument(fmt::format("--{}: takes no value, got '{}'", name, *inlineValue)));
            }
            if (engine) {
                engine->apply(*this, {});
            } else {
                extra->given = true;
                extra->value = "1";
            }
            continue;
        }
        // The value is the text after "=", else the next argument unless that is an option.
        std::string_view value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < argc && argv[i + 1] &&
                   std::string_view(argv[i + 1]).substr(0, 2) != "--") {
            // Stepping i keeps the value from being parsed as an option itself. Only a leading
            // "--" prevents this, so "--frames -5" passes "-5" on and the error quotes it, while
            // "--frames --stats" leaves the value empty and the error says "got nothing".
            value = argv[++i];
        }
        if (engine) {
            if (!engine->apply(*this, value)) return fail(BadValue(name, engine->accepts, value));
            continue;
        }
        // A check also sees the empty value of a missing argument, so it decides whether that is
        // allowed; without a check, anything but empty text passes.
        const bool accepted = extra->check ? extra->check(value) : !value.empty();
        if (!accepted) {
            return fail(
                BadValue(name, extra->accepts.empty() ? extra->valueName : extra->accepts, value));
        }
        extra->value = std::string(value);
        extra->given = true;
    }
    result.ok = true;
    return result;
}

}  // namespace eng
