/*
 * Checks the mesh builder by measuring the geometry it produces instead of comparing stored
 * vertices. A table of unit primitives with their ideal sizes and volumes drives the shape tests.
 * Two helpers reduce a triangle list to a signed volume and a number of unmatched edges; the first
 * shows wrong winding and the second shows holes, so closed shapes need both. Further tests apply
 * transforms, join several parts in one builder and pass in sizes that must be skipped or clamped.
 * The last ones cover index validity, primitive names and colour packing.
 */
#include "engine/render/mesh/MeshBuilder.h"

#include <cmath>
#include <map>
#include <tuple>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/log/Log.h"

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;

// Signed volume by the divergence theorem: positive only when every face winds outward,
// and equal to the enclosed volume only when the surface has no holes.
double SignedVolume(const MeshData& m) {
    // Each triangle forms a tetrahedron with the origin, of volume dot(a, cross(b, c)) / 6,
    // negative when the triangle winds the other way. For the unit box, 12 triangles of area 0.5
    // at distance 0.5 give 1/12 each, and 1 in total.
    double v = 0;
    // Writing i + 2 < size ignores an incomplete last triangle and is also right for an empty
    // list, where size - 2 would wrap around.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vector3 a = m.vertices[m.indices[i]].position;
        const Vector3 b = m.vertices[m.indices[i + 1]].position;
        const Vector3 c = m.vertices[m.indices[i + 2]].position;
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return v;
}

// Every edge of a closed surface is used once in each direction.
int OpenEdges(const MeshData& m) {
    // Flat-shaded triangles share no vertices, so corners must be matched by position rather than
    // by index. Rounding to 1/10000 lets corners meet that differ only by float error.
    auto key = [](Vector3 p) {
        return std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4),
                               std::lround(p.z * 1e4));
    };
    using K = decltype(key(Vector3()));
    std::map<std::pair<K, K>, int> edges;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
        for (int e = 0; e < 3; ++e) {
            const K a = key(m.vertices[m.indices[i + e]].position);
            const K b = key(m.vertices[m.indices[i + (e + 1) % 3]].position);
            // A triangle adds one to its edge a-b and takes one from b-a. The neighbour walks the
            // same edge backwards and cancels both entries, so only edges without a matching
            // neighbour stay nonzero.
            edges[{a, b}] += 1;
            edges[{b, a}] -= 1;
        }
    int open = 0;
    // An open edge is counted in both directions, so a lone triangle gives 6. The tests only
    // compare with 0, where this makes no difference.
    for (const auto& [k, n] : edges) open += n != 0;
    return open;
}

struct PrimitiveCase {
    PrimitiveKind kind;
    Vector3 size;      // bounds of the unit primitive
    double volume;     // analytic volume of the ideal shape (0 for the plane)
    double tolerance;  // how much tessellation may lose, relative
};

// Unit primitives: box 1^3; rounded box of radius 0.15; cylinder and cone of diameter 1,
// height 1; sphere of diameter 1; capsule of diameter 0.5 and height 1; plane 1x1.
const PrimitiveCase kPrimitives[] = {
    {PrimitiveKind::Box, {1, 1, 1}, 1.0, 1e-5},
    {PrimitiveKind::RoundedBox,
     {1, 1, 1},
     // inner cube + six face slabs + twelve quarter cylinders + eight sphere octants
     0.7 * 0.7 * 0.7 + 6 * 0.15 * 0.7 * 0.7 + 3 * kPi * 0.15 * 0.15 * 0.7 +
         4.0 / 3.0 * kPi * 0.15 * 0.15 * 0.15,
     0.02},
    {PrimitiveKind::Cylinder, {1, 1, 1}, kPi * 0.25, 0.03},
    {PrimitiveKind::Cone, {1, 1, 1}, kPi * 0.25 / 3.0, 0.03},
    {PrimitiveKind::Sphere, {1, 1, 1}, kPi / 6.0, 0.06},
    {PrimitiveKind::Capsule,
     {0.5f, 1, 0.5f},
     kPi * 0.0625 * 0.5 + 4.0 / 3.0 * kPi * 0.015625,
     0.06},
    {PrimitiveKind::Plane, {1, 0, 1}, 0.0, 0.0},
};

