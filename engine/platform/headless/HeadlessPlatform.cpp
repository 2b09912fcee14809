/*
 * Plays scripted input to the app without a window or a clock. The gesture methods build events
 * and pass them to Enqueue, which stamps each with the number of the poll it is due in. Poll hands
 * over the due ones and then advances polls_, the only measure of time here, so a script runs the
 * same way however fast the frames go.
 */
#include "engine/platform/headless/HeadlessPlatform.h"

#include <algorithm>

namespace eng {
namespace {
PlatformEvent Pointer(PlatformEventType type, Vector2 p, int id = 0) {
    PlatformEvent e;
    e.type = type;
    e.id = id;
    e.x = p.x;
    e.y = p.y;
    return e;
}
}  // namespace

void HeadlessPlatform::Poll(PlatformEventQueue& events) {
    // Due items are taken in the order they were scripted; the rest keep their order.
    size_t keep = 0;
    for (size_t i = 0; i < scripted_.size(); ++i) {
        const Scripted& s = scripted_[i];
        // Events not yet due are moved to the front of the same vector. keep never gets ahead of
        // i, so a write lands only on a slot already read.
        if (s.poll > polls_)
            scripted_[keep++] = s;
        else
            events.Push(s.event);
    }
    scripted_.erase(scripted_.begin() + static_cast<ptrdiff_t>(keep), scripted_.end());
    // Counting after delivery makes 0 mean the next poll. With polls_ at 3, an event queued for 0
    // is stamped 3 and goes out in the next Poll; one queued for 2 is stamped 5 and goes out in
    // the third.
    ++polls_;
}

void HeadlessPlatform::Enqueue(const PlatformEvent& e, int framesFromNow) {
    // A negative delay counts as 0.
    scripted_.push_back({polls_ + std::max(0, framesFromNow), e});
}

// Press and release fall in different polls, so each frame sees one change of the button or
// finger.
void HeadlessPlatform::Tap(Vector2 p, bool asTouch) {
    Enqueue(Pointer(asTouch ? PlatformEventType::TouchBegan : PlatformEventType::MouseDown, p), 0);
    Enqueue(Pointer(asTouch ? PlatformEventType::TouchEnded : PlatformEventType::MouseUp, p), 1);
}

void HeadlessPlatform::Drag(Vector2 from, Vector2 to, int frames, bool asTouch) {
    // At least one move step is made, which also keeps the division below from dividing by zero.
    frames = std::max(1, frames);
    Enqueue(Pointer(asTouch ? PlatformEventType::TouchBegan : PlatformEventType::MouseDown, from),
            0);
    for (int f = 1; f <= frames; ++f) {
        // Going from x 0 to x 100 in 4 frames gives moves at 25, 50, 75 and 100 in polls 1 to 4,
        // and the release follows in poll 5.
        const Vector2 p = from + (to - from) * (static_cast<float>(f) / frames);
        Enqueue(Pointer(asTouch ? PlatformEventType::TouchMoved : PlatformEventType::MouseMove, p),
                f);
    }
    Enqueue(Pointer(asTouch ? PlatformEventType::TouchEnded : PlatformEventType::MouseUp, to),
            frames + 1);
}

void HeadlessPlatform::Pinch(Vector2 center, float fromDistance, float toDistance, int frames) {
    frames = std::max(1, frames);
    // Each finger sits half the distance from the center, finger 0 on the left: around x 540 and
    // 200 apart they are at 440 and 640.
    auto finger = [&](int id, float distance) {
        const float side = id == 0 ? -0.5f : 0.5f;
        return center + Vector2(side * distance, 0.0f);
    };
    for (int id = 0; id < 2; ++id)
        Enqueue(Pointer(PlatformEventType::TouchBegan, finger(id, fromDistance), id), 0);
    for (int f = 1; f <= frames; ++f) {
        // From 200 to 600 over 10 frames the distance grows by 40 a frame, so the first move is at
        // 240 and the last at 600.
        const float d =
            fromDistance + (toDistance - fromDistance) * (static_cast<float>(f) / frames);
        for (int id = 0; id < 2; ++id)
            Enqueue(Pointer(PlatformEventType::TouchMoved, finger(id, d), id), f);
    }
    for (int id = 0; id < 2; ++id)
        Enqueue(Pointer(PlatformEventType::TouchEnded, finger(id, toDistance), id), frames + 1);
}

void HeadlessPlatform::Focus(bool focused, int framesFromNow) {
    PlatformEvent e;
    e.type = focused ? PlatformEventType::FocusGained : PlatformEventType::FocusLost;
    Enqueue(e, framesFromNow);
}

void HeadlessPlatform::Quit(int framesFromNow) {
    PlatformEvent e;
    e.type = PlatformEventType::Quit;
    Enqueue(e, framesFromNow);
}

}  // namespace eng
