// The game executable: parses the command line, opens the save store (in --save-dir, else in
// the per-user folder "gravegrill"), and either lists the store (--print-save) or creates the
// start-up object and runs the game until the frame or time limit, a quit, or forever. It
// opens a window when a display is available and --headless is not given, else runs headless.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/Time.h"
#include "engine/input/PointerSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/log/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/AppConfig.h"
#include "engine/platform/EngineSystems.h"
#include "engine/platform/FrameSystem.h"
#include "engine/platform/WindowOptions.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdl/WindowRenderSystem.h"
#include "engine/render/EffectDrawSource.h"
#include "engine/render/SceneDrawSource.h"
#include "engine/render/UiDrawSource.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/render/text/FontTextEngine.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "framework/Launch.h"
#include "framework/LocalSave.h"
#include "refdata/SystemLanguage.h"
#include "sdk/AdManager.h"
#include "sdk/SDKBundle.h"

namespace {

// Commits the store by itself every few seconds of play, so a killed process loses at most
// that much; runs in the last phase, after everything of the frame has been written.
class StoreTicker : public eng::FrameSystem {
public:
    explicit StoreTicker(eng::KeyValueStore& store) : store_(store) {}
    void RunPhase(eng::FramePhase) override { store_.Tick(eng::Time::unscaledTimeAsDouble()); }

private:
    eng::KeyValueStore& store_;
};

// The window platform when asked for and available, else the headless one (nullptr).
// A screenshot run renders offscreen when there is no display.
std::unique_ptr<eng::SdlPlatform> OpenWindow(const eng::AppConfig& config) {
    if (config.headless) return nullptr;
    const eng::WindowOptions options = eng::WindowOptionsFromConfig(config);
    if (!eng::SdlWindow::DisplayAvailable() && !options.allowOffscreen) {
        eng::Log::Info("No display found: running headless");
        return nullptr;
    }
    auto platform = eng::SdlPlatform::Open(options);
    if (!platform) eng::Log::Warning("The window could not be opened: running headless");
    return platform;
}

// Counts the starts of the game on this save, so that every run leaves a trace in the store.
constexpr const char* kLaunchCountKey = "LaunchCount";

// --input FILE: a gesture script (tap, touchtap, drag, pinch, wait lines at screen pixels)
// played through the input phase, one frame of it per frame. A missing file is logged and
// the game runs without it; bad lines are logged by the parser and skipped.
bool LoadGestureScript(const std::string& path, eng::ScriptedInput& script) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        eng::Log::Warningf("Input: the gesture script '{}' cannot be read; running without it",
                           path);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    script.Parse(text.str());
    eng::Log::Infof("Input: playing gesture script '{}' ({} frames)", path, script.frameCount());
    return true;
}

// What a windowed run draws with: the text engine, the scene and interface walkers and the
// render phase. Made after the app (the renderer needs the window's GL context, which the
// app's platform owns) and destroyed before it.
struct WindowDrawing {
    WindowDrawing(eng::SdlPlatform& platform, std::unique_ptr<eng::Renderer> r,
                  const eng::AppConfig& config)
        : renderer(std::move(r)),
          scene(*renderer),
          ui(*renderer, &text),
          effects(&ui.textures()),
          render(platform.window(), *renderer,
                 {config.Extra("screenshot"), config.frames.value_or(3)}) {
        eng::Text::SetDefaultEngine(&text);
        ui.SetEffects(&effects);
        render.AddSource(&scene);
        render.AddSource(&effects);
        render.AddSource(&ui);
    }
    ~WindowDrawing() { eng::Text::SetDefaultEngine(nullptr); }

    std::unique_ptr<eng::Renderer> renderer;
    eng::FontTextEngine text;
    eng::SceneDrawSource scene;
    eng::UiDrawSource ui;
    eng::EffectDrawSource effects;
    eng::WindowRenderSystem render;
};

}  // namespace

int main(int argc, char** argv) {
    eng::AppConfig config;
    SystemLanguageInfo::DeclareOption(config);
    SDKBundle::DeclareOptions(config);
    eng::DeclareWindowOptions(config);
    config.extras.push_back(
        {"input", "play a gesture script FILE (tap/drag/pinch lines)", false, "", false});
    eng::AppConfig::ParseResult parsed = config.Parse(argc, argv);
    if (!parsed.ok) {
        std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }
    SDKBundle::ApplyOptions(config);

    const std::string savePath = eng::KeyValueStore::DefaultPath("gravegrill", config.saveDir);
    eng::KeyValueStore store;
    if (config.printSave) {
        // Listing never creates or repairs anything: a missing or bad file lists nothing. A
        // save that exists but cannot be read is a failure (the reason is logged), not an
        // empty listing; only a missing or zero-length file is a save without keys.
        const bool opened = store.Open(savePath, eng::KeyValueStore::OpenMode::ReadOnly);
        eng::PrintStore(store, stdout);
        std::error_code ec;
        const auto size = std::filesystem::file_size(savePath, ec);
        return !opened && !ec && size > 0 ? 1 : 0;
    }
    // The log file opens before the store, so what opening the save reports (a damaged file
    // moved aside) is in the file too.
    const std::filesystem::path logPath =
        std::filesystem::path(savePath).parent_path() / "gravegrill.log";
    std::error_code dirError;
    std::filesystem::create_directories(logPath.parent_path(), dirError);
    if (!eng::Log::SetFile(logPath.string())) {
        eng::Log::Warningf("Log file {} cannot be opened; logging to the console only",
                           logPath.string());
    }
    store.Open(savePath);

    LocalSave::Bind(&store);
    LocalSave::SetInt(kLaunchCountKey, LocalSave::GetInt(kLaunchCountKey, 0) + 1);

    int exitCode = 0;
    {
        std::unique_ptr<eng::SdlPlatform> window = OpenWindow(config);
        eng::SdlPlatform* windowPlatform = window.get();
        eng::App app(config, std::move(window));
        eng::InstallEngineSystems(app);
        eng::ScriptedInput gestures;
        if (config.ExtraGiven("input") && LoadGestureScript(config.Extra("input"), gestures))
            eng::PointerSystem::Instance().SetScript(&gestures);
        std::unique_ptr<WindowDrawing> drawing;
        if (windowPlatform) {
            if (auto renderer = eng::GlesRenderer::Create()) {
                drawing =
                    std::make_unique<WindowDrawing>(*windowPlatform, std::move(renderer), config);
                app.AddSystem(eng::FramePhase::Render, &drawing->render);
            }
        }
        StoreTicker ticker(store);
        app.AddSystem(eng::FramePhase::Destroy, &ticker);
        app.scene().CreateGameObject("Launch")->AddComponent<Launch>();
        // The ad layer starts with the game, so the first advertisement is loaded by the
        // time the player asks for one.
        AdManager::Instance();
        exitCode = app.Run();
        app.RemoveSystem(&ticker);
        if (drawing) app.RemoveSystem(&drawing->render);
        eng::PointerSystem::Instance().SetScript(nullptr);
        eng::UninstallEngineSystems(app);
    }
    LocalSave::SaveAll();
    LocalSave::Bind(nullptr);
    eng::Log::SetFile({});
    return exitCode;
}
