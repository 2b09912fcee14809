/*
 * Turns a stream of input events into one frame's state of buttons, pointer, wheel and touches,
 * kept in a single shared State that the getters read. BeginFrame first retires the last frame's
 * transitions, then passes held-back events and new ones through WouldRepeat and on to Apply. When
 * an event would change a button or touch twice in one frame, it and its successors move to the
 * waiting list for the next frame. Getters therefore give the same answer from one BeginFrame to
 * the next, unless Reset intervenes.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/log/Log.h"

namespace eng {

namespace {

// held lasts across frames, while down and up mark changes of this frame. Entries of touches below
// count are valid, in the order they began.
struct State {
    bool held[Input::kMouseButtons] = {};
    bool down[Input::kMouseButtons] = {};
    bool up[Input::kMouseButtons] = {};
    Vector2 mouse{0.0f};
    Vector2 mouseDelta{0.0f};
    Vector2 wheel{0.0f};
    Touch touches[Input::kMaxTouches];
    int count = 0;
    int primaryFinger = -1;   // the finger that drives mouse button 0
    bool mouseTouch = false;  // touch 0 is the left mouse button
    std::vector<InputEvent> waiting;
    std::vector<InputEvent> pending;
};

State& S() {
    static State s;
    return s;
}

constexpr int kMouseTouchId = 0;

// The pointer leads into the shared array, so it is good until BeginFrame compacts the touches or
// Reset clears them.
Touch* Find(int id) {
    State& s = S();
    for (int i = 0; i < s.count; ++i)
        if (s.touches[i].fingerId == id) return &s.touches[i];
    return nullptr;
}

bool Ended(const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
}

// Touches that ended this frame still occupy their slots, so they count towards the limit until
// the next BeginFrame.
Touch* Begin(int id, Vector2 p) {
    State& s = S();
    if (s.count >= Input::kMaxTouches) {
        Log::Warningf("Input: more than {} touches; finger {} ignored", Input::kMaxTouches, id);
        return nullptr;
    }
    Touch& t = s.touches[s.count++];
    t = {id, p, {0, 0}, TouchPhase::Began};
    return &t;
}

// Deltas add up over a frame: from x = 10, moves to 13 and 18 give 3 + 5 = 8. Began survives a
// move, so readers still see the start of the touch in its first frame.
void MoveTouch(Touch& t, Vector2 p) {
    if (p == t.position) return;
    t.deltaPosition += p - t.position;
    t.position = p;
    if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
}

bool ValidButton(int b) {
    return b >= 0 && b < Input::kMouseButtons;
}

}  // namespace

void Input::Reset() {
    State& s = S();
    s = State{};
}

// Keeps each button to one change per frame. With down and up in one batch, the down sets down[0],
// the up then finds it set and has to wait.
bool Input::WouldRepeat(const InputEvent& e) {
    State& s = S();
    switch (e.type) {
        case InputEventType::MouseDown:
        case InputEventType::MouseUp:
            return ValidButton(e.id) && (s.down[e.id] || s.up[e.id]);
        case InputEventType::TouchDown: {
            const Touch* t = Find(e.id);
            // The ended entry stays listed until the next frame; beginning the same finger now
            // would give two entries with one id, and Find would return the old one.
            if (t && Ended(*t)) return true;
            // It would become the primary pointer while button 0 already changed this frame.
            return !t && s.primaryFinger < 0 && !s.held[0] && s.up[0];
        }
        case InputEventType::TouchUp:
        case InputEventType::TouchCancel: {
            const Touch* t = Find(e.id);
            // Ending a touch in its first frame would overwrite Began before it could be read.
            return t && t->phase == TouchPhase::Began;
        }
        default:
            // Moves and wheel steps accumulate, so they never start a wait themselves.
            return false;
    }
}

void Input::Apply(const InputEvent& e) {
    State& s = S();
    switch (e.type) {
        case InputEventType::MouseDown:
            // Also ignores a left press while the primary finger holds button 0.
            if (!ValidButton(e.id) || s.held[e.id]) return;
            s.held[e.id] = s.down[e.id] = true;
            // The delta needs the old position, so it is added before mouse is overwritten.
            s.mouseDelta += e.position - s.mouse;
            s.mouse = e.position;
            // If id 0 is taken or the touch array is full, mouseTouch stays false and the button
            // works without a mirrored touch.
            if (e.id == 0 && !Find(kMouseTouchId) && Begin(kMouseTouchId, e.position))
                s.mouseTouch = true;
            return;
        case InputEventType::MouseUp:
            if (!ValidButton(e.id) || !s.held[e.id]) return;
            s.held[e.id] = false;
            s.up[e.id] = true;
            s.mouseDelta += e.position - s.mouse;
            s.mouse = e.position;
            if (e.id == 0 && s.mouseTouch) {
                if (Touch* t = Find(kMouseTouchId)) {
                    // Move first: MoveTouch may set the phase to Moved, which would undo Ended.
                    MoveTouch(*t, e.position);
                    t->phase = TouchPhase::Ended;
                }
                s.mouseTouch = false;
            }
            return;
        case InputEventType::MouseMove:
            s.mouseDelta += e.position - s.mouse;
            s.mouse = e.position;
            if (s.mouseTouch)
                if (Touch* t = Find(kMouseTouchId); t && !Ended(*t)) MoveTouch(*t, e.position);
            return;
        case InputEventType::Wheel:
            s.wheel += e.wheel;
            return;
        case InputEventType::TouchDown: {
            // Negative ids are refused because -1 in primaryFinger means no finger.
            if (e.id < 0) return;
            // A second down for a finger already down counts as a move.
            if (Touch* t = Find(e.id); t && !Ended(*t)) {
                MoveTouch(*t, e.position);
                return;
            }
            if (!Begin(e.id, e.position)) return;
            // When the primary finger lifts, fingers still down do not take over; a later finger
            // going down can.
            if (s.primaryFinger < 0 && !s.held[0]) {
                s.primaryFinger = e.id;
                s.held[0] = s.down[0] = true;
                s.mouseDelta += e.position - s.mouse;
                s.mouse = e.position;
            }
            return;
        }
        case InputEventType::TouchMove: {
            Touch* t = Find(e.id);
            if (!t || Ended(*t)) return;
            MoveTouch(*t, e.position);
            if (e.id == s.primaryFinger) {
                s.mouseDelta += e.position - s.mouse;
                s.mouse = e.position;
            }
            return;
        }
        case InputEventType::TouchUp:
        case InputEventType::TouchCancel: {
            Touch* t = Find(e.id);
            if (!t || Ended(*t)) return;
            MoveTouch(*t, e.position);
            t->phase = e.type == InputEventType::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            // A cancelled primary finger releases button 0 just as a lifted one does.
            if (e.id == s.primaryFinger) {
                s.held[0] = false;
                s.up[0] = true;
                s.mouse = e.position;
                s.primaryFinger = -1;
            }
            return;
        }
    }
}

void Input::BeginFrame(std::span<const InputEvent> events) {
    State& s = S();
    int kept = 0;
    for (int i = 0; i < s.count; ++i) {
        // Compacts in place and keeps the order; kept never passes i, so no unread touch is
        // overwritten.
        if (Ended(s.touches[i])) continue;
        Touch t = s.touches[i];
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
        s.touches[kept++] = t;
    }
    s.count = kept;
    for (int b = 0; b < kMouseButtons; ++b) s.down[b] = s.up[b] = false;
    s.wheel = {0, 0};
    s.mouseDelta = {0, 0};

    // Events held back last frame come first; once one is held back, everything after it
    // waits too, so the order of events is never changed.
    s.pending.swap(s.waiting);
    // Two lists are needed because feed may append to waiting while pending is being walked.
    s.waiting.clear();
    bool deferring = false;
    // Down, up, down, up arriving together are spread over four frames, one change in each.
    auto feed = [&](const InputEvent& e) {
        if (!deferring && WouldRepeat(e)) deferring = true;
        if (deferring)
            s.waiting.push_back(e);
        else
            Apply(e);
    };
    for (const InputEvent& e : s.pending) feed(e);
    s.pending.clear();
    for (const InputEvent& e : events) feed(e);
}

bool Input::GetMouseButtonDown(int b) {
    return ValidButton(b) && S().down[b];
}
bool Input::GetMouseButton(int b) {
    return ValidButton(b) && S().held[b];
}
bool Input::GetMouseButtonUp(int b) {
    return ValidButton(b) && S().up[b];
}

Vector3 Input::mousePosition() {
    return {S().mouse, 0.0f};
}

Vector2 Input::mouseScrollDelta() {
    return S().wheel;
}

float Input::GetAxis(std::string_view name) {
    if (name == "Mouse ScrollWheel") return S().wheel.y * 0.1f;
    if (name == "Mouse X") return S().mouseDelta.x * 0.1f;
    if (name == "Mouse Y") return S().mouseDelta.y * 0.1f;
    // The flag is shared by all names, so just the first unknown one is logged.
    static bool logged = false;
    if (!logged) Log::Errorf("Input: unknown axis '{}'; reads 0", name);
    logged = true;
    return 0.0f;
}

int Input::touchCount() {
    return S().count;
}

Touch Input::GetTouch(int index) {
    State& s = S();
    // The default touch has finger 0 and phase Began, so its contents do not reveal the failure.
    if (index < 0 || index >= s.count) {
        Log::Errorf("Input: GetTouch({}) with {} touches", index, s.count);
        return {};
    }
    return s.touches[index];
}

const Touch* Input::FindTouch(int fingerId) {
    return Find(fingerId);
}

}  // namespace eng
