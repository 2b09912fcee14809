/*
 * Plays a controller's state machine on one object. Advance is the frame step and its order
 * matters: bind tracks to child transforms, move the clocks and collect the events they pass,
 * finish a fade or look for a transition, write the pose, then deliver the events. state_ and
 * time_ describe the current state, next_ and nextTime_ the one being faded in, with next_ at -1
 * when there is no fade. Parameters are doubles in the controller's order, set by game calls and
 * read by the transition conditions.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace eng {

namespace {
// An empty state lasts a second; a clip of length 0 one frame, so normalized time moves.
constexpr float kEmptyStateLength = 1.0f;
constexpr float kMinClipLength = 1.0f / 60.0f;
// Bounds the work of one enormous step on a looping clip.
constexpr int kMaxLoopsPerStep = 64;
// For a two-second loop this means 2048 seconds, where neighbouring float values are still only
// about 0.00024 seconds apart.
constexpr float kRebaseLoops = 1024.0f;
}  // namespace

Animator::Animator() {
    pending_.reserve(16);
    receivers_.reserve(4);
    receiverHandles_.reserve(4);
}

// OnDisable normally takes it out of the phases; this covers a destruction that skips it.
Animator::~Animator() {
    AnimationSystem::Instance().Remove(this);
}

// Calls may come before OnEnable, so the load also gives params_ and state_ the controller's
// defaults.
void Animator::LoadIfNeeded() const {
    if (controller_ || loadTried_ || controllerPath_.empty()) return;
    // Set before the attempt, so a path that fails to load is tried once and not on every call.
    loadTried_ = true;
    controller_ = AnimatorController::Load(controllerPath_);
    if (!controller_) return;
    params_.clear();
    for (const AnimatorParameter& p : controller_->parameters) params_.push_back(p.defaultValue);
    state_ = controller_->defaultState;
}

bool Animator::EnsureController() const {
    LoadIfNeeded();
    if (!controller_) {
        if (!warnedNoController_) {
            warnedNoController_ = true;
            Log::Warningf("Animator on '{}' has no controller; its calls do nothing",
                          gameObject() ? gameObject()->name() : std::string());
        }
        return false;
    }
    return true;
}

const AnimatorController* Animator::controller() const {
    LoadIfNeeded();
    return controller_.get();
}

// A failed load leaves the animator without a controller, not with its previous one.
void Animator::SetController(std::string_view path) {
    controllerPath_.assign(path.data(), path.size());
    loadTried_ = true;
    SetController(AnimatorController::Load(path));
}

void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    controller_ = std::move(c);
    loadTried_ = true;
    warnedNoController_ = false;
    bound_ = false;
    ResetToDefault();
}

// The controller is shared with the source, but the copy has its own children, so the tracks have
// to be bound again. OnEnable sets parameters and playback to their defaults.
void Animator::OnCopied(const Component& source, const CloneMap& map) {
    Behaviour::OnCopied(source, map);
    const auto& src = static_cast<const Animator&>(source);
    controller_ = src.controller_;
    loadTried_ = src.loadTried_;
    bound_ = false;
}

// Enabling starts over: parameters return to their defaults, the default state plays from zero and
// the child paths are looked up again.
void Animator::OnEnable() {
    AnimationSystem::Instance().Add(this);
    bound_ = false;
    ResetToDefault();
}

void Animator::OnDisable() {
    AnimationSystem::Instance().Remove(this);
}

void Animator::ResetToDefault() {
    const AnimatorController* c = controller();
    params_.clear();
    state_ = 0;
    if (c) {
        for (const AnimatorParameter& p : c->parameters) params_.push_back(p.defaultValue);
        state_ = c->defaultState;
    }
    time_ = 0.0f;
    // Makes the next step include events at time 0, which the open start of its range would
    // otherwise miss.
    fresh_ = true;
    next_ = -1;
    fadeElapsed_ = fadeDuration_ = 0.0f;
    // Queued entries point into the controller's clips, so they must not outlive a change of
    // controller.
    pending_.clear();
}

void Animator::Rebind() {
    if (!EnsureController()) return;
    bound_ = false;
    ResetToDefault();
    // SamplePose reads the slots, so they must exist first. New slots have nothing written yet, so
    // the whole pose goes out here without waiting for Advance.
    Bind();
    SamplePose();
}

// Jumps at once: a running fade is dropped, parameters stay, and the pose follows at the next
// Advance.
void Animator::Play(std::string_view stateName, float normalizedTime) {
    if (!EnsureController()) return;
    const int s = controller_->FindState(stateName);
    if (s < 0) {
        Log::Warningf("Animator on '{}': Play of unknown state '{}' ignored", gameObject()->name(),
                      stateName);
        return;
    }
    state_ = s;
    const float nt = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0f;
    // 0.25 in a two-second clip starts at 0.5 seconds; fresh_ is then false, and an event exactly
    // at 0.5 does not fire.
    time_ = nt * StateLength(s);
    fresh_ = time_ == 0.0f;
    next_ = -1;
}

// NaN and infinity keep the old speed; a negative value becomes 0, which stops the clocks.
void Animator::SetSpeed(float speed) {
    if (!std::isfinite(speed)) {
        Log::Warningf("Animator on '{}': speed {} refused", gameObject()->name(), speed);
        return;
    }
    speed_ = std::max(0.0f, speed);
}

// --- parameters --------------------------------------------------------------------------

int Animator::Parameter(std::string_view name, AnimatorParameterType type, const char* call) const {
    if (!EnsureController()) return -1;
    const int p = controller_->FindParameter(name);
    if (p < 0) {
        Log::Warningf("Animator on '{}': {} of unknown parameter '{}' ignored",
                      gameObject()->name(), call, name);
        return -1;
    }
    if (controller_->parameters[static_cast<size_t>(p)].type != type) {
        Log::Warningf("Animator on '{}': {} on parameter '{}' of another kind ignored",
                      gameObject()->name(), call, name);
        return -1;
    }
    // A copied animator can have its controller before OnEnable fills params_; indexing in between
    // would run past the end.
    if (params_.size() != controller_->parameters.size()) return -1;
    return p;
}

void Animator::SetBool(std::string_view name, bool value) {
    const int p = Parameter(name, AnimatorParameterType::Bool, "SetBool");
    if (p >= 0) params_[static_cast<size_t>(p)] = value ? 1.0 : 0.0;
}

void Animator::SetInteger(std::string_view name, int value) {
    const int p = Parameter(name, AnimatorParameterType::Int, "SetInteger");
    if (p >= 0) params_[static_cast<size_t>(p)] = value;
}

void Animator::SetFloat(std::string_view name, float value) {
    const int p = Parameter(name, AnimatorParameterType::Float, "SetFloat");
    if (p < 0) return;
    if (!std::isfinite(value)) {
        Log::Warningf("Animator on '{}': SetFloat '{}' to {} refused", gameObject()->name(), name,
                      value);
        return;
    }
    params_[static_cast<size_t>(p)] = value;
}

// Stays set until a transition that tests it starts, ResetTrigger is called or the animator is
// reset, so a trigger raised during a fade waits for the fade to end.
void Animator::SetTrigger(std::string_view name) {
    const int p = Parameter(name, AnimatorParameterType::Trigger, "SetTrigger");
    if (p >= 0) params_[static_cast<size_t>(p)] = 1.0;
}

void Animator::ResetTrigger(std::string_view name) {
    const int p = Parameter(name, AnimatorParameterType::Trigger, "ResetTrigger");
    if (p >= 0) params_[static_cast<size_t>(p)] = 0.0;
}

bool Animator::GetBool(std::string_view name) const {
    if (!EnsureController()) return false;
    // A trigger reads as a bool: set until a transition uses it.
    const int p = controller_->FindParameter(name);
    const bool flag =
        p >= 0 &&
        (controller_->parameters[static_cast<size_t>(p)].type == AnimatorParameterType::Trigger ||
         controller_->parameters[static_cast<size_t>(p)].type == AnimatorParameterType::Bool);
    if (!flag || params_.size() != controller_->parameters.size()) {
        Parameter(name, AnimatorParameterType::Bool, "GetBool");  // logs what is wrong
        return false;
    }
    return params_[static_cast<size_t>(p)] != 0.0;
}

int Animator::GetInteger(std::string_view name) const {
    const int p = Parameter(name, AnimatorParameterType::Int, "GetInteger");
    return p >= 0 ? static_cast<int>(params_[static_cast<size_t>(p)]) : 0;
}

float Animator::GetFloat(std::string_view name) const {
    const int p = Parameter(name, AnimatorParameterType::Float, "GetFloat");
    return p >= 0 ? static_cast<float>(params_[static_cast<size_t>(p)]) : 0.0f;
}

bool Animator::HasParameter(std::string_view name) const {
    const AnimatorController* c = controller();
    return c && c->FindParameter(name) >= 0;
}

// --- what plays --------------------------------------------------------------------------

std::string_view Animator::currentStateName() const {
    // During a fade this is still the outgoing state, as state_ changes only when the fade
    // completes.
    const AnimatorController* c = controller();
    if (!c || state_ < 0 || state_ >= static_cast<int>(c->states.size())) return {};
    return c->states[static_cast<size_t>(state_)].name;
}

float Animator::StateLength(int state) const {
    const AnimatorState& s = controller_->states[static_cast<size_t>(state)];
    if (s.clip < 0) return kEmptyStateLength;
    return std::max(controller_->clips[static_cast<size_t>(s.clip)]->length, kMinClipLength);
}

// State speed times its parameter, if it has one: 2 with a parameter at 0.5 plays at 1. A negative
// or non-finite product gives 0, so a state holds still and never runs backwards.
float Animator::StateRate(int state) const {
    const AnimatorState& s = controller_->states[static_cast<size_t>(state)];
    float rate = s.speed;
    if (s.speedParameter >= 0 && static_cast<size_t>(s.speedParameter) < params_.size())
        rate *= static_cast<float>(params_[static_cast<size_t>(s.speedParameter)]);
    return std::isfinite(rate) ? std::max(0.0f, rate) : 0.0f;
}

// Counts passes, so it goes beyond 1: 5 seconds into a two-second clip is 2.5. States that do not
// loop pass 1 too, since their clock is not stopped at the end.
float Animator::normalizedTime() const {
    if (!controller()) return 0.0f;
    return time_ / StateLength(state_);
}

int Animator::clipCount() const {
    const AnimatorController* c = controller();
    return c ? static_cast<int>(c->clips.size()) : 0;
}

const AnimationClip* Animator::GetClip(int index) const {
    const AnimatorController* c = controller();
    if (!c || index < 0 || index >= static_cast<int>(c->clips.size())) return nullptr;
    return c->clips[static_cast<size_t>(index)].get();
}

float Animator::ClipLength(std::string_view clipName) const {
    const AnimatorController* c = controller();
    return c ? c->ClipLength(clipName) : 0.0f;
}

// --- the step ----------------------------------------------------------------------------

void Animator::Bind() {
    bound_ = true;
    slots_.clear();
    bindings_.clear();
    clipBindingStart_.clear();
    Transform* root = transform();
    for (const auto& clip : controller_->clips) {
        // bindings_ is flat, clip after clip: with 3 and 2 tracks the starts are 0 and 3, and the
        // second clip's second track is at 3 + 1 = 4.
        clipBindingStart_.push_back(static_cast<int>(bindings_.size()));
        for (const AnimationTrack& track : clip->tracks) {
            Transform* target = track.path.empty() ? root : root->Find(track.path);
            if (!target) {
                Log::Warningf(
                    "Animator on '{}': clip '{}' animates '{}', which is not a child; "
                    "that track is skipped",
                    gameObject()->name(), clip->name, track.path);
                // Keeps one entry per track; without it the tracks that follow would read their
                // neighbours' slots.
                bindings_.push_back(-1);
                continue;
            }
            int slot = -1;
            // Tracks of different clips that drive the same property of the same transform share a
            // slot, which is where SamplePose finds both sides of a fade.
            for (size_t i = 0; i < slots_.size(); ++i)
                if (slots_[i].target.Get() == target && slots_[i].property == track.property)
                    slot = static_cast<int>(i);
            if (slot < 0) {
                Slot s;
                s.target = target;
                s.property = track.property;
                slots_.push_back(s);
                slot = static_cast<int>(slots_.size() - 1);
            }
            bindings_.push_back(slot);
        }
    }
}

// All conditions must hold, so a transition without conditions passes.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const double v = params_[static_cast<size_t>(c.parameter)];
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = v != 0.0;
                break;
            case ConditionMode::IfNot:
                ok = v == 0.0;
                break;
            case ConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case ConditionMode::Less:
                ok = v < c.threshold;
                break;
            case ConditionMode::Equals:
                // Equality uses whole numbers: a threshold of 2.7 tests for 2, and a float
                // parameter at 2.5 equals no threshold.
                ok = v == static_cast<double>(std::trunc(c.threshold));
                break;
            case ConditionMode::NotEqual:
                ok = v != static_cast<double>(std::trunc(c.threshold));
                break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::ExitReached(const AnimatorTransition& t, float prevNorm, float nowNorm) const {
    if (!t.hasExitTime) return true;
    const bool loop = controller_->states[static_cast<size_t>(state_)].loop;
    if (loop && t.exitTime < 1.0f) {
        // Checked in every loop: from the exit point to the end of each pass.
        if (std::floor(nowNorm - t.exitTime) > std::floor(prevNorm - t.exitTime)) return true;
        // The test above catches the crossing even in a step from 0.7 to 1.1 over 0.75:
        // floor(0.35) = 0 exceeds floor(-0.05) = -1. This one serves conditions that turn true
        // later in the pass: 1.9 qualifies, 1.2 does not.
        return nowNorm >= t.exitTime && nowNorm - std::floor(nowNorm) >= t.exitTime;
    }
    return nowNorm >= t.exitTime;
}

// At most one transition starts per call. Those from any state come before the state's own, and
// within each list the first that qualifies wins.
bool Animator::TryTransitions(float prevNorm, float nowNorm) {
    const AnimatorController& c = *controller_;
    for (int index : c.anyStateTransitions) {
        const AnimatorTransition& t = c.transitions[static_cast<size_t>(index)];
        // Without this a condition that stays true would restart its own target state on every
        // step.
        if (t.to == state_ && !t.canTransitionToSelf) continue;
        if (ConditionsHold(t) && ExitReached(t, prevNorm, nowNorm)) {
            StartTransition(index);
            return true;
        }
    }
    for (int index : c.states[static_cast<size_t>(state_)].transitions) {
        const AnimatorTransition& t = c.transitions[static_cast<size_t>(index)];
        if (ConditionsHold(t) && ExitReached(t, prevNorm, nowNorm)) {
            StartTransition(index);
            return true;
        }
    }
    return false;
}

void Animator::StartTransition(int index) {
    const AnimatorTransition& t = controller_->transitions[static_cast<size_t>(index)];
    // Only triggers tested by this transition are used up; bools and numbers stay, so conditions
    // on them can hold again next frame.
    for (const AnimatorCondition& c : t.conditions)
        if (controller_->parameters[static_cast<size_t>(c.parameter)].type ==
            AnimatorParameterType::Trigger)
            params_[static_cast<size_t>(c.parameter)] = 0.0;
    // No fade: the switch happens now and the new state starts at 0, without the part of the step
    // left over.
    if (t.duration <= 0.0f) {
        state_ = t.to;
        time_ = 0.0f;
        fresh_ = true;
        next_ = -1;
        // Events at the new state's very start belong to this frame.
        CollectEvents(state_, 0.0f, 0.0f, true);
        fresh_ = false;
        return;
    }
    // state_ stays the outgoing state while the fade runs; Advance moves both clocks and puts
    // next_ in its place at the end.
    next_ = t.to;
    nextTime_ = 0.0f;
    nextFresh_ = true;
    fadeElapsed_ = 0.0f;
    fadeDuration_ = t.duration;
    CollectEvents(next_, 0.0f, 0.0f, true);
    // The start events have just been collected; leaving this true would fire them again in the
    // next step.
    nextFresh_ = false;
}

// Queues pointers to the events passed between two clock values. The range excludes from and
// includes to, so an event on the border of two steps fires once; includeStart adds from itself
// when a state begins.
void Animator::CollectEvents(int state, float from, float to, bool includeStart) {
    const AnimatorState& s = controller_->states[static_cast<size_t>(state)];
    if (s.clip < 0) return;
    const AnimationClip& clip = *controller_->clips[static_cast<size_t>(s.clip)];
    if (clip.events.empty()) return;
    const float length = std::max(clip.length, kMinClipLength);
    auto passed = [&](float at) { return (at > from || (includeStart && at >= from)) && at <= to; };
    if (!s.loop) {
        // With length 1, a step from 0.9 to 1.2 becomes 0.9 to 1, so an event at the very end
        // fires; later steps become 1 to 1 and pass nothing.
        from = std::min(from, length);
        to = std::min(to, length);
        for (const AnimationEvent& e : clip.events)
            if (passed(e.time)) pending_.push_back({&e});
        return;
    }
    // Loop by loop, so that one long step fires every pass's events in order.
    const int first = static_cast<int>(std::floor(from / length));
    const int last = std::min(static_cast<int>(std::floor(to / length)), first + kMaxLoopsPerStep);
    // With length 2 and an event at 0.5, a step from 1.5 to 4.6 visits passes 0 to 2 and fires at
    // 2.5 and 4.5. Passes beyond the limit lose their events.
    for (int k = first; k <= last; ++k)
        for (const AnimationEvent& e : clip.events)
            if (passed(static_cast<float>(k) * length + e.time)) pending_.push_back({&e});
}

void Animator::SampleState(int state, float time, bool intoB) {
    const AnimatorState& s = controller_->states[static_cast<size_t>(state)];
    // An empty state fills no slot, so it leaves the objects as they are.
    if (s.clip < 0) return;
    const AnimationClip& clip = *controller_->clips[static_cast<size_t>(s.clip)];
    const float length = std::max(clip.length, kMinClipLength);
    // A looping clock wraps, 5 seconds in a two-second clip giving 1; otherwise the clip's end is
    // held.
    const float t = s.loop ? std::fmod(time, length) : std::min(time, clip.length);
    const int start = clipBindingStart_[static_cast<size_t>(s.clip)];
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        const int slot = bindings_[static_cast<size_t>(start) + i];
        if (slot < 0) continue;
        Slot& sl = slots_[static_cast<size_t>(slot)];
        const Vector3 v = clip.tracks[i].Sample(t);
        if (intoB) {
            sl.b = v;
            sl.hasB = true;
        } else {
            sl.a = v;
            sl.hasA = true;
        }
    }
}

void Animator::SamplePose() {
    // Slots serve every clip, so values left by an earlier state must not count as this frame's.
    for (Slot& s : slots_) s.hasA = s.hasB = false;
    SampleState(state_, time_, false);
    float w = 0.0f;
    if (next_ >= 0) {
        SampleState(next_, nextTime_, true);
        w = fadeDuration_ > 0.0f ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f) : 1.0f;
    }
    for (Slot& s : slots_) {
        // A property that neither state animates keeps its last value; it does not go back to
        // where it began.
        if (!s.hasA && !s.hasB) continue;
        Transform* tr = s.target.Get();
        if (!tr) continue;
        Vector3 v;
        // A property driven by one side only takes that value in full, unblended. Visibility
        // cannot be mixed, so the incoming state decides from the first frame of the fade.
        if (s.hasA && s.hasB)
            v = s.property == TrackProperty::Active ? s.b : glm::mix(s.a, s.b, w);
        else
            v = s.hasB ? s.b : s.a;
        // Compared with the last value written here, not with the transform: a change by other
        // code stays until the animated value itself changes.
        if (s.hasWritten && v == s.written) continue;
        s.written = v;
        s.hasWritten = true;
        switch (s.property) {
            case TrackProperty::Position:
                tr->SetLocalPosition(v);
                break;
            case TrackProperty::Rotation:
                tr->SetLocalEulerAngles(v);
                break;
            case TrackProperty::Scale:
                tr->SetLocalScale(v);
                break;
            case TrackProperty::Active: {
                GameObject* go = tr->gameObject();
                const bool show = v.x != 0.0f;
                if (go->activeSelf() != show) go->SetActive(show);
                break;
            }
        }
    }
}

void Animator::DeliverEvents() {
    if (pending_.empty()) return;
    GameObject* go = gameObject();
    if (receiversSeenComponents_ != go->componentCount()) {
        receiversSeenComponents_ = go->componentCount();
        receivers_.clear();
        receiverHandles_.clear();
        for (int i = 0; i < go->componentCount(); ++i) {
            Component* c = go->GetComponentAt(i);
            if (auto* r = dynamic_cast<IAnimationEventReceiver*>(c)) {
                receivers_.push_back(r);
                receiverHandles_.push_back(c->handle());
            }
        }
    }
    // Receivers may change this animator or destroy things: keep the clips alive and check
    // that this animator still exists after every call.
    const std::shared_ptr<const AnimatorController> keep = controller_;
    const ObjectHandle self = handle();
    const size_t count = pending_.size();
    const size_t receivers = receivers_.size();
    // A receiver can empty pending_ by resetting this animator, hence the size test each round;
    // the event in hand stays valid through keep.
    for (size_t i = 0; i < count && i < pending_.size(); ++i) {
        const AnimationEvent* e = pending_[i].event;
        for (size_t r = 0; r < receivers && r < receivers_.size(); ++r) {
            if (!Object::IsAlive(receiverHandles_[r])) continue;
            receivers_[r]->OnAnimationEvent(e->name);
            // Once this object is gone no member may be touched, not even to clear the queue.
            if (!Object::IsAlive(self)) return;
        }
    }
    pending_.clear();
}

void Animator::Advance(float dt) {
    if (!controller()) return;
    if (!bound_) Bind();
    // The speed field may come from a template unchecked: negative or NaN plays nothing.
    const float rate = std::isfinite(speed_) && speed_ > 0.0f ? speed_ : 0.0f;
    // A step of 0 still runs the rest, so transitions that need no exit time start even at speed
    // 0.
    const float step = std::isfinite(dt) && dt > 0.0f ? dt * rate : 0.0f;
    pending_.clear();

    const float length = StateLength(state_);
    const float prev = time_;
    time_ += step * StateRate(state_);
    CollectEvents(state_, prev, time_, fresh_);
    fresh_ = false;

    // While a fade runs no transition is tried, so another transition cannot interrupt it, though
    // Play can. Fade time follows the animator's speed but not the rates of the two states.
    if (next_ >= 0) {
        const float nprev = nextTime_;
        nextTime_ += step * StateRate(next_);
        CollectEvents(next_, nprev, nextTime_, nextFresh_);
        nextFresh_ = false;
        fadeElapsed_ += step;
        if (fadeElapsed_ >= fadeDuration_) {
            state_ = next_;
            time_ = nextTime_;
            next_ = -1;
        }
    } else {
        TryTransitions(prev / length, time_ / length);
    }
    // A looping state played for hours would lose precision in its clock; whole loops taken
    // off keep the pose, the events and the phase of the loop.
    const float stateLength = StateLength(state_);
    if (controller_->states[static_cast<size_t>(state_)].loop &&
        time_ >= kRebaseLoops * stateLength)
        time_ -= kRebaseLoops * stateLength;
    SamplePose();
    // Comes last because a receiver may destroy this animator.
    DeliverEvents();
}

}  // namespace eng