TEST(MeshBuilder, EveryPrimitiveHasTheDocumentedBounds) {
    for (const auto& c : kPrimitives) {
        SCOPED_TRACE(PrimitiveKindName(c.kind));
        const MeshData m = MeshBuilder::Primitive(c.kind);
        ASSERT_TRUE(m.IsValid());
        const Bounds3 b = m.ComputeBounds();
        EXPECT_NEAR(b.Size().x, c.size.x, 1e-4);
        EXPECT_NEAR(b.Size().y, c.size.y, 1e-4);
        EXPECT_NEAR(b.Size().z, c.size.z, 1e-4);
        // Every primitive is centred on the origin, which the normal checks further down depend
        // on.
        EXPECT_NEAR(glm::length(b.Center()), 0.0f, 1e-4);
    }
}

TEST(MeshBuilder, ClosedPrimitivesAreWatertightAndWindOutward) {
    for (const auto& c : kPrimitives) {
        // The plane is a single sheet: it has open edges and encloses nothing.
        if (c.kind == PrimitiveKind::Plane) continue;
        SCOPED_TRACE(PrimitiveKindName(c.kind));
        const MeshData m = MeshBuilder::Primitive(c.kind);
        // Holes are ruled out first, because the signed volume equals the enclosed volume only for
        // a closed surface.
        EXPECT_EQ(OpenEdges(m), 0);
        const double v = SignedVolume(m);
        EXPECT_GT(v, 0.0);
        // Flat facets inside a convex curved shape can only lose volume, so the upper bound allows
        // just rounding error. For the cylinder the ideal is about 0.785 and the lower bound 3
        // percent less, about 0.762.
        EXPECT_LE(v, c.volume * (1 + 1e-4));
        EXPECT_GE(v, c.volume * (1 - c.tolerance));
    }
}

TEST(MeshBuilder, FlatShadingGivesEachTriangleItsOwnUnitFaceNormal) {
    for (const auto& c : kPrimitives) {
        SCOPED_TRACE(PrimitiveKindName(c.kind));
        const MeshData m = MeshBuilder::Primitive(c.kind);
        ASSERT_EQ(m.vertices.size(), m.indices.size());  // no shared corners
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const MeshVertex& a = m.vertices[m.indices[i]];
            const MeshVertex& b = m.vertices[m.indices[i + 1]];
            const MeshVertex& d = m.vertices[m.indices[i + 2]];
            EXPECT_NEAR(glm::length(a.normal), 1.0f, 1e-4);
            // The comparison is exact because all three corners should carry the same stored
            // normal, not three separately computed ones.
            EXPECT_EQ(a.normal, b.normal);
            EXPECT_EQ(a.normal, d.normal);
            // The face normal is perpendicular to the face's edges.
            EXPECT_NEAR(glm::dot(a.normal, b.position - a.position), 0.0f, 1e-4);
            EXPECT_NEAR(glm::dot(a.normal, d.position - a.position), 0.0f, 1e-4);
            // Convex shapes centred on the origin: the normal points away from the centre.
            const Vector3 centroid = (a.position + b.position + d.position) / 3.0f;
            if (c.kind != PrimitiveKind::Plane) {
                EXPECT_GT(glm::dot(a.normal, centroid), 0.0f);
            } else {
                EXPECT_EQ(a.normal, Vector3(0, 1, 0));
            }
        }
    }
}

TEST(MeshBuilder, TessellationGivesTheExpectedTriangleCounts) {
    // One builder serves all the counts, so Take must leave it empty. Otherwise the plane would
    // report 14 triangles instead of 2.
    MeshBuilder b;
    EXPECT_EQ(b.AddBox({2, 3, 4}, Color::White()).Take().TriangleCount(), 12u);
    EXPECT_EQ(b.AddPlane({2, 2}, Color::White()).Take().TriangleCount(), 2u);
    // n side quads plus two caps of n triangles.
    EXPECT_EQ(b.AddCylinder(1, 1, 8, Color::White()).Take().TriangleCount(), 8u * 4);
    // A cone has n side triangles and one cap of n, so 8 segments give 16.
    EXPECT_EQ(b.AddCone(1, 1, 8, Color::White()).Take().TriangleCount(), 8u * 2);
    // n segments, m rings: the two polar rings are fans of n triangles, the rest quads.
    EXPECT_EQ(b.AddSphere(1, 8, 6, Color::White()).Take().TriangleCount(), 8u * 2 + 8u * 4 * 2);
    // Radius 0 rounds nothing: a plain box.
    EXPECT_EQ(b.AddRoundedBox({1, 1, 1}, 0.0f, 4, Color::White()).Take().TriangleCount(), 12u);
}

