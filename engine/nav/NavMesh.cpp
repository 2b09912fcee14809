/*
 * Answers nearest-point and path queries through the Detour objects in impl_, and holds the single
 * pointer to the current mesh. Queries turn away an unbuilt mesh and non-finite input, snap their
 * points to the mesh, and only then search. CalculatePath works in buffers shared through impl_,
 * so two calls on one mesh must not overlap even though it is const.
 */
#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/log/Log.h"
#include "engine/nav/NavMeshDetour.h"
#include "engine/nav/NavMeshGeometry.h"

namespace eng {

using navgeom::Finite;

namespace {

NavMesh* g_current = nullptr;
// Starts at 1 because 0 is the serial of a mesh that has not been cleared or built yet.
uint64_t g_nextSerial = 1;

}  // namespace

NavMesh::NavMesh() : impl_(std::make_unique<NavMeshDetour>()) {}

NavMesh::~NavMesh() {
    // A mesh destroyed after another was registered leaves the newer registration alone.
    if (g_current == this) g_current = nullptr;
}

NavMesh* NavMesh::Instance() {
    return g_current;
}
void NavMesh::SetInstance(NavMesh* mesh) {
    g_current = mesh;
}

bool NavMesh::SamplePosition(const Vector3& point, float maxDistance, NavMeshHit& hit) {
    if (g_current == nullptr) {
        hit = NavMeshHit{point, std::numeric_limits<float>::infinity(), false};
        return false;
    }
    return g_current->Sample(point, maxDistance, hit);
}

bool NavMesh::IsBuilt() const {
    return impl_->query != nullptr;
}

int NavMesh::polygonCount() const {
    if (impl_->mesh == nullptr) return 0;
    // The pointer to const matters: it selects the public getTile overload, as the non-const one
    // is private to dtNavMesh.
    const dtNavMesh* m = impl_->mesh;
    const dtMeshTile* tile = m->getTile(0);
    return (tile != nullptr && tile->header != nullptr) ? tile->header->polyCount : 0;
}

void NavMesh::Clear() {
    impl_->Release();
    status_ = NavBuildStatus{};
    // Build calls Clear first, so a failed build changes the serial too and paths planned earlier
    // can be told apart.
    serial_ = g_nextSerial++;
}

bool NavMesh::Sample(const Vector3& point, float maxDistance, NavMeshHit& hit) const {
    hit = NavMeshHit{point, std::numeric_limits<float>::infinity(), false};
    if (impl_->query == nullptr) return false;
    if (!Finite(point) || !std::isfinite(maxDistance)) {
        Log::Warningf(
            "NavMesh: SamplePosition with a non-finite point or distance ({}, {}, {}; {})", point.x,
            point.y, point.z, maxDistance);
        return false;
    }
    if (maxDistance < 0.0f) return false;
    Vector3 nearest;
    // A zero distance still needs a search box with some size. With maxDistance 0 the search
    // reaches 0.0001, and the check against maxDistance below then applies the caller's real
    // limit.
    const float r = std::max(maxDistance, 1e-4f);
    if (impl_->Nearest(point, r, r + impl_->verticalTolerance, nearest) == 0) return false;
    float d = impl_->Distance(point, nearest);
    if (d > maxDistance) return false;
    hit = NavMeshHit{nearest, d, true};
    return true;
}

bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path,
                            float searchRadius) const {
    // Cleared before any check, and filled only after the last one, so no false return leaves
    // corners of an earlier path behind.
    path.Clear();
    NavMeshDetour& im = *impl_;
    if (im.query == nullptr) return false;
    if (!Finite(from) || !Finite(to) || !std::isfinite(searchRadius)) {
        Log::Warningf("NavMesh: path query with non-finite points ({}, {}, {}) -> ({}, {}, {})",
                      from.x, from.y, from.z, to.x, to.y, to.z);
        return false;
    }
    const float r = std::max(searchRadius, 1e-4f);
    const float vertical = r + im.verticalTolerance;
    Vector3 start, end;
    dtPolyRef startRef = im.Nearest(from, r, vertical, start);
    dtPolyRef endRef = im.Nearest(to, r, vertical, end);
    if (startRef == 0 || endRef == 0) return false;
    int polyCount = 0;
    dtStatus st = im.query->findPath(startRef, endRef, &start.x, &end.x, &im.filter,
                                     im.polys.data(), &polyCount, NavMeshDetour::kMaxPathPolys);
    if (dtStatusFailed(st) || polyCount == 0) return false;
    // A corridor longer than the buffer is cut: walk to its end and ask again from there.
    const bool corridorCut = (st & DT_BUFFER_TOO_SMALL) != 0;
    const bool reachesEnd = im.polys[static_cast<size_t>(polyCount - 1)] == endRef;
    // Ending elsewhere with room left in the buffer means Partial. Ending elsewhere because the
    // buffer ran out counts as Complete but truncated.
    const bool partial = !reachesEnd && !corridorCut;
    if (!reachesEnd) {
        // Head for the point of the last reachable polygon nearest to the wanted end.
        float clamped[3];
        if (dtStatusSucceed(
                im.query->closestPointOnPoly(im.polys[polyCount - 1], &end.x, clamped, nullptr)))
            end = {clamped[0], clamped[1], clamped[2]};
    }
    int count = 0;
    st =
        im.query->findStraightPath(&start.x, &end.x, im.polys.data(), polyCount, im.straight.data(),
                                   nullptr, nullptr, &count, NavMeshPath::kMaxCorners);
    if (dtStatusFailed(st) || count == 0) return false;
    // Corners are packed as x, y, z, so corner 2 sits at floats 6, 7 and 8.
    for (int i = 0; i < count; ++i)
        path.corners_[static_cast<size_t>(i)] = {im.straight[i * 3], im.straight[i * 3 + 1],
                                                 im.straight[i * 3 + 2]};
    path.count_ = count;
    // st now belongs to the straight path, where the flag means more corners than kMaxCorners;
    // corridorCut kept the flag of the first search.
    path.truncated = corridorCut || (st & DT_BUFFER_TOO_SMALL) != 0;
    path.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
    return true;
}

}  // namespace eng
