#include "framework/TimeDelayCtrl.h"

#include <utility>

#include "engine/core/Time.h"

void TimeDelayCtrl::AddDelay(float time, DelayAction action) {
    GetDelay().SetData(time, std::move(action));
}

TimeDelayProxy& TimeDelayCtrl::GetDelay() {
    for (auto& p : delayList) {
        if (p->IsIdle()) return *p;
    }
    delayList.push_back(std::make_unique<TimeDelayProxy>());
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
