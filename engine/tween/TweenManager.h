#pragma once
// Makes, pools and advances tweens. Tweens change transforms (world or local position,
// uniform or per-axis scale, rotation the shortest way), float values through a getter and
// a setter (canvas-group alpha, a camera's field of view, anything else), move objects
// along paths at constant speed, wait (DelayedCall), or play a sequence of those.
//
// Update(dt, unscaledDt) advances every tween once (the app calls it in its tween phase with
// the frame's scaled and unscaled delta times). In one update, tweens advance in creation
// order; tweens made during an update (by a completion, say) first advance in the next one,
// and tweens killed during it are skipped. A tween whose target is destroyed (its transform,
// the object of its setter, or a linked object) stops without running any callback.
//
// Storage: tween records live in one generation-checked slot pool (handles to ended tweens
// never reach the next tween of their slot); paths and sequence timelines are pooled beside
// it. The pool is sized up front (TweenSettings::capacity); past that it grows, which
// allocates and moves the records, so the manager looks a record up again after anything
// that may have made a tween (a callback, a setter). Tweens are also filed by target, so
// KillTweensOf costs what that target has, not what all targets have. After warm-up nothing
// allocates.
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "engine/core/SlotPool.h"
#include "engine/platform/FrameSystem.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPath.h"
#include "engine/tween/TweenRecord.h"
#include "engine/tween/TweenSettings.h"
#include "engine/tween/TweenTargetIndex.h"

namespace eng {

class Transform;
class CanvasGroup;
class Camera;

class TweenManager : public FrameSystem {
public:
    // Room for `capacity` tweens is made up front; more are added on demand (logged).
    explicit TweenManager(int capacity = TweenSettings{}.capacity);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The process-wide manager the game's tweens use (advanced by the app's tween phase).
    static TweenManager& Instance();

    // Makes room for settings.capacity tweens (never shrinks) and logs growth past it from
    // then on. InstallEngineSystems applies its options' settings to Instance().
    void Configure(const TweenSettings& settings);
    // Tweens the pool holds without growing.
    int capacity() const { return capacity_; }

    // --- making tweens; a null target or an unbound setter gives an inactive handle (logged).
    // Durations are seconds of tween time; negative or non-finite durations count as 0 (a
    // zero-length tween jumps to its end on its first update).
    Tween Move(Transform* target, const Vector3& to, float duration);
    Tween LocalMove(Transform* target, const Vector3& to, float duration);
    Tween Scale(Transform* target, const Vector3& to, float duration);
    Tween Scale(Transform* target, float to, float duration) {
        return Scale(target, Vector3(to), duration);
    }
    // To a rotation given as Euler angles in degrees (world or local), the shortest way.
    Tween Rotate(Transform* target, const Vector3& eulerDegrees, float duration);
    Tween LocalRotate(Transform* target, const Vector3& eulerDegrees, float duration);
    Tween Rotate(Transform* target, const Quaternion& to, float duration);
    // A float from getter() (read when the tween starts) to `to`, written through `setter`.
    // An unbound getter starts from 0.
    Tween Float(Delegate<float()> getter, Delegate<void(float)> setter, float to, float duration);
    // From a given start value, with no getter.
    Tween FloatFromTo(Delegate<void(float)> setter, float from, float to, float duration);
    // A float member `field` of `owner` (read when the tween starts); stops when `owner` is
    // destroyed. `field` must live inside `owner`.
    Tween FloatField(Object* owner, float* field, float to, float duration);
    // A canvas group's alpha (window fades).
    Tween Fade(CanvasGroup* group, float to, float duration);
    // A camera's vertical field of view in degrees (zoom steps).
    Tween FieldOfView(Camera* camera, float to, float duration);
    // Through `waypoints` (world or local), starting from the object's position when the tween
    // starts, at constant speed along the path. `resolution`: arc-length samples per curved
    // segment.
    Tween Path(Transform* target, std::span<const Vector3> waypoints, float duration,
               PathType type = PathType::Linear, int resolution = 10);
    Tween LocalPath(Transform* target, std::span<const Vector3> waypoints, float duration,
                    PathType type = PathType::Linear, int resolution = 10);
    // Calls `callback` after `seconds` of tween time (completion of an empty tween).
    Tween DelayedCall(float seconds, Delegate<void()> callback);
    Sequence NewSequence();

