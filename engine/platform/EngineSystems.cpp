/*
 * Binds the engine's systems to an App through one table of phase and system rows. Installing
 * registers the component types, prepares the pointer system and configures the tween manager
 * before the rows are added; uninstalling only takes the systems out of the App again.
 */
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

std::span<const EngineSystemRow> EngineSystemTable() {
    // Built on the first call, which is when these Instance() calls run; being static, it outlives
    // the returned span.
    static const EngineSystemRow table[] = {
        {FramePhase::Input, &PointerSystem::Instance()},
        {FramePhase::PointerDispatch, &PointerSystem::Instance()},
        {FramePhase::Tweens, &TweenManager::Instance()},
        {FramePhase::Navigation, &NavigationSystem::Instance()},
        {FramePhase::Animation, &AnimationSystem::Instance()},
        {FramePhase::LateUpdate, &PointerSystem::Instance()},
        {FramePhase::Particles, &AnimationSystem::Instance()},
    };
    return table;
}

void InstallEngineSystems(App& app, const EngineSystemsOptions& options) {
    RegisterEngineComponentTypes();
    PointerSystem::Instance().Prepare(app);
    TweenManager::Instance().Configure(options.tweens);
    for (const EngineSystemRow& row : EngineSystemTable()) app.AddSystem(row.phase, row.system);
}

void UninstallEngineSystems(App& app) {
    // PointerSystem has three rows, but its first removal already takes it out of every phase, so
    // the repeats find nothing.
    for (const EngineSystemRow& row : EngineSystemTable()) app.RemoveSystem(row.system);
}

}  // namespace eng
