#pragma once
// Puts every engine system into its frame phase, in the order the frame runs them:
//   Input            platform events -> pointer and touch state
//   PointerDispatch  interface layout and hit test, buttons, then scene colliders
//   Tweens           tweens and sequences
//   Navigation       agents on the navigation mesh
//   Animation        animators and their events
//   LateUpdate       the interface's own motion (scroll inertia, button responses)
//   Particles        particle systems and trails
// and registers every engine component type for templates. Rendering is the platform's
// (a window adds its render system; headless runs draw nothing).
//
// One table (EngineSystemTable) lists each {phase, system}; install adds its rows and
// uninstall removes them, so the two never disagree.
#include <span>

#include "engine/platform/FrameSystem.h"
#include "engine/tween/TweenSettings.h"

namespace eng {

class App;

// Settings of the engine systems, given at install.
struct EngineSystemsOptions {
    TweenSettings tweens;  // sizes TweenManager::Instance()
};

struct EngineSystemRow {
    FramePhase phase;
    FrameSystem* system;
};

// Every engine system with the phase it runs in, in frame order (a system in several
// phases has a row for each).
std::span<const EngineSystemRow> EngineSystemTable();

void InstallEngineSystems(App& app, const EngineSystemsOptions& options = {});
void UninstallEngineSystems(App& app);
// Every engine component under its template name (idempotent).
void RegisterEngineComponentTypes();

}  // namespace eng
