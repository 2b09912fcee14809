#pragma once
// The transform of an interface object: a rectangle placed relative to its parent's
// rectangle. Anchors (0..1 fractions of the parent's rectangle) fix where the object's box
// corners attach; sizeDelta is what the box measures beyond the anchors' span; pivot (0..1 of
// the box) is the point that sits at anchoredPosition from the anchor reference point.
//
//   size             = parentSize * (anchorMax - anchorMin) + sizeDelta
//   rect (local)     = [-pivot * size, (1 - pivot) * size]
//   localPosition.xy = parentRect.min + parentSize * lerp(anchorMin, anchorMax, pivot)
//                      + anchoredPosition
//
// A parent that is not a RectTransform counts as a rectangle of size zero at its origin (so
// the size is sizeDelta). The canvas sets the size of its root rectangle from the screen.
//
// localPosition and anchoredPosition stay linked both ways: moving the transform directly (a
// tween of the local position) changes anchoredPosition, and a change of the parent's size or
// of the anchors moves the object so its anchoredPosition holds. Before its first placement a
// non-zero local position set directly (a template's "position") wins over anchoredPosition.
// Setters apply at once to this object; descendants follow in the next layout pass
// (UiSystem::UpdateCanvases), or at once through ForceUpdateTree().
#include "engine/core/Transform.h"

namespace eng {

class Canvas;

class RectTransform final : public Transform {
    ENG_OBJECT(RectTransform, Transform)
public:
    static void Reflect(TypeBuilder<RectTransform>& t);

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition();
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    // Keeps the box where it is relative to the anchors: the object moves by the pivot shift.
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    // Edges of the box relative to the anchor corners (lower-left / upper-right).
    Vector2 offsetMin();
    Vector2 offsetMax();
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Sets the size along one axis (0 = x, 1 = y) whatever the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The box in local units, relative to the pivot (x, y = lower-left corner).
    Rect rect() const;
    Vector2 size() const;
    // The four corners in world units: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vector3 out[4]) const;
    void GetLocalCorners(Vector3 out[4]) const;

    // Applies the parent's current rectangle to this object's position (what the layout pass
    // does for every object); descendants included with ForceUpdateTree.
    void Sync();
    void ForceUpdateTree();

    void OnCopied(const Component& source, const CloneMap& map) override;

protected:
    void OnParentChanged() override;
    // Marks the canvas that drew this object in the last pass (UiSystem.h).
    void OnTransformChanged() override;

private:
    friend class UiPass;
    friend class UiSystem;
    static void SizesChanged();
    // A size or anchor change: everything below may move or resize, nested canvases included.
    void Resized();
    // The anchor reference point in the parent's local space for the current anchors, pivot
    // and parent rectangle.
    Vector2 AnchorReference() const;
    // Takes over a direct move of the transform into anchoredPosition_.
    void Absorb();
    void Place();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{0.0f, 0.0f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    // What Place() last wrote into localPosition.xy and the reference it used: a different
    // localPosition means the transform was moved directly.
    Vector2 placed_{0.0f, 0.0f};
    Vector2 reference_{0.0f, 0.0f};
    bool hasPlaced_ = false;
    // size() is asked for many times per pass; it is kept until any rectangle's size or
    // parent changes anywhere (a process-wide version), which steady frames never do.
    mutable Vector2 cachedSize_{0.0f};
    mutable uint64_t cachedVersion_ = ~0ull;
    // The canvas that drew this object in the last layout pass (valid while its handle is).
    Canvas* canvas_ = nullptr;
    ObjectHandle canvasHandle_;
};

}  // namespace eng
