#pragma once
// The Detour objects behind a NavMesh. Included by the navigation sources only, so the rest of
// the code never sees Detour.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/nav/NavMesh.h"

namespace eng {

static_assert(sizeof(dtPolyRef) == 4, "the navigation code assumes 32-bit polygon references");

// A built mesh: one Detour tile, its query object and the query's corridor buffers. Both
// pointers are null while the mesh is empty.
struct NavMeshDetour {
    static constexpr int kMaxPathPolys = 512;
    static constexpr int kMaxSearchNodes = 2048;

    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    // Vertical slack when comparing query points with the surface: the mesh is quantised to
    // cell heights and its detail surface may differ from the floor by a cell.
    float verticalTolerance = 0.1f;
    // Shared corridor buffers: every query runs to completion on the main thread.
    std::array<dtPolyRef, kMaxPathPolys> polys{};
    std::array<float, NavMeshPath::kMaxCorners * 3> straight{};

    ~NavMeshDetour() { Release(); }
    void Release() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        query = nullptr;
        mesh = nullptr;
    }

    // Nearest polygon within a box; Detour reports success with ref 0 when there is none.
    dtPolyRef Nearest(const Vector3& p, float horizontal, float vertical, Vector3& out) const {
        const float ext[3] = {horizontal, vertical, horizontal};
        dtPolyRef ref = 0;
        float nearest[3];
        dtStatus st = query->findNearestPoly(&p.x, ext, &filter, &ref, nearest);
        if (dtStatusFailed(st) || ref == 0) return 0;
        out = {nearest[0], nearest[1], nearest[2]};
        return ref;
    }

    float Distance(const Vector3& a, const Vector3& b) const {
        float dx = a.x - b.x, dz = a.z - b.z;
        float dy = std::max(0.0f, std::fabs(a.y - b.y) - verticalTolerance);
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }
};

}  // namespace eng
