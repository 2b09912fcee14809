/*
 * Keeps a tree of transforms that store local values and derive world values on demand. Setters
 * write a local value and call MarkDirty, which flags the subtree; localToWorldMatrix later
 * rebuilds what is flagged, ancestors first. World setters convert through the parent into local
 * values and then take the same path. Reparenting detaches, attaches and, if asked, recomputes the
 * local values so that the world pose is kept.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"

namespace eng {

Transform::~Transform() = default;

// The hook runs even when the flag is already set, but the walk stops there: a dirty transform has
// only dirty descendants, because rebuilding a matrix cleans its ancestors first. Clearing a
// child's flag under a dirty parent would make later changes miss that child.
void Transform::MarkDirty() {
    OnTransformChanged();
    if (dirty_) return;
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

// Unlinks from the list that holds the object: the parent's children, where it must be present, or
// the scene's roots, where absence is tolerated. Nothing is marked dirty here; AttachTo does that.
void Transform::DetachFromParent() {
    NoteStructureChange();
    GameObject* go = gameObject();
    if (parent_) {
        auto& list = parent_->children_;
        list.erase(std::find(list.begin(), list.end(), this));
        parent_ = nullptr;
    } else if (go && go->scene_) {
        auto& roots = go->scene_->roots_;
        auto it = std::find(roots.begin(), roots.end(), go);
        if (it != roots.end()) roots.erase(it);
    }
}

// Expects an object that is already detached, or it would stand in two lists. With a null parent
// the object must have a scene, whose root list takes it.
void Transform::AttachTo(Transform* parent) {
    NoteStructureChange();
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
    } else {
        gameObject()->scene_->roots_.push_back(gameObject());
    }
    MarkDirty();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject* go = gameObject();
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) {
        Log::Errorf("SetParent: '{}' cannot become a child of itself or of its descendant '{}'",
                    go->name(), parent->gameObject()->name());
        return;
    }
    if (parent && parent->gameObject()->scene_ != go->scene_) {
        Log::Errorf("SetParent: '{}' and '{}' belong to different scenes", go->name(),
                    parent->gameObject()->name());
        return;
    }
    if (go->destroying_ || (parent && parent->gameObject()->destroying_)) {
        Log::Errorf("SetParent: '{}' is being destroyed; the hierarchy is not changed",
                    go->destroying_ ? go->name() : parent->gameObject()->name());
        return;
    }
    Vector3 worldPos{}, worldScale{};
    Quaternion worldRot{};
    if (worldPositionStays) {
        // Read before detaching, because rotation and scale are multiplied up the parent links
        // that DetachFromParent cuts.
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }
    DetachFromParent();
    AttachTo(parent);
    if (worldPositionStays) {
        if (parent) {
            localPosition_ = parent->InverseTransformPoint(worldPos);
            localRotation_ = glm::normalize(glm::inverse(parent->rotation()) * worldRot);
            const Vector3 ps = parent->lossyScale();
            // Per axis, a world scale of 6 under a parent scale of 2 becomes 3; a parent scale of
            // 0 gives 0 instead of a division by zero.
            localScale_ =
                Vector3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                        ps.z != 0 ? worldScale.z / ps.z : 0);
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
        // Needed again: the hook called from AttachTo may have read the matrix and so cached it
        // with the old local values.
        MarkDirty();
    }
    OnParentChanged();
    go->scene_->PropagateActive(go);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Errorf("GetChild: index {} out of range ({} children) on '{}'", index, childCount(),
                    name());
        return nullptr;
    }
    return children_[index];
}

// Commits to the first match at each level without backtracking: with two children named A of
// which only the second holds B, "A/B" gives null. A trailing slash leaves an empty last segment,
// so "A/" gives null too.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    size_t start = 0;
    if (path.empty()) return const_cast<Transform*>(this);
    while (true) {
        const size_t slash = path.find('/', start);
        const std::string_view seg = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (seg.empty()) return nullptr;
        const Transform* next = nullptr;
        for (const Transform* c : t->children_) {
            if (c->gameObject()->name() == seg) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        t = next;
        if (slash == std::string_view::npos) return const_cast<Transform*>(t);
        start = slash + 1;
    }
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        const auto& l = parent_->children_;
        return static_cast<int>(std::find(l.begin(), l.end(), this) - l.begin());
    }
    const auto& roots = gameObject()->scene_->roots_;
    return static_cast<int>(std::find(roots.begin(), roots.end(), gameObject()) - roots.begin());
}

// The index counts positions after the item is taken out: in [A, B, C], moving A to 1 gives [B, A,
// C]. Order does not affect matrices, so only the hook is called, not MarkDirty.
void Transform::SetSiblingIndex(int index) {
    auto move = [index](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        const int n = static_cast<int>(list.size());
        const int at = std::clamp(index, 0, n);
        list.insert(list.begin() + at, item);
    };
    if (parent_)
        move(parent_->children_, this);
    else
        move(gameObject()->scene_->roots_, gameObject());
    OnTransformChanged();
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = q;
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}

// Scale applies first, then rotation, then translation. Asking the parent for its matrix cleans
// the dirty ancestors before this flag is cleared, which MarkDirty relies on. The result refers to
// the cache, so a later rebuild changes what the caller sees.
const Matrix4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        Matrix4 local =
            glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_);
        local = glm::scale(local, localScale_);
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

Matrix4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::position() const {
    return Vector3(localToWorldMatrix()[3]);
}

// Multiplied from the stored quaternions rather than taken from the matrix, whose columns also
// carry scale.
Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    for (const Transform* t = parent_; t; t = t->parent_) q = t->localRotation_ * q;
    return q;
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) s *= t->localScale_;
    return s;
}

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    MarkDirty();
}

void Transform::SetRotation(const Quaternion& q) {
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q;
    MarkDirty();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    const Vector3 dir = target - position();
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(LookRotation(dir, worldUp));
}

void Transform::SetForward(const Vector3& direction) {
    if (glm::dot(direction, direction) < 1e-12f) return;
    SetRotation(LookRotation(direction));
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(localToWorldMatrix() * Vector4(p, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return glm::inverse(rotation()) * d;
}

// With w = 0 the translation drops out, while rotation and scale still apply, so the length may
// change.
Vector3 Transform::TransformVector(const Vector3& v) const {
    return Vector3(localToWorldMatrix() * Vector4(v, 0.0f));
}

Quaternion Transform::QuaternionFromEuler(const Vector3& degrees) {
    const Vector3 r = glm::radians(degrees);
    const Quaternion qx = glm::angleAxis(r.x, Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(r.y, Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(r.z, Vector3(0, 0, 1));
    return qy * qx * qz;
}

// Builds a right, up, forward basis from cross products: up +y and forward +z give right = y x z =
// +x, then up = z x x = +y, the identity.
Quaternion Transform::LookRotation(const Vector3& forward, const Vector3& up) {
    if (glm::dot(forward, forward) < 1e-12f) return Quaternion(1, 0, 0, 0);
    const Vector3 f = glm::normalize(forward);
    Vector3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(Vector3(0, 0, 1), f);  // looking straight up/down
    if (glm::dot(r, r) < 1e-12f) r = Vector3(1, 0, 0);                 // up and forward both z
    r = glm::normalize(r);
    const Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

// The cross product supplies only the sign, so `axis` needs no unit length: +z to +x crosses to
// +y, giving +90 about +y and -90 about -y.
float Transform::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    const float lengths = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (lengths < 1e-12f) return 0.0f;
    // Rounding can push the quotient just past 1, where acos would return NaN.
    const float cosine = std::clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f);
    const float angle = glm::degrees(std::acos(cosine));
    return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -angle : angle;
}

Vector3 Transform::EulerFromQuaternion(const Quaternion& q) {
    // R = Ry * Rx * Rz, so m[1][2] (row 1, column 2) = -sin(x); glm indexes [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&m](int row, int col) { return m[col][row]; };
    const float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    // Beyond about 89.2 degrees of x, cos(x) is close to zero and the terms for y and z fade out
    // together. At x = 90 only y - z can be recovered, so y = 50, z = 20 comes back as y = 30, z =
    // 0.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Gimbal lock: z folds into y.
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0;
    }
    Vector3 d = glm::degrees(Vector3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        d[i] = std::fmod(d[i], 360.0f);
        // asin and atan2 can return negative angles; an x of -30 becomes 330.
        if (d[i] < 0) d[i] += 360.0f;
        if (d[i] >= 359.9995f) d[i] = 0;  // -0.0001 wraps to 0, not to 360
    }
    return d;
}

// Copies only the local values; parent and children stay as they are. `source` must be a Transform
// for the cast to hold.
void Transform::OnCopied(const Component& source, const CloneMap&) {
    const auto& s = static_cast<const Transform&>(source);
    localPosition_ = s.localPosition_;
    localRotation_ = s.localRotation_;
    localScale_ = s.localScale_;
    MarkDirty();
}

}  // namespace eng
