/*
 * Each static call looks up the host afresh and forwards to it, so none of them keeps a pointer
 * that could outlive the host.
 */
#include "framework/CoDelegator.h"

#include <utility>

#include "engine/log/Log.h"

eng::RoutineHandle CoDelegator::Coroutine(eng::Routine routine, const char* name) {
    CoDelegator* host = Instance();
    if (!host) {
        eng::Log::Error("CoDelegator Coroutine: no routine host");
        return {};
    }
    return host->StartRoutine(std::move(routine), name);
}

// Without a host there is nothing to stop, so a stop stays silent where a start logs.
void CoDelegator::StopCoroutineEx(eng::RoutineHandle handle) {
    if (CoDelegator* host = Instance()) host->StopRoutine(handle);
}

void CoDelegator::StopCoroutineEx(std::string_view name) {
    if (CoDelegator* host = Instance()) host->StopRoutines(name);
}
