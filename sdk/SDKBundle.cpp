/*
 * Stamps each event and passes it to the custom sink if one is set, otherwise to a file sink that
 * is looked up again for every event. It also carries the "--ads" choice from the parsed command
 * line to AdManager. AdManager::Init reads that choice once, so ApplyOptions has to run before it
 * to affect the provider.
 */
#include "sdk/SDKBundle.h"

#include <filesystem>

#include "engine/log/Log.h"
#include "engine/platform/AppConfig.h"
#include "engine/store/KeyValueStore.h"
#include "framework/LocalSave.h"
#include "framework/TimeMgr.h"
#include "sdk/JsonlAnalyticsSink.h"
#include "sdk/SDKSettings.h"

namespace {

constexpr const char* kAdsOption = "ads";

}  // namespace

void SDKBundle::TrackCustomEvent(std::string_view eventName) {
    AnalyticsSink* sink = customSink_ ? customSink_ : DefaultSink();
    if (!sink) return;
    sink->Record(TimeMgr::GetTimeStamp(true), eventName);
}

AnalyticsSink* SDKBundle::DefaultSink() {
    // Follows the store LocalSave works on, so a game (or test) that binds another save
    // folder writes its events there.
    const eng::KeyValueStore& store = LocalSave::Store();
    std::string folder;
    // For a store at "saves/game.dat" the folder is "saves" and events go to
    // "saves/analytics.jsonl".
    if (store.IsPersistent() && !store.Path().empty()) {
        folder = std::filesystem::path(store.Path()).parent_path().string();
    }
    if (folder.empty()) {
        if (!warnedNoFolder_) {
            warnedNoFolder_ = true;
            eng::Log::Warning(
                "SDKBundle: the save store is in memory only, not in a file; analytics events "
                "are not written");
        }
        fileSink_.reset();
        fileSinkFolder_.clear();
        return nullptr;
    }
    // The sink is kept while the folder stays the same, so its file remains open between events.
    // Replacing it destroys the old sink, which closes the old file.
    if (!fileSink_ || folder != fileSinkFolder_) {
        fileSinkFolder_ = folder;
        fileSink_ = std::make_unique<JsonlAnalyticsSink>(
            (std::filesystem::path(folder) / kAnalyticsFile).string());
    }
    return fileSink_.get();
}

void SDKBundle::DeclareOptions(eng::AppConfig& config) {
    eng::AppConfig::ExtraOption opt;
    opt.name = kAdsOption;
    opt.help = "advertising provider: demo (simulated ads) or none";
    config.extras.push_back(opt);
}

void SDKBundle::ApplyOptions(const eng::AppConfig& config) {
    // Without the option an override set earlier stays in place.
    if (!config.ExtraGiven(kAdsOption)) return;
    const std::string& name = config.Extra(kAdsOption);
    if (!SDKSettings::IsKnownProvider(name)) {
        eng::Log::Errorf("SDKBundle: --ads {} is not a provider (demo, none); ignored", name);
        return;
    }
    Instance().SetProviderOverride(name);
}
