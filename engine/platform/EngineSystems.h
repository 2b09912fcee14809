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
namespace eng {

class App;

void InstallEngineSystems(App& app);
void UninstallEngineSystems(App& app);
// Every engine component under its template name (idempotent).
void RegisterEngineComponentTypes();

}  // namespace eng
