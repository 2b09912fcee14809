#pragma once
// Correspondence between the parts of an original hierarchy and its copy, built by
// Scene::Instantiate. Map() turns a reference into the original into the matching
// reference into the copy: objects and components inside the original map to their copies,
// a component that could not be copied maps to null, anything outside maps to itself
// (without being looked at: it may be a dangling raw pointer).
#include <utility>
#include <vector>

namespace eng {

class Object;

class CloneMap {
public:
    Object* Map(Object* o) const;
    template <class T>
    T* Map(T* o) const {
        return o ? static_cast<T*>(Map(static_cast<Object*>(o))) : nullptr;
    }

    // Used by Scene: pairs are added in any order, then Seal() sorts them for lookup.
    void Clear() { pairs_.clear(); }
    void Add(const Object* original, Object* copy) { pairs_.emplace_back(original, copy); }
    void Seal();

private:
    Object* Find(const Object* original, bool* found) const;
    std::vector<std::pair<const Object*, Object*>> pairs_;
};

}  // namespace eng
