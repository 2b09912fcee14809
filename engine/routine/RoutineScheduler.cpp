/*
 * Keeps a table of started routines and two lists of suspended waits, and resumes the waits that
 * have come due. Start fills a record and runs the first step; a co_await that suspends there
 * files its wait through QueueWait. ResumeFrame and ResumeEndOfFrame each send one list through
 * RunPass, which calls Step, and Step calls Finish once the root frame is done or a stop was
 * requested. Handles pair a record index with a generation, so those left from an ended routine no
 * longer match.
 */
#include "engine/routine/RoutineScheduler.h"

#include <cstring>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"

namespace eng {

namespace detail {
void QueueWait(WaitKind kind, RoutineHandle routine, std::coroutine_handle<> resume, double until,
               RoutineHandle target) {
    RoutineScheduler::Instance().QueueWait(kind, routine, resume, until, target);
}

void ReportRoutineException(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        Log::Errorf("Routine: step threw '{}'; the routine ends", ex.what());
    } catch (...) {
        Log::Error("Routine: step threw; the routine ends");
    }
}
}  // namespace detail

bool RoutineHandle::running() const {
    return RoutineScheduler::Instance().IsRunning(*this);
}

bool RoutineHandle::JoinAwaiter::await_ready() const noexcept {
    return !RoutineScheduler::Instance().IsRunning({index, generation});
}

RoutineScheduler& RoutineScheduler::Instance() {
    static RoutineScheduler instance;
    return instance;
}

RoutineScheduler::RoutineScheduler() {
    // Slot 0 stays unused, so index 0 can mean both the zero handle and the end of the free list.
    records_.resize(1);
    records_.reserve(256);
    frameWaits_.reserve(256);
    endWaits_.reserve(64);
}

RoutineScheduler::Record* RoutineScheduler::Find(RoutineHandle h) {
    if (h.index == 0 || h.index >= records_.size()) return nullptr;
    Record& r = records_[h.index];
    // A handle {1, 1} stops matching once Finish raises slot 1 to generation 2, even when the slot
    // is reused.
    return r.used && r.generation == h.generation ? &r : nullptr;
}

const RoutineScheduler::Record* RoutineScheduler::Find(RoutineHandle h) const {
    return const_cast<RoutineScheduler*>(this)->Find(h);
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    const Record* r = Find(h);
    // A stop requested mid-step counts as ended at once, though the record stays in use until that
    // step suspends.
    return r && !r->stopRequested;
}

bool RoutineScheduler::IsOwnedBy(RoutineHandle h, const Behaviour* owner) const {
    const Record* r = Find(h);
    return r && r->hasOwner && r->owner.Get() == owner;
}

bool RoutineScheduler::OwnerGone(const Record& r) const {
    // Tells a routine started without an owner from one whose owner reference now yields null.
    if (!r.hasOwner) return false;
    const Behaviour* b = r.owner.Get();
    return !b || !b->gameObject()->activeInHierarchy();
}

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine, const char* tag) {
    if (!routine) return {};
    if (owner && !owner->gameObject()->activeInHierarchy()) {
        Log::Errorf("Routine: cannot start on '{}' because its object is inactive",
                    owner->gameObject()->name());
        return {};
    }
    uint32_t index;
    if (freeHead_ != 0) {
        index = freeHead_;
        freeHead_ = records_[index].nextFree;
    } else {
        index = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
    }
    Record& r = records_[index];
    r.used = true;
    r.stepping = false;
    r.stopRequested = false;
    r.root = routine.Release();
    r.owner = owner;
    r.hasOwner = owner != nullptr;
    r.tag = tag;
    r.nextFree = 0;
    ++running_;
    const RoutineHandle h{index, r.generation};
    // Must be set before the first step, because waits and nested routines copy this handle to
    // find their record.
    r.root.promise().routine = h;
    Step(h, r.root);
    return h;
}

void RoutineScheduler::Step(RoutineHandle h, std::coroutine_handle<> frame) {
    Record* r = Find(h);
    if (!r) return;
    // While this is set, Stop only marks the record, so the frame is not destroyed under its own
    // running code.
    r->stepping = true;
    frame.resume();
    // The step may have started routines, so records_ may have moved: look it up again.
    r = &records_[h.index];
    r->stepping = false;
    // The root is tested, not the resumed frame: that may be a nested routine, whose end passes
    // control to its parent.
    if (r->root.done() || r->stopRequested) Finish(h.index);
}

