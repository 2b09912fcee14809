#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// What a desktop window should look like when it opens. Sizes are window points (the
// framebuffer may be larger on high-DPI screens).
struct WindowOptions {
    std::string title = "Gravegrill";
    int width = 540;  // portrait phone shape by default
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

}  // namespace eng
