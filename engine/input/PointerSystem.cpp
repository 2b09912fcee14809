/*
 * Drives input and its consumers from three phases of the app's frame. The Input phase turns
 * platform events into InputEvents, appends those of a script and passes the batch to
 * Input::BeginFrame. PointerDispatch then lets the interface and the collider picker act on that
 * state, and LateUpdate ticks the toolkit. One shared instance serves all three phases, with
 * events_ as its reused buffer.
 */
#include "engine/input/PointerSystem.h"

#include "engine/camera/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/ColliderPicker.h"
#include "engine/platform/App.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"

namespace eng {

PointerSystem& PointerSystem::Instance() {
    static PointerSystem system;
    return system;
}

void PointerSystem::Install(App& app) {
    Prepare(app);
    app.AddSystem(FramePhase::Input, this);
    app.AddSystem(FramePhase::PointerDispatch, this);
    app.AddSystem(FramePhase::LateUpdate, this);
}

void PointerSystem::Prepare(App& app) {
    // Templates may name the interface's components from now on.
    RegisterUiComponents();
    // Gives Screen a size before the first frame; later changes come from Resized events.
    const Vector2 size = app.platform().screenSize();
    Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
    events_.reserve(64);
}

void PointerSystem::Uninstall(App& app) {
    app.RemoveSystem(this);
}

// Positions are copied without flipping, so the platform has to deliver them with the lower-left
// origin already.
bool PointerSystem::Translate(const PlatformEvent& in, InputEvent& out) {
    const Vector2 p(in.x, in.y);
    switch (in.type) {
        case PlatformEventType::MouseDown:
            out = InputEvent::Mouse(InputEventType::MouseDown, p, in.id);
            return true;
        case PlatformEventType::MouseUp:
            out = InputEvent::Mouse(InputEventType::MouseUp, p, in.id);
            return true;
        case PlatformEventType::MouseMove:
            out = InputEvent::Mouse(InputEventType::MouseMove, p, in.id);
            return true;
        case PlatformEventType::Wheel:
            // The platform reports one wheel number, which becomes the vertical part.
            out = InputEvent::Scroll({0.0f, in.wheel});
            return true;
        case PlatformEventType::TouchBegan:
            out = InputEvent::Finger(InputEventType::TouchDown, in.id, p);
            return true;
        case PlatformEventType::TouchMoved:
            out = InputEvent::Finger(InputEventType::TouchMove, in.id, p);
            return true;
        case PlatformEventType::TouchEnded:
            out = InputEvent::Finger(InputEventType::TouchUp, in.id, p);
            return true;
        case PlatformEventType::TouchCancelled:
            out = InputEvent::Finger(InputEventType::TouchCancel, in.id, p);
            return true;
        default:
            // Here out is left untouched, so callers must check the result before using it.
            return false;
    }
}

void PointerSystem::RunPhase(FramePhase phase) {
    switch (phase) {
        case FramePhase::Input: {
            events_.clear();
            // Without an app there are no platform events, but a script still plays.
            if (App* app = App::Instance()) {
                for (const PlatformEvent& e : app->events().events()) {
                    InputEvent ie;
                    // A resize with a zero or negative side falls through to Translate, which
                    // rejects it, so Screen keeps its previous size.
                    if (e.type == PlatformEventType::Resized && e.width > 0 && e.height > 0)
                        Screen::SetSize(e.width, e.height);
                    else if (Translate(e, ie))
                        events_.push_back(ie);
                }
            }
            // Script events follow the platform's within the frame, and Input applies them in that
            // order.
            if (script_) script_->NextFrame(events_);
            // Needed even when the batch is empty, because it also ends last frame's transitions
            // and feeds events that were held back.
            Input::BeginFrame(events_);
            break;
        }
        case FramePhase::PointerDispatch:
            EventSystem::Instance().Process();
            ColliderPicker::Instance().Process();
            break;
        case FramePhase::LateUpdate:
            UiSystem::Tick(Time::unscaledDeltaTime());
            break;
        default:
            break;
    }
}

}  // namespace eng
