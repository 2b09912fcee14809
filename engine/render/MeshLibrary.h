#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/render/mesh/MeshData.h"

namespace eng {

class Renderer;

// Meshes by name for the scene walker: the primitive names templates use ("box", "capsule",
// ...) are built and uploaded on first use, and code can register composed meshes under
// names of its own ("grill_station"). Each mesh uploads once. An unknown name logs once and
// resolves to kNoMesh (the object is simply not drawn).
//
// Every name seen gets an entry with a stable id (from one; zero is "none"), holding the
// mesh handle and its bounding sphere. Callers resolve a name to its id once and look the
// entry up by id from then on; registering a name again replaces the mesh in the same entry,
// so ids stay valid. `stamp()` tells libraries apart, for ids cached on scene components.
class MeshLibrary {
public:
    struct Entry {
        MeshHandle mesh = kNoMesh;
        BoundingSphere bounds;  // model units
    };

    explicit MeshLibrary(Renderer& renderer);
    ~MeshLibrary();
    MeshLibrary(const MeshLibrary&) = delete;
    MeshLibrary& operator=(const MeshLibrary&) = delete;

    // Uploads `mesh` under `name`, replacing an earlier mesh of that name.
    MeshHandle Register(std::string_view name, const MeshData& mesh);
    // The mesh called `name`; does not allocate once the name has been seen.
    MeshHandle Find(std::string_view name) { return entry(Resolve(name)).mesh; }
    // The id of `name`'s entry, made (and a primitive uploaded) on first sight.
    uint32_t Resolve(std::string_view name);
    // The entry of an id from Resolve; an unknown id reads as an empty entry.
    const Entry& entry(uint32_t id) const {
        return id >= 1 && id <= entries_.size() ? entries_[id - 1] : kEmpty;
    }
    uint32_t stamp() const { return stamp_; }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept {
            return std::hash<std::string_view>{}(s);
        }
    };
    static const Entry kEmpty;
    uint32_t Add(std::string_view name, MeshHandle mesh, const BoundingSphere& bounds);

    Renderer& renderer_;
    uint32_t stamp_;
    std::vector<Entry> entries_;
    std::unordered_map<std::string, uint32_t, Hash, std::equal_to<>> ids_;
};

}  // namespace eng
