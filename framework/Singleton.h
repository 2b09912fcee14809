#pragma once
// Lazily created process-wide manager: T::Instance() constructs the one T on first use and
// returns it ever after. There is no locking (everything runs on the main thread) and no
// tear-down: the instance lives until the process ends. T must be default-constructible.
// A T may still be constructed directly (tests build private instances that way).
#include "framework/ISingleton.h"

template <class T>
class Singleton : public ISingleton {
public:
    static T& Instance() {
        // Intentionally never destroyed: managers are used by other static teardown code
        // and by the frame loop until the very end, so they outlive every other object.
        if (!_instance) _instance = new T();
        return *_instance;
    }

    // Whether Instance() has created the instance yet (does not create it).
    static bool HasInstance() { return _instance != nullptr; }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    static inline T* _instance = nullptr;
};
