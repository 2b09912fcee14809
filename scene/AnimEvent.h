#pragma once
// Forwards the animation events of the animator on its object (the worker's body) to whoever
// listens: each event's string arrives once, in the animation phase of the frame.
#include <string_view>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

class AnimEvent : public eng::Behaviour, public eng::IAnimationEventReceiver {
    ENG_OBJECT(AnimEvent, eng::Behaviour)
public:
    // Called by the animation clips: every listener gets `eventStr`.
    void Event(std::string_view eventStr);
    void OnAnimationEvent(std::string_view name) override { Event(name); }

    eng::Event<std::string_view> action;
};
