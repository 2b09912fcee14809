#pragma once
// A keyframed clip: tracks that move, turn, scale, show or hide child transforms (found by
// slash-separated child paths from the animated object, "" is the object itself) and events
// (a time and a string) for the object's receivers. Positions, Euler rotations (degrees,
// interpolated per angle as authored) and scales interpolate linearly between keys and hold
// their first and last values outside them; visibility steps (a key holds until the next).
// Clips are immutable once loaded and shared by every animator using them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

enum class TrackProperty : uint8_t { Position, Rotation, Scale, Active };

struct AnimationTrack {
    std::string path;
    TrackProperty property = TrackProperty::Position;
    std::vector<float> times;     // ascending seconds
    std::vector<Vector3> values;  // one per time; Active uses x (0 hidden, else shown)

    // The value at `time` seconds (see the class comment); a track without keys gives 0.
    Vector3 Sample(float time) const;
};

struct AnimationEvent {
    float time = 0.0f;  // seconds from the clip's start
    std::string name;
};

class AnimationClip {
public:
    std::string name;
    float length = 0.0f;  // seconds; at least the last key or event time
    bool loop = false;    // what states playing it do unless they say otherwise
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // by time; equal times keep their authored order

    // Reads a clip from its JSON form (content/anim/README.md). Bad tracks, keys and events
    // are logged with `source` and skipped; returns false only when `json` is not a JSON
    // object (logged), leaving the clip empty.
    bool Parse(std::string_view json, std::string_view source);
    // Sorts events and keys and fixes the length; called by Parse and by the controller
    // reader for inline clips.
    void Finish();
};

}  // namespace eng
