/*
 * Steps every listed agent once per frame from one shared list. Agents enter through Add and leave
 * through Remove, and each keeps its own list position in systemIndex_, negative when not listed,
 * so removal needs no search. RunPhase goes through the plain Update to Update(float), which walks
 * the list by index.
 */
#include "engine/nav/NavigationSystem.h"

#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"

namespace eng {

namespace {

std::vector<NavMeshAgent*>& Agents() {
    static std::vector<NavMeshAgent*> agents;
    return agents;
}

}  // namespace

void NavigationSystem::Update(float deltaTime) {
    std::vector<NavMeshAgent*>& agents = Agents();
    for (size_t i = 0; i < agents.size(); ++i) agents[i]->Step(deltaTime);
}

void NavigationSystem::Update() {
    Update(Time::deltaTime());
}

NavigationSystem& NavigationSystem::Instance() {
    static NavigationSystem system;
    return system;
}

void NavigationSystem::RunPhase(FramePhase /*phase*/) {
    Update();
}

int NavigationSystem::agentCount() {
    return static_cast<int>(Agents().size());
}

void NavigationSystem::RegisterComponents() {
    ComponentRegistry::Register<NavMeshAgent>();
    ComponentRegistry::Register<NavMeshSurface>();
    ComponentRegistry::Register<NavMeshObstacle>();
}

void NavigationSystem::Add(NavMeshAgent* agent) {
    // An agent already listed is left alone, so a repeated Add cannot make it step twice a frame.
    if (agent->systemIndex_ >= 0) return;
    std::vector<NavMeshAgent*>& agents = Agents();
    agent->systemIndex_ = static_cast<int>(agents.size());
    agents.push_back(agent);
}

void NavigationSystem::Remove(NavMeshAgent* agent) {
    int i = agent->systemIndex_;
    if (i < 0) return;
    std::vector<NavMeshAgent*>& agents = Agents();
    // Order does not matter (agents never see each other), so the last one fills the gap.
    NavMeshAgent* last = agents.back();
    // With four agents and i = 1, the agent in slot 3 moves to slot 1 and takes index 1.
    agents[static_cast<size_t>(i)] = last;
    last->systemIndex_ = i;
    agents.pop_back();
    // Must come after the index update above, which writes i back into this same agent when it was
    // the last.
    agent->systemIndex_ = -1;
}

}  // namespace eng
