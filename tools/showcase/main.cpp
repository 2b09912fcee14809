// gg-showcase: draws one screen of engine features (meshes, ui, text) in a window, or
// offscreen, and optionally writes a screenshot. It uses the engine only.
#include <CLI/CLI.hpp>

#include <memory>
#include <string>

#include "MeshScene.h"
#include "TextScene.h"
#include "UiScene.h"
#include "engine/log/Log.h"
#include "engine/platform/PlatformEventQueue.h"
#include "engine/platform/WindowOptions.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Screenshot.h"
#include "engine/render/gles/GlesRenderer.h"

// Returns 1 if the window, renderer, scene or screenshot fails, and 0 after a normal end.
int main(int argc, char** argv) {
    CLI::App app{"Gravegrill engine showcase"};
    std::string scene = "meshes";
    std::string screenshot;
    std::string window = "540x960";
    int frames = 0;
    // A name added here also needs its own branch where the scene is created, otherwise content
    // stays null and loading is reported as failed.
    app.add_option("scene", scene, "meshes | ui | text")
        ->check(CLI::IsMember({"meshes", "ui", "text"}));
    app.add_option("--screenshot", screenshot, "write a PNG of the last frame and quit");
    app.add_option("--frames", frames, "frames to render before the screenshot (default 3)");
    app.add_option("--window", window, "window size WxH in points");
    // The macro returns from main by itself on a parse error or a help request.
    CLI11_PARSE(app, argc, argv);

    eng::WindowOptions options;
    options.title = "Gravegrill showcase: " + scene;
    if (const auto size = eng::ParseWindowSize(window)) {
        options.width = size->width;
        options.height = size->height;
    } else {
        eng::Log::Warningf("Showcase: window size '{}' is not WxH; using 540x960", window);
    }
    options.allowOffscreen = !screenshot.empty();
    // A screenshot run needs an end, so it gets three frames by default. Without a screenshot, a
    // count of zero or less runs until a quit or back event.
    if (!screenshot.empty() && frames <= 0) frames = 3;

    auto win = eng::SdlWindow::Open(options);
    if (!win) return 1;
    auto renderer = eng::GlesRenderer::Create();
    if (!renderer) return 1;

    // Declared after the window and renderer, so it is destroyed before them.
    std::unique_ptr<showcase::ShowcaseScene> content;
    if (scene == "meshes") content = std::make_unique<showcase::MeshScene>();
    if (scene == "text") content = std::make_unique<showcase::TextScene>();
    if (scene == "ui") content = std::make_unique<showcase::UiScene>();
    if (!content || !content->Load(*renderer)) {
        eng::Log::Errorf("Showcase: scene '{}' failed to load", scene);
        return 1;
    }

    eng::PlatformEventQueue events;
    bool running = true;
    for (int frame = 0; running; ++frame) {
        events.Clear();
        win->PollEvents(events);
        for (const eng::PlatformEvent& e : events.events())
            if (e.type == eng::PlatformEventType::Quit || e.type == eng::PlatformEventType::Back)
                running = false;
        // A hidden window is not drawn unless a screenshot is wanted, but the frame counter still
        // advances.
        if (win->visible() || !screenshot.empty()) {
            const eng::Viewport vp = win->DrawableSize();
            renderer->BeginFrame(vp);
            // Scene time comes from the frame number, so frame 30 is always 0.5 seconds and a
            // given frame draws at the same time in every run.
            content->Draw(*renderer, vp, frame / 60.0f);
            renderer->EndFrame();
            // Frames count from 0: with a limit of 3, the frame numbered 2 is the last.
            if (frames > 0 && frame + 1 >= frames) {
                const eng::RenderStats s = renderer->Stats();
                eng::Log::Infof("Showcase: {} frames, {} draw calls, {} triangles", frame + 1,
                                s.drawCalls, s.triangles);
                // Saved after EndFrame but before Present, since a buffer swap may leave the back
                // buffer undefined.
                if (!screenshot.empty() && !eng::SaveScreenshot(*renderer, screenshot)) return 1;
                running = false;
            }
            win->Present();
        }
        win->WaitForNextFrame(false);
    }
    return 0;
}
