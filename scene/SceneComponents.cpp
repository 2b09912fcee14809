/*
 * Enters the scene's component classes in the engine's registry in one pass, holding no state or
 * guard of its own, so a repeated call relies on the registry accepting the same class again.
 */
#include "scene/SceneComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "scene/AnimEvent.h"
#include "scene/BoxOpenProxy.h"
#include "scene/CameraViewMgr.h"
#include "scene/CashierView.h"
#include "scene/CheckClickProxy.h"
#include "scene/CustomerView.h"
#include "scene/Eyes.h"
#include "scene/FxEarnProxy.h"
#include "scene/GainCoinCtrl.h"
#include "scene/WorldViewMgr.h"

// The class is the template argument, so a behaviour added here needs its header included above
// too.
void RegisterSceneComponents() {
    eng::ComponentRegistry::Register<WorldViewMgr>();
    eng::ComponentRegistry::Register<CameraViewMgr>();
    eng::ComponentRegistry::Register<GainCoinCtrl>();
    eng::ComponentRegistry::Register<FxEarnProxy>();
    eng::ComponentRegistry::Register<CheckClickProxy>();
    eng::ComponentRegistry::Register<BoxOpenProxy>();
    eng::ComponentRegistry::Register<CustomerView>();
    eng::ComponentRegistry::Register<CashierView>();
    eng::ComponentRegistry::Register<AnimEvent>();
    eng::ComponentRegistry::Register<Eyes>();
}
