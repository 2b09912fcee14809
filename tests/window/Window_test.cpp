// Runs against a real X server (ctest starts it under xvfb-run, see window.cmake): a window
// opens with a GLES context through EGL, draws, and receives mouse clicks as the platform's
// events. Without an X display the tests skip.
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/PlatformEventQueue.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/gles/GlesRenderer.h"

namespace eng {
namespace {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no X display; this test runs under xvfb-run";
        setenv("SDL_VIDEODRIVER", "x11", 1);  // never fall back to offscreen silently
        title_ = "gg-window-test-" + std::to_string(getpid());
        WindowOptions o;
        o.title = title_;
        window_ = SdlWindow::Open(o);
        ASSERT_TRUE(window_) << "an X display is set but no GLES window opens";
        ASSERT_FALSE(window_->offscreen());
    }

    // Pumps events for up to `ms` until `done` says enough.
    template <class F>
    void Pump(PlatformEventQueue& q, int ms, F done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            window_->PollEvents(q);
            if (done()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    std::string title_;
    std::unique_ptr<SdlWindow> window_;
};

TEST_F(WindowTest, OpensPortraitAndDrawsIntoTheWindow) {
    EXPECT_EQ(window_->WindowWidth(), 540);
    EXPECT_EQ(window_->WindowHeight(), 960);
    const Viewport vp = window_->DrawableSize();
    EXPECT_GE(vp.width, 540);
    EXPECT_GE(vp.height, 960);
    auto renderer = GlesRenderer::Create();
    ASSERT_TRUE(renderer);
    renderer->BeginFrame(vp);
    renderer->BeginCanvas(CanvasDesc::ScreenPixels(vp));
    const CanvasQuad q =
        CanvasQuad::FromRect({0, 0, vp.width * 0.5f, float(vp.height)}, Color(1, 0, 0));
    renderer->SubmitQuads({&q, 1});
    renderer->EndCanvas();
    renderer->EndFrame();
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->ReadPixels(px, w, h));
    EXPECT_GT(px[(h / 2 * w + 10) * 4], 240);     // left half red
    EXPECT_LT(px[(h / 2 * w + w - 10) * 4], 60);  // right half background
    window_->Present();
}

TEST_F(WindowTest, LeftClickArrivesAsMouseAndTouchZeroInPixelsFromTheBottom) {
    PlatformEventQueue q;
    Pump(q, 300, [] { return false; });  // let the window map
    q.Clear();
    const std::string cmd =
        "xdotool search --sync --name '" + title_ +
        "' windowfocus --sync mousemove --window %1 100 200 click 1 >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "xdotool failed: " << cmd;
    bool up = false;
    std::vector<PlatformEvent> seen;
    Pump(q, 2000, [&] {
        for (const PlatformEvent& e : q.events()) {
            seen.push_back(e);
            up |= e.type == PlatformEventType::TouchEnded;
        }
        q.Clear();
        return up;
    });
    bool mouseDown = false, touchDown = false;
    for (const PlatformEvent& e : seen) {
        if (e.type == PlatformEventType::MouseDown) {
            mouseDown = true;
            EXPECT_EQ(e.id, 0);
            EXPECT_NEAR(e.x, 100.5f, 1.0f);
            EXPECT_NEAR(e.y, 960 - 200.5f, 1.0f);  // same pixel, counted from the bottom
        }
        if (e.type == PlatformEventType::TouchBegan) {
            touchDown = true;
            EXPECT_EQ(e.id, 0);
        }
    }
    EXPECT_TRUE(mouseDown);
    EXPECT_TRUE(touchDown);
    EXPECT_TRUE(up);
}

TEST_F(WindowTest, SystemLanguageIsAPlatformCode) {
    const std::string code = SdlWindow::SystemLanguage();
    EXPECT_FALSE(code.empty());
    EXPECT_LE(code.size(), 7u);
}

}  // namespace
}  // namespace eng
