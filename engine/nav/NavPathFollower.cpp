#include "engine/nav/NavPathFollower.h"

#include <algorithm>
#include <cmath>

#include "engine/nav/NavMesh.h"

namespace eng {

namespace {

// A point handed back further than this from where the follower left it was moved by
// someone else.
constexpr float kMovedTolerance = 1e-3f;
constexpr float kMinPieceLength = 1e-5f;

float LengthXZ(const Vector3& v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

}  // namespace

bool NavPathFollower::SetDestination(const NavMesh& mesh, const Vector3& from,
                                     const Vector3& destination) {
    destination_ = destination;
    return Plan(mesh, from);
}

void NavPathFollower::Reset() {
    hasPath_ = false;
    status_ = NavMeshPathStatus::Invalid;
    pieceCount_ = 0;
    piece_ = 0;
    pieceOffset_ = 0.0f;
    totalLength_ = 0.0f;
    travelled_ = 0.0f;
    velocity_ = Vector3{0.0f};
    path_.Clear();
}

bool NavPathFollower::Plan(const NavMesh& mesh, const Vector3& from) {
    if (!mesh.CalculatePath(from, destination_, path_)) {
        Reset();
        return false;
    }
    BuildPieces(from);
    status_ = path_.status;
    pathEnd_ = path_.corner(path_.cornerCount() - 1);
    meshSerial_ = mesh.serial();
    lastPosition_ = from;
    hasPath_ = true;
    return true;
}

void NavPathFollower::AddLine(const Vector3& a, const Vector3& b) {
    // Lengths, and so speeds, are horizontal: a walker stepping onto a mesh that lies a hair
    // above its feet spends no time on it.
    float len = LengthXZ(b - a);
    if (len < kMinPieceLength || pieceCount_ >= kMaxPieces) return;
    Piece& p = pieces_[static_cast<size_t>(pieceCount_++)];
    p = Piece{};
    p.a = a;
    p.b = b;
    p.length = len;
    totalLength_ += len;
}

void NavPathFollower::BuildPieces(const Vector3& from) {
    pieceCount_ = 0;
    piece_ = 0;
    pieceOffset_ = 0.0f;
    totalLength_ = 0.0f;
    travelled_ = 0.0f;
    const int n = path_.cornerCount();
    // The path starts on the mesh; a point standing just off it first steps onto it.
    AddLine(from, path_.corner(0));
    Vector3 cursor = path_.corner(0);
    for (int i = 1; i < n; ++i) {
        const Vector3& c = path_.corner(i);
        if (i == n - 1 || cornerRadius <= 0.0f) {
            AddLine(cursor, c);
            cursor = c;
            continue;
        }
        const Vector3& prev = path_.corner(i - 1);
        const Vector3& next = path_.corner(i + 1);
        Vector3 in = c - prev, out = next - c;
        float lenIn = LengthXZ(in), lenOut = LengthXZ(out);
        if (lenIn < kMinPieceLength || lenOut < kMinPieceLength) {
            AddLine(cursor, c);
            cursor = c;
            continue;
        }
        glm::vec2 a{in.x / lenIn, in.z / lenIn}, b{out.x / lenOut, out.z / lenOut};
        float cosTurn = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
        float turn = std::acos(cosTurn);
        // Each arc may use at most half of either neighbouring leg so arcs never overlap.
        float t = std::min({cornerRadius, 0.5f * lenIn, 0.5f * lenOut});
        float radius = turn > 1e-3f ? t / std::tan(0.5f * turn) : 0.0f;
        if (turn <= 1e-3f || radius < 1e-4f || pieceCount_ + 2 > kMaxPieces) {
            AddLine(cursor, c);
            cursor = c;
            continue;
        }
        Vector3 p = c - in * (t / lenIn);
        Vector3 q = c + out * (t / lenOut);
        AddLine(cursor, p);
        float side = (a.x * b.y - a.y * b.x) > 0.0f ? 1.0f : -1.0f;
        glm::vec2 normal = side * glm::vec2{-a.y, a.x};
        glm::vec2 center = glm::vec2{p.x, p.z} + normal * radius;
        Piece& arc = pieces_[static_cast<size_t>(pieceCount_++)];
        arc = Piece{};
        arc.a = p;
        arc.b = q;
        arc.center = {center.x, 0.0f, center.y};
        arc.radius = radius;
        arc.startAngle = std::atan2(p.z - center.y, p.x - center.x);
        arc.turn = side * turn;
        arc.length = radius * turn;
        totalLength_ += arc.length;
        cursor = q;
    }
    if (pieceCount_ == 0) {
        // Already at the end: one empty step so arrival is still reported by Advance.
        Piece& p = pieces_[0];
        p = Piece{};
        p.a = p.b = path_.corner(n - 1);
        pieceCount_ = 1;
    }
}

Vector3 NavPathFollower::PointOn(const Piece& p, float s) const {
    float f = p.length > 0.0f ? std::clamp(s / p.length, 0.0f, 1.0f) : 1.0f;
    if (p.radius <= 0.0f) return p.a + (p.b - p.a) * f;
    float angle = p.startAngle + p.turn * f;
    return {p.center.x + p.radius * std::cos(angle), p.a.y + (p.b.y - p.a.y) * f,
            p.center.z + p.radius * std::sin(angle)};
}

float NavPathFollower::remainingDistance() const {
    return hasPath_ ? std::max(0.0f, totalLength_ - travelled_) : 0.0f;
}

Vector3 NavPathFollower::steeringTarget() const {
    if (!hasPath_ || piece_ >= pieceCount_) return pathEnd_;
    return pieces_[static_cast<size_t>(piece_)].b;
}

bool NavPathFollower::Advance(const NavMesh* mesh, Vector3& position, float speed, float dt) {
    velocity_ = Vector3{0.0f};
    if (!hasPath_) return false;
    if (mesh == nullptr || mesh->serial() != meshSerial_ ||
        glm::distance(position, lastPosition_) > kMovedTolerance) {
        if (mesh == nullptr || !Plan(*mesh, position)) {
            Reset();
            return false;
        }
    }
    if (!(speed > 0.0f) || !(dt > 0.0f) || !std::isfinite(speed) || !std::isfinite(dt))
        return false;

    const Vector3 start = position;
    float step = speed * dt;
    bool stopsShort = false;
    if (stoppingDistance > 0.0f) {
        float allowed = std::max(0.0f, totalLength_ - travelled_ - stoppingDistance);
        if (step >= allowed) {
            step = allowed;
            stopsShort = true;
        }
    }
    while (step > 0.0f && piece_ < pieceCount_) {
        const Piece& p = pieces_[static_cast<size_t>(piece_)];
        float left = p.length - pieceOffset_;
        if (step >= left) {
            step -= left;
            travelled_ += left;
            ++piece_;
            pieceOffset_ = 0.0f;
        } else {
            pieceOffset_ += step;
            travelled_ += step;
            step = 0.0f;
        }
    }
    // Pieces may have zero length left (the already-there case): they end at once.
    while (piece_ < pieceCount_ &&
           pieces_[static_cast<size_t>(piece_)].length - pieceOffset_ <= 0.0f)
        ++piece_;

    bool arrived = stopsShort;
    if (piece_ >= pieceCount_) {
        // The end point itself, not the sum of float steps towards it.
        position = pathEnd_;
        arrived = true;
    } else {
        position = PointOn(pieces_[static_cast<size_t>(piece_)], pieceOffset_);
    }
    velocity_ = arrived ? Vector3{0.0f} : (position - start) / dt;
    lastPosition_ = position;
    if (arrived && !stopsShort && path_.truncated && mesh != nullptr) {
        // Only the first stretch of a long path was stored: continue from here.
        if (Plan(*mesh, position)) return false;
    }
    if (arrived) {
        hasPath_ = false;
        totalLength_ = travelled_ = 0.0f;
    }
    return arrived;
}

}  // namespace eng
