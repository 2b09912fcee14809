/*
 * Parses the optional settings file without throwing on bad JSON, checks each entry on its own,
 * and leaves the question whether the named sprites exist to AtlasBuilder::Build.
 */
#include "tools/atlas/pack/AtlasSettings.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"

namespace atlas {

AtlasSettings AtlasSettings::Read(const std::string& path) {
    AtlasSettings settings;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return settings;
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open sets the fail bit without the end-of-file bit, which is the case caught here.
    if (!in && !in.eof()) {
        eng::Log::Errorf("gg-atlas: cannot read {}, no borders or aliases used", path);
        return settings;
    }
    // The `false` turns parse exceptions off; bad text comes back as a discarded value instead.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        eng::Log::Errorf("gg-atlas: {} is not valid JSON, no borders or aliases used", path);
        return settings;
    }
    if (auto b = j.find("borders"); b != j.end() && b->is_object()) {
        for (auto it = b->begin(); it != b->end(); ++it) {
            const nlohmann::json& v = it.value();
            bool ok = v.is_array() && v.size() == 4;
            // The type test comes before the comparison, and the loop stops at the first bad
            // value. One fraction, as in [4, 4, 4.5, 4], drops the whole border.
            for (size_t i = 0; ok && i < 4; ++i) ok = v[i].is_number_integer() && v[i] >= 0;
            if (!ok) {
                eng::Log::Errorf(
                    "gg-atlas: {}: border of {} must be four whole numbers >= 0 "
                    "(left, bottom, right, top), ignored",
                    path, it.key());
                continue;
            }
            settings.borders[it.key()] = {v[0].get<int>(), v[1].get<int>(), v[2].get<int>(),
                                          v[3].get<int>()};
        }
    }
    if (auto a = j.find("aliases"); a != j.end() && a->is_object()) {
        for (auto it = a->begin(); it != a->end(); ++it) {
            // An empty alias is refused, since it would become a sprite name in the index.
            if (!it.value().is_string() || it.key().empty()) {
                eng::Log::Errorf("gg-atlas: {}: alias {} must name a sprite, ignored", path,
                                 it.key());
                continue;
            }
            settings.aliases[it.key()] = it.value().get<std::string>();
        }
    }
    return settings;
}

}  // namespace atlas
