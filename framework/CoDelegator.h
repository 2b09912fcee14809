#pragma once
// The routine host of the game: one behaviour on the start-up object on which every
// multi-frame routine runs, so plain classes (managers, models) can start and stop routines
// without being behaviours. Its routines live as long as the start-up object.
//     RoutineHandle h = CoDelegator::Coroutine(ShowTip(2.0f));
//     CoDelegator::StopCoroutineEx(h);
#include <string_view>

#include "engine/routine/RoutineHost.h"
#include "framework/SingletonMonoBehavior.h"

class CoDelegator;
using CoDelegatorBase = SingletonMonoBehavior<CoDelegator, eng::RoutineHost>;

class CoDelegator : public CoDelegatorBase {
    ENG_OBJECT(CoDelegator, CoDelegatorBase)
public:
    // Starts `routine` on the host; its first step runs at once, later steps after the waits
    // it asks for. `name` (a string literal: it must outlive the routine) lets
    // StopCoroutineEx(name) stop it later. A null handle is returned
    // (logged) when there is no host to run on.
    static eng::RoutineHandle Coroutine(eng::Routine routine, const char* name = nullptr);

    // Stops a routine started on the host; an ended or unknown one is left alone.
    static void StopCoroutineEx(eng::RoutineHandle handle);
    // Stops every routine started under `name`.
    static void StopCoroutineEx(std::string_view name);
};
