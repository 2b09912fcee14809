#pragma once
// One one-shot timer record of the timer list: counts game time up to maxTime, then runs its
// action once and becomes idle. Idle records (no action) are reused by the next timer, so the
// list only grows to the largest number of timers running at one time.
#include <cstddef>

#include "framework/DelayAction.h"

class TimeDelayProxy {
public:
    float curTime = 0.0f;  // seconds counted so far
    float maxTime = 0.0f;  // seconds until the action runs

    // Arms the record: the counter starts at 0 and `_action` runs once `_time` seconds of game
    // time have been counted. An empty action leaves the record idle.
    void SetData(float _time, DelayAction _action);

    // One frame's step of `deltaTime` seconds. When the count reaches maxTime the action runs;
    // the record turns idle only after it returned, so an action that arms a new timer never
    // gets its own record back, and the action may stop or re-arm other records freely.
    void m_Update(float deltaTime);

    // Makes the record idle without running the action.
    void Stop();

    // No action set and not currently running one: the record may be reused.
    bool IsIdle() const { return !action && !firing_; }

    DelayAction action;  // none means idle

private:
    friend class TimeDelayCtrl;
    // Tells the owning list that this record turned idle, so its search for the first idle
    // record can start here (a lower bound it keeps; null for a record outside a list).
    void NoteIdle() {
        if (idleHint_ && index_ < *idleHint_) *idleHint_ = index_;
    }

    bool firing_ = false;
    size_t* idleHint_ = nullptr;
    size_t index_ = 0;  // position in the owning list
};
