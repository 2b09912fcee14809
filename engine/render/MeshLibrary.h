#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/RenderTypes.h"

namespace eng {

class Renderer;
struct MeshData;

// Meshes by name for the scene walker: the primitive names templates use ("box", "capsule",
// ...) are built and uploaded on first use, and code can register composed meshes under
// names of its own ("grill_station"). Each mesh uploads once. An unknown name logs once and
// resolves to kNoMesh (the object is simply not drawn).
class MeshLibrary {
public:
    explicit MeshLibrary(Renderer& renderer) : renderer_(renderer) {}
    ~MeshLibrary();
    MeshLibrary(const MeshLibrary&) = delete;
    MeshLibrary& operator=(const MeshLibrary&) = delete;

    // Uploads `mesh` under `name`, replacing an earlier mesh of that name.
    MeshHandle Register(std::string_view name, const MeshData& mesh);
    // The mesh called `name`; does not allocate once the name has been seen.
    MeshHandle Find(std::string_view name);

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept {
            return std::hash<std::string_view>{}(s);
        }
    };
    Renderer& renderer_;
    std::unordered_map<std::string, MeshHandle, Hash, std::equal_to<>> meshes_;
};

}  // namespace eng
