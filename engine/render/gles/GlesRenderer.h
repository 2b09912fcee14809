#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/SlotPool.h"
#include "engine/render/QuadBatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/gles/GlProgram.h"

namespace eng {

// The OpenGL ES 3.0 renderer. It draws a frame in passes: opaque lit meshes (instanced, one
// draw call per mesh and texture), blob shadows, particles and trails, world canvases back
// to front, then screen canvases in layer order. Every quad of a frame goes into one vertex
// buffer, cut into draw calls by the QuadBatcher (see there for the batching rules), so an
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

private:
    GlesRenderer() = default;
    bool Init(const Options& options);

    struct GpuMesh {
        uint32_t vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };
    struct GpuTexture {
        uint32_t id = 0;
        int width = 0, height = 0;
        TextureFormat format = TextureFormat::RGBA8;
    };
    // Lets the quad batcher see which textures are still alive.
    struct LiveTextures final : TextureCheck {
        const SlotPool<GpuTexture>* pool = nullptr;
        bool IsLive(TextureHandle h) const override { return pool->IsValid(h); }
    };
    struct Instance {
        float model[16];
        float normal[9];
        float color[4];
    };

    void EnsureTarget(int width, int height);
    void ReleaseTarget();
    void DrawMeshes();
    void DrawQuadStream();
    void CheckErrors(const char* where);
    const uint8_t* Premultiplied(const uint8_t* pixels, size_t texels);

    GlProgram meshProgram_, quadProgram_;
    int uMeshViewProj_ = -1, uMeshLightDir_ = -1, uMeshLightColor_ = -1, uMeshSky_ = -1,
        uMeshGround_ = -1, uMeshTex_ = -1, uQuadMvp_ = -1, uQuadTex_ = -1, uQuadAdditive_ = -1;

    // Handles are generation-checked: one kept past a destroy finds nothing, never the
    // mesh or texture created next in its slot.
    SlotPool<GpuMesh> meshes_;
    SlotPool<GpuTexture> textures_;
    LiveTextures liveTextures_;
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
    bool hasCamera_ = false;
    bool inFrame_ = false;
    std::vector<MeshDraw> meshDraws_;
    std::vector<uint32_t> meshOrder_;
    std::vector<Instance> instances_;
    QuadBatcher quads_;
    std::vector<uint8_t> uploadScratch_;

    RenderStats stats_{};
    RenderStats counting_{};
    uint32_t loggedErrors_ = 0;
    bool loggedOutsideCanvas_ = false;
    int textureUploads_ = 0;
};

}  // namespace eng
