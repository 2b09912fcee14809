/*
 * Builds a timeline of pointer events and plays it back one frame at a time. Gestures store each
 * event with the number of the frame under construction, and EndFrame closes that frame, so frame
 * numbers in steps_ never decrease. NextFrame relies on this order to walk the list with a single
 * cursor. Parse translates script lines into the same gesture calls that code can make directly. A
 * tap, for instance, puts the down in frame 0 and the up in frame 1, making frameCount_ 2.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <string>

#include "engine/log/Log.h"

namespace eng {

namespace {
constexpr int kFinger = 0;

// phase indexes both tables and must be 0 for down, 1 for move or 2 for up.
InputEvent PointerEvent(PointerKind kind, int phase, Vector2 p) {
    static constexpr InputEventType kMouse[3] = {
        InputEventType::MouseDown, InputEventType::MouseMove, InputEventType::MouseUp};
    static constexpr InputEventType kTouch[3] = {
        InputEventType::TouchDown, InputEventType::TouchMove, InputEventType::TouchUp};
    return kind == PointerKind::Mouse ? InputEvent::Mouse(kMouse[phase], p)
                                      : InputEvent::Finger(kTouch[phase], kFinger, p);
}

bool ParseFloat(std::string_view s, float& out) {
    const std::string copy(s);  // parsing happens once, at load
    try {
        size_t used = 0;
        out = std::stof(copy, &used);
        // stof stops quietly at the first character it cannot use, so "12px" would read as 12;
        // comparing the length rejects it. Text with no number, or one out of range, throws and
        // gives false.
        return used == copy.size();
    } catch (...) {
        return false;
    }
}
}  // namespace

ScriptedInput& ScriptedInput::Press(Vector2 p, PointerKind kind) {
    // The implied release takes a frame of its own, at the old position.
    if (pressed_) Release();
    kind_ = kind;
    at_ = p;
    pressed_ = true;
    Add(PointerEvent(kind, 0, p));
    EndFrame();
    return *this;
}

ScriptedInput& ScriptedInput::MoveTo(Vector2 p, int frames) {
    frames = std::max(frames, 1);
    const Vector2 from = at_;
    for (int i = 1; i <= frames; ++i) {
        // Steps are measured from the fixed start, which keeps them even: from x = 0 to 10 in 4
        // frames gives 2.5, 5, 7.5 and 10.
        at_ = from + (p - from) * (static_cast<float>(i) / static_cast<float>(frames));
        // With nothing pressed the move is a mouse hover, whatever kind was used last.
        if (pressed_)
            Add(PointerEvent(kind_, 1, at_));
        else
            Add(InputEvent::Mouse(InputEventType::MouseMove, at_));
        EndFrame();
    }
    // Removes rounding left by the last step, so a following Release lands exactly on p.
    at_ = p;
    return *this;
}

ScriptedInput& ScriptedInput::Release() {
    if (!pressed_) return *this;
    Add(PointerEvent(kind_, 2, at_));
    EndFrame();
    pressed_ = false;
    return *this;
}

ScriptedInput& ScriptedInput::Tap(Vector2 p, PointerKind kind) {
    return Press(p, kind).Release();
}

ScriptedInput& ScriptedInput::Drag(Vector2 from, Vector2 to, int moveFrames, PointerKind kind,
                                   int holdFrames) {
    Press(from, kind).MoveTo(to, moveFrames);
    // These frames carry no events, so the pointer rests before it is released.
    Wait(holdFrames);
    return Release();
}

// Both fingers act within the same frame, and the whole gesture takes moveFrames + 2 frames. With
// the centre at x = 100 and a distance of 40, the fingers sit at 80 and 120.
ScriptedInput& ScriptedInput::Pinch(Vector2 center, float d0, float d1, int moveFrames) {
    moveFrames = std::max(moveFrames, 1);
    auto at = [&](float d, int finger) {
        return center + Vector2(finger == 0 ? -d * 0.5f : d * 0.5f, 0.0f);
    };
    Add(InputEvent::Finger(InputEventType::TouchDown, 0, at(d0, 0)));
    Add(InputEvent::Finger(InputEventType::TouchDown, 1, at(d0, 1)));
    EndFrame();
    float d = d0;
    for (int i = 1; i <= moveFrames; ++i) {
        d = d0 + (d1 - d0) * (static_cast<float>(i) / static_cast<float>(moveFrames));
        Add(InputEvent::Finger(InputEventType::TouchMove, 0, at(d, 0)));
        Add(InputEvent::Finger(InputEventType::TouchMove, 1, at(d, 1)));
        EndFrame();
    }
    Add(InputEvent::Finger(InputEventType::TouchUp, 0, at(d1, 0)));
    Add(InputEvent::Finger(InputEventType::TouchUp, 1, at(d1, 1)));
    EndFrame();
    return *this;
}

ScriptedInput& ScriptedInput::Wait(int frames) {
    for (int i = 0; i < frames; ++i) EndFrame();
    return *this;
}

int ScriptedInput::Parse(std::string_view script) {
    int bad = 0, lineNo = 0;
    while (!script.empty()) {
        const size_t nl = script.find('\n');
        std::string_view line = script.substr(0, nl);
        // The last line may lack a newline; the rest then becomes empty and ends the loop.
        script = nl == std::string_view::npos ? std::string_view{} : script.substr(nl + 1);
        // Counted before blank lines are skipped, so logged numbers match the script text.
        ++lineNo;
        if (const size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        std::string_view words[8];
        int n = 0;
        size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
            const size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
            if (i > start) {
                if (n == 8) {
                    // A ninth word sets n to 9, which makes ok false, so neither words nor the
                    // seven values are overrun.
                    n = 9;
                    break;
                }
                words[n++] = line.substr(start, i - start);
            }
        }
        if (n == 0) continue;
        float v[7] = {};
        bool ok = n <= 8;
        for (int k = 1; ok && k < n; ++k) ok = ParseFloat(words[k], v[k - 1]);
        const std::string_view cmd = words[0];
        const int args = n - 1;
        // In gestures with a frame count it is the last argument, and a fraction is cut off: 4.9
        // gives 4. For taps this holds Y and goes unused.
        const int frames = static_cast<int>(v[args > 0 ? args - 1 : 0]);
        if (ok && cmd == "tap" && args == 2) {
            Tap({v[0], v[1]});
        } else if (ok && cmd == "touchtap" && args == 2) {
            Tap({v[0], v[1]}, PointerKind::Finger);
        } else if (ok && cmd == "drag" && args == 5 && frames >= 1) {
            Drag({v[0], v[1]}, {v[2], v[3]}, frames);
        } else if (ok && cmd == "pinch" && args == 5 && frames >= 1) {
            Pinch({v[0], v[1]}, v[2], v[3], frames);
        } else if (ok && cmd == "wait" && args == 1 && frames >= 0) {
            Wait(frames);
        } else {
            // The checks come before any gesture call, so a bad line adds no frames.
            Log::Errorf("ScriptedInput: line {} is not a gesture: '{}'", lineNo, line);
            ++bad;
        }
    }
    return bad;
}

void ScriptedInput::NextFrame(std::vector<InputEvent>& out) {
    // Empty frames at the end still count, so a final wait delays done().
    if (done()) return;
    // Takes all the events of this frame; a frame without steps adds nothing but still advances.
    while (next_ < steps_.size() && steps_[next_].frame == frame_)
        out.push_back(steps_[next_++].event);
    ++frame_;
}

}  // namespace eng
