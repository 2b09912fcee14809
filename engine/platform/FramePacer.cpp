#include "engine/platform/FramePacer.h"

#include <cmath>

namespace eng {

FramePacer::FramePacer(double intervalSeconds) : interval_(kDefaultInterval) {
    SetInterval(intervalSeconds);
}

void FramePacer::SetInterval(double seconds) {
    if (!(seconds > 0.0) || !std::isfinite(seconds)) return;
    interval_ = seconds;
}

void FramePacer::Restart() {
    scheduled_ = false;
    hasLastPresent_ = false;
    probeFrames_ = fastFrames_ = 0;
}

double FramePacer::AfterFrame(double now, bool vsyncClaimed) {
    if (vsyncClaimed != vsyncWasClaimed_) {
        // Vsync switched: judge it afresh.
        vsyncWasClaimed_ = vsyncClaimed;
        vsyncRefuted_ = false;
        probeFrames_ = fastFrames_ = 0;
    }
    // Only a frame that vsync alone paced tells whether presenting waits (slower rates, the
    // idle one, are always paced here).
    const bool vsyncMayPace = vsyncClaimed && interval_ < 1.5 * kDefaultInterval;
    if (vsyncMayPace && trustsVsync_ && hasLastPresent_) {
        if (now - lastPresent_ < 0.75 * interval_) ++fastFrames_;
        if (++probeFrames_ == kProbeFrames) {
            vsyncRefuted_ = fastFrames_ * 2 > kProbeFrames;
            probeFrames_ = fastFrames_ = 0;
        }
    }
    lastPresent_ = now;
    hasLastPresent_ = true;

    trustsVsync_ = vsyncMayPace && !vsyncRefuted_;
    if (trustsVsync_ || !scheduled_) {
        // Presenting paces the loop (or there is no schedule yet): the schedule follows it.
        deadline_ = now;
        scheduled_ = true;
        if (trustsVsync_) return now;
    }
    deadline_ += interval_;
    if (now - deadline_ > interval_) deadline_ = now;  // more than a frame late: start afresh
    return deadline_;
}

}  // namespace eng
