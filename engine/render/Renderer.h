#pragma once
// The drawing interface the engine talks to. A frame is a set of draw lists submitted
// between BeginFrame and EndFrame: the world camera, lit meshes, blob shadows, particles and
// trails, then canvases (world canvases sorted back to front, screen canvases in layer
// order). Backends copy what is submitted into buffers they reuse, so callers may pass
// temporaries, and a steady-state frame allocates nothing.
//
// Resources (meshes, textures) are created once and live until destroyed or until the
// renderer goes away. Failures never throw: creation returns the null handle and logs,
// submission of a null or unknown handle is skipped (a missing texture draws untextured).
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/RenderTypes.h"

namespace eng {

struct MeshData;

class Renderer {
public:
    virtual ~Renderer() = default;

    // --- Resources -------------------------------------------------------------------
    // Uploads a mesh; returns kNoMesh (and logs) for an empty or malformed mesh.
    virtual MeshHandle CreateMesh(const MeshData& mesh) = 0;
    virtual void DestroyMesh(MeshHandle mesh) = 0;
    // `pixels` holds width*height texels of `format`, rows bottom-up or top-down as the
    // caller's UVs expect (the renderer does not flip); null allocates an uninitialised
    // (zeroed) texture to fill with UpdateTexture. Returns kNoTexture for bad sizes.
    virtual TextureHandle CreateTexture(TextureFormat format, int width, int height,
                                        const uint8_t* pixels,
                                        TextureFilter filter = TextureFilter::Linear) = 0;
    // Replaces the sub-rectangle x,y,w,h (texels, tightly packed, texture's format). A
    // rectangle outside the texture is refused with a log line; returns false then.
    // `rowLength` is the source's row stride in texels (0: tightly packed, = width), so a
    // dirty rectangle can be sent straight out of a larger CPU page.
    virtual bool UpdateTexture(TextureHandle texture, int x, int y, int width, int height,
                               const uint8_t* pixels, int rowLength = 0) = 0;
    virtual void DestroyTexture(TextureHandle texture) = 0;

    // --- Frame -----------------------------------------------------------------------
    virtual void BeginFrame(const Viewport& viewport) = 0;
    // The world camera; without one the frame clears to the default colour and draws only
    // screen canvases.
    virtual void SetCamera(const CameraView& camera) = 0;
    virtual void SubmitMesh(const MeshDraw& draw) = 0;
    virtual void SubmitBlobShadow(const BlobShadow& shadow) = 0;
    virtual void SubmitBillboards(const EffectBatch& batch, std::span<const Billboard> items) = 0;
    virtual void SubmitWorldQuads(const EffectBatch& batch, std::span<const WorldQuad> items) = 0;
    // Quads between BeginCanvas and EndCanvas belong to that canvas and keep their order
    // (later quads draw over earlier ones). Quads outside a canvas are dropped with a log.
    virtual void BeginCanvas(const CanvasDesc& canvas) = 0;
    virtual void SubmitQuads(std::span<const CanvasQuad> quads) = 0;
    virtual void EndCanvas() = 0;
    // Draws everything submitted since BeginFrame into the default framebuffer (not
    // presented: the platform swaps).
    virtual void EndFrame() = 0;

    // Counts of the last EndFrame.
    virtual RenderStats Stats() const = 0;

    // Reads the default framebuffer after EndFrame as RGBA8 rows top-down (right way up).
    // Returns false when there is nothing to read (a headless renderer).
    virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
};

}  // namespace eng
