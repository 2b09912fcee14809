#pragma once
// Base of everything the interface draws (images, texts). A graphic belongs to the nearest
// enabled Canvas above it; each layout pass gives it its place in that canvas's draw order
// (its depth: greater is drawn later, on top), the alpha inherited from canvas groups, the
// clip rectangle of the enclosing RectMask2D and its corners in canvas units. Hit testing
// uses the same data, so what is hit is what is drawn.
//
// A graphic on an object without a RectTransform draws nothing and is never hit (logged once).
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace eng {

class Canvas;
class RectTransform;
class UiQuadWriter;
class Camera;

class Graphic : public Behaviour {
    ENG_OBJECT(Graphic, Behaviour)
public:
    static void Reflect(TypeBuilder<Graphic>& t);

    const Color& color() const { return color_; }
    void SetColor(const Color& c);
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

    // A colour multiplied over the graphic's own colour by controls (a button's tint); it does
    // not change color().
    const Color& tint() const { return tint_; }
    void SetTint(const Color& c);
    // Marks the canvas drawing this graphic for layout and new quads (after changing a public
    // field).
    void SetDirty();

    RectTransform* rectTransform() const;
    // The canvas of the last layout pass (null before it, or when not under a canvas).
    Canvas* canvas() const { return canvas_; }
    // Draw order in the canvas from the last layout pass; -1 when not drawn.
    int depth() const { return depth_; }
    // Product of the canvas-group alphas above (1 without groups).
    float inheritedAlpha() const { return inheritedAlpha_; }
    // Canvas groups above let pointers hit it.
    bool groupsBlockRaycasts() const { return blocks_; }
    // Outside the enclosing RectMask2D: neither drawn nor hit.
    bool culled() const { return culled_; }
    bool clipped() const { return clipped_; }
    const Rect& clipRect() const { return clip_; }
    // Corners in canvas units: lower-left, lower-right, upper-right, upper-left.
    const Vector2* canvasCorners() const { return corners_; }

    // Whether a pointer at `canvasPoint` (canvas units, already inside the rectangle and the
    // clip) hits this graphic. Subclasses may refine (the default accepts).
    virtual bool HitTest(Vector2 canvasPoint, const Camera* eventCamera) const;
    // Writes the graphic's quads (local units of its RectTransform).
    virtual void PopulateQuads(UiQuadWriter& writer);
    // The size the graphic would like, for layout groups and size fitters; negative when it
    // has no preference.
    virtual float preferredWidth() { return -1.0f; }
    virtual float preferredHeight() { return -1.0f; }

    // Point-in-quad test against canvasCorners().
    bool ContainsCanvasPoint(Vector2 p) const;

protected:
    Graphic() = default;
    // Only this graphic's quads change; with `sizeToo` also the size it asks of layout.
    void SetLookDirty(bool sizeToo);
    // Whether a new preferred size of this graphic can move anything: a size fitter on its
    // object or a layout group on its parent.
    bool SizeFeedsLayout() const;
    void OnEnable() override;
    // Leaves its canvas's list at once, so nothing hit-tests or draws a disabled (or
    // destroyed) graphic before the next layout pass.
    void OnDisable() override;

    Color color_ = Color::White();
    bool raycastTarget_ = true;

private:
    friend class Canvas;
    friend class UiPass;
    friend class UiSystem;

    Color tint_ = Color::White();
    Canvas* canvas_ = nullptr;
    ObjectHandle canvasHandle_;  // canvas_ is used only while this is alive
    int depth_ = -1;
    float inheritedAlpha_ = 1.0f;
    bool blocks_ = true;
    bool culled_ = false;
    bool clipped_ = false;
    Rect clip_{};
    Vector2 corners_[4] = {};
    Matrix4 toCanvas_{1.0f};
    Rect laidRect_{};
    // Its quads from the last time it was marked or moved, in canvas units.
    std::vector<CanvasQuad> quads_;
    bool quadsDirty_ = true;
};

}  // namespace eng
