// The game executable: parses the command line, opens the save store (in --save-dir, else in
// the per-user folder "gravegrill"), and either lists the store (--print-save) or creates the
// start-up object and runs the game until the frame or time limit, a quit, or forever. It
// opens a window when a display is available and --headless is not given, else runs headless.
// The game's names live here: the engine takes them from the config and the calls below.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <fmt/core.h>

#include "engine/core/Time.h"
#include "engine/input/PointerSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/log/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/AppConfig.h"
#include "engine/platform/EngineSystems.h"
#include "engine/platform/FrameSystem.h"
#include "engine/platform/Signals.h"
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
#include "framework/StartState.h"
#include "refdata/SystemLanguage.h"
#include "sdk/AdManager.h"
#include "sdk/SDKBundle.h"
#include "ui/UiMapWriter.h"

namespace {

constexpr const char* kAppName = "Gravegrill";
constexpr const char* kSaveFolder = "gravegrill";   // per-user data folder of the save store
constexpr const char* kLogFile = "gravegrill.log";  // beside the save file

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

// Why a screenshot cannot be written to `path`, or empty when its folder takes files. Said
// before the run, so a typo in the folder does not cost a whole start-up.
std::string ScreenshotPathProblem(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path file(path);
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return fmt::format("its folder {} does not exist", folder.string());
    if (fs::is_directory(file, ec)) return "it is a folder";
    if (::access(folder.c_str(), W_OK) != 0)
        return fmt::format("its folder {} cannot be written ({})", folder.string(),
                           std::strerror(errno));
    return {};
}

// A file's modification time, or nullopt when it does not exist.
std::optional<std::filesystem::file_time_type> ModifiedAt(const std::string& path) {
    std::error_code ec;
    const auto t = std::filesystem::last_write_time(path, ec);
    if (ec) return std::nullopt;
    return t;
}

// --print-save: lists the store without creating, repairing or writing anything. A missing
// or empty save lists nothing and succeeds; a save that exists but cannot be read fails
// (the reason is logged), so a script never takes an unreadable save for an empty one.
int PrintSave(const std::string& savePath) {
    eng::KeyValueStore store;
    store.Open(savePath, eng::KeyValueStore::OpenMode::ReadOnly);
    eng::PrintStore(store, stdout);
    return store.LastOpenOutcome() == eng::KeyValueStore::OpenOutcome::Failed ? 1 : 0;
}

// The window in the units its clicks arrive in (points; pixels on most desktops) over the
// framebuffer the engine's screen addresses; a headless run keeps the engine's screen.
UiMapWriter::WindowSize UiMapWindowOf(eng::SdlPlatform* platform) {
    if (!platform) return {};
    return [platform] {
        const eng::SdlWindow& w = platform->window();
        const eng::Viewport d = w.DrawableSize();
        return UiMapWindow{w.WindowWidth(), w.WindowHeight(), d.width, d.height};
    };
}

}  // namespace

int main(int argc, char** argv) {
    eng::AppConfig config;
    config.appName = kAppName;
    SystemLanguageInfo::DeclareOption(config);
    SDKBundle::DeclareOptions(config);
    eng::DeclareWindowOptions(config);
    eng::AppConfig::ExtraOption input;
    input.name = "input";
    input.help = "play a gesture script (tap/drag/pinch lines)";
    input.valueName = "FILE";
    input.accepts = "a gesture script file";
    config.extras.push_back(std::move(input));
    eng::AppConfig::ExtraOption start;
    start.name = "start";
    start.help =
        "start in a given state: world=ID,levels=N|max,upgrades=N|all,coins=X,guide=done|N "
        "(written to the save)";
    start.valueName = "STATE";
    start.accepts = "key=value pairs such as world=102,levels=max,upgrades=all,guide=done";
    start.check = [](std::string_view v) { return StartState::IsValid(v); };
    config.extras.push_back(std::move(start));
    eng::AppConfig::ExtraOption uiMap;
    uiMap.name = "ui-map";
    uiMap.help = "keep FILE up to date with what can be tapped (JSON, window coordinates)";
    uiMap.valueName = "FILE";
    uiMap.accepts = "a file path";
    config.extras.push_back(std::move(uiMap));
    eng::AppConfig::ParseResult parsed = config.Parse(argc, argv);
    if (!parsed.ok) {
        std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }
    const std::string screenshot = config.Extra("screenshot");
    if (!screenshot.empty() && config.headless) {
        std::fputs(
            "--screenshot: a --headless run draws nothing; leave out one of the two; "
            "see --help\n",
            stderr);
        return 2;
    }
    if (!screenshot.empty()) {
        if (const std::string why = ScreenshotPathProblem(screenshot); !why.empty()) {
            std::fprintf(stderr, "--screenshot: cannot write %s: %s; see --help\n",
                         screenshot.c_str(), why.c_str());
            return 2;
        }
    }
    SDKBundle::ApplyOptions(config);
    if (config.ExtraGiven("start")) {
        StartState state;
        std::string error;
        StartState::Parse(config.Extra("start"), state, error);
        StartState::SetPending(state);
    }

    const std::string savePath = eng::KeyValueStore::DefaultPath(kSaveFolder, config.saveDir);
    if (config.printSave) return PrintSave(savePath);
    // A closed terminal ends the game the way Ctrl-C does, saving first.
    eng::TreatHangUpAsTerminate();
    eng::KeyValueStore store;
    // The log file opens before the store, so what opening the save reports (a damaged file
    // moved aside) is in the file too.
    const std::filesystem::path logPath = std::filesystem::path(savePath).parent_path() / kLogFile;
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
        if (!screenshot.empty() && !drawing) {
            eng::Log::Errorf(
                "--screenshot: no window or offscreen renderer could be opened, so "
                "{} cannot be drawn",
                screenshot);
            exitCode = 1;
        }
        StoreTicker ticker(store);
        app.AddSystem(eng::FramePhase::Destroy, &ticker);
        std::unique_ptr<UiMapWriter> uiMap;
        if (config.ExtraGiven("ui-map")) {
            uiMap = std::make_unique<UiMapWriter>(config.Extra("ui-map"),
                                                  UiMapWindowOf(windowPlatform));
            app.AddSystem(eng::FramePhase::Destroy, uiMap.get());
        }
        app.scene().CreateGameObject("Launch")->AddComponent<Launch>();
        // The ad layer starts with the game, so the first advertisement is loaded by the
        // time the player asks for one.
        AdManager::Instance();
        const auto shotBefore = ModifiedAt(screenshot);
        if (exitCode == 0) exitCode = app.Run();
        // The render phase logs why a picture could not be written; the run then fails too.
        if (exitCode == 0 && !screenshot.empty()) {
            const auto shotAfter = ModifiedAt(screenshot);
            if (!shotAfter || shotAfter == shotBefore) {
                eng::Log::Errorf("--screenshot: {} was not written", screenshot);
                exitCode = 1;
            }
        }
        app.RemoveSystem(&ticker);
        if (uiMap) app.RemoveSystem(uiMap.get());
        if (drawing) app.RemoveSystem(&drawing->render);
        eng::PointerSystem::Instance().SetScript(nullptr);
        eng::UninstallEngineSystems(app);
    }
    LocalSave::SaveAll();
    LocalSave::Bind(nullptr);
    eng::Log::SetFile({});
    return exitCode;
}
