#pragma once
// Events from the window system, in the order they happened, for the frame's first phase:
// the input system turns pointer, touch and wheel events into this frame's input, and focus
// and quit events go to every behaviour. Positions are framebuffer pixels with the origin at
// the lower-left corner (the interface's convention), so high-DPI screens need no scaling
// downstream.
#include <cstdint>

namespace eng {

enum class PlatformEventType : uint8_t {
    MouseDown,  // id = button: 0 left, 1 right, 2 middle
    MouseUp,
    MouseMove,
    Wheel,       // wheel = notches, positive away from the user
    TouchBegan,  // id = touch slot 0..9 (the desktop reports the left mouse button as 0)
    TouchMoved,
    TouchEnded,
    TouchCancelled,
    FocusGained,
    FocusLost,
    Hidden,  // minimised or fully hidden: drawing pauses
    Shown,
    Resized,  // width, height = new framebuffer size in pixels
    Back,     // Escape on desktop, the back button on phones
    Quit,
};

struct PlatformEvent {
    PlatformEventType type = PlatformEventType::MouseMove;
    int id = 0;
    float x = 0, y = 0;
    float wheel = 0;
    int width = 0, height = 0;
};

const char* PlatformEventTypeName(PlatformEventType type);

}  // namespace eng
