// The game executable: parses the command line, opens the save store (in --save-dir, else in
// the per-user folder "gravegrill"), and either lists the store (--print-save) or creates the
// start-up object and runs the game until the frame or time limit, a quit, or forever. It
// opens a window when a display is available and --headless is not given, else runs headless.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/AppConfig.h"
#include "engine/platform/FrameSystem.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/store/KeyValueStore.h"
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

// Draws and presents each frame of a windowed run and paces frames to the display. The scene
// itself is drawn by the renderer's own frame system once it exists; until then the frame is
// the renderer's cleared background.
class WindowFrame : public eng::FrameSystem {
public:
    WindowFrame(eng::SdlPlatform& platform, eng::Renderer& renderer)
        : platform_(platform), renderer_(renderer) {}
    void RunPhase(eng::FramePhase) override {
        eng::SdlWindow& window = platform_.window();
        if (window.Visible()) {
            renderer_.BeginFrame(window.DrawableSize());
            renderer_.EndFrame();
            window.Present();
        }
        window.WaitForNextFrame(false);
    }

private:
    eng::SdlPlatform& platform_;
    eng::Renderer& renderer_;
};

// The window platform when asked for and available, else the headless one (nullptr).
std::unique_ptr<eng::SdlPlatform> OpenWindow(const eng::AppConfig& config) {
    if (config.headless) return nullptr;
    if (!eng::SdlWindow::DisplayAvailable()) {
        eng::Log::Info("No display found: running headless");
        return nullptr;
    }
    auto platform = eng::SdlPlatform::Open(eng::WindowOptions{});
    if (!platform) eng::Log::Warning("The window could not be opened: running headless");
    return platform;
}

// Counts the starts of the game on this save, so that every run leaves a trace in the store.
constexpr const char* kLaunchCountKey = "LaunchCount";

}  // namespace

int main(int argc, char** argv) {
    eng::AppConfig config;
    SystemLanguageInfo::DeclareOption(config);
    SDKBundle::DeclareOptions(config);
    eng::AppConfig::ParseResult parsed = config.Parse(argc, argv);
    if (!parsed.ok) {
        std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }
    SDKBundle::ApplyOptions(config);

    const std::string savePath = eng::KeyValueStore::DefaultPath("gravegrill", config.saveDir);
    eng::KeyValueStore store;
    if (config.printSave) {
        // Listing never creates or repairs anything: a missing or bad file lists nothing.
        store.Open(savePath, eng::KeyValueStore::OpenMode::ReadOnly);
        eng::PrintStore(store, stdout);
        return 0;
    }
    store.Open(savePath);
    const std::filesystem::path logPath =
        std::filesystem::path(savePath).parent_path() / "gravegrill.log";
    if (!eng::Log::SetFile(logPath.string())) {
        eng::Log::Warningf("Log file {} cannot be opened; logging to the console only",
                           logPath.string());
    }

    LocalSave::Bind(&store);
    LocalSave::SetInt(kLaunchCountKey, LocalSave::GetInt(kLaunchCountKey, 0) + 1);

    int exitCode = 0;
    {
        std::unique_ptr<eng::SdlPlatform> window = OpenWindow(config);
        eng::SdlPlatform* windowPlatform = window.get();
        eng::App app(config, std::move(window));
        // Made after the app and so destroyed before it: the renderer needs the window's GL
        // context, which the app's platform owns.
        std::unique_ptr<eng::Renderer> renderer;
        if (windowPlatform) renderer = eng::GlesRenderer::Create();
        std::unique_ptr<WindowFrame> windowFrame;
        if (windowPlatform && renderer) {
            windowFrame = std::make_unique<WindowFrame>(*windowPlatform, *renderer);
            app.AddSystem(eng::FramePhase::Render, windowFrame.get());
        }
        StoreTicker ticker(store);
        app.AddSystem(eng::FramePhase::Destroy, &ticker);
        app.scene().CreateGameObject("Launch")->AddComponent<Launch>();
        // The ad layer starts with the game, so the first advertisement is loaded by the
        // time the player asks for one.
        AdManager::Instance();
        exitCode = app.Run();
        app.RemoveSystem(&ticker);
        if (windowFrame) app.RemoveSystem(windowFrame.get());
    }
    LocalSave::SaveAll();
    LocalSave::Bind(nullptr);
    eng::Log::SetFile({});
    return exitCode;
}
