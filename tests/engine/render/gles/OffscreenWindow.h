#pragma once
// The GL tests draw into a hidden window on SDL's offscreen driver, which gives a real GLES
// context through EGL without any display. Null when no context can be made on this machine;
// the caller skips then.
#include <cstdlib>
#include <memory>

#include "engine/platform/WindowOptions.h"
#include "engine/platform/sdl/SdlWindow.h"

namespace eng::test {

inline std::unique_ptr<SdlWindow> OpenOffscreenWindow(int width, int height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions o;
    o.width = width;
    o.height = height;
    o.allowOffscreen = true;
    o.hidden = true;
    return SdlWindow::Open(o);
}

}  // namespace eng::test
