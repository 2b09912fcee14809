// The game executable: parses the command line, opens the save store (in --save-dir, else in
// the per-user folder "gravegrill"), and either lists the store (--print-save) or creates the
// start-up object and runs the game until the frame or time limit, a quit, or forever.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/AppConfig.h"
#include "engine/platform/FrameSystem.h"
#include "engine/store/KeyValueStore.h"
#include "framework/Launch.h"
#include "framework/LocalSave.h"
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

// Counts the starts of the game on this save, so that every run leaves a trace in the store.
constexpr const char* kLaunchCountKey = "LaunchCount";

}  // namespace

int main(int argc, char** argv) {
    eng::AppConfig config;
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
        eng::App app(config);
        StoreTicker ticker(store);
        app.AddSystem(eng::FramePhase::Destroy, &ticker);
        app.scene().CreateGameObject("Launch")->AddComponent<Launch>();
        // The ad layer starts with the game, so the first advertisement is loaded by the
        // time the player asks for one.
        AdManager::Instance();
        exitCode = app.Run();
        app.RemoveSystem(&ticker);
    }
    LocalSave::SaveAll();
    LocalSave::Bind(nullptr);
    eng::Log::SetFile({});
    return exitCode;
}
