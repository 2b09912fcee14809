/*
 * Turns sizes or an existing mesh into flat-shaded triangles that gather in one shared vertex and
 * index list. Each shape checks its sizes, opens a part with BeginPart, emits corners in model
 * space and closes the part with EndPart. All corners reach the list through Triangle, directly or
 * by way of Quad and AddRingSurface. The transform and the real normals are applied only in
 * EndPart, so vertices emitted outside such a pair would keep model positions and a placeholder
 * normal. Parts cannot nest, because the start index, colour and transform of the open part are
 * single members.
 */
#include "engine/render/mesh/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "engine/log/Log.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;
// Also sizes the fixed stack arrays of the rounded box, sphere and capsule, so counts must go
// through ClampSegments before those arrays are filled.
constexpr int kMaxSegments = 256;

// The caller picks the lower bound: 3 around an axis, 2 for sphere rings, 1 per capsule hemisphere
// or rounded edge.
int ClampSegments(int n, int lo) {
    return std::clamp(n, lo, kMaxSegments);
}
// NaN, infinity and negatives become 0. This matters for the corner radius of a rounded box, which
// Extents does not check; the other sizes arrive here already positive and finite.
float NonNegative(float v) {
    return std::isfinite(v) && v > 0.0f ? v : 0.0f;
}

// A primitive with a zero, negative or non-finite extent has no surface worth drawing (a
// box of width 0 would be two coincident faces); it is skipped with a log line.
bool Extents(const char* what, std::initializer_list<float> values) {
    // Stops at the first bad value, so a rejected primitive logs one line however many of its
    // sizes are wrong.
    for (float v : values)
        if (!(std::isfinite(v) && v > 0.0f)) {
            Log::Warningf("Mesh: {} with extent {} skipped (sizes must be positive)", what, v);
            return false;
        }
    return true;
}

// Indexed by the enum value in both directions, so the order must match PrimitiveKind exactly.
constexpr std::array<const char*, 7> kKindNames = {"box",    "rounded_box", "cylinder", "cone",
                                                   "sphere", "capsule",     "plane"};

}  // namespace

std::optional<PrimitiveKind> ParsePrimitiveKind(std::string_view name) {
    for (size_t i = 0; i < kKindNames.size(); ++i)
        if (name == kKindNames[i]) return static_cast<PrimitiveKind>(i);
    return std::nullopt;
}

// A value outside the enum, such as one cast from an integer, gives "unknown" instead of reading
// past the table.
const char* PrimitiveKindName(PrimitiveKind kind) {
    const auto i = static_cast<size_t>(kind);
    return i < kKindNames.size() ? kKindNames[i] : "unknown";
}

// Only the colour takes effect at once, through Triangle; the transform is kept for EndPart.
void MeshBuilder::BeginPart(const Color& color, const Matrix4& transform) {
    partStart_ = data_.vertices.size();
    partColor_ = PackColor(color);
    partTransform_ = transform;
}

// Works on the vertices from partStart_ to the end, in groups of three, which relies on Triangle
// adding three vertices or none. Positions are transformed first and normals taken from the
// results, so a non-uniform scale needs no separate normal matrix.
void MeshBuilder::EndPart() {
    const glm::mat3 linear(partTransform_);
    // A mirroring transform turns counter-clockwise faces clockwise; swap two corners back.
    const bool mirrored = glm::determinant(linear) < 0.0f;
    auto& v = data_.vertices;
    for (size_t i = partStart_; i < v.size(); ++i)
        v[i].position = Vector3(partTransform_ * Vector4(v[i].position, 1.0f));
    for (size_t i = partStart_; i + 2 < v.size(); i += 3) {
        if (mirrored) {
            std::swap(v[i + 1].position, v[i + 2].position);
            std::swap(v[i + 1].uv, v[i + 2].uv);
        }
        Vector3 n =
            glm::cross(v[i + 1].position - v[i].position, v[i + 2].position - v[i].position);
        const float len = glm::length(n);
        // A transform that flattens an axis can collapse a triangle that passed the area test in
        // Triangle; it then gets an up normal instead of a division by zero.
        n = len > 0.0f ? n / len : Vector3(0, 1, 0);
        v[i].normal = v[i + 1].normal = v[i + 2].normal = n;
    }
}

