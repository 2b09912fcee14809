/*
 * Holds one frame's platform events in arrival order up to a fixed capacity, and names event types
 * for messages. Push appends while there is room; once full, it folds a move into a queued one of
 * the same type and id, and counts whatever it cannot place as dropped. Clear empties the queue
 * and the count together, which also lets the warning appear again.
 */
#include "engine/platform/PlatformEventQueue.h"

#include "engine/log/Log.h"

namespace eng {

const char* PlatformEventTypeName(PlatformEventType type) {
    switch (type) {
        case PlatformEventType::MouseDown:
            return "MouseDown";
        case PlatformEventType::MouseUp:
            return "MouseUp";
        case PlatformEventType::MouseMove:
            return "MouseMove";
        case PlatformEventType::Wheel:
            return "Wheel";
        case PlatformEventType::TouchBegan:
            return "TouchBegan";
        case PlatformEventType::TouchMoved:
            return "TouchMoved";
        case PlatformEventType::TouchEnded:
            return "TouchEnded";
        case PlatformEventType::TouchCancelled:
            return "TouchCancelled";
        case PlatformEventType::FocusGained:
            return "FocusGained";
        case PlatformEventType::FocusLost:
            return "FocusLost";
        case PlatformEventType::Hidden:
            return "Hidden";
        case PlatformEventType::Shown:
            return "Shown";
        case PlatformEventType::Resized:
            return "Resized";
        case PlatformEventType::Back:
            return "Back";
        case PlatformEventType::Quit:
            return "Quit";
    }
    return "?";
}

// A capacity of 0 is raised to 1. Reserving it all here means Push never makes the vector grow, as
// it appends only below capacity_.
PlatformEventQueue::PlatformEventQueue(size_t capacity) : capacity_(capacity > 0 ? capacity : 1) {
    events_.reserve(capacity_);
}

void PlatformEventQueue::Push(const PlatformEvent& e) {
    if (events_.size() < capacity_) {
        events_.push_back(e);
        return;
    }
    // Full: a move only updates where the pointer is, so the newest one can replace the
    // last of its kind for the same pointer without losing a press or release.
    const bool move =
        e.type == PlatformEventType::MouseMove || e.type == PlatformEventType::TouchMoved;
    if (move) {
        // Searching from the back finds the newest match. With capacity 2 holding a MouseDown and
        // a MouseMove to (5, 5), a further MouseMove to (9, 9) turns the second entry into (9, 9)
        // and the size stays 2. A move without a match falls through and is dropped.
        for (auto it = events_.rbegin(); it != events_.rend(); ++it)
            if (it->type == e.type && it->id == e.id) {
                it->x = e.x;
                it->y = e.y;
                return;
            }
    }
    // The count is tested before it is raised, so only the first drop since the last Clear is
    // logged.
    if (dropped_++ == 0)
        Log::Warningf("Input: event queue full ({} events); {} dropped", capacity_,
                      PlatformEventTypeName(e.type));
}

void PlatformEventQueue::Clear() {
    events_.clear();
    dropped_ = 0;
}

}  // namespace eng
