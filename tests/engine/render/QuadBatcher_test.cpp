// The quad batcher without a GPU: which quads share a draw call, in which order the stream
// holds them, how clipping and missing textures are handled, and how many calls typical
// screens cost.
#include "engine/render/QuadBatcher.h"

#include <algorithm>
#include <set>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "tests/support/AllocationCounter.h"

namespace eng {
namespace {

constexpr TextureHandle kWhite = 1, kBlob = 2, kSprites = 3, kGlyphs = 4, kSmoke = 5;
constexpr int kW = 200, kH = 100;

class LiveSet final : public TextureCheck {
public:
    bool IsLive(TextureHandle t) const override { return live.count(t) != 0; }
    std::set<TextureHandle> live{kWhite, kBlob, kSprites, kGlyphs, kSmoke};
};

class QuadBatcherTest : public ::testing::Test {
protected:
    void SetUp() override { batcher.BeginFrame(); }
    void Build() { batcher.Build(textures, kWhite, kBlob); }
    // Screen quads in pixels on one canvas, in the given order.
    void Screen(std::initializer_list<CanvasQuad> quads, int layer = 0) {
        batcher.BeginCanvas(CanvasDesc::ScreenPixels({kW, kH}, layer));
        batcher.AddCanvasQuads({quads.begin(), quads.size()});
        batcher.EndCanvas();
    }
    static CanvasQuad Quad(float x, float y, float w, float h, TextureHandle t,
                           Color c = Color::White()) {
        return CanvasQuad::FromRect({x, y, w, h}, c, t);
    }
    // The red channel of each quad of the stream, in stream order (tests tag quads by it).
    std::vector<int> StreamTags() const {
        std::vector<int> tags;
        const auto v = batcher.vertices();
        for (size_t i = 0; i < v.size(); i += 4)
            tags.push_back(static_cast<int>(v[i].color & 0xFF));
        return tags;
    }
    static Color Tag(int n) { return Color(n / 255.0f, 0, 0, 1); }
    void SetCamera() {
        const Matrix4 view = glm::lookAt(Vector3(0, 5, 10), Vector3(0), Vector3(0, 1, 0));
        batcher.SetCamera(view, Vector3(0, 5, 10));
    }

