#pragma once
#include "engine/platform/FrameSystem.h"

namespace eng {

class NavMeshAgent;

// The navigation phase of the frame: moves every enabled NavMeshAgent on an active object by
// one step of game time. The app runs it in FramePhase::Navigation (after the tweens, before
// the animators):
//     app.AddSystem(eng::FramePhase::Navigation, &eng::NavigationSystem::Instance());
// Tests may call Update directly. Agents join and leave the list as they are enabled and
// disabled; the list is not changed while Update walks it (stepping an agent calls no game
// code).
class NavigationSystem : public FrameSystem {
public:
    static NavigationSystem& Instance();
    // Steps every agent by this frame's eng::Time::deltaTime() (any phase it was added to).
    void RunPhase(FramePhase phase) override;

    // Steps every agent by `deltaTime` seconds of game time.
    static void Update(float deltaTime);
    // Steps by this frame's eng::Time::deltaTime().
    static void Update();
    static int agentCount();

    // Registers NavMeshAgent, NavMeshSurface and NavMeshObstacle for templates (idempotent).
    static void RegisterComponents();

private:
    friend class NavMeshAgent;
    static void Add(NavMeshAgent* agent);
    static void Remove(NavMeshAgent* agent);
};

}  // namespace eng
