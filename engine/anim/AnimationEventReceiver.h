#pragma once
// Implemented by behaviours that want the animation events of the Animator on their own
// object: each event's string arrives once, in the animation phase, after the animator has
// posed the object for that frame.
//     class AnimEvent : public eng::Behaviour, public eng::IAnimationEventReceiver { ... };
#include <string_view>

namespace eng {

class IAnimationEventReceiver {
public:
    virtual void OnAnimationEvent(std::string_view name) = 0;

protected:
    ~IAnimationEventReceiver() = default;
};

}  // namespace eng
