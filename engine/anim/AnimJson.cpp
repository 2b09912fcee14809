/*
 * Fills an AnimationClip from already parsed JSON, keeping the parts it can use. ReadClip takes
 * the name, length and loop flag first, then walks tracks and events, handing each property name
 * to ParseProperty and each key to ReadKey; those two only report success and leave the warning to
 * ReadClip. Tracks and events are appended, so the caller passes a clip that is still empty. Order
 * and final length are settled by the closing Finish call, which has to come after everything is
 * read.
 */
#include "engine/anim/AnimJson.h"

#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/log/Log.h"

namespace eng::animjson {

using Json = nlohmann::json;

// A missing key and an explicit null both give the fallback without a warning, so content may
// leave a number out.
float ReadFloat(const Json& j, const char* key, float fallback, std::string_view source,
                std::string_view what) {
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) return fallback;
    // The type is tested first because get on a string or an object would throw.
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
        Log::Warningf("Animation '{}': {} '{}' is not a number; {} is used", source, what, key,
                      fallback);
        return fallback;
    }
    return it->get<float>();
}

namespace {

// Names are matched exactly, case included; an unknown one returns false and leaves out as it was.
bool ParseProperty(std::string_view s, TrackProperty& out) {
    if (s == "position")
        out = TrackProperty::Position;
    else if (s == "rotation")
        out = TrackProperty::Rotation;
    else if (s == "scale")
        out = TrackProperty::Scale;
    else if (s == "active")
        out = TrackProperty::Active;
    else
        return false;
    return true;
}

// One key: [time, x, y, z] for vectors, [time, shown] for visibility.
bool ReadKey(const Json& k, TrackProperty property, float& time, Vector3& value) {
    // time and value may be half written when this returns false, so they count only after true.
    if (!k.is_array() || k.empty() || !k[0].is_number()) return false;
    time = k[0].get<float>();
    if (!std::isfinite(time) || time < 0.0f) return false;
    // Visibility goes into x as 1 or 0: [0.5, true] and [0.5, 3] both give 1, and [0.5, 0] gives
    // 0.
    if (property == TrackProperty::Active) {
        if (k.size() != 2) return false;
        if (k[1].is_boolean())
            value = Vector3(k[1].get<bool>() ? 1.0f : 0.0f, 0, 0);
        else if (k[1].is_number())
            value = Vector3(k[1].get<double>() != 0.0 ? 1.0f : 0.0f, 0, 0);
        else
            return false;
        return true;
    }
    if (k.size() != 4) return false;
    for (int i = 0; i < 3; ++i) {
        if (!k[static_cast<size_t>(i + 1)].is_number()) return false;
        value[i] = k[static_cast<size_t>(i + 1)].get<float>();
        if (!std::isfinite(value[i])) return false;
    }
    return true;
}

}  // namespace

void ReadClip(const Json& j, std::string_view source, AnimationClip& clip) {
    if (auto it = j.find("name"); it != j.end() && it->is_string())
        clip.name = it->get<std::string>();
    else
        Log::Warningf("Animation '{}': a clip has no name", source);
    // A negative length becomes 0, and Finish then raises it to the last key or event.
    clip.length = std::max(0.0f, ReadFloat(j, "length", 0.0f, source, "clip"));
    if (auto it = j.find("loop"); it != j.end() && it->is_boolean()) clip.loop = it->get<bool>();

    if (auto tracks = j.find("tracks"); tracks != j.end()) {
        if (!tracks->is_array()) {
            Log::Warningf("Animation '{}': clip '{}' tracks are not a list; ignored", source,
                          clip.name);
        } else {
            for (const Json& t : *tracks) {
                AnimationTrack track;
                const auto path = t.find("path");
                const auto prop = t.find("property");
                const auto keys = t.find("keys");
                // find on a JSON value that is not an object gives end(), so the lookups above are
                // harmless for a stray number or string in the list.
                if (!t.is_object() || prop == t.end() || !prop->is_string() ||
                    !ParseProperty(prop->get<std::string>(), track.property)) {
                    Log::Warningf(
                        "Animation '{}': clip '{}' has a track without a known property "
                        "(position, rotation, scale, active); skipped",
                        source, clip.name);
                    continue;
                }
                // Without a path the track keeps the empty one and so drives the animated object
                // itself.
                if (path != t.end() && path->is_string()) track.path = path->get<std::string>();
                if (keys == t.end() || !keys->is_array()) {
                    Log::Warningf("Animation '{}': clip '{}' track '{}' has no keys; skipped",
                                  source, clip.name, track.path);
                    continue;
                }
                for (const Json& k : *keys) {
                    float time = 0;
                    Vector3 value(0.0f);
                    if (!ReadKey(k, track.property, time, value)) {
                        Log::Warningf(
                            "Animation '{}': clip '{}' track '{}' has a bad key {}; skipped",
                            source, clip.name, track.path, k.dump());
                        continue;
                    }
                    // Both lists grow together, one value per time; a refused key adds to neither.
                    track.times.push_back(time);
                    track.values.push_back(value);
                }
                if (!track.times.empty()) clip.tracks.push_back(std::move(track));
            }
        }
    }

    if (auto events = j.find("events"); events != j.end()) {
        if (!events->is_array()) {
            Log::Warningf("Animation '{}': clip '{}' events are not a list; ignored", source,
                          clip.name);
        } else {
            for (const Json& e : *events) {
                // For an entry that is not an object both iterators become end(), and the first
                // test below skips it before anything is dereferenced.
                const auto name = e.is_object() ? e.find("name") : e.end();
                const auto time = e.is_object() ? e.find("time") : e.end();
                if (!e.is_object() || name == e.end() || !name->is_string() || time == e.end() ||
                    !time->is_number() || !std::isfinite(time->get<double>()) ||
                    time->get<double>() < 0) {
                    Log::Warningf(
                        "Animation '{}': clip '{}' has an event without a name or a time >= 0; "
                        "skipped",
                        source, clip.name);
                    continue;
                }
                clip.events.push_back({time->get<float>(), name->get<std::string>()});
            }
        }
    }
    clip.Finish();
}

}  // namespace eng::animjson
