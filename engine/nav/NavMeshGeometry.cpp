/*
 * Turns boxes into the forms a Recast build works with: a triangle mesh, a convex outline on the
 * ground plane, or spans written straight into a height field. The functions keep no state between
 * calls; results go into the caller's arrays or height field. The span fill works in plan with a
 * single height range, so it suits only boxes that pass the upright test, while the mesh and the
 * outline take any rotation.
 */
#include "engine/nav/NavMeshGeometry.h"

#include <algorithm>
#include <limits>

namespace eng::navgeom {

// Appends 8 corners and 12 triangles, wound so their normals point out of the box. Existing
// content is kept, so many boxes can share the same arrays.
void AppendBox(const NavBox& box, std::vector<float>& verts, std::vector<int>& tris) {
    Vector3 h = glm::abs(box.size) * 0.5f;
    Quaternion q = glm::normalize(box.rotation);
    int base = static_cast<int>(verts.size() / 3);
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the corner's signs: 1 is x, 2 is y, 4 is z. Corner 5 is therefore +x,
        // -y, +z. The face table relies on this numbering.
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
            // Splits the quad into a fan from its first corner: c0, c1, c2 and then c0, c2, c3.
            int a = c[0], b = c[1 + t], e = c[2 + t];
            Vector3 n = glm::cross(at(b) - at(a), at(e) - at(a));
            // Swapping two corners reverses a triangle whose normal points inward, so the order in
            // the face table need not be consistent.
            if (glm::dot(n, outward) < 0.0f) std::swap(b, e);
            tris.insert(tris.end(), {base + a, base + b, base + e});
        }
    }
}

// Projects the corners onto the xz plane and writes their convex hull to out, with every point at
// height ymin. Returns the point count: 4 for an upright box with area, up to 6 for a tilted one,
// and 2 when the projection collapses to a line or point.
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
    // The hull scan needs points ordered by x, then by z (held in y here).
    std::sort(pts.begin(), pts.end(), [](const glm::vec2& a, const glm::vec2& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    auto cross = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    // Monotone chain.
    std::array<glm::vec2, 16> hull;
    int k = 0;
    // Builds one side of the hull from left to right. Dropping turns of zero or less also removes
    // collinear points and the duplicates made by corners directly above each other.
    for (int i = 0; i < 8; ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.0f) --k;
        hull[k++] = pts[i];
    }
    // Comes back along the other side; t keeps the first side from being popped.
    for (int i = 6, t = k + 1; i >= 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.0f) --k;
        hull[k++] = pts[i];
    }
    // The walk ends on its starting point, which is left out of the count.
    int n = std::max(0, k - 1);
    for (int i = 0; i < n; ++i) {
        out[i * 3 + 0] = hull[i].x;
        out[i * 3 + 1] = ymin;
        out[i * 3 + 2] = hull[i].y;
    }
    return n;
}

// True when the box's own y axis is within about a quarter of a degree of world up. Turning about
// the vertical passes; an upside-down box does not.
bool Upright(const NavBox& box) {
    Vector3 up = glm::normalize(box.rotation) * Vector3{0.0f, 1.0f, 0.0f};
    return up.y > 0.99999f;
}

bool FillUprightBox(rcContext& ctx, rcHeightfield& hf, const NavBox& box, float grow,
                    unsigned char area, int mergeThreshold) {
    Quaternion q = glm::normalize(box.rotation);
    Vector3 h = glm::abs(box.size) * 0.5f;
    Vector3 ax = q * Vector3{1.0f, 0.0f, 0.0f}, az = q * Vector3{0.0f, 0.0f, 1.0f};
    // Half extents of the world-aligned rectangle around the turned box. After a quarter turn, ex
    // becomes h.z + grow. Only the sides grow, never the height.
    float ex = std::fabs(ax.x) * (h.x + grow) + std::fabs(az.x) * (h.z + grow);
    float ez = std::fabs(ax.z) * (h.x + grow) + std::fabs(az.z) * (h.z + grow);
    const float ich = 1.0f / hf.ch, ics = 1.0f / hf.cs;
    const float by = hf.bmax[1] - hf.bmin[1];
    float bottom = box.center.y - h.y - hf.bmin[1], top = box.center.y + h.y - hf.bmin[1];
    // Entirely below or above the grid: nothing to add, which is not a failure.
    if (top < 0.0f || bottom > by) return true;
    int smin = std::clamp(static_cast<int>(std::floor(bottom * ich)), 0, RC_SPAN_MAX_HEIGHT);
    // Rounding outward covers partly filled cells, and smin + 1 gives a flat box one cell: at
    // height 1.0 with ch 0.5, both round to 2 and smax becomes 3.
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
            // Cell centre in the box's own axes; the rectangle's corners outside a turned box are
            // skipped by this test.
            float lx = dx * ax.x + dz * ax.z, lz = dx * az.x + dz * az.z;
            if (std::fabs(lx) > h.x + grow || std::fabs(lz) > h.z + grow) continue;
            if (!rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin),
                           static_cast<unsigned short>(smax), area, mergeThreshold))
                return false;
        }
    }
    return true;
}

}  // namespace eng::navgeom
