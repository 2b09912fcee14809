#pragma once
// The framework's scene loader: switches to Loading, loads a scene at once or in the
// background (sending LoadingProgress every frame until done) and then switches to the next
// state. The game plays in one scene and never calls it. The loading itself is done by a
// SceneLoader the platform installs; without one, a load logs an error and completes at once
// so the state machine never stays in Loading.
#include <string>
#include <string_view>

#include "engine/routine/Routine.h"
#include "engine/routine/Waits.h"
#include "framework/GameState.h"
#include "framework/Singleton.h"

class LoadSceneMgr : public Singleton<LoadSceneMgr> {
public:
    // What actually replaces the scene. Begin starts loading `sceneName`; Progress reports
    // 0..1 (1 = loaded and active).
    class SceneLoader {
    public:
        virtual ~SceneLoader() = default;
        virtual void Begin(std::string_view sceneName) = 0;
        virtual float Progress() const = 0;
    };

    void Init() {}
    void Clear() {}

    // Installs the loader (not owned; null removes it).
    void SetLoader(SceneLoader* loader) { loader_ = loader; }

    // Switches to Loading, then loads: at once when `syn`, else as a background routine on
    // the routine host.
    void LoadScene(std::string_view sceneName, GameState nextState, bool syn = false);
    // Loads the scene at once, then switches to `nextState`.
    void LoadSceneSyn(std::string_view sceneName, GameState nextState);
    // Starts loading; every frame while the progress is below 1 sends LoadingProgress with the
    // progress as one float and waits a frame; at 1 switches to `nextState`.
    eng::Routine LoadSceneAsyn(std::string sceneName, GameState nextState);

private:
    // Starts the load; false (logged) when no loader is installed.
    bool Begin(std::string_view sceneName);

    SceneLoader* loader_ = nullptr;
};
