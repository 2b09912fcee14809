/*
 * Maps mesh names to stable ids and owns the uploaded meshes behind them. Resolve and Register
 * both create entries through Add, and entries are never removed, so an id stays a valid index for
 * the library's lifetime.
 */
#include "engine/render/MeshLibrary.h"

#include <atomic>

#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/mesh/MeshBuilder.h"

namespace eng {

namespace {
// Starts at one so that a component's initial library stamp of 0 matches no library.
std::atomic<uint32_t> nextStamp{1};
}  // namespace

const MeshLibrary::Entry MeshLibrary::kEmpty{};

MeshLibrary::MeshLibrary(Renderer& renderer) : renderer_(renderer), stamp_(nextStamp++) {}

MeshLibrary::~MeshLibrary() {
    for (const Entry& e : entries_) renderer_.DestroyMesh(e.mesh);
}

uint32_t MeshLibrary::Add(std::string_view name, MeshHandle mesh, const BoundingSphere& bounds) {
    entries_.push_back({mesh, bounds});
    // Taken after the push, so the first entry gets id 1 and lives at index 0.
    const auto id = static_cast<uint32_t>(entries_.size());
    ids_.emplace(std::string(name), id);
    return id;
}

MeshHandle MeshLibrary::Register(std::string_view name, const MeshData& mesh) {
    const MeshHandle h = renderer_.CreateMesh(mesh);
    const BoundingSphere bounds = mesh.ComputeBoundingSphere();
    auto it = ids_.find(name);
    if (it == ids_.end()) {
        Add(name, h, bounds);
        return h;
    }
    // Overwriting in place lets ids already cached on components pick up the new mesh, including
    // names first resolved as missing.
    Entry& e = entries_[it->second - 1];
    renderer_.DestroyMesh(e.mesh);
    e = {h, bounds};
    return h;
}

uint32_t MeshLibrary::Resolve(std::string_view name) {
    auto it = ids_.find(name);
    if (it != ids_.end()) return it->second;
    // First sight of the name: a primitive is built now; anything else is remembered as
    // missing so the log line appears once.
    if (const auto kind = ParsePrimitiveKind(name)) {
        const MeshData data = MeshBuilder::Primitive(*kind);
        return Add(name, renderer_.CreateMesh(data), data.ComputeBoundingSphere());
    }
    Log::Warningf("Render: no mesh called '{}'; objects using it are not drawn", name);
    return Add(name, kNoMesh, {});
}

}  // namespace eng
