#include "engine/render/gles/GlesRenderer.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/log/Log.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Screenshot.h"
#include "engine/render/mesh/MeshBuilder.h"

namespace eng {
namespace {

// Renders into SDL's offscreen EGL surface, so these tests need no display server.
class GlesRendererTest : public ::testing::Test {
protected:
    static constexpr int kW = 160, kH = 240;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowOptions o;
        o.width = kW;
        o.height = kH;
        o.allowOffscreen = true;
        o.hidden = true;
        window_ = SdlWindow::Open(o);
        if (!window_) GTEST_SKIP() << "no GLES 3.0 context can be created on this machine";
        renderer_ = GlesRenderer::Create();
        ASSERT_TRUE(renderer_) << "a GLES context exists but the renderer did not start";
    }

    struct Pixel {
        int r, g, b;
    };
    Pixel At(int x, int y) const {  // image coordinates, y down
        const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    static int Luma(Pixel p) { return (p.r * 299 + p.g * 587 + p.b * 114) / 1000; }

    void Finish() {
        renderer_->EndFrame();
        ASSERT_TRUE(renderer_->ReadPixels(pixels_, width_, height_));
        ASSERT_EQ(width_, kW);
        ASSERT_EQ(height_, kH);
    }

    // A camera looking down at the origin from the front and above.
    CameraView Camera(Vector3 eye = {0, 6, 6}) const {
        CameraView c;
        c.view = glm::lookAt(eye, Vector3(0), Vector3(0, 1, 0));
        c.projection = glm::perspective(glm::radians(45.0f), float(kW) / kH, 0.1f, 50.0f);
        c.clearColor = Color::FromRgb(0x1E2235);
        return c;
    }

    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<GlesRenderer> renderer_;
    std::vector<uint8_t> pixels_;
    int width_ = 0, height_ = 0;
};

TEST_F(GlesRendererTest, BlobShadowDarkensTheFloorUnderIt) {
    MeshBuilder b;
    b.AddPlane({10, 10}, Color::FromRgb(0x8080C0));
    const MeshHandle floor = renderer_->CreateMesh(b.Take());
    renderer_->BeginFrame({kW, kH});
    renderer_->SetCamera(Camera({0, 8, 0.01f}));
    renderer_->SubmitMesh({floor});
    renderer_->SubmitBlobShadow({{0, 0, 0}, 1.0f, 0.8f});
    Finish();
    const int centre = Luma(At(kW / 2, kH / 2));
    const int away = Luma(At(10, 10));
    EXPECT_LT(centre, away * 0.5) << "centre " << centre << " floor " << away;
}

}  // namespace
}  // namespace eng
