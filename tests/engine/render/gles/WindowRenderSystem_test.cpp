/*
 * Runs the window render system both through a whole application loop and by calling its phases
 * directly, with a source that paints a known picture. The first test goes from command line to
 * options, window, renderer and loop, then reads the written PNG back to prove that pixels
 * arrived. The second uses a hidden window, where drawing depends on a screenshot being due. The
 * last needs no window and checks how a bad size option falls back.
 */
#include "engine/platform/sdl/WindowRenderSystem.h"
#include "tests/engine/render/gles/OffscreenWindow.h"

#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/WindowOptions.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/DrawSource.h"
#include "engine/render/gles/GlesRenderer.h"

namespace eng {
namespace {

// Paints the left half red and counts its calls.
class HalfRed final : public DrawSource {
public:
    // On the 120 pixel wide window the quad covers x from 0 to 60 at full height. The quad is
    // passed as a view of one local, so it has to live until SubmitQuads returns.
    void Submit(Renderer& r, const Viewport& vp) override {
        ++calls;
        r.BeginCanvas(CanvasDesc::ScreenPixels(vp));
        const CanvasQuad q =
            CanvasQuad::FromRect({0, 0, vp.width * 0.5f, float(vp.height)}, Color(1, 0, 0));
        r.SubmitQuads({&q, 1});
        r.EndCanvas();
    }
    int calls = 0;
};

TEST(WindowRenderSystem, AppRunDrawsEveryFrameAndQuitsAfterTheScreenshotFrame) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    AppConfig config;
    // The options have to be declared before Parse, which otherwise would not know --window and
    // --screenshot.
    DeclareWindowOptions(config);
    const std::string path = std::string(GG_BINARY_DIR) + "/window_render_system_test.png";
    std::remove(path.c_str());
    const std::string shot = "--screenshot=" + path;
    const char* argv[] = {"app", "--window", "120x200", shot.c_str(), "--frames", "10"};
    ASSERT_TRUE(config.Parse(6, argv).ok);
    WindowOptions options = WindowOptionsFromConfig(config);
    EXPECT_EQ(options.width, 120);
    EXPECT_EQ(options.height, 200);
    EXPECT_TRUE(options.allowOffscreen);
    options.hidden = true;
    auto platform = SdlPlatform::Open(options);
    if (!platform) GTEST_SKIP() << "no GLES 3.0 context can be created on this machine";
    SdlWindow& window = platform->window();
    auto renderer = GlesRenderer::Create();
    ASSERT_TRUE(renderer);
    App app(config, std::move(platform));
    // The 3 is the frame whose picture is saved. It lies well below the ten frames allowed, so the
    // run length shows which limit ended it.
    WindowRenderSystem render(window, *renderer, {config.Extra("screenshot"), 3});
    HalfRed source;
    render.AddSource(&source);
    render.AddSource(&source);  // ignored
    app.AddSystem(FramePhase::Render, &render);
    EXPECT_EQ(app.Run(), 0);

    // Frame 3 wrote the picture and ended the run although --frames allowed ten.
    EXPECT_EQ(app.framesRun(), 3);
    EXPECT_EQ(source.calls, 3);
    EXPECT_TRUE(render.ScreenshotWritten());
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 120);
    EXPECT_EQ(h, 200);
    // Row 100, four bytes per pixel, first byte red: x = 10 gives index 48040 in the painted half,
    // x = 110 gives 48440 in the unpainted one.
    EXPECT_GT(px[(100 * w + 10) * 4], 240);     // left: red
    EXPECT_LT(px[(100 * w + w - 10) * 4], 60);  // right: the clear colour
    stbi_image_free(px);
    std::remove(path.c_str());
}

TEST(WindowRenderSystem, HiddenWindowDrawsNothingUntilAScreenshotIsDue) {
    auto window = test::OpenOffscreenWindow(64, 64);  // hidden, as when minimised
    if (!window) GTEST_SKIP() << "no GLES 3.0 context can be created on this machine";
    ASSERT_FALSE(window->visible());
    // Each render phase on a hidden window may wait, so the wait is cut to keep the loops below
    // short.
    window->hiddenWaitMs = 1;
    auto renderer = GlesRenderer::Create();
    ASSERT_TRUE(renderer);
    HalfRed source;
    WindowRenderSystem idle(*window, *renderer);
    idle.AddSource(&source);
    for (int i = 0; i < 5; ++i) idle.RunPhase(FramePhase::Render);
    EXPECT_EQ(idle.FramesDrawn(), 0);
    EXPECT_EQ(source.calls, 0);
    idle.RunPhase(FramePhase::Update);  // other phases are not the render phase
    EXPECT_EQ(source.calls, 0);
    // A screenshot run draws even so (offscreen windows are never shown).
    const std::string path = std::string(GG_BINARY_DIR) + "/window_render_hidden_test.png";
    WindowRenderSystem shot(*window, *renderer, {path, 2});
    shot.AddSource(&source);
    // Four phases are run for a picture due at frame 2, so the two extra ones show that drawing
    // ends once the file is written.
    for (int i = 0; i < 4; ++i) shot.RunPhase(FramePhase::Render);
    EXPECT_TRUE(shot.ScreenshotWritten());
    EXPECT_EQ(shot.FramesDrawn(), 2);  // then it stops: the window is still hidden
    std::remove(path.c_str());
}

TEST(WindowOptions, BadWindowSizeIsLoggedAndTheDefaultKept) {
    LogCapture log;
    AppConfig config;
    DeclareWindowOptions(config);
    // The parse refuses such a value; a config filled in by code can still hold one.
    config.extras[0].value = "huge";
    // Index 0 is the --window option, the first one declared, as the warning text checked below
    // confirms.
    config.extras[0].given = true;
    const WindowOptions o = WindowOptionsFromConfig(config);
    EXPECT_EQ(o.width, 540);
    EXPECT_EQ(o.height, 960);
    EXPECT_FALSE(o.allowOffscreen);
    EXPECT_EQ(log.Count(LogLevel::Warning, "--window 'huge'"), 1);
}

}  // namespace
}  // namespace eng