// The cross product's length is twice the area, measured before the transform: legs of 1e-4 at a
// right angle give 1e-8 and stay, legs of 1e-5 give 1e-10 and are dropped. Callers can detect a
// drop by the unchanged vertex count.
void MeshBuilder::Triangle(Vector3 a, Vector3 b, Vector3 c, Vector2 ua, Vector2 ub, Vector2 uc) {
    // Grid-built surfaces collapse at poles and corners; those slivers carry no area and
    // would only get a meaningless normal.
    if (glm::length(glm::cross(b - a, c - a)) < 1e-9f) return;
    const auto base = static_cast<uint32_t>(data_.vertices.size());
    // The up normal is a placeholder that EndPart overwrites.
    data_.vertices.push_back({a, {0, 1, 0}, partColor_, ua});
    data_.vertices.push_back({b, {0, 1, 0}, partColor_, ub});
    data_.vertices.push_back({c, {0, 1, 0}, partColor_, uc});
    data_.indices.push_back(base);
    data_.indices.push_back(base + 1);
    data_.indices.push_back(base + 2);
}

// Splits along a-c. If a and b coincide, or c and d, one half vanishes in Triangle and the other
// still fills the gap, which is how rings close at a pole.
void MeshBuilder::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector2 ua, Vector2 ub,
                       Vector2 uc, Vector2 ud) {
    Triangle(a, b, c, ua, ub, uc);
    Triangle(a, c, d, ua, uc, ud);
}

MeshBuilder& MeshBuilder::AddBox(Vector3 size, const Color& color, const Matrix4& transform) {
    return AddRoundedBox(size, 0.0f, 1, color, transform);
}

MeshBuilder& MeshBuilder::AddRoundedBox(Vector3 size, float radius, int segments,
                                        const Color& color, const Matrix4& transform) {
    if (!Extents("box", {size.x, size.y, size.z})) return *this;
    BeginPart(color, transform);
    const Vector3 h(NonNegative(size.x) * 0.5f, NonNegative(size.y) * 0.5f,
                    NonNegative(size.z) * 0.5f);
    // Limiting r to the smallest half extent keeps the inner box from turning negative: a 1 x 0.2
    // x 1 box asked for radius 0.3 gets 0.1.
    const float r = std::min({NonNegative(radius), h.x, h.y, h.z});
    const int s = r > 0.0f ? ClampSegments(segments, 1) : 0;
    // Per axis, the grid coordinates across a face: s steps over the rounded band at each
    // end plus the flat middle. A grid point is pulled onto the rounded surface by pushing
    // it out from the inner box by r along its offset; a coordinate inner + r*tan(t) lands
    // at angle t, so with t up to 45 degrees each face covers half of every edge's quarter
    // circle and neighbouring faces meet exactly on the diagonal.
    float cx[2 * kMaxSegments + 2], cy[2 * kMaxSegments + 2], cz[2 * kMaxSegments + 2];
    // Writes 2s + 2 ascending coordinates and returns the count. For half 0.5, r 0.15 and s 2,
    // inner is 0.35 and the list is about -0.5, -0.412, -0.35, 0.35, 0.412, 0.5. If r equals half,
    // the two middle values are both 0 and Triangle drops the empty cells between them.
    auto axisCoords = [&](float half, float* out) {
        if (s == 0) {
            out[0] = -half, out[1] = half;
            return 2;
        }
        const float inner = half - r;
        int n = 0;
        for (int k = s; k >= 0; --k) out[n++] = -inner - r * std::tan((kPi * 0.25f) * k / s);
        for (int k = 0; k <= s; ++k) out[n++] = inner + r * std::tan((kPi * 0.25f) * k / s);
        return n;
    };
    const int nx = axisCoords(h.x, cx), ny = axisCoords(h.y, cy), nz = axisCoords(h.z, cz);
    const Vector3 inner = h - Vector3(r);
    // Takes the nearest point of the inner box and sets the distance from it to r. With inner 0.35
    // and r 0.15, the corner (0.5, 0.5, 0.5) moves to about 0.437 on each axis, while points over
    // the flat middle stay put.
    auto round = [&](Vector3 p) {
        if (r <= 0.0f) return p;
        const Vector3 q = glm::clamp(p, -inner, inner);
        const Vector3 d = p - q;
        const float len = glm::length(d);
        return len > 0.0f ? q + d * (r / len) : p;
    };
    // One face: axis `n` fixed at sign*h[n]; u and v run over the other two axes, ordered so
    // that (u x v) points along the outward normal.
    auto face = [&](int axis, float sign) {
        // Taking the axes in cyclic order keeps u x v = +axis: y and z for x, z and x for y, x and
        // y for z.
        const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
        const float* cs[3] = {cx, cy, cz};
        const int ns[3] = {nx, ny, nz};
        const float hs[3] = {h.x, h.y, h.z};
        const int nu = ns[ua], nv = ns[va];
        for (int i = 0; i + 1 < nu; ++i) {
            for (int j = 0; j + 1 < nv; ++j) {
                Vector3 p[4];
                Vector2 t[4];
                const int iu[4] = {i, i + 1, i + 1, i}, jv[4] = {j, j, j + 1, j + 1};
                for (int k = 0; k < 4; ++k) {
                    Vector3 q;
                    q[axis] = sign * hs[axis];
                    q[ua] = cs[ua][iu[k]];
                    q[va] = cs[va][jv[k]];
                    p[k] = round(q);
                    // Texture coordinates follow the grid index, not the distance, so with s = 2
                    // each of the five cells across a face spans 0.2, narrow or wide.
                    t[k] = {static_cast<float>(iu[k]) / (nu - 1),
                            static_cast<float>(jv[k]) / (nv - 1)};
                }
                // On the negative side u x v points into the box, so the corners are taken in
                // reverse to stay counter-clockwise from outside.
                if (sign > 0)
                    Quad(p[0], p[1], p[2], p[3], t[0], t[1], t[2], t[3]);
                else
                    Quad(p[0], p[3], p[2], p[1], t[0], t[3], t[2], t[1]);
            }
        }
    };
    for (int axis = 0; axis < 3; ++axis) {
        face(axis, 1.0f);
        face(axis, -1.0f);
    }
    EndPart();
    return *this;
}

