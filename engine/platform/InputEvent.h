#pragma once
// One raw input event from the platform, in screen pixels with the origin at the lower left
// (y up). The input system (engine/input) turns this frame's events into pointer and touch
// state. Mouse buttons are pointer ids 0..2; touches carry their finger id.
#include <cstdint>

#include "engine/core/Math.h"

namespace eng {

struct InputEvent {
    enum class Type : uint8_t {
        MouseDown,
        MouseUp,
        MouseMove,
        Wheel,  // delta.y: notches, positive away from the user
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        KeyDown,  // id: the key code of the backend
        KeyUp,
    };
    Type type = Type::MouseMove;
    int id = 0;
    Vector2 position{0, 0};
    Vector2 delta{0, 0};
};

}  // namespace eng
