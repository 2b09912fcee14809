#pragma once
// A weak reference to a scene object or component: reads as null once the object has been
// destroyed (an instance whose scene object was destroyed counts as none). Costs one table
// read per access; never dangles.
#include "engine/core/Object.h"

namespace eng {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), handle_(p ? static_cast<const Object*>(p)->handle() : ObjectHandle{}) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The object, or null when unset or destroyed.
    T* Get() const { return ptr_ && Object::IsAlive(handle_) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }

    // Same object (both null counts as equal; a destroyed target equals null).
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

    ObjectHandle handle() const { return handle_; }

private:
    T* ptr_ = nullptr;
    ObjectHandle handle_;
};

}  // namespace eng
