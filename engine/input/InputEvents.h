#pragma once
// Platform-neutral input events: what a platform backend (SDL, the headless script) hands the
// engine each frame, in the order they happened. Positions are screen pixels with the origin
// at the lower-left corner and y upwards (a backend with a top-left origin flips y).
#include <cstdint>

#include "engine/core/Math.h"

namespace eng {

enum class InputEventType : uint8_t {
    MouseDown,  // `id` = button: 0 left, 1 right, 2 middle
    MouseUp,
    MouseMove,
    Wheel,      // `wheel` in notches, +y away from the user
    TouchDown,  // `id` = finger, a small non-negative number unique while the finger is down
    TouchMove,
    TouchUp,
    TouchCancel,  // the system took the touch away (a call, a gesture)
};

struct InputEvent {
    InputEventType type = InputEventType::MouseMove;
    int id = 0;
    Vector2 position{0.0f};
    Vector2 wheel{0.0f};

    static InputEvent Mouse(InputEventType type, Vector2 p, int button = 0) {
        return {type, button, p, {0, 0}};
    }
    static InputEvent Finger(InputEventType type, int finger, Vector2 p) {
        return {type, finger, p, {0, 0}};
    }
    static InputEvent Scroll(Vector2 notches) {
        return {InputEventType::Wheel, 0, {0, 0}, notches};
    }
};

}  // namespace eng
