/*
 * Fits an SdlWindow to the Platform interface. Events, size and vertical sync go through the
 * window, while the screen saver and the timer are SDL calls of their own. Open creates the window
 * first, so no platform object exists without one.
 */
#include "engine/platform/sdl/SdlPlatform.h"

#include <SDL.h>

#include "engine/camera/Screen.h"

namespace eng {

std::unique_ptr<SdlPlatform> SdlPlatform::Open(const WindowOptions& options) {
    auto window = SdlWindow::Open(options);
    if (!window) return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<SdlPlatform>(new SdlPlatform(std::move(window)));
}

SdlPlatform::SdlPlatform(std::unique_ptr<SdlWindow> window)
    : window_(std::move(window)), language_(SdlWindow::SystemLanguage()) {
    // Screen gets its size here, before the first poll, so code that asks early already finds the
    // real one.
    const Viewport v = window_->DrawableSize();
    Screen::SetSize(v.width, v.height);
}

void SdlPlatform::Poll(PlatformEventQueue& events) {
    window_->PollEvents(events);
}

void SdlPlatform::SetKeepScreenOn(bool keepOn) {
    if (keepOn)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void SdlPlatform::SetVSyncCount(int count) {
    window_->SetVsync(count > 0);
}

double SdlPlatform::MonotonicSeconds() {
    // Both counters become doubles before the division; dividing the integers would leave whole
    // seconds.
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

Vector2 SdlPlatform::screenSize() const {
    const Viewport v = window_->DrawableSize();
    return {static_cast<float>(v.width), static_cast<float>(v.height)};
}

}  // namespace eng