TEST(MeshBuilder, SizesAndTransformsScaleTheBounds) {
    MeshBuilder b;
    // A box 2 wide moved to x = 10 spans 9 to 11; the move leaves its size alone.
    b.AddBox({2, 3, 4}, Color::White(), glm::translate(Matrix4(1.0f), Vector3(10, 0, 0)));
    const Bounds3 bounds = b.data().ComputeBounds();
    EXPECT_NEAR(bounds.min.x, 9.0f, 1e-5);
    EXPECT_NEAR(bounds.max.x, 11.0f, 1e-5);
    EXPECT_NEAR(bounds.Size().y, 3.0f, 1e-5);
    EXPECT_NEAR(bounds.Size().z, 4.0f, 1e-5);
}

TEST(MeshBuilder, MirroringTransformKeepsFacesOutward) {
    MeshBuilder b;
    // The factor -1 on x mirrors the shape, which reverses the winding of every triangle. The
    // builder has to swap the corner order back, or the volume would come out negative.
    b.AddCone(0.5f, 1.0f, 12, Color::White(), glm::scale(Matrix4(1.0f), Vector3(-1, 2, 1)));
    const MeshData m = b.Take();
    EXPECT_GT(SignedVolume(m), 0.0);
    EXPECT_EQ(OpenEdges(m), 0);
    // Stepping by three works because each triangle owns three consecutive vertices. The cone is
    // centred on the origin, so an outward normal points the same way as the triangle's centroid.
    for (size_t i = 0; i < m.vertices.size(); i += 3) {
        const Vector3 c =
            (m.vertices[i].position + m.vertices[i + 1].position + m.vertices[i + 2].position) /
            3.0f;
        EXPECT_GT(glm::dot(m.vertices[i].normal, c), 0.0f);
    }
}

TEST(MeshBuilder, NonUniformScaleRecomputesNormalsPerpendicularToFaces) {
    MeshBuilder b;
    // Stretching x by 4 tilts the faces, so normals that were merely multiplied by the matrix
    // would no longer be perpendicular to them, nor of unit length.
    b.AddSphere(0.5f, 8, 6, Color::White(), glm::scale(Matrix4(1.0f), Vector3(4, 1, 1)));
    const MeshData m = b.Take();
    for (size_t i = 0; i < m.vertices.size(); i += 3) {
        EXPECT_NEAR(
            glm::dot(m.vertices[i].normal, m.vertices[i + 1].position - m.vertices[i].position),
            0.0f, 1e-4);
        EXPECT_NEAR(glm::length(m.vertices[i].normal), 1.0f, 1e-4);
    }
}

TEST(MeshBuilder, ComposedShapeKeepsEachPartsColour) {
    const Color trunk = Color::FromRgb(0x7A4B27), crown = Color::FromRgb(0x6FA64F);
    MeshBuilder b;
    b.AddCylinder(0.1f, 0.5f, 6, trunk);
    // Parts are appended in order, so this count is the border between trunk and crown vertices.
    const size_t trunkVerts = b.data().vertices.size();
    b.AddCone(0.4f, 0.8f, 6, crown, glm::translate(Matrix4(1.0f), Vector3(0, 0.6f, 0)));
    const MeshData m = b.Take();
    // A cone of 6 segments has 12 triangles with 3 vertices of their own each, 36 in all.
    ASSERT_EQ(m.vertices.size(), trunkVerts + 6 * 2 * 3);
    for (size_t i = 0; i < m.vertices.size(); ++i)
        EXPECT_EQ(m.vertices[i].color, PackColor(i < trunkVerts ? trunk : crown)) << i;
    // The cone is 0.8 high and centred at y = 0.6, so its tip is at 1.0.
    EXPECT_NEAR(m.ComputeBounds().max.y, 1.0f, 1e-5);
    // The crown's base at y = 0.2 reaches below the trunk's top at 0.25. The parts overlap but are
    // not merged, and each stays closed by itself.
    EXPECT_EQ(OpenEdges(m), 0);
}

