#pragma once
// The input state of the current frame, built in the frame's first phase from the platform's
// events and read by everything else:
//   - mouse buttons 0..2: down (this frame), held, up (this frame), and the pointer position;
//   - touches with phases Began / Moved / Stationary / Ended / Canceled, in the order they
//     began; an ended or cancelled touch is reported for one frame, then dropped;
//   - the wheel.
// The desktop's left mouse button is also reported as touch 0, so code that asks about
// touches behaves as on a phone; on a phone the first finger down also drives mouse button 0
// and the mouse position (the primary pointer).
// A button or finger that goes down and up within one frame is reported down in this frame and
// up in the next (the rest of that frame's events wait with it), so no press is ever lost.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/input/InputEvents.h"

namespace eng {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0.0f};
    Vector2 deltaPosition{0.0f};  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static constexpr int kMaxTouches = 10;
    static constexpr int kMouseButtons = 3;

    // Phase 1 of the frame: ends last frame's transitions and applies `events`.
    static void BeginFrame(std::span<const InputEvent> events);
    // Forgets everything (held buttons, touches, waiting events).
    static void Reset();

    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // Pointer position in pixels (z = 0): the mouse, or the primary finger.
    static Vector3 mousePosition();
    // Wheel notches this frame.
    static Vector2 mouseScrollDelta();
    // "Mouse ScrollWheel" (0.1 per notch), "Mouse X" / "Mouse Y" (pointer movement this frame,
    // 0.1 per pixel). Other names give 0 and are logged once.
    static float GetAxis(std::string_view name);

    static int touchCount();
    // Touch `index` (0 <= index < touchCount()); out of range gives a default touch (logged).
    static Touch GetTouch(int index);
    // The touch with `fingerId`, or null.
    static const Touch* FindTouch(int fingerId);

private:
    static void Apply(const InputEvent& e);
    static bool WouldRepeat(const InputEvent& e);
};

}  // namespace eng
