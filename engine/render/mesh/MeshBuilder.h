#pragma once
#include <optional>
#include <string_view>

#include "engine/render/mesh/MeshData.h"

namespace eng {

// The primitive kinds templates name ("box", "rounded_box", ...), each at unit size: a
// 1x1x1 box, spheres and cylinders of diameter 1 and height 1, a capsule of diameter 0.5 and
// height 1, a 1x1 plane. All are centred on the origin except the plane, which lies at y = 0.
enum class PrimitiveKind : uint8_t { Box, RoundedBox, Cylinder, Cone, Sphere, Capsule, Plane };

// Parses a template's mesh name ("box", "rounded_box", "cylinder", "cone", "sphere",
// "capsule", "plane"); unknown names give nullopt.
std::optional<PrimitiveKind> ParsePrimitiveKind(std::string_view name);
const char* PrimitiveKindName(PrimitiveKind kind);

// Builds flat-shaded low-poly meshes on the CPU. Each Add* call appends one primitive,
// transformed by `transform` (model -> mesh units; a mirroring transform keeps faces
// outward) and painted in `color`, so composed shapes (a tree from a cylinder and a cone, a
// grave from a rounded box and a plane) are a few calls with per-part colours and one mesh.
// Sizes are full extents in model units; segment counts are clamped to sane minimums
// (3 around, 2 rings) and a maximum (256) so bad template values cannot explode; a zero,
// negative or non-finite size skips the primitive with a log line.
// Every triangle gets its own three vertices with the face normal; degenerate triangles
// (poles, collapsed corners) are dropped.
class MeshBuilder {
public:
    MeshBuilder& AddBox(Vector3 size, const Color& color, const Matrix4& transform = Matrix4(1.0f));
    // A box whose edges are rounded with `radius` (clamped to half the smallest extent) in
    // 2 * `segments` facets per quarter circle; radius 0 gives a plain box.
    MeshBuilder& AddRoundedBox(Vector3 size, float radius, int segments, const Color& color,
                               const Matrix4& transform = Matrix4(1.0f));
    // Axis along y, from -height/2 to +height/2, with both caps.
    MeshBuilder& AddCylinder(float radius, float height, int segments, const Color& color,
                             const Matrix4& transform = Matrix4(1.0f));
    // Base at -height/2 (capped), apex at +height/2.
    MeshBuilder& AddCone(float radius, float height, int segments, const Color& color,
                         const Matrix4& transform = Matrix4(1.0f));
    // `segments` around the y axis, `rings` from pole to pole.
    MeshBuilder& AddSphere(float radius, int segments, int rings, const Color& color,
                           const Matrix4& transform = Matrix4(1.0f));
    // A cylinder of `radius` with hemispherical ends; `height` is the full height including
    // the ends (at least 2 * radius). `rings` per hemisphere.
    MeshBuilder& AddCapsule(float radius, float height, int segments, int rings, const Color& color,
                            const Matrix4& transform = Matrix4(1.0f));
    // Faces +y; `size` is the x and z extent.
    MeshBuilder& AddPlane(Vector2 size, const Color& color,
                          const Matrix4& transform = Matrix4(1.0f));
    // A unit-size primitive of `kind` with the engine's default tessellation.
    MeshBuilder& AddPrimitive(PrimitiveKind kind, const Color& color,
                              const Matrix4& transform = Matrix4(1.0f));
    // Appends another mesh, transformed; its vertex colours are multiplied by `tint`.
    MeshBuilder& Append(const MeshData& mesh, const Matrix4& transform = Matrix4(1.0f),
                        const Color& tint = Color::White());

    const MeshData& data() const { return data_; }
    // Hands the built mesh over and leaves the builder empty.
    MeshData Take();

    static MeshData Primitive(PrimitiveKind kind, const Color& color = Color::White());

private:
    // Appends one flat triangle in model space (a, b, c counter-clockwise seen from outside).
    void Triangle(Vector3 a, Vector3 b, Vector3 c, Vector2 ua, Vector2 ub, Vector2 uc);
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector2 ua, Vector2 ub, Vector2 uc,
              Vector2 ud);
    void BeginPart(const Color& color, const Matrix4& transform);
    void EndPart();
    // Lat-long surface whose ring k sits at height y(k) with radius r(k); used by the sphere
    // and the capsule.
    void AddRingSurface(const float* ringY, const float* ringRadius, int ringCount, int segments);

    MeshData data_;
    size_t partStart_ = 0;
    uint32_t partColor_ = 0xFFFFFFFFu;
    Matrix4 partTransform_{1.0f};
};

}  // namespace eng
