#include "engine/tween/TweenPath.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr float kMergeDistance = 1e-5f;
// Arc-length samples per unit of resolution: the parameter is interpolated linearly between
// samples, so denser samples keep the speed even where the curve speeds up or slows down.
constexpr int kSamplesPerStep = 4;

void AppendMerged(std::vector<Vector3>& out, const Vector3& p) {
    if (!out.empty() && glm::length(p - out.back()) < kMergeDistance) return;
    out.push_back(p);
}
}  // namespace

void TweenPath::Set(std::span<const Vector3> points, PathType type, int resolution) {
    points_.clear();
    for (const Vector3& p : points) AppendMerged(points_, p);
    type_ = type;
    resolution_ = std::max(1, resolution) * kSamplesPerStep;
    Build();
}

void TweenPath::SetWithStart(const Vector3& start, std::span<const Vector3> points, PathType type,
                             int resolution) {
    points_.clear();
    points_.push_back(start);
    for (const Vector3& p : points) AppendMerged(points_, p);
    type_ = type;
    resolution_ = std::max(1, resolution) * kSamplesPerStep;
    Build();
}

void TweenPath::Clear() {
    points_.clear();
    cumulative_.clear();
}

Vector3 TweenPath::Curve(int segment, float t) const {
    const int n = pointCount();
    const Vector3& p1 = points_[static_cast<size_t>(segment)];
    const Vector3& p2 = points_[static_cast<size_t>(segment + 1)];
    if (t <= 0.0f) return p1;
    if (t >= 1.0f) return p2;
    // Mirrored end controls keep the curve's end tangents along the first and last segments.
    const Vector3 p0 = segment > 0 ? points_[static_cast<size_t>(segment - 1)] : p1 * 2.0f - p2;
    const Vector3 p3 = segment + 2 < n ? points_[static_cast<size_t>(segment + 2)] : p2 * 2.0f - p1;
    // Centripetal knots (square root of the chord lengths): unlike evenly spaced knots they
    // never put a cusp or a loop into a segment when the points are unevenly spaced.
    auto knot = [](const Vector3& a, const Vector3& b) {
        return std::max(std::sqrt(glm::length(b - a)), 1e-4f);
    };
    const float t0 = 0.0f;
    const float t1 = t0 + knot(p0, p1);
    const float t2 = t1 + knot(p1, p2);
    const float t3 = t2 + knot(p2, p3);
    const float u = t1 + (t2 - t1) * t;
    const Vector3 a1 = ((t1 - u) * p0 + (u - t0) * p1) / (t1 - t0);
    const Vector3 a2 = ((t2 - u) * p1 + (u - t1) * p2) / (t2 - t1);
    const Vector3 a3 = ((t3 - u) * p2 + (u - t2) * p3) / (t3 - t2);
    const Vector3 b1 = ((t2 - u) * a1 + (u - t0) * a2) / (t2 - t0);
    const Vector3 b2 = ((t3 - u) * a2 + (u - t1) * a3) / (t3 - t1);
    return ((t2 - u) * b1 + (u - t1) * b2) / (t2 - t1);
}

void TweenPath::Reserve(int points, int resolution) {
    if (points < 1 || resolution < 1) return;
    points_.reserve(static_cast<size_t>(points) + 1);
    // One sample to start with and the samples of each segment (see Set).
    cumulative_.reserve(1 + static_cast<size_t>(points) * kSamplesPerStep *
                                static_cast<size_t>(resolution));
}

void TweenPath::Build() {
    cumulative_.clear();
    const int n = pointCount();
    if (n == 0) return;
    cumulative_.push_back(0.0f);
    if (type_ == PathType::Linear) {
        for (int i = 1; i < n; ++i)
            cumulative_.push_back(
                cumulative_.back() +
                glm::length(points_[static_cast<size_t>(i)] - points_[static_cast<size_t>(i - 1)]));
        return;
    }
    for (int s = 0; s + 1 < n; ++s) {
        Vector3 prev = points_[static_cast<size_t>(s)];
        for (int j = 1; j <= resolution_; ++j) {
            const Vector3 p = Curve(s, static_cast<float>(j) / static_cast<float>(resolution_));
            cumulative_.push_back(cumulative_.back() + glm::length(p - prev));
            prev = p;
        }
    }
}

Vector3 TweenPath::PointAt(float fraction) const {
    const int n = pointCount();
    if (n == 0) return Vector3(0.0f);
    if (n == 1 || !(fraction > 0.0f)) return points_.front();
    if (fraction >= 1.0f) return points_.back();
    const float target = fraction * length();
    // First sample whose arc length reaches the target; the answer lies before it.
    const auto it = std::lower_bound(cumulative_.begin() + 1, cumulative_.end(), target);
    const size_t k = static_cast<size_t>(std::min<ptrdiff_t>(
        it - cumulative_.begin(), static_cast<ptrdiff_t>(cumulative_.size()) - 1));
    const float a = cumulative_[k - 1];
    const float b = cumulative_[k];
    const float local = b > a ? (target - a) / (b - a) : 1.0f;
    if (type_ == PathType::Linear) return glm::mix(points_[k - 1], points_[k], local);
    const int sample = static_cast<int>(k - 1);
    const int segment = sample / resolution_;
    const float t =
        (static_cast<float>(sample % resolution_) + local) / static_cast<float>(resolution_);
    return Curve(segment, t);
}

}  // namespace eng
