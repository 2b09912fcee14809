#pragma once
// A scroll view: drags move `content` inside `viewport` (its own rectangle when unset),
// vertically and/or horizontally. Released, the content keeps its velocity (inertia,
// decaying by decelerationRate per second) and, with Elastic movement, springs back inside
// the viewport over about `elasticity` seconds when dragged or flung past an edge (dragging
// past an edge meets growing resistance). Clamped movement stops at the edges; Unrestricted
// never returns. onValueChanged fires with normalizedPosition whenever the content moved.
// normalizedPosition is 0..1 per axis: x 0 at the left end, y 0 at the bottom end (so a list
// at its top reads y = 1). Advances in UiSystem::Tick with unscaled time; the mouse wheel
// scrolls by scrollSensitivity units per notch. Once a drag passes the event system's
// threshold the content follows the pointer from where it went down; a pointer that rests
// for 0.1 s before lifting releases without a fling.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiSystem.h"

namespace eng {

class RectTransform;

enum class MovementType : uint8_t { Unrestricted, Elastic, Clamped };

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler,
                   public IUiTickable {
    ENG_OBJECT(ScrollRect, Behaviour)
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float scrollSensitivity = 30.0f;
    Event<Vector2> onValueChanged;

    static void Reflect(TypeBuilder<ScrollRect>& t);

    // Content units per second, in the viewport's space.
    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    bool dragging() const { return dragging_; }
    Vector2 normalizedPosition();
    void SetNormalizedPosition(Vector2 v);
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);
    // Stops inertia and elastic return.
    void StopMovement() { velocity_ = {0, 0}; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void UiTick(float dt) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Bounds {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
    };
    RectTransform* View() const;
    // The content's and viewport's rectangles in the viewport's local space.
    bool ComputeBounds(Bounds& view, Bounds& contentBounds) const;
    // How far the content must move to be back inside along each axis, were it moved by
    // `delta`.
    Vector2 Offset(const Bounds& view, const Bounds& content, Vector2 delta) const;
    bool PointerInView(const PointerEventData& e, Vector2& local) const;
    void SetContentPosition(Vector2 p);
    Vector2 ContentPosition() const;

    Vector2 velocity_{0.0f};
    Vector2 pointerStart_{0.0f};
    Vector2 contentStart_{0.0f};
    Vector2 prevPosition_{0.0f};
    float stillTime_ = 0.0f;  // seconds the dragged content has not moved
    bool dragging_ = false;
    bool hasPrev_ = false;
    bool warnedNoContent_ = false;
};

}  // namespace eng
