#include "framework/TimeDelayCtrl.h"

#include <utility>

#include "engine/core/Time.h"

void TimeDelayCtrl::AddDelay(float time, DelayAction action) {
    TimeDelayProxy& p = GetDelay();
    p.SetData(time, std::move(action));
    // Armed at once, so the next search may start after it.
    if (!p.IsIdle() && firstIdleHint_ == p.index_) firstIdleHint_ = p.index_ + 1;
}

TimeDelayProxy& TimeDelayCtrl::GetDelay() {
    // Every record before the hint is busy: records lower it as they turn idle.
    for (size_t i = firstIdleHint_; i < delayList.size(); ++i) {
        if (delayList[i]->IsIdle()) {
            firstIdleHint_ = i;
            return *delayList[i];
        }
    }
    auto p = std::make_unique<TimeDelayProxy>();
    p->idleHint_ = &firstIdleHint_;
    p->index_ = delayList.size();
    firstIdleHint_ = p->index_;
    delayList.push_back(std::move(p));
    return *delayList.back();
}

void TimeDelayCtrl::StopDelay(TimeDelayProxy& delay) {
    delay.Stop();
}

size_t TimeDelayCtrl::RunningCount() const {
    size_t n = 0;
    for (const auto& p : delayList) n += p->IsIdle() ? 0 : 1;
    return n;
}

void TimeDelayCtrl::Advance(float deltaTime) {
    // The length is read again before every step: records appended by an action during this
    // walk are stepped in this same walk (an action that arms a 0 s timer on a new record
    // therefore sees it run this frame; one that reuses an earlier idle record, next frame).
    for (size_t i = 0; i < delayList.size(); ++i) delayList[i]->m_Update(deltaTime);
}

void TimeDelayCtrl::Update() {
    Advance(eng::Time::deltaTime());
}