    LiveSet textures;
    QuadBatcher batcher;
};

TEST_F(QuadBatcherTest, TypicalScreensCostTheseDrawCalls) {
    struct Case {
        const char* label;
        std::vector<CanvasQuad> quads;
        size_t batches;
    };
    std::vector<CanvasQuad> grid, stackedAlternating, buttons, flat;
    for (int i = 0; i < 300; ++i)
        grid.push_back(Quad(float(i % 20) * 10, float(i / 20) * 6, 8, 5, kSprites));
    for (int i = 0; i < 6; ++i)  // every quad covers the previous one: no reordering possible
        stackedAlternating.push_back(Quad(0, 0, 100, 100, i % 2 ? kGlyphs : kSprites));
    for (int i = 0; i < 10; ++i) {  // side-by-side buttons: background then label inside it
        buttons.push_back(Quad(i * 20.0f, 0, 18, 30, kSprites));
        buttons.push_back(Quad(i * 20.0f + 2, 10, 14, 8, kGlyphs));
    }
    flat.push_back(Quad(0, 0, 50, 50, kNoTexture));
    flat.push_back(Quad(10, 10, 50, 50, kWhite));
    flat.push_back(Quad(20, 20, 50, 50, 99));  // unknown texture: drawn flat, same batch
    const Case cases[] = {
        {"one atlas grid", grid, 1},
        {"stacked alternating atlases", stackedAlternating, 6},
        {"buttons with labels", buttons, 2},
        {"flat colour and missing textures", flat, 1},
        {"nothing", {}, 0},
    };
    for (const Case& c : cases) {
        batcher.BeginFrame();
        batcher.BeginCanvas(CanvasDesc::ScreenPixels({kW, kH}));
        batcher.AddCanvasQuads(c.quads);
        batcher.EndCanvas();
        Build();
        EXPECT_EQ(batcher.batches().size(), c.batches) << c.label;
        EXPECT_EQ(batcher.quadCount(), c.quads.size()) << c.label;
        uint32_t covered = 0;
        for (const QuadBatch& b : batcher.batches()) {
            EXPECT_EQ(b.firstQuad, covered) << c.label << ": batches tile the stream in order";
            covered += b.quadCount;
        }
        EXPECT_EQ(covered, batcher.quadCount()) << c.label;
    }
}

TEST_F(QuadBatcherTest, OverlappingQuadsKeepTheirOrderAcrossTextures) {
    // A sprite, a label over it, a sprite over the label, and a free sprite elsewhere.
    Screen({Quad(0, 0, 100, 100, kSprites, Tag(1)), Quad(50, 50, 100, 40, kGlyphs, Tag(2)),
            Quad(75, 60, 20, 20, kSprites, Tag(3)), Quad(160, 0, 20, 20, kSprites, Tag(4))});
    Build();
    // The third quad must not join the first batch (it would go under the label); the
    // fourth overlaps nothing and joins the first sprite batch.
    ASSERT_EQ(batcher.batches().size(), 3u);
    EXPECT_EQ(StreamTags(), (std::vector<int>{1, 4, 2, 3}));
    EXPECT_EQ(batcher.batches()[0].texture, kSprites);
    EXPECT_EQ(batcher.batches()[1].texture, kGlyphs);
    EXPECT_EQ(batcher.batches()[2].texture, kSprites);
}

TEST_F(QuadBatcherTest, OverlapDeepInsideALongBatchIsStillFound) {
    // A label far away, then forty sprites in a row (one long batch), then a label over the
    // 36th sprite alone: missing that overlap would let it join the first label's batch and
    // be drawn under the sprite.
    batcher.BeginCanvas(CanvasDesc::ScreenPixels({kW, kH}));
    const CanvasQuad first = Quad(0, 50, 4, 4, kGlyphs, Tag(5));
    batcher.AddCanvasQuads({&first, 1});
    for (int i = 0; i < 40; ++i) {
        const CanvasQuad q = Quad(i * 5.0f, 0, 4, 4, kSprites, Tag(1));
        batcher.AddCanvasQuads({&q, 1});
    }
    const CanvasQuad label = Quad(35 * 5.0f + 1, 1, 2, 2, kGlyphs, Tag(2));
    const CanvasQuad apart = Quad(100, 50, 4, 4, kSprites, Tag(4));
    batcher.AddCanvasQuads({&label, 1});
    batcher.AddCanvasQuads({&apart, 1});
    batcher.EndCanvas();
    Build();
    ASSERT_EQ(batcher.batches().size(), 3u);
    std::vector<int> expected{5};
    expected.insert(expected.end(), 40, 1);
    expected.push_back(4);
    expected.push_back(2);
    EXPECT_EQ(StreamTags(), expected);
}

TEST_F(QuadBatcherTest, QuadsThatOnlyShareAnEdgeDoNotCountAsOverlapping) {
    Screen({Quad(0, 0, 50, 50, kSprites, Tag(1)), Quad(50, 0, 50, 50, kGlyphs, Tag(2)),
            Quad(0, 50, 50, 50, kSprites, Tag(3))});
    Build();
    EXPECT_EQ(batcher.batches().size(), 2u);
    EXPECT_EQ(StreamTags(), (std::vector<int>{1, 3, 2}));
}

TEST_F(QuadBatcherTest, ClippingNeverSplitsABatchAndTravelsWithEachVertex) {
    CanvasQuad clipped = Quad(0, 0, 200, 100, kSprites, Tag(1));
    clipped.clipped = true;
    clipped.clip = {20, 10, 40, 30};
    Screen({clipped, Quad(150, 50, 10, 10, kSprites, Tag(2))});
    Build();
    ASSERT_EQ(batcher.batches().size(), 1u);
    const auto v = batcher.vertices();
    ASSERT_EQ(v.size(), 8u);
    EXPECT_FLOAT_EQ(v[0].clip[0], 20);
    EXPECT_FLOAT_EQ(v[0].clip[1], 10);
    EXPECT_FLOAT_EQ(v[0].clip[2], 60);
    EXPECT_FLOAT_EQ(v[0].clip[3], 40);
    // Canvas-local corners are what the clip is tested against, in canvas units.
    EXPECT_FLOAT_EQ(v[2].lx, 200);
    EXPECT_FLOAT_EQ(v[2].ly, 100);
    // The unclipped quad is never cut.
    EXPECT_LT(v[4].clip[0], -1e30f);
    EXPECT_GT(v[4].clip[2], 1e30f);
}

TEST_F(QuadBatcherTest, QuadClippedAwayIsDroppedAndOverlapCountsOnlyWhatShows) {
    CanvasQuad gone = Quad(0, 0, 50, 50, kGlyphs, Tag(1));
    gone.clipped = true;
    gone.clip = {100, 0, 50, 50};  // no common area with the quad
    // A label as wide as the screen but masked to its left part: only that part can cover
    // the sprite drawn after it on the right.
    CanvasQuad masked = Quad(0, 0, 200, 20, kGlyphs, Tag(2));
    masked.clipped = true;
    masked.clip = {0, 0, 60, 20};
    Screen({Quad(0, 0, 50, 20, kSprites, Tag(3)), gone, masked,
            Quad(120, 0, 50, 20, kSprites, Tag(4))});
    Build();
    EXPECT_EQ(batcher.quadCount(), 3u);
    EXPECT_EQ(batcher.batches().size(), 2u);
    EXPECT_EQ(StreamTags(), (std::vector<int>{3, 4, 2}));
}

TEST_F(QuadBatcherTest, ScreenCanvasesDrawByLayerThenSubmissionOrder) {
    Screen({Quad(0, 0, 100, 100, kSprites, Tag(1))}, 10);
    Screen({Quad(0, 0, 100, 100, kGlyphs, Tag(2))}, 0);
    Screen({Quad(0, 0, 100, 100, kSmoke, Tag(3))}, 10);
    Screen({Quad(0, 0, 100, 100, kSprites, Tag(4))}, -5);
    Build();
    EXPECT_EQ(StreamTags(), (std::vector<int>{4, 2, 1, 3}));
    // A later canvas sharing the atlas continues the run when nothing lies between.
    batcher.BeginFrame();
    Screen({Quad(0, 0, 10, 10, kSprites)}, 0);
    Screen({Quad(20, 0, 10, 10, kSprites)}, 1);
    Build();
    EXPECT_EQ(batcher.batches().size(), 1u);
}

TEST_F(QuadBatcherTest, ScreenPixelsBecomeClipSpaceWithUvsOnTheirCorners) {
    CanvasQuad q = CanvasQuad::FromRect({50, 25, 100, 50}, Color(1, 0, 0, 0.5f), kSprites,
                                        {0.25f, 0.5f}, {0.75f, 1.0f});
    Screen({q});
    Build();
    const auto v = batcher.vertices();
    ASSERT_EQ(v.size(), 4u);
    // (50, 25) of a 200x100 canvas is (-0.5, -0.5) in clip space; (150, 75) is (0.5, 0.5).
    EXPECT_FLOAT_EQ(v[0].x, -0.5f);
    EXPECT_FLOAT_EQ(v[0].y, -0.5f);
    EXPECT_FLOAT_EQ(v[2].x, 0.5f);
    EXPECT_FLOAT_EQ(v[2].y, 0.5f);
    const float uv[4][2] = {{0.25f, 0.5f}, {0.75f, 0.5f}, {0.75f, 1.0f}, {0.25f, 1.0f}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(v[k].u, uv[k][0]) << k;
        EXPECT_FLOAT_EQ(v[k].v, uv[k][1]) << k;
        EXPECT_EQ(v[k].color, 0x800000FFu) << k;  // straight alpha, bytes r g b a
    }
}

TEST_F(QuadBatcherTest, WorldQuadsKeepSubmissionOrderAndSplitOnTextureOrBlend) {
    SetCamera();
    batcher.AddBlobShadow({{0, 0, 0}, 0.5f, 0.4f});
    batcher.AddBlobShadow({{1, 0, 0}, 0.0f, 0.4f});  // no radius: nothing to draw
    batcher.AddBlobShadow({{2, 0, 0}, 0.5f, 0.4f});
    const Billboard sparks[2] = {{{0, 1, 0}, 0.2f}, {{0, 2, 0}, 0.2f}};
    batcher.AddBillboards({kSmoke, BlendMode::Additive}, sparks);
    batcher.AddBillboards({kSmoke, BlendMode::Alpha}, sparks);
    batcher.AddBillboards({kSmoke, BlendMode::Alpha}, sparks);  // continues the last run
    WorldQuad trail;
    for (auto& c : trail.corners) c = Vector3(0);
    batcher.AddWorldQuads({kNoTexture, BlendMode::Alpha}, {&trail, 1});
    Screen({Quad(0, 0, 10, 10, kNoTexture)});
    Build();
    struct Expect {
        TextureHandle texture;
        BlendMode blend;
        QuadPass pass;
        uint32_t quads;
    };
    const Expect expected[] = {
        {kBlob, BlendMode::Alpha, QuadPass::World, 2},
        {kSmoke, BlendMode::Additive, QuadPass::World, 2},
        {kSmoke, BlendMode::Alpha, QuadPass::World, 4},
        {kWhite, BlendMode::Alpha, QuadPass::World, 1},
        {kWhite, BlendMode::Alpha, QuadPass::Screen, 1},
    };
    const auto batches = batcher.batches();
    ASSERT_EQ(batches.size(), std::size(expected));
    for (size_t i = 0; i < batches.size(); ++i) {
        EXPECT_EQ(batches[i].texture, expected[i].texture) << i;
        EXPECT_EQ(batches[i].blend, expected[i].blend) << i;
        EXPECT_EQ(batches[i].pass, expected[i].pass) << i;
        EXPECT_EQ(batches[i].quadCount, expected[i].quads) << i;
    }
}

TEST_F(QuadBatcherTest, AdditiveEffectsOfManyEmittersShareOneBatchBeforeTheAlphaOnesInOrder) {
    // Eight grills, each with its fire (additive) and its smoke (alpha) emitted in turn, and
    // one flat-colour trail between them.
    SetCamera();
    for (int station = 0; station < 8; ++station) {
        const Billboard fire[1] = {{{float(station), 1, 0}, 0.1f}};
        const Billboard smoke[2] = {{{float(station), 2, 0}, 0.4f},
                                    {{float(station), 2.5f, 0}, 0.4f}};
        batcher.AddBillboards({kSmoke, BlendMode::Additive}, fire);
        batcher.AddBillboards({kSmoke, BlendMode::Alpha}, smoke);
        if (station == 3) {
            WorldQuad trail;
            for (auto& c : trail.corners) c = Vector3(0);
            batcher.AddWorldQuads({kNoTexture, BlendMode::Alpha}, {&trail, 1});
        }
    }
    Build();
    const auto batches = batcher.batches();
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_EQ(batches[0].blend, BlendMode::Additive);
    EXPECT_EQ(batches[0].quadCount, 8u);
    // The alpha-blended ones keep their order: smoke of grills 0-3, the trail, the rest.
    EXPECT_EQ(batches[1].blend, BlendMode::Alpha);
    EXPECT_EQ(batches[1].texture, kSmoke);
    EXPECT_EQ(batches[1].quadCount, 8u);
    EXPECT_EQ(batches[2].texture, kWhite);
    EXPECT_EQ(batches[2].quadCount, 1u);
    EXPECT_EQ(batches[3].texture, kSmoke);
    EXPECT_EQ(batches[3].quadCount, 8u);
    // Smoke of grill 4 comes right after the trail: its first quad is at x = 4.
    const auto v = batcher.vertices();
    const size_t first = static_cast<size_t>(batches[3].firstQuad) * 4;
    const float x = (v[first].x + v[first + 2].x) * 0.5f;
    EXPECT_NEAR(x, 4.0f, 1e-4f);
}

TEST_F(QuadBatcherTest, BillboardsFaceTheCamera) {
    const Matrix4 view = glm::lookAt(Vector3(0, 0, 10), Vector3(0), Vector3(0, 1, 0));
    batcher.SetCamera(view, Vector3(0, 0, 10));
    const Billboard b{{1, 2, 3}, 2.0f};
    batcher.AddBillboards({kSmoke}, {&b, 1});
    Build();
    const auto v = batcher.vertices();
    ASSERT_EQ(v.size(), 4u);
    // Looking down -z with y up: the square spans x 0..2 and y 1..3 in the plane z = 3.
    EXPECT_NEAR(v[0].x, 0, 1e-5);
    EXPECT_NEAR(v[0].y, 1, 1e-5);
    EXPECT_NEAR(v[2].x, 2, 1e-5);
    EXPECT_NEAR(v[2].y, 3, 1e-5);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(v[k].z, 3, 1e-5);
}

TEST_F(QuadBatcherTest, WorldCanvasesDrawFarthestFirstAndNeedACamera) {
    auto worldCanvas = [&](float z, int tag) {
        CanvasDesc d;
        d.space = CanvasSpace::World;
        d.transform = glm::translate(Matrix4(1.0f), Vector3(0, 0, z));
        batcher.BeginCanvas(d);
        const CanvasQuad q = Quad(0, 0, 1, 1, kSprites, Tag(tag));
        batcher.AddCanvasQuads({&q, 1});
        batcher.EndCanvas();
    };
    worldCanvas(5, 1);   // 5 from the eye at z = 10
    worldCanvas(-5, 2);  // 15 from it
    worldCanvas(0, 3);   // 10 from it
    Build();
    EXPECT_EQ(batcher.quadCount(), 0u) << "no camera: world canvases are not drawn";
    batcher.BeginFrame();
    batcher.SetCamera(glm::lookAt(Vector3(0, 0, 10), Vector3(0), Vector3(0, 1, 0)),
                      Vector3(0, 0, 10));
    worldCanvas(5, 1);
    worldCanvas(-5, 2);
    worldCanvas(0, 3);
    Build();
    EXPECT_EQ(StreamTags(), (std::vector<int>{2, 3, 1}));
    ASSERT_EQ(batcher.batches().size(), 1u);
    EXPECT_EQ(batcher.batches()[0].pass, QuadPass::World);
}

TEST_F(QuadBatcherTest, QuadsOutsideACanvasAreRefused) {
    const CanvasQuad q = Quad(0, 0, 10, 10, kSprites);
    EXPECT_FALSE(batcher.AddCanvasQuads({&q, 1}));
    batcher.BeginCanvas(CanvasDesc::ScreenPixels({kW, kH}));
    EXPECT_TRUE(batcher.AddCanvasQuads({&q, 1}));
    Build();  // an open canvas is closed by the build
    EXPECT_EQ(batcher.quadCount(), 1u);
    EXPECT_FALSE(batcher.canvasOpen());
}

TEST_F(QuadBatcherTest, DestroyedTextureDrawsWithTheFallback) {
    Screen({Quad(0, 0, 10, 10, kGlyphs)});
    textures.live.erase(kGlyphs);
    Build();
    ASSERT_EQ(batcher.batches().size(), 1u);
    EXPECT_EQ(batcher.batches()[0].texture, kWhite);
}

TEST_F(QuadBatcherTest, SteadyFramesAllocateNothing) {
    std::vector<CanvasQuad> ui;
    for (int i = 0; i < 500; ++i)
        ui.push_back(Quad(float(i % 25) * 8, float(i / 25) * 5, 6, 4, i % 3 ? kSprites : kGlyphs));
    const Billboard b{{0, 1, 0}, 0.2f};
    auto frame = [&] {
        batcher.BeginFrame();
        SetCamera();
        batcher.AddBlobShadow({{0, 0, 0}, 0.5f, 0.4f});
        batcher.AddBillboards({kSmoke}, {&b, 1});
        batcher.BeginCanvas(CanvasDesc::ScreenPixels({kW, kH}));
        batcher.AddCanvasQuads(ui);
        batcher.EndCanvas();
        Build();
    };
    for (int i = 0; i < 3; ++i) frame();
    gg::test::AllocationScope allocations;
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(allocations.count(), 0);
}

}  // namespace
}  // namespace eng
