#pragma once
// The analytics layer: records named custom events in an AnalyticsSink. By default the sink
// appends to analytics.jsonl in the save folder (next to the save store's file); while the
// save store lives in memory only there is no folder and events are dropped (said once in
// the log). It also holds the ad provider chosen on the command line ("--ads demo|none"),
// which wins over the settings resource.
#include <memory>
#include <string>
#include <string_view>

#include "framework/Singleton.h"
#include "sdk/AnalyticsSink.h"

namespace eng {
struct AppConfig;
}

class SDKBundle : public Singleton<SDKBundle> {
public:
    static constexpr const char* kAnalyticsFile = "analytics.jsonl";

    // Records one custom event named exactly `eventName`, stamped with TimeMgr's Unix
    // seconds.
    void TrackCustomEvent(std::string_view eventName);

    // Sends events to `sink` (not owned; must outlive its use) instead of the default file;
    // null returns to the default.
    void SetSink(AnalyticsSink* sink) { customSink_ = sink; }

    // Declares "--ads demo|none" on the app's command line.
    static void DeclareOptions(eng::AppConfig& config);
    // Takes the parsed "--ads" value: a known provider becomes the override, an unknown one
    // is logged and ignored.
    static void ApplyOptions(const eng::AppConfig& config);
    // The provider named on the command line, or empty.
    const std::string& providerOverride() const { return providerOverride_; }
    void SetProviderOverride(std::string_view name) { providerOverride_.assign(name); }

private:
    AnalyticsSink* DefaultSink();

    AnalyticsSink* customSink_ = nullptr;
    std::unique_ptr<AnalyticsSink> fileSink_;
    std::string fileSinkFolder_;  // the save folder fileSink_ writes to
    bool warnedNoFolder_ = false;
    std::string providerOverride_;
};
