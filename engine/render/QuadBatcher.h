#pragma once
// The quad side of a frame, without a GPU: blob shadows, particles, trails and canvas quads
// are collected as submitted, then turned into one vertex stream cut into draw batches. A
// backend only uploads vertices() and draws batches() in order, each with its texture,
// blending and pass (world: depth-tested under the camera; screen: on top, clip space).
//
// Batching rules:
//  - World quads: shadows, then the additive effects, then the alpha-blended effects, each
//    kind in submission order, then world canvases farthest first; consecutive quads of one
//    texture, blend and pass share a batch.
//  - Screen canvases are drawn by layer, ties in submission order. Their quads may leave
//    submission order where nothing overlaps: a quad joins the earliest batch of its texture
//    that no later batch's quads overlap it from, so interleaved sprites and labels of
//    separate widgets cost two batches instead of one per widget.
//  - Clipping (RectMask2D) is per vertex (the clip rectangle travels with each quad), so it
//    never splits a batch; a screen quad clipped away entirely is dropped.
//  - kNoTexture and textures the check reports dead draw with the fallback (white) texture.
// Lists are reused from frame to frame: a steady frame allocates nothing.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/RenderTypes.h"

namespace eng {

// A vertex of the shared quad stream (positions already in world or clip space).
struct QuadVertex {
    float x, y, z;
    float u, v;
    uint32_t color;  // straight alpha RGBA8
    float lx, ly;    // canvas-local position, tested against the clip rectangle
    float clip[4];   // xMin, yMin, xMax, yMax in canvas units
};

enum class QuadPass : uint8_t { World, Screen };

// One draw call: quads firstQuad .. firstQuad + quadCount - 1 of the stream.
struct QuadBatch {
    uint32_t firstQuad = 0, quadCount = 0;
    TextureHandle texture = kNoTexture;
    BlendMode blend = BlendMode::Alpha;
    QuadPass pass = QuadPass::World;
};

// Tells the batcher which texture handles still name a texture.
class TextureCheck {
public:
    virtual ~TextureCheck() = default;
    virtual bool IsLive(TextureHandle texture) const = 0;
};

class QuadBatcher {
public:
    QuadBatcher();

    // Forgets the last frame's submissions (the built stream stays readable until Build).
    void BeginFrame();
    // The world camera; without one, shadows, effects and world canvases are not built.
    void SetCamera(const Matrix4& view, const Vector3& eye);
    void AddBlobShadow(const BlobShadow& shadow);
    void AddBillboards(const EffectBatch& batch, std::span<const Billboard> items);
    void AddWorldQuads(const EffectBatch& batch, std::span<const WorldQuad> items);
    void BeginCanvas(const CanvasDesc& canvas);
    // Adds to the open canvas; returns false (adding nothing) when no canvas is open.
    bool AddCanvasQuads(std::span<const CanvasQuad> quads);
    void EndCanvas();
    bool canvasOpen() const { return openCanvas_ >= 0; }

    // Builds the stream. `fallback` replaces missing textures, `blob` is the shadow's
    // coverage texture.
    void Build(const TextureCheck& textures, TextureHandle fallback, TextureHandle blob);
    std::span<const QuadVertex> vertices() const { return verts_; }
    std::span<const QuadBatch> batches() const { return batches_; }
    uint32_t quadCount() const { return static_cast<uint32_t>(verts_.size() / 4); }

    struct Box2 {
        float x0, y0, x1, y1;
    };

private:
    struct PendingEffect {
        EffectBatch batch;
        uint32_t first = 0, count = 0;
        bool billboard = false;
    };
    struct PendingCanvas {
        CanvasDesc desc;
        uint32_t firstQuad = 0, quadCount = 0;
        float sortKey = 0;  // distance to the camera (world canvases)
    };
    // A batch of staged screen quads: a linked list through screenNext_, cut into chunks of
    // consecutive quads with their own bounds, so an overlap search skips whole chunks.
    struct ScreenBatch {
        TextureHandle texture;
        Box2 bounds;
        uint32_t head, tail;
        uint32_t firstChunk, lastChunk;
    };
    struct Chunk {
        Box2 bounds;
        uint32_t head, count, next;
    };
    static constexpr uint32_t kEndOfList = 0xFFFFFFFFu;
    static constexpr uint32_t kChunkQuads = 16;

    TextureHandle Resolve(TextureHandle texture) const;
    void AppendWorldQuad(const Vector3 (&p)[4], Vector2 uvMin, Vector2 uvMax, uint32_t color,
                         const Vector2 (&local)[4], const float (&clip)[4], TextureHandle texture,
                         BlendMode blend);
    void BuildWorldEffects(TextureHandle blob);
    void AppendEffect(const PendingEffect& e, const Vector3& right, const Vector3& up);
    void SortCanvases();
    void StageScreenQuad(const Matrix4& transform, const Vector3 (&p)[4], const CanvasQuad& q,
                         const float (&clip)[4]);
    void FlushScreenQuads();
    bool OverlapsAnyQuadOf(const ScreenBatch& batch, const Box2& box) const;

    // Set by Build for the duration of the build.
    const TextureCheck* textures_ = nullptr;
    TextureHandle fallback_ = kNoTexture;

    Matrix4 view_{1.0f};
    Vector3 eye_{0.0f};
    bool hasCamera_ = false;
    std::vector<BlobShadow> blobs_;
    std::vector<Billboard> billboards_;
    std::vector<WorldQuad> worldQuads_;
    std::vector<PendingEffect> effects_;
    std::vector<PendingCanvas> canvases_;
    std::vector<uint32_t> canvasOrder_;
    std::vector<CanvasQuad> canvasQuads_;
    int openCanvas_ = -1;

    std::vector<QuadVertex> verts_;
    std::vector<QuadBatch> batches_;
    // Screen quads are staged, assigned to batches, then copied into the stream batch by batch.
    std::vector<QuadVertex> screenVerts_;
    std::vector<Box2> screenBoxes_;
    std::vector<uint32_t> screenNext_;
    std::vector<ScreenBatch> screenBatches_;
    std::vector<Chunk> chunks_;
};

}  // namespace eng
