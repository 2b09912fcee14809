#pragma once
// The list operations of LocalSave. Kept apart from LocalSave.h because they pull in the JSON
// library; include this header where lists are saved.
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Log.h"
#include "engine/store/KeyValueStore.h"
#include "framework/LocalSave.h"
#include "framework/Serialization.h"

template <class T>
void LocalSave::SetList(std::string_view key, const std::vector<T>& list) {
    Serialization<T> wrapper(list);
    std::string error;
    std::string text = ToJson(wrapper, &error);
    if (text.empty()) {
        eng::Log::Errorf("LocalSave: cannot write the list under \"{}\" ({})", key, error);
        return;
    }
    Store().SetString(key, text);
}

template <class T>
std::vector<T> LocalSave::GetList(std::string_view key) {
    std::string_view text = Store().GetStringView(key);
    if (text.empty()) return {};
    Serialization<T> wrapper;
    std::string error;
    if (!FromJson(text, wrapper, &error)) {
        eng::Log::Errorf(
            "LocalSave: the text under \"{}\" is not a valid list ({}); using an empty list", key,
            error);
        return {};
    }
    return std::move(wrapper.target);
}
