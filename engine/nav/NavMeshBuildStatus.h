#pragma once
#include <cstdint>

namespace eng {

// The stages of a navigation mesh build, in the order they run; each works on what the one
// before it made. The first stage that fails stops the build, logs its name, what it was
// given and why, and leaves the mesh empty.
enum class NavBuildStage : uint8_t {
    Geometry,    // walkable triangles and boxes taken from the input
    Grid,        // bounds of the walkable geometry and the voxel grid over them
    Rasterize,   // floors and obstacles entered into the height field
    Filter,      // steps, ledges and low headroom filtered; open space compacted
    Regions,     // obstacle footprints and agent radius carved; area partitioned
    Contours,    // region outlines traced and simplified
    PolyMesh,    // convex polygons from the outlines
    DetailMesh,  // height detail over the polygons
    DetourData,  // the Detour tile made and loaded into a navigation mesh
    InitQuery,   // the query object and its search buffers
    Done,
};

// Lower-case name of a stage, as the build's log lines give it.
const char* NavBuildStageName(NavBuildStage stage);

// How a build ended.
enum class NavBuildResult : uint8_t {
    Ok,
    NotBuilt,         // not built yet, or cleared
    NothingWalkable,  // the input has no usable walkable geometry, or none is left open
    TooLarge,         // the walkable area needs a larger grid than the cell size allows
    NoPolygons,       // the walkable area is too small or too cramped for the agent
    LibraryFailure,   // Recast or Detour failed (out of memory or data it rejects)
};

// Where a build stopped and why. A successful build reads {Done, Ok}.
struct NavBuildStatus {
    NavBuildStage stage = NavBuildStage::Geometry;
    NavBuildResult result = NavBuildResult::NotBuilt;
    bool ok() const { return result == NavBuildResult::Ok; }
};

}  // namespace eng
