#pragma once
// A recorded sequence of pointer gestures for the headless app and tests: taps, drags and
// pinches at screen points, laid out frame by frame. Build it in code or parse a script, then
// take one frame of events at a time and hand them to Input::BeginFrame.
//
// Script lines (pixels, lower-left origin; '#' starts a comment; blank lines are ignored):
//     tap X Y                     press and release (two frames)
//     touchtap X Y                the same with a finger instead of the mouse
//     drag X0 Y0 X1 Y1 FRAMES     press at the start, FRAMES moves, release at the end
//     pinch X Y D0 D1 FRAMES      two fingers either side of (X, Y), D0 apart to D1 apart
//     wait FRAMES                 nothing for FRAMES frames
// A bad line is logged with its number and skipped.
#include <string_view>
#include <vector>

#include "engine/input/InputEvents.h"

namespace eng {

enum class PointerKind : uint8_t { Mouse, Finger };

class ScriptedInput {
public:
    // --- building (each call appends after what is already there) ---
    ScriptedInput& Tap(Vector2 p, PointerKind kind = PointerKind::Mouse);
    // Press at `from`, `moveFrames` frames of even steps to `to`, then `holdFrames` frames
    // resting at `to`, then release (a fling when holdFrames is 0).
    ScriptedInput& Drag(Vector2 from, Vector2 to, int moveFrames,
                        PointerKind kind = PointerKind::Mouse, int holdFrames = 0);
    ScriptedInput& Pinch(Vector2 center, float fromDistance, float toDistance, int moveFrames);
    ScriptedInput& Wait(int frames);
    // Lower-level steps: press, move over `frames` frames, release (one pointer at a time).
    ScriptedInput& Press(Vector2 p, PointerKind kind = PointerKind::Mouse);
    ScriptedInput& MoveTo(Vector2 p, int frames);
    ScriptedInput& Release();
    // Appends the gestures of a script; returns the number of bad lines.
    int Parse(std::string_view script);

    // --- playing ---
    // Appends the next frame's events to `out` (nothing once done) and advances.
    void NextFrame(std::vector<InputEvent>& out);
    bool done() const { return frame_ >= frameCount_; }
    int frameCount() const { return frameCount_; }
    void Rewind() {
        frame_ = 0;
        next_ = 0;
    }

private:
    struct Step {
        int frame;
        InputEvent event;
    };
    void Add(const InputEvent& e) { steps_.push_back({frameCount_, e}); }
    void EndFrame() { ++frameCount_; }

    std::vector<Step> steps_;
    int frameCount_ = 0;  // frames built
    int frame_ = 0;       // next frame to play
    size_t next_ = 0;     // next step to play
    // Current pointer of Press/MoveTo/Release.
    bool pressed_ = false;
    PointerKind kind_ = PointerKind::Mouse;
    Vector2 at_{0.0f};
};

}  // namespace eng
