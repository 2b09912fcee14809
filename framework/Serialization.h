#pragma once
// Serialization: wrappers that give a list or a map a JSON object form, and the JSON writer
// and reader that use them. Heavy (includes nlohmann/json): include it only where lists or
// maps are saved, never from a widely included header.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"

template <class... T>
class Serialization;

// A list as a JSON object {"target":[...]}; each element in nlohmann's form for its type
// (numbers, texts, bools, or a type with its own to_json/from_json).
template <class T>
class Serialization<T> {
public:
    std::vector<T> target;

    Serialization() = default;
    explicit Serialization(std::vector<T> list) : target(std::move(list)) {}

    std::vector<T>& ToList() { return target; }
    const std::vector<T>& ToList() const { return target; }
};

// A map as a JSON object {"keys":[...],"values":[...]}. `target` is the map and is not
// written itself: OnBeforeSerialize copies it into the two lists, OnAfterDeserialize builds
// it back from them, pairing keys[i] with values[i] up to the shorter list's length (the
// surplus of the longer list is dropped). A key repeated in the lists keeps its first pair.
template <class TKey, class TValue>
class Serialization<TKey, TValue> {
public:
    std::vector<TKey> keys;
    std::vector<TValue> values;
    std::unordered_map<TKey, TValue> target;

    Serialization() = default;
    explicit Serialization(std::unordered_map<TKey, TValue> map) : target(std::move(map)) {}

    std::unordered_map<TKey, TValue>& ToDictionary() { return target; }
    const std::unordered_map<TKey, TValue>& ToDictionary() const { return target; }

    // Both lists in the map's enumeration order, so keys[i] belongs to values[i].
    void OnBeforeSerialize() {
        keys.clear();
        values.clear();
        keys.reserve(target.size());
        values.reserve(target.size());
        for (const auto& [k, v] : target) {
            keys.push_back(k);
            values.push_back(v);
        }
    }

    void OnAfterDeserialize() {
        const std::size_t count = std::min(keys.size(), values.size());
        target = std::unordered_map<TKey, TValue>();
        target.reserve(count);
        std::size_t repeated = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (!target.emplace(keys[i], values[i]).second) ++repeated;
        }
        if (repeated > 0) {
            eng::Log::Warningf(
                "Serialization: {} repeated keys ignored; the first pair of each kept", repeated);
        }
    }
};

template <class T>
void to_json(nlohmann::json& j, const Serialization<T>& s) {
    j = nlohmann::json{{"target", s.target}};
}

// A missing member reads as an empty list, as a freshly made wrapper has.
template <class T>
void from_json(const nlohmann::json& j, Serialization<T>& s) {
    s.target.clear();
    if (auto it = j.find("target"); it != j.end() && !it->is_null()) it->get_to(s.target);
}

template <class TKey, class TValue>
void to_json(nlohmann::json& j, const Serialization<TKey, TValue>& s) {
    j = nlohmann::json{{"keys", s.keys}, {"values", s.values}};
}

template <class TKey, class TValue>
void from_json(const nlohmann::json& j, Serialization<TKey, TValue>& s) {
    s.keys.clear();
    s.values.clear();
    if (auto it = j.find("keys"); it != j.end() && !it->is_null()) it->get_to(s.keys);
    if (auto it = j.find("values"); it != j.end() && !it->is_null()) it->get_to(s.values);
}

namespace serialization_detail {
template <class W>
concept HasBeforeSerialize = requires(W& w) {
    w.OnBeforeSerialize();
};
template <class W>
concept HasAfterDeserialize = requires(W& w) {
    w.OnAfterDeserialize();
};
}  // namespace serialization_detail

// Writes a wrapper as compact JSON text, calling its OnBeforeSerialize first. Texts that are
// not valid UTF-8 have the offending bytes replaced by U+FFFD. On failure (an element's own
// to_json throwing) returns an empty string and stores the reason in `error`.
template <class W>
std::string ToJson(W& wrapper, std::string* error = nullptr) {
    try {
        if constexpr (serialization_detail::HasBeforeSerialize<W>) wrapper.OnBeforeSerialize();
        nlohmann::json j = wrapper;
        return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return {};
    }
}

// Reads JSON text into a wrapper and calls its OnAfterDeserialize. Returns false when the text
// is not valid JSON, not an object, or holds elements of the wrong type; the wrapper is then
// left empty and the reason is stored in `error`.
template <class W>
bool FromJson(std::string_view text, W& wrapper, std::string* error = nullptr) {
    try {
        nlohmann::json j = nlohmann::json::parse(text.begin(), text.end());
        if (!j.is_object())
            throw std::runtime_error("expected a JSON object, found " + std::string(j.type_name()));
        W read;
        j.get_to(read);
        if constexpr (serialization_detail::HasAfterDeserialize<W>) read.OnAfterDeserialize();
        wrapper = std::move(read);
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        wrapper = W();
        return false;
    }
}
