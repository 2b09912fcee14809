/*
 * Builds a scene full of moving objects and steps it by a given frame time, so that a caller can
 * measure the work. The constructor creates the objects, components and endless tweens once; Frame
 * then makes new pop-in sequences and changes parameters, steps tweens, animators and effects, and
 * lastly gathers billboards and quads. The stages can also be called one by one, in the same
 * order, to measure them separately. Objects and components belong to the scene, and the pointers
 * kept here only refer to them. Animators, particle systems and trails are stepped through the
 * shared AnimationSystem, so others alive at the same time are stepped and drawn too.
 */
#pragma once
// A busy restaurant's worth of motion for the allocation test and the benchmark: looping
// tweens on many objects, pop-in sequences made every frame, path walks, animators driven by
// parameters with events and transitions, particle systems and trails, and the renderer's
// billboard and quad lists filled every frame.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/TrailRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"

namespace motion {

// The track paths start at the animator's object and must match the names of the children made in
// the constructor. Cut can be entered from any state but always leaves to Idle when its clip ends;
// a worker whose Walk is still true then blends back into Walk from there.
inline constexpr const char* kController = R"({
    "parameters": [ { "name": "Walk", "type": "bool" }, { "name": "Cut", "type": "trigger" },
                    { "name": "WalkSpeed", "type": "float", "default": 1 } ],
    "clips": [
        { "name": "idle", "length": 2, "loop": true, "tracks": [
            { "path": "body", "property": "position", "keys": [[0, 0, 0, 0], [1, 0, 0.1, 0], [2, 0, 0, 0]] },
            { "path": "body", "property": "scale", "keys": [[0, 1, 1, 1], [1, 1, 1.05, 1], [2, 1, 1, 1]] } ] },
        { "name": "walk", "length": 0.8, "loop": true, "tracks": [
            { "path": "body/armL", "property": "rotation", "keys": [[0, 30, 0, 0], [0.4, -30, 0, 0], [0.8, 30, 0, 0]] },
            { "path": "body/armR", "property": "rotation", "keys": [[0, -30, 0, 0], [0.4, 30, 0, 0], [0.8, -30, 0, 0]] } ],
          "events": [ { "time": 0.2, "name": "Step" }, { "time": 0.6, "name": "Step" } ] },
        { "name": "cut", "length": 0.5, "tracks": [
            { "path": "body/armR", "property": "rotation", "keys": [[0, 0, 0, 0], [0.25, 0, 0, -70], [0.5, 0, 0, 0]] },
            { "path": "body/knife", "property": "active", "keys": [[0, 1], [0.45, 0]] } ],
          "events": [ { "time": 0.25, "name": "Cut" } ] } ],
    "states": [ { "name": "Idle", "clip": "idle" },
                { "name": "Walk", "clip": "walk", "speedParameter": "WalkSpeed" },
                { "name": "Cut", "clip": "cut" } ],
    "transitions": [
        { "from": "Idle", "to": "Walk", "duration": 0.1, "conditions": [ { "parameter": "Walk", "mode": "If" } ] },
        { "from": "Walk", "to": "Idle", "duration": 0.1, "conditions": [ { "parameter": "Walk", "mode": "IfNot" } ] },
        { "from": "Any", "to": "Cut", "conditions": [ { "parameter": "Cut", "mode": "If" } ] },
        { "from": "Cut", "to": "Idle", "exitTime": 1 } ] })";

// Counts events without keeping their text.
class EventCounter : public eng::Behaviour, public eng::IAnimationEventReceiver {
    ENG_OBJECT(EventCounter, eng::Behaviour)
public:
    int count = 0;
    void OnAnimationEvent(std::string_view) override { ++count; }
    // Called when a pop-in sequence completes. It has its own counter, so finished sequences do
    // not mix with animation events.
    void Done() { ++done; }
    int done = 0;
};

// The amounts of each kind of motion. The looping tweens are dealt out over five kinds in turn, so
// the default 260 makes 52 of each.
struct Options {
    int loopingTweens = 260;
    int popInsPerFrame = 2;
    int animators = 60;
    int particleSystems = 20;
    int trails = 5;
};

