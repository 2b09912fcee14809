#pragma once
// The settings of one window, set on its template and only read by code: the layer canvas it
// lives under, its open and close animations, whether a tap on its empty area closes it,
// whether a dimming mask lies behind it, and its group (opening a window of a non-zero group
// first closes the open windows of that group).
#include "engine/core/Behaviour.h"
#include "ui/OpenAnimType.h"
#include "ui/WindowType.h"

class WindowInfo : public eng::Behaviour {
    ENG_OBJECT(WindowInfo, eng::Behaviour)
public:
    WindowType windowType = WindowType::Normal;
    OpenAnimType openAnimType = OpenAnimType::None;
    OpenAnimType closeAnimType = OpenAnimType::None;
    float animTime = 0.3f;
    bool closeOnEmpty = false;
    bool mask = false;
    eng::Vector3 defaultPos{0.0f};
    eng::Vector3 openPos{0.0f};
    int group = 0;

    static void Reflect(eng::TypeBuilder<WindowInfo>& t);
};
