#include "engine/core/CloneMap.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace eng {

void CloneMap::Seal() {
    std::sort(pairs_.begin(), pairs_.end());
}

Object* CloneMap::Find(const Object* original, bool* found) const {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), original,
                               [](const auto& p, const Object* o) { return p.first < o; });
    *found = it != pairs_.end() && it->first == original;
    return *found ? it->second : nullptr;
}

Object* CloneMap::Map(Object* o) const {
    if (!o) return nullptr;
    bool found = false;
    Object* m = Find(o, &found);
    if (found) return m;
    if (auto* c = o->As<Component>()) {
        Find(c->gameObject(), &found);
        if (found) return nullptr;  // inside the original, but the component was not copied
    }
    return o;
}

}  // namespace eng
