// NavMesh::Build as a pipeline of stages, each one Recast or Detour step (or a few that belong
// together) that returns a status. The stages share one BuildPipeline: the input, the
// sanitised settings, the Recast configuration and every intermediate Recast object, freed
// when the build ends whatever its outcome.
#include <DetourNavMeshBuilder.h>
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
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshDetour.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"

namespace eng {

using navgeom::Finite;

namespace {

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

// Everything the stages share. Recast objects are freed with the pipeline; the Detour mesh
// and query go to the NavMesh's NavMeshDetour, which the last stages fill.
struct BuildPipeline {
    BuildPipeline(const NavMeshBuildInput& in, const NavMeshBuildSettings& sanitized)
        : input(in), s(sanitized) {}
    ~BuildPipeline() {
        rcFreeHeightField(hf);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
    BuildPipeline(const BuildPipeline&) = delete;
    BuildPipeline& operator=(const BuildPipeline&) = delete;

    const NavMeshBuildInput& input;
    const NavMeshBuildSettings s;
    RecastLogContext ctx;

    // Geometry: walkable triangles as Recast takes them (x, y, z triples, index triples, one
    // area per triangle) and upright walkable boxes, entered column by column.
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    std::vector<NavBox> uprightWalkable;
    Vector3 bmin{std::numeric_limits<float>::max()};
    Vector3 bmax{-std::numeric_limits<float>::max()};
    float floorY = std::numeric_limits<float>::max();  // the lowest walkable surface

    rcConfig cfg{};
    rcHeightfield* hf = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;

    // Size of the input, for the failure log lines.
    std::string Inputs() const {
        return fmt::format("{} triangle(s), {} walkable box(es), {} obstacle(s)",
                           input.indices.size() / 3, input.walkableBoxes.size(),
                           input.obstacles.size());
    }
    // Size of the grid, for the failure log lines of the Recast stages.
    std::string Grid() const {
        return fmt::format("grid {} x {}, cell size {} / {}", cfg.width, cfg.height, cfg.cs,
                           cfg.ch);
    }
};

constexpr NavBuildStatus Ok(NavBuildStage stage) {
    return {stage, NavBuildResult::Ok};
}

// Logs a stage's failure with its name and the numbers it was given, and returns its status.
NavBuildStatus Fail(NavBuildStage stage, NavBuildResult result, std::string_view why,
                    std::string_view inputs) {
    const LogLevel level =
        result == NavBuildResult::NothingWalkable || result == NavBuildResult::NoPolygons
            ? LogLevel::Warning
            : LogLevel::Error;
    Log::Write(level, fmt::format("NavMesh: {} stage: {} ({}); the mesh is empty",
                                  NavBuildStageName(stage), why, inputs));
    return {stage, result};
}

// Walkable geometry: free triangles (either side may face up; Recast rasterises both sides
// alike) and boxes (outward faces, so only their upper faces are floor). Triangles and boxes
// with bad indices or numbers are skipped with a warning.
NavBuildStatus GatherGeometry(BuildPipeline& p) {
    constexpr NavBuildStage kStage = NavBuildStage::Geometry;
    const NavMeshBuildInput& input = p.input;
    const float walkableCos = std::cos(p.s.maxSlope / 180.0f * RC_PI);
    size_t badTriangles = 0;
    for (const Vector3& v : input.vertices) p.verts.insert(p.verts.end(), {v.x, v.y, v.z});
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
        p.tris.insert(p.tris.end(), {a, b, c});
        p.areas.push_back(std::fabs(n.y) / len >= walkableCos ? RC_WALKABLE_AREA : RC_NULL_AREA);
    }
    if (input.indices.size() % 3 != 0) ++badTriangles;
    for (const NavBox& box : input.walkableBoxes) {
        if (!Finite(box.center) || !Finite(box.size)) {
            ++badTriangles;
            continue;
        }
        if (navgeom::Upright(box)) {
            p.uprightWalkable.push_back(box);
            continue;
        }
        size_t first = p.tris.size();
        navgeom::AppendBox(box, p.verts, p.tris);
        for (size_t t = first; t < p.tris.size(); t += 3) {
            const float* p0 = &p.verts[static_cast<size_t>(p.tris[t]) * 3];
            const float* p1 = &p.verts[static_cast<size_t>(p.tris[t + 1]) * 3];
            const float* p2 = &p.verts[static_cast<size_t>(p.tris[t + 2]) * 3];
            Vector3 n = glm::cross(Vector3{p1[0], p1[1], p1[2]} - Vector3{p0[0], p0[1], p0[2]},
                                   Vector3{p2[0], p2[1], p2[2]} - Vector3{p0[0], p0[1], p0[2]});
            float len = glm::length(n);
            p.areas.push_back(len > 0.0f && n.y / len >= walkableCos ? RC_WALKABLE_AREA
                                                                     : RC_NULL_AREA);
        }
    }
    if (badTriangles > 0)
        Log::Warningf(
            "NavMesh: skipped {} walkable triangle(s) or box(es) with bad indices or numbers",
            badTriangles);

