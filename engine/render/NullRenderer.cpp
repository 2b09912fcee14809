#include "engine/render/NullRenderer.h"

#include "engine/log/Log.h"
#include "engine/render/mesh/MeshData.h"

namespace eng {

MeshHandle NullRenderer::CreateMesh(const MeshData& mesh) {
    if (!mesh.IsValid()) {
        Log::Warning("Render: mesh with no triangles or bad indices refused");
        return kNoMesh;
    }
    return nextHandle_++;
}

TextureHandle NullRenderer::CreateTexture(TextureFormat, int width, int height, const uint8_t*,
                                          TextureFilter) {
    if (width <= 0 || height <= 0) {
        Log::Warningf("Render: texture of size {}x{} refused", width, height);
        return kNoTexture;
    }
    return nextHandle_++;
}

bool NullRenderer::UpdateTexture(TextureHandle texture, int x, int y, int width, int height,
                                 const uint8_t* pixels, int rowLength) {
    return texture != kNoTexture && texture < nextHandle_ && pixels != nullptr && x >= 0 &&
           y >= 0 && width > 0 && height > 0 && (rowLength == 0 || rowLength >= width);
}

}  // namespace eng
