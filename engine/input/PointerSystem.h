#pragma once
// Plugs input, the interface and picking into the app's frame:
//   Input            the platform's pointer, touch and wheel events become Input's frame
//                    state; a resize updates Screen;
//   PointerDispatch  the EventSystem hit-tests the interface and dispatches, then the
//                    ColliderPicker notifies colliders (a pointer over the interface never
//                    reaches them);
//   LateUpdate       the toolkit's tick (scroll inertia, button responses) on unscaled time.
// Layout runs in the pointer phase (before hit testing) and again when the renderer builds
// the draw list (UiSystem::BuildDrawList), so both see this frame's state.
//     eng::PointerSystem::Instance().Install(app);
#include <vector>

#include "engine/input/InputEvents.h"
#include "engine/platform/FrameSystem.h"

namespace eng {

class App;
struct PlatformEvent;

class PointerSystem final : public FrameSystem {
public:
    static PointerSystem& Instance();

    // Adds the system to its phases of `app` after Prepare.
    void Install(App& app);
    // Takes the screen size from the platform of `app` and registers the interface component
    // types for templates (RegisterUiComponents), without adding the system to any phase.
    void Prepare(App& app);
    void Uninstall(App& app);

    void RunPhase(FramePhase phase) override;

    // A gesture script played on top of the platform's events, one frame of it per frame
    // (the headless app's --input script); null stops it. Not owned.
    void SetScript(class ScriptedInput* script) { script_ = script; }

    // Platform event -> input event; false for events that are not input.
    static bool Translate(const PlatformEvent& in, InputEvent& out);

private:
    std::vector<InputEvent> events_;
    class ScriptedInput* script_ = nullptr;
};

}  // namespace eng
