#pragma once
// Runs started routines: keeps their frames, the waits they are suspended on, and resumes
// them in the frame's routine phases (the app calls ResumeFrame in phase 6 and
// ResumeEndOfFrame in phase 12). One scheduler serves the process (main thread only).
//
// Owners: a routine may belong to a behaviour. It is stopped when its owner is destroyed or
// its owner's object is inactive when the routine would resume (RoutineHost stops its
// routines at once when disabled by deactivation or destroyed). Starting on an owner whose
// object is inactive is refused (logged).
//
// Stopping: Stop() on a routine that is running its step right now (it stopped itself, or a
// routine it started stops it) takes effect when that step suspends. Stopping an ended
// routine does nothing.
//
// Walks are designed for change: a resume pass walks the waits that existed when it began;
// waits added during it (by resumed routines) are looked at in the next pass. A routine
// awaiting a handle resumes in the pass in which that routine ended (or in the next routine
// phase when it ended elsewhere, e.g. stopped during Update).
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace eng {

class Behaviour;

class RoutineScheduler {
public:
    static RoutineScheduler& Instance();

    // Starts `routine` (its first step runs before this returns). Returns a stale handle
    // when the routine ended in its first step, and the zero handle when refused.
    // `tag`, when given, must outlive the routine (a string literal).
    RoutineHandle Start(Behaviour* owner, Routine routine, const char* tag = nullptr);
    void Stop(RoutineHandle handle);
    // Every routine of `owner` (with `tag`, for the second form).
    void StopAll(const Behaviour* owner);
    void StopTagged(const Behaviour* owner, std::string_view tag);
    bool IsRunning(RoutineHandle handle) const;
    bool IsOwnedBy(RoutineHandle handle, const Behaviour* owner) const;
    int runningCount() const { return running_; }
    int waitingCount() const { return static_cast<int>(frameWaits_.size() + endWaits_.size()); }

    void ResumeFrame();       // next-frame, seconds, realtime and join waits
    void ResumeEndOfFrame();  // end-of-frame waits
    // Stops every routine (app shutdown, test isolation).
    void StopEverything();

    // Used by the awaiters.
    void QueueWait(detail::WaitKind kind, RoutineHandle routine, std::coroutine_handle<> resume,
                   double until, RoutineHandle target);

private:
    struct Record {
        uint32_t generation = 1;
        bool used = false;
        bool stepping = false;       // its step is on the call stack
        bool stopRequested = false;  // stop once the step suspends
        Routine::Handle root;
        Ref<Behaviour> owner;
        bool hasOwner = false;
        const char* tag = nullptr;
        uint32_t nextFree = 0;
    };
    struct Wait {
        detail::WaitKind kind;
        RoutineHandle routine;
        RoutineHandle target;
        std::coroutine_handle<> resume;
        double until;
        int64_t frame;
    };

    RoutineScheduler();
    Record* Find(RoutineHandle h);
    const Record* Find(RoutineHandle h) const;
    // Runs one step of `h`'s routine by resuming `frame`, then finishes it if it ended or a
    // stop was asked for meanwhile.
    void Step(RoutineHandle h, std::coroutine_handle<> frame);
    void Finish(uint32_t index);
    bool OwnerGone(const Record& r) const;
    bool Ready(const Wait& w) const;
    void RunPass(std::vector<Wait>& list);

    std::vector<Record> records_;  // index 0 unused
    uint32_t freeHead_ = 0;
    int running_ = 0;
    std::vector<Wait> frameWaits_;
    std::vector<Wait> endWaits_;
};

}  // namespace eng
