#pragma once
// Base of everything that lives in a scene (game objects and their components). Each
// object holds a slot in a process-wide handle table; destroying the object bumps the
// slot's generation, so a Ref or Delegate that kept its handle reads "gone" instead of
// touching freed memory. Objects are not copyable; Scene::Instantiate makes clones.
#include <cstdint>

#include "engine/core/TypeInfo.h"

namespace eng {

class GameObject;
class Component;

// Index 0 is never used, so a zero handle is the null handle.
struct ObjectHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    friend constexpr bool operator==(ObjectHandle, ObjectHandle) = default;
};

// Something that keeps entries per object (a registry of handlers bound to objects) and must
// drop them when the object goes. See Object::WatchDestroy.
class DestroyObserver {
public:
    virtual void OnObjectDestroyed(ObjectHandle h) = 0;

protected:
    ~DestroyObserver() = default;
};

class Object {
public:
    static const TypeInfo& StaticType();
    virtual const TypeInfo& GetType() const { return StaticType(); }

    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectHandle handle() const { return handle_; }

    // The live object behind `h`, or null once it has been destroyed.
    static Object* Resolve(ObjectHandle h);
    static bool IsAlive(ObjectHandle h) { return Resolve(h) != nullptr; }
    // Number of live objects in the process (tests use it to find leaks).
    static uint32_t LiveCount();

    // Marks the live object behind `h`: when it is destroyed, every observer added below is
    // told once, with its handle, while the handle still resolves. Unmarked objects cost
    // nothing on destruction. Observers are kept in a list that only grows when more exist
    // at once than ever before; an observer must remove itself before it goes away.
    static void WatchDestroy(ObjectHandle h);
    static void AddDestroyObserver(DestroyObserver* observer);
    static void RemoveDestroyObserver(DestroyObserver* observer);

    // Cheap casts checked by type identity; null when the object is not of that kind.
    template <class T>
    T* As() {
        return GetType().IsA(T::StaticType()) ? static_cast<T*>(this) : nullptr;
    }
    template <class T>
    const T* As() const {
        return GetType().IsA(T::StaticType()) ? static_cast<const T*>(this) : nullptr;
    }

protected:
    Object();

private:
    ObjectHandle handle_;
};

}  // namespace eng
