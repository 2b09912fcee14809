#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/FrameSystem.h"

namespace eng {

class DrawSource;
class Renderer;
class SdlWindow;

// The render phase of a windowed app: while the window is visible it draws one frame from
// the draw sources into the renderer, presents it, and paces the loop (vsync, or a lower
// rate while the app says nothing moves); while hidden or minimised it draws nothing and
// waits for events. With a screenshot requested it writes the PNG after the given frame
// and asks the app to quit (screenshots are taken even when the window is hidden, as
// offscreen runs are).
//     WindowRenderSystem render(platform->window(), *renderer, {"shot.png", 3});
//     render.AddSource(&sceneWalker);
//     app.AddSystem(FramePhase::Render, &render);
class WindowRenderSystem final : public FrameSystem {
public:
    struct Options {
        std::string screenshotPath;   // empty: none
        int64_t screenshotFrame = 1;  // 1-based frame whose picture is written
    };
    WindowRenderSystem(SdlWindow& window, Renderer& renderer, Options options);
    WindowRenderSystem(SdlWindow& window, Renderer& renderer)
        : WindowRenderSystem(window, renderer, Options{}) {}

    // Sources are not owned; adding one twice is ignored.
    void AddSource(DrawSource* source);
    void RemoveSource(DrawSource* source);
    // The app's hint that nothing moves: frames slow down to the window's idle rate.
    void SetIdle(bool idle) { idle_ = idle; }

    void RunPhase(FramePhase phase) override;

    int64_t FramesDrawn() const { return framesDrawn_; }
    bool ScreenshotWritten() const { return screenshotWritten_; }

private:
    SdlWindow& window_;
    Renderer& renderer_;
    Options options_;
    std::vector<DrawSource*> sources_;
    bool idle_ = false;
    bool screenshotWritten_ = false;
    int64_t framesDrawn_ = 0;
};

}  // namespace eng
