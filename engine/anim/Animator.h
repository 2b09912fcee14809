#pragma once
// Plays an AnimatorController on its object: keeps the parameter values, runs the state
// machine (transitions by conditions, exit times and cross-fades), poses the child
// transforms the clips animate, and delivers the clips' events to the object's
// IAnimationEventReceiver behaviours. Advanced once per frame in the app's animation phase
// (AnimationSystem) while enabled on an active object.
//
// Each frame: the playing state's time moves by frame time x `speed` x the state's speed (x
// its speed parameter); events whose times were passed fire once per pass, also when one
// step jumps over several or over whole loops; then at most one transition is taken (any-
// state transitions first, then the state's own, in authored order), consuming the triggers
// its conditions use; then the pose is written. A trigger stays set until a transition uses
// it or ResetTrigger. Events are delivered after the pose, so receivers see it; they may call
// the animator (parameters, Play, Rebind) or destroy the object safely.
//
// Becoming enabled restarts from the default state with default parameters (a pooled object
// taken again plays from the start). Unknown parameter names and wrong kinds are logged and
// ignored; without a controller every call is a no-op (one log line).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Behaviour.h"

namespace eng {

class IAnimationEventReceiver;

class Animator : public Behaviour {
    ENG_OBJECT(Animator, Behaviour)
public:
    Animator();
    ~Animator() override;

    static void Reflect(TypeBuilder<Animator>& t) {
        t.Field("controller", &Animator::controllerPath_)
            .Field("speed", &Animator::speed_)
            .Field("unscaledTime", &Animator::unscaledTime_);
    }

    // Loads the controller at resource `path` (cached) and restarts from its default state.
    void SetController(std::string_view path);
    void SetController(std::shared_ptr<const AnimatorController> controller);
    // The controller, loaded from the "controller" field on first use; null when none.
    const AnimatorController* controller() const;

    // --- parameters
    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // Playback rate of the whole animator (1 normal, 2 double); negative counts as 0.
    float speed() const { return speed_; }
    void SetSpeed(float speed);
    // Plays on unscaled time (interface animation that runs while the game is paused).
    bool unscaledTime() const { return unscaledTime_; }
    void SetUnscaledTime(bool value) { unscaledTime_ = value; }

    // Back to the default state at time 0 with default parameters, child paths looked up
    // again, and the default state's first pose written at once. No events fire.
    void Rebind();
    // Jumps to `state` at `normalizedTime` (0..1 of its clip), cancelling any transition.
    // An unknown state is logged and ignored.
    void Play(std::string_view state, float normalizedTime = 0.0f);

    // --- what plays
    std::string_view currentStateName() const;
    bool IsInState(std::string_view state) const { return currentStateName() == state; }
    // Time in the current state over its clip length (past 1 once played through; looping
    // states keep counting: 2.5 is halfway through the third loop; after 1024 loops whole
    // loops are taken off to keep the clock precise).
    float normalizedTime() const;
    bool isInTransition() const { return next_ >= 0; }

    // --- clips of the controller
    int clipCount() const;
    const AnimationClip* GetClip(int index) const;
    // Sum of the lengths of the clips called `clipName` (all clips when empty); 0 when none.
    float ClipLength(std::string_view clipName) const;

    // One step of `dt` seconds (already scaled as the animator's time mode wants). The
    // animation phase calls it; tests may call it directly.
    void Advance(float dt);

    void OnCopied(const Component& source, const CloneMap& map) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Slot {
        Ref<Transform> target;
        TrackProperty property = TrackProperty::Position;
        Vector3 a{0.0f}, b{0.0f}, written{0.0f};
        bool hasA = false, hasB = false, hasWritten = false;
    };
    struct PendingEvent {
        const AnimationEvent* event;
    };

    bool EnsureController() const;
    // Loads the controller named by the field once; on success the parameters and state
    // start from its defaults.
    void LoadIfNeeded() const;
    int Parameter(std::string_view name, AnimatorParameterType type, const char* call) const;
    void ResetToDefault();
    void Bind();
    float StateLength(int state) const;
    float StateRate(int state) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool ExitReached(const AnimatorTransition& t, float prevNorm, float nowNorm) const;
    bool TryTransitions(float prevNorm, float nowNorm);
    void StartTransition(int index);
    void CollectEvents(int state, float from, float to, bool includeStart);
    void SamplePose();
    void SampleState(int state, float time, bool intoB);
    void DeliverEvents();

    std::string controllerPath_;
    float speed_ = 1.0f;
    bool unscaledTime_ = false;

    mutable std::shared_ptr<const AnimatorController> controller_;
    mutable bool loadTried_ = false;
    mutable bool warnedNoController_ = false;
    bool bound_ = false;
    // Mutable: a lazy load of the controller from a const call fills them with its defaults.
    mutable std::vector<double> params_;
    mutable int state_ = 0;
    float time_ = 0.0f;  // seconds of clip time in the current state
    bool fresh_ = true;  // the state was just entered: events at its time 0 are still due
    int next_ = -1;      // state being faded to
    float nextTime_ = 0.0f;
    bool nextFresh_ = true;
    float fadeElapsed_ = 0.0f;
    float fadeDuration_ = 0.0f;

    std::vector<Slot> slots_;
    std::vector<int> bindings_;          // slot per track, clips after one another (-1: none)
    std::vector<int> clipBindingStart_;  // first binding of each clip
    std::vector<PendingEvent> pending_;
    std::vector<IAnimationEventReceiver*> receivers_;
    std::vector<ObjectHandle> receiverHandles_;
    int receiversSeenComponents_ = -1;
};

}  // namespace eng
