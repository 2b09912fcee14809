#pragma once
// The settings of the ad and analytics layer, read from the resource "SDKBundle/Settings"
// (JSON): {"interstitialIntervalTime": <seconds>, "provider": "demo" | "none"}. A missing or
// broken resource, a member of the wrong type or an unknown provider is logged and leaves
// that setting at its default.
#include <string>
#include <string_view>

struct SDKSettings {
    static constexpr const char* kResource = "SDKBundle/Settings";

    // Seconds between two interstitial opportunities.
    float interstitialIntervalTime = 60;
    // Which advertising provider runs: "demo" or "none".
    std::string provider = "demo";

    // Reads `resource` (.json under the content root).
    static SDKSettings Load(std::string_view resource = kResource);
    // Reads the JSON text itself; `origin` names it in log lines.
    static SDKSettings Parse(std::string_view text, std::string_view origin);
    // Whether `name` is a provider a build can choose.
    static bool IsKnownProvider(std::string_view name) { return name == "demo" || name == "none"; }
};
