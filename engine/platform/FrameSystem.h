#pragma once
// The phases of one frame, in order, and the interface through which engine systems
// (input, pointer dispatch, tweens, navigation, animation, particles, rendering) plug into
// them without the app knowing them: App::AddSystem(FramePhase::Tweens, &tweens).
// Within a phase the app's own step runs first (polling, the clock, the scene's Start,
// Update and LateUpdate, routines, deferred destruction), then the systems in the order
// they were added.
#include <cstdint>

namespace eng {

enum class FramePhase : uint8_t {
    Input,               // platform events -> input; focus and quit to behaviours
    Time,                // Time advances; the fake wall clock follows in headless runs
    Start,               // Start of behaviours that have not started
    PointerDispatch,     // interface raycast, then colliders
    Update,              // Update of behaviours
    Routines,            // routines waiting for a frame or seconds
    Tweens,              // tweens and their completions
    Navigation,          // navigation agents
    Animation,           // animators and animation events
    LateUpdate,          // LateUpdate of behaviours
    Particles,           // particles and trails
    Render,              // drawing (nothing headless)
    EndOfFrameRoutines,  // routines waiting for the end of the frame
    Destroy,             // deferred destruction
    Count
};

const char* FramePhaseName(FramePhase phase);

class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    // Called once per frame for every phase the system was added to.
    virtual void RunPhase(FramePhase phase) = 0;
};

}  // namespace eng
