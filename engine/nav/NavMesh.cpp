#include "engine/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"

namespace eng {

static_assert(sizeof(dtPolyRef) == 4, "the navigation code assumes 32-bit polygon references");

namespace {

NavMesh* g_current = nullptr;
uint64_t g_nextSerial = 1;

constexpr int kMaxPathPolys = 512;
constexpr int kMaxSearchNodes = 2048;
// Largest grid we agree to voxelise; beyond it the cell size is far too fine for the world.
constexpr long long kMaxGridCells = 16LL * 1024 * 1024;

// Sends Recast's own warnings and errors to the engine log.
class RecastLogContext : public rcContext {
public:
    RecastLogContext() : rcContext(true) { enableTimer(false); }

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_PROGRESS) return;
        Log::Warningf("NavMesh: Recast: {}", std::string_view(msg, static_cast<size_t>(len)));
    }
};

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float ClampSetting(const char* name, float value, float lo, float hi, float fallback) {
    if (!std::isfinite(value)) {
        Log::Warningf("NavMesh: setting {} is not a number, using {}", name, fallback);
        return fallback;
    }
    float c = std::clamp(value, lo, hi);
    if (c != value)
        Log::Warningf("NavMesh: setting {} = {} out of range, using {}", name, value, c);
    return c;
}

NavMeshBuildSettings Sanitize(const NavMeshBuildSettings& in) {
    NavMeshBuildSettings d;
    NavMeshBuildSettings s;
    s.cellSize = ClampSetting("cellSize", in.cellSize, 0.02f, 2.0f, d.cellSize);
    s.cellHeight = ClampSetting("cellHeight", in.cellHeight, 0.01f, 1.0f, d.cellHeight);
    s.agentRadius =
        ClampSetting("agentRadius", in.agentRadius, 0.0f, 50.0f * s.cellSize, d.agentRadius);
    s.agentHeight =
        ClampSetting("agentHeight", in.agentHeight, 3.0f * s.cellHeight, 100.0f, d.agentHeight);
    s.maxClimb = ClampSetting("maxClimb", in.maxClimb, 0.0f, s.agentHeight, d.maxClimb);
    s.maxSlope = ClampSetting("maxSlope", in.maxSlope, 0.0f, 89.0f, d.maxSlope);
    return s;
}

// The twelve triangles of a box, wound so Recast's normal (cross(b - a, c - a)) points out of
// the box; walkability of box faces then depends on their real facing.
void AppendBox(const NavBox& box, std::vector<float>& verts, std::vector<int>& tris) {
    Vector3 h = glm::abs(box.size) * 0.5f;
    Quaternion q = glm::normalize(box.rotation);
    int base = static_cast<int>(verts.size() / 3);
    for (int i = 0; i < 8; ++i) {
        Vector3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        Vector3 p = box.center + q * local;
        verts.insert(verts.end(), {p.x, p.y, p.z});
    }
    // Faces as corner quads (by bit index), each with its outward local normal.
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    static constexpr float kNormals[6][3] = {{-1, 0, 0}, {1, 0, 0},  {0, -1, 0},
                                             {0, 1, 0},  {0, 0, -1}, {0, 0, 1}};
    auto at = [&](int i) {
        const float* v = &verts[static_cast<size_t>(base + i) * 3];
        return Vector3{v[0], v[1], v[2]};
    };
    for (int f = 0; f < 6; ++f) {
        Vector3 outward = q * Vector3{kNormals[f][0], kNormals[f][1], kNormals[f][2]};
        const int* c = kFaces[f];
        for (int t = 0; t < 2; ++t) {
            int a = c[0], b = c[1 + t], e = c[2 + t];
            Vector3 n = glm::cross(at(b) - at(a), at(e) - at(a));
            if (glm::dot(n, outward) < 0.0f) std::swap(b, e);
            tris.insert(tris.end(), {base + a, base + b, base + e});
        }
    }
}

