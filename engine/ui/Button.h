#pragma once
// A clickable control: onClick fires when a pointer that went down on the button (or on a
// child without click handling of its own) comes up over it again, while the button is
// interactable (its own flag and every CanvasGroup above). While pressed and over the button
// it responds: Scale shrinks `scaleTarget` (default: its own transform) to pressedScale of its
// size and back over fadeDuration (unscaled time); ColorTint tints `targetGraphic` (default:
// a graphic on its object) with pressedColor, and with disabledColor while not interactable.
// A press that turns into a drag of a scroll view underneath is cancelled without a click.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiSystem.h"

namespace eng {

class Graphic;

enum class ButtonTransition : uint8_t { None, Scale, ColorTint };

class Button : public Behaviour,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler,
               public IUiTickable {
    ENG_OBJECT(Button, Behaviour)
public:
    Event<> onClick;
    bool interactable = true;
    ButtonTransition transition = ButtonTransition::Scale;
    float pressedScale = 0.92f;
    float fadeDuration = 0.08f;  // seconds of the press response
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Ref<Graphic> targetGraphic;
    Ref<Transform> scaleTarget;

    static void Reflect(TypeBuilder<Button>& t);

    // Interactable, and no CanvasGroup above forbids it.
    bool IsInteractable() const;
    // Pressed by a pointer that is still over it.
    bool isPressed() const { return down_ && inside_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void UiTick(float dt) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Transform* ScaleTarget() const;
    Graphic* TintTarget() const;
    void ApplyScale(float factor);

    bool down_ = false;
    bool inside_ = false;
    float factor_ = 1.0f;      // current press scale factor
    Vector3 baseScale_{1.0f};  // the target's scale when the response began
    Vector3 applied_{0.0f};    // the scale we last wrote
    bool scaling_ = false;     // a response is under way (we own the target's scale)
};

}  // namespace eng
