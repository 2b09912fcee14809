#pragma once
// A multi-frame routine written as a C++20 coroutine:
//     eng::Routine Blink(Image* img) {
//         for (int i = 0; i < 3; ++i) {
//             co_await eng::WaitForSeconds{0.5f};
//             img->SetEnabled(!img->enabled());
//         }
//     }
// A Routine does nothing until it is started on a scheduler (RoutineHost::StartRoutine or
// RoutineScheduler::Start), whose first step runs at once. Inside a routine:
//   co_await eng::NextFrame{};               resumes in the next frame's routine phase
//   co_await eng::WaitForSeconds{s};         after s seconds of game time (timeScale applies)
//   co_await eng::WaitForSecondsRealtime{s}; after s real seconds
//   co_await eng::EndOfFrame{};              at the end of this frame (after rendering)
//   co_await Other(args);                    runs Other nested and continues when it returns
//   co_await handle;                         waits until a separately started routine ended
// A wait never completes in the frame it began (except EndOfFrame, which is later in that
// same frame). Frames are allocated from FramePool.
#include <coroutine>
#include <cstdint>
#include <exception>

#include "engine/routine/FramePool.h"

namespace eng {

// Names one started routine. Stale once it ended or was stopped; a stale handle is
// harmless to stop or wait for. The zero handle names nothing.
struct RoutineHandle {
    uint32_t index = 0;
    uint32_t generation = 0;

    bool valid() const { return index != 0; }
    // Still running (started and not yet ended or stopped).
    bool running() const;
    friend constexpr bool operator==(RoutineHandle, RoutineHandle) = default;

    struct JoinAwaiter {
        uint32_t index, generation;
        bool await_ready() const noexcept;
        template <class P>
        void await_suspend(std::coroutine_handle<P> h) const;
        void await_resume() const noexcept {}
    };
    JoinAwaiter operator co_await() const { return {index, generation}; }
};

namespace detail {
enum class WaitKind : uint8_t { NextFrame, Seconds, Realtime, EndOfFrame, Join };
// Implemented by the scheduler; `routine` is the running routine the wait belongs to.
void QueueWait(WaitKind kind, RoutineHandle routine, std::coroutine_handle<> resume, double until,
               RoutineHandle target = {});
void ReportRoutineException(std::exception_ptr e);
}  // namespace detail

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept {
            auto next = h.promise().continuation;
            return next ? next : std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineHandle routine;                 // the started routine this frame runs in
        std::coroutine_handle<> continuation;  // the awaiting parent, when nested

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        // A throwing step is logged and ends its routine (the parent of a nested one goes on).
        void unhandled_exception() { detail::ReportRoutineException(std::current_exception()); }

        static void* operator new(size_t size) { return FramePool::Allocate(size); }
        static void operator delete(void* p, size_t size) { FramePool::Free(p, size); }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    explicit operator bool() const { return static_cast<bool>(h_); }
    // Hands the frame to a scheduler.
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

    // Awaiting a routine runs it nested in the caller's routine.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        h_.promise().routine = parent.promise().routine;
        h_.promise().continuation = parent;
        return h_;
    }
    void await_resume() const noexcept {}

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

template <class P>
void RoutineHandle::JoinAwaiter::await_suspend(std::coroutine_handle<P> h) const {
    detail::QueueWait(detail::WaitKind::Join, h.promise().routine, h, 0, {index, generation});
}

}  // namespace eng
