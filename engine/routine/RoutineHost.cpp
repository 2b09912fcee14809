/*
 * Passes itself as owner to the process-wide scheduler, so a host can stop or query only its own
 * routines.
 */
#include "engine/routine/RoutineHost.h"

#include "engine/core/GameObject.h"
#include "engine/routine/RoutineScheduler.h"

namespace eng {

RoutineHandle RoutineHost::StartRoutine(Routine routine, const char* tag) {
    return RoutineScheduler::Instance().Start(this, std::move(routine), tag);
}

void RoutineHost::StopRoutine(RoutineHandle handle) {
    RoutineScheduler& s = RoutineScheduler::Instance();
    if (s.IsOwnedBy(handle, this)) s.Stop(handle);
}

void RoutineHost::StopRoutines(std::string_view tag) {
    RoutineScheduler::Instance().StopTagged(this, tag);
}

void RoutineHost::StopAllRoutines() {
    RoutineScheduler::Instance().StopAll(this);
}

bool RoutineHost::IsRunning(RoutineHandle handle) const {
    RoutineScheduler& s = RoutineScheduler::Instance();
    return s.IsOwnedBy(handle, this) && s.IsRunning(handle);
}

// With only the host disabled, its object is still active and not being destroyed, so the test
// fails and the routines keep running.
void RoutineHost::OnDisable() {
    if (!gameObject()->activeInHierarchy() || gameObject()->isDestroying()) StopAllRoutines();
}

void RoutineHost::OnDestroy() {
    StopAllRoutines();
}

}  // namespace eng