// Convex hull (x-z) of a box's corners: the footprint an obstacle blocks, as Recast's
// convex-area marking wants it (x, y, z triples).
int BoxFootprint(const NavBox& box, std::array<float, 8 * 3>& out, float& ymin, float& ymax) {
    Vector3 h = glm::abs(box.size) * 0.5f;
    Quaternion q = glm::normalize(box.rotation);
    std::array<glm::vec2, 8> pts;
    ymin = std::numeric_limits<float>::max();
    ymax = -ymin;
    for (int i = 0; i < 8; ++i) {
        Vector3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        Vector3 p = box.center + q * local;
        pts[static_cast<size_t>(i)] = {p.x, p.z};
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    std::sort(pts.begin(), pts.end(), [](const glm::vec2& a, const glm::vec2& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    auto cross = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    // Monotone chain.
    std::array<glm::vec2, 16> hull;
    int k = 0;
    for (int i = 0; i < 8; ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.0f) --k;
        hull[k++] = pts[i];
    }
    for (int i = 6, t = k + 1; i >= 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.0f) --k;
        hull[k++] = pts[i];
    }
    int n = std::max(0, k - 1);
    for (int i = 0; i < n; ++i) {
        out[i * 3 + 0] = hull[i].x;
        out[i * 3 + 1] = ymin;
        out[i * 3 + 2] = hull[i].y;
    }
    return n;
}

// A box standing upright (turned about the vertical axis only) fills whole columns of the
// height field: it is entered column by column, far cheaper than rasterising its faces.
bool Upright(const NavBox& box) {
    Vector3 up = glm::normalize(box.rotation) * Vector3{0.0f, 1.0f, 0.0f};
    return up.y > 0.99999f;
}

// Adds a solid span from the box's bottom to its top to every column whose centre lies inside
// the box's footprint grown by `grow`. The vertical quantisation matches Recast's rasteriser.
bool FillUprightBox(rcContext& ctx, rcHeightfield& hf, const NavBox& box, float grow,
                    unsigned char area, int mergeThreshold) {
    Quaternion q = glm::normalize(box.rotation);
    Vector3 h = glm::abs(box.size) * 0.5f;
    Vector3 ax = q * Vector3{1.0f, 0.0f, 0.0f}, az = q * Vector3{0.0f, 0.0f, 1.0f};
    float ex = std::fabs(ax.x) * (h.x + grow) + std::fabs(az.x) * (h.z + grow);
    float ez = std::fabs(ax.z) * (h.x + grow) + std::fabs(az.z) * (h.z + grow);
    const float ich = 1.0f / hf.ch, ics = 1.0f / hf.cs;
    const float by = hf.bmax[1] - hf.bmin[1];
    float bottom = box.center.y - h.y - hf.bmin[1], top = box.center.y + h.y - hf.bmin[1];
    if (top < 0.0f || bottom > by) return true;
    int smin = std::clamp(static_cast<int>(std::floor(bottom * ich)), 0, RC_SPAN_MAX_HEIGHT);
    int smax = std::clamp(static_cast<int>(std::ceil(top * ich)), smin + 1, RC_SPAN_MAX_HEIGHT);
    int x0 = std::max(0, static_cast<int>(std::floor((box.center.x - ex - hf.bmin[0]) * ics)));
    int x1 = std::min(hf.width - 1,
                      static_cast<int>(std::floor((box.center.x + ex - hf.bmin[0]) * ics)));
    int z0 = std::max(0, static_cast<int>(std::floor((box.center.z - ez - hf.bmin[2]) * ics)));
    int z1 = std::min(hf.height - 1,
                      static_cast<int>(std::floor((box.center.z + ez - hf.bmin[2]) * ics)));
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            float dx = hf.bmin[0] + (static_cast<float>(x) + 0.5f) * hf.cs - box.center.x;
            float dz = hf.bmin[2] + (static_cast<float>(z) + 0.5f) * hf.cs - box.center.z;
            float lx = dx * ax.x + dz * ax.z, lz = dx * az.x + dz * az.z;
            if (std::fabs(lx) > h.x + grow || std::fabs(lz) > h.z + grow) continue;
            if (!rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin),
                           static_cast<unsigned short>(smax), area, mergeThreshold))
                return false;
        }
    }
    return true;
}

