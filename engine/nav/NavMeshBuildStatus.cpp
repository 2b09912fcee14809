/*
 * Maps each build stage to a fixed string literal, so the returned pointer stays valid for the
 * whole run and must not be freed.
 */
#include "engine/nav/NavMeshBuildStatus.h"

namespace eng {

const char* NavBuildStageName(NavBuildStage stage) {
    switch (stage) {
        case NavBuildStage::Geometry:
            return "geometry";
        case NavBuildStage::Grid:
            return "grid";
        case NavBuildStage::Rasterize:
            return "rasterize";
        case NavBuildStage::Filter:
            return "filter";
        case NavBuildStage::Regions:
            return "regions";
        case NavBuildStage::Contours:
            return "contours";
        case NavBuildStage::PolyMesh:
            return "poly mesh";
        case NavBuildStage::DetailMesh:
            return "detail mesh";
        case NavBuildStage::DetourData:
            return "detour data";
        case NavBuildStage::InitQuery:
            return "init query";
        case NavBuildStage::Done:
            return "done";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer; a new
    // stage without its own case also ends here.
    return "unknown";
}

}  // namespace eng
