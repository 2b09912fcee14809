/*
 * Passes an animation event's text on to the listeners of action.
 */
#include "scene/AnimEvent.h"

void AnimEvent::Event(std::string_view eventStr) {
    action.Invoke(eventStr);
}
