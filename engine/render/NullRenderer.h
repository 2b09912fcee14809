#pragma once
#include "engine/core/SlotPool.h"
#include "engine/render/Renderer.h"

namespace eng {

// The headless renderer: accepts every call and draws nothing. Meshes and textures live in
// generation-checked slot pools as on a GPU backend, so handles are distinct and non-null,
// and one kept past its destroy is refused like any unknown handle. Stats count what was
// accepted: mesh instances with a live mesh (and their triangles), and quads (blob shadows,
// particles, trail quads, canvas quads inside a canvas); no draw calls. A frame allocates
// nothing.
class NullRenderer final : public Renderer {
public:
    MeshHandle CreateMesh(const MeshData& mesh) override;
    void DestroyMesh(MeshHandle mesh) override { meshes_.Destroy(mesh); }
    TextureHandle CreateTexture(TextureFormat format, int width, int height, const uint8_t* pixels,
                                TextureFilter filter) override;
    bool UpdateTexture(TextureHandle texture, int x, int y, int width, int height,
                       const uint8_t* pixels, int rowLength = 0) override;
    void DestroyTexture(TextureHandle texture) override { textures_.Destroy(texture); }

    void BeginFrame(const Viewport&) override;
    void SetCamera(const CameraView&) override {}
    void SubmitMesh(const MeshDraw& draw) override;
    void SubmitBlobShadow(const BlobShadow& shadow) override;
    void SubmitBillboards(const EffectBatch&, std::span<const Billboard> items) override;
    void SubmitWorldQuads(const EffectBatch&, std::span<const WorldQuad> items) override;
    void BeginCanvas(const CanvasDesc&) override { inCanvas_ = true; }
    void SubmitQuads(std::span<const CanvasQuad> quads) override;
    void EndCanvas() override { inCanvas_ = false; }
    void EndFrame() override;
    RenderStats Stats() const override { return stats_; }
    bool ReadPixels(std::vector<uint8_t>&, int& width, int& height) override {
        width = height = 0;
        return false;
    }

    // Live resources, for tests that check what was released.
    uint32_t meshCount() const { return meshes_.count(); }
    uint32_t textureCount() const { return textures_.count(); }

private:
    struct MeshSlot {
        uint32_t triangles = 0;
    };
    struct TextureSlot {
        int width = 0, height = 0;
    };
    SlotPool<MeshSlot> meshes_;
    SlotPool<TextureSlot> textures_;
    RenderStats counting_{};
    RenderStats stats_{};
    bool inCanvas_ = false;
};

}  // namespace eng
