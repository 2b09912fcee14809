#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/gles/GlProgram.h"

namespace eng {

// The OpenGL ES 3.0 renderer. It draws a frame in passes: opaque lit meshes (instanced, one
// draw call per mesh and texture), blob shadows, particles and trails, world canvases back
// to front, then screen canvases in layer order. Every quad of a frame goes into one vertex
// buffer and consecutive quads that share texture and blending are one draw call, so an
// interface built from one sprite atlas and one glyph atlas costs a handful of calls.
// Multisampling (up to 4x) renders into an offscreen buffer that is resolved into the default
// framebuffer at EndFrame.
//
// Needs a current GLES 3.0 context for its whole life (Create fails and logs otherwise).
// GL errors are logged once per error code, never fatal.
class GlesRenderer final : public Renderer {
public:
    struct Options {
        int msaaSamples = 4;  // clamped to what the driver offers; 0 or 1 disables
    };
    static std::unique_ptr<GlesRenderer> Create(const Options& options);
    static std::unique_ptr<GlesRenderer> Create() { return Create(Options{}); }
    ~GlesRenderer() override;

    MeshHandle CreateMesh(const MeshData& mesh) override;
    void DestroyMesh(MeshHandle mesh) override;
    TextureHandle CreateTexture(TextureFormat format, int width, int height, const uint8_t* pixels,
                                TextureFilter filter = TextureFilter::Linear) override;
    bool UpdateTexture(TextureHandle texture, int x, int y, int width, int height,
                       const uint8_t* pixels, int rowLength = 0) override;
    void DestroyTexture(TextureHandle texture) override;

    void BeginFrame(const Viewport& viewport) override;
    void SetCamera(const CameraView& camera) override;
    void SubmitMesh(const MeshDraw& draw) override;
    void SubmitBlobShadow(const BlobShadow& shadow) override;
    void SubmitBillboards(const EffectBatch& batch, std::span<const Billboard> items) override;
    void SubmitWorldQuads(const EffectBatch& batch, std::span<const WorldQuad> items) override;
    void BeginCanvas(const CanvasDesc& canvas) override;
    void SubmitQuads(std::span<const CanvasQuad> quads) override;
    void EndCanvas() override;
    void EndFrame() override;
    RenderStats Stats() const override { return stats_; }
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
    // Waits until the GPU has finished every command given so far (timing runs: a software
    // driver draws on worker threads after EndFrame returns).
    void Finish();

    // Samples actually used by the offscreen target (0 when drawing straight to the window).
    int MsaaSamples() const { return msaaActive_ ? msaaSamples_ : 0; }
    // Number of texture uploads (creations and sub-rectangle updates) so far; tests use it to
    // prove atlases upload once rather than per frame.
    int TextureUploads() const { return textureUploads_; }

    // A vertex of the shared quad stream (positions already in world or clip space).
    struct QuadVertex {
        float x, y, z;
        float u, v;
        uint32_t color;  // straight alpha RGBA8
        float lx, ly;    // canvas-local position, tested against the clip rectangle
        float clip[4];   // xMin, yMin, xMax, yMax in canvas units
    };

    struct Box2 {
        float x0, y0, x1, y1;
    };

private:
    GlesRenderer() = default;
    bool Init(const Options& options);

    struct GpuMesh {
        uint32_t vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        bool alive = false;
    };
    struct GpuTexture {
        uint32_t id = 0;
        int width = 0, height = 0;
        TextureFormat format = TextureFormat::RGBA8;
        bool alive = false;
    };
    // One draw call of the quad stream.
    enum class Pass : uint8_t { World, Screen };
    struct QuadBatch {
        uint32_t firstQuad = 0, quadCount = 0;
        TextureHandle texture = kNoTexture;
        BlendMode blend = BlendMode::Alpha;
        Pass pass = Pass::World;
    };
    struct PendingEffect {
        EffectBatch batch;
        uint32_t first = 0, count = 0;
        bool billboard = false;
    };
    struct PendingCanvas {
        CanvasDesc desc;
        uint32_t firstQuad = 0, quadCount = 0;
        float sortKey = 0;  // distance to the camera (world) or submission index (screen)
    };
    struct Instance {
        float model[16];
        float normal[9];
        float color[4];
    };