// Must stay at its address while it lives, because the float tweens hold a delegate to this
// object.
class MotionScene {
public:
    explicit MotionScene(const Options& o = {}) : options_(o) {
        // Parsed once and shared by all the animators, so the number of workers does not multiply
        // the parsing.
        controller_ = eng::AnimatorController::Parse(kController, "motion");
        eng::GameObject* root = scene_.CreateGameObject("root");
        counter_ = root->AddComponent<EventCounter>();
        for (int i = 0; i < o.loopingTweens; ++i) {
            eng::Transform* t = scene_.CreateGameObject("t", root->transform())->transform();
            const float f = static_cast<float>(i);
            switch (i % 5) {
                case 0:
                    // The duration grows with the index, from 1 s for tween 0 to 3.55 s for tween
                    // 255, so these moves do not all turn round in the same frame.
                    tweens_.Move(t, {f, 1, 0}, 1.0f + 0.01f * f).SetLoops(-1, eng::LoopType::Yoyo);
                    break;
                case 1:
                    tweens_.Scale(t, 1.2f, 0.5f)
                        .SetLoops(-1, eng::LoopType::Yoyo)
                        .SetEase(eng::Ease::InOutSine);
                    break;
                case 2:
                    tweens_.Rotate(t, eng::Vector3(0, 180, 0), 2.0f).SetLoops(-1);
                    break;
                case 3: {
                    const eng::Vector3 pts[] = {{1, 0, 0}, {2, 0, 3}, {0, 0, 5}, {-2, 0, 2}};
                    tweens_.Path(t, pts, 4.0f, eng::PathType::CatmullRom)
                        .SetLoops(-1, eng::LoopType::Yoyo)
                        .SetLookAhead(0.01f);
                    break;
                }
                default:
                    // This kind has no target object: its values go to Sink, so the cost of the
                    // callback is measured without a transform write.
                    tweens_
                        .Float(nullptr, eng::Delegate<void(float)>(this, &MotionScene::Sink), 1.0f,
                               0.7f)
                        .SetLoops(-1, eng::LoopType::Yoyo);
                    break;
            }
        }
        for (int i = 0; i < 8; ++i)
            popTargets_.push_back(scene_.CreateGameObject("pop", root->transform())->transform());
        for (int i = 0; i < o.animators; ++i) {
            eng::GameObject* w = scene_.CreateGameObject("worker", root->transform());
            eng::Transform* body = scene_.CreateGameObject("body", w->transform())->transform();
            scene_.CreateGameObject("armL", body);
            scene_.CreateGameObject("armR", body);
            scene_.CreateGameObject("knife", body);
            // Each worker has a counter of its own to receive the Step and Cut events; the one on
            // the root counts pop-ins.
            w->AddComponent<EventCounter>();
            auto* a = w->AddComponent<eng::Animator>();
            a->SetController(controller_);
            animators_.push_back(a);
        }
        for (int i = 0; i < o.particleSystems; ++i) {
            auto* ps = scene_.CreateGameObject("fx", root->transform())
                           ->AddComponent<eng::ParticleSystem>();
            // The reserve for billboards below counts 64 for each system, so the two must change
            // together. The settings stay under it: 30 a second living up to 1.5 s is 45, and a
            // burst adds 10.
            ps->maxParticles = 64;
            ps->rateOverTime = 30.0f;
            ps->startLifetime = {0.5f, 1.5f};
            ps->startSpeed = {0.5f, 2.0f};
            ps->gravityModifier = 0.2f;
            // Shape alternates by 2 and space by 3, so the first four systems already cover the
            // four combinations: cone in world, sphere in local, cone in local and sphere in world
            // space.
            ps->shape = i % 2 ? eng::ParticleShape::Sphere : eng::ParticleShape::Cone;
            ps->simulationSpace = i % 3 ? eng::SimulationSpace::Local : eng::SimulationSpace::World;
            ps->burstTimes = {0.0f};
            ps->burstCounts = {10};
            ps->duration = 2.0f;
            // Each system gets a different fixed seed, so they do not emit in step and a run can
            // be repeated.
            ps->seed = i + 1;
            particles_.push_back(ps);
        }
        for (int i = 0; i < o.trails; ++i) {
            auto* tr = scene_.CreateGameObject("finger", root->transform())
                           ->AddComponent<eng::TrailRenderer>();
            tr->maxPoints = 32;
            tr->time = 0.5f;
            tr->minVertexDistance = 0.05f;
            trails_.push_back(tr);
        }
        // Room for the fullest frame is taken here, so filling the lists later does not have to
        // grow them. A trail of 32 points has 31 segments, and 34 leaves a little to spare.
        billboards_.reserve(static_cast<size_t>(o.particleSystems) * 64);
        quads_.reserve(static_cast<size_t>(o.trails) * 34);
    }

    // One frame of `dt` seconds: game-side calls, tweens, animators, effects, draw lists.
    void Frame(float dt) {
        // Comes first so that tweens, triggers and positions set in this frame take effect in it;
        // the draw lists come last so that they show the finished poses.
        GameSide();
        StepTweens(dt);
        StepAnimators(dt);
        StepEffects(dt);
        FillDrawLists();
    }

