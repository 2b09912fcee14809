/*
 * Resolves the handle to its pooled record on each call, then reads or changes that record. On an
 * inactive handle the setters do nothing and the getters give zero, false or the origin. Once a
 * tween is part of a sequence, killing it and changing its delay or loops are refused, because the
 * sequence has already been laid out around it.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/tween/TweenManager.h"

namespace eng {

TweenRecord* Tween::Record() const {
    return manager_ ? manager_->Get(handle_) : nullptr;
}

bool Tween::IsActive() const {
    return Record() != nullptr;
}

void Tween::Kill(bool complete) {
    TweenRecord* r = Record();
    if (!r) return;
    if (r->nested()) {
        Log::Warning(
            "Tween: a tween inside a sequence is not killed on its own; kill the sequence");
        return;
    }
    manager_->KillRecord(handle_, complete);
}

Tween& Tween::Pause() {
    if (TweenRecord* r = Record()) r->paused = true;
    return *this;
}

Tween& Tween::Play() {
    if (TweenRecord* r = Record()) r->paused = false;
    return *this;
}

// Reads the pause flag alone, so a tween still waiting out its delay counts as playing.
bool Tween::isPlaying() const {
    const TweenRecord* r = Record();
    return r && !r->paused;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenRecord* r = Record())
        r->ease =
            static_cast<uint8_t>(ease) < static_cast<uint8_t>(Ease::Count) ? ease : Ease::Linear;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenRecord* r = Record()) {
        // AddToSequence adds the delay to the sequence's duration once, when the tween is placed.
        // A later change would move the part without moving the end of the timeline.
        if (r->nested()) {
            Log::Warning("Tween: set the delay before placing the tween in a sequence");
            return *this;
        }
        r->delay = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    TweenRecord* r = Record();
    if (!r) return *this;
    if (r->nested()) {
        Log::Warning("Tween: set the loops before placing the tween in a sequence");
        return *this;
    }
    // ApplySequence plays entries forwards and fires callbacks as time passes them, so only
    // restarting is accepted.
    if (r->kind == TweenKind::Sequence && type == LoopType::Yoyo) {
        Log::Warning("Tween: a sequence loops by restarting; yoyo is not available for it");
        type = LoopType::Restart;
    }
    r->loops = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
    r->loopType = type;
    return *this;
}

Tween& Tween::SetTimeScale(float scale) {
    TweenRecord* r = Record();
    if (!r) return *this;
    if (!std::isfinite(scale) || scale < 0.0f) {
        Log::Warningf("Tween: time scale {} refused; it stays {}", scale, r->timeScale);
        return *this;
    }
    r->timeScale = scale;
    return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
    if (TweenRecord* r = Record()) r->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetLink(const Object* target) {
    if (TweenRecord* r = Record()) {
        // The flag is kept beside the handle so that a null target removes the link, while a link
        // whose object has died still stops the tween. The target index has to be refreshed here
        // or KillTweensOf would search by the old link.
        r->linked = target != nullptr;
        r->link = target ? target->handle() : ObjectHandle{};
        manager_->IndexTargets(handle_);
    }
    return *this;
}

Tween& Tween::OnComplete(Delegate<void()> callback) {
    if (TweenRecord* r = Record()) r->onComplete = callback;
    return *this;
}

Tween& Tween::OnUpdate(Delegate<void()> callback) {
    if (TweenRecord* r = Record()) r->onUpdate = callback;
    return *this;
}

Tween& Tween::SetLookAhead(float fraction) {
    TweenRecord* r = Record();
    if (!r) return *this;
    if (r->kind != TweenKind::Path && r->kind != TweenKind::LocalPath) {
        Log::Warning("Tween: look-ahead applies to path tweens only");
        return *this;
    }
    r->lookAhead = std::isfinite(fraction) ? std::clamp(fraction, 0.0f, 1.0f) : 0.0f;
    return *this;
}

float Tween::duration() const {
    const TweenRecord* r = Record();
    return r ? r->duration : 0.0f;
}

float Tween::delay() const {
    const TweenRecord* r = Record();
    return r ? r->delay : 0.0f;
}

float Tween::timeScale() const {
    const TweenRecord* r = Record();
    return r ? r->timeScale : 0.0f;
}

int Tween::loops() const {
    const TweenRecord* r = Record();
    return r ? r->loops : 0;
}

// Gives the time fraction before easing or yoyo mirroring. With a duration of 2 and a position of
// 5, q is 2.5 and the result 0.5. The end of the last loop is tested first, because q is a whole
// number there and its fraction would read 0 instead of 1.
float Tween::ElapsedFraction() const {
    const TweenRecord* r = Record();
    if (!r || !r->started) return 0.0f;
    if (r->duration <= 0.0f) return 1.0f;
    if (r->loops > 0 && r->position >= r->playLength()) return 1.0f;
    const float q = r->position / r->duration;
    return std::clamp(q - std::floor(q), 0.0f, 1.0f);
}

Vector3 Tween::PathPoint(float fraction) const {
    const TweenRecord* r = Record();
    // The kind is tested before `store` is used, because a sequence's `store` indexes a different
    // container.
    if (!r || (r->kind != TweenKind::Path && r->kind != TweenKind::LocalPath)) return Vector3(0.0f);
    return manager_->paths_[r->store].path.PointAt(fraction);
}

float Tween::PathLength() const {
    const TweenRecord* r = Record();
    if (!r || (r->kind != TweenKind::Path && r->kind != TweenKind::LocalPath)) return 0.0f;
    return manager_->paths_[r->store].path.length();
}

}  // namespace eng
