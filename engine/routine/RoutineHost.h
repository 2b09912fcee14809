#pragma once
// A behaviour that runs routines for code that is not a behaviour itself:
//     RoutineHandle h = host->StartRoutine(Countdown(3));
//     host->StopRoutine(h);
// The first step runs inside StartRoutine. Its routines stop when the host is destroyed or
// its object is deactivated (disabling only the host keeps them running).
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/routine/Routine.h"

namespace eng {

class RoutineHost : public Behaviour {
    ENG_OBJECT(RoutineHost, Behaviour)
public:
    // See RoutineScheduler::Start (refused, logged, when the object is inactive).
    RoutineHandle StartRoutine(Routine routine, const char* tag = nullptr);
    // Stops a routine of this host; another host's routine or an ended one is left alone.
    void StopRoutine(RoutineHandle handle);
    // Stops every routine started with `tag`.
    void StopRoutines(std::string_view tag);
    void StopAllRoutines();
    bool IsRunning(RoutineHandle handle) const;

protected:
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace eng
