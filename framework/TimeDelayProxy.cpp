#include "framework/TimeDelayProxy.h"

#include <utility>

void TimeDelayProxy::SetData(float _time, DelayAction _action) {
    curTime = 0.0f;
    maxTime = _time;
    action = std::move(_action);
}

void TimeDelayProxy::m_Update(float deltaTime) {
    if (!action) return;
    curTime += deltaTime;
    if (curTime < maxTime) return;
    // The callable runs from a local so that the action may stop this very record (which
    // destroys the stored action) without pulling its own captures from under it.
    firing_ = true;
    DelayAction run = std::move(action);
    run();
    firing_ = false;
    curTime = 0.0f;
    action.Reset();
    NoteIdle();
}

void TimeDelayProxy::Stop() {
    action.Reset();
    curTime = 0.0f;
    if (!firing_) NoteIdle();
}