    // --- running
    void Update(float deltaTime, float unscaledDeltaTime);
    // In the app's tween phase: Update with Time's delta times. Add it with
    //     app.AddSystem(FramePhase::Tweens, &TweenManager::Instance());
    void RunPhase(FramePhase phase) override;
    // Kills every top-level tween whose transform, setter object or link is `target` (its
    // Transform and its GameObject count as the same target), in the order they were made;
    // tweens made by completions during the call are not killed. Returns how many.
    int KillTweensOf(const Object* target, bool complete = false);
    void KillAll(bool complete = false);
    // Tweens not nested in a sequence that are alive.
    int activeCount() const;
    // Ease given to new tweens (OutQuad unless changed); sequences start Linear.
    void SetDefaultEase(Ease ease) { defaultEase_ = ease; }
    Ease defaultEase() const { return defaultEase_; }

private:
    friend class Tween;
    friend class Sequence;

    struct SequenceEntry {
        float start = 0.0f;
        SlotHandle tween = kNoSlot;  // nested tween, or none for a callback
        bool fired = false;
        Delegate<void()> callback;
    };
    struct SequenceData {
        std::vector<SequenceEntry> entries;
        float lastStart = 0.0f;
    };
    struct PathData {
        std::vector<Vector3> waypoints;
        PathType type = PathType::Linear;
        int resolution = 10;
        TweenPath path;
    };
    // A tween picked by KillTweensOf, ordered by creation before it is killed.
    struct KillCandidate {
        uint64_t serial;
        SlotHandle tween;
    };
    // TweenTargetIndex places of a record.
    enum TargetPlace : int { kTransformPlace, kSetterPlace, kLinkPlace };

    TweenRecord* Get(SlotHandle h) { return pool_.Get(h); }
    // A new record of `kind`; none (logged) when the pool has no slot left.
    SlotHandle Allocate(TweenKind kind);
    // A new tween of `kind` on `target` lasting `duration`; none (logged) for a null target.
    Tween MakeTransformTween(TweenKind kind, Transform* target, float duration, const char* what);
    Tween Handle(SlotHandle h) { return Tween(h != kNoSlot ? this : nullptr, h); }
    uint32_t AllocateStore(bool sequence);
    void GrowStores(size_t sequences, size_t paths);
    void Free(SlotHandle h);
    // Files a top-level tween under its transform's object, its setter's object and its
    // linked object (again after a change); a nested tween is filed under nothing.
    void IndexTargets(SlotHandle h);

    bool TargetAlive(const TweenRecord& r) const;
    // Reads the start values. Returns false when a getter run on the way killed the tween.
    bool Startup(SlotHandle h);
    // Puts the tween at `t` seconds after its delay (clamped to its play length).
    // Returns false when a callback run on the way killed it.
    bool Apply(SlotHandle h, float t);
    bool ApplySequence(SlotHandle h, float time, int loop);
    void Step(SlotHandle h, float dt);
    void KillRecord(SlotHandle h, bool complete);
    bool AddToSequence(SlotHandle seq, float start, Tween tween, bool join);
    bool IsTargetOf(const TweenRecord& r, const Object* target) const;
    void GatherCandidates(const void* key);
    void Compact();

    SlotPool<TweenRecord> pool_;
    std::vector<SlotHandle> active_;  // top-level tweens in creation order, with dead ones
    TweenTargetIndex targets_;
    std::vector<KillCandidate> candidates_;  // a stack: KillTweensOf may nest via callbacks
    std::deque<SequenceData> sequences_;
    std::vector<uint32_t> freeSequences_;
    std::deque<PathData> paths_;
    std::vector<uint32_t> freePaths_;
    uint64_t made_ = 0;
    int capacity_ = 0;
    int liveTopLevel_ = 0;
    bool updating_ = false;
    Ease defaultEase_ = Ease::OutQuad;
};

// The game's short way to Instance(): eng::Tweens().Scale(...)
inline TweenManager& Tweens() {
    return TweenManager::Instance();
}

}  // namespace eng
