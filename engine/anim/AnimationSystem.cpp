/*
 * Steps the enabled animators, particle systems and trails from three lists of raw pointers. One
 * instance sits in two app phases; RunPhase picks the walk by phase and passes scaled and unscaled
 * time, so that each component gets the one it asks for. Both walks share the walking_ counter:
 * while it is above zero removals only clear slots, and the outermost walk compacts its own lists
 * at the end.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/TrailRenderer.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/platform/App.h"

namespace eng {

AnimationSystem& AnimationSystem::Instance() {
    // Never destroyed: components of scenes that outlive static destruction still leave it.
    static AnimationSystem* system = new AnimationSystem();
    return *system;
}

void AnimationSystem::RegisterComponents() {
    ComponentRegistry::Register<Animator>();
    ComponentRegistry::Register<ParticleSystem>();
    ComponentRegistry::Register<TrailRenderer>();
}

void AnimationSystem::Install(App& app) {
    RegisterComponents();
    app.AddSystem(FramePhase::Animation, &Instance());
    app.AddSystem(FramePhase::Particles, &Instance());
}

void AnimationSystem::RunPhase(FramePhase phase) {
    if (phase == FramePhase::Animation)
        AdvanceAnimators(Time::deltaTime(), Time::unscaledDeltaTime());
    else if (phase == FramePhase::Particles)
        AdvanceEffects(Time::deltaTime(), Time::unscaledDeltaTime());
}

void AnimationSystem::AdvanceAnimators(float dt, float udt) {
    // Walked by index over the length at the start: animators enabled by an event start next
    // frame; removed ones leave a null slot until the walk ends.
    ++walking_;
    const size_t n = animators_.size();
    // An index stays usable when Add makes the vector reallocate, which an iterator would not.
    for (size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i];
        if (a) a->Advance(a->unscaledTime() ? udt : dt);
    }
    --walking_;
    // A nested walk leaves the nulls alone, since erasing them would shift entries the outer walk
    // has yet to reach.
    if (walking_ == 0) std::erase(animators_, nullptr);
}

void AnimationSystem::AdvanceEffects(float dt, float udt) {
    ++walking_;
    const size_t np = particles_.size();
    for (size_t i = 0; i < np; ++i) {
        ParticleSystem* p = particles_[i];
        if (p) p->Advance(p->unscaledTime ? udt : dt);
    }
    // Counted after the particle walk, so a trail added during that walk still advances this
    // frame.
    const size_t nt = trails_.size();
    for (size_t i = 0; i < nt; ++i) {
        TrailRenderer* t = trails_[i];
        if (t) t->Advance(t->unscaledTime ? udt : dt);
    }
    --walking_;
    if (walking_ == 0) {
        std::erase(particles_, nullptr);
        std::erase(trails_, nullptr);
    }
}

// Nulls are left out: an animator removed during the effects walk leaves a slot that stays until
// the next animator walk, or a removal outside any walk.
int AnimationSystem::animatorCount() const {
    return static_cast<int>(std::count_if(animators_.begin(), animators_.end(),
                                          [](const Animator* a) { return a != nullptr; }));
}

int AnimationSystem::particleSystemCount() const {
    return static_cast<int>(std::count_if(particles_.begin(), particles_.end(),
                                          [](const ParticleSystem* a) { return a != nullptr; }));
}

int AnimationSystem::trailCount() const {
    return static_cast<int>(std::count_if(trails_.begin(), trails_.end(),
                                          [](const TrailRenderer* a) { return a != nullptr; }));
}

}  // namespace eng
