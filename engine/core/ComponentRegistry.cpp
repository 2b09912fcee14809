/*
 * Keeps one process-wide table from template names to component types. Register fills it, and Find
 * and Names read it.
 */
#include "engine/core/ComponentRegistry.h"

#include <map>
#include <string>

#include "engine/log/Log.h"

namespace eng {
namespace {
// std::less<> allows lookup by string_view without building a string.
std::map<std::string, const TypeInfo*, std::less<>>& Names_() {
    static std::map<std::string, const TypeInfo*, std::less<>> names;
    return names;
}
}  // namespace

bool ComponentRegistry::Register(const TypeInfo& type, std::string_view name) {
    if (name.empty()) name = type.name();
    auto& names = Names_();
    auto it = names.find(name);
    if (it != names.end()) {
        if (it->second == &type) return true;
        Log::Errorf("ComponentRegistry: '{}' is already registered as another type; '{}' is not",
                    name, type.name());
        return false;
    }
    // Only the address is stored, so the TypeInfo must outlive the table.
    names.emplace(std::string(name), &type);
    return true;
}

const TypeInfo* ComponentRegistry::Find(std::string_view name) {
    auto& names = Names_();
    auto it = names.find(name);
    return it == names.end() ? nullptr : it->second;
}

std::vector<std::string_view> ComponentRegistry::Names() {
    std::vector<std::string_view> out;
    // The views point into the map's keys, which stay put because entries are never erased.
    for (const auto& [k, v] : Names_()) out.push_back(k);
    return out;
}

}  // namespace eng