MeshBuilder& MeshBuilder::AddCylinder(float radius, float height, int segments, const Color& color,
                                      const Matrix4& transform) {
    if (!Extents("cylinder", {radius, height})) return *this;
    BeginPart(color, transform);
    const float r = NonNegative(radius), hh = NonNegative(height) * 0.5f;
    const int n = ClampSegments(segments, 3);
    for (int i = 0; i < n; ++i) {
        const float a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n;
        // Negating z makes growing angles run counter-clockwise seen from +y, which the winding of
        // the sides and caps depends on.
        const Vector3 p0(r * std::cos(a0), 0, -r * std::sin(a0));
        const Vector3 p1(r * std::cos(a1), 0, -r * std::sin(a1));
        const float u0 = static_cast<float>(i) / n, u1 = static_cast<float>(i + 1) / n;
        const Vector3 up(0, hh, 0);
        Quad(p0 - up, p1 - up, p1 + up, p0 + up, {u0, 0}, {u1, 0}, {u1, 1}, {u0, 1});
        Triangle(up, p0 + up, p1 + up, {0.5f, 0.5f},
                 {0.5f + 0.5f * std::cos(a0), 0.5f + 0.5f * std::sin(a0)},
                 {0.5f + 0.5f * std::cos(a1), 0.5f + 0.5f * std::sin(a1)});
        // The bottom cap swaps p0 and p1 relative to the top one so that it faces down.
        Triangle(-up, p1 - up, p0 - up, {0.5f, 0.5f},
                 {0.5f + 0.5f * std::cos(a1), 0.5f + 0.5f * std::sin(a1)},
                 {0.5f + 0.5f * std::cos(a0), 0.5f + 0.5f * std::sin(a0)});
    }
    EndPart();
    return *this;
}

