#pragma once
// A tween made of other tweens, intervals and callbacks laid out on one timeline: "scale to
// 1.1 in 0.25 s, then to 1 in 0.1 s" is
//     tweens.NewSequence().Append(tweens.Scale(tr, 1.1f, 0.25f)).Append(tweens.Scale(tr, 1, 0.1f));
// A tween placed in a sequence belongs to it from then on: it is played by the sequence,
// reads its start values when the sequence reaches it, and is killed with it. Only tweens
// that have not started and are in no other sequence can be placed; a sequence cannot be
// changed once it has started (both refused with a log line). Callbacks run once per loop,
// in timeline order, also when one frame jumps over several of them.
#include "engine/tween/Tween.h"

namespace eng {

class Sequence : public Tween {
public:
    Sequence() = default;

    // After everything placed so far.
    Sequence& Append(Tween tween);
    // At the same start time as the tween placed last.
    Sequence& Join(Tween tween);
    // At `atSeconds` from the sequence's start (negative counts as 0).
    Sequence& Insert(float atSeconds, Tween tween);
    // A pause after everything placed so far.
    Sequence& AppendInterval(float seconds);
    // A call after everything placed so far, or at `atSeconds`.
    Sequence& AppendCallback(Delegate<void()> callback);
    Sequence& InsertCallback(float atSeconds, Delegate<void()> callback);

private:
    friend class TweenManager;
    Sequence(TweenManager* manager, SlotHandle handle) : Tween(manager, handle) {}
};

}  // namespace eng
