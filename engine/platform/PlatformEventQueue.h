#pragma once
#include <span>
#include <vector>

#include "engine/platform/PlatformEvents.h"

namespace eng {

// The events of one frame, filled by a platform backend (the SDL window, a test script) and
// read by the frame's input phase, then cleared. Capacity is fixed at construction so a
// frame never allocates; when it is full, further move events are merged into the last event
// of the same kind and other events are dropped with one log line per frame.
class PlatformEventQueue {
public:
    explicit PlatformEventQueue(size_t capacity = 256);

    void Push(const PlatformEvent& e);
    std::span<const PlatformEvent> events() const { return events_; }
    size_t Size() const { return events_.size(); }
    bool Empty() const { return events_.empty(); }
    size_t dropped() const { return dropped_; }
    void Clear();

private:
    std::vector<PlatformEvent> events_;
    size_t capacity_;
    size_t dropped_ = 0;
};

}  // namespace eng