    // What the game's behaviours do in a frame: pop-in sequences, animator parameters, trail
    // objects moving.
    void GameSide() {
        // Raised before use, so the first frame is number 1 and the workers' phases are counted
        // from there.
        ++frame_;
        for (int i = 0; i < options_.popInsPerFrame; ++i) {
            // Moves three targets on each frame and wraps at eight: with two pop-ins, frame 1
            // takes targets 3 and 4, frame 2 takes 6 and 7, and frame 3 takes 1 and 2.
            eng::Transform* t = popTargets_[static_cast<size_t>(
                (frame_ * 3 + i) % static_cast<int64_t>(popTargets_.size()))];
            // A target comes round again after three or five frames, while a pop-in lasts 0.25 +
            // 0.1 s. The old tweens must go first or they would write the same scale as the new
            // ones.
            tweens_.KillTweensOf(t);
            t->SetLocalScale(eng::Vector3(0.0f));
            eng::Sequence s = tweens_.NewSequence();
            s.Append(tweens_.Scale(t, 1.1f, 0.25f).SetEase(eng::Ease::Linear))
                .Append(tweens_.Scale(t, 1.0f, 0.1f).SetEase(eng::Ease::Linear))
                .OnComplete(eng::Delegate<void()>(counter_, &EventCounter::Done));
        }
        for (size_t i = 0; i < animators_.size(); ++i) {
            eng::Animator* a = animators_[i];
            // Shifts each worker by 7 frames, so changes are spread out: worker 0 first toggles
            // Walk in frame 90 and worker 1 in frame 83.
            const int phase = static_cast<int>(frame_ + static_cast<int64_t>(i) * 7);
            if (phase % 90 == 0) a->SetBool("Walk", !a->GetBool("Walk"));
            if (phase % 130 == 0) a->SetTrigger("Cut");
            // Gives the workers walking rates of 1, 1.5 and 2 in turn. It is set on every frame,
            // changed or not, so the parameter lookup is part of the load.
            a->SetFloat("WalkSpeed", 1.0f + static_cast<float>(i % 3) * 0.5f);
        }
        for (size_t i = 0; i < trails_.size(); ++i) {
            // A step of 0.05 radians on a circle of radius 1 moves the object just under 0.05
            // units, close to the trails' minVertexDistance. The index shifts the trails apart
            // along the circle.
            const float f = static_cast<float>(frame_) * 0.05f + static_cast<float>(i);
            trails_[i]->transform()->SetPosition({std::cos(f), std::sin(f), 0});
        }
    }
    void StepTweens(float dt) { tweens_.Update(dt, dt); }
    void StepAnimators(float dt) { eng::AnimationSystem::Instance().AdvanceAnimators(dt, dt); }
    void StepEffects(float dt) { eng::AnimationSystem::Instance().AdvanceEffects(dt, dt); }
    // The renderer's lists: one billboard per particle, one quad per trail segment.
    void FillDrawLists() {
        // Clearing a vector keeps its capacity, so the room reserved in the constructor is used
        // again on each frame.
        billboards_.clear();
        quads_.clear();
        eng::AnimationSystem::Instance().ForEachParticleSystem(
            [this](const eng::ParticleSystem& ps) { ps.BuildBillboards(billboards_); });
        eng::AnimationSystem::Instance().ForEachTrail([this](const eng::TrailRenderer& t) {
            t.BuildQuads({0, 0, 10}, quads_);
        });
    }

    // Parts of Frame for the per-system benchmark.
    eng::TweenManager& tweens() { return tweens_; }
    size_t billboardCount() const { return billboards_.size(); }
    size_t quadCount() const { return quads_.size(); }
    int completedPopIns() const { return counter_->done; }
    const std::vector<eng::Animator*>& animators() const { return animators_; }

private:
    void Sink(float v) { sink_ += v; }

    Options options_;
    eng::Scene scene_;
    // Declared after the scene and so destroyed before it: the tweens are gone before the
    // transforms they point at.
    eng::TweenManager tweens_{512};
    std::shared_ptr<const eng::AnimatorController> controller_;
    EventCounter* counter_ = nullptr;
    std::vector<eng::Transform*> popTargets_;
    std::vector<eng::Animator*> animators_;
    std::vector<eng::ParticleSystem*> particles_;
    std::vector<eng::TrailRenderer*> trails_;
    std::vector<eng::Billboard> billboards_;
    std::vector<eng::WorldQuad> quads_;
    int64_t frame_ = 0;
    float sink_ = 0.0f;
};

}  // namespace motion
