/*
 * Stands in for a drawing backend: it checks resources and counts submissions without drawing
 * anything. Meshes and textures become slots holding just the sizes that later checks and counts
 * need. Submissions between BeginFrame and EndFrame add to counting_, which EndFrame publishes as
 * stats_.
 */
#include "engine/render/NullRenderer.h"

#include "engine/log/Log.h"
#include "engine/render/mesh/MeshData.h"

namespace eng {

MeshHandle NullRenderer::CreateMesh(const MeshData& mesh) {
    if (!mesh.IsValid()) {
        Log::Warning("Render: mesh with no triangles or bad indices refused");
        return kNoMesh;
    }
    // The triangle count is all that is kept; SubmitMesh adds it to the totals.
    const MeshHandle h = meshes_.Create({static_cast<uint32_t>(mesh.TriangleCount())});
    if (h == kNoMesh) Log::Warning("Render: every mesh slot is in use; mesh refused");
    return h;
}

TextureHandle NullRenderer::CreateTexture(TextureFormat, int width, int height, const uint8_t*,
                                          TextureFilter) {
    if (width <= 0 || height <= 0) {
        Log::Warningf("Render: texture of size {}x{} refused", width, height);
        return kNoTexture;
    }
    const TextureHandle h = textures_.Create({width, height});
    if (h == kNoTexture) Log::Warning("Render: every texture slot is in use; texture refused");
    return h;
}

bool NullRenderer::UpdateTexture(TextureHandle texture, int x, int y, int width, int height,
                                 const uint8_t* pixels, int rowLength) {
    const TextureSlot* t = textures_.Get(texture);
    // The rectangle must lie wholly inside the texture: at width 64, x = 60 accepts a width of 4
    // but not 5. A rowLength of 0 passes; any other must cover at least one row of the rectangle.
    return t && pixels != nullptr && x >= 0 && y >= 0 && width > 0 && height > 0 &&
           x + width <= t->width && y + height <= t->height &&
           (rowLength == 0 || rowLength >= width);
}

void NullRenderer::BeginFrame(const Viewport&) {
    counting_ = {};
    inCanvas_ = false;
}

void NullRenderer::SubmitMesh(const MeshDraw& draw) {
    // A handle with no slot, such as kNoMesh from a refused mesh, counts as neither a mesh nor
    // triangles.
    const MeshSlot* m = meshes_.Get(draw.mesh);
    if (!m) return;
    ++counting_.meshes;
    counting_.triangles += static_cast<int>(m->triangles);
}

void NullRenderer::SubmitBlobShadow(const BlobShadow& shadow) {
    if (shadow.radius > 0.0f && shadow.opacity > 0.0f) ++counting_.quads;
}

void NullRenderer::SubmitBillboards(const EffectBatch&, std::span<const Billboard> items) {
    counting_.quads += static_cast<int>(items.size());
}

void NullRenderer::SubmitWorldQuads(const EffectBatch&, std::span<const WorldQuad> items) {
    counting_.quads += static_cast<int>(items.size());
}

void NullRenderer::SubmitQuads(std::span<const CanvasQuad> quads) {
    // Quads submitted outside a canvas are ignored.
    if (inCanvas_) counting_.quads += static_cast<int>(quads.size());
}

void NullRenderer::EndFrame() {
    // Copied only when the frame is complete, so stats_ does not show a half-counted frame.
    stats_ = counting_;
}

}  // namespace eng
