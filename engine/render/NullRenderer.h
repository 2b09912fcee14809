#pragma once
#include "engine/render/Renderer.h"

namespace eng {

// The headless renderer: accepts every call and draws nothing. Resource creation hands out
// distinct non-null handles so code that checks for kNoMesh / kNoTexture behaves as with a
// GPU; submissions are ignored, so a frame costs nothing and allocates nothing.
class NullRenderer final : public Renderer {
public:
    MeshHandle CreateMesh(const MeshData& mesh) override;
    void DestroyMesh(MeshHandle) override {}
    TextureHandle CreateTexture(TextureFormat format, int width, int height, const uint8_t* pixels,
                                TextureFilter filter) override;
    bool UpdateTexture(TextureHandle texture, int x, int y, int width, int height,
                       const uint8_t* pixels, int rowLength = 0) override;
    void DestroyTexture(TextureHandle) override {}

    void BeginFrame(const Viewport&) override {}
    void SetCamera(const CameraView&) override {}
    void SubmitMesh(const MeshDraw&) override {}
    void SubmitBlobShadow(const BlobShadow&) override {}
    void SubmitBillboards(const EffectBatch&, std::span<const Billboard>) override {}
    void SubmitWorldQuads(const EffectBatch&, std::span<const WorldQuad>) override {}
    void BeginCanvas(const CanvasDesc&) override {}
    void SubmitQuads(std::span<const CanvasQuad>) override {}
    void EndCanvas() override {}
    void EndFrame() override {}
    RenderStats Stats() const override { return {}; }
    bool ReadPixels(std::vector<uint8_t>&, int& width, int& height) override {
        width = height = 0;
        return false;
    }

private:
    uint32_t nextHandle_ = 1;
};

}  // namespace eng
