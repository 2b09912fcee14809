#pragma once
// The things a routine can co_await besides another routine or a handle (see Routine.h).
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"

namespace eng {

// Resumes in the next frame's routine phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::QueueWait(detail::WaitKind::NextFrame, h.promise().routine, h, 0);
    }
    void await_resume() const noexcept {}
};

// Resumes in the first routine phase, in a later frame, at which game time (Time::time) has
// advanced by at least `seconds`. Negative or NaN counts as 0.
struct WaitForSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        const double s = seconds > 0 ? seconds : 0.0;
        detail::QueueWait(detail::WaitKind::Seconds, h.promise().routine, h,
                          Time::timeAsDouble() + s);
    }
    void await_resume() const noexcept {}
};

// As WaitForSeconds, on real time (Time::realtimeSinceStartup): ignores timeScale.
struct WaitForSecondsRealtime {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        const double s = seconds > 0 ? seconds : 0.0;
        detail::QueueWait(detail::WaitKind::Realtime, h.promise().routine, h,
                          Time::realtimeSinceStartup() + s);
    }
    void await_resume() const noexcept {}
};

// Resumes at the end of the current frame, after rendering (awaited during the end-of-frame
// phase itself: at the end of the next frame).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::QueueWait(detail::WaitKind::EndOfFrame, h.promise().routine, h, 0);
    }
    void await_resume() const noexcept {}
};

}  // namespace eng
