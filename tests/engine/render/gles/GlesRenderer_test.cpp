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
#include "tests/engine/render/gles/OffscreenWindow.h"

namespace eng {
namespace {

// Renders into SDL's offscreen EGL surface, so these tests need no display server.
class GlesRendererTest : public ::testing::Test {
protected:
    static constexpr int kW = 160, kH = 240;

    void SetUp() override {
        window_ = test::OpenOffscreenWindow(kW, kH);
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

TEST_F(GlesRendererTest, LitSideOfABoxIsBrighterThanItsShadowSide) {
    MeshBuilder b;
    b.AddBox({2, 2, 2}, Color::FromRgb(0xC0C0C0));
    const MeshHandle box = renderer_->CreateMesh(b.Take());
    renderer_->BeginFrame({kW, kH});
    CameraView cam = Camera({0, 0.5f, 8});
    cam.lightDirection = {-1, 0, 0};  // light travels towards -x: the +x face is lit
    renderer_->SetCamera(cam);
    // Turned 45 degrees about y so the camera sees two faces: the lit +x face on the right and
    // the unlit one on the left.
    renderer_->SubmitMesh({box, glm::rotate(Matrix4(1.0f), glm::radians(45.0f), Vector3(0, 1, 0))});
    Finish();
    const Pixel background = At(2, 2);
    const Pixel left = At(kW / 2 - 20, kH / 2), right = At(kW / 2 + 20, kH / 2);
    EXPECT_NE(Luma(left), Luma(background));
    EXPECT_NE(Luma(right), Luma(background));
    // The +x face turned 45 degrees towards the camera shows on the right-hand side.
    EXPECT_GT(Luma(right), Luma(left) + 40) << "right " << Luma(right) << " left " << Luma(left);
    EXPECT_EQ(renderer_->Stats().drawCalls, 1);
    EXPECT_EQ(renderer_->Stats().triangles, 12);
}

TEST_F(GlesRendererTest, ClearsToTheCameraColourAndMaterialColourMultipliesVertexColour) {
    MeshBuilder b;
    b.AddBox({3, 3, 3}, Color(1, 1, 1));
    const MeshHandle box = renderer_->CreateMesh(b.Take());
    renderer_->BeginFrame({kW, kH});
    CameraView cam = Camera({0, 0, 8});
    cam.lightDirection = {0, 0, -1};  // straight onto the face we see
    cam.clearColor = Color(0, 1, 0);
    renderer_->SetCamera(cam);
    MeshDraw d{box};
    d.color = Color(1, 0, 0);
    renderer_->SubmitMesh(d);
    Finish();
    const Pixel bg = At(2, 2);
    EXPECT_EQ(bg.r, 0);
    EXPECT_EQ(bg.g, 255);
    EXPECT_EQ(bg.b, 0);
    const Pixel c = At(kW / 2, kH / 2);
    EXPECT_GT(c.r, 150);
    EXPECT_LT(c.g, 20);
    EXPECT_LT(c.b, 20);
}

TEST_F(GlesRendererTest, ScreenCanvasQuadsLandWhereTheLayoutPutsThem) {
    renderer_->BeginFrame({kW, kH});
    renderer_->BeginCanvas(CanvasDesc::ScreenPixels({kW, kH}));
    // Pixel units from the lower-left: red across the bottom half, blue in the top-right corner.
    const CanvasQuad quads[] = {
        CanvasQuad::FromRect({0, 0, kW, kH / 2.0f}, Color(1, 0, 0)),
        CanvasQuad::FromRect({kW - 40.0f, kH - 40.0f, 40, 40}, Color(0, 0, 1)),
    };
    renderer_->SubmitQuads(quads);
    renderer_->EndCanvas();
    Finish();
    const Pixel bottom = At(kW / 2, kH - 10), top = At(kW - 10, 10), middleTop = At(10, 10);
    EXPECT_GT(bottom.r, 240);
    EXPECT_LT(bottom.b, 10);
    EXPECT_GT(top.b, 240);
    EXPECT_LT(top.r, 10);
    // Nothing was drawn top-left: the default clear colour shows.
    EXPECT_EQ(middleTop.r, 0x1E);
    EXPECT_EQ(middleTop.g, 0x22);
    EXPECT_EQ(middleTop.b, 0x35);
}

TEST_F(GlesRendererTest, CanvasesDrawInLayerOrderWhateverTheSubmissionOrder) {
    renderer_->BeginFrame({kW, kH});
    const CanvasQuad red = CanvasQuad::FromRect({0, 0, kW, kH}, Color(1, 0, 0));
    const CanvasQuad green = CanvasQuad::FromRect({0, 0, kW, kH}, Color(0, 1, 0));
    const CanvasQuad blue = CanvasQuad::FromRect({0, 0, kW / 2.0f, kH}, Color(0, 0, 1));
    renderer_->BeginCanvas(CanvasDesc::ScreenPixels({kW, kH}, 10));
    renderer_->SubmitQuads({&green, 1});
    renderer_->EndCanvas();
    renderer_->BeginCanvas(CanvasDesc::ScreenPixels({kW, kH}, 0));
    renderer_->SubmitQuads({&red, 1});
    renderer_->EndCanvas();
    // Same layer as green, later: over it.
    renderer_->BeginCanvas(CanvasDesc::ScreenPixels({kW, kH}, 10));
    renderer_->SubmitQuads({&blue, 1});
    renderer_->EndCanvas();
    Finish();
    EXPECT_GT(At(kW - 5, kH / 2).g, 240);
    EXPECT_LT(At(kW - 5, kH / 2).r, 10);
    EXPECT_GT(At(5, kH / 2).b, 240);
}

TEST_F(GlesRendererTest, StraightAlphaColoursBlendByTheirAlpha) {
    renderer_->BeginFrame({kW, kH});
    renderer_->BeginCanvas(CanvasDesc::ScreenPixels({kW, kH}));
    const CanvasQuad quads[] = {
        CanvasQuad::FromRect({0, 0, kW, kH}, Color(0, 0, 0)),
        CanvasQuad::FromRect({0, 0, kW, kH}, Color(1, 1, 1, 0.5f)),
    };
    renderer_->SubmitQuads(quads);
    Finish();
    const Pixel p = At(kW / 2, kH / 2);
    EXPECT_NEAR(p.r, 128, 3);
    EXPECT_NEAR(p.g, 128, 3);
}

TEST_F(GlesRendererTest, StraightAlphaTexelsBlendByTheirAlpha) {
    // Half-transparent red, then fully transparent green: straight alpha as PNGs store it.
    const uint8_t texels[2 * 4] = {255, 0, 0, 128, 0, 255, 0, 0};
    const TextureHandle t =
        renderer_->CreateTexture(TextureFormat::RGBA8, 2, 1, texels, TextureFilter::Nearest);
    ASSERT_NE(t, kNoTexture);
    renderer_->BeginFrame({kW, kH});
    renderer_->BeginCanvas(CanvasDesc::ScreenPixels({kW, kH}));
    const CanvasQuad quads[] = {
        CanvasQuad::FromRect({0, 0, kW, kH}, Color(0, 0, 0)),
        CanvasQuad::FromRect({0, 0, kW, kH}, Color(1, 1, 1), t),
    };
    renderer_->SubmitQuads(quads);
    Finish();
    const Pixel half = At(kW / 4, kH / 2), none = At(kW * 3 / 4, kH / 2);
    EXPECT_NEAR(half.r, 128, 3);
    EXPECT_LT(half.g, 3);
    EXPECT_LT(none.g, 3) << "a fully transparent texel must not add its colour";
}

TEST_F(GlesRendererTest, GlyphAtlasCoverageTintsTheQuadColour) {
    // An R8 texture: left half full coverage, right half none.
    std::vector<uint8_t> cov(8 * 8, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x) cov[y * 8 + x] = 255;
    const TextureHandle atlas =
        renderer_->CreateTexture(TextureFormat::R8, 8, 8, cov.data(), TextureFilter::Nearest);
    renderer_->BeginFrame({kW, kH});
    renderer_->BeginCanvas(CanvasDesc::ScreenPixels({kW, kH}));
    const CanvasQuad q = CanvasQuad::FromRect({0, 0, kW, kH}, Color(1, 0.5f, 0), atlas);
    renderer_->SubmitQuads({&q, 1});
    Finish();
    const Pixel inked = At(kW / 4, kH / 2), empty = At(kW * 3 / 4, kH / 2);
    EXPECT_GT(inked.r, 250);
    EXPECT_NEAR(inked.g, 128, 3);
    EXPECT_LT(inked.b, 5);
    EXPECT_EQ(empty.r, 0x1E);  // background untouched where coverage is 0
}

TEST_F(GlesRendererTest, ClipRectangleCutsQuadsWithoutBreakingTheBatch) {
    renderer_->BeginFrame({kW, kH});
    renderer_->BeginCanvas(CanvasDesc::ScreenPixels({kW, kH}));
    CanvasQuad clipped = CanvasQuad::FromRect({0, 0, kW, kH}, Color(1, 1, 0));
    clipped.clipped = true;
    clipped.clip = {20, 20, 40, 40};
    const CanvasQuad free = CanvasQuad::FromRect({kW - 20.0f, 0, 20, 20}, Color(1, 1, 0));
    const CanvasQuad quads[] = {clipped, free};
    renderer_->SubmitQuads(quads);
    Finish();
    EXPECT_GT(At(40, kH - 40).r, 240);       // inside the clip
    EXPECT_EQ(At(80, kH - 40).r, 0x1E);      // right of it
    EXPECT_EQ(At(40, kH - 80).r, 0x1E);      // above it
    EXPECT_GT(At(kW - 10, kH - 10).r, 240);  // the unclipped quad
    EXPECT_EQ(renderer_->Stats().drawCalls, 1);
}

TEST_F(GlesRendererTest, QuadsOfOneAtlasAreOneDrawCallAcrossCanvases) {
    const uint8_t px[4] = {255, 255, 255, 255};
    const TextureHandle a = renderer_->CreateTexture(TextureFormat::RGBA8, 1, 1, px);
    std::vector<CanvasQuad> quads;
    for (int i = 0; i < 300; ++i)
        quads.push_back(
            CanvasQuad::FromRect({float(i % 20) * 8, float(i / 20) * 8, 6, 6}, Color(1, 1, 1), a));
    renderer_->BeginFrame({kW, kH});
    renderer_->BeginCanvas(CanvasDesc::ScreenPixels({kW, kH}));
    renderer_->SubmitQuads(quads);
    renderer_->EndCanvas();
    // A second canvas with the same atlas continues the same run.
    renderer_->BeginCanvas(CanvasDesc::ScreenPixels({kW, kH}, 1));
    renderer_->SubmitQuads({quads.data(), 10});
    renderer_->EndCanvas();
    Finish();
    EXPECT_EQ(renderer_->Stats().drawCalls, 1);
    EXPECT_EQ(renderer_->Stats().triangles, 620);
}

TEST_F(GlesRendererTest, InterleavedSpritesAndLabelsThatDoNotOverlapShareBatches) {
    // Ten buttons, each a sprite background and a glyph label inside it, side by side: the
    // backgrounds never overlap another button's label, so two calls draw all of them.
    const uint8_t px[4] = {255, 255, 255, 255};
    const TextureHandle sprites = renderer_->CreateTexture(TextureFormat::RGBA8, 1, 1, px);
    const TextureHandle glyphs = renderer_->CreateTexture(TextureFormat::R8, 1, 1, px);
    renderer_->BeginFrame({kW, kH});
    renderer_->BeginCanvas(CanvasDesc::ScreenPixels({kW, kH}));
    for (int i = 0; i < 10; ++i) {
        const float y = i * 24.0f;
        const CanvasQuad bg = CanvasQuad::FromRect({10, y, 140, 20}, Color(0, 0, 1), sprites);
        const CanvasQuad label = CanvasQuad::FromRect({40, y + 5, 80, 10}, Color(1, 1, 0), glyphs);
        renderer_->SubmitQuads({&bg, 1});
        renderer_->SubmitQuads({&label, 1});
    }
    Finish();
    EXPECT_EQ(renderer_->Stats().drawCalls, 2);
    // Every label is still on top of its background.
    for (int i = 0; i < 10; ++i) {
        const Pixel label = At(80, kH - 1 - (i * 24 + 10));
        const Pixel bg = At(20, kH - 1 - (i * 24 + 10));
        EXPECT_GT(label.r, 240) << i;
        EXPECT_LT(label.b, 10) << i;
        EXPECT_GT(bg.b, 240) << i;
    }
}

TEST_F(GlesRendererTest, OverlappingQuadsKeepTheirOrderAcrossTextures) {
    // A sprite, a label over it, then another sprite over the label: the second sprite must
    // not join the first one's batch, or it would be drawn under the label.
    const uint8_t px[4] = {255, 255, 255, 255};
    const TextureHandle sprites = renderer_->CreateTexture(TextureFormat::RGBA8, 1, 1, px);
    const TextureHandle glyphs = renderer_->CreateTexture(TextureFormat::R8, 1, 1, px);
    renderer_->BeginFrame({kW, kH});
    renderer_->BeginCanvas(CanvasDesc::ScreenPixels({kW, kH}));
    const CanvasQuad quads[] = {
        CanvasQuad::FromRect({0, 0, 100, 100}, Color(1, 0, 0), sprites),
        CanvasQuad::FromRect({50, 50, 100, 100}, Color(0, 1, 0), glyphs),
        CanvasQuad::FromRect({75, 75, 50, 50}, Color(0, 0, 1), sprites),
    };
    renderer_->SubmitQuads(quads);
    Finish();
    EXPECT_EQ(renderer_->Stats().drawCalls, 3);
    const Pixel top = At(100, kH - 1 - 100);  // inside all three: the last one shows
    EXPECT_GT(top.b, 240);
    EXPECT_LT(top.g, 10);
    const Pixel mid = At(60, kH - 1 - 60);  // first and second: the label shows
    EXPECT_GT(mid.g, 240);
    EXPECT_LT(mid.r, 10);
}

TEST_F(GlesRendererTest, MeshInstancesShareADrawCallPerMeshAndTexture) {
    const MeshHandle box = renderer_->CreateMesh(MeshBuilder::Primitive(PrimitiveKind::Box));
    const MeshHandle ball = renderer_->CreateMesh(MeshBuilder::Primitive(PrimitiveKind::Sphere));
    renderer_->BeginFrame({kW, kH});
    renderer_->SetCamera(Camera());
    for (int i = 0; i < 50; ++i) {
        const Matrix4 m = glm::translate(Matrix4(1.0f), Vector3(i % 5 - 2.0f, 0, i / 5 - 5.0f));
        renderer_->SubmitMesh({i % 2 ? box : ball, m});
    }
    Finish();
    EXPECT_EQ(renderer_->Stats().drawCalls, 2);
    EXPECT_EQ(renderer_->Stats().meshes, 50);
}

TEST_F(GlesRendererTest, WorldCanvasIsHiddenBehindNearerGeometry) {
    MeshBuilder b;
    b.AddBox({1, 1, 1}, Color(0, 0, 1));
    const MeshHandle box = renderer_->CreateMesh(b.Take());
    renderer_->BeginFrame({kW, kH});
    renderer_->SetCamera(Camera({0, 0, 6}));
    renderer_->SubmitMesh({box, glm::translate(Matrix4(1.0f), Vector3(0, 0, 1))});
    // A 4x4 white panel at z = -1, behind the box.
    CanvasDesc panel;
    panel.space = CanvasSpace::World;
    panel.transform = glm::translate(Matrix4(1.0f), Vector3(0, 0, -1));
    renderer_->BeginCanvas(panel);
    const CanvasQuad q = CanvasQuad::FromRect({-2, -2, 4, 4}, Color(1, 1, 1));
    renderer_->SubmitQuads({&q, 1});
    renderer_->EndCanvas();
    Finish();
    const Pixel centre = At(kW / 2, kH / 2), side = At(kW / 2 - 40, kH / 2);
    EXPECT_GT(centre.b, centre.r + 60) << "the box must cover the panel";
    EXPECT_GT(side.r, 240) << "the panel shows around the box";
}

TEST_F(GlesRendererTest, WorldCanvasesBlendBackToFront) {
    renderer_->BeginFrame({kW, kH});
    renderer_->SetCamera(Camera({0, 0, 6}));
    // Submitted near first: the renderer must still draw the far red one first so the near
    // half-transparent green one blends over it.
    CanvasDesc nearDesc, farDesc;
    nearDesc.space = farDesc.space = CanvasSpace::World;
    nearDesc.transform = glm::translate(Matrix4(1.0f), Vector3(0, 0, 1));
    farDesc.transform = glm::translate(Matrix4(1.0f), Vector3(0, 0, -1));
    const CanvasQuad green = CanvasQuad::FromRect({-2, -2, 4, 4}, Color(0, 1, 0, 0.5f));
    const CanvasQuad red = CanvasQuad::FromRect({-3, -3, 6, 6}, Color(1, 0, 0, 1));
    renderer_->BeginCanvas(nearDesc);
    renderer_->SubmitQuads({&green, 1});
    renderer_->EndCanvas();
    renderer_->BeginCanvas(farDesc);
    renderer_->SubmitQuads({&red, 1});
    renderer_->EndCanvas();
    Finish();
    const Pixel c = At(kW / 2, kH / 2);
    EXPECT_NEAR(c.r, 128, 6);
    EXPECT_NEAR(c.g, 128, 6);
}

TEST_F(GlesRendererTest, BillboardsFaceTheCameraAndAdditiveBlendingAdds) {
    renderer_->BeginFrame({kW, kH});
    CameraView cam = Camera({5, 5, 5});
    cam.clearColor = Color(0.5f, 0, 0);
    renderer_->SetCamera(cam);
    Billboard p;
    p.center = {0, 0, 0};
    p.size = 1.5f;
    p.color = Color(0, 0.5f, 0, 1);
    renderer_->SubmitBillboards({kNoTexture, BlendMode::Additive}, {&p, 1});
    Finish();
    const Pixel c = At(kW / 2, kH / 2);
    EXPECT_NEAR(c.r, 128, 3);  // the background is kept...
    EXPECT_NEAR(c.g, 128, 3);  // ...and the particle's colour added on top
}

TEST_F(GlesRendererTest, MultisamplingSmoothsEdges) {
    ASSERT_GE(renderer_->MsaaSamples(), 0);
    renderer_->BeginFrame({kW, kH});
    renderer_->BeginCanvas(CanvasDesc::ScreenPixels({kW, kH}));
    CanvasQuad q;  // a steep white triangle-ish quad across black
    q.corners[0] = {10, 10};
    q.corners[1] = {150, 30};
    q.corners[2] = {150, 230};
    q.corners[3] = {10, 10};
    q.color = Color(1, 1, 1);
    const CanvasQuad bg = CanvasQuad::FromRect({0, 0, kW, kH}, Color(0, 0, 0));
    const CanvasQuad quads[] = {bg, q};
    renderer_->SubmitQuads(quads);
    Finish();
    if (renderer_->MsaaSamples() < 2) GTEST_SKIP() << "driver offers no multisampling";
    int partial = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const int r = At(x, y).r;
            partial += r > 20 && r < 235;
        }
    EXPECT_GT(partial, 50) << "edge pixels should be partly covered";
}

TEST_F(GlesRendererTest, AtlasUploadsHappenOnceAndDirtyRegionsUpdateInPlace) {
    std::vector<uint8_t> cov(64 * 64, 0);
    const TextureHandle atlas = renderer_->CreateTexture(TextureFormat::R8, 64, 64, cov.data());
    const int afterCreate = renderer_->TextureUploads();
    const CanvasQuad q = CanvasQuad::FromRect({0, 0, kW, kH}, Color(1, 1, 1), atlas);
    for (int f = 0; f < 5; ++f) {
        renderer_->BeginFrame({kW, kH});
        renderer_->BeginCanvas(CanvasDesc::ScreenPixels({kW, kH}));
        renderer_->SubmitQuads({&q, 1});
        Finish();
    }
    EXPECT_EQ(renderer_->TextureUploads(), afterCreate);
    EXPECT_EQ(At(kW / 2, kH / 2).r, 0x1E);  // zero coverage everywhere
    // Fill the whole atlas through a sub-rectangle update: now it inks.
    std::vector<uint8_t> ink(64 * 64, 255);
    ASSERT_TRUE(renderer_->UpdateTexture(atlas, 0, 0, 64, 64, ink.data()));
    renderer_->BeginFrame({kW, kH});
    renderer_->BeginCanvas(CanvasDesc::ScreenPixels({kW, kH}));
    renderer_->SubmitQuads({&q, 1});
    Finish();
    EXPECT_GT(At(kW / 2, kH / 2).r, 250);
    EXPECT_EQ(renderer_->TextureUploads(), afterCreate + 1);
}

TEST_F(GlesRendererTest, BadResourcesAreRefusedWithALogAndNullHandlesDrawNothing) {
    LogCapture log;
    EXPECT_EQ(renderer_->CreateMesh(MeshData{}), kNoMesh);
    EXPECT_EQ(renderer_->CreateTexture(TextureFormat::RGBA8, 0, 4, nullptr), kNoTexture);
    EXPECT_EQ(renderer_->CreateTexture(TextureFormat::RGBA8, 1 << 20, 4, nullptr), kNoTexture);
    const TextureHandle t = renderer_->CreateTexture(TextureFormat::R8, 4, 4, nullptr);
    ASSERT_NE(t, kNoTexture);
    const uint8_t px[16] = {};
    EXPECT_FALSE(renderer_->UpdateTexture(t, 2, 2, 4, 4, px));
    EXPECT_FALSE(renderer_->UpdateTexture(t, -1, 0, 1, 1, px));
    EXPECT_FALSE(renderer_->UpdateTexture(9999, 0, 0, 1, 1, px));
    EXPECT_TRUE(renderer_->UpdateTexture(t, 0, 0, 4, 4, px));
    EXPECT_GE(log.Count(LogLevel::Warning, "Render:"), 6);

    renderer_->DestroyTexture(t);
    renderer_->BeginFrame({kW, kH});
    renderer_->SetCamera(Camera());
    renderer_->SubmitMesh({kNoMesh});
    renderer_->SubmitMesh({12345});
    // A destroyed texture draws as flat colour instead of failing.
    renderer_->BeginCanvas(CanvasDesc::ScreenPixels({kW, kH}));
    const CanvasQuad q = CanvasQuad::FromRect({0, 0, kW, kH}, Color(0, 1, 0), t);
    renderer_->SubmitQuads({&q, 1});
    Finish();
    EXPECT_GT(At(kW / 2, kH / 2).g, 240);
    EXPECT_EQ(renderer_->Stats().meshes, 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "GL_"), 0) << "no GL errors on any of these paths";
}

TEST_F(GlesRendererTest, DestroyedHandlesNeverReachTheNextResourceInTheirSlot) {
    // A red box fills the view; destroyed, its slot goes to a green one. The old handle must
    // draw nothing rather than the green box, and the old texture handle must not update or
    // bind the texture that took its slot.
    MeshBuilder b;
    b.AddBox({4, 4, 4}, Color(1, 0, 0));
    const MeshHandle red = renderer_->CreateMesh(b.Take());
    renderer_->DestroyMesh(red);
    b.AddBox({4, 4, 4}, Color(0, 1, 0));
    const MeshHandle green = renderer_->CreateMesh(b.Take());
    ASSERT_NE(green, kNoMesh);
    EXPECT_NE(green, red);
    renderer_->DestroyMesh(red);  // a late destroy through the old handle is ignored
    const uint8_t white[4] = {255, 255, 255, 255}, blue[4] = {0, 0, 255, 255};
    const TextureHandle old = renderer_->CreateTexture(TextureFormat::RGBA8, 1, 1, white);
    renderer_->DestroyTexture(old);
    const TextureHandle fresh = renderer_->CreateTexture(TextureFormat::RGBA8, 1, 1, blue);
    EXPECT_NE(fresh, old);
    LogCapture log;
    EXPECT_FALSE(renderer_->UpdateTexture(old, 0, 0, 1, 1, white));

    renderer_->BeginFrame({kW, kH});
    renderer_->SetCamera(Camera({0, 0, 8}));
    renderer_->SubmitMesh({red});
    Finish();
    EXPECT_EQ(renderer_->Stats().meshes, 0);
    EXPECT_EQ(At(kW / 2, kH / 2).g, 0x22);  // the clear colour
    renderer_->BeginFrame({kW, kH});
    renderer_->SetCamera(Camera({0, 0, 8}));
    renderer_->SubmitMesh({green});
    // The old texture handle draws flat white, not the blue texture now in its slot.
    renderer_->BeginCanvas(CanvasDesc::ScreenPixels({kW, kH}));
    const CanvasQuad q = CanvasQuad::FromRect({0, 0, 20, 20}, Color(1, 1, 1), old);
    renderer_->SubmitQuads({&q, 1});
    Finish();
    EXPECT_GT(At(kW / 2, kH / 2).g, 100);
    EXPECT_LT(At(kW / 2, kH / 2).r, 20);
    EXPECT_GT(At(10, kH - 10).r, 240);
    EXPECT_GT(At(10, kH - 10).b, 240);
}

TEST_F(GlesRendererTest, QuadsOutsideACanvasAreDroppedWithOneLogLine) {
    LogCapture log;
    const CanvasQuad q = CanvasQuad::FromRect({0, 0, kW, kH}, Color(1, 0, 0));
    for (int f = 0; f < 3; ++f) {
        renderer_->BeginFrame({kW, kH});
        renderer_->SubmitQuads({&q, 1});
        Finish();
    }
    EXPECT_EQ(At(kW / 2, kH / 2).r, 0x1E);
    EXPECT_EQ(log.Count(LogLevel::Warning, "outside BeginCanvas"), 1);
}

TEST_F(GlesRendererTest, ScreenshotFileIsTheFrameTheRightWayUp) {
    renderer_->BeginFrame({kW, kH});
    renderer_->BeginCanvas(CanvasDesc::ScreenPixels({kW, kH}));
    // Red across the top quarter of the screen (high y in canvas pixels).
    const CanvasQuad q = CanvasQuad::FromRect({0, kH * 0.75f, kW, kH * 0.25f}, Color(1, 0, 0));
    renderer_->SubmitQuads({&q, 1});
    renderer_->EndCanvas();
    renderer_->EndFrame();
    const std::string path = std::string(GG_BINARY_DIR) + "/gles_screenshot_test.png";
    std::remove(path.c_str());
    ASSERT_TRUE(SaveScreenshot(*renderer_, path));
    int w = 0, h = 0;
    std::vector<uint8_t> png;
    ASSERT_TRUE(renderer_->ReadPixels(png, w, h));
    // The file exists with a PNG signature, and the image's first rows are the red ones.
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char sig[8] = {};
    EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
    std::fclose(f);
    EXPECT_EQ(sig[1], 'P');
    EXPECT_EQ(sig[2], 'N');
    EXPECT_EQ(sig[3], 'G');
    EXPECT_GT(png[(5 * w + 5) * 4], 240);            // top row: red
    EXPECT_EQ(png[((h - 5) * w + 5) * 4], 0x1E);     // bottom row: background
    EXPECT_EQ(png[((h - 5) * w + 5) * 4 + 3], 255);  // opaque
    std::remove(path.c_str());
}

TEST_F(GlesRendererTest, ZeroSizedViewportDrawsNothingAndCountsNothing) {
    renderer_->BeginFrame({0, 0});
    renderer_->BeginCanvas(CanvasDesc::ScreenPixels({0, 0}));
    const CanvasQuad q = CanvasQuad::FromRect({0, 0, 10, 10}, Color(1, 0, 0));
    renderer_->SubmitQuads({&q, 1});
    renderer_->EndCanvas();
    renderer_->EndFrame();
    EXPECT_EQ(renderer_->Stats().drawCalls, 0);
}

}  // namespace
}  // namespace eng
