/*
 * Prepares a clip once and then gives each track's value at any time. Parse clears the clip, fills
 * it through animjson::ReadClip and returns true even if parts were skipped; ReadClip ends in
 * Finish, which puts keys and events in time order. Sample's binary search relies on that order.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimJson.h"
#include "engine/log/Log.h"

namespace eng {

Vector3 AnimationTrack::Sample(float time) const {
    const size_t n = times.size();
    if (n == 0) return Vector3(0.0f);
    // Written as a negation so that a NaN time also gives the first value.
    if (!(time > times.front())) return values.front();
    if (time >= times.back()) return values.back();
    const size_t k =
        static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    if (property == TrackProperty::Active) return values[k - 1];
    const float a = times[k - 1];
    const float b = times[k];
    // With keys at 1 and 3 seconds and time 1.5, k is the key at 3 and f is 0.5 / 2 = 0.25.
    const float f = b > a ? (time - a) / (b - a) : 1.0f;
    return glm::mix(values[k - 1], values[k], f);
}

bool AnimationClip::Parse(std::string_view json, std::string_view source) {
    *this = AnimationClip{};
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(json.begin(), json.end());
    } catch (const nlohmann::json::parse_error& e) {
        Log::Errorf("Animation clip '{}': not valid JSON ({}); the clip is empty", source,
                    e.what());
        return false;
    }
    if (!j.is_object()) {
        Log::Errorf("Animation clip '{}': the top level is not an object; the clip is empty",
                    source);
        return false;
    }
    animjson::ReadClip(j, source, *this);
    return true;
}

void AnimationClip::Finish() {
    std::stable_sort(
        events.begin(), events.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    float last = 0.0f;
    for (AnimationTrack& t : tracks) {
        // Keys by time (authored order kept for equal times: the later one wins).
        std::vector<size_t> order(t.times.size());
        // Indices are sorted instead of times so that each value can follow its time: times 2, 0,
        // 1 give the order 1, 2, 0.
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return t.times[a] < t.times[b]; });
        std::vector<float> times;
        std::vector<Vector3> values;
        for (size_t i : order) {
            times.push_back(t.times[i]);
            values.push_back(t.values[i]);
        }
        t.times = std::move(times);
        t.values = std::move(values);
        if (!t.times.empty()) last = std::max(last, t.times.back());
    }
    if (!events.empty()) last = std::max(last, events.back().time);
    // The length is only ever raised: 1 with a last event at 2 becomes 2, while 3 stays 3. A NaN
    // is replaced too.
    if (!(length >= last)) length = last;
}

}  // namespace eng