MeshBuilder& MeshBuilder::AddCone(float radius, float height, int segments, const Color& color,
                                  const Matrix4& transform) {
    if (!Extents("cone", {radius, height})) return *this;
    BeginPart(color, transform);
    const float r = NonNegative(radius), hh = NonNegative(height) * 0.5f;
    const int n = ClampSegments(segments, 3);
    const Vector3 apex(0, hh, 0), base(0, -hh, 0);
    for (int i = 0; i < n; ++i) {
        const float a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n;
        const Vector3 p0(r * std::cos(a0), -hh, -r * std::sin(a0));
        const Vector3 p1(r * std::cos(a1), -hh, -r * std::sin(a1));
        const float u0 = static_cast<float>(i) / n, u1 = static_cast<float>(i + 1) / n;
        // Each side has its own apex vertex, so u there can be the middle of that side: with 16
        // segments the first side runs from 0 to 0.0625 and its apex has 0.03125.
        Triangle(p0, p1, apex, {u0, 0}, {u1, 0}, {(u0 + u1) * 0.5f, 1});
        Triangle(base, p1, p0, {0.5f, 0.5f},
                 {0.5f + 0.5f * std::cos(a1), 0.5f + 0.5f * std::sin(a1)},
                 {0.5f + 0.5f * std::cos(a0), 0.5f + 0.5f * std::sin(a0)});
    }
    EndPart();
    return *this;
}

// Rings must be listed from top to bottom. v falls from 1 to 0 in equal steps per ring, whatever
// the heights; fewer than two rings emit nothing. No caps are added, so a closed shape needs
// radius 0 at both ends.
void MeshBuilder::AddRingSurface(const float* ringY, const float* ringRadius, int ringCount,
                                 int segments) {
    for (int k = 0; k + 1 < ringCount; ++k) {
        const float v0 = 1.0f - static_cast<float>(k) / (ringCount - 1);
        const float v1 = 1.0f - static_cast<float>(k + 1) / (ringCount - 1);
        for (int i = 0; i < segments; ++i) {
            const float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
            auto at = [&](int ring, float a) {
                return Vector3(ringRadius[ring] * std::cos(a), ringY[ring],
                               -ringRadius[ring] * std::sin(a));
            };
            const float u0 = static_cast<float>(i) / segments,
                        u1 = static_cast<float>(i + 1) / segments;
            // Ring k is above ring k+1: lower-left, lower-right, upper-right, upper-left.
            Quad(at(k + 1, a0), at(k + 1, a1), at(k, a1), at(k, a0), {u0, v1}, {u1, v1}, {u1, v0},
                 {u0, v0});
        }
    }
}

MeshBuilder& MeshBuilder::AddSphere(float radius, int segments, int rings, const Color& color,
                                    const Matrix4& transform) {
    if (!Extents("sphere", {radius})) return *this;
    BeginPart(color, transform);
    const float r = NonNegative(radius);
    const int n = ClampSegments(segments, 3), m = ClampSegments(rings, 2);
    float ys[kMaxSegments + 1], rs[kMaxSegments + 1];
    for (int k = 0; k <= m; ++k) {
        const float phi = kPi * k / m;  // 0 at the top pole
        ys[k] = r * std::cos(phi);
        rs[k] = r * std::sin(phi);
    }
    // The float sine of pi is not exactly 0; forcing it makes each pole a single point, so the
    // quads there collapse cleanly to triangles.
    rs[0] = rs[m] = 0.0f;
    AddRingSurface(ys, rs, m + 1, n);
    EndPart();
    return *this;
}

