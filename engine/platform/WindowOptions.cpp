#include "engine/platform/WindowOptions.h"

#include <charconv>

#include "engine/log/Log.h"
#include "engine/platform/AppConfig.h"

namespace eng {

std::optional<WindowSize> ParseWindowSize(std::string_view text) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos || x == 0 || x + 1 >= text.size()) return std::nullopt;
    auto parse = [](std::string_view s, int& out) {
        const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
        return r.ec == std::errc() && r.ptr == s.data() + s.size() && out >= 64 && out <= 16384;
    };
    WindowSize size;
    if (!parse(text.substr(0, x), size.width) || !parse(text.substr(x + 1), size.height))
        return std::nullopt;
    return size;
}

void DeclareWindowOptions(AppConfig& config) {
    config.extras.push_back({"window", "window size WxH in points", false, "540x960", false});
    config.extras.push_back({"fullscreen", "start in full screen", true, "", false});
    config.extras.push_back(
        {"screenshot", "write a PNG of the last frame, then quit", false, "", false});
}

WindowOptions WindowOptionsFromConfig(const AppConfig& config) {
    WindowOptions o;
    const std::string& size = config.Extra("window", "540x960");
    if (const auto s = ParseWindowSize(size)) {
        o.width = s->width;
        o.height = s->height;
    } else {
        Log::Warningf("Window: --window '{}' is not WxH (64..16384 each); using 540x960", size);
    }
    o.fullscreen = config.ExtraGiven("fullscreen");
    o.allowOffscreen = !config.Extra("screenshot").empty();
    return o;
}

}  // namespace eng
