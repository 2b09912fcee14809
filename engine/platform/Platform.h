#pragma once
// The backend the app runs on: a window (engine/platform/sdl) or none (headless). Once per
// frame, in phase 1, the app asks it for this frame's events: input (pointer, touch, wheel)
// and application events (focus, quit, resize, back) in one ordered stream.
#include <string>

#include "engine/core/Math.h"
#include "engine/platform/PlatformEventQueue.h"

namespace eng {

class Platform {
public:
    virtual ~Platform() = default;

    // Appends this frame's events to `events` (already cleared), oldest first.
    virtual void Poll(PlatformEventQueue& events) = 0;
    // Monotonic seconds, for the real frame step of windowed runs.
    virtual double MonotonicSeconds() = 0;
    // True when frames are paced by the app's fixed step rather than by real time.
    virtual bool fixedStep() const = 0;
    // Drawable size in pixels.
    virtual Vector2 screenSize() const = 0;
    // The system language as a platform language code ("en", "zh-Hans", ...).
    virtual std::string systemLanguage() const = 0;

    // Device settings the game asks for at start-up; backends without them ignore them.
    // Keep the screen on while the game runs (true) or let the system's timeout apply.
    virtual void SetKeepScreenOn(bool /*keepOn*/) {}
    // Frames per display refresh to wait for (0: no vertical sync, 1: every refresh).
    virtual void SetVSyncCount(int /*count*/) {}
};

}  // namespace eng