    // Bounds come from walkable geometry only: obstacles elsewhere change nothing.
    bool anyWalkable = false;
    for (size_t t = 0; t < p.areas.size(); ++t) {
        for (int k = 0; k < 3; ++k) {
            const float* v = &p.verts[static_cast<size_t>(p.tris[t * 3 + k]) * 3];
            Vector3 pt{v[0], v[1], v[2]};
            p.bmin = glm::min(p.bmin, pt);
            p.bmax = glm::max(p.bmax, pt);
            if (p.areas[t] == RC_WALKABLE_AREA) p.floorY = std::min(p.floorY, pt.y);
        }
        anyWalkable |= p.areas[t] == RC_WALKABLE_AREA;
    }
    for (const NavBox& box : p.uprightWalkable) {
        std::array<float, 8 * 3> foot;
        float ymin = 0.0f, ymax = 0.0f;
        int n = navgeom::BoxFootprint(box, foot, ymin, ymax);
        for (int i = 0; i < n; ++i) {
            p.bmin = glm::min(p.bmin, Vector3{foot[i * 3], ymin, foot[i * 3 + 2]});
            p.bmax = glm::max(p.bmax, Vector3{foot[i * 3], ymax, foot[i * 3 + 2]});
        }
        if (n >= 3) {
            p.floorY = std::min(p.floorY, ymax);
            anyWalkable = true;
        }
    }
    if (!anyWalkable)
        return Fail(kStage, NavBuildResult::NothingWalkable, "nothing walkable to build from",
                    p.Inputs());
    return Ok(kStage);
}

// Bounds of the walkable geometry with a margin, the Recast configuration for the settings,
// and the grid size, refused when the area is too large for the cell size.
NavBuildStatus PlanGrid(BuildPipeline& p) {
    constexpr NavBuildStage kStage = NavBuildStage::Grid;
    const NavMeshBuildSettings& s = p.s;
    Vector3 bmin = p.bmin, bmax = p.bmax;
    const float margin = 2.0f * s.cellSize;
    bmin.x -= margin;
    bmin.z -= margin;
    bmax.x += margin;
    bmax.z += margin;
    // Recast puts a surface on top of the cell its floor falls in. Aligning the grid so the
    // lowest floor ends a hair below a cell boundary keeps that floor's mesh at its true height
    // instead of up to a cell above it.
    const float ch = s.cellHeight;
    const float below = std::max(0.0f, p.floorY - bmin.y) + 2.0f * ch;
    bmin.y = p.floorY - (std::ceil(below / ch) + 1.0f) * ch + 0.01f * ch;
    bmax.y = std::max(bmax.y, p.floorY) + s.agentHeight + 2.0f * ch;

    rcConfig& cfg = p.cfg;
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
    // Measured as rcCalcGridSize does, but kept in floating point until it is known to fit:
    // the grid of a huge area overflows Recast's int sizes.
    const double columns = std::floor(double((bmax.x - bmin.x) / cfg.cs + 0.5f));
    const double rows = std::floor(double((bmax.z - bmin.z) / cfg.cs + 0.5f));
    if (columns * rows > double(kMaxGridCells) || (bmax.y - bmin.y) / ch > RC_SPAN_MAX_HEIGHT)
        return Fail(kStage, NavBuildResult::TooLarge,
                    fmt::format("walkable area {} x {} x {} is too large for cell size {} / {}",
                                bmax.x - bmin.x, bmax.y - bmin.y, bmax.z - bmin.z, s.cellSize, ch),
                    p.Inputs());
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return Ok(kStage);
}

// The height field: upright walkable boxes by column, walkable triangles by Recast's
// rasteriser, then obstacles as solid volume that removes the floor beneath them and blocks
// headroom.
NavBuildStatus Rasterize(BuildPipeline& p) {
    constexpr NavBuildStage kStage = NavBuildStage::Rasterize;
    const rcConfig& cfg = p.cfg;
    p.hf = rcAllocHeightfield();
    if (p.hf == nullptr || !rcCreateHeightfield(&p.ctx, *p.hf, cfg.width, cfg.height, cfg.bmin,
                                                cfg.bmax, cfg.cs, cfg.ch))
        return Fail(kStage, NavBuildResult::LibraryFailure, "could not create the height field",
                    p.Grid());
    for (const NavBox& box : p.uprightWalkable) {
        if (!navgeom::FillUprightBox(p.ctx, *p.hf, box, 0.0f, RC_WALKABLE_AREA, cfg.walkableClimb))
            return Fail(kStage, NavBuildResult::LibraryFailure,
                        "out of memory filling the height field with floors", p.Grid());
    }
    const int nv = static_cast<int>(p.verts.size() / 3);
    if (!p.areas.empty() &&
        !rcRasterizeTriangles(&p.ctx, p.verts.data(), nv, p.tris.data(), p.areas.data(),
                              static_cast<int>(p.areas.size()), *p.hf, cfg.walkableClimb))
        return Fail(kStage, NavBuildResult::LibraryFailure,
                    fmt::format("could not rasterise {} walkable triangle(s)", p.areas.size()),
                    p.Grid());
    std::vector<float> obstacleVerts;
    std::vector<int> obstacleTris;
    for (const NavBox& box : p.input.obstacles) {
        if (!Finite(box.center) || !Finite(box.size)) continue;
        if (!navgeom::Upright(box)) {
            navgeom::AppendBox(box, obstacleVerts, obstacleTris);
            continue;
        }
        // Grown by half a cell so a column the obstacle only partly covers counts as blocked,
        // as the rasteriser would have it.
        if (!navgeom::FillUprightBox(p.ctx, *p.hf, box, 0.5f * p.s.cellSize, RC_NULL_AREA,
                                     cfg.walkableClimb))
            return Fail(kStage, NavBuildResult::LibraryFailure,
                        "out of memory filling the height field with obstacles", p.Grid());
    }
    if (!obstacleTris.empty()) {
        std::vector<unsigned char> nullAreas(obstacleTris.size() / 3, RC_NULL_AREA);
        if (!rcRasterizeTriangles(&p.ctx, obstacleVerts.data(),
                                  static_cast<int>(obstacleVerts.size() / 3), obstacleTris.data(),
                                  nullAreas.data(), static_cast<int>(nullAreas.size()), *p.hf,
                                  cfg.walkableClimb))
            return Fail(
                kStage, NavBuildResult::LibraryFailure,
                fmt::format("could not rasterise {} tilted obstacle triangle(s)", nullAreas.size()),
                p.Grid());
    }
    return Ok(kStage);
}

// Filters the height field for the agent (steps it climbs, ledges, headroom) and compacts it
// into open space. Fails when no walkable span is left open.
NavBuildStatus Filter(BuildPipeline& p) {
    constexpr NavBuildStage kStage = NavBuildStage::Filter;
    const rcConfig& cfg = p.cfg;
    rcFilterLowHangingWalkableObstacles(&p.ctx, cfg.walkableClimb, *p.hf);
    // Erosion already strips a ledge's edge (its drop breaks the neighbour links it measures
    // from), so the costly ledge filter only matters for agents without a radius.
    if (cfg.walkableRadius == 0)
        rcFilterLedgeSpans(&p.ctx, cfg.walkableHeight, cfg.walkableClimb, *p.hf);
    rcFilterWalkableLowHeightSpans(&p.ctx, cfg.walkableHeight, *p.hf);

    p.chf = rcAllocCompactHeightfield();
    if (p.chf == nullptr ||
        !rcBuildCompactHeightfield(&p.ctx, cfg.walkableHeight, cfg.walkableClimb, *p.hf, *p.chf))
        return Fail(kStage, NavBuildResult::LibraryFailure,
                    "could not build the compact height field", p.Grid());
    rcFreeHeightField(p.hf);
    p.hf = nullptr;
    if (p.chf->spanCount == 0)
        return Fail(kStage, NavBuildResult::NothingWalkable,
                    "no walkable floor is left open (obstacles cover it or its headroom is below "
                    "the agent's height)",
                    p.Grid());
    return Ok(kStage);
}

// Carves obstacle footprints and the agent's radius out of the open space and partitions what
// is left into regions.
NavBuildStatus BuildRegions(BuildPipeline& p) {
    constexpr NavBuildStage kStage = NavBuildStage::Regions;
    const rcConfig& cfg = p.cfg;
    // Low obstacles merge into the floor when rasterised (their top is within a step of it);
    // marking their footprint keeps them blocked whatever their height.
    for (const NavBox& box : p.input.obstacles) {
        if (!Finite(box.center) || !Finite(box.size)) continue;
        std::array<float, 8 * 3> poly;
        float ymin = 0.0f, ymax = 0.0f;
        int n = navgeom::BoxFootprint(box, poly, ymin, ymax);
        if (n >= 3)
            rcMarkConvexPolyArea(&p.ctx, poly.data(), n, ymin - p.s.maxClimb - cfg.ch,
                                 ymax + p.s.maxClimb, RC_NULL_AREA, *p.chf);
    }
    if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&p.ctx, cfg.walkableRadius, *p.chf))
        return Fail(
            kStage, NavBuildResult::LibraryFailure,
            fmt::format("could not erode the walkable area by {} cell(s)", cfg.walkableRadius),
            p.Grid());
    if (!rcBuildRegionsMonotone(&p.ctx, *p.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return Fail(kStage, NavBuildResult::LibraryFailure,
                    fmt::format("could not partition {} open span(s)", p.chf->spanCount), p.Grid());
    return Ok(kStage);
}

NavBuildStatus BuildContours(BuildPipeline& p) {
    constexpr NavBuildStage kStage = NavBuildStage::Contours;
    p.cset = rcAllocContourSet();
    if (p.cset == nullptr ||
        !rcBuildContours(&p.ctx, *p.chf, p.cfg.maxSimplificationError, p.cfg.maxEdgeLen, *p.cset))
        return Fail(kStage, NavBuildResult::LibraryFailure,
                    fmt::format("could not trace the outlines of {} region(s)", p.chf->maxRegions),
                    p.Grid());
    return Ok(kStage);
}

// Convex polygons from the contours, flagged so Detour's default filter accepts them. No
// polygon at all means the floor is too small or too cramped for the agent.
NavBuildStatus BuildPolyMesh(BuildPipeline& p) {
    constexpr NavBuildStage kStage = NavBuildStage::PolyMesh;
    p.pmesh = rcAllocPolyMesh();
    if (p.pmesh == nullptr || !rcBuildPolyMesh(&p.ctx, *p.cset, p.cfg.maxVertsPerPoly, *p.pmesh))
        return Fail(kStage, NavBuildResult::LibraryFailure,
                    fmt::format("could not build polygons from {} contour(s)", p.cset->nconts),
                    p.Grid());
    if (p.pmesh->npolys == 0)
        return Fail(kStage, NavBuildResult::NoPolygons,
                    fmt::format("the walkable area is too small or too cramped for an agent of "
                                "radius {} and height {}",
                                p.s.agentRadius, p.s.agentHeight),
                    p.Inputs());
    for (int i = 0; i < p.pmesh->npolys; ++i) p.pmesh->flags[i] = 1;
    return Ok(kStage);
}

NavBuildStatus BuildDetailMesh(BuildPipeline& p) {
    constexpr NavBuildStage kStage = NavBuildStage::DetailMesh;
    p.dmesh = rcAllocPolyMeshDetail();
    if (p.dmesh == nullptr ||
        !rcBuildPolyMeshDetail(&p.ctx, *p.pmesh, *p.chf, p.cfg.detailSampleDist,
                               p.cfg.detailSampleMaxError, *p.dmesh))
        return Fail(
            kStage, NavBuildResult::LibraryFailure,
            fmt::format("could not build the detail mesh of {} polygon(s)", p.pmesh->npolys),
            p.Grid());
    return Ok(kStage);
}

// The Detour tile from the polygon and detail meshes, loaded into a fresh navigation mesh that
// owns its data from then on.
NavBuildStatus CreateDetourData(BuildPipeline& p, NavMeshDetour& im) {
    constexpr NavBuildStage kStage = NavBuildStage::DetourData;
    const rcPolyMesh& pm = *p.pmesh;
    const rcPolyMeshDetail& dm = *p.dmesh;
    dtNavMeshCreateParams params{};
    params.verts = pm.verts;
    params.vertCount = pm.nverts;
    params.polys = pm.polys;
    params.polyAreas = pm.areas;
    params.polyFlags = pm.flags;
    params.polyCount = pm.npolys;
    params.nvp = pm.nvp;
    params.detailMeshes = dm.meshes;
    params.detailVerts = dm.verts;
    params.detailVertsCount = dm.nverts;
    params.detailTris = dm.tris;
    params.detailTriCount = dm.ntris;
    params.walkableHeight = p.s.agentHeight;
    params.walkableRadius = p.s.agentRadius;
    params.walkableClimb = p.s.maxClimb;
    rcVcopy(params.bmin, pm.bmin);
    rcVcopy(params.bmax, pm.bmax);
    params.cs = p.cfg.cs;
    params.ch = p.cfg.ch;
    params.buildBvTree = true;
    const auto counts = [&pm] {
        return fmt::format("{} vertices, {} polygon(s)", pm.nverts, pm.npolys);
    };
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize))
        return Fail(kStage, NavBuildResult::LibraryFailure, "could not create the navigation data",
                    counts());
    im.mesh = dtAllocNavMesh();
    if (im.mesh == nullptr) {
        dtFree(data);
        return Fail(kStage, NavBuildResult::LibraryFailure, "out of memory for the navigation mesh",
                    counts());
    }
    const dtStatus st = im.mesh->init(data, dataSize, DT_TILE_FREE_DATA);
    if (dtStatusFailed(st)) {
        dtFree(data);
        im.Release();
        return Fail(
            kStage, NavBuildResult::LibraryFailure,
            fmt::format("could not initialise the navigation mesh (Detour status {:#x})", st),
            counts());
    }
    return Ok(kStage);
}

