#include "engine/platform/EngineSystems.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/input/PointerSystem.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/platform/App.h"
#include "engine/render/SceneDrawSource.h"
#include "engine/res/TemplateLoader.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiComponents.h"

namespace eng {

void RegisterEngineComponentTypes() {
    TemplateLoader::RegisterEngineComponents();
    RegisterUiComponents();
    AnimationSystem::RegisterComponents();
    NavigationSystem::RegisterComponents();
    SceneDrawSource::RegisterComponents();
}

void InstallEngineSystems(App& app) {
    RegisterEngineComponentTypes();
    PointerSystem::Instance().Install(app);
    AnimationSystem::Install(app);
    app.AddSystem(FramePhase::Navigation, &NavigationSystem::Instance());
}

void UninstallEngineSystems(App& app) {
    PointerSystem::Instance().Uninstall(app);
    app.RemoveSystem(&NavigationSystem::Instance());
    app.RemoveSystem(&AnimationSystem::Main());
    app.RemoveSystem(&TweenManager::Main());
}

}  // namespace eng
