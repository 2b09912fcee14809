#pragma once
// The backend the app runs on: a window (engine/platform/sdl) or none (headless). Once per
// frame, in phase 1, the app asks it for this frame's input and application signals.
#include <string>

#include "engine/core/Math.h"
#include "engine/platform/InputQueue.h"

namespace eng {

// Application events of one poll, in the order they happened.
struct PlatformSignals {
    static constexpr int kMaxFocusChanges = 8;
    bool focusChanges[kMaxFocusChanges] = {};  // true: gained, false: lost
    int focusChangeCount = 0;
    bool quit = false;

    void Clear() {
        focusChangeCount = 0;
        quit = false;
    }
    // Drops changes beyond the capacity (a burst that large carries no extra meaning).
    void AddFocus(bool focused) {
        if (focusChangeCount < kMaxFocusChanges) focusChanges[focusChangeCount++] = focused;
    }
};

class Platform {
public:
    virtual ~Platform() = default;

    // Appends this frame's input to `input` (already cleared) and fills `signals`.
    virtual void Poll(InputQueue& input, PlatformSignals& signals) = 0;
    // Monotonic seconds, for the real frame step of windowed runs.
    virtual double MonotonicSeconds() = 0;
    // True when frames are paced by the app's fixed step rather than by real time.
    virtual bool fixedStep() const = 0;
    // Drawable size in pixels.
    virtual Vector2 screenSize() const = 0;
    // The system language as an IETF tag ("en-US", "zh-Hans", ...).
    virtual std::string systemLanguage() const = 0;

    // Device settings the game asks for at start-up; backends without them ignore them.
    // Keep the screen on while the game runs (true) or let the system's timeout apply.
    virtual void SetKeepScreenOn(bool /*keepOn*/) {}
    // Frames per display refresh to wait for (0: no vertical sync, 1: every refresh).
    virtual void SetVSyncCount(int /*count*/) {}
};

}  // namespace eng
