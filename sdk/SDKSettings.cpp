/*
 * Turns the settings resource into a filled SDKSettings. Load fetches the text and Parse starts
 * from the defaults, overwriting only members that pass their check, so one bad member does not
 * spoil the other.
 */
#include "sdk/SDKSettings.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/res/Resources.h"

SDKSettings SDKSettings::Load(std::string_view resource) {
    std::optional<std::string> text = eng::Resources::LoadText(resource, ".json");
    if (!text) {
        eng::Log::Errorf("SDKBundle: settings {} missing; using the defaults", resource);
        return {};
    }
    return Parse(*text, resource);
}

SDKSettings SDKSettings::Parse(std::string_view text, std::string_view origin) {
    SDKSettings s;
    // With exceptions turned off, malformed text yields a discarded value, which the next test
    // catches.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        eng::Log::Errorf("SDKBundle: settings {} are not a JSON object; using the defaults",
                         origin);
        return s;
    }
    if (auto it = j.find("interstitialIntervalTime"); it != j.end()) {
        // NAN sends a non-number down the same path as a bad number: "30" in quotes or -5 keeps
        // 60, while 0 is accepted.
        const double v = it->is_number() ? it->get<double>() : NAN;
        if (std::isfinite(v) && v >= 0) {
            s.interstitialIntervalTime = static_cast<float>(v);
        } else {
            eng::Log::Errorf("SDKBundle: settings {}: bad interstitialIntervalTime {}; using {}",
                             origin, it->dump(), s.interstitialIntervalTime);
        }
    }
    if (auto it = j.find("provider"); it != j.end()) {
        // The type test must come first, because get<std::string> throws on a non-string value.
        if (it->is_string() && IsKnownProvider(it->get<std::string>())) {
            s.provider = it->get<std::string>();
        } else {
            eng::Log::Errorf("SDKBundle: settings {}: unknown provider {}; using {}", origin,
                             it->dump(), s.provider);
        }
    }
    return s;
}
