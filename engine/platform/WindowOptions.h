#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// What a desktop window should look like when it opens. Sizes are window points (the
// framebuffer may be larger on high-DPI screens).
struct WindowOptions {
    std::string title;  // the game's name (AppConfig::appName)
    int width = 540;    // portrait phone shape by default
    int height = 960;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    // With no display (no DISPLAY or WAYLAND_DISPLAY), render offscreen through EGL instead
    // of failing: what screenshot runs and tests want.
    bool allowOffscreen = false;
    bool hidden = false;  // create without showing (tests)
};

// Parses "WxH" (e.g. "540x960", also "540X960"); each side 64..16384. nullopt otherwise.
struct WindowSize {
    int width = 0, height = 0;
};
std::optional<WindowSize> ParseWindowSize(std::string_view text);

struct AppConfig;

// The window's command-line options, declared as the app's extra options:
//   --window WxH        window size in points (default 540x960); another value is refused
//                       by the parse
//   --fullscreen        start in full screen (F11 toggles)
//   --screenshot FILE   write a PNG of frame --frames N (default 3), then quit; renders
//                       offscreen when there is no display
void DeclareWindowOptions(AppConfig& config);
// The options of `config` and its app name as the title. A bad --window value that did not
// come through the parse is logged and the default kept.
WindowOptions WindowOptionsFromConfig(const AppConfig& config);

}  // namespace eng
