#include "engine/render/MeshLibrary.h"

#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/mesh/MeshBuilder.h"

namespace eng {

MeshLibrary::~MeshLibrary() {
    for (auto& [name, handle] : meshes_) renderer_.DestroyMesh(handle);
}

MeshHandle MeshLibrary::Register(std::string_view name, const MeshData& mesh) {
    const MeshHandle h = renderer_.CreateMesh(mesh);
    auto it = meshes_.find(name);
    if (it != meshes_.end()) {
        renderer_.DestroyMesh(it->second);
        it->second = h;
    } else {
        meshes_.emplace(std::string(name), h);
    }
    return h;
}

MeshHandle MeshLibrary::Find(std::string_view name) {
    auto it = meshes_.find(name);
    if (it != meshes_.end()) return it->second;
    // First sight of the name: a primitive is built now; anything else is remembered as
    // missing so the log line appears once.
    MeshHandle h = kNoMesh;
    if (const auto kind = ParsePrimitiveKind(name)) {
        h = renderer_.CreateMesh(MeshBuilder::Primitive(*kind));
    } else {
        Log::Warningf("Render: no mesh called '{}'; objects using it are not drawn", name);
    }
    meshes_.emplace(std::string(name), h);
    return h;
}

}  // namespace eng
