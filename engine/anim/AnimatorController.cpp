/*
 * Turns the JSON text of an animator controller into an immutable object whose parameters, clips,
 * states and transitions refer to each other by index. Load looks in a per-path cache, then hands
 * the text to Parse, which runs one reader per section in a fixed order: parameters, clips,
 * states, transitions. That order matters because a state looks up clips and parameters by name,
 * and a transition looks up states and parameters. Text that is not a JSON object gives null;
 * smaller mistakes are logged or skipped, and reading goes on. Clips loaded from their own files
 * sit in a second cache, shared between controllers.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>
#include <map>

#include "engine/anim/AnimJson.h"
#include "engine/log/Log.h"
#include "engine/res/Resources.h"

namespace eng {

using Json = nlohmann::json;

namespace {

// The transparent comparator std::less<> lets find take a string_view, so a cache hit builds no
// temporary string. A function-local static is created on first use, which avoids depending on the
// initialisation order of other globals.
std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> cache;
    return cache;
}
std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>>& ClipCache() {
    static std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> cache;
    return cache;
}

// Returns the shared clip for `path`, or null when it is missing or does not parse. Only successes
// are cached, so a failed path is tried, and logged when not found, again by the next controller
// that names it. `source` serves only the log message.
std::shared_ptr<const AnimationClip> LoadClip(std::string_view path, std::string_view source) {
    auto& cache = ClipCache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    const std::optional<std::string> text = Resources::LoadText(path, ".json");
    if (!text) {
        Log::Errorf("Animation '{}': clip '{}' not found; skipped", source, path);
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    if (!clip->Parse(*text, path)) return nullptr;
    cache.emplace(std::string(path), clip);
    return clip;
}

// Names match exactly, including case. On false `out` keeps its old value, so callers must drop
// the entry rather than use it.
bool ParseType(std::string_view s, AnimatorParameterType& out) {
    if (s == "float")
        out = AnimatorParameterType::Float;
    else if (s == "int")
        out = AnimatorParameterType::Int;
    else if (s == "bool")
        out = AnimatorParameterType::Bool;
    else if (s == "trigger")
        out = AnimatorParameterType::Trigger;
    else
        return false;
    return true;
}

bool ParseMode(std::string_view s, ConditionMode& out) {
    if (s == "If")
        out = ConditionMode::If;
    else if (s == "IfNot")
        out = ConditionMode::IfNot;
    else if (s == "Greater")
        out = ConditionMode::Greater;
    else if (s == "Less")
        out = ConditionMode::Less;
    else if (s == "Equals")
        out = ConditionMode::Equals;
    else if (s == "NotEqual")
        out = ConditionMode::NotEqual;
    else
        return false;
    return true;
}

// Missing key, null and non-string values all come back as the empty string, so callers test only
// for empty to detect an absent or unusable name.
std::string StringOf(const Json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void ReadParameters(const Json& j, std::string_view src, AnimatorController& c) {
    const auto list = j.find("parameters");
    if (list == j.end()) return;
    if (!list->is_array()) {
        Log::Warningf("Animator controller '{}': parameters are not a list; ignored", src);
        return;
    }
    for (const Json& p : *list) {
        AnimatorParameter param;
        param.name = p.is_object() ? StringOf(p, "name") : std::string();
        const std::string type = p.is_object() ? StringOf(p, "type") : std::string();
        // An entry that is not an object gets an empty name above and is dropped here, so the code
        // below can treat `p` as an object.
        if (param.name.empty() || !ParseType(type, param.type)) {
            Log::Warningf(
                "Animator controller '{}': a parameter needs a name and a type (float, int, "
                "bool, trigger); {} skipped",
                src, p.dump());
            continue;
        }
        // Conditions and speed parameters find a parameter by name and keep its index. Refusing
        // duplicates keeps that lookup unambiguous.
        if (c.FindParameter(param.name) >= 0) {
            Log::Warningf(
                "Animator controller '{}': parameter '{}' is declared twice; the "
                "first is kept",
                src, param.name);
            continue;
        }
        if (auto d = p.find("default"); d != p.end()) {
            if (d->is_boolean())
                param.defaultValue = d->get<bool>() ? 1.0f : 0.0f;
            else if (d->is_number() && std::isfinite(d->get<double>()))
                param.defaultValue = d->get<float>();
            else
                Log::Warningf(
                    "Animator controller '{}': parameter '{}' has a bad default; 0 "
                    "is used",
                    src, param.name);
        }
        // Defaults are stored as floats whatever the type, so they are normalised here: an int
        // default of 2.7 becomes 2 and -2.7 becomes -2, while a bool or trigger default of 0.5
        // becomes 1.
        if (param.type == AnimatorParameterType::Int)
            param.defaultValue = std::trunc(param.defaultValue);
        if (param.type == AnimatorParameterType::Bool ||
            param.type == AnimatorParameterType::Trigger)
            param.defaultValue = param.defaultValue != 0.0f ? 1.0f : 0.0f;
        c.parameters.push_back(std::move(param));
    }
}

// Fills c.clips in file order from paths (shared through the clip cache) and inline objects (owned
// by this controller alone). An entry that fails to load is left out rather than stored as null,
// which is why FindClip and ClipLength can dereference every element unchecked.
void ReadClips(const Json& j, std::string_view src, AnimatorController& c) {
    const auto list = j.find("clips");
    if (list == j.end()) return;
    if (!list->is_array()) {
        Log::Warningf("Animator controller '{}': clips are not a list; ignored", src);
        return;
    }
    for (const Json& entry : *list) {
        if (entry.is_string()) {
            if (auto clip = LoadClip(entry.get<std::string>(), src)) c.clips.push_back(clip);
        } else if (entry.is_object()) {
            auto clip = std::make_shared<AnimationClip>();
            animjson::ReadClip(entry, src, *clip);
            c.clips.push_back(clip);
        } else {
            Log::Warningf(
                "Animator controller '{}': a clip is neither a path nor an object; "
                "skipped",
                src);
        }
    }
}

// With two clips of the same name the first wins; the later one cannot be reached by a state but
// still counts in ClipLength.
int FindClip(const AnimatorController& c, std::string_view name) {
    for (size_t i = 0; i < c.clips.size(); ++i)
        if (c.clips[i]->name == name) return static_cast<int>(i);
    return -1;
}

void ReadStates(const Json& j, std::string_view src, AnimatorController& c) {
    const auto list = j.find("states");
    if (list == j.end() || !list->is_array()) {
        Log::Warningf("Animator controller '{}': no list of states", src);
        return;
    }
    for (const Json& s : *list) {
        AnimatorState state;
        state.name = s.is_object() ? StringOf(s, "name") : std::string();
        // The duplicate test runs against the states accepted so far, so the first state of a name
        // is kept.
        if (state.name.empty() || c.FindState(state.name) >= 0) {
            Log::Warningf(
                "Animator controller '{}': a state without a name or with a name "
                "already used; skipped",
                src);
            continue;
        }
        const std::string clip = StringOf(s, "clip");
        if (!clip.empty()) {
            // A failed lookup leaves -1, the mark of a state without a clip. The state itself is
            // kept, so transitions naming it still resolve.
            state.clip = FindClip(c, clip);
            if (state.clip < 0)
                Log::Warningf(
                    "Animator controller '{}': state '{}' plays clip '{}', which is "
                    "not among the clips; it stays empty",
                    src, state.name, clip);
        }
        state.speed = animjson::ReadFloat(s, "speed", 1.0f, src, "state speed");
        const std::string speedParam = StringOf(s, "speedParameter");
        if (!speedParam.empty()) {
            const int p = c.FindParameter(speedParam);
            if (p >= 0 && c.parameters[static_cast<size_t>(p)].type == AnimatorParameterType::Float)
                state.speedParameter = p;
            else
                Log::Warningf(
                    "Animator controller '{}': state '{}' speed parameter '{}' is not "
                    "a float parameter; ignored",
                    src, state.name, speedParam);
        }
        // The clip decides looping unless the state carries a boolean "loop". A looping clip with
        // "loop": false on the state plays once there, and other states using the same clip are
        // unaffected. The index check must come first, since an empty state has no clip to ask.
        state.loop = state.clip >= 0 && c.clips[static_cast<size_t>(state.clip)]->loop;
        if (auto l = s.find("loop"); l != s.end() && l->is_boolean()) state.loop = l->get<bool>();
        c.states.push_back(std::move(state));
    }
}

void ReadTransitions(const Json& j, std::string_view src, AnimatorController& c) {
    const auto list = j.find("transitions");
    if (list == j.end()) return;
    if (!list->is_array()) {
        Log::Warningf("Animator controller '{}': transitions are not a list; ignored", src);
        return;
    }
    for (const Json& t : *list) {
        if (!t.is_object()) continue;
        AnimatorTransition tr;
        const std::string from = StringOf(t, "from");
        const std::string to = StringOf(t, "to");
        // "Any" is reserved as a source: it selects the any-state marker even if a state has that
        // name.
        tr.from = from == "Any" ? AnimatorTransition::kAnyState : c.FindState(from);
        tr.to = c.FindState(to);
        // The source is checked by its text as well as its index, so the any-state marker is not
        // mistaken for a failed lookup.
        if ((from != "Any" && tr.from < 0) || tr.to < 0) {
            Log::Warningf(
                "Animator controller '{}': transition '{}' -> '{}' names an unknown "
                "state; skipped",
                src, from, to);
            continue;
        }
        // One bad condition discards the whole transition. Dropping just the condition would
        // loosen the rule: a transition needing both A and B would fire on A alone.
        bool ok = true;
        if (auto conds = t.find("conditions"); conds != t.end() && conds->is_array()) {
            for (const Json& cj : *conds) {
                AnimatorCondition cond;
                const std::string param = cj.is_object() ? StringOf(cj, "parameter") : "";
                const std::string mode = cj.is_object() ? StringOf(cj, "mode") : "";
                cond.parameter = c.FindParameter(param);
                if (cond.parameter < 0 || !ParseMode(mode, cond.mode)) {
                    Log::Warningf(
                        "Animator controller '{}': transition '{}' -> '{}' has a "
                        "condition on an unknown parameter '{}' or with an unknown "
                        "mode '{}'; the transition is skipped",
                        src, from, to, param, mode);
                    ok = false;
                    break;
                }
                cond.threshold = animjson::ReadFloat(cj, "threshold", 0.0f, src, "threshold");
                const auto type = c.parameters[static_cast<size_t>(cond.parameter)].type;
                const bool flag =
                    type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
                const bool flagMode =
                    cond.mode == ConditionMode::If || cond.mode == ConditionMode::IfNot;
                // Bools and triggers accept only If and IfNot, ints accept the four comparisons,
                // and floats only Greater and Less. For example, a bool with Greater gives flag
                // true and flagMode false, which differ, so it is rejected; an int with Equals
                // gives false for both and is not a float, so it passes.
                if (flag != flagMode || (type == AnimatorParameterType::Float &&
                                         (cond.mode == ConditionMode::Equals ||
                                          cond.mode == ConditionMode::NotEqual))) {
                    Log::Warningf(
                        "Animator controller '{}': transition '{}' -> '{}': mode '{}' "
                        "does not fit parameter '{}'; the transition is skipped",
                        src, from, to, mode, param);
                    ok = false;
                    break;
                }
                tr.conditions.push_back(cond);
            }
        }
        if (!ok) continue;
        // An explicit null counts as no exit time. A negative value is raised to 0.
        if (auto e = t.find("exitTime"); e != t.end() && !e->is_null()) {
            tr.hasExitTime = true;
            tr.exitTime =
                std::max(0.0f, animjson::ReadFloat(t, "exitTime", 1.0f, src, "exit time"));
        }
        tr.duration = std::max(0.0f, animjson::ReadFloat(t, "duration", 0.0f, src, "duration"));
        if (auto s = t.find("canTransitionToSelf"); s != t.end() && s->is_boolean())
            tr.canTransitionToSelf = s->get<bool>();
        // Also reached when "conditions" is present but is not a list or is empty, since then
        // nothing was added above.
        if (tr.conditions.empty() && !tr.hasExitTime) {
            // Without either it would fire every frame.
            Log::Warningf(
                "Animator controller '{}': transition '{}' -> '{}' has neither "
                "conditions nor an exit time; it waits for the end (exit time 1)",
                src, from, to);
            tr.hasExitTime = true;
            tr.exitTime = 1.0f;
        }
        // The index is taken after all the skips, so it counts accepted transitions: if the second
        // of three is dropped, the third gets index 1. The lists hold indices because pointers
        // would dangle when the vector grows, and appending in reading order keeps the authored
        // priority.
        const int index = static_cast<int>(c.transitions.size());
        c.transitions.push_back(std::move(tr));
        // Read from the stored copy because `tr` has been moved from. In the else branch `from` is
        // a valid state index, as unknown names were skipped earlier.
        if (c.transitions.back().from == AnimatorTransition::kAnyState)
            c.anyStateTransitions.push_back(index);
        else
            c.states[static_cast<size_t>(c.transitions.back().from)].transitions.push_back(index);
    }
}

}  // namespace

// Returns null only for text that is not valid JSON or whose top level is not an object. Any other
// result has at least one state and a defaultState that is a valid index. `source` labels the log
// lines and becomes the name when the file gives none.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string_view json,
                                                                    std::string_view source) {
    Json j;
    try {
        j = Json::parse(json.begin(), json.end());
    } catch (const Json::parse_error& e) {
        Log::Errorf("Animator controller '{}': not valid JSON ({}); not loaded", source, e.what());
        return nullptr;
    }
    if (!j.is_object()) {
        Log::Errorf("Animator controller '{}': the top level is not an object; not loaded", source);
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    c->name = StringOf(j, "name");
    if (c->name.empty()) c->name = std::string(source);
    ReadParameters(j, source, *c);
    ReadClips(j, source, *c);
    ReadStates(j, source, *c);
    // Must come before the default state is resolved, which relies on states[0]. Since it also
    // precedes ReadTransitions, a transition naming "Empty" finds this state.
    if (c->states.empty()) {
        Log::Warningf("Animator controller '{}': no states; an empty one is used", source);
        AnimatorState idle;
        idle.name = "Empty";
        c->states.push_back(idle);
    }
    ReadTransitions(j, source, *c);
    const std::string def = StringOf(j, "defaultState");
    // No "defaultState" means the first state; an unknown name gives -1 and falls back to the same
    // one below.
    c->defaultState = def.empty() ? 0 : c->FindState(def);
    if (c->defaultState < 0) {
        Log::Warningf("Animator controller '{}': default state '{}' is unknown; '{}' is used",
                      source, def, c->states[0].name);
        c->defaultState = 0;
    }
    return c;
}

// Callers asking for the same path share one const instance. The key is the path as spelled, so
// two spellings give two entries. Failures are not cached, so each later call reads again.
std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    const std::optional<std::string> text = Resources::LoadText(path, ".json");
    if (!text) {
        Log::Errorf("Animator controller '{}' not found", path);
        return nullptr;
    }
    auto c = Parse(*text, path);
    if (c) cache.emplace(std::string(path), c);
    return c;
}

// Controllers and clips still held elsewhere stay alive through their shared_ptr. The next Load of
// a path builds a new object, so old and new holders may then differ.
void AnimatorController::ClearCache() {
    Cache().clear();
    ClipCache().clear();
}

// Linear search, -1 when absent. Conditions and speed parameters store the result, so reordering
// or removing parameters after parsing would redirect them.
int AnimatorController::FindParameter(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

// Adds up clip entries, not states, and ignores playback speed. With "Run" at 0.5 and "Idle" at
// 2.0, "Run" gives 0.5 and an empty name 2.5. A clip listed twice counts twice.
float AnimatorController::ClipLength(std::string_view clipName) const {
    float sum = 0.0f;
    for (const auto& clip : clips)
        if (clipName.empty() || clip->name == clipName) sum += clip->length;
    return sum;
}

}  // namespace eng