void RoutineScheduler::Finish(uint32_t index) {
    Record& r = records_[index];
    // The frame is detached and the record released before the destroy, since destructors of the
    // frame's locals may call back into the scheduler.
    Routine::Handle root = r.root;
    r.root = {};
    r.used = false;
    r.owner = nullptr;
    r.hasOwner = false;
    r.tag = nullptr;
    // Wrapping past 4294967295 gives 1, so generation 0 is never used.
    if (++r.generation == 0) r.generation = 1;
    r.nextFree = freeHead_;
    freeHead_ = index;
    --running_;
    // Destroying the root frame destroys any nested routine it was awaiting. Its waits go
    // stale with the generation and are dropped by the next pass.
    if (root) root.destroy();
}

void RoutineScheduler::Stop(RoutineHandle h) {
    Record* r = Find(h);
    if (!r) return;
    if (r->stepping) {
        r->stopRequested = true;
        return;
    }
    Finish(h.index);
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
    for (uint32_t i = 1; i < records_.size(); ++i) {
        Record& r = records_[i];
        if (r.used && r.hasOwner && r.owner.Get() == owner) Stop({i, r.generation});
    }
}

void RoutineScheduler::StopTagged(const Behaviour* owner, std::string_view tag) {
    for (uint32_t i = 1; i < records_.size(); ++i) {
        Record& r = records_[i];
        if (r.used && r.tag && r.owner.Get() == owner && tag == r.tag) Stop({i, r.generation});
    }
}

void RoutineScheduler::StopEverything() {
    for (uint32_t i = 1; i < records_.size(); ++i)
        if (records_[i].used) Stop({i, records_[i].generation});
    frameWaits_.clear();
    endWaits_.clear();
}

void RoutineScheduler::QueueWait(detail::WaitKind kind, RoutineHandle routine,
                                 std::coroutine_handle<> resume, double until,
                                 RoutineHandle target) {
    Wait w{kind, routine, target, resume, until, Time::frameCount()};
    if (kind == detail::WaitKind::EndOfFrame)
        endWaits_.push_back(w);
    else
        frameWaits_.push_back(w);
}

bool RoutineScheduler::Ready(const Wait& w) const {
    using detail::WaitKind;
    // A wait queued in frame 10 whose deadline has already passed still holds until frame 11.
    const bool laterFrame = Time::frameCount() > w.frame;
    switch (w.kind) {
        case WaitKind::NextFrame:
            return laterFrame;
        case WaitKind::Seconds:
            return laterFrame && Time::timeAsDouble() >= w.until;
        case WaitKind::Realtime:
            return laterFrame && Time::realtimeSinceStartup() >= w.until;
        case WaitKind::EndOfFrame:
            return true;
        case WaitKind::Join:
            // Joins have no frame check, so one can complete in the frame it began.
            return !IsRunning(w.target);
    }
    return false;
}

// A cleared routine handle marks an entry as consumed. Nothing is erased until the end, so indexes
// below n keep their meaning while steps append.
void RoutineScheduler::RunPass(std::vector<Wait>& list) {
    // Only the waits present now are examined; resumed routines append new ones behind
    // them. An entry is copied out before resuming since the list may grow.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        const Wait w = list[i];
        Record* r = Find(w.routine);
        if (!r || r->stopRequested) {
            list[i].routine = {};
            continue;
        }
        // Tested before readiness, so a routine whose owner is gone ends in this pass even if its
        // wait is not due.
        if (OwnerGone(*r)) {
            list[i].routine = {};
            Stop(w.routine);
            continue;
        }
        if (!Ready(w)) continue;
        list[i].routine = {};
        Step(w.routine, w.resume);
    }
    // A routine awaiting another one that ended during this pass (its entry came earlier)
    // resumes in this same pass; repeated for chains of joins.
    for (bool progress = true; progress;) {
        // With A joining B and B joining C, queued in that order, C ending above lets the first
        // round resume B; if B ends, the second round resumes A.
        progress = false;
        for (size_t i = 0; i < n; ++i) {
            const Wait w = list[i];
            if (w.kind != detail::WaitKind::Join || !w.routine.valid() || !Find(w.routine) ||
                !Ready(w))
                continue;
            list[i].routine = {};
            Step(w.routine, w.resume);
            progress = true;
        }
    }
    // Keep unfinished entries in order, then the ones added during the pass.
    size_t out = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i < n && !list[i].routine.valid()) continue;
        // An added entry is dropped if its routine has already ended; older stale entries wait for
        // the next pass.
        if (i >= n && !Find(list[i].routine)) continue;
        list[out++] = list[i];
    }
    list.erase(list.begin() + static_cast<ptrdiff_t>(out), list.end());
}

void RoutineScheduler::ResumeFrame() {
    RunPass(frameWaits_);
}
void RoutineScheduler::ResumeEndOfFrame() {
    RunPass(endWaits_);
}

}  // namespace eng
