#pragma once
// Runs one-shot timers in game time: AddDelay(0.5f, action) runs the action once, half a
// second of scaled game time later, from this behaviour's Update. Timer records are kept in a
// list and reused once idle, so after warm-up arming and firing timers never allocates.
// Timers cannot be cancelled by whoever armed them with AddDelay; GetDelay hands out a record
// that can be stopped with StopDelay. Actions are not guarded: an action must not fail.
#include <memory>
#include <vector>

#include "framework/SingletonMonoBehavior.h"
#include "framework/TimeDelayProxy.h"

class TimeDelayCtrl : public SingletonMonoBehavior<TimeDelayCtrl> {
    ENG_OBJECT(TimeDelayCtrl, SingletonMonoBehavior<TimeDelayCtrl>)
public:
    // Runs `action` once after `time` seconds of game time; a time of 0 (or less) runs it in
    // the next walk of the list, never at once.
    void AddDelay(float time, DelayAction action);

    // The first idle record in list order, or a new one appended to the list. The reference
    // stays valid for the life of this behaviour.
    TimeDelayProxy& GetDelay();

    // Makes `delay` idle without running its action.
    void StopDelay(TimeDelayProxy& delay);

    // Steps every record by `deltaTime` seconds. Update calls it with the frame's game time;
    // tests and tools may drive it directly.
    void Advance(float deltaTime);

    // Number of records, idle or running.
    size_t RecordCount() const { return delayList.size(); }
    // Number of records currently armed.
    size_t RunningCount() const;

protected:
    void Update() override;

private:
    // Records are held by pointer so that an action appending records (which may grow the
    // vector) never moves the record whose action is running.
    std::vector<std::unique_ptr<TimeDelayProxy>> delayList;
    // No record before this index is idle; keeps arming a burst of timers linear.
    size_t firstIdleHint_ = 0;
};
