// The headless renderer keeps meshes and textures in generation-checked slots: a handle kept
// past its destroy is refused, and never reaches what is created next in its slot.
#include "engine/render/NullRenderer.h"

#include <gtest/gtest.h>

#include "engine/core/SlotPool.h"
#include "engine/log/Log.h"
#include "engine/render/mesh/MeshBuilder.h"

namespace eng {
namespace {

// Draws the handle once in a frame of its own, so the result is 1 when the handle was accepted and
// 0 when it was refused. The count is read after EndFrame.
int MeshesDrawn(NullRenderer& r, MeshHandle h) {
    r.BeginFrame({10, 10});
    r.SubmitMesh({h});
    r.EndFrame();
    return r.Stats().meshes;
}

TEST(NullRenderer, DestroyedMeshHandleNeverDrawsTheNextMeshInItsSlot) {
    NullRenderer r;
    const MeshHandle box = r.CreateMesh(MeshBuilder::Primitive(PrimitiveKind::Box));
    ASSERT_NE(box, kNoMesh);
    EXPECT_EQ(MeshesDrawn(r, box), 1);
    r.DestroyMesh(box);
    const MeshHandle ball = r.CreateMesh(MeshBuilder::Primitive(PrimitiveKind::Sphere));
    // Index gives the slot part of a handle without its generation. If the slot were not reused,
    // the stale handle would point at an empty slot and the checks below would prove little.
    ASSERT_EQ(SlotPool<int>::Index(ball), SlotPool<int>::Index(box)) << "the slot is reused";
    EXPECT_NE(ball, box);
    EXPECT_EQ(MeshesDrawn(r, box), 0);
    EXPECT_EQ(MeshesDrawn(r, ball), 1);
    // A late destroy through the old handle leaves the new mesh alone.
    r.DestroyMesh(box);
    // Had the stale handle destroyed the ball, the count would be 0.
    EXPECT_EQ(r.meshCount(), 1u);
    EXPECT_EQ(MeshesDrawn(r, ball), 1);
    EXPECT_EQ(MeshesDrawn(r, kNoMesh), 0);
}

TEST(NullRenderer, DestroyedTextureHandleNeverUpdatesTheNextTextureInItsSlot) {
    NullRenderer r;
    const uint8_t px[16] = {};
    const TextureHandle a =
        r.CreateTexture(TextureFormat::R8, 4, 4, nullptr, TextureFilter::Linear);
    ASSERT_NE(a, kNoTexture);
    EXPECT_TRUE(r.UpdateTexture(a, 0, 0, 4, 4, px));
    r.DestroyTexture(a);
    const TextureHandle b =
        r.CreateTexture(TextureFormat::R8, 8, 8, nullptr, TextureFilter::Linear);
    EXPECT_NE(a, b);
    // The same rectangle fits both textures, so only the stale handle can cause the refusal.
    EXPECT_FALSE(r.UpdateTexture(a, 0, 0, 4, 4, px));
    EXPECT_TRUE(r.UpdateTexture(b, 0, 0, 4, 4, px));
    r.DestroyTexture(a);
    EXPECT_EQ(r.textureCount(), 1u);
}

TEST(NullRenderer, RefusesWhatAGpuBackendRefuses) {
    LogCapture log;
    NullRenderer r;
    EXPECT_EQ(r.CreateMesh(MeshData{}), kNoMesh);
    EXPECT_EQ(r.CreateTexture(TextureFormat::RGBA8, 0, 4, nullptr, TextureFilter::Linear),
              kNoTexture);
    // One warning for the empty mesh and one for the texture of width 0.
    EXPECT_EQ(log.Count(LogLevel::Warning, "Render:"), 2);
    const TextureHandle t =
        r.CreateTexture(TextureFormat::RGBA8, 4, 4, nullptr, TextureFilter::Linear);
    const uint8_t px[64] = {};
    struct Case {
        // A rowLength of 0 is accepted, but a nonzero one must not be shorter than the rectangle:
        // 2 for a width of 4 is refused. A rectangle must also lie inside the 4 x 4 texture; 4
        // wide from x = 2 would end at 6.
        int x, y, w, h, rowLength;
        bool ok;
    };
    const Case cases[] = {
        {0, 0, 4, 4, 0, true},   {2, 2, 2, 2, 4, true},  {2, 2, 4, 4, 0, false},
        {-1, 0, 1, 1, 0, false}, {0, 0, 0, 1, 0, false}, {0, 0, 4, 1, 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.UpdateTexture(t, c.x, c.y, c.w, c.h, px, c.rowLength), c.ok)
            << c.x << "," << c.y << " " << c.w << "x" << c.h;
    // The rectangle is valid here, so the null pixels alone are refused.
    EXPECT_FALSE(r.UpdateTexture(t, 0, 0, 1, 1, nullptr));
}

TEST(NullRenderer, CountsWhatWasAcceptedInTheLastFrame) {
    NullRenderer r;
    const MeshHandle box = r.CreateMesh(MeshBuilder::Primitive(PrimitiveKind::Box));
    const Billboard sparks[3] = {};
    const CanvasQuad q = CanvasQuad::FromRect({0, 0, 1, 1}, Color::White());
    r.BeginFrame({10, 10});
    r.SubmitMesh({box});
    r.SubmitMesh({box});
    // No mesh was created under this handle, so it adds to neither the mesh nor the triangle
    // count.
    r.SubmitMesh({12345});
    r.SubmitBlobShadow({{0, 0, 0}, 0.5f, 0.3f});
    r.SubmitBlobShadow({{0, 0, 0}, 0.0f, 0.3f});
    r.SubmitBillboards({}, sparks);
    r.SubmitQuads({&q, 1});  // outside a canvas: dropped
    r.BeginCanvas(CanvasDesc{});
    r.SubmitQuads({&q, 1});
    r.EndCanvas();
    r.EndFrame();
    EXPECT_EQ(r.Stats().meshes, 2);
    EXPECT_EQ(r.Stats().triangles, 24);  // a box is 12 triangles
    // One shadow, three billboards and the one quad inside the canvas. The second shadow, with 0.0
    // where the first has 0.5, is not counted.
    EXPECT_EQ(r.Stats().quads, 1 + 3 + 1);
    r.BeginFrame({10, 10});
    r.EndFrame();
    // The counts start again with each frame.
    EXPECT_EQ(r.Stats().meshes, 0);
}

}  // namespace
}  // namespace eng