TEST(MeshBuilder, AppendTintsAndTransformsAnotherMesh) {
    const MeshData box = MeshBuilder::Primitive(PrimitiveKind::Box, Color(1, 0.5f, 1, 1));
    MeshBuilder b;
    b.Append(box, glm::scale(Matrix4(1.0f), Vector3(2)), Color(0.5f, 1, 1, 1));
    const MeshData m = b.Take();
    ASSERT_EQ(m.TriangleCount(), 12u);
    // The tint multiplies channel by channel: (1, 0.5, 1) times (0.5, 1, 1) is (0.5, 0.5, 1).
    EXPECT_EQ(m.vertices[0].color, PackColor({0.5f, 0.5f, 1, 1}));
    EXPECT_NEAR(m.ComputeBounds().Size().x, 2.0f, 1e-5);
    EXPECT_NEAR(SignedVolume(m), 8.0, 1e-4);
}

TEST(MeshBuilder, BadSizesAndSegmentCountsGiveBoundedOrEmptyMeshes) {
    LogCapture log;
    MeshBuilder b;
    // A negative size, a NaN radius and a zero radius are three ways to have no usable extent.
    // Each shape is left out with one warning, and the builder remains usable for the sphere that
    // follows.
    b.AddBox({-1, 1, 1}, Color::White());
    b.AddSphere(std::nanf(""), 8, 8, Color::White());
    b.AddCylinder(0.0f, 1.0f, 8, Color::White());
    EXPECT_FALSE(b.data().IsValid());  // nothing with area was produced
    EXPECT_EQ(log.Count(LogLevel::Warning, "skipped"), 3);
    b.AddSphere(1.0f, 1 << 30, -5, Color::White());
    // With only 2 rings both are polar fans and there are no quads between them, so 256 segments
    // give 512 triangles.
    const MeshData m = b.Take();
    EXPECT_TRUE(m.IsValid());
    // Segments clamp to 256 around, rings to at least 2.
    EXPECT_EQ(m.TriangleCount(), 256u * 2);
    MeshBuilder c;
    c.AddSphere(1.0f, 2, 1, Color::White());  // clamps to 3 segments, 2 rings
    EXPECT_EQ(c.data().TriangleCount(), 6u);
}

TEST(MeshData, IndicesOutsideTheVertexListAreInvalid) {
    MeshData m = MeshBuilder::Primitive(PrimitiveKind::Plane);
    ASSERT_TRUE(m.IsValid());
    // The vertex count is one past the last valid index, the smallest value that is out of range.
    m.indices.back() = static_cast<uint32_t>(m.vertices.size());
    EXPECT_FALSE(m.IsValid());
    // Dropping the bad index leaves only indices in range, so this second failure comes from the
    // count no longer being a multiple of three.
    m.indices.pop_back();
    EXPECT_FALSE(m.IsValid());  // not a whole number of triangles
}

TEST(PrimitiveKind, TemplateNamesRoundTripAndUnknownNamesAreRejected) {
    const char* names[] = {"box", "rounded_box", "cylinder", "cone", "sphere", "capsule", "plane"};
    for (const char* n : names) {
        const auto k = ParsePrimitiveKind(n);
        ASSERT_TRUE(k.has_value()) << n;
        EXPECT_STREQ(PrimitiveKindName(*k), n);
    }
    // Names are matched by exact case.
    EXPECT_FALSE(ParsePrimitiveKind("Box").has_value());
    EXPECT_FALSE(ParsePrimitiveKind("").has_value());
    EXPECT_FALSE(ParsePrimitiveKind("torus").has_value());
}

TEST(PackColor, RoundsAndClampsToBytesInRgbaOrder) {
    // Red is the lowest byte and alpha the highest, so opaque red reads 0xFF0000FF as a number.
    EXPECT_EQ(PackColor({1, 0, 0, 1}), 0xFF0000FFu);
    // Alpha 0.5 is 127.5 of 255 and rounds up to 128, which is 0x80.
    EXPECT_EQ(PackColor({0, 0, 1, 0.5f}), 0x80FF0000u);
    EXPECT_EQ(PackColor({2, -1, 0, 1}), 0xFF0000FFu);
    // Unpacking must give back the green byte 0xC2 of the source colour.
    const Color c = UnpackColor(PackColor(Color::FromRgb(0x4CC26A)));
    EXPECT_NEAR(c.g, 0xC2 / 255.0f, 1e-6);
}

}  // namespace
}  // namespace eng
