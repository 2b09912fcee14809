#pragma once
// Position, rotation and scale of a GameObject and its place in the hierarchy: one parent
// (none for scene roots) and ordered children. Local values are stored; world values are
// derived through a cached local-to-world matrix that is rebuilt lazily when this transform
// or an ancestor changed. Conventions: +y up, +z forward, +x right; Euler angles are in
// degrees and applied z, then x, then y (about the parent's axes).
// Interface objects use a subclass (RectTransform) made through a transform factory; the
// subclass may override the protected hooks.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Transform : public Component {
    ENG_OBJECT(Transform, Component)
public:
    Transform() = default;
    ~Transform() override;

    // --- hierarchy ---
    Transform* parent() const { return parent_; }
    // Re-parents under `parent` (null: a scene root), as the last child. With
    // `worldPositionStays` the world position, rotation and scale are kept; otherwise the
    // local values are kept. Refused (logged) when `parent` is this transform or one of its
    // descendants, belongs to another scene, or either object is being destroyed.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    // The child at `index`, or null (logged) when out of range.
    Transform* GetChild(int index) const;
    // Follows a slash-separated path of child names ("Root/Bottom/btnBoost"), first match
    // at each level, inactive children included. "" is this transform; an empty segment or
    // a missing name gives null.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;  // true for itself too
    // Position among the parent's children (or among the scene roots).
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the valid range
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Rises whenever any parent link changes, a component is added or removed, or a
    // behaviour is enabled, disabled, or goes live or stops being live: lookups up the hierarchy
    // (the canvas hosting an effect) cache their answer against it.
    static uint64_t structureVersion() { return structureVersion_; }
    static void NoteStructureChange() { ++structureVersion_; }

    // --- local space ---
    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return EulerFromQuaternion(localRotation_); }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    void SetLocalEulerAngles(const Vector3& degrees) {
        SetLocalRotation(QuaternionFromEuler(degrees));
    }

    // --- world space ---
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return EulerFromQuaternion(rotation()); }
    // Product of the scales up the hierarchy (exact without rotated, non-uniform parents).
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetEulerAngles(const Vector3& degrees) { SetRotation(QuaternionFromEuler(degrees)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
    // Moves by `delta` in world space.
    void Translate(const Vector3& delta) { SetPosition(position() + delta); }
    // Turns so forward points at `target` (world), with `worldUp` as the up hint.
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3(0, 1, 0));
    // Turns so forward points along `direction` (world), up kept as near to +y as it can be
    // (objects that face the camera take its forward). A zero direction changes nothing.
    void SetForward(const Vector3& direction);

    const Matrix4& localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;

    // Degrees <-> rotation, in this engine's z-x-y order; angles come back in [0, 360).
    static Quaternion QuaternionFromEuler(const Vector3& degrees);
    static Vector3 EulerFromQuaternion(const Quaternion& q);
    // The rotation that turns +z to `forward` and +y as near to `up` as it can; when the two
    // are parallel +z serves as the up hint. A zero `forward` gives the identity.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));
    // The angle in degrees (-180..180) from `from` to `to`, signed as a rotation about `axis`
    // turns: about +y, +z to +x is +90, so Euler (0, SignedAngle(+z, d, +y), 0) faces along a
    // horizontal d. 0 when either vector is zero.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);

    void OnCopied(const Component& source, const CloneMap& map) override;

protected:
    // Called after the parent changed (the new parent may be null).
    virtual void OnParentChanged() {}
    // Called whenever this transform's world placement may have changed (its own values, an
    // ancestor's, its parent) or its place among its siblings did; the interface uses it to
    // know which canvas to draw again.
    virtual void OnTransformChanged() {}
    void MarkDirty();

private:
    friend class GameObject;
    friend class Scene;
    void DetachFromParent();
    void AttachTo(Transform* parent);

    static inline uint64_t structureVersion_ = 1;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    mutable Matrix4 world_{1.0f};
    mutable bool dirty_ = true;  // if set, every descendant is dirty as well
};

}  // namespace eng