struct RecastScratch {
    rcHeightfield* hf = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~RecastScratch() {
        rcFreeHeightField(hf);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

}  // namespace

struct NavMesh::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    // Vertical slack when comparing query points with the surface: the mesh is quantised to
    // cell heights and its detail surface may differ from the floor by a cell.
    float verticalTolerance = 0.1f;
    // Shared corridor buffers: every query runs to completion on the main thread.
    std::array<dtPolyRef, kMaxPathPolys> polys{};
    std::array<float, NavMeshPath::kMaxCorners * 3> straight{};

    ~Impl() { Release(); }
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

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}

NavMesh::~NavMesh() {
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
    const dtNavMesh* m = impl_->mesh;
    const dtMeshTile* tile = m->getTile(0);
    return (tile != nullptr && tile->header != nullptr) ? tile->header->polyCount : 0;
}

void NavMesh::Clear() {
    impl_->Release();
    serial_ = g_nextSerial++;
}

bool NavMesh::Build(const NavMeshBuildInput& input) {
    auto started = std::chrono::steady_clock::now();
    Clear();
    settings_ = Sanitize(input.settings);
    const NavMeshBuildSettings& s = settings_;
    auto finish = [&](bool ok) {
        lastBuildMs_ =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count();
        return ok;
    };

    // Walkable geometry: free triangles (either side may face up; Recast rasterises both
    // sides alike) and boxes (outward faces, so only their upper faces are floor).
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    const float walkableCos = std::cos(s.maxSlope / 180.0f * RC_PI);
    size_t badTriangles = 0;
    for (const Vector3& v : input.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
    const int inputVerts = static_cast<int>(input.vertices.size());
    for (size_t i = 0; i + 2 < input.indices.size(); i += 3) {
        int a = input.indices[i], b = input.indices[i + 1], c = input.indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= inputVerts || b >= inputVerts || c >= inputVerts ||
            !Finite(input.vertices[a]) || !Finite(input.vertices[b]) ||
            !Finite(input.vertices[c])) {
            ++badTriangles;
            continue;
        }
        Vector3 n = glm::cross(input.vertices[b] - input.vertices[a],
                               input.vertices[c] - input.vertices[a]);
        float len = glm::length(n);
        if (len <= 0.0f) continue;
        tris.insert(tris.end(), {a, b, c});
        areas.push_back(std::fabs(n.y) / len >= walkableCos ? RC_WALKABLE_AREA : RC_NULL_AREA);
    }
    if (input.indices.size() % 3 != 0) ++badTriangles;
    std::vector<NavBox> uprightWalkable;
    for (const NavBox& box : input.walkableBoxes) {
        if (!Finite(box.center) || !Finite(box.size)) {
            ++badTriangles;
            continue;
        }
        if (Upright(box)) {
            uprightWalkable.push_back(box);
            continue;
        }
        size_t first = tris.size();
        AppendBox(box, verts, tris);
        for (size_t t = first; t < tris.size(); t += 3) {
            const float* p0 = &verts[static_cast<size_t>(tris[t]) * 3];
            const float* p1 = &verts[static_cast<size_t>(tris[t + 1]) * 3];
            const float* p2 = &verts[static_cast<size_t>(tris[t + 2]) * 3];
            Vector3 n = glm::cross(Vector3{p1[0], p1[1], p1[2]} - Vector3{p0[0], p0[1], p0[2]},
                                   Vector3{p2[0], p2[1], p2[2]} - Vector3{p0[0], p0[1], p0[2]});
            float len = glm::length(n);
            areas.push_back(len > 0.0f && n.y / len >= walkableCos ? RC_WALKABLE_AREA
                                                                   : RC_NULL_AREA);
        }
    }
    if (badTriangles > 0)
        Log::Warningf(
            "NavMesh: skipped {} walkable triangle(s) or box(es) with bad indices or numbers",
            badTriangles);

    // Bounds come from walkable geometry only: obstacles elsewhere change nothing.
    Vector3 bmin{std::numeric_limits<float>::max()}, bmax{-std::numeric_limits<float>::max()};
    float floorY = std::numeric_limits<float>::max();
    bool anyWalkable = false;
    for (size_t t = 0; t < areas.size(); ++t) {
        for (int k = 0; k < 3; ++k) {
            const float* p = &verts[static_cast<size_t>(tris[t * 3 + k]) * 3];
            Vector3 v{p[0], p[1], p[2]};
            bmin = glm::min(bmin, v);
            bmax = glm::max(bmax, v);
            if (areas[t] == RC_WALKABLE_AREA) floorY = std::min(floorY, v.y);
        }
        anyWalkable |= areas[t] == RC_WALKABLE_AREA;
    }
    for (const NavBox& box : uprightWalkable) {
        std::array<float, 8 * 3> foot;
        float ymin = 0.0f, ymax = 0.0f;
        int n = BoxFootprint(box, foot, ymin, ymax);
        for (int i = 0; i < n; ++i) {
            bmin = glm::min(bmin, Vector3{foot[i * 3], ymin, foot[i * 3 + 2]});
            bmax = glm::max(bmax, Vector3{foot[i * 3], ymax, foot[i * 3 + 2]});
        }
        if (n >= 3) {
            floorY = std::min(floorY, ymax);
            anyWalkable = true;
        }
    }
    if (!anyWalkable) {
        Log::Warning("NavMesh: nothing walkable to build from; the mesh is empty");
        return finish(false);
    }
    const float margin = 2.0f * s.cellSize;
    bmin.x -= margin;
    bmin.z -= margin;
    bmax.x += margin;
    bmax.z += margin;
    // Recast puts a surface on top of the cell its floor falls in. Aligning the grid so the
    // lowest floor ends a hair below a cell boundary keeps that floor's mesh at its true height
    // instead of up to a cell above it.
    const float ch = s.cellHeight;
    const float below = std::max(0.0f, floorY - bmin.y) + 2.0f * ch;
    bmin.y = floorY - (std::ceil(below / ch) + 1.0f) * ch + 0.01f * ch;
    bmax.y = std::max(bmax.y, floorY) + s.agentHeight + 2.0f * ch;

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = s.maxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize - 1e-4f));
    cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = static_cast<int>(0.25f / (s.cellSize * s.cellSize));
    cfg.mergeRegionArea = static_cast<int>(4.0f / (s.cellSize * s.cellSize));
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = s.cellSize * 6.0f;
    cfg.detailSampleMaxError = ch;
    rcVcopy(cfg.bmin, &bmin.x);
    rcVcopy(cfg.bmax, &bmax.x);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (static_cast<long long>(cfg.width) * cfg.height > kMaxGridCells ||
        (bmax.y - bmin.y) / ch > RC_SPAN_MAX_HEIGHT) {
        Log::Errorf("NavMesh: walkable area {} x {} x {} is too large for cell size {} / {}",
                    bmax.x - bmin.x, bmax.y - bmin.y, bmax.z - bmin.z, s.cellSize, ch);
        return finish(false);
    }

    RecastLogContext ctx;
    RecastScratch rs;
    rs.hf = rcAllocHeightfield();
    if (rs.hf == nullptr || !rcCreateHeightfield(&ctx, *rs.hf, cfg.width, cfg.height, cfg.bmin,
                                                 cfg.bmax, cfg.cs, cfg.ch)) {
        Log::Error("NavMesh: could not create the height field");
        return finish(false);
    }
    for (const NavBox& box : uprightWalkable) {
        if (!FillUprightBox(ctx, *rs.hf, box, 0.0f, RC_WALKABLE_AREA, cfg.walkableClimb)) {
            Log::Error("NavMesh: out of memory filling the height field");
            return finish(false);
        }
    }
    const int nv = static_cast<int>(verts.size() / 3);
    if (!areas.empty() &&
        !rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(),
                              static_cast<int>(areas.size()), *rs.hf, cfg.walkableClimb)) {
        Log::Error("NavMesh: could not rasterise the walkable geometry");
        return finish(false);
    }
    // Obstacles are solid: their volume removes the floor beneath them and blocks headroom.
    std::vector<float> obstacleVerts;
    std::vector<int> obstacleTris;
    for (const NavBox& box : input.obstacles) {
        if (!Finite(box.center) || !Finite(box.size)) continue;
        if (!Upright(box)) {
            AppendBox(box, obstacleVerts, obstacleTris);
            continue;
        }
        // Grown by half a cell so a column the obstacle only partly covers counts as blocked,
        // as the rasteriser would have it.
        if (!FillUprightBox(ctx, *rs.hf, box, 0.5f * s.cellSize, RC_NULL_AREA, cfg.walkableClimb)) {
            Log::Error("NavMesh: out of memory filling the height field");
            return finish(false);
        }
    }
    if (!obstacleTris.empty()) {
        std::vector<unsigned char> nullAreas(obstacleTris.size() / 3, RC_NULL_AREA);
        if (!rcRasterizeTriangles(&ctx, obstacleVerts.data(),
                                  static_cast<int>(obstacleVerts.size() / 3), obstacleTris.data(),
                                  nullAreas.data(), static_cast<int>(nullAreas.size()), *rs.hf,
                                  cfg.walkableClimb)) {
            Log::Error("NavMesh: could not rasterise the obstacles");
            return finish(false);
        }
    }
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *rs.hf);
    // Erosion already strips a ledge's edge (its drop breaks the neighbour links it measures
    // from), so the costly ledge filter only matters for agents without a radius.
    if (cfg.walkableRadius == 0)
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *rs.hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *rs.hf);

    rs.chf = rcAllocCompactHeightfield();
    if (rs.chf == nullptr ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *rs.hf, *rs.chf)) {
        Log::Error("NavMesh: could not build the compact height field");
        return finish(false);
    }
    rcFreeHeightField(rs.hf);
    rs.hf = nullptr;
    // Low obstacles merge into the floor when rasterised (their top is within a step of it);
    // marking their footprint keeps them blocked whatever their height.
    for (const NavBox& box : input.obstacles) {
        if (!Finite(box.center) || !Finite(box.size)) continue;
        std::array<float, 8 * 3> poly;
        float ymin = 0.0f, ymax = 0.0f;
        int n = BoxFootprint(box, poly, ymin, ymax);
        if (n >= 3)
            rcMarkConvexPolyArea(&ctx, poly.data(), n, ymin - s.maxClimb - ch, ymax + s.maxClimb,
                                 RC_NULL_AREA, *rs.chf);
    }
    if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *rs.chf)) {
        Log::Error("NavMesh: could not erode the walkable area");
        return finish(false);
    }
    if (!rcBuildRegionsMonotone(&ctx, *rs.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        Log::Error("NavMesh: could not partition the walkable area");
        return finish(false);
    }
    rs.cset = rcAllocContourSet();
    if (rs.cset == nullptr ||
        !rcBuildContours(&ctx, *rs.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *rs.cset)) {
        Log::Error("NavMesh: could not trace the walkable area's contours");
        return finish(false);
    }
    rs.pmesh = rcAllocPolyMesh();
    if (rs.pmesh == nullptr || !rcBuildPolyMesh(&ctx, *rs.cset, cfg.maxVertsPerPoly, *rs.pmesh)) {
        Log::Error("NavMesh: could not build the polygon mesh");
        return finish(false);
    }
    rs.dmesh = rcAllocPolyMeshDetail();
    if (rs.dmesh == nullptr ||
        !rcBuildPolyMeshDetail(&ctx, *rs.pmesh, *rs.chf, cfg.detailSampleDist,
                               cfg.detailSampleMaxError, *rs.dmesh)) {
        Log::Error("NavMesh: could not build the detail mesh");
        return finish(false);
    }
    if (rs.pmesh->npolys == 0) {
        Log::Warning(
            "NavMesh: the walkable area is too small or too cramped for the agent; "
            "the mesh is empty");
        return finish(false);
    }
    // Detour's default filter rejects polygons without flags.
    for (int i = 0; i < rs.pmesh->npolys; ++i) rs.pmesh->flags[i] = 1;

    dtNavMeshCreateParams params{};
    params.verts = rs.pmesh->verts;
    params.vertCount = rs.pmesh->nverts;
    params.polys = rs.pmesh->polys;
    params.polyAreas = rs.pmesh->areas;
    params.polyFlags = rs.pmesh->flags;
    params.polyCount = rs.pmesh->npolys;
    params.nvp = rs.pmesh->nvp;
    params.detailMeshes = rs.dmesh->meshes;
    params.detailVerts = rs.dmesh->verts;
    params.detailVertsCount = rs.dmesh->nverts;
    params.detailTris = rs.dmesh->tris;
    params.detailTriCount = rs.dmesh->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    rcVcopy(params.bmin, rs.pmesh->bmin);
    rcVcopy(params.bmax, rs.pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        Log::Error("NavMesh: could not create the navigation data");
        return finish(false);
    }
    Impl& im = *impl_;
    im.mesh = dtAllocNavMesh();
    if (im.mesh == nullptr) {
        dtFree(data);
        Log::Error("NavMesh: out of memory for the navigation mesh");
        return finish(false);
    }
    if (dtStatusFailed(im.mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        im.Release();
        Log::Error("NavMesh: could not initialise the navigation mesh");
        return finish(false);
    }
    im.query = dtAllocNavMeshQuery();
    if (im.query == nullptr || dtStatusFailed(im.query->init(im.mesh, kMaxSearchNodes))) {
        im.Release();
        Log::Error("NavMesh: could not initialise the navigation query");
        return finish(false);
    }
    im.verticalTolerance = 2.0f * ch;
    return finish(true);
}

namespace {

NavBox WorldBox(const Transform& t, const Vector3& center, const Vector3& size) {
    return NavBox{t.TransformPoint(center), glm::abs(size * t.lossyScale()), t.rotation()};
}

}  // namespace

void NavMesh::CollectFromScene(const GameObject& root, NavMeshBuildInput& input) {
    input.Clear();
    std::vector<NavMeshSurface*> surfaces;
    std::vector<NavMeshObstacle*> obstacles;
    root.GetComponentsInChildren(surfaces);
    root.GetComponentsInChildren(obstacles);
    for (const NavMeshSurface* s : surfaces)
        input.walkableBoxes.push_back(WorldBox(*s->transform(), s->center, s->size));
    for (const NavMeshObstacle* o : obstacles)
        input.obstacles.push_back(WorldBox(*o->transform(), o->center, o->size));
}

bool NavMesh::BuildFromScene(const GameObject& root, const NavMeshBuildSettings& settings) {
    NavMeshBuildInput input;
    input.settings = settings;
    CollectFromScene(root, input);
    if (input.walkableBoxes.empty())
        Log::Warningf("NavMesh: '{}' has no active NavMeshSurface to build on", root.name());
    return Build(input);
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
    const float r = std::max(maxDistance, 1e-4f);
    if (impl_->Nearest(point, r, r + impl_->verticalTolerance, nearest) == 0) return false;
    float d = impl_->Distance(point, nearest);
    if (d > maxDistance) return false;
    hit = NavMeshHit{nearest, d, true};
    return true;
}

bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path,
                            float searchRadius) const {
    path.Clear();
    Impl& im = *impl_;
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
                                     im.polys.data(), &polyCount, kMaxPathPolys);
    if (dtStatusFailed(st) || polyCount == 0) return false;
    // A corridor longer than the buffer is cut: walk to its end and ask again from there.
    const bool corridorCut = (st & DT_BUFFER_TOO_SMALL) != 0;
    const bool reachesEnd = im.polys[static_cast<size_t>(polyCount - 1)] == endRef;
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
    for (int i = 0; i < count; ++i)
        path.corners_[static_cast<size_t>(i)] = {im.straight[i * 3], im.straight[i * 3 + 1],
                                                 im.straight[i * 3 + 2]};
    path.count_ = count;
    path.truncated = corridorCut || (st & DT_BUFFER_TOO_SMALL) != 0;
    path.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
    return true;
}

}  // namespace eng
