#pragma once
// The base of every concrete window: `class UpgradeWindow : public BaseWindowWrapper<
// UpgradeWindow>` with ENG_OBJECT(UpgradeWindow, BaseWindowWrapper<UpgradeWindow>). It gives
// the class a static Instance(): the window named after T, asked of WindowMgr (which creates
// it, hidden, on first request) and kept; null when it cannot be made or is not a T.
#include "engine/core/Ref.h"
#include "ui/BaseWindow.h"
#include "ui/WindowMgr.h"

template <class T>
class BaseWindowWrapper : public BaseWindow {
    // No type declaration of its own: T's type chain goes straight to BaseWindow.
public:
    static T* Instance() {
        if (T* inst = instance_.Get()) return inst;
        WindowMgr::RegisterWindowClass(T::StaticType());
        BaseWindow* window = WindowMgr::Instance().GetWindow(T::StaticType().name());
        T* inst = window ? window->template As<T>() : nullptr;
        instance_ = inst;
        return inst;
    }

private:
    static inline eng::Ref<T> instance_;
};
