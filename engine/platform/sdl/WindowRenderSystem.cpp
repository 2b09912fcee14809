/*
 * Draws one frame per Render phase: each registered source submits into the renderer between
 * BeginFrame and EndFrame, then the window presents the result and paces the loop. Sources submit
 * in the order they were added. A hidden window skips the drawing and only waits, unless a
 * screenshot is still due.
 */
#include "engine/platform/sdl/WindowRenderSystem.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/FrameStats.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/DrawSource.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"

namespace eng {

WindowRenderSystem::WindowRenderSystem(SdlWindow& window, Renderer& renderer, Options options)
    : window_(window), renderer_(renderer), options_(std::move(options)) {
    if (options_.screenshotFrame < 1) options_.screenshotFrame = 1;
    sources_.reserve(8);
}

void WindowRenderSystem::AddSource(DrawSource* source) {
    if (source && std::find(sources_.begin(), sources_.end(), source) == sources_.end())
        sources_.push_back(source);
}

void WindowRenderSystem::RemoveSource(DrawSource* source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void WindowRenderSystem::RunPhase(FramePhase phase) {
    if (phase != FramePhase::Render) return;
    const bool screenshotPending = !options_.screenshotPath.empty() && !screenshotWritten_;
    if (!window_.visible() && !screenshotPending) {
        window_.WaitForNextFrame(idle_);
        return;
    }
    const Viewport vp = window_.DrawableSize();
    renderer_.BeginFrame(vp);
    for (DrawSource* s : sources_) s->Submit(renderer_, vp);
    renderer_.EndFrame();
    ++framesDrawn_;
    if (FrameStats* stats = FrameStats::Current()) stats->AddDrawCalls(renderer_.Stats().drawCalls);
    // The count already includes this frame, so a setting of 3 fires as it goes from 2 to 3. The
    // flag is set before saving, so a save that fails is not tried again. The picture is taken
    // before Present because a buffer swap can leave the back buffer undefined.
    if (screenshotPending && framesDrawn_ >= options_.screenshotFrame) {
        screenshotWritten_ = true;
        const RenderStats st = renderer_.Stats();
        Log::Infof("Render: frame {}: {} draw calls, {} triangles", framesDrawn_, st.drawCalls,
                   st.triangles);
        SaveScreenshot(renderer_, options_.screenshotPath);
        if (App* app = App::Instance()) app->RequestQuit();
    }
    window_.Present();
    window_.WaitForNextFrame(idle_);
}

}  // namespace eng
