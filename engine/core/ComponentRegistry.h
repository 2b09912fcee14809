#pragma once
// Component types by their template name. Every component type that templates may name,
// engine or game, is registered once at start-up:
//     eng::ComponentRegistry::Register<Worker>();            // under "Worker"
//     eng::ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
// Registration is explicit because static registrars in a static library are dropped by
// the linker when nothing else refers to their object file.
#include <string_view>
#include <vector>

#include "engine/core/TypeInfo.h"

namespace eng {

class ComponentRegistry {
public:
    // Registers `type` under `name` (its class name when empty). Registering the same type
    // again is harmless; another type under a taken name is refused with a logged error.
    static bool Register(const TypeInfo& type, std::string_view name = {});
    template <class T>
    static bool Register(std::string_view name = {}) {
        return Register(T::StaticType(), name);
    }
    // The type registered under `name`, or null.
    static const TypeInfo* Find(std::string_view name);
    // Every registered name, sorted.
    static std::vector<std::string_view> Names();
};

}  // namespace eng
