#pragma once
// The state of one pooled tween, owned by its TweenManager's slot pool. Only the manager and
// the handle classes read it; game code goes through Tween.
#include <cstdint>

#include "engine/core/Delegate.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SlotPool.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace eng {

enum class TweenKind : uint8_t {
    Position,
    LocalPosition,
    Scale,
    Rotation,
    LocalRotation,
    Float,
    FloatField,  // a float member of a live object (a camera's field of view)
    Path,
    LocalPath,
    Interval,  // no target: a delay with a completion (DelayedCall)
    Sequence,
};

struct TweenRecord {
    static constexpr uint32_t kNone = 0xFFFFFFFFu;

    uint64_t serial = 0;   // creation order (the manager's count of tweens made)
    bool started = false;  // start values read
    bool paused = false;
    bool unscaled = false;
    bool completeFired = false;  // nested: its completion has run this loop
    bool linked = false;
    TweenKind kind = TweenKind::Interval;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    int loops = 1;                // -1: forever
    int currentLoop = 0;          // sequences: the loop last played
    SlotHandle parent = kNoSlot;  // the owning sequence
    uint32_t store = kNone;       // path or sequence storage slot
    float duration = 0.0f;
    float delay = 0.0f;
    float elapsed = 0.0f;  // own time since made, delay included
    float timeScale = 1.0f;
    float lookAhead = 0.0f;
    float position = 0.0f;  // time after the delay last applied

    Ref<Transform> transform;
    ObjectHandle link;
    Vector3 from{0.0f}, to{0.0f};
    Quaternion qFrom{1, 0, 0, 0}, qTo{1, 0, 0, 0};
    float fFrom = 0.0f, fTo = 0.0f;
    float* field = nullptr;
    Delegate<float()> getter;
    Delegate<void(float)> setter;
    Delegate<void()> onComplete;
    Delegate<void()> onUpdate;

    bool nested() const { return parent != kNoSlot; }
    // Seconds of one play of all loops after the delay (a forever tween: one loop).
    float playLength() const { return duration * static_cast<float>(loops > 0 ? loops : 1); }
};

}  // namespace eng
