#include "engine/core/CloneMap.h"

#include <algorithm>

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
    // Only compares addresses: a raw pointer field may point at an object destroyed long
    // ago, which must not be touched. Components left out of the copy are in the map too,
    // mapped to null.
    if (!o) return nullptr;
    bool found = false;
    Object* m = Find(o, &found);
    return found ? m : o;
}

}  // namespace eng