    const GpuMesh* FindMesh(MeshHandle h) const;
    const GpuTexture* FindTexture(TextureHandle h) const;
    void EnsureTarget(int width, int height);
    void ReleaseTarget();
    void DrawMeshes();
    void BuildQuadStream();
    void AppendQuad(const Vector3 (&p)[4], Vector2 uvMin, Vector2 uvMax, uint32_t color,
                    const Vector2 (&local)[4], const float (&clip)[4], TextureHandle texture,
                    BlendMode blend, Pass pass);
    void StageScreenQuad(const Matrix4& transform, const Vector3 (&p)[4], const CanvasQuad& q,
                         const float (&clip)[4]);
    void FlushScreenQuads();
    void DrawQuadStream();
    void CheckErrors(const char* where);
    const uint8_t* Premultiplied(const uint8_t* pixels, size_t texels);

    GlProgram meshProgram_, quadProgram_;
    int uMeshViewProj_ = -1, uMeshLightDir_ = -1, uMeshLightColor_ = -1, uMeshSky_ = -1,
        uMeshGround_ = -1, uMeshTex_ = -1, uQuadMvp_ = -1, uQuadTex_ = -1, uQuadAdditive_ = -1;

    std::vector<GpuMesh> meshes_;
    std::vector<GpuTexture> textures_;
    std::vector<uint32_t> freeMeshes_, freeTextures_;
    TextureHandle whiteTexture_ = kNoTexture, blobTexture_ = kNoTexture;

    uint32_t quadVao_ = 0, quadVbo_ = 0, quadIbo_ = 0, instanceVbo_ = 0;
    size_t quadVboCapacity_ = 0, quadIboQuads_ = 0, instanceVboCapacity_ = 0;

    int msaaRequested_ = 4, msaaSamples_ = 0;
    bool msaaActive_ = false;
    uint32_t fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0;

    // Frame lists, reused from frame to frame.
    Viewport viewport_{};
    CameraView camera_{};
    Vector3 eye_{0.0f};
    bool hasCamera_ = false;
    bool inFrame_ = false;
    std::vector<MeshDraw> meshDraws_;
    std::vector<uint32_t> meshOrder_;
    std::vector<Instance> instances_;
    std::vector<BlobShadow> blobs_;
    std::vector<Billboard> billboards_;
    std::vector<WorldQuad> worldQuads_;
    std::vector<PendingEffect> effects_;
    std::vector<PendingCanvas> canvases_;
    std::vector<uint32_t> canvasOrder_;
    std::vector<CanvasQuad> canvasQuads_;
    int openCanvas_ = -1;
    std::vector<QuadVertex> quadVerts_;
    std::vector<QuadBatch> batches_;
    // Screen quads are staged, assigned to batches (possibly out of submission order where
    // nothing overlaps), then copied into the stream batch by batch.
    static constexpr uint32_t kEndOfList = 0xFFFFFFFFu;
    struct ScreenBatch {
        TextureHandle texture;
        Box2 bounds;
        uint32_t head, tail;
    };
    std::vector<QuadVertex> screenVerts_;
    std::vector<Box2> screenBoxes_;
    std::vector<uint32_t> screenNext_;
    std::vector<ScreenBatch> screenBatches_;
    std::vector<uint8_t> uploadScratch_;

    RenderStats stats_{};
    RenderStats counting_{};
    uint32_t loggedErrors_ = 0;
    bool loggedOutsideCanvas_ = false;
    int textureUploads_ = 0;
};

}  // namespace eng
