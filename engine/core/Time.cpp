/*
 * Keeps one shared set of frame clocks: Advance clamps the step for game and unscaled time but
 * adds it whole to realtime, so a 1 s step at scale 0.5 gives delta 1/6 and realtime 1.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"

namespace eng {

Time::State Time::s_;

void Time::SetTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0) {
        Log::Errorf("Time: time scale {} refused; it stays {}", scale, s_.timeScale);
        return;
    }
    s_.timeScale = scale;
}

void Time::Reset() {
    s_ = State{};
}

void Time::Advance(double stepSeconds) {
    if (!(stepSeconds > 0)) stepSeconds = 0;  // also catches NaN
    s_.unscaledDelta = std::min(stepSeconds, kMaxDeltaTime);
    s_.delta = s_.unscaledDelta * s_.timeScale;
    s_.time += s_.delta;
    s_.unscaledTime += s_.unscaledDelta;
    s_.realtime += stepSeconds;
    ++s_.frame;
}

}  // namespace eng
