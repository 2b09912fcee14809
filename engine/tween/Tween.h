#pragma once
// A handle to one running tween or sequence. Handles are small values, cheap to copy and
// safe to keep after the tween has ended: a handle names a pool slot and the slot's
// generation, which goes up whenever a tween in that slot ends, so a handle to a finished,
// killed or recycled tween reads inactive and its calls never reach the tween made next in
// its slot.
// The configuring calls return the handle so they chain:
//     tweener = tweens.Scale(tr, 1.1f, 0.25f).SetEase(Ease::Linear).OnComplete({this, &X::Done});
// A handle must not outlive the TweenManager that made it (TweenManager::Instance() lives for the
// whole process).
#include <cstdint>

#include "engine/core/Delegate.h"
#include "engine/core/Math.h"
#include "engine/core/SlotPool.h"
#include "engine/tween/Ease.h"

namespace eng {

class TweenManager;
struct TweenRecord;

// How a tween with several loops goes round: from the start again, or back and forth.
enum class LoopType : uint8_t { Restart, Yoyo };

class Tween {
public:
    Tween() = default;

    // Made and not yet finished or killed.
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }

    // Stops the tween where it is; its completion never runs. With `complete` the tween first
    // jumps to its end state (a sequence runs its remaining callbacks) and then runs its
    // completion once. Nothing happens on an inactive handle or on a tween nested in a
    // sequence (kill the sequence instead; logged).
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    // Holds or resumes the tween's clock (a paused tween still stops when its target dies).
    Tween& Pause();
    Tween& Play();
    bool isPlaying() const;

    // Setting up (each does nothing on an inactive handle).
    Tween& SetEase(Ease ease);
    // Seconds of the tween's own time before it starts; start values are read when it
    // starts, not when it is made. Negative counts as 0.
    Tween& SetDelay(float seconds);
    // `loops` plays in a row (-1: forever; 0 counts as 1).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Multiplies the time the tween receives; may change while it runs. Negative or
    // non-finite scales are refused (logged).
    Tween& SetTimeScale(float scale);
    // Runs on unscaled time (ignores the game's time scale, plays while it is 0).
    Tween& SetUnscaledTime(bool unscaled = true);
    // Stops the tween (without callbacks) once `target` is destroyed, in addition to its own
    // target (transform or setter object).
    Tween& SetLink(const Object* target);
    // Called once after the last update; not called when killed without completing.
    Tween& OnComplete(Delegate<void()> callback);
    // Called after every update that changed the target.
    Tween& OnUpdate(Delegate<void()> callback);
    // Path tweens: turns the object to face the point `fraction` (of the path's length)
    // ahead of it as it moves. 0 turns it off.
    Tween& SetLookAhead(float fraction);

    // Duration of one loop in seconds (a sequence: of its whole timeline).
    float duration() const;
    float delay() const;
    float timeScale() const;
    int loops() const;
    // Fraction (0..1) of the current loop's time that has elapsed, delay excluded; 0 when
    // inactive. For a linear path tween this is also the fraction of its length travelled.
    float ElapsedFraction() const;
    // Path tweens: the point at `fraction` (0..1, clamped) of the path's length, in the
    // tween's space; the path begins at the object's position when the tween started.
    // Other tweens and inactive handles give the origin.
    Vector3 PathPoint(float fraction) const;
    float PathLength() const;

    // The same tween (both inactive handles of the same slot count as equal too).
    friend bool operator==(const Tween& a, const Tween& b) {
        return a.manager_ == b.manager_ && a.handle_ == b.handle_;
    }

protected:
    friend class TweenManager;
    Tween(TweenManager* manager, SlotHandle handle) : manager_(manager), handle_(handle) {}
    TweenRecord* Record() const;

    TweenManager* manager_ = nullptr;
    SlotHandle handle_ = kNoSlot;
};

}  // namespace eng