MeshBuilder& MeshBuilder::AddCapsule(float radius, float height, int segments, int rings,
                                     const Color& color, const Matrix4& transform) {
    if (!Extents("capsule", {radius, height})) return *this;
    BeginPart(color, transform);
    const float r = NonNegative(radius);
    // A height below 2 * radius is raised to it: radius 0.5 with height 0.6 gives hh 0.5 and body
    // 0, a sphere of height 1.
    const float hh = std::max(NonNegative(height) * 0.5f, r);
    const float body = hh - r;  // half length of the straight part
    const int n = ClampSegments(segments, 3), m = ClampSegments(rings, 1);
    float ys[2 * kMaxSegments + 2], rs[2 * kMaxSegments + 2];
    int c = 0;
    // Both loops emit an equator ring of radius r, one at +body and one at -body; the band between
    // them is the straight wall. That makes 2m + 2 rings in all.
    for (int k = 0; k <= m; ++k) {  // upper hemisphere, pole to equator
        const float phi = (kPi * 0.5f) * k / m;
        ys[c] = body + r * std::cos(phi);
        rs[c++] = r * std::sin(phi);
    }
    for (int k = 0; k <= m; ++k) {  // lower hemisphere, equator to pole
        const float phi = (kPi * 0.5f) * (1.0f - static_cast<float>(k) / m);
        ys[c] = -body - r * std::sin(kPi * 0.5f - phi);
        rs[c++] = r * std::sin(phi);
    }
    rs[0] = rs[c - 1] = 0.0f;
    AddRingSurface(ys, rs, c, n);
    EndPart();
    return *this;
}

MeshBuilder& MeshBuilder::AddPlane(Vector2 size, const Color& color, const Matrix4& transform) {
    if (!Extents("plane", {size.x, size.y})) return *this;
    BeginPart(color, transform);
    const float hx = NonNegative(size.x) * 0.5f, hz = NonNegative(size.y) * 0.5f;
    // A single face, counter-clockwise seen from above, with v growing towards -z.
    Quad({-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz}, {-hx, 0, -hz}, {0, 0}, {1, 0}, {1, 1}, {0, 1});
    EndPart();
    return *this;
}

MeshBuilder& MeshBuilder::AddPrimitive(PrimitiveKind kind, const Color& color,
                                       const Matrix4& transform) {
    // A value outside the enum matches no case and leaves the builder unchanged.
    switch (kind) {
        case PrimitiveKind::Box:
            return AddBox({1, 1, 1}, color, transform);
        case PrimitiveKind::RoundedBox:
            return AddRoundedBox({1, 1, 1}, 0.15f, 2, color, transform);
        case PrimitiveKind::Cylinder:
            return AddCylinder(0.5f, 1.0f, 16, color, transform);
        case PrimitiveKind::Cone:
            return AddCone(0.5f, 1.0f, 16, color, transform);
        case PrimitiveKind::Sphere:
            return AddSphere(0.5f, 16, 10, color, transform);
        case PrimitiveKind::Capsule:
            return AddCapsule(0.25f, 1.0f, 16, 4, color, transform);
        case PrimitiveKind::Plane:
            return AddPlane({1, 1}, color, transform);
    }
    return *this;
}

// Source normals are ignored and recomputed per face, so a smooth-shaded mesh comes out
// flat-shaded.
MeshBuilder& MeshBuilder::Append(const MeshData& mesh, const Matrix4& transform,
                                 const Color& tint) {
    if (!mesh.IsValid()) return *this;
    BeginPart(tint, transform);
    // Re-emit as independent triangles so EndPart can re-derive normals and winding.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const MeshVertex& a = mesh.vertices[mesh.indices[i]];
        const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
        const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
        const size_t at = data_.vertices.size();
        Triangle(a.position, b.position, c.position, a.uv, b.uv, c.uv);
        // Triangle dropped this one as degenerate, so there are no new vertices at this index to
        // colour.
        if (data_.vertices.size() == at) continue;
        const Color tc = tint;
        const MeshVertex* src[3] = {&a, &b, &c};
        // Replaces the plain tint set by Triangle with the product per channel, alpha included:
        // 0.5 under a tint of 0.5 gives 0.25.
        for (int k = 0; k < 3; ++k) {
            const Color sc = UnpackColor(src[k]->color);
            data_.vertices[at + k].color =
                PackColor({sc.r * tc.r, sc.g * tc.g, sc.b * tc.b, sc.a * tc.a});
        }
    }
    EndPart();
    return *this;
}

MeshData MeshBuilder::Take() {
    MeshData out = std::move(data_);
    // A moved-from object has no guaranteed contents, so the explicit clear is what lets the
    // builder start again from empty.
    data_.Clear();
    return out;
}

MeshData MeshBuilder::Primitive(PrimitiveKind kind, const Color& color) {
    MeshBuilder b;
    b.AddPrimitive(kind, color);
    return b.Take();
}

}  // namespace eng
