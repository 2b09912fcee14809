#pragma once
// The state machine an Animator plays, loaded from JSON content (content/anim/README.md):
// typed parameters with defaults, clips, states (a clip, a speed, optionally multiplied by a
// float parameter, looping or not), transitions between states or from any state (conditions
// on parameters, an optional exit time, a cross-fade duration) and the default state.
// Controllers are immutable once loaded and shared: Load caches them by resource path.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace eng {

enum class AnimatorParameterType : uint8_t { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0.0f;  // bools and triggers: 0 or 1; ints: a whole number
};

enum class ConditionMode : uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = -1;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;  // a state index, or any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;  // all must hold
    bool hasExitTime = false;
    float exitTime = 1.0f;             // normalized time of the source state
    float duration = 0.0f;             // cross-fade in seconds
    bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorState {
    std::string name;
    int clip = -1;  // index into clips, or none (an empty state lasting one second)
    float speed = 1.0f;
    int speedParameter = -1;  // a float parameter multiplying the speed
    bool loop = false;
    std::vector<int> transitions;  // indexes into the controller's transitions, in order
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::vector<int> anyStateTransitions;  // indexes, in order
    int defaultState = 0;

    // The controller at resource `path` (.json under the content root), loaded once and
    // cached; null (logged) when missing, refused or not a controller.
    static std::shared_ptr<const AnimatorController> Load(std::string_view path);
    // Reads a controller; `source` names it in log lines. Broken parts are logged and skipped;
    // null (logged) only when `json` is not a JSON object. Clips given as strings are loaded
    // as resources (.json).
    static std::shared_ptr<const AnimatorController> Parse(std::string_view json,
                                                           std::string_view source);
    static void ClearCache();

    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;
    // Sum of the lengths of the clips called `clipName` (all clips when empty); 0 when none.
    float ClipLength(std::string_view clipName) const;
};

}  // namespace eng
