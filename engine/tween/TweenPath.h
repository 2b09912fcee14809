#pragma once
// The geometry of a path tween: waypoints joined by straight segments or by a Catmull-Rom
// curve through every point (centripetal knots: no cusps or loops with uneven spacing), measured by
// arc length so that a point can be asked for by the fraction of the path's length travelled
// (constant speed along the path). The curve's ends use mirrored control points, so it starts at
// the first point and ends exactly at the last. Storage is reused: setting a path no longer than
// earlier ones allocates nothing.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

enum class PathType : uint8_t { Linear, CatmullRom };

class TweenPath {
public:
    // Copies `points`; consecutive points closer than 1e-5 are merged (a repeated point
    // would put a loop in the curve). `resolution` is the curve's detail per segment (at
    // least 1; 10 is plenty; straight segments need none): the arc-length table holds four
    // samples per unit of it, which keeps the speed within about 1% of constant.
    void Set(std::span<const Vector3> points, PathType type, int resolution);
    // Sets the points with `start` in front of them (a tween starts from where its object
    // is), merged with the first point when they coincide.
    void SetWithStart(const Vector3& start, std::span<const Vector3> points, PathType type,
                      int resolution);
    void Clear();
    // Makes room for a path of up to `points` points (with its start) at `resolution`, so that
    // setting one later allocates nothing.
    void Reserve(int points, int resolution);

    PathType type() const { return type_; }
    int pointCount() const { return static_cast<int>(points_.size()); }
    const Vector3& point(int i) const { return points_[static_cast<size_t>(i)]; }
    // Total length in the points' units (of the sampled curve for Catmull-Rom).
    float length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }

    // The point reached after `fraction` (clamped to 0..1) of the length: exactly the first
    // point at 0 and exactly the last at 1. An empty path gives the origin.
    Vector3 PointAt(float fraction) const;

private:
    void Build();
    Vector3 Curve(int segment, float t) const;

    std::vector<Vector3> points_;
    std::vector<float> cumulative_;  // arc length at each sample, starting with 0
    PathType type_ = PathType::Linear;
    int resolution_ = 10;
};

}  // namespace eng
