#pragma once
// Box geometry for the navigation mesh build: boxes as triangles, their footprints, and upright
// boxes entered straight into a Recast height field. Included by the navigation sources only.
#include <Recast.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavMeshBuildInput.h"

namespace eng::navgeom {

inline bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Appends the twelve triangles of a box (x, y, z vertex triples and index triples), wound so
// Recast's normal (cross(b - a, c - a)) points out of the box; walkability of box faces then
// depends on their real facing.
void AppendBox(const NavBox& box, std::vector<float>& verts, std::vector<int>& tris);

// Convex hull (x-z) of a box's corners: the footprint an obstacle blocks, as Recast's
// convex-area marking wants it (x, y, z triples at the box's lowest height). Returns the
// number of hull corners (below 3 for a box with no footprint) and the box's height range.
int BoxFootprint(const NavBox& box, std::array<float, 8 * 3>& out, float& ymin, float& ymax);

// Whether a box stands upright (turned about the vertical axis only): such a box fills whole
// columns of the height field and is entered column by column, far cheaper than rasterising
// its faces.
bool Upright(const NavBox& box);

// Adds a solid span from the box's bottom to its top to every column whose centre lies inside
// the box's footprint grown by `grow`. The vertical quantisation matches Recast's rasteriser.
// False when Recast runs out of memory for a span.
bool FillUprightBox(rcContext& ctx, rcHeightfield& hf, const NavBox& box, float grow,
                    unsigned char area, int mergeThreshold);

}  // namespace eng::navgeom
