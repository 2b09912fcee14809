#pragma once
// This frame's raw input events, filled by the platform in phase 1 and read by input
// systems. Keeps its capacity across frames, so steady state allocates nothing.
#include <span>
#include <vector>

#include "engine/platform/InputEvent.h"

namespace eng {

class InputQueue {
public:
    InputQueue() { events_.reserve(64); }
    void Clear() { events_.clear(); }
    void Push(const InputEvent& e) { events_.push_back(e); }
    std::span<const InputEvent> events() const { return events_; }
    bool empty() const { return events_.empty(); }

private:
    std::vector<InputEvent> events_;
};

}  // namespace eng
