#pragma once
// Readers of the animation content's JSON, shared by the clip and controller loaders. This
// header includes nlohmann/json: include it only from .cpp files of engine/anim.
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {
class AnimationClip;
}

namespace eng::animjson {

// Fills `clip` from the object `j` (name, length, loop, tracks, events); problems are
// logged with `source` and the offending part skipped. Calls clip.Finish().
void ReadClip(const nlohmann::json& j, std::string_view source, AnimationClip& clip);

// A finite number from `j`, or `fallback` (with a logged warning naming `what` when `j` is
// present but not a number).
float ReadFloat(const nlohmann::json& j, const char* key, float fallback, std::string_view source,
                std::string_view what);

}  // namespace eng::animjson
