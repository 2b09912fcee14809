#pragma once
#include <memory>

#include "engine/platform/Platform.h"
#include "engine/platform/sdl/SdlWindow.h"

namespace eng {

// The app's platform on a desktop (and later phone) window: phase 1 polls the SDL window's
// events (input, focus, quit, resize, back); frames follow real time. Owns the window; the renderer
// and the render phase use window() for the drawable size, presenting and frame pacing.
class SdlPlatform final : public Platform {
public:
    // Opens the window (see SdlWindow::Open); null when that fails.
    static std::unique_ptr<SdlPlatform> Open(const WindowOptions& options);

    void Poll(PlatformEventQueue& events) override;
    double MonotonicSeconds() override;
    bool fixedStep() const override { return false; }
    Vector2 screenSize() const override;
    std::string systemLanguage() const override { return language_; }
    // The screen saver stays off while the window is open unless told otherwise.
    void SetKeepScreenOn(bool keepOn) override;
    // 0 turns vertical sync off, 1 or more on (SDL has no finer interval on most drivers).
    void SetVSyncCount(int count) override;

    SdlWindow& window() { return *window_; }

private:
    explicit SdlPlatform(std::unique_ptr<SdlWindow> window);
    std::unique_ptr<SdlWindow> window_;
    std::string language_;
};

}  // namespace eng
