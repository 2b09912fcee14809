#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/FramePacer.h"
#include "engine/platform/PlatformEventQueue.h"
#include "engine/platform/WindowOptions.h"
#include "engine/render/RenderTypes.h"

namespace eng {

// The desktop (and later phone) window on SDL2 with an OpenGL ES 3.0 context through EGL.
// It turns SDL's events into PlatformEvents (left mouse button also as touch 0, positions in
// framebuffer pixels from the lower-left; focus, hidden/shown, resize, back and quit in the
// same ordered stream), handles F11 full screen itself, keeps the screen
// saver off, and paces frames: vsync while things move, a lower rate when the app says it is
// idle, and no drawing while hidden or minimised. Without a display it can render offscreen
// (SDL's offscreen driver still gives a real EGL context), which screenshot runs use.
//
// One window per process; the GL context is current on the calling thread after Open.
class SdlWindow {
public:
    // Opens the window and its context; null (logged) when SDL or GLES 3.0 is unavailable.
    static std::unique_ptr<SdlWindow> Open(const WindowOptions& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // True when a window system is reachable (DISPLAY or WAYLAND_DISPLAY set, or an SDL video
    // driver chosen explicitly).
    static bool DisplayAvailable();
    // The first preferred system locale as a platform language code ("en", "zh-Hans", ...).
    static std::string SystemLanguage();

    // Moves every pending SDL event into `out` (appended, not cleared). Escape on the
    // desktop and the back button on phones arrive as Back.
    void PollEvents(PlatformEventQueue& out);
    // Presents the frame drawn since the last call.
    void Present();
    // Sleeps as needed before the next frame: while hidden until an event arrives (at most
    // `hiddenWaitMs`); otherwise until the next frame's deadline, 1/60 s (1/idleFps s while
    // idle) after the last one's, so the frame's own work counts (FramePacer.h). Vsync that
    // really waits for the display paces by itself; vsync that returns at once (a virtual X
    // server) is noticed and paced like none.
    void WaitForNextFrame(bool idle);
    // Whether the last wait left pacing to vsync.
    bool PacedByVsync() const { return pacer_.trustsVsync(); }

    bool visible() const { return visible_; }
    // True once when the framebuffer size changed since the last call.
    bool TakeResized() {
        const bool r = resized_;
        resized_ = false;
        return r;
    }
    bool offscreen() const { return offscreen_; }
    bool fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool on);
    // Framebuffer size in pixels (what the renderer draws into).
    Viewport DrawableSize() const;
    // Window size in points; differs from DrawableSize on high-DPI screens.
    int WindowWidth() const;
    int WindowHeight() const;
    bool vsyncActive() const { return vsync_; }
    // Turns vertical sync on or off (offscreen there is none); logs when the driver refuses.
    void SetVsync(bool on);

    int idleFps = 15;
    int hiddenWaitMs = 250;

private:
    SdlWindow() = default;
    void PixelPosition(int wx, int wy, float& x, float& y) const;
    int TouchSlot(int64_t finger, bool create);

    void* window_ = nullptr;   // SDL_Window*
    void* context_ = nullptr;  // SDL_GLContext
    bool visible_ = true;
    bool resized_ = false;
    bool offscreen_ = false;
    bool fullscreen_ = false;
    bool vsync_ = false;
    uint64_t lastPresent_ = 0;
    FramePacer pacer_;
    int64_t fingers_[10] = {};
    bool fingerUsed_[10] = {};
};

}  // namespace eng
