#pragma once
// The platform of headless runs and tests: no window, a fixed screen size, and a scripted
// event queue. Scripted events are delivered in the poll they are due in (0 = the next
// poll), in the order they were scripted. Positions are pixels from the lower-left corner.
//     platform.Tap({540, 960});           // down now, up one frame later
//     platform.Drag({540, 300}, {540, 900}, 10);
//     platform.Pinch({540, 960}, 200, 600, 10);   // two fingers spreading apart (zoom in)
//     platform.Focus(false); platform.Focus(true); platform.Quit();
#include <cstdint>
#include <vector>

#include "engine/platform/Platform.h"

namespace eng {

class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(Vector2 screen = {1080, 1920}) : screen_(screen) {}

    void Poll(PlatformEventQueue& events) override;
    double MonotonicSeconds() override { return 0; }
    bool fixedStep() const override { return true; }
    Vector2 screenSize() const override { return screen_; }
    std::string systemLanguage() const override { return language_; }

    void SetScreenSize(Vector2 size) { screen_ = size; }
    void SetSystemLanguage(std::string code) { language_ = std::move(code); }

    // Queues `e` for the poll `framesFromNow` polls ahead.
    void Enqueue(const PlatformEvent& e, int framesFromNow = 0);
    // Primary pointer press at `p` now and release one frame later, as touch 0 when
    // `asTouch`, else as the left mouse button.
    void Tap(Vector2 p, bool asTouch = false);
    // Press at `from`, move evenly to `to` over `frames` frames, release one frame later.
    void Drag(Vector2 from, Vector2 to, int frames, bool asTouch = false);
    // Two fingers (touches 0 and 1) either side of `center` on a horizontal line, pressed
    // `fromDistance` pixels apart now, moving evenly to `toDistance` apart over `frames`
    // frames, lifted one frame later.
    void Pinch(Vector2 center, float fromDistance, float toDistance, int frames);
    void Focus(bool focused, int framesFromNow = 0);
    void Quit(int framesFromNow = 0);
    bool pending() const { return !scripted_.empty(); }

private:
    struct Scripted {
        int64_t poll;
        PlatformEvent event;
    };
    Vector2 screen_;
    std::string language_ = "en";
    int64_t polls_ = 0;
    std::vector<Scripted> scripted_;
};

}  // namespace eng
