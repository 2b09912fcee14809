#pragma once
// Runs the animators (the app's animation phase) and the particle systems and trails (the
// particles phase, after LateUpdate, so trails follow where objects ended up). Components add
// themselves while enabled on an active object; the lists are walked in the order they were
// added, and a component removed during a walk is skipped (its slot is cleared and the list
// compacted after the walk).
//     eng::AnimationSystem::Install(app);   // once, after the App is made
// The renderer reads the particle systems and trails through ForEach* below.
#include <cstdint>
#include <vector>

#include "engine/platform/FrameSystem.h"

namespace eng {

class App;
class Animator;
class ParticleSystem;
class TrailRenderer;

class AnimationSystem : public FrameSystem {
public:
    static AnimationSystem& Instance();
    // Registers the animation components and adds Instance() to the animation and particles
    // phases, for apps without the other engine systems (InstallEngineSystems adds it from
    // its table with every other engine system).
    static void Install(App& app);
    // Registers Animator, ParticleSystem and TrailRenderer with the component registry.
    static void RegisterComponents();

    void Add(Animator* a) { AddTo(animators_, a); }
    void Remove(Animator* a) { RemoveFrom(animators_, a); }
    void Add(ParticleSystem* p) { AddTo(particles_, p); }
    void Remove(ParticleSystem* p) { RemoveFrom(particles_, p); }
    void Add(TrailRenderer* t) { AddTo(trails_, t); }
    void Remove(TrailRenderer* t) { RemoveFrom(trails_, t); }

    void RunPhase(FramePhase phase) override;
    // The phases' work with explicit delta times (tests and benchmarks).
    void AdvanceAnimators(float deltaTime, float unscaledDeltaTime);
    void AdvanceEffects(float deltaTime, float unscaledDeltaTime);

    int animatorCount() const;
    int particleSystemCount() const;
    int trailCount() const;

    template <class Fn>
    void ForEachParticleSystem(Fn&& fn) const {
        for (ParticleSystem* p : particles_)
            if (p) fn(*p);
    }
    template <class Fn>
    void ForEachTrail(Fn&& fn) const {
        for (TrailRenderer* t : trails_)
            if (t) fn(*t);
    }

private:
    template <class T>
    void AddTo(std::vector<T*>& list, T* item) {
        for (T* x : list)
            if (x == item) return;
        list.push_back(item);
    }
    template <class T>
    void RemoveFrom(std::vector<T*>& list, T* item) {
        for (T*& x : list)
            if (x == item) x = nullptr;
        if (walking_ == 0) std::erase(list, nullptr);
    }

    std::vector<Animator*> animators_;
    std::vector<ParticleSystem*> particles_;
    std::vector<TrailRenderer*> trails_;
    int walking_ = 0;
};

}  // namespace eng
