#pragma once

namespace eng {

class NavMeshAgent;

// The navigation phase of the frame: moves every enabled NavMeshAgent on an active object by
// one step. The app calls Update once per frame after the tweens and before the animators;
// tests call it directly. Agents join and leave the list as they are enabled and disabled;
// the list is not changed while Update walks it (stepping an agent calls no game code).
class NavigationSystem {
public:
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
