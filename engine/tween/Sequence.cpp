/*
 * Lays out a sequence's timeline by turning each call into an entry with a start time, kept sorted
 * out later when playing begins. Tweens go through TweenManager::AddToSequence, while callbacks
 * push their entry here. Appending means starting at the record's current duration, so whatever is
 * placed must also extend that duration.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/tween/TweenManager.h"

namespace eng {

namespace {
float SafeTime(float s) {
    return std::isfinite(s) && s > 0.0f ? s : 0.0f;
}
}  // namespace

Sequence& Sequence::Append(Tween tween) {
    if (TweenRecord* s = Record()) manager_->AddToSequence(handle_, s->duration, tween, false);
    return *this;
}

// Takes the start of the tween placed last, whether by Append, Join or Insert. Intervals and
// callbacks leave that start alone: after a tween at 0 and an interval, Join still starts at 0.
Sequence& Sequence::Join(Tween tween) {
    if (Record())
        manager_->AddToSequence(handle_, manager_->sequences_[Record()->store].lastStart, tween,
                                true);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
    if (Record()) manager_->AddToSequence(handle_, SafeTime(atSeconds), tween, false);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    TweenRecord* s = Record();
    if (!s) return *this;
    if (s->started) {
        Log::Warning("Sequence: a sequence that has started cannot be changed");
        return *this;
    }
    s->duration += SafeTime(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(Delegate<void()> callback) {
    if (TweenRecord* s = Record()) InsertCallback(s->duration, callback);
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, Delegate<void()> callback) {
    TweenRecord* s = Record();
    if (!s) return *this;
    if (s->started) {
        Log::Warning("Sequence: a sequence that has started cannot be changed");
        return *this;
    }
    TweenManager::SequenceEntry entry;
    entry.start = SafeTime(atSeconds);
    entry.callback = callback;
    manager_->sequences_[s->store].entries.push_back(entry);
    // A callback past the end stretches the timeline to reach it.
    s->duration = std::max(s->duration, entry.start);
    return *this;
}

}  // namespace eng
