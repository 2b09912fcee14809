#include "engine/platform/headless/HeadlessPlatform.h"

#include <algorithm>

namespace eng {

void HeadlessPlatform::Poll(InputQueue& input, PlatformSignals& signals) {
    // Due items are taken in the order they were scripted; the rest keep their order.
    size_t keep = 0;
    for (size_t i = 0; i < scripted_.size(); ++i) {
        const Scripted& s = scripted_[i];
        if (s.poll > polls_) {
            scripted_[keep++] = s;
            continue;
        }
        switch (s.kind) {
            case Scripted::Kind::Input:
                input.Push(s.event);
                break;
            case Scripted::Kind::Focus:
                signals.AddFocus(s.focused);
                break;
            case Scripted::Kind::Quit:
                signals.quit = true;
                break;
        }
    }
    scripted_.erase(scripted_.begin() + static_cast<ptrdiff_t>(keep), scripted_.end());
    ++polls_;
}

void HeadlessPlatform::Enqueue(const InputEvent& e, int framesFromNow) {
    scripted_.push_back({polls_ + std::max(0, framesFromNow), Scripted::Kind::Input, e, false});
}

void HeadlessPlatform::Tap(Vector2 p, bool asTouch) {
    InputEvent down{asTouch ? InputEvent::Type::TouchDown : InputEvent::Type::MouseDown, 0, p, {}};
    InputEvent up{asTouch ? InputEvent::Type::TouchUp : InputEvent::Type::MouseUp, 0, p, {}};
    Enqueue(down, 0);
    Enqueue(up, 1);
}

void HeadlessPlatform::Drag(Vector2 from, Vector2 to, int frames, bool asTouch) {
    frames = std::max(1, frames);
    Enqueue({asTouch ? InputEvent::Type::TouchDown : InputEvent::Type::MouseDown, 0, from, {}}, 0);
    Vector2 last = from;
    for (int f = 1; f <= frames; ++f) {
        const Vector2 p = from + (to - from) * (static_cast<float>(f) / frames);
        Enqueue(
            {asTouch ? InputEvent::Type::TouchMove : InputEvent::Type::MouseMove, 0, p, p - last},
            f);
        last = p;
    }
    Enqueue({asTouch ? InputEvent::Type::TouchUp : InputEvent::Type::MouseUp, 0, to, {}},
            frames + 1);
}

void HeadlessPlatform::Focus(bool focused, int framesFromNow) {
    scripted_.push_back({polls_ + std::max(0, framesFromNow), Scripted::Kind::Focus, {}, focused});
}

void HeadlessPlatform::Quit(int framesFromNow) {
    scripted_.push_back({polls_ + std::max(0, framesFromNow), Scripted::Kind::Quit, {}, false});
}

}  // namespace eng
