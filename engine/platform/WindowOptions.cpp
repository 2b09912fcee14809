/*
 * Declares the window's command-line options and turns their values into WindowOptions.
 * ParseWindowSize serves both the check on the option and the final conversion, so the two accept
 * the same sizes. The options are looked up by the names they were declared with, so a renamed
 * option must change in both functions.
 */
#include "engine/platform/WindowOptions.h"

#include <charconv>

#include "engine/log/Log.h"
#include "engine/platform/AppConfig.h"

namespace eng {

std::optional<WindowSize> ParseWindowSize(std::string_view text) {
    const size_t x = text.find_first_of("xX");
    // Besides a missing separator this refuses an empty side, as in "x960" or "540x".
    if (x == std::string_view::npos || x == 0 || x + 1 >= text.size()) return std::nullopt;
    auto parse = [](std::string_view s, int& out) {
        const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
        // The number must use up its whole side: "960px" stops at the "p" and is refused, as is
        // the second half of "540x960x2". Overflow sets r.ec, and since the tests run left to
        // right, the range is looked at only after a successful parse.
        return r.ec == std::errc() && r.ptr == s.data() + s.size() && out >= 64 && out <= 16384;
    };
    WindowSize size;
    if (!parse(text.substr(0, x), size.width) || !parse(text.substr(x + 1), size.height))
        return std::nullopt;
    return size;
}

void DeclareWindowOptions(AppConfig& config) {
    AppConfig::ExtraOption window;
    window.name = "window";
    window.help = "window size in points (default 540x960)";
    window.value = "540x960";
    window.valueName = "WxH";
    // The same parser decides here, so a value that passes this check also converts in
    // WindowOptionsFromConfig.
    window.check = [](std::string_view v) { return ParseWindowSize(v).has_value(); };
    window.accepts = "a size WxH (each side 64 to 16384), such as 540x960";
    config.extras.push_back(std::move(window));
    AppConfig::ExtraOption fullscreen;
    fullscreen.name = "fullscreen";
    fullscreen.help = "start in full screen (F11 toggles it)";
    // A flag takes no value, which is why it is read back with ExtraGiven and not Extra.
    fullscreen.isFlag = true;
    config.extras.push_back(std::move(fullscreen));
    AppConfig::ExtraOption shot;
    shot.name = "screenshot";
    shot.help = "write a PNG of frame N of --frames (default 3), then quit";
    shot.valueName = "FILE";
    shot.accepts = "a PNG file to write";
    config.extras.push_back(std::move(shot));
}

WindowOptions WindowOptionsFromConfig(const AppConfig& config) {
    WindowOptions o;
    o.title = config.appName;
    const std::string& size = config.Extra("window", "540x960");
    if (const auto s = ParseWindowSize(size)) {
        o.width = s->width;
        o.height = s->height;
    } else {
        // Nothing is assigned on this path, so o keeps the 540 by 960 its members start with.
        Log::Warningf("Window: --window '{}' is not WxH (64..16384 each); using 540x960", size);
    }
    o.fullscreen = config.ExtraGiven("fullscreen");
    // A named screenshot file is what permits running without a display; otherwise opening a
    // window there fails.
    o.allowOffscreen = !config.Extra("screenshot").empty();
    return o;
}

}  // namespace eng