NavBuildStatus InitQuery(BuildPipeline& p, NavMeshDetour& im) {
    constexpr NavBuildStage kStage = NavBuildStage::InitQuery;
    im.query = dtAllocNavMeshQuery();
    const dtStatus st = im.query == nullptr
                            ? DT_FAILURE | DT_OUT_OF_MEMORY
                            : im.query->init(im.mesh, NavMeshDetour::kMaxSearchNodes);
    if (dtStatusFailed(st)) {
        im.Release();
        return Fail(
            kStage, NavBuildResult::LibraryFailure,
            fmt::format("could not initialise the navigation query (Detour status {:#x})", st),
            fmt::format("{} search nodes", NavMeshDetour::kMaxSearchNodes));
    }
    im.verticalTolerance = 2.0f * p.cfg.ch;
    return Ok(kStage);
}

NavBuildStatus RunStages(BuildPipeline& p, NavMeshDetour& im) {
    NavBuildStatus st = GatherGeometry(p);
    if (st.ok()) st = PlanGrid(p);
    if (st.ok()) st = Rasterize(p);
    if (st.ok()) st = Filter(p);
    if (st.ok()) st = BuildRegions(p);
    if (st.ok()) st = BuildContours(p);
    if (st.ok()) st = BuildPolyMesh(p);
    if (st.ok()) st = BuildDetailMesh(p);
    if (st.ok()) st = CreateDetourData(p, im);
    if (st.ok()) st = InitQuery(p, im);
    if (!st.ok()) {
        im.Release();
        return st;
    }
    return Ok(NavBuildStage::Done);
}

NavBox WorldBox(const Transform& t, const Vector3& center, const Vector3& size) {
    return NavBox{t.TransformPoint(center), glm::abs(size * t.lossyScale()), t.rotation()};
}

}  // namespace

bool NavMesh::Build(const NavMeshBuildInput& input) {
    auto started = std::chrono::steady_clock::now();
    Clear();
    settings_ = Sanitize(input.settings);
    {
        BuildPipeline pipeline(input, settings_);
        status_ = RunStages(pipeline, *impl_);
    }
    lastBuildMs_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    return status_.ok();
}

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

}  // namespace eng
